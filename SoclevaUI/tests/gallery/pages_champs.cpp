// The commit field: at rest, with keyboard focus, empty with its placeholder,
// and growing downwards.
#include "Planche.h"

#include "SoclevaUI/fields/CommitField.h"

#include <QTimer>

using namespace socleva;

namespace {

// The four fields share one width, so their states can be compared line by line.
QWidget* pageChamps()
{
    auto rien = [](const QString&) {};
    auto* repos = new CommitField(QStringLiteral("Nom"), QStringLiteral("Affiche du festival"), rien);
    auto* actif = new CommitField(QStringLiteral("Légende"), QStringLiteral("Vue depuis la colline"), rien);
    // The current text is empty and the placeholder is passed apart from it, so the field has only
    // its prompt to show.
    auto* vide = new CommitField(QStringLiteral("Auteur"), QString(), QStringLiteral("Votre nom"), Qt::Horizontal,
                                 false, {}, rien);
    // An explicit line break and a second line too long for 420 points make the note grow for both
    // reasons.
    auto* note = new CommitField(QStringLiteral("Note"),
                                 QStringLiteral("Première ligne de la note\net une seconde, qui continue assez "
                                                "longtemps pour passer à la ligne suivante."),
                                 std::nullopt, Qt::Vertical, false, {}, rien);
    for (CommitField* c : {repos, actif, vide, note})
        c->setFixedWidth(420);
    CommitField::alignLabels({repos, actif, vide, note});
    // Once the page is the active window.
    QTimer::singleShot(0, actif->editor(), [actif] { actif->editor()->setFocus(Qt::MouseFocusReason); });
    return colonne({legende(QStringLiteral("au repos")), repos, legende(QStringLiteral("avec le focus")), actif,
                    legende(QStringLiteral("vide : l’invite")), vide, legende(QStringLiteral("vertical")), note},
                   480);
}

}  // namespace

std::vector<Page> pagesChamps() { return {{"champs", pageChamps, 0.4}}; }

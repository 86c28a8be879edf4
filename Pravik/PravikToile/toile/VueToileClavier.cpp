// The keys the canvas handles itself, and its cursors. The space bar held is
// a temporary hand; Escape drops a drag in progress; Delete and Escape act on
// the chosen objects; the arrows nudge them; a tool's letter chooses it. Every other key goes on to the
// parent widgets, so that the window's shortcuts keep working.
//
// The cursor follows the tool over the drawing and is the arrow around it.
// The tool's cursor is made once, when installed (a choice of tool, a change
// of zoom, the release of the space bar), and only chosen on hover.
#include <QKeyEvent>

#include "Pravik/PravikToile/gestes/Curseurs.h"
#include "Pravik/PravikToile/catalogue/Catalogue.h"
#include "Pravik/PravikToile/outils/Atelier.h"
#include "Pravik/PravikToile/toile/VueToile.h"

namespace pravik {

namespace {

// Nudges, in drawing pixels.
constexpr double pas = 1;
constexpr double pasMaj = 10;

// The modifiers that keep a letter from choosing a tool. Caps Lock, the
// keypad and the group switch are not among them.
constexpr Qt::KeyboardModifiers modificateurs =
    Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier;

}  // namespace

void VueToile::keyPressEvent(QKeyEvent* evenement)
{
    const GroupeAnnulation action(annulations_);
    bool pris = false;
    switch (evenement->key()) {
    case Qt::Key_Space: pris = toucheEspace(); break;
    case Qt::Key_Backspace:
    case Qt::Key_Delete: pris = toucheEffacer(); break;
    case Qt::Key_Escape: pris = toucheEchap(); break;
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Down:
    case Qt::Key_Up: pris = toucheFleche(*evenement); break;
    default: pris = toucheOutil(*evenement); break;
    }
    if (!pris)
        QWidget::keyPressEvent(evenement);
}

void VueToile::keyReleaseEvent(QKeyEvent* evenement)
{
    if (evenement->key() != Qt::Key_Space)
        return QWidget::keyReleaseEvent(evenement);
    // A held key repeats as release and press pairs: only the real release counts.
    if (!evenement->isAutoRepeat())
        lacherEspace();
}

void VueToile::focusOutEvent(QFocusEvent* evenement)
{
    // The release of a space bar held while the focus went elsewhere never
    // comes here: the hand would stay for good.
    if (espace_)
        lacherEspace();
    QWidget::focusOutEvent(evenement);
}

bool VueToile::toucheEspace()
{
    if (espace_)
        return true;  // a repeat of the held key
    espace_ = true;
    setCursor(Qt::OpenHandCursor);
    return true;
}

void VueToile::lacherEspace()
{
    espace_ = false;
    installerCurseurs();
}

bool VueToile::toucheEffacer()
{
    if (!idsSelection_.isEmpty())
        supprimerSelection();
    else if (zone_.masque())
        zone_.effacerZone(QStringLiteral("Effacer la zone"));
    else
        return false;
    return true;
}

bool VueToile::toucheEchap()
{
    // A gesture in progress is dropped first; the choice stays.
    if (annulerGeste())
        return true;
    if (!idsSelection_.isEmpty()) {
        idsSelection_.clear();
        mettreAJourSelection();
    } else if (zone_.masque()) {
        zone_.definirMasque(std::nullopt);
    } else {
        return false;
    }
    return true;
}

bool VueToile::toucheFleche(const QKeyEvent& evenement)
{
    if (idsSelection_.isEmpty())
        return false;
    const double s = (evenement.modifiers() & Qt::ShiftModifier) ? pasMaj : pas;
    // Drawing coordinates: y goes up.
    switch (evenement.key()) {
    case Qt::Key_Left: deplacerSelection("Déplacer", -s, 0); break;
    case Qt::Key_Right: deplacerSelection("Déplacer", s, 0); break;
    case Qt::Key_Down: deplacerSelection("Déplacer", 0, -s); break;
    default: deplacerSelection("Déplacer", 0, s); break;
    }
    return true;
}

bool VueToile::toucheOutil(const QKeyEvent& evenement)
{
    if (evenement.modifiers() & modificateurs)
        return false;
    // Caps Lock types the letter in upper case: it still chooses the tool.
    const QString lettre = evenement.text().toLower();
    if (lettre.isEmpty())
        return false;
    for (const Outil outil : tousLesOutils) {
        if (raccourci(outil) == lettre) {
            atelier_.choisirOutil(outil);
            return true;
        }
    }
    return false;
}

// --- Cursors.

void VueToile::installerCurseurs()
{
    curseurOutil_ = maniement(atelier_.outil()).curseur(atelier_.taillePinceau(), zoom_, devicePixelRatioF());
    if (espace_)
        return;  // the hand stays until the space bar is released
    mettreAJourCurseur(survol_.value_or(mapFromGlobal(QCursor::pos())));
}

void VueToile::mettreAJourCurseur(QPointF pointEcran)
{
    survol_ = pointEcran;
    if (espace_)
        return;
    const moteur::Rectangle dessin(0, 0, double(pravik_.largeur()), double(pravik_.hauteur()));
    const QCursor voulu = dessin.contient(versDessin(pointEcran)) ? curseurOutil_ : QCursor(Qt::ArrowCursor);
    if (cursor() != voulu)
        setCursor(voulu);
}

}  // namespace pravik

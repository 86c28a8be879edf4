/*
 * Opens documents into windows and keeps the list of recent files. Opening goes through
 * essayerOuvrir(), which reuses a window already showing the file or reads it into a new one; both
 * ways end in montrer(), which brings the window forward and emits fenetreMontree. Windows are
 * found through Qt's top-level widgets rather than a list kept here, while recent paths live in
 * QSettings.
 */
#include "documents/ControleurDocuments.h"

#include <QApplication>
#include <QFileInfo>
#include <QMessageBox>
#include <QSettings>

#include "documents/DialoguesFichiers.h"
#include "documents/DocumentPravik.h"
#include "fenetre/FenetreDocument.h"
#include "notices/Notices.h"

namespace pravik {

namespace {

const QString cleRecents = QStringLiteral("documentsRecents");

// Gives one spelling per file, so that a symbolic link and its target compare equal.
// canonicalFilePath() is empty for a missing file, hence the absolute path in that case.
QString normalise(const QString& chemin)
{
    const QFileInfo info(chemin);
    return info.exists() ? info.canonicalFilePath() : info.absoluteFilePath();
}

}  // namespace

ControleurDocuments& ControleurDocuments::partage()
{
    static ControleurDocuments controleur;
    return controleur;
}

// A closed or not yet shown window carries the hidden attribute and is left out; a minimised one
// stays in.
QList<FenetreDocument*> ControleurDocuments::fenetres() const
{
    QList<FenetreDocument*> liste;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* f = qobject_cast<FenetreDocument*>(w); f && !f->testAttribute(Qt::WA_WState_Hidden))
            liste.append(f);
    return liste;
}

FenetreDocument* ControleurDocuments::montrer(FenetreDocument* fenetre)
{
    fenetre->show();
    fenetre->raise();
    fenetre->activateWindow();
    emit fenetreMontree(fenetre);
    return fenetre;
}

FenetreDocument* ControleurDocuments::montrer(DocumentPravik::Ouvert ouvert)
{
    auto* fenetre = new FenetreDocument(std::move(ouvert.document));
    for (const QString& avertissement : ouvert.avertissements)
        socleva::Notices::shared().info(QStringLiteral("Document ouvert"), avertissement);
    return montrer(fenetre);
}

FenetreDocument* ControleurDocuments::nouveau()
{
    return montrer(new FenetreDocument(std::make_unique<DocumentPravik>()));
}

// Reports a failure in a modal alert and returns null, where essayerOuvrir() leaves the error to
// its caller.
FenetreDocument* ControleurDocuments::ouvrir(const QString& chemin, QWidget* parent)
{
    auto fenetre = essayerOuvrir(chemin, parent);
    if (!fenetre) {
        QMessageBox::critical(parent, QStringLiteral("Ouverture impossible"), fenetre.erreur().message);
        return nullptr;
    }
    return *fenetre;
}

moteur::ResultatFichier<FenetreDocument*> ControleurDocuments::essayerOuvrir(const QString& chemin, QWidget* parent)
{
    const QString cible = normalise(chemin);
    // A document without a file has no path to compare. `parent` is passed over, so a window can
    // open its own file again.
    for (FenetreDocument* f : fenetres())
        if (!f->document().fichier().isEmpty() && normalise(f->document().fichier()) == cible && f != parent)
            return montrer(f);
    auto ouvert = DocumentPravik::ouvrir(chemin);
    if (!ouvert)
        return ouvert.erreur();
    // Reached only after a successful read: a failed opening never enters the recent files.
    noterRecent(cible);
    return montrer(std::move(*ouvert));
}

// Neither looks for a window already open nor notes the path as recent.
moteur::ResultatFichier<FenetreDocument*> ControleurDocuments::ouvrirCopie(const QString& chemin)
{
    auto ouvert = DocumentPravik::ouvrirCopie(chemin);
    if (!ouvert)
        return ouvert.erreur();
    return montrer(std::move(*ouvert));
}

void ControleurDocuments::ouvrirAvecDialogue(QWidget* parent)
{
    if (auto chemin = demanderDocumentAOuvrir(parent))
        ouvrir(*chemin, parent);
}

QStringList ControleurDocuments::recents() const
{
    QStringList liste;
    // Missing files are hidden but stay stored, so they reappear once their path exists again.
    for (const QString& chemin : QSettings().value(cleRecents).toStringList())
        if (QFileInfo::exists(chemin))
            liste.append(chemin);
    return liste;
}

void ControleurDocuments::noterRecent(const QString& chemin)
{
    QStringList liste = QSettings().value(cleRecents).toStringList();
    const QString cible = normalise(chemin);
    // Removing before prepending avoids duplicates: noting C in [A, B, C] gives [C, A, B].
    liste.removeAll(cible);
    liste.prepend(cible);
    QSettings().setValue(cleRecents, liste.mid(0, nombreRecents));
}

void ControleurDocuments::oublierRecent(const QString& chemin)
{
    QStringList liste = QSettings().value(cleRecents).toStringList();
    // Both forms go, since a path may normalise differently once its file has been deleted.
    liste.removeAll(chemin);
    liste.removeAll(normalise(chemin));
    QSettings().setValue(cleRecents, liste);
}

void ControleurDocuments::quitter()
{
    // The first window that refuses to close stops the loop; those closed before it stay closed.
    for (FenetreDocument* f : fenetres())
        if (!f->close())
            return;
}

}  // namespace pravik

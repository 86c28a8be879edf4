#include "Pravik/fenetre/ControleurDocuments.h"

#include <QApplication>
#include <QFileInfo>
#include <QDateTime>
#include <QMessageBox>
#include <QMimeDatabase>
#include <QSettings>
#include <QTimer>

#include <algorithm>
#include <utility>

#include "Pravik/documents/ChargementDocument.h"
#include "Pravik/documents/CheminOctets.h"
#include "Pravik/documents/DialoguesFichiers.h"
#include "Pravik/documents/DocumentPravik.h"
#include "Pravik/documents/RecentsBureau.h"
#include "Pravik/fenetre/FenetreDocument.h"
#include "SoclevaUI/notices/Notices.h"

namespace pravik {

namespace {

const QString cleRecents = QStringLiteral("documentsRecents");

// The settings file holds text, which would turn each byte of a name that is
// not UTF-8 into U+FFFD: the list keeps each document as its "file:" URI.
QStringList enUris(const QStringList& chemins)
{
    QStringList uris;
    for (const QString& chemin : chemins)
        uris.append(uriDuChemin(chemin));
    return uris;
}

// Lists written before held plain paths, read as they are.
QStringList enChemins(const QStringList& entrees)
{
    QStringList chemins;
    for (const QString& entree : entrees)
        chemins.append(entree.startsWith(QLatin1String("file:")) ? cheminDepuisUri(entree) : entree);
    return chemins;
}

// Found by the very bytes of its name.
bool existe(const QString& chemin)
{
    return etatDuChemin(chemin).has_value();
}

QString normalise(const QString& chemin)
{
    const QFileInfo info(chemin);
    return info.exists() ? info.canonicalFilePath() : info.absoluteFilePath();
}

FenetreDocument* alerterOuverture(const moteur::ErreurFichier& erreur, QWidget* parent)
{
    QMessageBox::critical(parent, QStringLiteral("Ouverture impossible"), erreur.message);
    return nullptr;
}

}  // namespace

ControleurDocuments::ControleurDocuments()
{
    ecrivain_.setMaxThreadCount(1);
    // What was noted reaches the file before the program ends.
    connect(qApp, &QCoreApplication::aboutToQuit, this, &ControleurDocuments::attendreRecents);
}

ControleurDocuments& ControleurDocuments::partage()
{
    static ControleurDocuments controleur;
    return controleur;
}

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

FenetreDocument* ControleurDocuments::ouvrir(const QString& chemin, QWidget* parent)
{
    auto fenetre = essayerOuvrir(chemin);
    if (!fenetre)
        return alerterOuverture(fenetre.erreur(), parent);
    return *fenetre;
}

FenetreDocument* ControleurDocuments::relire(const QString& chemin, QWidget* parent)
{
    auto ouvert = DocumentPravik::ouvrir(chemin, DocumentPravik::Lecture::apercuDabord);
    if (!ouvert)
        return alerterOuverture(ouvert.erreur(), parent);
    return montrer(std::move(*ouvert));
}

moteur::ResultatFichier<FenetreDocument*> ControleurDocuments::essayerOuvrir(const QString& chemin)
{
    const QString cible = normalise(chemin);
    for (FenetreDocument* f : fenetres())
        if (!f->document().fichier().isEmpty() && normalise(f->document().fichier()) == cible)
            return montrer(f);
    auto ouvert = DocumentPravik::ouvrir(chemin, DocumentPravik::Lecture::apercuDabord);
    if (!ouvert)
        return ouvert.erreur();
    // Only a document that opened is recent: one whose pixels come after
    // its window is noted once they are in, never when they fail.
    FenetreDocument* fenetre = montrer(std::move(*ouvert));
    if (ChargementDocument* chargement = fenetre->chargement())
        connect(chargement, &ChargementDocument::termine, this, [this, cible] { noterRecent(cible); });
    else
        noterRecent(cible);
    return fenetre;
}

moteur::ResultatFichier<FenetreDocument*> ControleurDocuments::ouvrirCopie(const QString& chemin, const QString& jeton)
{
    if (const QPointer<FenetreDocument> dejaOuverte = remises_.value(jeton); !jeton.isEmpty() && dejaOuverte)
        return montrer(dejaOuverte.get());
    auto ouvert = DocumentPravik::ouvrirCopie(chemin);
    if (!ouvert)
        return ouvert.erreur();
    FenetreDocument* fenetre = montrer(std::move(*ouvert));
    if (!jeton.isEmpty()) {
        remises_.removeIf([](const auto& remise) { return remise.value().isNull(); });
        remises_.insert(jeton, fenetre);
    }
    return fenetre;
}

namespace {

// The window manager restacks only the window it activates.
void mettreDevant(QWidget* alerte)
{
    alerte->raise();
    alerte->activateWindow();
}

// Keeps the alert of failures in front of the program's windows while it
// shows: a window shown after it (the home window at launch, the photo
// opened with the failure) would cover it. Owned by the alert, it goes with it.
class DevantLesFenetres final : public QObject {
public:
    explicit DevantLesFenetres(QWidget* alerte) : QObject(alerte), alerte_(alerte) {}

    bool eventFilter(QObject* objet, QEvent* evenement) override
    {
        // Put back in front once the window shown has been placed, and again
        // when it is first activated: Qt activates a new window only once
        // it is on screen, which may come after.
        const bool fenetre = objet != alerte_ && objet->isWidgetType()
                             && static_cast<QWidget*>(objet)->windowType() == Qt::Window;
        if (fenetre && evenement->type() == QEvent::Show) {
            montrees_.insert(objet);
            QTimer::singleShot(0, alerte_, [this] { mettreDevant(alerte_); });
        } else if (fenetre && evenement->type() == QEvent::WindowActivate && montrees_.remove(objet)) {
            QTimer::singleShot(0, alerte_, [this] { mettreDevant(alerte_); });
        }
        return false;
    }

private:
    QWidget* alerte_;
    QSet<QObject*> montrees_;  // shown while the alert is up, not yet activated
};

}  // namespace

void ControleurDocuments::signalerEchec(const QString& message)
{
    // A file that fails again while the alert shows is told once.
    if (signales_.contains(message))
        return;
    signales_.insert(message);
    if (echecs_.size() < echecsListes)
        echecs_.append(message);
    // The alert is laid out once for the failures of one turn of the event
    // loop: thousands queued at once would otherwise each lay it out again.
    if (!alerteEnAttente_) {
        alerteEnAttente_ = true;
        QTimer::singleShot(0, this, &ControleurDocuments::montrerEchecs);
    }
}

void ControleurDocuments::montrerEchecs()
{
    alerteEnAttente_ = false;
    if (!alerteEchecs_) {
        alerteEchecs_ = new QMessageBox(QMessageBox::Critical, QStringLiteral("Ouverture impossible"), QString(),
                                        QMessageBox::Ok);
        alerteEchecs_->setAttribute(Qt::WA_DeleteOnClose);
        alerteEchecs_->setWindowModality(Qt::NonModal);
        alerteEchecs_->setTextFormat(Qt::PlainText);  // file names are no markup
        connect(alerteEchecs_, &QMessageBox::finished, this, [this] {
            echecs_.clear();
            signales_.clear();
        });
        qApp->installEventFilter(new DevantLesFenetres(alerteEchecs_));
    }
    QString texte = echecs_.join(QStringLiteral("\n\n"));
    if (const qsizetype autres = signales_.size() - echecs_.size(); autres > 0)
        texte += autres == 1 ? QStringLiteral("\n\nEt un autre fichier n’a pas pu être ouvert.")
                             : QStringLiteral("\n\nEt %1 autres fichiers n’ont pas pu être ouverts.")
                                   .arg(moteur::enFrancais(autres));
    alerteEchecs_->setText(texte);
    alerteEchecs_->show();
    mettreDevant(alerteEchecs_);
}

void ControleurDocuments::ouvrirAvecDialogue(QWidget* parent)
{
    if (auto chemin = demanderDocumentAOuvrir(parent))
        ouvrir(*chemin, parent);
}

QStringList ControleurDocuments::recents() const
{
    QStringList liste;
    for (const QString& chemin : listeRecents())
        if (existe(chemin))
            liste.append(chemin);
    return liste;
}

void ControleurDocuments::noterRecent(const QString& chemin)
{
    QStringList liste = listeRecents();
    const QString cible = normalise(chemin);
    liste.removeAll(cible);
    liste.prepend(cible);
    ecrireRecents(liste.mid(0, nombreRecents));
    // The desktop's own recent list shows it too, as file choosers read it.
    ecrivain_.start([xbel = recentsBureau::fichier(), cible, type = QMimeDatabase().mimeTypeForFile(cible).name(),
                     quand = QDateTime::currentDateTimeUtc()] { recentsBureau::noter(xbel, cible, type, quand); });
}

void ControleurDocuments::oublierRecent(const QString& chemin)
{
    QStringList liste = listeRecents();
    liste.removeAll(chemin);
    liste.removeAll(normalise(chemin));
    ecrireRecents(liste);
    attendreRecents();
}

void ControleurDocuments::attendreRecents() { ecrivain_.waitForDone(); }

QStringList ControleurDocuments::listeRecents() const
{
    const QSettings reglages;
    {
        std::lock_guard verrou(verrouRecents_);
        for (const Ecriture& ecriture : aEcrire_)
            if (ecriture.fichier == reglages.fileName())
                return ecriture.liste;
    }
    return enChemins(reglages.value(cleRecents).toStringList());
}

void ControleurDocuments::ecrireRecents(const QStringList& liste)
{
    const Ecriture nouvelle{QSettings().fileName(), liste};
    std::lock_guard verrou(verrouRecents_);
    const auto meme = std::find_if(aEcrire_.begin(), aEcrire_.end(),
                                   [&](const Ecriture& e) { return e.fichier == nouvelle.fichier; });
    if (meme != aEcrire_.end())
        *meme = nouvelle;  // the writer takes the latest list of that file
    else
        aEcrire_.push_back(nouvelle);
    if (!std::exchange(ecrivainActif_, true))
        ecrivain_.start([this] { ecrireEnAttente(); });
}

void ControleurDocuments::ecrireEnAttente()
{
    for (;;) {
        Ecriture ecriture;
        {
            std::lock_guard verrou(verrouRecents_);
            if (aEcrire_.empty()) {
                ecrivainActif_ = false;
                return;
            }
            ecriture = aEcrire_.front();
        }
        {
            QSettings reglages(ecriture.fichier, QSettings::NativeFormat);
            reglages.setValue(cleRecents, enUris(ecriture.liste));
            reglages.sync();
        }
        std::lock_guard verrou(verrouRecents_);
        const auto ecrite = std::find(aEcrire_.begin(), aEcrire_.end(), ecriture);
        if (ecrite != aEcrire_.end())  // otherwise a newer list of that file waits
            aEcrire_.erase(ecrite);
    }
}

void ControleurDocuments::quitter()
{
    for (FenetreDocument* f : fenetres()) {
        if (f->close())
            continue;
        // Answered "Enregistrer": the window closes once its package is
        // written, and the quit goes on from there. A save that fails, a
        // window that stays after it, or any other refusal ends the quit,
        // the remaining documents open.
        if (f->enregistrementEnCours())
            connect(
                f, &FenetreDocument::enregistrementTermine, this,
                [this, fenetre = QPointer(f)] {
                    if (!fenetre || fenetre->isHidden())
                        quitter();
                },
                static_cast<Qt::ConnectionType>(Qt::QueuedConnection | Qt::SingleShotConnection));
        return;
    }
    // Every document let go: the home window goes too, and the program ends
    // even when no window was open to close.
    QApplication::closeAllWindows();
    QCoreApplication::quit();
}

}  // namespace pravik

#pragma once

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QStringList>
#include <QThreadPool>
#include <mutex>
#include <vector>

#include "Pravik/documents/DocumentPravik.h"
#include "engine/fichiers/ResultatFichier.h"

class QMessageBox;
class QWidget;

namespace pravik {

class FenetreDocument;

// The process-wide keeper of document windows: makes new documents, opens
// files (bringing forward a window that already shows one), remembers the
// recently opened ones in the settings and in the desktop's recent list, and
// quits by closing every window (each may ask to save first).
class ControleurDocuments : public QObject {
    Q_OBJECT
public:
    static ControleurDocuments& partage();

    FenetreDocument* nouveau();
    // Shows what went wrong in an alert over `parent`; nothing then. A file
    // already shown, in `parent` too, only brings its window forward.
    FenetreDocument* ouvrir(const QString& chemin, QWidget* parent = nullptr);
    // Reads the file again into a new window, even when one shows it (the
    // caller closes that one); what went wrong as ouvrir() shows it.
    FenetreDocument* relire(const QString& chemin, QWidget* parent);
    // The same, leaving what went wrong to the caller.
    moteur::ResultatFichier<FenetreDocument*> essayerOuvrir(const QString& chemin);
    void ouvrirAvecDialogue(QWidget* parent);
    // Tells that an opening asked from outside failed. Failures that come
    // while the alert shows join it, each message once: the alert is one,
    // comes in front whenever it gains one, and waits for no answer, so that
    // the openings queued behind it run on.
    void signalerEchec(const QString& message);
    // A package handed over by another program, as a new untitled document;
    // the error goes back to the caller, nothing is shown. The sender names
    // each hand-off by a token: a token already opened brings its window
    // forward, while it is open, instead of opening the package again, so a
    // late request and its retry make one document. An empty token opens
    // every time.
    moteur::ResultatFichier<FenetreDocument*> ouvrirCopie(const QString& chemin, const QString& jeton = {});
    QList<FenetreDocument*> fenetres() const;

    // Most recent first, at most `nombreRecents`, only what still exists.
    QStringList recents() const;
    // Noting a document returns at once: the settings file and the desktop's
    // recent list are written on a worker, so that the end of a save or an
    // opening never waits for the disk.
    void noterRecent(const QString& chemin);
    // Returns once the list is written.
    void oublierRecent(const QString& chemin);
    // Waits until the list noted last is in its settings file (and the
    // desktop's recent list).
    void attendreRecents();
    static constexpr int nombreRecents = 10;

    // Closes every document window, each asking to save first (a save asked
    // for is waited for); when all went, ends the program.
    void quitter();

signals:
    // A document window came forward: a new one, or one already open.
    void fenetreMontree(FenetreDocument* fenetre);

private:
    ControleurDocuments();
    // The list as its settings file will hold it once written.
    QStringList listeRecents() const;
    void ecrireRecents(const QStringList& liste);
    void ecrireEnAttente();  // on the writer's thread

    // The lists not yet written, oldest first, the latest one of each
    // settings file (the settings' place may change meanwhile, in tests).
    struct Ecriture {
        QString fichier;
        QStringList liste;
        bool operator==(const Ecriture&) const = default;
    };
    mutable std::mutex verrouRecents_;
    std::vector<Ecriture> aEcrire_;
    bool ecrivainActif_ = false;
    QThreadPool ecrivain_;
    // The alert of the failures from outside, while it shows; the messages
    // it lists (the first few) and every message it tells of.
    QPointer<QMessageBox> alerteEchecs_;
    QStringList echecs_;
    QSet<QString> signales_;
    bool alerteEnAttente_ = false;
    static constexpr int echecsListes = 5;
    void montrerEchecs();

    FenetreDocument* montrer(FenetreDocument* fenetre);
    // The windows opened for hand-off tokens; gone once closed.
    QHash<QString, QPointer<FenetreDocument>> remises_;
    // A window for what was read, with the warnings of the reading as notices.
    FenetreDocument* montrer(DocumentPravik::Ouvert ouvert);
};

}  // namespace pravik

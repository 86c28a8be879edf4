#pragma once

#include <QObject>
#include <QStringList>

#include "documents/DocumentPravik.h"
#include "fichiers/ResultatFichier.h"

class QWidget;

namespace pravik {

class FenetreDocument;

// The process-wide keeper of document windows: makes new documents, opens
// files (bringing forward a window that already shows one), remembers the
// recently opened ones in the settings, and quits by closing every window
// (each may ask to save first).
class ControleurDocuments : public QObject {
    Q_OBJECT
public:
    static ControleurDocuments& partage();

    FenetreDocument* nouveau();
    // Shows what went wrong in an alert over `parent`; nothing then.
    FenetreDocument* ouvrir(const QString& chemin, QWidget* parent = nullptr);
    // The same, leaving what went wrong to the caller.
    moteur::ResultatFichier<FenetreDocument*> essayerOuvrir(const QString& chemin, QWidget* parent = nullptr);
    void ouvrirAvecDialogue(QWidget* parent);
    // A package handed over by another program, as a new untitled document;
    // the error goes back to the caller, nothing is shown.
    moteur::ResultatFichier<FenetreDocument*> ouvrirCopie(const QString& chemin);
    QList<FenetreDocument*> fenetres() const;

    // Most recent first, at most `nombreRecents`, only what still exists.
    QStringList recents() const;
    void noterRecent(const QString& chemin);
    void oublierRecent(const QString& chemin);
    static constexpr int nombreRecents = 10;

    void quitter();

signals:
    // A document window came forward: a new one, or one already open.
    void fenetreMontree(FenetreDocument* fenetre);

private:
    ControleurDocuments() = default;
    FenetreDocument* montrer(FenetreDocument* fenetre);
    // A window for what was read, with the warnings of the reading as notices.
    FenetreDocument* montrer(DocumentPravik::Ouvert ouvert);
};

}  // namespace pravik

#pragma once

#include "PravikCapture/Capture/Captureur.h"

#include <QMenu>
#include <QObject>

namespace capture {
class DemandeCapture;
class Ecrans;
class Plateau;
class RaccourciGlobal;

// What the assistant needs of the desktop, each behind its own interface so
// that tests can put fakes in their place.
struct Plateforme {
    RaccourciGlobal& raccourci;
    Plateau& plateau;
    DemandeCapture& demande;
    Ecrans& ecrans;
};

// The capture assistant: its launch, its tray menu and its commands. It owns
// the one capture controller of the process and stores every capture among
// the recent captures before an annotation panel is asked for it.
class Assistant final : public QObject {
    Q_OBJECT
public:
    explicit Assistant(Plateforme plateforme);

    // The launch sequence: palette, fonts, capture callbacks, shortcut, request
    // channel, tray menu. Opens no window and makes no capture.
    void lancer();

    void captureTerminee(const QImage& image, double echelle);
    void montrerErreur(const QString& message);
    void raccourciPresse();

    // The tray menu's commands.
    void capturer();
    void capturerPlusTard(int secondes);
    void refaire();
    void remplirCapturesRecentes(QMenu* menu);
    void rouvrir(const QString& fichier);
    void ouvrirPravik();

    Captureur& captureur() { return captureur_; }
    QMenu& menu() { return menu_; }

signals:
    // An annotation panel is wanted for this capture; an empty title lets the
    // panel use its own.
    void annotationDemandee(const QImage& image, const QString& titre, double echelle);

private:
    void installerMenus();

    Plateforme plateforme_;
    Captureur captureur_;
    QMenu menu_;
    int raccourci_ = 0;  // 0 when the shortcut is ours, else why not
};

}  // namespace capture

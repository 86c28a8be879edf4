#pragma once

#include "PravikCapture/plateforme/Ecrans.h"

#include <memory>
#include <vector>

class QWidget;

namespace capture {

// The displays of an X11 session: a photo is a grab of the root window over a
// display's area, taken with the assistant's own windows hidden; the windows
// are the window manager's client list, front to back; one window is captured
// alone through the Composite extension (its own pixels, even where other
// windows cover it).
class EcransX11 final : public Ecrans {
public:
    EcransX11();
    ~EcransX11() override;
    void preparer() override;
    Photos photographier(const std::optional<QString>& seulement) override;
    Fenetre capturerFenetre(const FenetreVisible& fenetre, double echelle) override;
    void terminerCapture() override;

    // The visible windows of other programs, front to back.
    std::vector<FenetreVisible> fenetresVisibles();

private:
    // Hides `fenetres` and waits until the window manager has taken them off
    // the screen, for a few seconds at most, and the programs below have
    // repainted what they covered, for a moment at most.
    void cacher(const std::vector<QWidget*>& fenetres);

    struct Connexion;
    Connexion& x();
    std::unique_ptr<Connexion> x_;  // opened at the first use
};

}  // namespace capture

#pragma once

#include "Pravik/feuilles/SaisieTaille.h"

namespace socleva {
class Button;
}

namespace pravik {
class InterrupteurReglage;

// The image size sheet: scales the whole drawing (paint, shapes and texts) to
// the typed width and height, optionally linked by the drawing's proportions,
// or to a percentage of its size.
class TailleImage : public SaisieTaille {
    Q_OBJECT
public:
    explicit TailleImage(Editeur& editeur, QWidget* parent = nullptr);

    static constexpr int pourcentages[] = {25, 50, 200};

    bool proportions() const { return proportions_; }
    void setProportions(bool lie);
    InterrupteurReglage* interrupteur() const { return interrupteur_; }

    // Both sides become p % of the drawing's size (whole pixels, truncated).
    void appliquerPourcentage(int p);
    // Resizes the drawing to the fields, each limited to 1…16 000, as one
    // undo step "Taille de l'image"; fits it to the window and closes.
    void appliquerTailleImage();
    void appliquer() override { appliquerTailleImage(); }

    // `n` × `vers` ÷ `depuis` rounded half away from zero, at least 1 (and
    // bounded far past any size, so that it always fits an integer).
    static std::int64_t proportionnel(std::int64_t n, std::int64_t vers, std::int64_t depuis);

protected:
    void largeurChangee(std::int64_t n) override { ajusterHauteur(n); }
    void hauteurChangee(std::int64_t n) override { ajusterLargeur(n); }

private:
    void ajusterHauteur(std::int64_t largeur);
    void ajusterLargeur(std::int64_t hauteur);
    socleva::Button* boutonPourcentage(int p);

    bool proportions_ = true;
    InterrupteurReglage* interrupteur_;
    QList<socleva::Button*> prereglages_;
};

}  // namespace pravik

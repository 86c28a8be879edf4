#pragma once

#include <QImage>
#include <QPointer>
#include <array>
#include <atomic>
#include <memory>
#include <optional>

#include "Pravik/feuilles/ContenuFeuille.h"

namespace pravik {
class CurseurReglage;

class VueToile;

// The light and colours sheet: three sliders (light, contrast, colour
// saturation, each −1…1, 0 meaning no change) with a live preview on the
// canvas; "Appliquer" adjusts every paint layer and placed image as one undo
// step, "Annuler" leaves the drawing as it was.
//
// The preview follows 50 ms after the last change of a value: the flattened
// raster content, rendered once when the sheet appears, is filtered on a
// worker thread and handed to the canvas. Only the latest request's result is
// shown, and none once the sheet has gone.
class LumiereCouleurs : public ContenuFeuille {
    Q_OBJECT
public:
    explicit LumiereCouleurs(Editeur& editeur, QWidget* parent = nullptr);
    ~LumiereCouleurs() override;

    static constexpr double attente = 0.05;  // seconds after the last change

    double lumiere() const { return valeurs_[0]; }
    double contraste() const { return valeurs_[1]; }
    double couleurs() const { return valeurs_[2]; }
    void setLumiere(double v) { changer(0, v); }
    void setContraste(double v) { changer(1, v); }
    void setCouleurs(double v) { changer(2, v); }
    // "Lumière", "Contraste", "Couleurs".
    const std::array<CurseurReglage*, 3>& lignes() const { return lignes_; }

    const std::optional<QImage>& base() const { return base_; }

    // All three values back to 0; the preview goes 50 ms later.
    void remettreAZero();
    // Clears the preview and closes.
    void annulerLumiere();
    // Clears the preview, adjusts the drawing unless every value is 0, closes.
    void appliquerLumiere();
    void appliquer() override { appliquerLumiere(); }
    void annuler() override { annulerLumiere(); }

protected:
    void showEvent(QShowEvent* evenement) override;
    void hideEvent(QHideEvent* evenement) override;

private:
    void changer(int i, double valeur);
    void preparerBase();
    void recalculerApercu();
    void calculerApercu(int demande, std::array<double, 3> valeurs);
    void montrer(int demande, const QImage& image);
    // Drops every pending computation and takes the preview off the canvas.
    void effacerApercu();
    bool identite() const { return valeurs_ == std::array<double, 3>{0, 0, 0}; }

    std::array<double, 3> valeurs_{0, 0, 0};
    std::array<CurseurReglage*, 3> lignes_{};
    // The canvas may go before the sheet (the window closing with it open).
    QPointer<VueToile> vue_;
    std::optional<QImage> base_;
    bool basePreparee_ = false;
    // The number of the latest request: a wait or a result of an older one is
    // dropped. Shared with the workers so that a superseded one skips its work.
    std::shared_ptr<std::atomic<int>> demande_ = std::make_shared<std::atomic<int>>(0);
};

}  // namespace pravik

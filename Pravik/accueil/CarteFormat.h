#pragma once

#include "Pravik/accueil/CarteAppuyee.h"
#include "Pravik/accueil/FormatFeuille.h"

namespace socleva {
class Button;
}

namespace pravik {

// A sheet preset's card: its badge, then its name (up to two lines) over its
// size, with 12 points of margin, at least 60 high. `largeur` is the width
// the grid gives the card, which decides where the name wraps.
class CarteFormat final : public CarteAppuyee {
public:
    CarteFormat(FormatFeuille format, double largeur);

    const FormatFeuille& format() const { return format_; }
    QSizeF size(const socleva::ButtonLabel& label) const override;

protected:
    void peindreContenu(QPainter& p, const QRectF& cadre) const override;

private:
    // Where the name and the size text go in a card of width `largeur`.
    QRectF cadreNom(double largeur) const;
    double hauteurTexte(double largeur) const;

    FormatFeuille format_;
    double largeur_;
};

// The preset's button, named after the preset.
socleva::Button* boutonFormat(const FormatFeuille& format, double largeur, QWidget* parent = nullptr);

}  // namespace pravik

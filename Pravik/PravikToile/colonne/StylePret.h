#pragma once

#include "engine/couleurs/Teinte.h"

#include <QAbstractButton>
#include <QString>

#include <array>

namespace pravik {

class Atelier;

// A preset stroke style of the settings column's header: its name (also its
// identity and hint title), colour, thickness in points and dashes.
struct StylePret {
    QString nom;
    moteur::Teinte couleur;
    double epaisseur;
    bool pointilles;
};

// The four presets, built once on first use.
const std::array<StylePret, 4>& stylesPrets();

// Whether `style` is the one in force: the selected object's colour,
// thickness and dashes when an object is selected, else the tool settings'
// (unset dashes count as plain). Thicknesses are compared in drawing pixels,
// within 0.5.
bool styleActif(const StylePret& style, const pravik::Atelier& atelier, double echelle);

// Makes `style` the tool settings' stroke, then sets it on every selected
// object as one undo step "Style".
void appliquerStyle(const StylePret& style, pravik::Atelier& atelier, double echelle);

// A preset's button: a preview stroke ending in an arrow head on a 44-high
// white rounded rectangle, ringed in ink while the preset is active.
class BoutonStylePret : public QAbstractButton {
    Q_OBJECT
public:
    explicit BoutonStylePret(const StylePret& style, QWidget* parent = nullptr);

    const StylePret& style() const { return style_; }
    void setActif(bool actif);
    // The preview's stroke width: 0.32 × the thickness, at least 1.4.
    static double largeurTrait(const StylePret& style);

    QSize sizeHint() const override { return {40, 44}; }
    QSize minimumSizeHint() const override { return {24, 44}; }

protected:
    void paintEvent(QPaintEvent*) override;
    bool hitButton(const QPoint& pos) const override;
    void nextCheckState() override {}

private:
    QRectF cadre() const { return QRectF(rect()); }
    const StylePret& style_;
};

}  // namespace pravik

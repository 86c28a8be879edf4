/*
 * Keeps a fixed set of stroke presets, tells whether one matches the current stroke, applies one,
 * and draws the buttons that offer them. A preset's thickness is multiplied by `echelle` both when
 * it is compared and when it is applied, so callers must pass the same scale to both or a style
 * just applied would not show as active. The buttons neither apply a style nor work out their own
 * state: their owner does both and reports the result through setActif().
 */
#include "Pravik/PravikToile/colonne/StylePret.h"

#include "SoclevaUI/hints/Hint.h"
#include "Pravik/PravikToile/outils/Atelier.h"
#include "Pravik/PravikToile/outils/Nuancier.h"
#include "SoclevaVelmora/style/Velmora.h"
#include "SoclevaUI/theme/Surfaces.h"

#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace pravik {

// The table lives until the program ends, which lets each button hold a reference to its preset.
// The palette must have at least seven colours, as index 6 is read here.
const std::array<StylePret, 4>& stylesPrets()
{
    static const std::array<StylePret, 4> styles = {{
        {QStringLiteral("Rouge, épais"), pravik::nuancier()[2], 8, false},
        {QStringLiteral("Noir, fin"), pravik::nuancier()[0], 3, false},
        {QStringLiteral("Bleu, pointillés"), pravik::nuancier()[6], 5, true},
        {QStringLiteral("Jaune, très épais"), pravik::nuancier()[4], 14, false},
    }};
    return styles;
}

bool styleActif(const StylePret& style, const pravik::Atelier& atelier, double echelle)
{
    const auto& s = atelier.selection();
    const moteur::Teinte& couleur = s ? s->couleur : atelier.couleur();
    const double epaisseur = s ? s->epaisseur : atelier.epaisseur();
    const bool pointilles = s ? s->pointilles.value_or(false) : atelier.pointilles();
    return couleur == style.couleur && std::abs(epaisseur - style.epaisseur * echelle) < 0.5
        && pointilles == style.pointilles;
}

// The settings are written even without a view or a selection, so the next stroke has the style.
// The change to the objects captures copies of the style and thickness.
void appliquerStyle(const StylePret& style, pravik::Atelier& atelier, double echelle)
{
    const double epaisseur = style.epaisseur * echelle;
    atelier.setCouleur(style.couleur);
    atelier.setEpaisseur(epaisseur);
    atelier.setPointilles(style.pointilles);
    if (pravik::ToileOutils* toile = atelier.vue())
        toile->modifierSelection(QStringLiteral("Style"), [style, epaisseur](moteur::Objet& o) {
            o.couleur = style.couleur;
            o.epaisseur = epaisseur;
            o.pointilles = style.pointilles;
        });
}

// Only a reference to the style is kept, so the preset must outlive the button; a temporary would
// leave it dangling.
BoutonStylePret::BoutonStylePret(const StylePret& style, QWidget* parent) : QAbstractButton(parent), style_(style)
{
    setCheckable(true);
    setAccessibleName(style.nom);
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setFixedHeight(44);
    socleva::Hint::attach(this, style.nom, QStringLiteral("Appliquer ce style au trait en cours ou à l'objet choisi."),
                          std::nullopt, socleva::Hint::Edge::top);
}

// A click does not change the checked state, because nextCheckState() is empty; the ring appears
// or goes through this call.
void BoutonStylePret::setActif(bool actif)
{
    if (actif == isChecked())
        return;
    setChecked(actif);
    update();
}

// Thickness 3 would give 0.96 and is raised to 1.4 to stay visible; thickness 14 gives 4.48.
double BoutonStylePret::largeurTrait(const StylePret& style) { return std::max(0.32 * style.epaisseur, 1.4); }

void BoutonStylePret::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QPainterPath fond = socleva::continuousRoundedRect(cadre(), 14);
    p.fillPath(fond, QColor::fromRgbF(1, 1, 1, 0.8f));

    const double w = width(), h = height();
    // The shaft rises from lower left to upper right. The head is a second subpath that passes
    // through the shaft's end, so its tip gets a round join.
    QPainterPath trait(QPointF(0.22 * w, 0.72 * h));
    trait.lineTo(0.78 * w, 0.30 * h);
    trait.moveTo(0.60 * w, 0.28 * h);
    trait.lineTo(0.78 * w, 0.30 * h);
    trait.lineTo(0.76 * w, 0.50 * h);
    const double largeur = largeurTrait(style_);
    QPen stylo(style_.couleur.versSrgb(), largeur, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    stylo.setMiterLimit(10);
    // For thickness 5 the pen is 1.6 wide, so the pattern is 1.875 and 2.5 pen widths, that is 3
    // and 4 pixels. Dividing by the width keeps these lengths the same for any thickness.
    if (style_.pointilles)
        stylo.setDashPattern({3 / largeur, 4 / largeur});  // Qt counts dashes in pen widths
    p.strokePath(trait, stylo);

    if (isChecked())
        socleva::strokeRoundedRectInside(p, cadre(), 14, socleva::Velmora::encre().resolve(), 2);
}

// Clicks in the cut corners are refused. Adding 0.5 tests the centre of the pixel instead of its
// top left corner.
bool BoutonStylePret::hitButton(const QPoint& pos) const
{
    return socleva::continuousRoundedRect(cadre(), 14).contains(QPointF(pos) + QPointF(0.5, 0.5));
}

}  // namespace pravik

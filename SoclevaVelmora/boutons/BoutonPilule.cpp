/*
 * Measures and paints the pill button. Measuring and painting use the same font and icon size, so
 * the label fits the width reserved for it. The capsule is filled first, then outlined if white,
 * and the label comes last, on top.
 */
#include "SoclevaVelmora/boutons/BoutonPilule.h"

#include "SoclevaVelmora/style/Velmora.h"
#include "SoclevaUI/theme/Surfaces.h"
#include "SoclevaUI/theme/Type.h"

#include <QPainter>

namespace socleva {

namespace {
constexpr double icone = 16, marge = 20;
QFont police() { return brumelFont(15, 500); }
}  // namespace

QSizeF BoutonPilule::size(const ButtonLabel& label) const
{
    // A label 60 wide gives a pill 100 wide; the height doesn't depend on the label.
    return {labelWidth(label, police(), icone) + 2 * marge, hauteur_};
}

Color BoutonPilule::texte(bool destructif) const
{
    // A filled pill ignores `destructif`: the danger colour shows on the white one only.
    if (plein_)
        return Velmora::surAction();
    return destructif ? Color::danger() : Velmora::encre();
}

void BoutonPilule::paint(QPainter& p, const QRectF& cadre, const ButtonLabel& label, const ButtonState& e) const
{
    p.fillPath(capsule(cadre), (plein_ ? Velmora::action() : Velmora::papier()).resolve());
    if (!plein_)
        strokeCapsuleInside(p, cadre, Velmora::encre().opacity(0.1).resolve());
    paintLabel(p, cadre, label, police(), texte(e.destructive).resolve(), icone);
}

StyleRef BoutonPilule::pilule() { return std::make_shared<BoutonPilule>(); }
StyleRef BoutonPilule::piluleBlanche() { return std::make_shared<BoutonPilule>(false); }

}  // namespace socleva

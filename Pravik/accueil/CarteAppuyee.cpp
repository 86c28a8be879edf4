/*
 * Paints the common card background, then the subclass's content on top, and answers clicks over a
 * shape with the same corner radius as the one painted.
 */
#include "Pravik/accueil/CarteAppuyee.h"

#include "SoclevaVelmora/ciel/Ciel.h"
#include "SoclevaUI/theme/Surfaces.h"

#include <QPainter>

namespace pravik {

void CarteAppuyee::paint(QPainter& p, const QRectF& cadre, const socleva::ButtonLabel&,
                         const socleva::ButtonState&) const
{
    socleva::peindreCarteVelmora(p, cadre, rayon);
    peindreContenu(p, cadre);
}

QPainterPath CarteAppuyee::hitShape(const QRectF& cadre) const
{
    return socleva::continuousRoundedRect(cadre, rayon);
}

}  // namespace pravik

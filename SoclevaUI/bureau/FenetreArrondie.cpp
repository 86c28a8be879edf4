#include "SoclevaUI/bureau/FenetreArrondie.h"

#include "SoclevaUI/bureau/Composition.h"

#include <QPainterPath>
#include <QRegion>
#include <QWidget>

namespace socleva {

FenetreArrondie::FenetreArrondie(QWidget& fenetre) : fenetre_(fenetre), translucide_(desktopComposites())
{
    fenetre_.setAttribute(Qt::WA_TranslucentBackground, translucide_);
}

void FenetreArrondie::faconner(const QPainterPath& forme)
{
    if (!translucide_)
        fenetre_.setMask(QRegion(forme.toFillPolygon().toPolygon()));
}

}  // namespace socleva

// What the painting tools reach of the canvas: the layer to paint on, and
// the display following a stroke apart from the rest.
#include <QPointingDevice>
#include <algorithm>

#include "Pravik/PravikToile/toile/VueToile.h"

namespace pravik {

using moteur::CalquePtr;

namespace {

constexpr double pressionMinimale = 0.15;

}  // namespace

double VueToile::pression(const QSinglePointEvent& evenement)
{
    const auto* appareil = evenement.pointingDevice();
    const bool tablette = appareil && (appareil->type() == QInputDevice::DeviceType::Stylus ||
                                       appareil->type() == QInputDevice::DeviceType::Airbrush);
    if (!tablette || evenement.points().isEmpty())
        return 1.0;
    return std::max(pressionMinimale, double(evenement.points().front().pressure()));
}

CalquePtr VueToile::calqueAPeindre()
{
    if (CalquePtr vise = calqueVise())
        return vise;
    const auto [calque, cree] = pravik_.calquePourPeindre();
    if (cree)
        synchroniserCalques();
    return calque;
}

void VueToile::suivreTraits(const CalquePtr& calque) { affichage_->peindreSur(calque); }

void VueToile::montrerTraits() { montrerTrame(); }

}  // namespace pravik

#pragma once

#include <QHash>
#include <QImage>
#include <QUuid>
#include <cstdint>
#include <vector>

#include "engine/modele/Element.h"
#include "engine/modele/Fond.h"

namespace moteur {

// The state of a drawing kept by the undo step of a whole-drawing operation.
// Objects are copied; paint layers and bitmaps are shared, never copied: the
// operations it guards put new layers and bitmaps in place of the old ones.
// The scale factor is not part of it.
struct EtatPravik {
    std::int64_t largeur = 0;
    std::int64_t hauteur = 0;
    Fond fond = Fond::blanc;
    std::vector<Element> elements;
    QHash<QUuid, QImage> images;
};

}  // namespace moteur

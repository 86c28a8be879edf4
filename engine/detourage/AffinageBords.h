#pragma once

#include <QImage>

namespace moteur {

// Re-decides the band along a subject's edge with GrabCut, whose colour
// models learn from what the mask is sure of on either side: the network
// sees the picture at 320 by 320, GrabCut at a quarter megapixel, so edges
// follow the picture more closely. `gris` (the picture's size, samples from 0
// to 255) is changed in that band only. Same picture, same answer.
void affinerBords(const QImage& image, QImage& gris);

}  // namespace moteur

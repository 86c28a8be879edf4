#pragma once

#include <QImage>
#include <QPointer>
#include <QRect>
#include <QScreen>
#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

namespace capture {

// One window that the picker can offer.
struct FenetreVisible {
    QRect cadre;                // global desktop coordinates (origin top left, y down), logical pixels
    QString titre;              // the label shown over it; may be empty
    QString application;        // the name of the program that shows it; may be empty
    std::uint32_t fenetre = 0;  // the windowing system's identifier; 0 when unknown
};

// The frozen photo of one display with the visible windows of every display,
// front to back (the same list in every photo of one capture).
struct PhotoEcran {
    QPointer<QScreen> ecran;
    QImage image;  // the display's size times its scale, in pixels
    std::vector<FenetreVisible> fenetres;
};

// The identifier of a display, the same from one photo to the next while the
// display stays connected; none without a display.
std::optional<QString> identifiantEcran(const QScreen* ecran);

}  // namespace capture

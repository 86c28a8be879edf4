#pragma once

#include <QPainterPath>

#include <functional>

namespace socleva {

// What the mascot's body looks like: its outline drawn into a frame of width
// size × aspect and height size, where its eyes sit and how thick a stroke
// goes around it. Every length is a fraction of the mascot's size.
struct MascotBody {
    // The body's outline in a given frame (y downwards).
    using Shape = std::function<QPainterPath(const QRectF&)>;

    // The eye sizes of every body, on a grid of 206 units per mascot size:
    // an eye is 25 × 47.5 units and the two stand 12.5 units apart.
    struct SuiteEyes {
        static constexpr double width = 25.0 / 206;
        static constexpr double height = 47.5 / 206;
        static constexpr double gap = 12.5 / 206;
    };

    Shape shape;
    double aspect = 1;
    double eyeWidth = SuiteEyes::width;
    double eyeHeight = SuiteEyes::height;
    double eyeGap = SuiteEyes::gap;
    double eyeY = 0;     // offset of the eye pair from the frame's centre; negative is up
    double outline = 0;  // stroke width around the body; 0 draws none

    // The standard round body: a circle, eyes slightly above the middle.
    static const MascotBody& round();
};

// The eyes of the moods, drawn into any rectangle (y downwards): a heart, filled,
// for love; an open arch, stroked, for happiness.
QPainterPath heartEyePath(const QRectF& r);
QPainterPath happyEyePath(const QRectF& r);

}  // namespace socleva

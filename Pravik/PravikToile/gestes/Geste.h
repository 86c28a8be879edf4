#pragma once

#include <QPointF>
#include <variant>

namespace pravik {

// The kind of pointer gesture in progress on a canvas: a press starts one,
// every drag advances it, the release commits it and returns to `Aucun`.
// The tools keep the state of their own gestures (see Maniement); the hand
// is the canvas's.
namespace geste {

struct Aucun {};
// A brush or eraser stroke.
struct Peinture {};
// A new object dragged out.
struct Creation {};
// The chosen objects follow the pointer.
struct Deplacement {};
// One object reshaped by a handle.
struct Redimension {};

// Panning: the pointer on the screen and the scroll view's origin at the press.
struct Main {
    QPointF depart;
    QPointF origine;
};

// A rectangular pixel zone dragged out.
struct Zone {};
// A healing stroke.
struct Correction {};
// A free-hand zone outline.
struct Lasso {};
// Rubber-band choice.
struct Elastique {};

}  // namespace geste

using Geste = std::variant<geste::Aucun, geste::Peinture, geste::Creation, geste::Deplacement,
                           geste::Redimension, geste::Main, geste::Zone, geste::Correction, geste::Lasso,
                           geste::Elastique>;

}  // namespace pravik

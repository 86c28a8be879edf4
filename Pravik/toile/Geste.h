#pragma once

#include <QList>
#include <QPointF>
#include <QUuid>
#include <memory>
#include <variant>
#include <vector>

#include "calques/CalquePeinture.h"
#include "modele/Element.h"
#include "objets/Objet.h"
#include "plateforme/Couche.h"
#include "toile/CalqueObjet.h"

namespace pravik {

// The pointer gesture in progress on a canvas: a press starts one, every drag
// advances it, the release commits it and returns to `Aucun`. Points are
// drawing points, except those of the hand, which are screen positions.
namespace geste {

struct Aucun {
    bool operator==(const Aucun&) const = default;
};

// A brush or eraser stroke.
struct Peinture {};

// A new object dragged out; its live layer lies in the overlay.
struct Creation {
    std::shared_ptr<CalqueObjet> calque;
};

// The chosen objects follow the pointer: the grabbed object, the press point,
// that object at the press, the element list before.
struct Deplacement {
    QUuid id;
    QPointF depart;
    moteur::Objet objetDepart;
    std::vector<moteur::Element> avant;
};

// One object reshaped by its handle numbered `poignee`.
struct Redimension {
    QUuid id;
    int poignee = 0;
    QPointF depart;
    moteur::Objet objetDepart;
    std::vector<moteur::Element> avant;
};

// Panning: the pointer on the screen and the scroll view's origin at the press.
struct Main {
    QPointF depart;
    QPointF origine;
};

// A rectangular pixel zone dragged out; `carre`: held to a square.
struct Zone {
    QPointF depart;
    bool carre = false;
};

// A healing stroke.
struct Correction {};

// A free-hand zone outline.
struct Lasso {
    std::vector<QPointF> points;
};

// Rubber-band choice; `deja`: the objects chosen at the press (kept).
struct Elastique {
    QPointF depart;
    QList<QUuid> deja;
};

}  // namespace geste

using Geste = std::variant<geste::Aucun, geste::Peinture, geste::Creation, geste::Deplacement,
                           geste::Redimension, geste::Main, geste::Zone, geste::Correction, geste::Lasso,
                           geste::Elastique>;

}  // namespace pravik

#pragma once

#include <vector>

#include "engine/objets/Objet.h"
#include "engine/affichage/Peintre.h"
#include "engine/rendu/Ressources.h"

// Drawing vector objects into a y-up Peintre: the one routine behind
// flattening, selection extraction, PDF export and the canvas's object layers.
namespace moteur::Rendu {

// Draws one object; the painter's state is the same afterwards.
void tracer(const Objet& objet, Peintre& peintre, const Ressources& ressources);
// Draws a list: effect boxes first (under every other object), then the rest,
// each group in list order.
void tracer(const std::vector<Objet>& objets, Peintre& peintre, const Ressources& ressources);
// That order, as indices into the list.
std::vector<std::size_t> ordre(const std::vector<Objet>& objets);

}  // namespace moteur::Rendu

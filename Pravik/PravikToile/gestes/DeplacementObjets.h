#pragma once

#include <QPointF>
#include <QUuid>
#include <map>
#include <optional>
#include <vector>

#include "Pravik/PravikToile/gestes/Maniement.h"
#include "engine/modele/Element.h"
#include "engine/objets/Objet.h"

namespace pravik {

// Objects following the pointer, a part of the tools that move what they
// press on: the chosen objects moved together, or one object reshaped by
// a handle. The drawing is written at every drag, starting again from the
// state at the press; the release registers one step when anything changed.
class DeplacementObjets {
public:
    explicit DeplacementObjets(ContexteToile& toile) : toile_(toile) {}

    // `groupe` (the moved objects at the press) follows the pointer from
    // `depart`; `saisi` is the one pressed on; `avant` the element list to
    // go back to.
    void deplacer(const moteur::Objet& saisi, QPointF depart, std::vector<moteur::Element> avant,
                  std::map<QUuid, moteur::Objet> groupe);
    // `objet` reshaped by its handle `poignee`.
    void saisirPoignee(const moteur::Objet& objet, int poignee, QPointF depart);
    void glisser(const Pointeur& pointeur);
    void relacher();
    bool annuler();
    bool enCours() const { return etat_.has_value(); }
    Geste geste() const;

    // `objet` reshaped by its handle `poignee` pulled from `depart` to `point`;
    // `maj`: Shift held. Touches neither the drawing nor the canvas.
    static moteur::Objet redimensionner(const moteur::Objet& objet, int poignee, QPointF depart, QPointF point,
                                        bool maj);

private:
    struct Etat {
        std::optional<int> poignee;  // none: a move
        QPointF depart;
        moteur::Objet objetDepart;
        std::vector<moteur::Element> avant;
        std::map<QUuid, moteur::Objet> groupe;
    };
    ContexteToile& toile_;
    std::optional<Etat> etat_;
};

}  // namespace pravik

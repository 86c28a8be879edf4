#pragma once

#include "Pravik/PravikToile/gestes/DeplacementObjets.h"
#include "Pravik/PravikToile/gestes/Maniement.h"

namespace pravik {

// A tool whose press may grab objects, which then follow the pointer (see
// DeplacementObjets); its other gestures are its own (tracer, valider,
// abandonner, gesteEnCours).
class ManiementSaisie : public Maniement {
public:
    ManiementSaisie(ContexteToile& toile, const FicheOutil& fiche) : Maniement(toile, fiche), deplacement_(toile) {}
    void glisser(const Pointeur& pointeur) final;
    void relacher() final;
    bool annuler() final;
    Geste geste() const final;

protected:
    virtual void tracer(const Pointeur&) {}
    virtual void valider() {}
    virtual bool abandonner() { return false; }
    virtual Geste gesteEnCours() const { return geste::Aucun{}; }

    DeplacementObjets deplacement_;
};

}  // namespace pravik

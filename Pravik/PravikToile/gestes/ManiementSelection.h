#pragma once

#include <QList>
#include <QUuid>
#include <optional>

#include "Pravik/PravikToile/gestes/ManiementObjets.h"

namespace pravik {

// The selection tool: objects pressed on are chosen, moved and reshaped; a
// drag from nothing chooses what its rubber band touches, Shift keeping the
// earlier choice.
class ManiementSelection : public ManiementObjets {
public:
    using ManiementObjets::ManiementObjets;
    void presser(const Pointeur& pointeur) override;
    QCursor curseur(double taillePinceau, double zoom, double dpr) const override;

protected:
    void tracer(const Pointeur& pointeur) override;
    void valider() override;
    bool abandonner() override;
    Geste gesteEnCours() const override;

private:
    struct Elastique {
        QPointF depart;
        QList<QUuid> deja;  // the objects chosen at the press (kept)
    };
    std::optional<Elastique> elastique_;
};

}  // namespace pravik

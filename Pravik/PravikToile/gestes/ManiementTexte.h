#pragma once

#include "Pravik/PravikToile/gestes/ManiementCreation.h"

namespace pravik {

// The text tool: a press opens the typing field at once, for a new text in
// the settings' font, size, bubble and outline.
class ManiementTexte : public ManiementCreation {
public:
    using ManiementCreation::ManiementCreation;
    QCursor curseur(double taillePinceau, double zoom, double dpr) const override;

protected:
    moteur::Objet nouvelObjet(QPointF point) const override;
    void creer(const moteur::Objet& objet) override;
};

}  // namespace pravik

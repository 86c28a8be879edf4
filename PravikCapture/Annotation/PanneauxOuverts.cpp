/*
 * Owns the annotation panels and drops the hidden ones each time another is opened.
 */
#include "PravikCapture/Annotation/PanneauxOuverts.h"

#include "PravikCapture/Annotation/FenetreAnnotation.h"
#include "PravikCapture/plateforme/TousLesBureaux.h"
#include "Pravik/PravikToile/toile/VueToile.h"

namespace capture {

PanneauxOuverts::PanneauxOuverts() = default;
PanneauxOuverts::~PanneauxOuverts() = default;

FenetreAnnotation* PanneauxOuverts::ouvrir(const QImage& image, const QString& titre, double echelle)
{
    // This destroys closed panels, so a pointer returned earlier by ouvrir must not be used once
    // its panel has closed and another opens.
    std::erase_if(fenetres_, [](const auto& f) { return !f->isVisible(); });
    auto& fenetre = fenetres_.emplace_back(std::make_unique<FenetreAnnotation>(image, titre, echelle));
    surTousLesBureaux(*fenetre);
    fenetre->show();
    fenetre->raise();
    fenetre->activateWindow();
    fenetre->vue().setFocus(Qt::ActiveWindowFocusReason);
    return fenetre.get();
}

}  // namespace capture

#pragma once

#include <QImage>
#include <QString>
#include <memory>
#include <optional>
#include <vector>

#include "engine/fichiers/CodecImage.h"
#include "engine/fichiers/ResultatFichier.h"
#include "engine/paquet/Enveloppe.h"
#include "engine/paquet/Instantane.h"

namespace moteur {

class Pravik;

// A package opened in two steps: at once, its header read and checked
// against the limits and its stored preview decoded, all of which is quick;
// then its layer and picture files decoded, which for a large drawing takes
// long enough that a window shows the preview meanwhile. Every error but
// memory running out comes from the first step.
class OuverturePaquet {
public:
    // `limites` bound the drawing's size, every picture in it and the whole
    // work of opening it; `nom`, the package's file name, names it in errors.
    static ResultatFichier<std::shared_ptr<const OuverturePaquet>> preparer(Enveloppe paquet,
                                                                             const LimitesDecodage& limites = {},
                                                                             const QString& nom = {});
    ~OuverturePaquet();
    OuverturePaquet(const OuverturePaquet&) = delete;
    OuverturePaquet& operator=(const OuverturePaquet&) = delete;

    // The drawing's sides, background and scale, without any element: what
    // stands for it until its files are decoded.
    std::unique_ptr<Pravik> esquisse() const;
    // The flattened drawing the package stores ("apercu.png"), at most 512
    // pixels on its longer side; none when it is missing, larger or unreadable.
    const std::optional<QImage>& apercu() const { return apercu_; }
    // The whole drawing, its files decoded side by side on the available
    // cores. May run on any thread, several times; fails only when memory
    // runs out.
    ResultatFichier<std::unique_ptr<Pravik>> decoder() const;

    struct Plan;

private:
    OuverturePaquet(Enveloppe paquet, QString nom);
    ResultatFichier<std::unique_ptr<Pravik>> decoderTout() const;

    Enveloppe paquet_;  // the files' bytes, read in place
    QString nom_;
    std::unique_ptr<Plan> plan_;
    std::optional<QImage> apercu_;
};

}  // namespace moteur

/*
 * Photographs displays and single windows through Qt's screen grabs, keeping no state between
 * calls.
 */
#include "plateforme/EcransSysteme.h"

#include <QGuiApplication>
#include <QPixmap>

Ecrans::Photos EcransSysteme::photographier(const std::optional<QString>& seulement)
{
    std::vector<PhotoEcran> photos;
    for (QScreen* ecran : QGuiApplication::screens()) {
        const auto id = identifiantEcran(ecran);
        if (!id || (seulement && *seulement != *id))
            continue;
        QImage image = ecran->grabWindow(0).toImage();
        // One null grab abandons the whole list, photos already taken included.
        if (image.isNull())
            return QStringLiteral("l’écran « %1 » n’a pas pu être photographié.").arg(*id);
        photos.push_back({ecran, std::move(image), {}});
    }
    return photos;
}

QImage EcransSysteme::capturerFenetre(const FenetreVisible& fenetre, double)
{
    QScreen* ecran = QGuiApplication::screenAt(fenetre.cadre.center());
    // A frame centred outside every display gives a null image, as does identifier 0, which
    // grabWindow would take for the whole screen.
    if (!ecran || fenetre.fenetre == 0)
        return {};
    return ecran->grabWindow(fenetre.fenetre).toImage();
}

#pragma once

#include "plateforme/Ecrans.h"

// The displays through Qt's screens: a photo is a grab of the root window over
// the display's area.
class EcransSysteme final : public Ecrans {
public:
    Photos photographier(const std::optional<QString>& seulement) override;
    QImage capturerFenetre(const FenetreVisible& fenetre, double echelle) override;
};

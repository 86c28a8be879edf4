#pragma once

#include "PravikCapture/Texte/LigneLue.h"

// A line as a recogniser could read it: its words side by side from `x`,
// 10 pixels a character and a space, on the row y … y + 20.
inline capture::LigneLue ligneFactice(const QString& texte, double y, double x = 0)
{
    std::vector<capture::MotLu> mots;
    for (const QString& mot : texte.split(QLatin1Char(' '))) {
        mots.push_back({mot, QRectF(x, y, 10 * mot.size(), 20), 90});
        x += 10 * (mot.size() + 1);
    }
    return capture::LigneLue(std::move(mots));
}

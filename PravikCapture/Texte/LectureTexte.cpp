/*
 * Finds the parts of recognised lines to hide and puts lines into reading order. zonesSensibles()
 * runs the patterns over each line's text and turns the matched character ranges back into boxes;
 * texteLu() sorts its own copy, so the caller's order stays.
 */
#include "PravikCapture/Texte/LectureTexte.h"

#include <QStringList>

#include <algorithm>

#include "PravikCapture/Texte/MotifIcu.h"

namespace capture {

const std::array<QString, 3>& motifsSensibles()
{
    static const std::array<QString, 3> motifs = {
        QStringLiteral(R"([A-Za-z0-9._%+-]+@[A-Za-z0-9.-]+\.[A-Za-z]{2,})"),
        QStringLiteral(R"((\+33\s?|0)[1-9]([\s.-]?\d{2}){4})"),
        QStringLiteral(R"(\b(?:\d[ -]?){13,19}\b)"),
    };
    return motifs;
}

std::vector<QRectF> zonesSensibles(const std::vector<LigneLue>& lignes, double marge)
{
    // Compiled afresh on each call, so no search state is shared between calls.
    std::vector<MotifIcu> motifs;
    for (const QString& motif : motifsSensibles())
        if (auto compile = MotifIcu::compiler(motif))
            motifs.push_back(std::move(*compile));
    std::vector<QRectF> zones;
    for (const LigneLue& ligne : lignes)
        for (const MotifIcu& motif : motifs)
            for (const MotifIcu::Trouve& t : motif.trouver(ligne.texte()))
                if (const auto boite = ligne.boiteDe(t.debut, t.longueur))
                    zones.push_back(boite->adjusted(-marge, -marge, marge, marge));
    return zones;
}

void ordreDeLecture(std::vector<LigneLue>& lignes)
{
    // y grows upwards, so the larger y comes first: a line at y 700 precedes one at y 40.
    std::stable_sort(lignes.begin(), lignes.end(),
                     [](const LigneLue& a, const LigneLue& b) { return a.boite().y() > b.boite().y(); });
}

QString texteLu(std::vector<LigneLue> lignes)
{
    ordreDeLecture(lignes);
    QStringList textes;
    for (const LigneLue& ligne : lignes)
        textes.append(ligne.texte());
    return textes.join(QLatin1Char('\n'));
}

}  // namespace capture

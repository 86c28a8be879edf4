#pragma once

// The large drawing the benchmarks of documents work on: 6000 × 4000, three
// painted layers, 30 objects and 2 blur boxes, from fixed seeds.
#include <QColor>
#include <QUuid>
#include <memory>
#include <random>
#include <vector>

#include "engine/calques/CalquePeinture.h"
#include "engine/modele/Pravik.h"
#include "engine/objets/Objet.h"
#include "engine/affichage/Peintre.h"
#include "engine/raster/Raster.h"

namespace banc {

constexpr int largeur = 6000, hauteur = 4000, nombreCalques = 3;

// A layer like a real painting: large smooth areas, strokes, some noise, and
// transparent regions.
inline QImage couche(unsigned graine)
{
    using namespace moteur;
    std::mt19937 alea(graine);
    QImage image = contexteBitmap(largeur, hauteur);
    Peintre p(image);
    for (int i = 0; i < 40; ++i) {
        const QColor c(int(alea() % 256), int(alea() % 256), int(alea() % 256), 120 + int(alea() % 136));
        p.remplirEllipse(Rectangle(alea() % largeur, alea() % hauteur, 200 + alea() % 1500, 200 + alea() % 1500), c);
    }
    return image;
}

inline std::vector<QImage> couches()
{
    std::vector<QImage> images;
    for (unsigned i = 0; i < nombreCalques; ++i)
        images.push_back(couche(i));
    return images;
}

// At a smaller size the layers are scaled down and the objects kept in it.
inline std::unique_ptr<moteur::Pravik> dessin(int l = largeur, int h = hauteur)
{
    using namespace moteur;
    auto d = std::make_unique<Pravik>(l, h, Fond::blanc, 1);
    for (unsigned i = 0; i < nombreCalques; ++i)
        d->elements.emplace_back(CalquePeinture::creer(QUuid::createUuid(), l, h, couche(i)));
    std::mt19937 alea(5);
    const Genre genres[] = {Genre::fleche, Genre::cadre, Genre::texte, Genre::ellipse, Genre::ligne, Genre::numero};
    for (int i = 0; i < 30; ++i) {
        const QPointF a(alea() % l, alea() % h);
        Objet o = Objet::creer(genres[i % 6], a, a + QPointF(300, 200), Teinte::rouge(), 6, 48);
        o.texte = "Annotation";
        o.numero = i;
        d->elements.emplace_back(o);
    }
    for (int i = 0; i < 2; ++i)
        d->elements.emplace_back(Objet::creer(Genre::flou, {l * (1 + 2 * i) / 6.0, h / 4.0},
                                              {l * (2.4 + 2 * i) / 6.0, h * 0.45}, Teinte::noir(), 0, 0));
    return d;
}

}  // namespace banc

#pragma once

#include <QColor>
#include <QImage>
#include <QPointF>
#include <QUuid>

#include "engine/modele/Pravik.h"
#include "engine/affichage/Peintre.h"
#include "engine/raster/Raster.h"

// Building blocks of the drawings the tests make.
namespace moteur {

// A new empty paint layer of the drawing's size, on top of its elements.
inline CalquePtr ajouterCalque(Pravik& d)
{
    auto calque = CalquePeinture::creer(QUuid::createUuid(), d.largeur(), d.hauteur());
    d.elements.emplace_back(calque);
    return calque;
}

// Paints `zone` of the layer in `couleur`.
inline void peindre(CalquePeinture& calque, const Rectangle& zone, QColor couleur)
{
    QImage image = contexteBitmap(calque.largeur(), calque.hauteur());
    Peintre(image).remplirRect(zone, couleur);
    calque.poser(image, zone, ModeFusion::normal);
}

// A new paint layer on top whose `zone` is painted in `couleur`.
inline CalquePtr calqueRempli(Pravik& d, const Rectangle& zone, QColor couleur)
{
    auto calque = ajouterCalque(d);
    peindre(*calque, zone, couleur);
    return calque;
}

// An image object from a to b on top, showing a new 2 × 2 bitmap of `couleur`
// from the drawing's images.
inline void ajouterImage(Pravik& d, QPointF a, QPointF b, QColor couleur)
{
    const QUuid id = QUuid::createUuid();
    QImage bitmap = contexteBitmap(2, 2);
    bitmap.fill(couleur);
    d.images.insert(id, bitmap);
    Objet image = Objet::creer(Genre::image, a, b, Teinte::noir(), 0, 0);
    image.image = id;
    d.elements.emplace_back(image);
}

}  // namespace moteur

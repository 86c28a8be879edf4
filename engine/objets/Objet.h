#pragma once

#include <QJsonObject>
#include <QPointF>
#include <QString>
#include <QUuid>
#include <cstdint>
#include <optional>
#include <vector>

#include "engine/couleurs/Teinte.h"
#include "engine/json/Json.h"
#include "engine/objets/Genre.h"
#include "engine/socle/Rectangle.h"
#include "engine/polices/Police.h"

namespace moteur {

// A vector object of a drawing: one plain value whose fields mean what its kind
// says (see Genre). Coordinates are drawing pixels, y up. Compared field by
// field, numbers by value (a NaN equals nothing).
struct Objet {
    QUuid id;
    Genre genre = Genre::ligne;
    QPointF a;  // start of a segment; a corner of a box; top-left of a text; centre of a step
    QPointF b;  // end of a segment (where the head is); the opposite corner of a box
    std::vector<QPointF> points;  // pencil stroke, in drawing order
    QString texte;
    std::int64_t numero = 0;
    Teinte couleur;
    double epaisseur = 0;     // drawn with at least 1
    double taillePolice = 0;  // text size; a step's disc has radius 0.9 times it
    bool plein = false;       // filled shape; a text on a bubble, and bold by default
    std::optional<QUuid> image;     // bitmap in the drawing's image table
    std::optional<QPointF> controle;  // quadratic control point; absent means straight
    std::optional<bool> deuxPointes;
    std::optional<bool> pointilles;
    std::optional<Police> police;  // absent means systeme
    std::optional<bool> gras;      // absent means `plein`
    std::optional<bool> italique;
    std::optional<bool> contour;  // white halo around the letters of an unfilled text

    // A new object with a fresh identifier, no points, empty text, number 0,
    // not filled and every optional field absent.
    static Objet creer(Genre genre, QPointF a, QPointF b, Teinte couleur, double epaisseur, double taillePolice);

    Rectangle rect() const;  // spanned by a and b
    QPointF milieu() const;  // the curve's point at parameter 0.5: the bend handle
    void deplacer(double dx, double dy);
    // Bends a segment so that it passes through p, or straightens it when p is
    // closer than 4 units to the chord's midpoint.
    void courber(QPointF p);
    // Maps the geometry proportionally from the raw bounds (Rendu::zoneBrute)
    // into `cible`; thickness, font size and text are unchanged.
    void ajuster(const Rectangle& cible);

    bool operator==(const Objet& autre) const;

    // The JSON record: keys "id" to "plein" always, the optional ones only when
    // present. Writing fails on the first non-finite number; reading fails on a
    // missing or null required key, a wrong type, an unknown kind or family, or
    // a malformed identifier, naming the field.
    Resultat<QJsonObject> versJson() const;
    static Resultat<Objet> depuisJson(const QJsonObject& record);
};

}  // namespace moteur

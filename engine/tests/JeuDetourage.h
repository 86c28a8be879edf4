/*
 * Each scene function builds two painters, one for the background and one for the subject, and
 * hands both to `composer`, whose Scene it returns. The subject painter takes a flag: its
 * silhouette goes through `remplir` or `pelage` in both cases, while shadows and surface spots are
 * skipped when the flag is set, so they never count as subject. Outlines are mostly closed paths
 * united into one, with `trait` and `segment` turning lines into areas first. Random parts draw
 * from generators seeded with a constant plus `tirage`, so a picture can be repeated. A table at
 * the end pairs scenes with readable names.
 */
#pragma once

// Twelve pictures with a known subject that subject lifting finds hard,
// drawn afresh by code at any size (the same scene in a 1200 by 800 frame):
// textured subjects on grounds of the same colours, subjects cut by the
// frame, thin parts, several subjects, low contrast. The scenes of
// ScenesDetourage.h are the lifting's everyday pictures; these are its exam.
// `tirage` draws every random part afresh (spots, weave, grain, stems,
// jars, reeds): another draw is another picture of the same scene, to check
// that what lifts one draw well is no fit to its very pixels.
#include <QPainterPath>
#include <QPainterPathStroker>
#include <QRandomGenerator>
#include <vector>

#include "ScenesDetourage.h"

namespace moteur::scenes {

// Spots of the colours of `palette` strewn over the frame's rectangle
// `zone` (clip the painter to a shape first): a pelt, a weave, a field of
// leaves or gravel.
inline void moucheter(QPainter& p, const QRectF& zone, const std::vector<QColor>& palette, int nombre, double taille,
                      quint32 graine)
{
    // The generator is local and seeded here, so the spots depend on `graine` and the arguments
    // alone, not on what was drawn before. `palette` must hold at least one colour, since an index
    // into it is drawn for each spot. The painter keeps the changed pen and brush afterwards;
    // callers that mind must save and restore it.
    QRandomGenerator hasard(graine);
    p.setPen(Qt::NoPen);
    for (int i = 0; i < nombre; ++i) {
        const QPointF c(zone.left() + hasard.bounded(zone.width()), zone.top() + hasard.bounded(zone.height()));
        // The half-width runs from 0.5 to 1.5 times `taille` and the half-height from 0.6 to 1.4
        // times that. With `taille` 9, a spot is 4.5 to 13.5 wide from its centre and 2.7 to 18.9
        // high. Centres stay within `zone`, but a spot near its border spills over it, by up to
        // 2.1 times `taille` vertically.
        const double r = taille * (0.5 + hasard.bounded(1.0));
        p.setBrush(palette[hasard.bounded(int(palette.size()))]);
        p.drawEllipse(c, r, r * (0.6 + hasard.bounded(0.8)));
    }
}

// `forme` shaded like a solid lit from the top left, then spotted inside.
inline void pelage(QPainter& p, bool verite, const QPainterPath& forme, const QColor& clair, const QColor& sombre,
                   const std::vector<QColor>& taches, int nombre, double taille, quint32 graine)
{
    // The shading follows the bounding box of the whole outline, so a long tail or a spread leg
    // moves its centre and enlarges it. A coat 660 wide and 270 high gives 660 * 0.6 = 396 as the
    // size passed to `volume`.
    const QRectF boite = forme.boundingRect();
    remplir(p, verite, forme, volume(boite.center(), std::max(boite.width(), boite.height()) * 0.6, clair, sombre));
    // The spots change colours inside the outline, not the outline itself, so there is nothing to
    // add when `verite` is set. Painting them then would put pelt colours over the filled
    // silhouette.
    if (verite)
        return;
    // Spots are strewn over the whole box, so the clip is what keeps them from landing on the
    // background around the shape. The restore gives back the former clip along with the pen and
    // brush that `moucheter` changes.
    p.save();
    p.setClipPath(forme);
    moucheter(p, boite, taches, nombre, taille, graine);
    p.restore();
}

// Turns a line into the closed area its stroke would cover, so that it can be united with other
// shapes and filled by the same brush. Filling the line itself would close it from end to end and
// fill the space under the curve. Round caps reach half of `largeur` past both ends: a tail 28
// wide ends 14 beyond its last point.
inline QPainterPath trait(const QPainterPath& ligne, double largeur)
{
    QPainterPathStroker epaisseur;
    epaisseur.setWidth(largeur);
    epaisseur.setCapStyle(Qt::RoundCap);
    epaisseur.setJoinStyle(Qt::RoundJoin);
    return epaisseur.createStroke(ligne);
}

// A straight bar, as an area ready for `united`. The caps lengthen it: from y 420 to y 720 with a
// width of 16, it covers about y 412 to 728, which also helps bars that share an end point to join
// without a notch.
inline QPainterPath segment(QPointF a, QPointF b, double largeur)
{
    QPainterPath ligne(a);
    ligne.lineTo(b);
    return trait(ligne, largeur);
}

// The radius is in frame units, not a percentage of the sides. At half the shorter side the ends
// become half circles, as for a bar 180 by 70 with a radius of 35.
inline QPainterPath rectangleArrondi(const QRectF& r, double rayon)
{
    QPainterPath chemin;
    chemin.addRoundedRect(r, rayon, rayon);
    return chemin;
}

// A spotted big cat walking through dry grass of its own colours.
inline Scene felinTachete(int largeur, int hauteur, quint32 tirage)
{
    const std::vector<QColor> herbes{QColor(190, 150, 80), QColor(160, 120, 60), QColor(120, 85, 40),
                                     QColor(210, 175, 110), QColor(90, 65, 35)};
    const auto fond = [herbes, tirage](QPainter& p) {
        p.fillRect(QRectF(0, 0, 1200, 800), QColor(175, 135, 75));
        moucheter(p, QRectF(0, 0, 1200, 800), herbes, 5000, 9, 31 + tirage);
    };
    const auto sujet = [tirage](QPainter& p, bool v) {
        QPainterPath corps = ellipse(620, 420, 250, 100);
        // The legs start at y 440, inside the body, whose lower side is at y 520 in the middle.
        // The overlap matters: shapes that merely touched could leave a seam in the united
        // outline. Uniting the parts before filling also lets a single shading run over the whole
        // animal.
        for (const double x : {430, 500, 700, 770})
            corps = corps.united(rectangleArrondi(QRectF(x, 440, 44, 230), 18));
        corps = corps.united(ellipse(360, 340, 85, 75)).united(ellipse(300, 365, 45, 32));
        QPainterPath queue(QPointF(860, 400));
        queue.cubicTo(960, 420, 990, 560, 1050, 600);
        corps = corps.united(trait(queue, 28));
        // The pelt's spots have the same size, 9, as those of the grass, so the scale of the
        // texture does not tell the cat from its ground. The seed differs from the background's,
        // so the two do not draw the same sequence within one picture.
        pelage(p, v, corps, QColor(225, 180, 100), QColor(150, 105, 45),
               {QColor(60, 40, 20), QColor(90, 60, 30), QColor(40, 28, 15)}, 700, 9, 32 + tirage);
    };
    // Three neighbouring seeds serve one picture: 31 for the grass, 32 for the pelt and 33 here,
    // each shifted by `tirage`. With `tirage` 1 they are 32, 33 and 34. The sum is unsigned, so a
    // huge `tirage` wraps round harmlessly.
    return composer(largeur, hauteur, fond, sujet, 6, 33 + tirage);
}

// A tabby cat curled up on a rug woven of the same browns and greys.
inline Scene chatSurTapis(int largeur, int hauteur, quint32 tirage)
{
    const std::vector<QColor> laine{QColor(140, 115, 90), QColor(100, 85, 70), QColor(170, 150, 125),
                                    QColor(80, 70, 60)};
    const auto fond = [laine, tirage](QPainter& p) {
        p.fillRect(QRectF(0, 0, 1200, 800), QColor(125, 105, 85));
        // Stripes 4 high every 10 units, the colour returning every fourth stripe, so the weave
        // repeats every 40 units. The last one starts at y 790. The spots come afterwards and
        // break up this regularity.
        for (int i = 0; i < 80; ++i)
            p.fillRect(QRectF(0, i * 10, 1200, 4), laine[i % laine.size()]);
        moucheter(p, QRectF(0, 0, 1200, 800), laine, 3000, 6, 41 + tirage);
    };
    const auto sujet = [tirage](QPainter& p, bool v) {
        QPainterPath corps = ellipse(600, 440, 260, 170).united(ellipse(420, 330, 110, 95));
        // Both ears are separate closed triangles in one path, joined to the head by a single
        // union. Their base corners, such as (340, 280) and (505, 275), lie inside the head's
        // ellipse, so just the tips show and no gap opens at the base.
        QPainterPath oreilles;
        oreilles.moveTo(340, 280);
        oreilles.lineTo(345, 195);
        oreilles.lineTo(405, 250);
        oreilles.closeSubpath();
        oreilles.moveTo(440, 245);
        oreilles.lineTo(500, 190);
        oreilles.lineTo(505, 275);
        oreilles.closeSubpath();
        corps = corps.united(oreilles);
        QPainterPath queue(QPointF(840, 480));
        queue.cubicTo(880, 620, 700, 650, 560, 610);
        corps = corps.united(trait(queue, 40));
        pelage(p, v, corps, QColor(185, 160, 130), QColor(95, 80, 60),
               {QColor(70, 60, 50), QColor(150, 130, 110), QColor(50, 42, 35)}, 500, 11, 42 + tirage);
    };
    return composer(largeur, hauteur, fond, sujet, 4, 43 + tirage);
}

// A sofa entering from the left edge and resting on the bottom edge, in a
// room of plain walls.
inline Scene canapeCoupe(int largeur, int hauteur, quint32 tirage)
{
    const auto fond = [](QPainter& p) {
        QLinearGradient mur(0, 0, 1200, 0);
        mur.setColorAt(0, QColor(200, 205, 195));
        mur.setColorAt(1, QColor(235, 235, 225));
        p.fillRect(QRectF(0, 0, 1200, 620), mur);
        p.fillRect(QRectF(0, 620, 1200, 180), QColor(160, 130, 100));
        p.fillRect(QRectF(900, 150, 200, 260), QColor(120, 150, 170));  // a painting
    };
    const auto sujet = [](QPainter& p, bool v) {
        // The rectangles start at x -40 with corners of radius 30, so the rounding ends at x -10,
        // outside the frame, and the sofa meets the left edge with a straight cut. The seat ends
        // at y 800 exactly, which puts it on the bottom edge.
        QPainterPath canape = rectangleArrondi(QRectF(-40, 300, 760, 260), 30);
        canape = canape.united(rectangleArrondi(QRectF(-40, 480, 820, 320), 30));
        canape = canape.united(rectangleArrondi(QRectF(650, 420, 140, 260), 40));
        QLinearGradient tissu(0, 300, 0, 800);
        tissu.setColorAt(0, QColor(170, 60, 50));
        tissu.setColorAt(1, QColor(100, 30, 25));
        remplir(p, v, canape, tissu);
    };
    // Neither painter uses `tirage` in this scene: it acts through this seed alone, and the shapes
    // and colours handed over are the same for each draw.
    return composer(largeur, hauteur, fond, sujet, 2, 44 + tirage);
}

// A hiker's head and shoulders cut by the right and top edges, before a
// mountain valley.
inline Scene randonneurCoupe(int largeur, int hauteur, quint32 tirage)
{
    const auto fond = [](QPainter& p) {
        QLinearGradient ciel(0, 0, 0, 400);
        ciel.setColorAt(0, QColor(110, 160, 220));
        ciel.setColorAt(1, QColor(200, 220, 235));
        p.fillRect(QRectF(0, 0, 1200, 800), ciel);
        QPainterPath montagnes(QPointF(0, 450));
        montagnes.lineTo(200, 250);
        montagnes.lineTo(420, 420);
        montagnes.lineTo(650, 220);
        montagnes.lineTo(1200, 480);
        montagnes.lineTo(1200, 800);
        montagnes.lineTo(0, 800);
        p.fillPath(montagnes, QColor(95, 110, 90));
        p.fillRect(QRectF(0, 600, 1200, 200), QColor(80, 120, 60));
    };
    const auto sujet = [](QPainter& p, bool v) {
        // The parts are painted from back to front: jacket, neck, head, then hat, each covering
        // the joint with the one before. The jacket runs on to x 1250 and the hat begins at y -60,
        // so the frame, and not an outline of theirs, cuts them.
        QPainterPath buste(QPointF(620, 800));
        buste.cubicTo(640, 560, 760, 480, 900, 470);
        buste.lineTo(1250, 470);
        buste.lineTo(1250, 800);
        buste.closeSubpath();
        QLinearGradient veste(620, 470, 1200, 800);
        veste.setColorAt(0, QColor(230, 120, 40));
        veste.setColorAt(1, QColor(150, 60, 20));
        remplir(p, v, buste, veste);
        remplir(p, v, rectangleArrondi(QRectF(930, 330, 110, 170), 30), QColor(205, 160, 125));
        remplir(p, v, ellipse(1000, 220, 160, 175), volume({990, 230}, 180, QColor(240, 200, 170), QColor(180, 130, 100)));
        QPainterPath bonnet = rectangleArrondi(QRectF(820, -60, 360, 200), 80);
        remplir(p, v, bonnet, QColor(40, 70, 140));
    };
    return composer(largeur, hauteur, fond, sujet, 3, 45 + tirage);
}

// A potted plant with thin stems and narrow leaves against a wall.
inline Scene plante(int largeur, int hauteur, quint32 tirage)
{
    const auto fond = [](QPainter& p) {
        QLinearGradient mur(0, 0, 1200, 800);
        mur.setColorAt(0, QColor(230, 220, 200));
        mur.setColorAt(1, QColor(200, 190, 170));
        p.fillRect(QRectF(0, 0, 1200, 800), mur);
        p.fillRect(QRectF(0, 690, 1200, 110), QColor(150, 120, 90));
    };
    const auto sujet = [tirage](QPainter& p, bool v) {
        QPainterPath pot(QPointF(500, 520));
        pot.lineTo(700, 520);
        pot.lineTo(670, 720);
        pot.lineTo(530, 720);
        pot.closeSubpath();
        QLinearGradient terre(500, 0, 700, 0);
        terre.setColorAt(0, QColor(190, 100, 60));
        terre.setColorAt(1, QColor(120, 55, 30));
        QPainterPath tiges, feuilles;
        QRandomGenerator hasard(51 + tirage);
        for (int i = 0; i < 9; ++i) {
            // The stems fan out from -2.6 to -0.44 radians (about -149 to -25 degrees). With y
            // growing downwards, negative angles point up, and the fifth, at -1.52, is almost
            // vertical. Lengths run from 260 to just under 400.
            const double angle = -2.6 + i * 0.27, longueur = 260 + hasard.bounded(140.0);
            const QPointF base(560 + i * 10, 525);
            const QPointF bout(600 + std::cos(angle) * longueur, 525 + std::sin(angle) * longueur);
            QPainterPath tige(base);
            tige.quadTo(QPointF((base.x() + bout.x()) / 2, bout.y() + 60), bout);
            tiges = tiges.united(trait(tige, 5));
            QPainterPath feuille(bout);
            feuille.quadTo(bout + QPointF(40, -25), bout + QPointF(90, 5));
            feuille.quadTo(bout + QPointF(40, 20), bout);
            // Turns the leaf about the stem's tip. QTransform applies the last call first: the tip
            // moves to the origin, the leaf turns, then it moves back. Swapping the translations
            // would throw the leaf away from its stem. The angle is converted because `rotate`
            // takes degrees; the first leaf turns by about -149 + 20 = -129.
            QTransform rotation;
            rotation.translate(bout.x(), bout.y());
            rotation.rotate(angle * 180 / 3.14159 + 20);
            rotation.translate(-bout.x(), -bout.y());
            feuilles = feuilles.united(rotation.map(feuille));
        }
        const QPainterPath vert = tiges.united(feuilles);
        remplir(p, v, vert, QColor(50, 120, 45));
        // The pot comes last to hide the feet of the stems, which start at y 525, just below its
        // rim at y 520.
        remplir(p, v, pot, terre);
    };
    return composer(largeur, hauteur, fond, sujet, 2, 52 + tirage);
}

// A bentwood chair, thin legs and back rail, in an empty room.
inline Scene chaise(int largeur, int hauteur, quint32 tirage)
{
    const auto fond = [](QPainter& p) {
        p.fillRect(QRectF(0, 0, 1200, 560), QColor(215, 210, 200));
        QLinearGradient sol(0, 560, 0, 800);
        sol.setColorAt(0, QColor(180, 165, 140));
        sol.setColorAt(1, QColor(150, 130, 105));
        p.fillRect(QRectF(0, 560, 1200, 240), sol);
    };
    const auto sujet = [](QPainter& p, bool v) {
        QPainterPath chaise = segment({480, 420}, {460, 720}, 16).united(segment({720, 420}, {740, 720}, 16));
        chaise = chaise.united(segment({520, 450}, {530, 660}, 14)).united(segment({680, 450}, {670, 660}, 14));
        chaise = chaise.united(ellipse(600, 425, 150, 32));
        // Two mirrored curves meet at (600, 120), both with a level tangent, so the top of the
        // rail has no corner. `trait` then keeps a band 16 wide, leaving the wall visible between
        // the rail and the spindles.
        QPainterPath dossier(QPointF(470, 420));
        dossier.cubicTo(440, 250, 520, 120, 600, 120);
        dossier.cubicTo(680, 120, 760, 250, 730, 420);
        chaise = chaise.united(trait(dossier, 16));
        chaise = chaise.united(segment({560, 400}, {570, 170}, 10)).united(segment({640, 400}, {630, 170}, 10));
        QPainterPath anneau;
        anneau.addEllipse(QPointF(600, 620), 120, 20);
        chaise = chaise.united(trait(anneau, 8));
        QLinearGradient bois(440, 0, 760, 0);
        bois.setColorAt(0, QColor(90, 50, 25));
        bois.setColorAt(0.4, QColor(150, 90, 45));
        bois.setColorAt(1, QColor(70, 40, 20));
        remplir(p, v, chaise, bois);
    };
    return composer(largeur, hauteur, fond, sujet, 2, 53 + tirage);
}

// Three pieces of fruit apart from one another on a table.
inline Scene fruits(int largeur, int hauteur, quint32 tirage)
{
    const auto fond = [](QPainter& p) {
        p.fillRect(QRectF(0, 0, 1200, 380), QColor(70, 80, 90));
        QLinearGradient table(0, 380, 0, 800);
        table.setColorAt(0, QColor(200, 195, 185));
        table.setColorAt(1, QColor(160, 155, 145));
        p.fillRect(QRectF(0, 380, 1200, 420), table);
    };
    const auto sujet = [](QPainter& p, bool v) {
        // The shadows are painted before the fruit, which covers their upper part, and only in the
        // picture: they belong to the table, not to the subject. The fruits stay apart in the
        // silhouette, so a lifting that keeps one piece loses two of them.
        if (!v)
            for (const double x : {260, 620, 960})
                p.fillPath(ellipse(x + 20, 600, 120, 20), QColor(60, 55, 50, 120));
        remplir(p, v, ellipse(250, 500, 120, 115), volume({250, 500}, 140, QColor(255, 120, 90), QColor(140, 20, 15)));
        remplir(p, v, ellipse(620, 470, 105, 140), volume({620, 470}, 160, QColor(250, 230, 110), QColor(170, 140, 20)));
        remplir(p, v, ellipse(960, 510, 110, 100), volume({960, 510}, 130, QColor(255, 190, 90), QColor(200, 100, 10)));
        remplir(p, v, segment({620, 335}, {630, 300}, 8), QColor(90, 60, 30));
    };
    return composer(largeur, hauteur, fond, sujet, 3, 61 + tirage);
}

// Two bottles and a glass standing in a row before a shelf of jars.
inline Scene bouteilles(int largeur, int hauteur, quint32 tirage)
{
    const auto fond = [tirage](QPainter& p) {
        p.fillRect(QRectF(0, 0, 1200, 800), QColor(120, 100, 80));
        // Jars stand in two rows: `bounded(2)` gives 0 or 1, hence tops at y 60 or 280. Their hue
        // is free, but saturation and value are fixed at 60 and 140, which keeps them dull. They
        // may overlap or run past the right edge.
        QRandomGenerator hasard(71 + tirage);
        for (int i = 0; i < 30; ++i)
            p.fillRect(QRectF(hasard.bounded(1200.0), 60 + hasard.bounded(2) * 220, 50, 120),
                       QColor::fromHsv(int(hasard.bounded(360)), 60, 140));
        p.fillRect(QRectF(0, 640, 1200, 160), QColor(90, 70, 50));
    };
    const auto sujet = [](QPainter& p, bool v) {
        for (const double x : {380, 620}) {
            // The body starts at y 330 and the neck ends at y 350, so they share 20 units and
            // unite into one outline. The gradient is rebuilt for each bottle from its own x,
            // which puts the highlight at the same place on both.
            QPainterPath bouteille = rectangleArrondi(QRectF(x - 60, 330, 120, 330), 25);
            bouteille = bouteille.united(rectangleArrondi(QRectF(x - 20, 180, 40, 170), 8));
            QLinearGradient verre(x - 60, 0, x + 60, 0);
            verre.setColorAt(0, QColor(20, 80, 30));
            verre.setColorAt(0.3, QColor(90, 180, 100));
            verre.setColorAt(1, QColor(10, 50, 20));
            remplir(p, v, bouteille, verre);
        }
        QPainterPath verre(QPointF(790, 430));
        verre.lineTo(910, 430);
        verre.lineTo(890, 660);
        verre.lineTo(810, 660);
        verre.closeSubpath();
        QLinearGradient vin(790, 0, 910, 0);
        vin.setColorAt(0, QColor(120, 20, 40));
        vin.setColorAt(0.4, QColor(200, 60, 80));
        vin.setColorAt(1, QColor(90, 10, 30));
        remplir(p, v, verre, vin);
    };
    return composer(largeur, hauteur, fond, sujet, 2, 72 + tirage);
}

// A grey stone vase before a grey plaster wall, a few levels apart.
inline Scene vaseGris(int largeur, int hauteur, quint32 tirage)
{
    const auto fond = [tirage](QPainter& p) {
        QLinearGradient mur(0, 0, 1200, 800);
        mur.setColorAt(0, QColor(150, 150, 148));
        mur.setColorAt(1, QColor(120, 120, 118));
        p.fillRect(QRectF(0, 0, 1200, 800), mur);
        moucheter(p, QRectF(0, 0, 1200, 800), {QColor(140, 140, 138), QColor(128, 128, 126)}, 1500, 12, 81 + tirage);
    };
    const auto sujet = [](QPainter& p, bool v) {
        QPainterPath vase(QPointF(540, 140));
        vase.lineTo(660, 140);
        vase.cubicTo(650, 250, 800, 330, 780, 520);
        vase.cubicTo(770, 640, 700, 700, 660, 720);
        vase.lineTo(540, 720);
        vase.cubicTo(500, 700, 430, 640, 420, 520);
        vase.cubicTo(400, 330, 550, 250, 540, 140);
        vase.closeSubpath();
        // The vase runs from 175 down to 105 in red while the wall runs from 150 to 120, so
        // somewhere its shading passes through the greys of the wall. The edge is faint there, and
        // no single threshold separates the two.
        remplir(p, v, vase, volume({600, 430}, 330, QColor(175, 173, 168), QColor(105, 103, 100)));
    };
    return composer(largeur, hauteur, fond, sujet, 2, 82 + tirage);
}

// A white teapot on a white tablecloth against a pale wall.
inline Scene theiereBlanche(int largeur, int hauteur, quint32 tirage)
{
    const auto fond = [](QPainter& p) {
        p.fillRect(QRectF(0, 0, 1200, 450), QColor(232, 230, 225));
        QLinearGradient nappe(0, 450, 0, 800);
        nappe.setColorAt(0, QColor(240, 240, 238));
        nappe.setColorAt(1, QColor(215, 215, 212));
        p.fillRect(QRectF(0, 450, 1200, 350), nappe);
    };
    const auto sujet = [](QPainter& p, bool v) {
        if (!v)
            p.fillPath(ellipse(610, 640, 230, 25), QColor(150, 150, 145, 90));
        QPainterPath theiere = ellipse(600, 480, 200, 160).united(ellipse(600, 320, 60, 25));
        QPainterPath anse;
        anse.addEllipse(QPointF(810, 470), 70, 85);
        QPainterPath trou;
        trou.addEllipse(QPointF(810, 470), 40, 55);
        // The hole is cut from the handle before the union. It spans x 770 to 850 and the pot
        // reaches x 800, so cutting it from the finished teapot would also bite into the pot's
        // side.
        theiere = theiere.united(anse.subtracted(trou));
        QPainterPath bec(QPointF(420, 520));
        bec.quadTo(340, 470, 300, 380);
        theiere = theiere.united(trait(bec, 36));
        remplir(p, v, theiere, volume({600, 470}, 260, QColor(252, 252, 250), QColor(195, 195, 192)));
    };
    return composer(largeur, hauteur, fond, sujet, 2, 91 + tirage);
}

// A dark-haired child in a patterned jumper, cut by the bottom edge, before
// a patterned wallpaper of the same hues.
inline Scene enfantMotifs(int largeur, int hauteur, quint32 tirage)
{
    const std::vector<QColor> motif{QColor(170, 60, 60), QColor(60, 90, 150), QColor(220, 200, 160),
                                    QColor(120, 40, 40)};
    const auto fond = [motif, tirage](QPainter& p) {
        p.fillRect(QRectF(0, 0, 1200, 800), QColor(200, 180, 140));
        moucheter(p, QRectF(0, 0, 1200, 800), motif, 1800, 10, 101 + tirage);
    };
    const auto sujet = [motif, tirage](QPainter& p, bool v) {
        QPainterPath buste(QPointF(330, 800));
        buste.cubicTo(340, 620, 450, 560, 560, 550);
        buste.lineTo(660, 550);
        buste.cubicTo(770, 560, 880, 620, 890, 800);
        buste.closeSubpath();
        // The jumper takes its spots from the very palette of the wallpaper, at nearly the same
        // size (12 against 10), so neither colour nor grain marks its border.
        pelage(p, v, buste, QColor(190, 80, 70), QColor(110, 35, 35), motif, 400, 12, 102 + tirage);
        remplir(p, v, rectangleArrondi(QRectF(565, 430, 90, 140), 20), QColor(220, 170, 140));
        // This dark ellipse is the hair. The smaller, lower face painted over it leaves a band
        // about 22 wide at the sides and 53 at the top.
        remplir(p, v, ellipse(610, 330, 120, 130), QColor(45, 30, 25));
        remplir(p, v, ellipse(610, 365, 98, 112), volume({610, 350}, 130, QColor(250, 210, 180), QColor(200, 145, 115)));
    };
    return composer(largeur, hauteur, fond, sujet, 5, 103 + tirage);
}

// A heron on one thin leg in shallow water, reeds behind.
inline Scene heron(int largeur, int hauteur, quint32 tirage)
{
    const auto fond = [tirage](QPainter& p) {
        QLinearGradient eau(0, 0, 0, 800);
        eau.setColorAt(0, QColor(90, 110, 100));
        eau.setColorAt(1, QColor(60, 80, 85));
        p.fillRect(QRectF(0, 0, 1200, 800), eau);
        QRandomGenerator hasard(111 + tirage);
        p.setPen(QPen(QColor(110, 120, 70), 6));
        // Each reed grows from y 330 to a top between y 180 and y 30, leaning at most 20 units to
        // either side.
        for (int i = 0; i < 60; ++i) {
            const double x = hasard.bounded(1200.0);
            p.drawLine(QPointF(x, 330), QPointF(x + hasard.bounded(40.0) - 20, 330 - 150 - hasard.bounded(150.0)));
        }
    };
    const auto sujet = [](QPainter& p, bool v) {
        QPainterPath oiseau = ellipse(620, 380, 150, 70);
        QPainterPath cou(QPointF(500, 350));
        cou.cubicTo(440, 300, 520, 220, 470, 170);
        oiseau = oiseau.united(trait(cou, 26)).united(ellipse(470, 160, 32, 22));
        oiseau = oiseau.united(segment({445, 160}, {340, 175}, 10));  // the beak
        // The standing leg reaches y 720 and the raised one stops at y 560. A width of 9 in a
        // frame of 1200 is little more than 2 pixels in a picture 300 wide, so small sizes test
        // thin parts hardest.
        oiseau = oiseau.united(segment({620, 440}, {615, 720}, 9)).united(segment({660, 440}, {700, 560}, 8));
        QLinearGradient plumes(470, 150, 770, 450);
        plumes.setColorAt(0, QColor(215, 215, 220));
        plumes.setColorAt(1, QColor(130, 135, 150));
        remplir(p, v, oiseau, plumes);
    };
    return composer(largeur, hauteur, fond, sujet, 3, 112 + tirage);
}

// A scene with the name to show for it. The plain function pointer obliges each scene to take the
// same three arguments, even where `tirage` merely reaches `composer`. `nom` is not owned: it must
// point to text that outlives the entry, as string literals do.
struct ScenePiege {
    const char* nom;
    Scene (*scene)(int largeur, int hauteur, quint32 tirage);
};

// The length comes from the list, so a loop over the array takes in a new scene as soon as its
// line is added. `inline` lets several test sources include this header and share one table.
inline const ScenePiege jeuDifficile[] = {
    {"spotted cat in dry grass", felinTachete},
    {"tabby cat on a woven rug", chatSurTapis},
    {"sofa cut by the left and bottom edges", canapeCoupe},
    {"hiker cut by the top and right edges", randonneurCoupe},
    {"potted plant, thin stems", plante},
    {"bentwood chair, thin legs", chaise},
    {"three fruits apart", fruits},
    {"two bottles and a glass", bouteilles},
    {"grey vase on a grey wall", vaseGris},
    {"white teapot on white linen", theiereBlanche},
    {"child in a patterned jumper before a patterned wall", enfantMotifs},
    {"heron on a thin leg", heron},
};

}  // namespace moteur::scenes

/*
 * Each scene function hands composer two painters, one for the ground and one for the subject, and
 * gets back the picture together with its exact mask. The subject painter runs twice, in colour
 * and then in white, so its outline must not depend on which pass is running. Whatever belongs to
 * the ground, such as a cast shadow, is painted only in the colour pass. Random details come from
 * generators with fixed seeds, so a scene repeats from run to run. A test can score a computed
 * mask against verite with iou.
 */
#pragma once

// Photo-like pictures with a known subject, for subject lifting: the
// segmentation is a network trained on photographs, so flat shapes on flat
// grounds say little about it. Each scene is drawn in a 1200 by 800 frame
// scaled to the size asked, shaded with gradients, over a textured or
// blurred ground, with sensor grain on top.
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPainterPathStroker>
#include <QRadialGradient>
#include <QRandomGenerator>
#include <algorithm>
#include <functional>

#include "engine/raster/Raster.h"
#include "engine/selection/Masque.h"

namespace moteur::scenes {

struct Scene {
    QImage image;
    QImage verite;  // grey, memory rows like the image: 255 on the subject
};

// Intersection over union of the samples of 128 or more.
inline double iou(const QImage& masque, const QImage& verite)
{
    // Both images are read as one byte per pixel over the size of masque, so verite must be grey
    // too and at least as large. With 3 samples set in both, 1 only in the mask and 2 only in the
    // truth, inter is 3, uni is 6 and the score 0.5.
    double inter = 0, uni = 0;
    for (int y = 0; y < masque.height(); ++y) {
        const uchar* m = masque.constScanLine(y);
        const uchar* v = verite.constScanLine(y);
        for (int x = 0; x < masque.width(); ++x) {
            inter += m[x] >= 128 && v[x] >= 128;
            uni += m[x] >= 128 || v[x] >= 128;
        }
    }
    // Two empty masks score 0, not 1, and the division by zero is avoided.
    return uni > 0 ? inter / uni : 0;
}

// Painting in the 1200 by 800 frame, antialiased.
inline void peindre(QImage& cible, const std::function<void(QPainter&)>& dessin)
{
    // The painter ends with this function, so the caller may then replace the image or write its
    // rows directly. Each axis has its own scale: a target of another shape than 3 to 2 stretches
    // the scene instead of cropping it.
    QPainter p(&cible);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(cible.width() / 1200.0, cible.height() / 800.0);
    dessin(p);
}

// Depth of field: the picture seen through a lens focused elsewhere. The
// blur is `facteur` pixels of the 1200 by 800 frame, so that the scene drawn
// at any size is the same picture.
inline void flouter(QImage& image, int facteur)
{
    // A factor of 3 shrinks the picture to 400 by 266 whatever its size, and enlarging it again
    // spreads the loss. The clamp keeps a small picture from growing here: one of 300 by 200 stays
    // as it is, so it gets no blur. The factor must not be 0; composer calls this only above 1.
    const QImage petite = image.scaled(std::clamp(1200 / facteur, 1, image.width()),
                                       std::clamp(800 / facteur, 1, image.height()), Qt::IgnoreAspectRatio,
                                       Qt::SmoothTransformation);
    image = imageMoteur(petite.scaled(image.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
}

// Every pixel must be 32 bits wide, and comes out opaque. One offset serves all three channels, so
// the grain changes brightness rather than tint, except where a channel is clamped.
inline void grainer(QImage& image, int amplitude, quint32 graine)
{
    QRandomGenerator hasard(graine);
    for (int y = 0; y < image.height(); ++y) {
        auto* ligne = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            // For an amplitude of 6, bounded(13) gives 0 to 12, hence an offset from -6 to 6.
            const int d = int(hasard.bounded(2 * amplitude + 1)) - amplitude;
            const auto c = [d](int v) { return std::clamp(v + d, 0, 255); };
            ligne[x] = qRgba(c(qRed(ligne[x])), c(qGreen(ligne[x])), c(qBlue(ligne[x])), 255);
        }
    }
}

// Draws the subject both into the picture and, in white, into the truth.
inline Scene composer(int largeur, int hauteur, const std::function<void(QPainter&)>& fond,
                      const std::function<void(QPainter&, bool verite)>& sujet, int flou, quint32 graine)
{
    // The order matters: the ground is blurred before the subject is drawn, which keeps the
    // subject's edges sharp, and the grain comes after both so that it does not tell them apart.
    // The truth gets neither blur nor grain.
    Scene s{contexteBitmap(largeur, hauteur), toileGrise(largeur, hauteur)};
    s.image.fill(Qt::black);
    peindre(s.image, fond);
    if (flou > 1)
        flouter(s.image, flou);
    peindre(s.image, [&](QPainter& p) { sujet(p, false); });
    grainer(s.image, 6, graine);
    // Antialiasing leaves greys along the outline here; iou counts them as subject from 128, about
    // half a pixel covered.
    peindre(s.verite, [&](QPainter& p) { sujet(p, true); });
    return s;
}

// Fills a shape with its shading, or in white for the truth.
inline void remplir(QPainter& p, bool verite, const QPainterPath& forme, const QBrush& teinte)
{
    p.fillPath(forme, verite ? QBrush(Qt::white) : teinte);
}

// The focal point sits up and to the left of the centre, as if lit from there. For the ball,
// centred on 380, 480 with a radius of 170, it is at 320.5, 420.5. Beyond the radius the fill
// stays at the dark colour.
inline QRadialGradient volume(QPointF centre, double rayon, QColor clair, QColor sombre)
{
    QRadialGradient g(centre, rayon, centre - QPointF(rayon * 0.35, rayon * 0.35));
    g.setColorAt(0, clair);
    g.setColorAt(1, sombre);
    return g;
}

inline QPainterPath ellipse(double cx, double cy, double rx, double ry)
{
    QPainterPath chemin;
    chemin.addEllipse(QPointF(cx, cy), rx, ry);
    return chemin;
}

// A head and shoulders touching the bottom edge, before a cluttered
// bookshelf.
inline Scene portrait(int largeur, int hauteur)
{
    const auto fond = [](QPainter& p) {
        QRandomGenerator hasard(21);
        p.fillRect(QRectF(0, 0, 1200, 800), QColor(150, 120, 90));
        // The shelves have their tops at 40, 230, 420 and 610.
        for (int rayon = 0; rayon < 4; ++rayon)
            p.fillRect(QRectF(0, 40 + rayon * 190, 1200, 18), QColor(90, 60, 40));
        for (int i = 0; i < 160; ++i) {
            const double x = hasard.bounded(1200.0), rayon = hasard.bounded(4);
            const double h = 90 + hasard.bounded(80.0);
            // Every book stands on the same line in its row, whatever its height. In row 0, one
            // 100 high starts at 40 + 18 + 70 = 128 and ends at 228, just above the next shelf at
            // 230. Heights stay below 170, so no book reaches into the shelf above.
            p.fillRect(QRectF(x, 40 + rayon * 190 + 18 + (170 - h), 14 + hasard.bounded(26.0), h),
                       QColor::fromHsv(int(hasard.bounded(360)), 90 + int(hasard.bounded(150)),
                                       90 + int(hasard.bounded(150))));
        }
    };
    const auto sujet = [](QPainter& p, bool v) {
        QPainterPath buste;
        buste.moveTo(250, 800);
        buste.cubicTo(260, 650, 370, 590, 520, 575);
        buste.lineTo(680, 575);
        buste.cubicTo(830, 590, 940, 650, 950, 800);
        buste.closeSubpath();
        QLinearGradient chemise(250, 600, 950, 800);
        chemise.setColorAt(0, QColor(70, 110, 170));
        chemise.setColorAt(1, QColor(25, 45, 90));
        remplir(p, v, buste, chemise);
        QPainterPath cou;
        // The neck spans 460 to 590, overlapping the face, which ends at 507, and the bust, which
        // starts at 575, so the truth is one connected region.
        cou.addRect(545, 460, 110, 130);
        remplir(p, v, cou, QColor(200, 150, 120));
        remplir(p, v, ellipse(600, 330, 128, 138), QColor(55, 35, 25));  // hair
        // Drawn over the hair, the face leaves a rim of it showing: 51 units at the top, 20 at
        // each side.
        remplir(p, v, ellipse(600, 375, 108, 132), volume({600, 360}, 140, QColor(245, 205, 175), QColor(190, 135, 105)));
        // The eyes and mouth lie inside the face, already white in the truth; painting their
        // colours there would make holes in it.
        if (v)
            return;
        p.setPen(Qt::NoPen);
        for (const double x : {560, 640}) {
            p.setBrush(QColor(250, 250, 245));
            p.drawEllipse(QPointF(x, 360), 16, 9);
            p.setBrush(QColor(60, 40, 30));
            p.drawEllipse(QPointF(x, 360), 7, 7);
        }
        p.setBrush(QColor(170, 80, 80));
        p.drawEllipse(QPointF(600, 450), 30, 10);
    };
    return composer(largeur, hauteur, fond, sujet, 1, 1);
}

// A ginger dog standing on a lawn, trees and sky far behind.
inline Scene animal(int largeur, int hauteur)
{
    const auto fond = [](QPainter& p) {
        QLinearGradient ciel(0, 0, 0, 260);
        ciel.setColorAt(0, QColor(150, 190, 230));
        ciel.setColorAt(1, QColor(205, 225, 240));
        p.fillRect(QRectF(0, 0, 1200, 260), ciel);
        QRandomGenerator hasard(7);
        for (int i = 0; i < 40; ++i)
            p.fillPath(ellipse(hasard.bounded(1200.0), 200 + hasard.bounded(60.0), 60 + hasard.bounded(60.0),
                               50 + hasard.bounded(40.0)),
                       QColor(40 + int(hasard.bounded(40)), 80 + int(hasard.bounded(50)), 40));
        QLinearGradient herbe(0, 250, 0, 800);
        herbe.setColorAt(0, QColor(90, 140, 60));
        herbe.setColorAt(1, QColor(60, 120, 40));
        // Painted after the trees, the lawn cuts off their lower parts along a straight horizon at
        // 250.
        p.fillRect(QRectF(0, 250, 1200, 550), herbe);
        for (int i = 0; i < 2500; ++i) {
            const double x = hasard.bounded(1200.0), y = 260 + hasard.bounded(540.0);
            // Blades lengthen towards the viewer, from 6.4 units at y = 260 to nearly 28 at the
            // bottom edge.
            const double l = 6 + (y - 250) / 25;
            p.setPen(QPen(QColor(40 + int(hasard.bounded(80)), 100 + int(hasard.bounded(80)), 30 + int(hasard.bounded(40))),
                          1.5));
            p.drawLine(QPointF(x, y), QPointF(x + hasard.bounded(6.0) - 3, y - l));
        }
    };
    const auto sujet = [](QPainter& p, bool v) {
        if (!v)
            p.fillPath(ellipse(620, 660, 260, 30), QColor(30, 60, 20, 140));  // its shadow
        // One gradient shades the whole animal, so its parts are merged into a single path and
        // filled once; no seams show where they overlap.
        const QRadialGradient pelage = volume({600, 440}, 260, QColor(225, 150, 80), QColor(150, 80, 35));
        QPainterPath corps = ellipse(620, 470, 230, 105);
        for (const double x : {450, 530, 700, 780}) {
            QPainterPath patte;
            patte.addRoundedRect(QRectF(x, 500, 42, 160), 18, 18);
            corps = corps.united(patte);
        }
        corps = corps.united(ellipse(400, 360, 90, 85)).united(ellipse(325, 395, 55, 38));
        QPainterPath oreilles;
        oreilles.moveTo(350, 310);
        oreilles.lineTo(360, 230);
        oreilles.lineTo(410, 285);
        oreilles.moveTo(420, 285);
        oreilles.lineTo(470, 235);
        oreilles.lineTo(475, 315);
        QPainterPath queue;
        queue.moveTo(830, 440);
        queue.quadTo(900, 400, 930, 320);
        // The tail is only a curve, with no area to merge. Stroking it yields an outline 30 units
        // wide that can join the body.
        QPainterPathStroker epaisseur;
        epaisseur.setWidth(30);
        epaisseur.setCapStyle(Qt::RoundCap);
        corps = corps.united(oreilles.simplified()).united(epaisseur.createStroke(queue));
        remplir(p, v, corps, pelage);
        if (v)
            return;
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(20, 15, 10));
        p.drawEllipse(QPointF(390, 345), 9, 9);
        p.drawEllipse(QPointF(278, 388), 13, 10);
    };
    return composer(largeur, hauteur, fond, sujet, 1, 2);
}

// A red ball and a blue mug on a wooden table against a wall.
inline Scene deuxObjets(int largeur, int hauteur)
{
    const auto fond = [](QPainter& p) {
        QLinearGradient mur(0, 0, 1200, 0);
        mur.setColorAt(0, QColor(225, 215, 195));
        mur.setColorAt(1, QColor(190, 180, 160));
        p.fillRect(QRectF(0, 0, 1200, 420), mur);
        p.fillRect(QRectF(0, 420, 1200, 380), QColor(150, 100, 60));
        QRandomGenerator hasard(5);
        for (int i = 0; i < 120; ++i) {
            const double y = 420 + hasard.bounded(380.0);
            p.setPen(QPen(QColor(120 + int(hasard.bounded(40)), 75 + int(hasard.bounded(30)), 45), 1 + hasard.bounded(3.0)));
            p.drawLine(QPointF(0, y), QPointF(1200, y + hasard.bounded(20.0) - 10));
        }
    };
    const auto sujet = [](QPainter& p, bool v) {
        // These shadows fall on the table, so the truth leaves them out. Being drawn with the
        // subject, they also escape the blur given to the ground.
        if (!v) {
            p.fillPath(ellipse(400, 625, 150, 22), QColor(40, 25, 15, 150));
            p.fillPath(ellipse(820, 640, 150, 22), QColor(40, 25, 15, 150));
        }
        remplir(p, v, ellipse(380, 480, 150, 150), volume({380, 480}, 170, QColor(255, 170, 150), QColor(150, 20, 20)));
        QPainterPath tasse;
        tasse.addRoundedRect(QRectF(700, 340, 230, 300), 20, 20);
        QPainterPath anse;
        anse.addEllipse(QPointF(935, 480), 70, 80);
        QPainterPath trou;
        trou.addEllipse(QPointF(935, 480), 40, 50);
        // The hole is cut from the handle before the handle joins the mug. It spans 895 to 975
        // while the mug's side is at 930, so cutting it after the union would bite into the body.
        // What remains open shows the table, and is not subject in the truth.
        tasse = tasse.united(anse.subtracted(trou));
        QLinearGradient cylindre(700, 0, 1005, 0);
        cylindre.setColorAt(0, QColor(20, 50, 120));
        cylindre.setColorAt(0.35, QColor(80, 140, 220));
        cylindre.setColorAt(1, QColor(15, 35, 90));
        remplir(p, v, tasse, cylindre);
        if (!v)
            p.fillPath(ellipse(815, 350, 110, 16), QColor(10, 25, 60));
    };
    return composer(largeur, hauteur, fond, sujet, 3, 3);
}

// An application window over a desktop wallpaper, with its drop shadow.
inline Scene fenetre(int largeur, int hauteur)
{
    const auto fond = [](QPainter& p) {
        QLinearGradient papier(0, 0, 1200, 800);
        papier.setColorAt(0, QColor(60, 40, 110));
        papier.setColorAt(1, QColor(230, 120, 70));
        p.fillRect(QRectF(0, 0, 1200, 800), papier);
        QRandomGenerator hasard(9);
        for (int i = 0; i < 14; ++i) {
            const QPointF c(hasard.bounded(1200.0), hasard.bounded(800.0));
            QRadialGradient tache(c, 80 + hasard.bounded(200.0));
            tache.setColorAt(0, QColor::fromHsv(int(hasard.bounded(360)), 120, 240, 150));
            // Past its radius the gradient stays transparent, so filling the whole frame tints
            // only the disc.
            tache.setColorAt(1, Qt::transparent);
            p.fillRect(QRectF(0, 0, 1200, 800), tache);
        }
    };
    const auto sujet = [](QPainter& p, bool v) {
        const QRectF cadre(250, 150, 700, 500);
        if (!v) {
            QPainterPath ombre;
            // Only the margin outside the window remains visible: 6 units on each side and 14
            // below.
            ombre.addRoundedRect(cadre.adjusted(-6, 0, 6, 14), 16, 16);
            p.fillPath(ombre, QColor(0, 0, 0, 70));
        }
        QPainterPath forme;
        forme.addRoundedRect(cadre, 10, 10);
        remplir(p, v, forme, QColor(250, 250, 250));
        if (v)
            return;
        p.save();
        // The title bar and sidebar are plain rectangles reaching the frame's corners; without the
        // clip they would cover the rounded corners and show outside the truth.
        p.setClipPath(forme);
        p.fillRect(QRectF(250, 150, 700, 44), QColor(225, 225, 228));
        p.fillRect(QRectF(250, 194, 190, 456), QColor(238, 238, 242));
        const QColor feux[] = {QColor(240, 90, 80), QColor(245, 190, 60), QColor(90, 200, 90)};
        for (int i = 0; i < 3; ++i)
            p.fillPath(ellipse(278 + 24 * i, 172, 7, 7), feux[i]);
        for (int i = 0; i < 9; ++i) {
            p.fillRect(QRectF(270, 215 + 28 * i, 120 - 10 * (i % 3), 10), QColor(150, 150, 160));
            // The text lines shorten in cycles of four, 420, 383, 346 and 309 wide, and the last
            // ends at 621, inside the window's bottom at 650.
            p.fillRect(QRectF(470, 420 + 24 * i, 420 - 37 * (i % 4), 9), QColor(90, 90, 100));
        }
        QLinearGradient vignette(470, 215, 900, 390);
        vignette.setColorAt(0, QColor(80, 150, 200));
        vignette.setColorAt(1, QColor(240, 200, 120));
        p.fillRect(QRectF(470, 215, 430, 175), vignette);
        p.restore();
    };
    return composer(largeur, hauteur, fond, sujet, 1, 4);
}

}  // namespace moteur::scenes

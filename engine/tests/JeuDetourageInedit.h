/*
 * Scenes are built here with the helpers and the `ScenePiege` type of the included header: a
 * background painter and a subject painter go to `composer`, along with a seed. When the subject
 * painter's flag is set, it fills the silhouette and leaves out surface details such as eyes,
 * tyres or a sound hole, which change colours but are not separate subjects. Gaps through which
 * the ground is seen are cut out of the paths themselves, so they are missing from the silhouette
 * too. A second table lists the scenes apart from the first, so that results on the two sets can
 * be compared.
 */
#pragma once

// Twelve more pictures with a known subject, drawn the way the hard set of
// JeuDetourage.h is, but with other shapes, colours and framings than the
// ones the lifting was tuned on: people cut by the frame at the shoulders
// and at the waist (one whose shoulders run into the left, right and bottom
// edges), a subject dressed in the background's own colours, a bicycle whose
// wheels the bottom edge cuts (the ground shows between them, open on that
// edge), objects standing on the floor. What lifts the hard set well and
// these badly was fitted to the hard set.
#include "JeuDetourage.h"

namespace moteur::scenes {

// A head and shoulders seen close: the shoulders run out of the frame at the
// left, right and bottom edges. A park blurred behind.
inline Scene portraitEpaules(int largeur, int hauteur, quint32 tirage)
{
    const std::vector<QColor> feuillage{QColor(70, 110, 50), QColor(110, 150, 70), QColor(45, 80, 40),
                                        QColor(150, 170, 110)};
    const auto fond = [feuillage, tirage](QPainter& p) {
        QLinearGradient ciel(0, 0, 0, 500);
        ciel.setColorAt(0, QColor(180, 205, 230));
        ciel.setColorAt(1, QColor(215, 225, 225));
        p.fillRect(QRectF(0, 0, 1200, 800), ciel);
        // Large spots stand in for blur: with a size of 35 their half-widths run from 17.5 to
        // 52.5. Those centred near y 600 hang lower than their zone, and the lawn painted next
        // covers what falls below y 620.
        moucheter(p, QRectF(0, 150, 1200, 450), feuillage, 900, 35, 201 + tirage);
        p.fillRect(QRectF(0, 620, 1200, 180), QColor(120, 140, 80));
    };
    const auto sujet = [](QPainter& p, bool v) {
        // The outline runs from x -20 to x 1220, past both sides of the frame, and down to y 800.
        // Kept within the frame, it would leave a strip of background at the sides and the subject
        // would no longer touch these edges.
        QPainterPath epaules(QPointF(-20, 800));
        epaules.lineTo(-20, 640);
        epaules.cubicTo(120, 560, 380, 540, 520, 520);
        epaules.lineTo(680, 520);
        epaules.cubicTo(820, 540, 1080, 560, 1220, 640);
        epaules.lineTo(1220, 800);
        epaules.closeSubpath();
        QLinearGradient pull(0, 520, 1200, 800);
        pull.setColorAt(0, QColor(150, 40, 60));
        pull.setColorAt(1, QColor(80, 15, 30));
        remplir(p, v, epaules, pull);
        remplir(p, v, rectangleArrondi(QRectF(530, 380, 140, 170), 30), QColor(210, 160, 130));
        remplir(p, v, ellipse(600, 250, 170, 195), QColor(120, 75, 40));  // hair
        remplir(p, v, ellipse(600, 300, 140, 170), volume({600, 280}, 180, QColor(245, 210, 180), QColor(190, 140, 110)));
        // Eyes and mouth lie inside the face already filled, so the silhouette is complete here.
        // They are drawn with plain painter calls in their own colours, which would mark it if
        // they were reached with `v` set.
        if (v)
            return;
        // Without this, each ellipse would also be outlined by whatever pen the painter holds.
        p.setPen(Qt::NoPen);
        for (const double x : {550, 650}) {
            p.setBrush(QColor(250, 250, 245));
            p.drawEllipse(QPointF(x, 280), 18, 10);
            p.setBrush(QColor(60, 80, 60));
            p.drawEllipse(QPointF(x, 280), 8, 8);
        }
        p.setBrush(QColor(180, 90, 90));
        p.drawEllipse(QPointF(600, 390), 34, 11);
    };
    return composer(largeur, hauteur, fond, sujet, 6, 202 + tirage);
}

// A woman cut by the bottom edge at the waist, arms down, before a brick
// wall.
inline Scene personneTaille(int largeur, int hauteur, quint32 tirage)
{
    const auto fond = [tirage](QPainter& p) {
        p.fillRect(QRectF(0, 0, 1200, 800), QColor(200, 190, 175));
        QRandomGenerator hasard(211 + tirage);
        // Bricks of 104 by 36 on a grid of 110 by 42 leave 6 units of mortar. Odd rows shift by
        // half a step, 55, so the count starts at -1: that brick covers x -55 to 49, where the row
        // would otherwise begin with a bare stretch. The last row starts at y 798 and reaches past
        // the bottom edge.
        for (int rang = 0; rang < 20; ++rang)
            for (int i = -1; i < 12; ++i)
                p.fillRect(QRectF(i * 110 + (rang % 2) * 55, rang * 42, 104, 36),
                           QColor(140 + int(hasard.bounded(40)), 60 + int(hasard.bounded(25)), 45));
    };
    const auto sujet = [](QPainter& p, bool v) {
        QPainterPath corps(QPointF(380, 800));
        corps.lineTo(370, 520);
        corps.cubicTo(380, 420, 470, 380, 560, 370);
        corps.lineTo(640, 370);
        corps.cubicTo(730, 380, 820, 420, 830, 520);
        corps.lineTo(820, 800);
        corps.closeSubpath();
        QLinearGradient chemisier(370, 370, 830, 800);
        chemisier.setColorAt(0, QColor(240, 240, 235));
        chemisier.setColorAt(1, QColor(180, 185, 195));
        remplir(p, v, corps, chemisier);
        remplir(p, v, rectangleArrondi(QRectF(560, 280, 80, 110), 20), QColor(170, 120, 90));
        remplir(p, v, ellipse(600, 190, 110, 125), QColor(30, 25, 25));
        remplir(p, v, ellipse(600, 215, 85, 105), volume({600, 200}, 120, QColor(200, 150, 115), QColor(140, 95, 70)));
        // The fringe comes after the face because it must cover its top: the face begins at y 110
        // and the fringe hides it down to y 190.
        remplir(p, v, rectangleArrondi(QRectF(510, 120, 180, 70), 35), QColor(30, 25, 25));
    };
    return composer(largeur, hauteur, fond, sujet, 3, 212 + tirage);
}

// A man in a coat printed with the hedge's leaves, before that hedge, cut by
// the bottom edge at the chest: only his face and hair stand apart.
inline Scene camouflage(int largeur, int hauteur, quint32 tirage)
{
    const std::vector<QColor> feuilles{QColor(70, 100, 45), QColor(120, 140, 70), QColor(160, 150, 90),
                                       QColor(50, 75, 35)};
    const auto fond = [feuilles, tirage](QPainter& p) {
        p.fillRect(QRectF(0, 0, 1200, 800), QColor(95, 115, 60));
        moucheter(p, QRectF(0, 0, 1200, 800), feuilles, 4000, 12, 221 + tirage);
    };
    const auto sujet = [feuilles, tirage](QPainter& p, bool v) {
        QPainterPath manteau(QPointF(270, 800));
        manteau.cubicTo(280, 610, 420, 540, 540, 530);
        manteau.lineTo(660, 530);
        manteau.cubicTo(780, 540, 920, 610, 930, 800);
        manteau.closeSubpath();
        // Coat and hedge share the palette `feuilles`; what differs is the scale, 60 spots of size
        // 30 here against 4000 of size 12 behind. Colour statistics therefore say little about
        // where the coat ends.
        pelage(p, v, manteau, QColor(125, 140, 75), QColor(60, 80, 40), feuilles, 60, 30, 222 + tirage);
        remplir(p, v, rectangleArrondi(QRectF(550, 420, 100, 130), 25), QColor(200, 150, 120));
        remplir(p, v, ellipse(600, 310, 125, 135), QColor(60, 40, 30));
        remplir(p, v, ellipse(600, 345, 103, 120), volume({600, 330}, 140, QColor(240, 195, 165), QColor(185, 135, 105)));
    };
    return composer(largeur, hauteur, fond, sujet, 2, 223 + tirage);
}

// A bicycle with solid wheels, seen from the side, its wheels cut by the
// bottom edge: the pavement shows between them, open on that edge.
inline Scene velo(int largeur, int hauteur, quint32 tirage)
{
    const auto fond = [](QPainter& p) {
        QLinearGradient mur(0, 0, 1200, 0);
        mur.setColorAt(0, QColor(215, 205, 185));
        mur.setColorAt(1, QColor(190, 180, 160));
        p.fillRect(QRectF(0, 0, 1200, 560), mur);
        p.fillRect(QRectF(0, 560, 1200, 240), QColor(135, 135, 130));
        for (int x = 0; x < 1200; x += 150)
            p.fillRect(QRectF(x, 560, 4, 240), QColor(110, 110, 105));
    };
    const auto sujet = [](QPainter& p, bool v) {
        QPainterPath velo;
        // With centres at y 640 and a radius of 250, the wheels would reach y 890, so the frame
        // cuts them at y 800. There each is about 192 wide on either side of its centre, which
        // leaves pavement from about x 522 to x 678 on the bottom edge.
        for (const double x : {330, 870})
            velo = velo.united(ellipse(x, 640, 250, 250));
        // The bars share end points, such as (600, 640) and (520, 330), and their round caps fill
        // the joints. The lower bar closes the top of the gap between the wheels, so that patch of
        // ground is bounded by the bicycle on its other sides and open only at the bottom edge.
        velo = velo.united(segment({330, 640}, {600, 640}, 26)).united(segment({600, 640}, {520, 330}, 26));
        velo = velo.united(segment({520, 330}, {820, 350}, 26)).united(segment({820, 350}, {870, 640}, 26));
        velo = velo.united(segment({600, 640}, {820, 350}, 22)).united(segment({330, 640}, {520, 330}, 20));
        velo = velo.united(segment({820, 350}, {800, 220}, 22)).united(segment({750, 220}, {860, 210}, 18));
        velo = velo.united(segment({510, 300}, {520, 330}, 20)).united(rectangleArrondi(QRectF(440, 270, 150, 36), 18));
        velo = velo.united(ellipse(600, 640, 60, 60)).united(segment({600, 640}, {630, 740}, 18));
        QLinearGradient peinture(300, 300, 900, 800);
        peinture.setColorAt(0, QColor(40, 120, 170));
        peinture.setColorAt(1, QColor(20, 60, 100));
        remplir(p, v, velo, peinture);
        if (v)
            return;
        // The tyres are a change of colour near the rims, drawn in the picture alone. Their
        // circles have a radius of 240, which is 10 less than the wheels, and `trait` turns both
        // circles into rings 22 wide in one call.
        QPainterPath pneus;
        for (const double x : {330, 870})
            pneus.addEllipse(QPointF(x, 640), 240, 240);
        p.fillPath(trait(pneus, 22), QColor(30, 30, 32));
    };
    return composer(largeur, hauteur, fond, sujet, 2, 231 + tirage);
}

// A pair of leather boots standing on a tiled floor.
inline Scene bottes(int largeur, int hauteur, quint32 tirage)
{
    const auto fond = [](QPainter& p) {
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 12; ++x)
                p.fillRect(QRectF(x * 100, y * 100, 100, 100),
                           (x + y) % 2 ? QColor(205, 200, 190) : QColor(175, 170, 160));
    };
    const auto sujet = [](QPainter& p, bool v) {
        for (const double x : {430, 700}) {
            // The shadow goes down before the boot, which then hides the part under its sole. It
            // is left out when `v` is set, as it belongs to the floor.
            if (!v)
                p.fillPath(ellipse(x - 20, 690, 170, 25), QColor(60, 50, 40, 110));
            // The shaft stands over the right half of the foot: for x 430 it covers x 430 to 560
            // and the foot x 300 to 560. The second boot's foot starts at x 570, so a strip of
            // floor 10 wide separates the pair.
            QPainterPath botte = rectangleArrondi(QRectF(x, 200, 130, 460), 25);
            botte = botte.united(rectangleArrondi(QRectF(x - 130, 560, 260, 120), 50));
            remplir(p, v, botte, volume({x, 400}, 300, QColor(160, 100, 55), QColor(70, 40, 20)));
        }
    };
    return composer(largeur, hauteur, fond, sujet, 2, 241 + tirage);
}

// An olive backpack lying on a gravel path of greys and khakis.
inline Scene sacADos(int largeur, int hauteur, quint32 tirage)
{
    const std::vector<QColor> gravier{QColor(150, 145, 125), QColor(120, 118, 100), QColor(175, 170, 150),
                                      QColor(105, 105, 80)};
    const auto fond = [gravier, tirage](QPainter& p) {
        p.fillRect(QRectF(0, 0, 1200, 800), QColor(140, 135, 115));
        moucheter(p, QRectF(0, 0, 1200, 800), gravier, 6000, 7, 251 + tirage);
    };
    const auto sujet = [](QPainter& p, bool v) {
        QPainterPath sac = rectangleArrondi(QRectF(420, 220, 360, 460), 90);
        QPainterPath anse;
        anse.addEllipse(QPointF(600, 210), 60, 45);
        QPainterPath trou;
        trou.addEllipse(QPointF(600, 210), 35, 25);
        // The handle gets its hole before it joins the bag. The hole reaches down to y 235 and the
        // bag starts at y 220, so cutting afterwards would notch the top of the bag. What remains
        // open is the part between y 185 and y 220, where gravel shows.
        sac = sac.united(anse.subtracted(trou));
        remplir(p, v, sac, volume({600, 400}, 380, QColor(135, 135, 85), QColor(70, 70, 40)));
        // The pocket lies wholly within the bag, so passing it to `remplir` in both cases adds
        // nothing to the silhouette; in the picture it is a darker patch with an edge of its own
        // inside the subject.
        remplir(p, v, rectangleArrondi(QRectF(480, 470, 240, 180), 40), QColor(95, 95, 60));
    };
    return composer(largeur, hauteur, fond, sujet, 1, 252 + tirage);
}

// A sand-coloured dog lying on a sofa of nearly its colour, the sofa filling
// the frame.
inline Scene chienCanape(int largeur, int hauteur, quint32 tirage)
{
    const auto fond = [](QPainter& p) {
        QLinearGradient tissu(0, 0, 0, 800);
        tissu.setColorAt(0, QColor(190, 170, 140));
        tissu.setColorAt(1, QColor(150, 130, 100));
        p.fillRect(QRectF(0, 0, 1200, 800), tissu);
        // Each cushion is 380 wide in a step of 400, which leaves seams of 20. With the dark line
        // at y 366 and above, they give the background strong edges that do not belong to the dog.
        for (const double x : {0, 400, 800})
            p.fillPath(rectangleArrondi(QRectF(x + 10, 40, 380, 300), 60), QColor(200, 182, 150));
        p.fillRect(QRectF(0, 360, 1200, 6), QColor(120, 100, 75));
    };
    const auto sujet = [](QPainter& p, bool v) {
        QPainterPath chien = ellipse(650, 500, 280, 110).united(ellipse(360, 430, 100, 85));
        chien = chien.united(ellipse(285, 465, 60, 40)).united(ellipse(395, 370, 35, 70));
        chien = chien.united(rectangleArrondi(QRectF(250, 560, 260, 50), 25));  // the forelegs
        QPainterPath queue(QPointF(910, 520));
        queue.quadTo(1000, 560, 1040, 660);
        chien = chien.united(trait(queue, 34));
        // The dog goes from 230 to 165 in red, the sofa from 190 to 150 and its cushions are at
        // 200, so their shades overlap. Contrast with the sofa thus varies along the outline.
        remplir(p, v, chien, volume({600, 440}, 420, QColor(230, 205, 165), QColor(165, 130, 90)));
        if (v)
            return;
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(30, 20, 15));
        p.drawEllipse(QPointF(350, 410), 10, 10);
        p.drawEllipse(QPointF(235, 460), 14, 11);
    };
    return composer(largeur, hauteur, fond, sujet, 2, 261 + tirage);
}

// A blue three-legged stool on floorboards, the floor seen between its legs.
inline Scene tabouret(int largeur, int hauteur, quint32 tirage)
{
    const auto fond = [tirage](QPainter& p) {
        p.fillRect(QRectF(0, 0, 1200, 430), QColor(235, 230, 220));
        QRandomGenerator hasard(271 + tirage);
        // Eight boards in steps of 48 reach y 812, just past the bottom edge. Each draws its own
        // shade, from 165 to 194 in red and 115 to 134 in green, so the floor is a set of bands
        // and not one even colour.
        for (int i = 0; i < 8; ++i)
            p.fillRect(QRectF(0, 430 + i * 48, 1200, 46),
                       QColor(165 + int(hasard.bounded(30)), 115 + int(hasard.bounded(20)), 75));
    };
    const auto sujet = [](QPainter& p, bool v) {
        QPainterPath tabouret = ellipse(600, 300, 190, 45).united(rectangleArrondi(QRectF(410, 300, 380, 40), 15));
        tabouret = tabouret.united(segment({470, 330}, {380, 720}, 30)).united(segment({730, 330}, {820, 720}, 30));
        // The crossbar at y 560 meets the outer legs, which are near x 417 and x 783 at that
        // height. Above it the floor shows through closed holes between seat, legs and bar; below
        // it the spaces are open at the bottom. Both kinds must stay out of the subject.
        tabouret = tabouret.united(segment({600, 340}, {610, 660}, 28)).united(segment({420, 560}, {780, 560}, 16));
        QLinearGradient peinture(400, 0, 800, 0);
        peinture.setColorAt(0, QColor(50, 80, 140));
        peinture.setColorAt(0.4, QColor(90, 130, 200));
        peinture.setColorAt(1, QColor(30, 50, 100));
        remplir(p, v, tabouret, peinture);
    };
    return composer(largeur, hauteur, fond, sujet, 2, 272 + tirage);
}

// A man in a dark suit, cut by the left edge at the shoulder and by the
// bottom edge at the waist, a bright window behind.
inline Scene personneBordGauche(int largeur, int hauteur, quint32 tirage)
{
    const auto fond = [](QPainter& p) {
        p.fillRect(QRectF(0, 0, 1200, 800), QColor(225, 222, 215));
        QLinearGradient jour(650, 0, 1150, 0);
        jour.setColorAt(0, QColor(235, 240, 250));
        jour.setColorAt(1, QColor(200, 215, 235));
        p.fillRect(QRectF(650, 80, 480, 560), jour);
        p.fillRect(QRectF(880, 80, 16, 560), QColor(160, 150, 140));
        p.fillRect(QRectF(650, 350, 480, 14), QColor(160, 150, 140));
    };
    const auto sujet = [](QPainter& p, bool v) {
        // Starting at x -30 makes the left edge cut the shoulder, where the outline is at y 460.
        // The jacket stays left of x 500, clear of the window, which begins at x 650.
        QPainterPath veste(QPointF(-30, 800));
        veste.lineTo(-30, 460);
        veste.cubicTo(60, 420, 160, 400, 260, 400);
        veste.cubicTo(400, 410, 480, 480, 490, 600);
        veste.lineTo(500, 800);
        veste.closeSubpath();
        QLinearGradient laine(0, 400, 500, 800);
        laine.setColorAt(0, QColor(50, 55, 75));
        laine.setColorAt(1, QColor(20, 22, 35));
        remplir(p, v, veste, laine);
        remplir(p, v, rectangleArrondi(QRectF(200, 300, 100, 120), 25), QColor(200, 160, 130));
        remplir(p, v, ellipse(250, 210, 115, 130), QColor(90, 70, 55));
        // The face sits 12 to the right of the hair's centre, so the hair shows about 32 wide on
        // the left and 8 on the right, as on a head turned towards the window.
        remplir(p, v, ellipse(262, 235, 95, 112), volume({262, 220}, 130, QColor(235, 195, 165), QColor(180, 135, 105)));
    };
    return composer(largeur, hauteur, fond, sujet, 4, 281 + tirage);
}

// A guitar leaning on a wall, its neck cut by the top edge.
inline Scene guitare(int largeur, int hauteur, quint32 tirage)
{
    const auto fond = [](QPainter& p) {
        p.fillRect(QRectF(0, 0, 1200, 690), QColor(170, 190, 205));
        p.fillRect(QRectF(0, 690, 1200, 110), QColor(120, 90, 60));
    };
    const auto sujet = [](QPainter& p, bool v) {
        QPainterPath guitare = ellipse(600, 590, 190, 160).united(ellipse(600, 380, 145, 120));
        // The neck starts at y -30, which keeps its rounded top corners out of sight, and ends at
        // y 290, 30 below the top of the body, so the two unite without a gap.
        guitare = guitare.united(rectangleArrondi(QRectF(575, -30, 50, 320), 8));
        remplir(p, v, guitare, volume({600, 480}, 320, QColor(230, 170, 90), QColor(150, 80, 30)));
        // What follows is paint on the guitar. The sound hole is a dark disc and not an opening:
        // nothing behind shows through it, so the silhouette stays full there, unlike the ring of
        // a handle.
        if (v)
            return;
        p.fillPath(ellipse(600, 440, 55, 55), QColor(35, 25, 15));
        p.fillRect(QRectF(575, -30, 50, 340), QColor(70, 40, 20));
    };
    return composer(largeur, hauteur, fond, sujet, 2, 291 + tirage);
}

// A green frog sitting on leaves of its greens.
inline Scene grenouille(int largeur, int hauteur, quint32 tirage)
{
    const std::vector<QColor> verts{QColor(60, 110, 40), QColor(90, 140, 55), QColor(40, 80, 30),
                                    QColor(120, 160, 70)};
    const auto fond = [verts, tirage](QPainter& p) {
        p.fillRect(QRectF(0, 0, 1200, 800), QColor(70, 115, 45));
        // Few but broad spots make the leaves: at size 45 they are 22.5 to 67.5 from centre to
        // side, larger than the frog's eyes and close to the size of its limbs, so scale does not
        // single out the animal.
        moucheter(p, QRectF(0, 0, 1200, 800), verts, 400, 45, 301 + tirage);
    };
    const auto sujet = [](QPainter& p, bool v) {
        QPainterPath grenouille = ellipse(620, 460, 230, 140).united(ellipse(420, 400, 110, 85));
        // The eyes are bumps of radius 35 that rise above the head, so they belong to the outline.
        // The pupils, discs of radius 16 with the same centres, stay within them and are painted
        // only in the picture.
        grenouille = grenouille.united(ellipse(390, 325, 35, 35)).united(ellipse(460, 320, 35, 35));
        grenouille = grenouille.united(ellipse(780, 560, 140, 70)).united(ellipse(470, 580, 110, 35));
        remplir(p, v, grenouille, volume({560, 420}, 360, QColor(140, 190, 70), QColor(50, 95, 30)));
        if (v)
            return;
        p.fillPath(ellipse(390, 325, 16, 16), QColor(20, 20, 10));
        p.fillPath(ellipse(460, 320, 16, 16), QColor(20, 20, 10));
    };
    return composer(largeur, hauteur, fond, sujet, 3, 302 + tirage);
}

// A desk lamp with thin arms on a desk, a wall behind.
inline Scene lampe(int largeur, int hauteur, quint32 tirage)
{
    const auto fond = [](QPainter& p) {
        p.fillRect(QRectF(0, 0, 1200, 560), QColor(205, 215, 210));
        QLinearGradient bureau(0, 560, 0, 800);
        bureau.setColorAt(0, QColor(150, 105, 70));
        bureau.setColorAt(1, QColor(110, 75, 45));
        p.fillRect(QRectF(0, 560, 1200, 240), bureau);
    };
    const auto sujet = [](QPainter& p, bool v) {
        // The two arms share the elbow at (460, 380), where the round caps close the joint. The
        // lower arm starts inside the base and the upper one ends at (700, 220), inside the shade,
        // so the lamp is a single connected piece although its arms are just 14 wide.
        QPainterPath lampe = ellipse(520, 690, 150, 35).united(segment({520, 680}, {460, 380}, 14));
        lampe = lampe.united(segment({460, 380}, {700, 220}, 14));
        QPainterPath abatJour(QPointF(690, 180));
        abatJour.lineTo(760, 230);
        abatJour.lineTo(900, 420);
        abatJour.lineTo(740, 450);
        abatJour.lineTo(680, 260);
        abatJour.closeSubpath();
        lampe = lampe.united(abatJour);
        QLinearGradient metal(450, 180, 900, 700);
        metal.setColorAt(0, QColor(210, 60, 40));
        metal.setColorAt(1, QColor(130, 30, 20));
        remplir(p, v, lampe, metal);
    };
    return composer(largeur, hauteur, fond, sujet, 2, 311 + tirage);
}

// The entries have the same type as those of `jeuDifficile`, so one loop body can run either set.
// Keeping this table separate matters: merged into the other, a good average could hide poor
// results on these scenes.
inline const ScenePiege jeuInedit[] = {
    {"head and shoulders cut by the left, right and bottom edges", portraitEpaules},
    {"woman cut at the waist before bricks", personneTaille},
    {"man in a coat of the hedge's leaves", camouflage},
    {"bicycle cut by the bottom edge", velo},
    {"boots on a tiled floor", bottes},
    {"olive backpack on gravel", sacADos},
    {"sand-coloured dog on a sofa", chienCanape},
    {"three-legged stool on floorboards", tabouret},
    {"man cut by the left and bottom edges", personneBordGauche},
    {"guitar cut by the top edge", guitare},
    {"green frog on leaves", grenouille},
    {"desk lamp with thin arms", lampe},
};

}  // namespace moteur::scenes

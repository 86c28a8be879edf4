/*
 * Checks the operations that change a whole drawing at once: restoring a state, cropping, scaling,
 * changing the sheet, turning, mirroring and adjusting colours. Most tests build a new Fixture,
 * run an operation on it, then compare layers, objects and bitmaps with copies or handles taken
 * beforehand. Objects are reached by their index in the drawing's element list, so the tests
 * depend on the order in which the Fixture adds them. Comparing the lists from calques() tells
 * whether the layer objects themselves were kept or replaced, whereas comparing images tells
 * whether their pixels match.
 */
#include <gtest/gtest.h>

#include <random>

#include "engine/modele/Pravik.h"
#include "engine/raster/Raster.h"
#include "engine/rendu/Bornes.h"

using namespace moteur;

namespace {

// A drawing with a noisy paint layer (so that any misplaced pixel shows), a
// hidden named layer, a line, a curved arrow, a pencil stroke, a text and an
// image object whose bitmap is also noisy, plus one unused bitmap.
struct Fixture {
    std::unique_ptr<Pravik> dessin;
    // idImage is the bitmap shown by the image object; no element refers to idOrpheline, so it
    // reveals what an operation does with unused bitmaps.
    QUuid idImage, idOrpheline;

    // The order of insertion matters: 0 and 1 are the layers (1 is the hidden one), 2 the line, 3
    // the arrow, 4 the pencil stroke, 5 the text and 6 the image. Inserting an element anywhere
    // but at the end breaks the numbers passed to objetNumero.
    explicit Fixture(int l = 300, int h = 200)
    {
        dessin = std::make_unique<Pravik>(l, h, Fond::blanc, 2);
        dessin->elements.emplace_back(CalquePeinture::creer(QUuid::createUuid(), l, h, bruit(l, h, 1)));
        auto cache = CalquePeinture::creer(QUuid::createUuid(), l, h, bruit(l, h, 2));
        cache->setNom("Dessous");
        cache->setVisible(false);
        cache->setOpacite(0.4);
        dessin->elements.emplace_back(cache);
        dessin->elements.emplace_back(Objet::creer(Genre::ligne, {10, 10}, {20, 30}, Teinte::noir(), 3, 24));
        Objet fleche = Objet::creer(Genre::fleche, {40, 40}, {120, 60}, Teinte::noir(), 4, 24);
        fleche.controle = QPointF(80, 120);
        dessin->elements.emplace_back(fleche);
        Objet crayon = Objet::creer(Genre::crayon, {0, 0}, {0, 0}, Teinte::noir(), 2, 24);
        crayon.points = {{5, 5}, {50, 80}, {90, 20}};
        dessin->elements.emplace_back(crayon);
        Objet texte = Objet::creer(Genre::texte, {60, 150}, {60, 150}, Teinte::noir(), 2, 24);
        texte.texte = "Bonjour";
        dessin->elements.emplace_back(texte);
        idImage = QUuid::createUuid();
        idOrpheline = QUuid::createUuid();
        dessin->images.insert(idImage, bruit(16, 9, 3));
        dessin->images.insert(idOrpheline, bruit(4, 4, 4));
        // The frame is 32 × 18 for a bitmap of 16 × 9, so the object's geometry and the size of
        // its bitmap can be told apart.
        Objet image = Objet::creer(Genre::image, {100, 100}, {132, 118}, Teinte::noir(), 0, 0);
        image.image = idImage;
        dessin->elements.emplace_back(image);
    }

    // The seed fixes the whole sequence, so a given size and seed give the same picture on each
    // run, and different seeds keep the layers and bitmaps distinct.
    static QImage bruit(int l, int h, unsigned graine)
    {
        std::mt19937 alea(graine);
        QImage image = contexteBitmap(l, h);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < l; ++x) {
                // Alpha is drawn first because it bounds the colours: taking them modulo a + 1
                // keeps each at or below alpha, as premultiplied pixels require. With a = 0 the
                // modulo is 1 and all three colours are 0; with a = 255 the sum is computed as an
                // int, so it reaches 256 without wrapping.
                const auto a = std::uint8_t(alea() % 256);
                ecrirePixel(image, x, y, {std::uint8_t(alea() % (a + 1)), std::uint8_t(alea() % (a + 1)),
                                          std::uint8_t(alea() % (a + 1)), a});
            }
        return image;
    }
};

std::vector<QImage> pixels(const Pravik& d)
{
    std::vector<QImage> resultat;
    for (const auto& c : d.calques())
        resultat.push_back(c->image());
    return resultat;
}

// The object must carry an image identifier, since the optional is dereferenced unchecked.
QImage imageDe(const Pravik& d, const Objet& o) { return d.images.value(*o.image); }

// The index counts layers too, and the element there must be an object, not a layer. The reference
// points into the drawing's elements, so fetch it again after an operation that may rebuild them.
const Objet& objetNumero(const Pravik& d, std::size_t i) { return *d.elements[i].objet(); }

}  // namespace

TEST(EtatPravik, RestoringBringsBackTheSameLayersAndKeepsTheScale)
{
    Fixture f;
    const EtatPravik avant = f.dessin->etat();
    const auto calques = f.dessin->calques();
    f.dessin->recadrer(Rectangle(10, 10, 50, 50));
    // Changed after the state was taken, so the final check can tell a scale left alone (3) from
    // one put back (2).
    f.dessin->echelle = 3;
    ASSERT_EQ(f.dessin->largeur(), 50);
    f.dessin->restaurer(avant);
    EXPECT_EQ(f.dessin->largeur(), 300);
    EXPECT_EQ(f.dessin->hauteur(), 200);
    EXPECT_EQ(f.dessin->calques(), calques);  // the very same layer objects
    EXPECT_EQ(objetNumero(*f.dessin, 2).a, QPointF(10, 10));
    EXPECT_EQ(f.dessin->images.size(), 2);    // the unused bitmap too
    EXPECT_EQ(f.dessin->echelle, 3);
}

TEST(Transformations, Crop)
{
    Fixture f(100, 100);
    const QImage avant = f.dessin->calques()[0]->image();
    // The rectangle sticks out by 10 at the top left and is clipped to the sheet, leaving 40 × 40
    // from (0, 0). The origin does not move, so pixels and points keep their coordinates.
    f.dessin->recadrer(Rectangle(-10, -10, 50, 50));
    ASSERT_EQ(f.dessin->largeur(), 40);
    ASSERT_EQ(f.dessin->hauteur(), 40);
    const QImage apres = f.dessin->calques()[0]->image();
    for (QPoint p : {QPoint(0, 0), QPoint(39, 39), QPoint(17, 3)})
        EXPECT_EQ(lirePixel(apres, p.x(), p.y()), lirePixel(avant, p.x(), p.y()));
    EXPECT_EQ(objetNumero(*f.dessin, 2).a, QPointF(10, 10));

    Fixture g(100, 100);
    // Fractional edges are widened to whole pixels: x runs from 10.2 to 40.7, giving 10 to 41, so
    // 31 wide; y runs from 20.7 to 30.8, giving 20 to 31, so 11 high. Points shift by the rounded
    // corner (10, 20), which sends the line's start to (0, -10), off the sheet but kept.
    g.dessin->recadrer(Rectangle(10.2, 20.7, 30.5, 10.1));
    EXPECT_EQ(g.dessin->largeur(), 31);
    EXPECT_EQ(g.dessin->hauteur(), 11);
    EXPECT_EQ(objetNumero(*g.dessin, 2).a, QPointF(0, -10));
    EXPECT_EQ(*objetNumero(*g.dessin, 3).controle, QPointF(70, 100));

    Fixture h(100, 100);
    const auto calques = h.dessin->calques();
    const auto images = h.dessin->images;
    // None of these meets the 100 × 100 sheet. The second starts at 100.2, just past the right
    // edge. Each must leave the drawing as it was, as must the zero and negative sizes below.
    for (Rectangle dehors : {Rectangle(200, 200, 10, 10), Rectangle(100.2, 0, 0.4, 10), Rectangle::nul()})
        h.dessin->recadrer(dehors);
    h.dessin->changerTaille(0, 50);
    h.dessin->changerFeuille(10, -1, {0, 0});
    EXPECT_EQ(h.dessin->calques(), calques);
    EXPECT_EQ(h.dessin->images.keys(), images.keys());
    EXPECT_EQ(h.dessin->largeur(), 100);
}

TEST(Transformations, ScaleMultipliesThicknessByTheRootOfTheAreaRatio)
{
    struct Cas { std::int64_t l, h; QPointF a, b; double facteur; };
    // Points scale separately on each axis, thickness and font size by one common factor. From 200
    // × 100 to 400 × 200 the area is multiplied by 4, so the factor is 2 and the thickness goes
    // from 3 to 6; to 400 × 100 the area doubles and the factor is √2.
    for (const Cas& c : {Cas{400, 200, {20, 20}, {40, 60}, 2}, Cas{400, 100, {20, 10}, {40, 30}, std::sqrt(2.0)}}) {
        Fixture f(200, 100);
        const QUuid idCalque = f.dessin->calques()[1]->id();
        f.dessin->changerTaille(c.l, c.h);
        EXPECT_EQ(f.dessin->largeur(), c.l);
        const Objet& ligne = objetNumero(*f.dessin, 2);
        EXPECT_EQ(ligne.a, c.a);
        EXPECT_EQ(ligne.b, c.b);
        EXPECT_DOUBLE_EQ(ligne.epaisseur, 3 * c.facteur);
        EXPECT_DOUBLE_EQ(objetNumero(*f.dessin, 5).taillePolice, 24 * c.facteur);
        const auto cache = f.dessin->calques()[1];
        EXPECT_EQ(cache->id(), idCalque);
        EXPECT_EQ(cache->nom(), "Dessous");
        EXPECT_FALSE(cache->visible());
        EXPECT_DOUBLE_EQ(cache->opacite(), 0.4);
        EXPECT_EQ(cache->image().size(), QSize(int(c.l), int(c.h)));
        EXPECT_EQ(f.dessin->images.size(), 2);  // bitmaps are not resampled
        EXPECT_EQ(f.dessin->echelle, 2);
    }
}

TEST(Transformations, SheetSizeAnchorsTheContent)
{
    struct Cas { std::int64_t l, h; QPointF ancrage, decalage; };
    // The offset is the growth of the sheet times the anchor: (200 − 100) × 0.5 = 50, and (50 −
    // 100) × 0.5 = −25 when it shrinks. An odd growth gives objects a half-pixel offset, as in the
    // last case.
    const Cas cas[] = {
        {200, 100, {0.5, 0.5}, {50, 0}}, {200, 100, {1, 1}, {100, 0}}, {200, 100, {0, 0}, {0, 0}},
        {50, 50, {0.5, 0.5}, {-25, -25}}, {101, 100, {0.5, 0.5}, {0.5, 0}},
    };
    for (const Cas& c : cas) {
        Fixture f(100, 100);
        const QImage avant = f.dessin->calques()[0]->image();
        f.dessin->changerFeuille(c.l, c.h, c.ancrage);
        EXPECT_EQ(objetNumero(*f.dessin, 2).a, QPointF(10, 10) + c.decalage) << c.l << " " << c.ancrage.x();
        const QImage apres = f.dessin->calques()[0]->image();
        // Selects the first case alone, where the old content starts at x = 50 and x = 10 falls in
        // the new left margin.
        if (c.l == 200 && c.ancrage.x() == 0.5) {
            EXPECT_EQ(lirePixel(apres, 50, 0), lirePixel(avant, 0, 0));
            EXPECT_EQ(lirePixel(apres, 10, 50).a, 0);  // new margins are transparent
        }
    }
}

TEST(Transformations, TurnsMapPointsAndPixels)
{
    Fixture f;
    const QImage avant = f.dessin->calques()[0]->image();
    f.dessin->pivoter(Rotation::droite);
    ASSERT_EQ(f.dessin->largeur(), 200);
    ASSERT_EQ(f.dessin->hauteur(), 300);
    const QImage apres = f.dessin->calques()[0]->image();
    EXPECT_EQ(lirePixel(apres, 0, 299), lirePixel(avant, 0, 0));      // bottom-left to top-left
    EXPECT_EQ(lirePixel(apres, 199, 0), lirePixel(avant, 299, 199));  // top-right to bottom-right
    // Points lie on the sheet's edges, pixels inside it: a right turn sends the point (0, 0) to y
    // = 300, but the pixel (0, 0) to row 299.
    Objet coin = Objet::creer(Genre::ligne, {0, 0}, {300, 200}, Teinte::noir(), 1, 1);
    Fixture g;
    g.dessin->elements.emplace_back(coin);
    g.dessin->pivoter(Rotation::droite);
    EXPECT_EQ(g.dessin->elements.back().objet()->a, QPointF(0, 300));
    EXPECT_EQ(g.dessin->elements.back().objet()->b, QPointF(200, 0));
    Fixture h;
    h.dessin->elements.emplace_back(coin);
    h.dessin->pivoter(Rotation::gauche);
    EXPECT_EQ(h.dessin->elements.back().objet()->a, QPointF(200, 0));

    // A text stays upright, its point at the top-left corner of its former
    // layout box as turned: (x, y) → (y, 300 − x).
    Fixture t;
    // Measured before the turn, because the expected position derives from the box in the old
    // 300-wide sheet.
    const Rectangle boite = Rendu::zoneBrute(objetNumero(*t.dessin, 5));
    t.dessin->pivoter(Rotation::droite);
    const Objet& texte = objetNumero(*t.dessin, 5);
    ASSERT_EQ(texte.genre, Genre::texte);
    EXPECT_EQ(texte.a, QPointF(boite.minY(), 300 - boite.minX()));
}

TEST(Transformations, OppositeOperationsGiveEverythingBack)
{
    // Applying faire fois times must amount to no change. With textesAussi false, the text object
    // is left out of the comparison.
    struct Cas { const char* nom; std::function<void(Pravik&)> faire; int fois; bool textesAussi; };
    const Cas cas[] = {
        {"droite", [](Pravik& d) { d.pivoter(Rotation::droite); }, 4, true},
        {"gauche", [](Pravik& d) { d.pivoter(Rotation::gauche); }, 4, true},
        {"demi-tour", [](Pravik& d) { d.pivoter(Rotation::demiTour); }, 2, true},
        {"miroir horizontal", [](Pravik& d) { d.retourner(true); }, 2, false},
        {"miroir vertical", [](Pravik& d) { d.retourner(false); }, 2, false},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        Fixture f;
        const auto pixelsAvant = pixels(*f.dessin);
        const auto objetsAvant = f.dessin->objets();
        const QImage bitmapAvant = f.dessin->images.value(f.idImage);
        QUuid idPrecedent = f.idImage;
        for (int i = 0; i < c.fois; ++i) {
            c.faire(*f.dessin);
            const QUuid id = *objetNumero(*f.dessin, 6).image;
            EXPECT_NE(id, idPrecedent);  // a new identifier at every step
            // Still two entries: the renamed bitmap replaces the former one instead of piling up
            // beside it.
            EXPECT_EQ(f.dessin->images.size(), 2);
            idPrecedent = id;
        }
        const auto pixelsApres = pixels(*f.dessin);
        for (std::size_t i = 0; i < pixelsAvant.size(); ++i)
            EXPECT_EQ(pixelsApres[i], pixelsAvant[i]);
        EXPECT_EQ(imageDe(*f.dessin, objetNumero(*f.dessin, 6)), bitmapAvant);
        const auto objetsApres = f.dessin->objets();
        for (std::size_t i = 0; i < objetsAvant.size(); ++i) {
            if (objetsAvant[i].genre == Genre::texte && !c.textesAussi)
                continue;
            Objet attendu = objetsAvant[i];
            // The identifier has changed at each step, so it is taken from the result; everything
            // else must be equal to the original.
            attendu.image = objetsApres[i].image;
            EXPECT_EQ(objetsApres[i], attendu) << nomBrut(attendu.genre).toStdString();
        }
    }
}

TEST(Transformations, LightAndColoursKeepGeometryAndRenameBitmaps)
{
    Fixture f;
    const auto objetsAvant = f.dessin->objets();
    const auto calquesAvant = f.dessin->calques();
    const QImage avant = calquesAvant[0]->image();
    // Neutral settings still rebuild the layers: new objects under the same identifiers. Bitmaps
    // get new identifiers too, even the unused one.
    f.dessin->regler(0, 0, 0);
    const auto calquesApres = f.dessin->calques();
    EXPECT_NE(calquesApres[0], calquesAvant[0]);
    EXPECT_EQ(calquesApres[0]->id(), calquesAvant[0]->id());
    EXPECT_FALSE(calquesApres[1]->visible());
    EXPECT_FALSE(f.dessin->images.contains(f.idImage));
    EXPECT_FALSE(f.dessin->images.contains(f.idOrpheline));
    const QImage apres = calquesApres[0]->image();
    for (QPoint p : {QPoint(0, 0), QPoint(150, 100), QPoint(299, 199)}) {
        const Pixel a = lirePixel(avant, p.x(), p.y()), b = lirePixel(apres, p.x(), p.y());
        // Colour may move by one level of rounding, but alpha must come back exactly.
        EXPECT_LE(std::abs(a.r - b.r), 1);
        EXPECT_EQ(a.a, b.a);
    }
    const auto objetsApres = f.dessin->objets();
    for (std::size_t i = 0; i < objetsAvant.size(); ++i) {
        Objet attendu = objetsAvant[i];
        attendu.image = objetsApres[i].image;
        EXPECT_EQ(objetsApres[i], attendu);
    }

    // The third setting at −1 removes all colour, so the three channels meet within one level.
    f.dessin->regler(0, 0, -1);
    const Pixel gris = lirePixel(f.dessin->calques()[0]->image(), 40, 40);
    EXPECT_NEAR(gris.r, gris.v, 1);
    EXPECT_NEAR(gris.v, gris.b, 1);
    EXPECT_EQ(f.dessin->fond, Fond::blanc);
}

TEST(Transformations, AutomaticEnhancementChangesNothingOnAWellExposedDrawing)
{
    // Builds an opaque grey ramp from bas in the left column to haut in the right one. For 90 to
    // 160, column 128 holds 90 + 70 × 128 / 255 = 125.
    const auto rampe = [](int bas, int haut) {
        QImage image = contexteBitmap(256, 64);
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 256; ++x) {
                const auto v = std::uint8_t(bas + (haut - bas) * x / 255);
                ecrirePixel(image, x, y, {v, v, v, 255});
            }
        return image;
    };
    Pravik bien(rampe(0, 255), 1);
    const auto calques = bien.calques();
    bien.ajusterAuto();
    EXPECT_EQ(bien.calques(), calques);  // not even rebuilt

    // This ramp uses a narrow band of greys, so the adjustment must rebuild the layer and bring
    // its darkest column from 90 to below 20.
    Pravik terne(rampe(90, 160), 1);
    const auto avant = terne.calques();
    terne.ajusterAuto();
    EXPECT_NE(terne.calques(), avant);
    EXPECT_LT(lirePixel(terne.calques()[0]->image(), 0, 0).r, 20);
}

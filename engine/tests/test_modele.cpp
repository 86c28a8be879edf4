/*
 * Tests the drawing model: where a new object enters the stack, which layer receives paint, how
 * elements are found and replaced, and how a drawing is made from an image. A drawing holds one
 * list that mixes paint layers and objects, ordered from bottom to top, so an index is also a
 * stacking position. Most tests build such a list with pile, call one operation, then check
 * positions and identity in the list. The last tests cover the background, which depends on
 * whether the source image counts as transparent.
 */
#include <gtest/gtest.h>

#include "engine/modele/Pravik.h"
#include "engine/affichage/Peintre.h"
#include "engine/raster/Raster.h"

using namespace moteur;

namespace {

Objet objet(Genre g) { return Objet::creer(g, {0, 0}, {10, 10}, Teinte::noir(), 2, 24); }
// Each layer gets a fresh identifier and the same 8 by 8 size as the drawings made by pile.
CalquePtr calque() { return CalquePeinture::creer(QUuid::createUuid(), 8, 8); }

// A drawing whose stack is described by letters: C a paint layer, and the
// first letter of an object kind otherwise.
std::unique_ptr<Pravik> pile(std::initializer_list<std::variant<char, Genre>> elements)
{
    // The first element listed ends up at the bottom of the stack. The type alone decides what is
    // made: a char gives a paint layer whatever the letter, a Genre gives an object of that kind.
    auto dessin = std::make_unique<Pravik>(8, 8, Fond::blanc, 1);
    for (const auto& e : elements)
        if (std::holds_alternative<char>(e))
            dessin->elements.emplace_back(calque());
        else
            dessin->elements.emplace_back(objet(std::get<Genre>(e)));
    return dessin;
}

}  // namespace

// In these cases an arrow goes on top, while flou, pixels and cache slip under the arrows and
// texts that end the stack, so that those stay unaffected. On C, fleche, texte a flou gets index
// 1, just above the layer. An image or another flou counts as something to stay above, which gives
// index 2 in the cases that have one.
TEST(Pravik, InsertionRule)
{
    const char C = 'C';
    struct Cas { std::unique_ptr<Pravik> dessin; Genre nouveau; std::size_t attendu; };
    // The cases own their drawings through unique_ptr and cannot be copied, so the loop below
    // takes them by reference.
    Cas cas[] = {
        {pile({}), Genre::fleche, 0},
        {pile({}), Genre::flou, 0},
        {pile({C, Genre::fleche, Genre::texte}), Genre::fleche, 3},
        {pile({C, Genre::fleche, Genre::texte}), Genre::flou, 1},
        {pile({C, Genre::flou, Genre::fleche}), Genre::pixels, 2},
        {pile({Genre::fleche, Genre::texte}), Genre::cache, 0},
        {pile({C, Genre::image, Genre::fleche}), Genre::flou, 2},
        {pile({Genre::cache, Genre::texte, C}), Genre::pixels, 3},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(nomBrut(c.nouveau).toStdString() + " sur " + std::to_string(c.dessin->elements.size()));
        // With an empty stack the position must be 0 for every kind, not just for the one named in
        // the case.
        for (Genre g : tousLesGenres)
            if (c.dessin->elements.empty())
                EXPECT_EQ(c.dessin->indexPourAjouter(objet(g)), 0u);
        EXPECT_EQ(c.dessin->indexPourAjouter(objet(c.nouveau)), c.attendu);
    }
}

TEST(Pravik, PaintingTargetIsTheTopLayerOrANewOne)
{
    auto dessin = pile({'C', 'C'});
    auto [haut, cree] = dessin->calquePourPeindre();
    // This compares pointers: the layer handed out is the one in the drawing, so painting on it
    // changes the drawing and not a copy.
    EXPECT_EQ(haut, dessin->elements[1].calque());
    EXPECT_FALSE(cree);

    // The layer under the arrow is not reused, since paint put there would appear beneath the
    // arrow. A new layer is added on top, sized like the drawing.
    dessin = pile({'C', Genre::fleche});
    const auto nouveau = dessin->calquePourPeindre();
    EXPECT_TRUE(nouveau.cree);
    ASSERT_EQ(dessin->elements.size(), 3u);
    EXPECT_EQ(dessin->elements[2].calque(), nouveau.calque);
    EXPECT_EQ(nouveau.calque->largeur(), 8);
    EXPECT_EQ(dessin->calques().size(), 2u);

    dessin = pile({});
    EXPECT_TRUE(dessin->calquePourPeindre().cree);
    EXPECT_EQ(dessin->elements.size(), 1u);
}

TEST(Pravik, LookupsAndReplacement)
{
    auto dessin = pile({'C', Genre::fleche, Genre::texte});
    const QUuid idCalque = dessin->elements[0].id();
    // This is a copy of the object. Changing its epaisseur further down leaves the drawing as it
    // was until remplacer puts the copy back, matched by identifier and at the same index.
    Objet fleche = *dessin->elements[1].objet();
    EXPECT_EQ(dessin->index(fleche.id), 1u);
    EXPECT_EQ(dessin->objet(fleche.id), fleche);
    // The identifier exists in the drawing but belongs to a layer, so looking it up as an object
    // finds nothing.
    EXPECT_FALSE(dessin->objet(idCalque));
    EXPECT_FALSE(dessin->index(QUuid::createUuid()));
    EXPECT_EQ(dessin->objets().size(), 2u);

    fleche.epaisseur = 9;
    dessin->remplacer(fleche);
    EXPECT_EQ(dessin->index(fleche.id), 1u);
    EXPECT_EQ(dessin->elements[1].objet()->epaisseur, 9);

    dessin->remplacer(objet(Genre::ligne));  // unknown identifier: nothing changes
    EXPECT_EQ(dessin->elements.size(), 3u);
    EXPECT_EQ(dessin->elements[0].calque()->id(), idCalque);

    // A copy of the list for undo shares the layers and copies the objects.
    std::vector<Element> copie = dessin->elements;
    EXPECT_EQ(copie[0].calque(), dessin->elements[0].calque());
    // The addresses differ, so replacing an object in the drawing later leaves the one in the
    // copied list as it was.
    EXPECT_NE(copie[1].objet(), dessin->elements[1].objet());
}

TEST(Pravik, MadeFromAnImage)
{
    // This format has no alpha channel, which is why the drawing gets a white background.
    QImage photo(1000, 600, QImage::Format_RGB32);
    photo.fill(QColor(20, 120, 200));
    const Pravik dessin(photo, 2);
    EXPECT_EQ(dessin.largeur(), 1000);
    EXPECT_EQ(dessin.hauteur(), 600);
    EXPECT_EQ(dessin.taille(), QSizeF(1000, 600));
    EXPECT_EQ(dessin.echelle, 2);
    EXPECT_EQ(dessin.fond, Fond::blanc);
    ASSERT_EQ(dessin.elements.size(), 1u);
    // The whole image becomes a single paint layer, not an image object, and the drawing's images
    // stay empty.
    const CalquePtr c = dessin.elements[0].calque();
    ASSERT_TRUE(c);
    EXPECT_EQ(c->tuiles().size(), 12u);  // 4 by 3 tiles
    EXPECT_EQ(c->nom(), "");
    EXPECT_EQ(c->opacite(), 1);
    EXPECT_TRUE(dessin.images.isEmpty());
}

TEST(Pravik, TransparencyOfTheSourceImage)
{
    auto argb = [](int alpha) {
        QImage image(200, 100, QImage::Format_ARGB32);
        image.fill(QColor(200, 30, 30, alpha));
        return image;
    };
    QImage coins = argb(255);
    {
        // The inner block ends the painter before the image is copied into the cases.
        Peintre p(coins);
        p.effacerRect(Rectangle(0, 0, 20, 20));
    }
    QImage pointTransparent = argb(255);
    // A single clear pixel in the middle of 200 by 100 is too little to make the image count as
    // transparent, whereas the cleared 20 by 20 corner above is enough.
    pointTransparent.setPixelColor(100, 50, Qt::transparent);
    QImage opaque(50, 50, QImage::Format_RGB32);
    opaque.fill(Qt::red);

    struct Cas { const char* nom; QImage image; bool attendu; };
    // The limit lies between 249 and 250: a uniform alpha of 250 still passes for opaque, 249 does
    // not.
    const Cas cas[] = {
        {"sans alpha", opaque, false},
        {"alpha 250 partout", argb(250), false},
        {"alpha 249 partout", argb(249), true},
        {"coin transparent", coins, true},
        {"un pixel transparent noyé dans l'échantillon", pointTransparent, false},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        EXPECT_EQ(aDeLaTransparence(c.image), c.attendu);
        // The constructor must reach the same verdict as aDeLaTransparence and choose the
        // background from it.
        EXPECT_EQ(Pravik(c.image, 1).fond, c.attendu ? Fond::transparent : Fond::blanc);
    }
    EXPECT_EQ(fondDepuis("blanc"), Fond::blanc);
    EXPECT_EQ(fondDepuis("transparent"), Fond::transparent);
    // Names are matched with their case, and an unknown one gives no value instead of a default
    // background.
    EXPECT_FALSE(fondDepuis("Blanc"));
}

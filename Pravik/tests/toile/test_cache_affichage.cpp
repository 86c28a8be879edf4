// The canvas's display image on its own: whatever changed, rendered again in
// part or kept in its levels for the brush, it equals the view painted whole
// under the same placement, pixel for pixel, at small zooms, at 100 % and at a
// desktop scale of 150 %.
#include <gtest/gtest.h>

#include <QUuid>
#include <string>

#include "Attente.h"
#include "engine/calques/CalquePeinture.h"
#include "engine/raster/Raster.h"
#include "Pravik/PravikToile/toile/CacheAffichage.h"

using namespace pravik;
using moteur::Couche;
using moteur::Rectangle;

namespace {

constexpr int largeur = 400, hauteur = 300;

// A zoom and a device pixel ratio; the view's origin puts the drawing's
// edges between device pixels.
struct Cas {
    double zoom, dpr;
};
const Cas cas[] = {{0.12, 1}, {0.25, 1}, {1, 1}, {0.25, 1.5}, {1, 1.5}};

std::string nom(const Cas& c) { return "zoom " + std::to_string(c.zoom) + ", scale " + std::to_string(c.dpr); }

moteur::CalquePtr calqueAvecDisque(QRectF disque, QColor couleur)
{
    auto calque = moteur::CalquePeinture::creer(QUuid::createUuid(), largeur, hauteur);
    QImage image = moteur::contexteBitmap(largeur, hauteur);
    {
        moteur::Peintre p(image);
        p.remplirEllipse(Rectangle::depuis(disque), couleur);
    }
    calque->poser(image, Rectangle(0, 0, largeur, hauteur), moteur::ModeFusion::normal);
    return calque;
}

// The tree as the canvas builds it (a root, the sheet, the elements: a blue
// layer, a green shape, a red layer) shown through a cache, whose changes
// reach the cache as the canvas passes them on.
struct Scene {
    explicit Scene(const Cas& c)
    {
        const double z = c.zoom;
        placement = {QSize(320, 240), c.dpr, QTransform(z, 0, 0, -z, 7.3, 240 - 5.6), QColor(Qt::lightGray)};
        for (const auto& noeud : {racine, papier, contenu})
            noeud->setCadre(Rectangle(0, 0, largeur, hauteur));
        racine->ajouter(papier);
        racine->ajouter(contenu);
        papier->setFond(QColor(Qt::white));
        contenu->ajouter(bleu->calque());
        forme->setCadre(Rectangle(40, 30, 120, 90));
        QPainterPath ellipse;
        ellipse.addEllipse(QRectF(0, 0, 120, 90));
        forme->setForme(Couche::Forme{ellipse, QBrush(QColor(30, 160, 60, 200)), std::nullopt});
        contenu->ajouter(forme);
        contenu->ajouter(rouge->calque());
        for (const auto& noeud : {papier, contenu})
            noeud->setObservateur(
                [this](const std::vector<Rectangle>& sales) { signaler(sales, CacheAffichage::Provenance::elements); });
        cache.rendre(placement);
    }

    void signaler(const std::vector<Rectangle>& sales, CacheAffichage::Provenance provenance)
    {
        for (const Rectangle& r : sales)
            cache.salir(placement.versEcran.mapRect(r.versQRectF()).toAlignedRect().adjusted(-1, -1, 1, 1) &
                            QRect(QPoint(0, 0), placement.taille),
                        provenance);
    }

    // A stroke of the brush on `calque` from `de` to `a`, the display image
    // rendered after each of its `pas` steps as a frame would; the first
    // step where it differs from the view painted whole.
    std::optional<std::string> peindre(const moteur::CalquePtr& calque, QPointF de, QPointF a, int pas = 12)
    {
        moteur::Pinceau pinceau;
        pinceau.couleur = moteur::Teinte::rouge();
        pinceau.taille = 24;
        pinceau.opacite = 0.7;
        cache.peindreSur(calque);
        calque->debutTrait(de, 1, pinceau);
        for (int i = 1; i <= pas; ++i) {
            calque->ajouterAuTrait(de + (a - de) * i / double(pas), 1);
            if (const auto d = difference())
                return "step " + std::to_string(i) + ": " + *d;
        }
        calque->finTrait();
        // The finished stroke merges into its tiles a slice at a time.
        const bool fondu = attendreQue([&] {
            return std::ranges::none_of(calque->tuiles(), [](const moteur::Tuile& t) { return t.trait != nullptr; });
        });
        if (!fondu)
            return "the stroke never merged";
        if (const auto d = difference())
            return "merged: " + *d;
        return std::nullopt;
    }

    // The levels made ahead for a stroke on `vise`, band after band as the
    // idle canvas makes them.
    void preparer(const moteur::CalquePtr& vise)
    {
        while (cache.preparer(placement, vise)) {
        }
    }

    // The view painted whole under the placement: a cache of its own, new.
    QImage entiere() const
    {
        CacheAffichage neuf(racine, papier, contenu, {});
        neuf.rendre(placement);
        return neuf.image();
    }

    // The display image rendered as it stands against the view painted
    // whole: the first pixel that differs, with both colours. Reduced more
    // than twice, QPainter's smoothing rounds a run's first pixels by where
    // the run begins: several levels there, where a part left unrendered would
    // show a colour whole.
    std::optional<std::string> difference()
    {
        cache.rendre(placement);
        const QImage montre = cache.image();
        const QImage attendu = entiere();
        if (montre.size() != attendu.size())
            return std::string("another size");
        const int ecart = placement.versEcran.m11() * placement.dpr < 0.5 ? 8 : 0;
        const auto loin = [ecart](QRgb a, QRgb b) {
            return std::abs(qRed(a) - qRed(b)) > ecart || std::abs(qGreen(a) - qGreen(b)) > ecart ||
                   std::abs(qBlue(a) - qBlue(b)) > ecart;
        };
        for (int y = 0; y < montre.height(); ++y)
            for (int x = 0; x < montre.width(); ++x)
                if (loin(montre.pixel(x, y), attendu.pixel(x, y)))
                    return "row " + std::to_string(y) + ", column " + std::to_string(x) + ": shown " +
                           QColor(montre.pixel(x, y)).name().toStdString() + ", whole " +
                           QColor(attendu.pixel(x, y)).name().toStdString();
        return std::nullopt;
    }

    std::shared_ptr<Couche> racine = Couche::creer(), papier = Couche::creer(), contenu = Couche::creer();
    moteur::CalquePtr bleu = calqueAvecDisque(QRectF(60, 50, 240, 200), QColor(40, 120, 200));
    std::shared_ptr<Couche> forme = Couche::creer();
    moteur::CalquePtr rouge = calqueAvecDisque(QRectF(200, 20, 150, 150), QColor(200, 40, 40, 160));
    CacheAffichage::Placement placement;
    CacheAffichage cache{racine, papier, contenu, [this](const std::vector<Rectangle>& sales,
                                                         CacheAffichage::Provenance provenance) {
                             signaler(sales, provenance);
                         }};
};

}  // namespace

TEST(CacheAffichage, WhatChangesInPartOrByPlacementIsShownAsTheViewPaintedWhole)
{
    for (const Cas& c : cas) {
        SCOPED_TRACE(nom(c));
        Scene scene(c);
        EXPECT_EQ(scene.cache.image().size(), QSize(qRound(320 * c.dpr), qRound(240 * c.dpr)));
        // A shape moved, then hidden: its old and new places alone are told.
        scene.forme->setCadre(Rectangle(90, 60, 120, 90));
        ASSERT_FALSE(scene.cache.aJour());
        EXPECT_FALSE(scene.difference()) << *scene.difference();
        EXPECT_TRUE(scene.cache.aJour());
        scene.forme->setCachee(true);
        EXPECT_FALSE(scene.difference()) << *scene.difference();
        // Another origin, zoom and surround: nothing told, all rendered again.
        scene.placement.versEcran = QTransform(c.zoom * 1.3, 0, 0, -c.zoom * 1.3, -20.5, 250);
        scene.placement.fond = QColor(Qt::darkGray);
        EXPECT_FALSE(scene.difference()) << *scene.difference();
        scene.placement.dpr = c.dpr == 1 ? 1.5 : 1;
        EXPECT_FALSE(scene.difference()) << *scene.difference();
    }
}

TEST(CacheAffichage, StrokesOverKeptLevelsAreShownAsTheViewPaintedWhole)
{
    // On the top layer, over a layer below, with and without the levels
    // made ahead; then on the layer below, with a layer and a shape above.
    for (const Cas& c : cas)
        for (const bool prepare : {false, true}) {
            SCOPED_TRACE(nom(c) + (prepare ? ", levels made ahead" : ""));
            Scene scene(c);
            if (prepare)
                scene.preparer(scene.rouge);
            const auto dessus = scene.peindre(scene.rouge, {30, 40}, {370, 260});
            EXPECT_FALSE(dessus) << *dessus;
            const auto dessous = scene.peindre(scene.bleu, {370, 40}, {30, 260});
            EXPECT_FALSE(dessous) << *dessous;
            // The levels kept for the red layer are dropped, and made again.
            const auto retour = scene.peindre(scene.rouge, {200, 10}, {200, 290}, 6);
            EXPECT_FALSE(retour) << *retour;
        }
}

TEST(CacheAffichage, ChangesWhileTheLevelsAreMadeAheadAreShownAsTheViewPaintedWhole)
{
    for (const Cas& c : cas) {
        SCOPED_TRACE(nom(c));
        Scene scene(c);
        // The levels made while idle, then what lies under the painted
        // layer changes before any paint, and they are made again.
        scene.preparer(scene.rouge);
        scene.forme->setCadre(Rectangle(150, 100, 120, 90));
        scene.preparer(scene.rouge);
        EXPECT_FALSE(scene.difference()) << *scene.difference();
        // Made ahead in part only (the first band), when a change under the
        // painted layer comes, then a stroke across the view.
        scene.forme->setCadre(Rectangle(60, 40, 120, 90));
        EXPECT_TRUE(scene.cache.preparer(scene.placement, scene.rouge));
        scene.forme->setCadre(Rectangle(200, 180, 120, 90));
        auto enPartie = scene.peindre(scene.rouge, {20, 280}, {380, 20});
        EXPECT_FALSE(enPartie) << *enPartie;
        // A change under it, then one of its own tiles, between a
        // preparation and the stroke.
        scene.preparer(scene.rouge);
        scene.bleu->calque()->setOpacite(0.5);
        scene.rouge->poser(moteur::contexteBitmap(largeur, hauteur), Rectangle(0, 0, 100, 100),
                           moteur::ModeFusion::copie);
        auto trait = scene.peindre(scene.rouge, {20, 150}, {380, 150});
        EXPECT_FALSE(trait) << *trait;
        // The painted layer faded: it no longer composes in two passes.
        scene.rouge->calque()->setOpacite(0.4);
        trait = scene.peindre(scene.rouge, {20, 20}, {380, 280});
        EXPECT_FALSE(trait) << *trait;

        // Levels made for a layer yet to come on top, then that layer added
        // empty and painted.
        scene.preparer(nullptr);
        auto nouveau = moteur::CalquePeinture::creer(QUuid::createUuid(), largeur, hauteur);
        scene.contenu->ajouter(nouveau->calque());
        trait = scene.peindre(nouveau, {50, 250}, {350, 50});
        EXPECT_FALSE(trait) << *trait;
        // Made ahead under one placement, painted under another.
        scene.preparer(nouveau);
        scene.placement.versEcran.translate(3.5, -2.25);
        trait = scene.peindre(nouveau, {50, 50}, {350, 250});
        EXPECT_FALSE(trait) << *trait;
    }
}

TEST(CacheAffichage, AnObjectDraggedOverKeptLevelsIsShownAsTheViewPaintedWhole)
{
    for (const Cas& c : cas) {
        SCOPED_TRACE(nom(c));
        Scene scene(c);
        scene.cache.deplacer(scene.forme);
        for (int pas = 0; pas < 6; ++pas) {
            scene.forme->setCadre(Rectangle(40 + 37 * pas, 30 + 21 * pas, 120, 90));
            const auto d = scene.difference();
            EXPECT_FALSE(d) << "step " << pas << ": " << *d;
        }
        // Brought to the front, which only the cache hears of: the level
        // under it now holds the red layer.
        scene.contenu->ajouter(scene.forme);
        EXPECT_FALSE(scene.difference()) << *scene.difference();
        scene.forme->setCadre(Rectangle(200, 40, 120, 90));
        EXPECT_FALSE(scene.difference()) << *scene.difference();
        // A change under it, then it leaves the drawing.
        scene.bleu->calque()->setCachee(true);
        EXPECT_FALSE(scene.difference()) << *scene.difference();
        scene.forme->retirerDuParent();
        EXPECT_FALSE(scene.difference()) << *scene.difference();
    }
}

// A level copied from another keeps the pixels and the areas to render again
// it had when copied, whichever of the two is rendered first, and whether
// part of it or all of it is to render again.
TEST(Niveau, ACopyKeepsItsPixelsWhicheverLevelIsRenderedFirst)
{
    const QImage modele = moteur::contexteBitmap(64, 48);
    const QRgb rouge = qRgb(200, 40, 40), bleu = qRgb(40, 40, 200);
    const auto aRendre = [&](Niveau& niveau) { return niveau.preparer(modele).boundingRect(); };
    for (const QRect sale : {QRect(0, 0, 16, 16), modele.rect()})
        for (const bool copieDAbord : {false, true}) {
            SCOPED_TRACE(std::string(sale == modele.rect() ? "all" : "part") + " to render again, "
                         + (copieDAbord ? "the copy" : "the source") + " rendered first");
            Niveau source;
            source.preparer(modele);
            source.image().fill(rouge);
            source.rendu(modele.rect());
            source.ajouter(sale);
            Niveau copie;
            copie.copier(source);
            Niveau& rendu = copieDAbord ? copie : source;
            Niveau& garde = copieDAbord ? source : copie;

            EXPECT_EQ(aRendre(rendu), sale);
            if (sale != modele.rect())
                EXPECT_EQ(rendu.image().pixel(40, 30), rouge);
            rendu.image().fill(bleu);
            rendu.rendu(modele.rect());
            EXPECT_EQ(aRendre(garde), sale);
            EXPECT_EQ(garde.image().pixel(40, 30), rouge);
            EXPECT_EQ(aRendre(rendu), QRect());
            EXPECT_EQ(rendu.image().pixel(40, 30), bleu);
        }
}

#include <gtest/gtest.h>

#include <QColorSpace>
#include <QPainter>
#include <QRandomGenerator>
#include <atomic>
#include <functional>
#include <latch>
#include <optional>
#include <set>
#include <utility>
#include <vector>
#include <thread>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "AffiniteRestreinte.h"
#include "engine/affichage/Couche.h"
#include "engine/socle/FilePrincipale.h"
#include "engine/socle/Parallele.h"
#include "engine/affichage/Peintre.h"
#include "engine/affichage/Reductions.h"
#include "engine/socle/Rectangle.h"
#include "engine/raster/Raster.h"

using namespace moteur;

TEST(Rectangle, RulesOfYUpRectangles)
{
    const Rectangle a(0, 0, 10, 10);
    // Containment excludes the right and top edges.
    EXPECT_TRUE(a.contient(QPointF(0, 0)));
    EXPECT_TRUE(a.contient(QPointF(9.99, 9.99)));
    EXPECT_FALSE(a.contient(QPointF(10, 5)));
    EXPECT_FALSE(a.contient(QPointF(5, 10)));
    // Disjoint rectangles intersect in the null rectangle; touching ones in an empty one.
    EXPECT_TRUE(a.intersection(Rectangle(20, 20, 5, 5)).estNul());
    EXPECT_FALSE(a.intersection(Rectangle(10, 0, 5, 5)).estNul());
    EXPECT_TRUE(a.intersection(Rectangle(10, 0, 5, 5)).estVide());
    EXPECT_FALSE(a.coupe(Rectangle(10, 0, 5, 5)));
    // A union ignores the null rectangle.
    EXPECT_EQ(Rectangle::nul().reunion(a), a);
    EXPECT_EQ(a.reunion(Rectangle(-5, 20, 1, 1)), Rectangle(-5, 0, 15, 21));
    EXPECT_EQ(Rectangle::entre(QPointF(4, 9), QPointF(1, 2)), Rectangle(1, 2, 3, 7));
    EXPECT_EQ(Rectangle(0.5, 0.2, 1, 1).entier(), Rectangle(0, 0, 2, 2));
    EXPECT_EQ(a.agrandi(2, 3), Rectangle(-2, -3, 14, 16));
}

TEST(Peintre, DrawsYUpWithUprightImages)
{
    QImage cible = contexteBitmap(4, 3);
    QImage image = contexteBitmap(1, 2);
    ecrirePixel(image, 0, 1, {0, 0, 255, 255});  // top pixel blue
    ecrirePixel(image, 0, 0, {0, 255, 0, 255});  // bottom pixel green
    {
        Peintre p(cible);
        p.remplirRect(Rectangle(0, 0, 1, 1), QColor(255, 0, 0));
        p.dessinerImage(image, Rectangle(3, 1, 1, 2));
    }
    EXPECT_EQ(lirePixel(cible, 0, 0), (Pixel{255, 0, 0, 255}));
    EXPECT_EQ(lirePixel(cible, 3, 2), (Pixel{0, 0, 255, 255}));  // not mirrored
    EXPECT_EQ(lirePixel(cible, 3, 1), (Pixel{0, 255, 0, 255}));
}

TEST(Peintre, DashesAreInPixelsAndDestinationOutErases)
{
    QImage cible = contexteBitmap(40, 4);
    {
        Peintre p(cible);
        p.lissage(false);
        StyleTrait style;
        style.largeur = 4;
        style.tirets = {10, 10};
        QPainterPath ligne(QPointF(0, 2));
        ligne.lineTo(40, 2);
        p.tracer(ligne, style);
    }
    // 10 pixels on, 10 off, whatever the width.
    EXPECT_EQ(lirePixel(cible, 5, 2).a, 255);
    EXPECT_EQ(lirePixel(cible, 15, 2).a, 0);
    EXPECT_EQ(lirePixel(cible, 25, 2).a, 255);
    {
        Peintre p(cible);
        p.fusion(ModeFusion::destinationHors);
        p.alpha(0.3);  // alpha still scales what destination-out removes
        p.remplirRect(Rectangle(0, 0, 40, 4), Qt::black);
    }
    EXPECT_NEAR(lirePixel(cible, 5, 2).a, 178, 1);
}

// One painter stroking in turn with styles that differ in one thing each
// (width alone, colour, caps, dashes whose pixel lengths hang on the width)
// draws each as a painter made for it alone would.
TEST(Peintre, StrokesInTurnFollowEachStyle)
{
    const auto style = [](QColor couleur, double largeur, Qt::PenCapStyle bouts, std::vector<double> tirets) {
        StyleTrait s;
        s.couleur = couleur;
        s.largeur = largeur;
        s.bouts = bouts;
        s.tirets = std::move(tirets);
        return s;
    };
    const StyleTrait styles[] = {
        style(Qt::red, 3, Qt::FlatCap, {}),
        style(Qt::red, 7.5, Qt::FlatCap, {}),
        style(Qt::blue, 7.5, Qt::FlatCap, {}),
        style(Qt::blue, 7.5, Qt::RoundCap, {}),
        style(Qt::blue, 4, Qt::RoundCap, {6, 4}),
        style(Qt::blue, 8, Qt::RoundCap, {6, 4}),
        style(Qt::blue, 2, Qt::RoundCap, {}),
    };
    const auto ligne = [](std::size_t n) {
        QPainterPath chemin(QPointF(6, 8 + 16 * double(n)));
        chemin.quadTo(QPointF(40, 20 + 16 * double(n)), QPointF(90, 6 + 16 * double(n)));
        return chemin;
    };
    const int hauteur = int(std::size(styles)) * 16 + 8;
    QImage ensemble = contexteBitmap(100, hauteur), chacun = contexteBitmap(100, hauteur);
    {
        Peintre p(ensemble);
        for (std::size_t n = 0; n < std::size(styles); ++n)
            p.tracer(ligne(n), styles[n]);
    }
    for (std::size_t n = 0; n < std::size(styles); ++n) {
        Peintre p(chacun);
        p.tracer(ligne(n), styles[n]);
    }
    EXPECT_EQ(ensemble, chacun);
}

TEST(Couche, RendersTreeWithGroupOpacityAndHiddenNodes)
{
    auto racine = Couche::creer();
    racine->setCadre(Rectangle(0, 0, 4, 4));
    auto rouge = Couche::creer();
    rouge->setCadre(Rectangle(0, 0, 2, 2));
    rouge->setFond(QColor(255, 0, 0));
    auto bleu = Couche::creer();
    bleu->setCadre(Rectangle(1, 1, 2, 2));
    bleu->setFond(QColor(0, 0, 255));
    racine->ajouter(rouge);
    racine->ajouter(bleu);

    QImage image = racine->rendreEnImage(4, 4);
    EXPECT_EQ(lirePixel(image, 0, 0), (Pixel{255, 0, 0, 255}));
    EXPECT_EQ(lirePixel(image, 1, 1), (Pixel{0, 0, 255, 255}));  // later child on top
    EXPECT_EQ(lirePixel(image, 3, 3).a, 0);

    // Group opacity: the overlap shows blue at half strength, not red through blue.
    racine->setOpacite(0.5);
    image = racine->rendreEnImage(4, 4);
    EXPECT_NEAR(lirePixel(image, 1, 1).b, 128, 1);
    EXPECT_EQ(lirePixel(image, 1, 1).r, 0);

    bleu->setCachee(true);
    image = racine->rendreEnImage(4, 4);
    EXPECT_NEAR(lirePixel(image, 1, 1).r, 128, 1);
}

// A root holding a group, which holds a leaf, and a neighbour of the group.
struct ArbreObserve {
    ArbreObserve()
    {
        racine->setCadre(Rectangle(0, 0, 100, 100));
        groupe->setCadre(Rectangle(10, 20, 50, 50));
        feuille->setCadre(Rectangle(5, 5, 4, 4));
        voisine->setCadre(Rectangle(0, 0, 3, 3));
        groupe->ajouter(feuille);
        racine->ajouter(groupe);
        racine->ajouter(voisine);
    }
    std::shared_ptr<Couche> racine = Couche::creer(), groupe = Couche::creer(), feuille = Couche::creer(),
                            voisine = Couche::creer();
};

TEST(Couche, EachObserverHearsOfItsSubtreeInItsOwnCoordinatesOncePerBatch)
{
    ArbreObserve arbre;
    auto& [racine, groupe, feuille, voisine] = arbre;

    std::vector<std::vector<Rectangle>> appels, appelsGroupe;
    racine->setObservateur([&](const std::vector<Rectangle>& r) { appels.push_back(r); });
    groupe->setObservateur([&](const std::vector<Rectangle>& r) { appelsGroupe.push_back(r); });
    feuille->setOpacite(0.5);
    ASSERT_EQ(appels.size(), 1u);
    EXPECT_EQ(appels[0], std::vector<Rectangle>{Rectangle(15, 25, 4, 4)});
    ASSERT_EQ(appelsGroupe.size(), 1u);
    EXPECT_EQ(appelsGroupe[0], std::vector<Rectangle>{Rectangle(5, 5, 4, 4)});

    appels.clear();
    appelsGroupe.clear();
    {
        Lot lot;
        feuille->setCachee(true);
        groupe->setOpacite(0.2);
        voisine->setCachee(true);  // outside the group: only the root hears of it
        EXPECT_TRUE(appels.empty());
    }
    ASSERT_EQ(appels.size(), 1u);
    EXPECT_EQ(appels[0].size(), 3u);
    ASSERT_EQ(appelsGroupe.size(), 1u);
    EXPECT_EQ(appelsGroupe[0].size(), 2u);
}

TEST(Couche, ChangesAnObserverMakesWhileABatchIsToldAreHeardInTheirOwnBatchOnce)
{
    // The group, which hears alone, answers each change of the leaf by
    // showing or hiding the neighbour in a batch of its own; batch after
    // batch, the root hears of exactly what each one changed.
    ArbreObserve arbre;
    auto& [racine, groupe, feuille, voisine] = arbre;
    std::vector<std::vector<Rectangle>> appels;
    racine->setObservateur([&](const std::vector<Rectangle>& r) { appels.push_back(r); });
    groupe->setObservateur(
        [&voisine](const std::vector<Rectangle>&) {
            Lot lot;
            voisine->setCachee(!voisine->cachee());
        },
        true);
    const Rectangle cadreVoisine(0, 0, 3, 3);
    for (int tour = 1; tour <= 3; ++tour) {
        SCOPED_TRACE(tour);
        appels.clear();
        {
            Lot lot;
            feuille->setOpacite(0.2 * tour);
        }
        EXPECT_EQ(appels, std::vector<std::vector<Rectangle>>{{cadreVoisine}});
        appels.clear();
        {
            Lot lot;
            voisine->setOpacite(0.2 * tour);
            voisine->setOpacite(0.1 * tour);
        }
        EXPECT_EQ(appels, (std::vector<std::vector<Rectangle>>{{cadreVoisine, cadreVoisine}}));
    }
}

TEST(Couche, AnObserverThatHearsAloneKeepsItsSubtreeFromTheObserversAbove)
{
    ArbreObserve arbre;
    auto& [racine, groupe, feuille, voisine] = arbre;

    std::vector<Rectangle> racineEntend, groupeEntend;
    const auto ecouter = [](std::vector<Rectangle>& dans) {
        return [&dans](const std::vector<Rectangle>& r) { dans.insert(dans.end(), r.begin(), r.end()); };
    };
    racine->setObservateur(ecouter(racineEntend));
    groupe->setObservateur(ecouter(groupeEntend), true);
    for (const bool enLot : {false, true}) {
        SCOPED_TRACE(enLot);
        racineEntend.clear();
        groupeEntend.clear();
        {
            std::optional<Lot> lot;
            if (enLot)
                lot.emplace();
            feuille->setOpacite(enLot ? 0.5 : 0.4);  // inside the group
            groupe->setOpacite(enLot ? 0.7 : 0.6);   // the group itself
            voisine->setOpacite(enLot ? 0.2 : 0.3);  // beside it
        }
        EXPECT_EQ(groupeEntend, (std::vector<Rectangle>{Rectangle(5, 5, 4, 4), Rectangle(0, 0, 50, 50)}));
        EXPECT_EQ(racineEntend, std::vector<Rectangle>{Rectangle(0, 0, 3, 3)});
    }

    // Without an observer the group hides nothing.
    racineEntend.clear();
    groupe->setObservateur({}, true);
    feuille->setCachee(true);
    EXPECT_EQ(racineEntend, std::vector<Rectangle>{Rectangle(15, 25, 4, 4)});
}

TEST(Couche, AnObserverOfAMovedNodeHearsWhereItWasInTheCoordinatesItIsToldIn)
{
    // The group's own coordinates move with its frame: told after the batch,
    // its observer hears of the place the group left (and of the leaf
    // changed before the move) in the group's new coordinates, as it reads them.
    ArbreObserve arbre;
    auto& [racine, groupe, feuille, voisine] = arbre;
    std::vector<Rectangle> dansLaRacine;
    groupe->setObservateur(
        [&dansLaRacine, &groupe = *groupe](const std::vector<Rectangle>& sales) {
            for (const Rectangle& r : sales)
                dansLaRacine.push_back(r.decale(groupe.cadre().x, groupe.cadre().y));
        },
        true);
    for (const bool enLot : {false, true}) {
        SCOPED_TRACE(enLot);
        groupe->setCadre(Rectangle(10, 20, 50, 50));
        dansLaRacine.clear();
        {
            std::optional<Lot> lot;
            if (enLot)
                lot.emplace();
            feuille->setOpacite(enLot ? 0.5 : 0.4);
            groupe->setCadre(Rectangle(40, 30, 50, 50));
        }
        EXPECT_EQ(dansLaRacine, (std::vector<Rectangle>{Rectangle(15, 25, 4, 4), Rectangle(10, 20, 50, 50),
                                                         Rectangle(40, 30, 50, 50)}));
    }
}

TEST(Couche, AttachingOrDetachingANodeThatShowsNothingReportsNothing)
{
    QImage transparente(8, 8, QImage::Format_ARGB32_Premultiplied);
    transparente.fill(Qt::transparent);
    QImage opaque = transparente;
    opaque.setPixelColor(7, 7, Qt::red);  // the last pixel, where a scan ends
    // Rows of 4400 bytes, read in blocks: a whole one and a shorter one.
    QImage large(1100, 3, QImage::Format_ARGB32_Premultiplied);
    large.fill(Qt::transparent);
    QImage largeOpaque = large;
    largeOpaque.setPixelColor(1099, 2, Qt::red);
    QImage brute(8, 8, QImage::Format_ARGB32);  // not premultiplied: not read, taken as showing
    brute.fill(Qt::transparent);
    std::shared_ptr<QImage> vivante;  // contents read in place, fresh for each case
    const auto enfant = [](const QImage& contenu) {
        auto c = Couche::creer();
        c->setCadre(Rectangle(0, 0, 8, 8));
        c->setContenu(contenu);
        return c;
    };
    struct Cas {
        const char* quoi;
        std::function<void(Couche&)> preparer;
        bool signale;
    };
    const Cas cas[] = {
        {"no contents", [](Couche&) {}, false},
        {"transparent contents", [&](Couche& c) { c.setContenu(transparente); }, false},
        {"one pixel shows", [&](Couche& c) { c.setContenu(opaque); }, true},
        {"wide transparent contents", [&](Couche& c) { c.setContenu(large); }, false},
        {"wide contents, the last pixel shows", [&](Couche& c) { c.setContenu(largeOpaque); }, true},
        {"hidden", [&](Couche& c) { c.setContenu(opaque); c.setCachee(true); }, false},
        {"faded out", [&](Couche& c) { c.setContenu(opaque); c.setOpacite(0); }, false},
        {"unpremultiplied", [&](Couche& c) { c.setContenu(brute); }, true},
        {"background", [](Couche& c) { c.setFond(QColor(Qt::white)); }, true},
        {"empty children", [&](Couche& c) { c.ajouter(Couche::creer()); c.ajouter(enfant(transparente)); }, false},
        {"a grandchild shows", [&](Couche& c) { c.ajouter(Couche::creer()); c.enfants()[0]->ajouter(enfant(opaque)); },
         true},
        {"a child only hidden", [&](Couche& c) { c.ajouter(enfant(opaque)); c.enfants()[0]->setCachee(true); }, false},
        {"a child with a shape",
         [&](Couche& c) {
             QPainterPath carre;
             carre.addRect(1, 1, 2, 2);
             c.ajouter(Couche::creer());
             c.enfants()[0]->setForme(Couche::Forme{carre, QBrush(Qt::red), std::nullopt});
         },
         true},
        {"known transparent", [&](Couche& c) { c.setContenuVivant(vivante); c.savoirTransparent(); }, false},
        {"known transparent, then drawn on",
         [&](Couche& c) {
             c.setContenuVivant(vivante);
             c.savoirTransparent();
             QPainter(vivante.get()).fillRect(0, 0, 1, 1, Qt::red);
         },
         true},
        {"known transparent, then replaced",
         [&](Couche& c) { c.setContenu(transparente); c.savoirTransparent(); c.setContenu(opaque); }, true},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.quoi);
        vivante = std::make_shared<QImage>(transparente.copy());
        auto racine = Couche::creer();
        racine->setCadre(Rectangle(0, 0, 100, 100));
        std::vector<Rectangle> sales;
        racine->setObservateur([&](const std::vector<Rectangle>& r) { sales.insert(sales.end(), r.begin(), r.end()); });
        auto noeud = Couche::creer();
        noeud->setCadre(Rectangle(10, 20, 8, 8));
        c.preparer(*noeud);
        const std::vector<Rectangle> attendu =
            c.signale ? std::vector<Rectangle>{Rectangle(10, 20, 8, 8)} : std::vector<Rectangle>{};
        racine->ajouter(noeud);
        EXPECT_EQ(sales, attendu) << "attached";
        sales.clear();
        noeud->retirerDuParent();
        EXPECT_EQ(sales, attendu) << "detached";
    }

    // Known transparent, then drawn on: drawn as it is now.
    auto noeud = Couche::creer();
    noeud->setCadre(Rectangle(0, 0, 8, 8));
    vivante = std::make_shared<QImage>(transparente.copy());
    noeud->setContenuVivant(vivante);
    noeud->savoirTransparent();
    EXPECT_EQ(noeud->rendreEnImage(8, 8), transparente);
    QPainter(vivante.get()).fillRect(0, 0, 8, 8, Qt::red);
    EXPECT_EQ(noeud->rendreEnImage(8, 8).pixelColor(4, 4), QColor(Qt::red));
}

TEST(Couche, ContentsReplacedOrNodeDetachedReportOnlyTheRowsSaidToChange)
{
    auto racine = Couche::creer();
    racine->setCadre(Rectangle(0, 0, 100, 100));
    auto noeud = Couche::creer();
    noeud->setCadre(Rectangle(10, 20, 8, 8));
    noeud->setFond(QColor(Qt::white));
    racine->ajouter(noeud);
    std::vector<Rectangle> sales;
    racine->setObservateur([&](const std::vector<Rectangle>& r) { sales.insert(sales.end(), r.begin(), r.end()); });

    QImage image(8, 8, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::red);
    // Across the frame, so that the repaint resamples the image as the whole
    // view does.
    noeud->setContenu(image, Rectangle(2, 2, 3, 3));
    EXPECT_EQ(sales, std::vector<Rectangle>{Rectangle(10, 22, 8, 3)});
    sales.clear();
    noeud->setContenu(image, Rectangle::nul());
    EXPECT_TRUE(sales.empty());
    noeud->retirerDuParent(Rectangle(-4, -1, 6, 3));  // clipped to the frame
    EXPECT_EQ(sales, std::vector<Rectangle>{Rectangle(10, 20, 8, 2)});
    EXPECT_TRUE(racine->enfants().empty());
}

// A view repainted in parts shows what it shows painted whole: a scaled
// image's pixels do not depend on where the repainted area begins, across
// its columns or its rows, magnified or reduced (down to the 12 % of a
// large drawing at fit, where QPainter's own sampling would give a pixel
// coarser or finer weights by where its painted run began), smoothed or
// not. Noise shows any difference in the sampling.
TEST(Couche, ScaledContentsShowTheSamePixelsWhereverTheRepaintBegins)
{
    QImage bruit(256, 256, QImage::Format_ARGB32_Premultiplied);
    std::uint32_t graine = 1;
    for (int y = 0; y < bruit.height(); ++y)
        for (int x = 0; x < bruit.width(); ++x) {
            graine = graine * 1664525 + 1013904223;
            bruit.setPixel(x, y, qRgb(graine >> 24, (graine >> 16) & 255, (graine >> 8) & 255));
        }
    auto racine = Couche::creer();
    auto tuile = Couche::creer();
    tuile->setCadre(Rectangle(0, 0, 256, 256));
    tuile->setContenu(bruit);
    racine->ajouter(tuile);
    for (const bool proche : {false, true})
        for (const double zoom : {0.12, 0.33, 0.44, 0.5, 0.67, 0.83, 1.2, 2.7}) {
            SCOPED_TRACE(std::to_string(zoom) + (proche ? ", nearest" : ""));
            tuile->setFiltreProche(proche);
            const int cote = int(std::ceil(256 * zoom)) + 40;
            // Drawn from 17.37, 9.61: edges between device pixels.
            const auto rendre = [&](const QRect& zone) {
                QImage image(cote, cote, QImage::Format_RGB32);
                image.fill(Qt::black);
                QPainter p(&image);
                p.setClipRect(zone);
                p.setRenderHint(QPainter::SmoothPixmapTransform);
                p.setTransform(QTransform(zoom, 0, 0, -zoom, 17.37, 9.61 + 256 * zoom));
                racine->rendre(p, Rectangle(0, 0, 256, 256));
                return image;
            };
            const QImage entier = rendre(QRect(0, 0, cote, cote));
            for (int debut = 18; debut < cote - 20; debut += 7)
                for (const QRect& zone : {QRect(debut, 0, cote, cote), QRect(0, debut, cote, cote),
                                          QRect(debut, debut / 2, 9, cote)}) {
                    const QImage partie = rendre(zone);
                    const QRect dedans = zone & partie.rect();
                    for (int y = dedans.top(); y <= dedans.bottom(); ++y) {
                        const auto* montre = reinterpret_cast<const QRgb*>(partie.constScanLine(y));
                        const auto* attendu = reinterpret_cast<const QRgb*>(entier.constScanLine(y));
                        for (int x = dedans.left(); x <= dedans.right(); ++x)
                            ASSERT_EQ(montre[x], attendu[x])
                                << "at " << x << "," << y << ", repainted from " << zone.x() << "," << zone.y();
                    }
                }
        }
}

// Each pixel of a halved copy is the rounded average of the 2 by 2 it
// covers, channel by channel, an odd last row or column averaged with
// itself; the copy halved again likewise, at widths that leave pairs over
// after whole groups of four, and none.
TEST(Reductions, EachPixelIsTheRoundedAverageOfTheFourItCovers)
{
    const auto moitieAttendue = [](const QImage& image) {
        QImage moitie((image.width() + 1) / 2, (image.height() + 1) / 2, image.format());
        for (int y = 0; y < moitie.height(); ++y)
            for (int x = 0; x < moitie.width(); ++x) {
                const int xs[] = {2 * x, std::min(2 * x + 1, image.width() - 1)};
                const int ys[] = {2 * y, std::min(2 * y + 1, image.height() - 1)};
                quint32 pixel = 0;
                for (int decalage = 0; decalage < 32; decalage += 8) {
                    int somme = 2;
                    for (const int ya : ys)
                        for (const int xa : xs)
                            somme += int(image.pixel(xa, ya) >> decalage & 0xFF);
                    pixel |= quint32(somme / 4) << decalage;
                }
                moitie.setPixel(x, y, pixel);
            }
        return moitie;
    };
    QRandomGenerator hasard(7);
    for (const QSize taille : {QSize(37, 23), QSize(64, 5), QSize(18, 18), QSize(3, 1)}) {
        QImage image(taille, QImage::Format_ARGB32_Premultiplied);
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const int alpha = int(hasard.bounded(256));
                image.setPixel(x, y, qRgba(int(hasard.bounded(alpha + 1)), int(hasard.bounded(alpha + 1)),
                                           int(hasard.bounded(alpha + 1)), alpha));
            }
        const Reductions reductions;
        const QImage une = moitieAttendue(image);
        EXPECT_EQ(reductions.niveau(image, 1), une) << taille.width() << " by " << taille.height();
        EXPECT_EQ(reductions.niveau(image, 2), moitieAttendue(une)) << taille.width() << " by " << taille.height();
    }
}

// Far out, contents show the average of the pixels each device pixel covers
// (not a sample of them, which would show the stripes as black), odd sizes
// included, and what is written into them in place shows at the next paint.
TEST(Couche, ContentsFarOutShowTheAverageOfThePixelsTheyCover)
{
    for (const int cote : {256, 250}) {
        // A white column every four: a quarter of white.
        auto rayures = std::make_shared<QImage>(cote, cote, QImage::Format_ARGB32_Premultiplied);
        for (int y = 0; y < cote; ++y)
            for (int x = 0; x < cote; ++x)
                rayures->setPixel(x, y, x % 4 ? qRgb(0, 0, 0) : qRgb(255, 255, 255));
        auto racine = Couche::creer();
        auto tuile = Couche::creer();
        tuile->setCadre(Rectangle(0, 0, cote, cote));
        tuile->setContenuVivant(rayures);
        racine->ajouter(tuile);
        // The grey levels of the device pixels inside the tile, but for the
        // last two, which an odd size's last column and row, averaged with
        // themselves, reach into.
        const auto niveaux = [&](double zoom) {
            const int pixels = int(cote * zoom);
            QImage image(pixels, pixels, QImage::Format_RGB32);
            image.fill(Qt::red);
            QPainter p(&image);
            p.setTransform(QTransform(zoom, 0, 0, -zoom, 0, cote * zoom));
            racine->rendre(p, Rectangle(0, 0, cote, cote));
            std::set<int> vus;
            for (int y = 0; y < pixels - 2; ++y)
                for (int x = 0; x < pixels - 2; ++x)
                    vus.insert(qRed(image.pixel(x, y)) == qBlue(image.pixel(x, y)) ? qRed(image.pixel(x, y)) : -1);
            return vus;
        };
        const auto moyenne = [&](double zoom) {
            SCOPED_TRACE(std::to_string(cote) + " pixels at " + std::to_string(zoom));
            const auto vus = niveaux(zoom);
            ASSERT_FALSE(vus.empty());
            EXPECT_GE(*vus.begin(), 63);
            EXPECT_LE(*vus.rbegin(), 65);
        };
        for (const double zoom : {0.25, 0.125, 1.0 / 16})
            moyenne(zoom);
        // Contents made at another scale than the node's stand in for the
        // ones being made (an object's picture after a zoom): drawn as they
        // are, over the whole frame. Once made again, the average shows again.
        tuile->setEchelleContenu(2);
        EXPECT_FALSE(niveaux(0.125).contains(-1));
        tuile->setContenu(rayures->copy());
        moyenne(0.125);
        tuile->setContenuVivant(rayures);
        rayures->fill(Qt::white);
        tuile->contenuChange(Rectangle(0, 0, cote, cote));
        EXPECT_EQ(niveaux(0.25), std::set<int>{255});
    }
}

// Drawn over pixels of another colour space, a tree converts its background,
// shape and contents colours, and converts new contents anew.
TEST(Couche, ConvertsColoursAndContentsWhenAsked)
{
    const QColorTransform versP3 =
        QColorSpace(QColorSpace::SRgb).transformationToColorSpace(QColorSpace(QColorSpace::DisplayP3));
    auto racine = Couche::creer();
    racine->setCadre(Rectangle(0, 0, 30, 10));
    auto fond = Couche::creer(), contenu = Couche::creer(), forme = Couche::creer();
    for (const auto& [couche, x] : {std::pair{fond, 0}, std::pair{contenu, 10}, std::pair{forme, 20}}) {
        couche->setCadre(Rectangle(x, 0, 10, 10));
        racine->ajouter(couche);
    }
    const QColor rouge(255, 0, 0), bleu(0, 0, 255);
    fond->setFond(rouge);
    QImage image = contexteBitmap(10, 10);
    image.fill(rouge);
    contenu->setContenu(image);
    QPainterPath carre;
    carre.addRect(0, 0, 10, 10);
    forme->setForme(Couche::Forme{carre, QBrush(rouge), std::nullopt});

    const auto rendre = [&] {
        QImage cible = contexteBitmap(30, 10);
        QPainter p(&cible);
        p.setTransform(QTransform(1, 0, 0, -1, 0, 10));
        racine->rendre(p, Rectangle(0, 0, 30, 10), &versP3);
        return cible;
    };
    const auto proche = [](Pixel p, const QColor& c) {
        return std::abs(p.r - c.red()) <= 1 && std::abs(p.v - c.green()) <= 1 && std::abs(p.b - c.blue()) <= 1;
    };
    QImage rendu = rendre();
    for (int x : {5, 15, 25})
        EXPECT_TRUE(proche(lirePixel(rendu, x, 5), versP3.map(rouge))) << x;
    EXPECT_FALSE(proche(lirePixel(rendu, 5, 5), rouge));

    image.fill(bleu);
    contenu->setContenu(image);
    rendu = rendre();
    EXPECT_TRUE(proche(lirePixel(rendu, 15, 5), versP3.map(bleu)));
}

TEST(Couche, ShapeIsDrawnOverContentsWithDashesAndMayOverflowItsFrame)
{
    auto racine = Couche::creer();
    racine->setCadre(Rectangle(0, 0, 40, 10));
    auto forme = Couche::creer();
    forme->setCadre(Rectangle(0, 0, 20, 10));
    forme->setFond(QColor(0, 0, 255));
    racine->ajouter(forme);

    std::vector<Rectangle> sales;
    racine->setObservateur([&](const std::vector<Rectangle>& r) { sales.insert(sales.end(), r.begin(), r.end()); });
    // A dashed line that runs past the node's frame, with a phase.
    StyleTrait trait;
    trait.couleur = QColor(255, 0, 0);
    trait.largeur = 4;
    trait.tirets = {10, 10};
    trait.phaseTirets = 5;
    QPainterPath ligne(QPointF(0, 5));
    ligne.lineTo(40, 5);
    forme->setForme(Couche::Forme{ligne, std::nullopt, trait});
    // The dirty area covers the overflowing stroke, not only the frame.
    ASSERT_FALSE(sales.empty());
    EXPECT_GE(sales.back().maxX(), 40);

    QImage image = racine->rendreEnImage(40, 10);
    EXPECT_EQ(lirePixel(image, 2, 5), (Pixel{255, 0, 0, 255}));   // first dash, shortened by the phase
    EXPECT_EQ(lirePixel(image, 8, 5), (Pixel{0, 0, 255, 255}));   // the gap shows the contents
    EXPECT_EQ(lirePixel(image, 22, 5), (Pixel{255, 0, 0, 255}));  // beyond the frame
    EXPECT_EQ(lirePixel(image, 2, 0), (Pixel{0, 0, 255, 255}));   // off the line

    // A fill with any brush, under the stroke. Changing the shape reports
    // only where the old and the new one lie, not the whole frame.
    QPainterPath carre;
    carre.addRect(0, 0, 4, 4);
    sales.clear();
    forme->setForme(Couche::Forme{carre, QBrush(QColor(0, 255, 0)), std::nullopt});
    EXPECT_EQ(sales, (std::vector<Rectangle>{{-3, 2, 46, 6}, {-1, -1, 6, 6}}));
    image = racine->rendreEnImage(40, 10);
    EXPECT_EQ(lirePixel(image, 1, 1), (Pixel{0, 255, 0, 255}));
    EXPECT_EQ(lirePixel(image, 22, 5).a, 0);  // the old stroke is gone

    forme->setEchelleContenu(2.5);
    EXPECT_EQ(forme->echelleContenu(), 2.5);
}

// A device whose origin lies at `coin` (logical units) of the image it
// paints into, as a widget's does in its window's buffer.
class DansUneFenetre final : public QPaintDevice {
public:
    DansUneFenetre(QImage& image, QPoint coin) : image_(image), coin_(coin) {}
    QPaintEngine* paintEngine() const override { return image_.paintEngine(); }

protected:
    QPaintDevice* redirected(QPoint* decalage) const override
    {
        *decalage = -coin_;
        return &image_;
    }
    int metric(PaintDeviceMetric m) const override
    {
        switch (m) {
        case PdmWidth: return image_.width();
        case PdmHeight: return image_.height();
        case PdmDepth: return image_.depth();
        case PdmDpiX: return image_.logicalDpiX();
        case PdmDpiY: return image_.logicalDpiY();
        case PdmDevicePixelRatio: return int(image_.devicePixelRatio());
        case PdmDevicePixelRatioScaled: return int(image_.devicePixelRatio() * devicePixelRatioFScale());
        default: return QPaintDevice::metric(m);
        }
    }

private:
    QImage& image_;
    QPoint coin_;
};

// A shape painted with a conversion is kept as pixels and blitted again
// while it only moves: after a move, by whole or part pixels, at a scale,
// on a device with its own pixel ratio and on one placed inside another, it
// shows the pixels it shows drawn afresh.
TEST(Couche, AMovedShapeShowsThePixelsItShowsDrawnAfresh)
{
    struct Cas {
        QPointF deplacement;
        double echelle, ratio;
        QPoint coin;
    };
    const QColorTransform identite;
    StyleTrait trait;
    trait.couleur = QColor(20, 120, 250);
    trait.largeur = 1.5;
    trait.tirets = {5, 4};
    for (const Cas& cas : {Cas{{3, -2}, 1, 1, {}}, Cas{{0.5, 0.25}, 1, 1, {}}, Cas{{7, 1}, 1.5, 1, {}},
                           Cas{{2.5, 3}, 1, 2, {}}, Cas{{3, -2}, 1, 1, {13, 7}}, Cas{{2.5, 3}, 1.5, 2, {5, 9}}}) {
        auto racine = Couche::creer();
        racine->setCadre(Rectangle(0, 0, 60, 40));
        auto forme = Couche::creer();
        forme->setCadre(Rectangle(0, 0, 60, 40));
        racine->ajouter(forme);
        const auto poser = [&](QPointF coin) {
            QPainterPath chemin;
            chemin.addRect(QRectF(coin, QSizeF(30, 20)));
            chemin.addEllipse(QRectF(coin - QPointF(4.5, 4.5), QSizeF(9, 9)));
            forme->setForme(Couche::Forme{chemin, QBrush(QColor(255, 255, 255, 128)), trait});
        };
        const auto rendre = [&](const QColorTransform* conversion) {
            QImage cible = contexteBitmap(int((60 * cas.echelle + cas.coin.x()) * cas.ratio),
                                          int((40 * cas.echelle + cas.coin.y()) * cas.ratio));
            cible.setDevicePixelRatio(cas.ratio);
            DansUneFenetre fenetre(cible, cas.coin);
            QPainter p(&fenetre);
            p.setRenderHint(QPainter::Antialiasing);
            p.setTransform(QTransform(cas.echelle, 0, 0, -cas.echelle, 0.25, 40 * cas.echelle));
            racine->rendre(p, Rectangle(0, 0, 60, 40), conversion);
            return cible;
        };
        poser({9.25, 8});
        poser({10.25, 8});
        rendre(&identite);
        poser(QPointF(10.25, 8) + cas.deplacement);
        const QImage garde = rendre(&identite), afresh = rendre(nullptr);
        int ecarts = 0;
        for (int y = 0; y < afresh.height(); ++y)
            for (int x = 0; x < afresh.width(); ++x) {
                const Pixel a = lirePixel(garde, x, y), b = lirePixel(afresh, x, y);
                ecarts += std::abs(a.r - b.r) > 2 || std::abs(a.v - b.v) > 2 || std::abs(a.b - b.b) > 2
                          || std::abs(a.a - b.a) > 2;
            }
        EXPECT_EQ(ecarts, 0) << cas.deplacement.x() << ", " << cas.deplacement.y() << " at " << cas.echelle << " × "
                             << cas.ratio << " from " << cas.coin.x() << ", " << cas.coin.y();
    }
}

TEST(FileManuelle, RunsPostedTasksInOrderAndTellsTheMainThread)
{
    FileManuelle file;
    std::vector<int> ordre;
    file.poster([&] { ordre.push_back(1); file.poster([&] { ordre.push_back(3); }); });
    file.poster([&] { ordre.push_back(2); });
    EXPECT_EQ(file.executerTout(), 3u);
    EXPECT_EQ(ordre, (std::vector<int>{1, 2, 3}));

    bool principalAilleurs = true;
    std::thread([&] { principalAilleurs = file.estPrincipal(); }).join();
    EXPECT_FALSE(principalAilleurs);
    EXPECT_TRUE(file.estPrincipal());

    file.pasParLecture(0.001);
    EXPECT_DOUBLE_EQ(file.maintenant(), 0.0);
    EXPECT_DOUBLE_EQ(file.maintenant(), 0.001);
    file.avancer(1);
    EXPECT_NEAR(file.maintenant(), 1.002, 1e-12);
}

namespace {

int bandesDe(int n)
{
    std::atomic<int> bandes = 0;
    std::atomic<int> elements = 0;
    enParallele(n, [&](int debut, int fin) {
        ++bandes;
        elements += fin - debut;
    }, 1);
    EXPECT_EQ(elements, n);
    return bandes;
}

}  // namespace

TEST(Parallele, ThreadCountFollowsTheAffinitySet)
{
    const int tous = coeursDisponibles();
    ASSERT_GE(tous, 1);
    {
        AffiniteRestreinte un(1);
        EXPECT_EQ(coeursDisponibles(), 1);
        EXPECT_EQ(bandesDe(1000), 1);
    }
    // As many bands for each core, whatever the set.
    int parCoeur = 0;
    if (tous >= 2) {
        AffiniteRestreinte deux(2);
        EXPECT_EQ(coeursDisponibles(), 2);
        const int bandes = bandesDe(1000);
        EXPECT_EQ(bandes % 2, 0);
        parCoeur = bandes / 2;
        EXPECT_GE(parCoeur, 1);
    }
    EXPECT_EQ(coeursDisponibles(), tous);
    if (parCoeur > 0)
        EXPECT_EQ(bandesDe(100 * tous), parCoeur * tous);
}

TEST(Parallele, WhatABandThrowsReachesTheCallerAfterEveryBandEnded)
{
    // Memory running out on a worker must end the operation, not the program.
    std::atomic<int> faits = 0;
    const auto derniereBandeManque = [&](int debut, int fin) {
        if (fin == 1000)
            throw std::bad_alloc();
        faits += fin - debut;
    };
    EXPECT_THROW(enParallele(1000, derniereBandeManque, 1), std::bad_alloc);
    const int bandes = bandesDe(1000), pas = (1000 + bandes - 1) / bandes;
    EXPECT_EQ(faits, pas * (bandes - 1));  // the other bands all ran
}

// Workers outlive the call that started them: a later caller restricted to
// fewer CPUs still has its bands run on its own CPUs only.
TEST(Parallele, BandsRunOnTheCallersCpus)
{
    if (coeursDisponibles() < 3)
        GTEST_SKIP() << "needs at least 3 cores";
    bandesDe(100 * coeursDisponibles());  // the workers are started on every core
    AffiniteRestreinte deux(2);
    std::latch ensemble(2);  // each band waits for the other: a worker runs one
    std::atomic<int> coeursVus = 0;
    enParallele(2, [&](int, int) {
        ensemble.arrive_and_wait();
        coeursVus = std::max(coeursVus.load(), coeursDisponibles());
    }, 1);
    EXPECT_EQ(coeursVus, 2);
}

// A forked child has only the thread that forked: parallel work there must
// start workers of its own rather than count on its parent's, and when none
// can start (memory short), the calling thread runs every band.
TEST(Parallele, AForkedChildRunsParallelWork)
{
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    // Their allocators' locks are copied into the child as the parent's
    // threads held them, and are not reset at fork.
    GTEST_SKIP() << "the sanitizers cannot start threads after a multi-threaded fork";
#else
    if (coeursDisponibles() < 2)
        GTEST_SKIP() << "needs at least 2 cores";
    bandesDe(100 * coeursDisponibles());  // the parent's workers are up and waiting
    const auto dansUnEnfant = [](const std::function<bool()>& travail) {
        const pid_t enfant = fork();
        if (enfant == 0) {
            alarm(120);  // a hang fails the test instead of stalling the suite
            std::_Exit(travail() ? 0 : 1);
        }
        int etat = 0;
        waitpid(enfant, &etat, 0);
        return WIFEXITED(etat) && WEXITSTATUS(etat) == 0;
    };
    EXPECT_TRUE(dansUnEnfant([] {
        std::latch ensemble(2);  // each band waits for the other: a worker runs one
        enParallele(2, [&](int, int) { ensemble.arrive_and_wait(); }, 1);
        return true;
    }));
    EXPECT_TRUE(dansUnEnfant([] {
        const rlimit limite{0, 0};  // not even a thread's stack
        setrlimit(RLIMIT_AS, &limite);
        std::atomic<int> elements = 0;
        enParallele(1000, [&](int debut, int fin) { elements += fin - debut; }, 1);
        return elements == 1000;
    }));
#endif
}

// More streams than cores take turns, the stream with the fewest steps
// first, so that they end together rather than one after another; a step
// that throws ends the whole call.
TEST(Parallele, InterleavedStreamsTakeTurns)
{
    AffiniteRestreinte un(1);
    struct Cas {
        std::vector<int> longueurs;
        std::optional<std::pair<int, int>> echec;  // stream and step that throw
        std::vector<int> ordre;
    };
    const Cas cas[] = {
        {{3, 1, 2}, std::nullopt, {0, 1, 2, 0, 2, 0}},
        {{5, 5}, std::pair(1, 1), {0, 1, 0, 1}},
    };
    for (const Cas& c : cas) {
        std::vector<int> ordre, faits(c.longueurs.size());
        const auto pas = [&](int flux) {
            ordre.push_back(flux);
            if (c.echec == std::pair(flux, faits[std::size_t(flux)]))
                throw std::bad_alloc();
            return ++faits[std::size_t(flux)] < c.longueurs[std::size_t(flux)];
        };
        if (c.echec)
            EXPECT_THROW(entrelacer(int(c.longueurs.size()), pas), std::bad_alloc);
        else
            entrelacer(int(c.longueurs.size()), pas);
        EXPECT_EQ(ordre, c.ordre);
    }
}

TEST(Parallele, CgroupQuotaInWholeCores)
{
    const std::pair<const char*, std::optional<int>> cas[] = {
        {"max 100000", std::nullopt}, {"100000 100000", 1}, {"150000 100000", 2},
        {"50000 100000", 1},          {"800000 100000", 8}, {"", std::nullopt},
        {"abc 100000", std::nullopt}, {"-1 100000", std::nullopt}, {"100000 0", std::nullopt},
    };
    for (const auto& [texte, attendu] : cas)
        EXPECT_EQ(coeursDuQuota(texte), attendu) << texte;
}

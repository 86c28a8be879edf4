// Brush, eraser, paint bucket and healing brush driven with synthetic mouse
// events on the real canvas: which paint layers receive the pixels, the
// layers created on the way, and undo and redo back to the same tile bytes.
#include <gtest/gtest.h>

#include <QPaintEvent>
#include <QPointingDevice>
#include <QTabletEvent>
#include <QPainter>

#include "BancGestes.h"
#include "engine/calques/CalquePeinture.h"
#include "Pravik/PravikToile/catalogue/Catalogue.h"
#include "Pravik/PravikToile/gestes/ManiementPinceau.h"
#include "Pravik/PravikToile/gestes/ManiementPot.h"

using namespace pravik;
using moteur::CalquePtr;
using moteur::Genre;
using moteur::Teinte;

namespace {

// Every paint layer of the drawing and its tiles' bytes, bottom first.
struct Tuiles {
    std::vector<QUuid> ids;
    std::vector<QImage> images;
    bool operator==(const Tuiles&) const = default;
};

Tuiles tuiles(const moteur::Pravik& p)
{
    Tuiles t;
    for (const CalquePtr& calque : p.calques()) {
        t.ids.push_back(calque->id());
        for (const auto& morceau : calque->morceaux())
            t.images.push_back(morceau.image);
    }
    return t;
}

// The canvas and an undo history with a drawing whose layers can be seeded.
struct BancPeinture : BancGestes {
    BancPeinture()
    {
        atelier.setCouleur(Teinte(1, 0, 0, 1));
        atelier.setTaillePinceau(10);
    }
    // A stroke from `de` to `a` in ten drag events.
    void peindre(QPointF de, QPointF a)
    {
        presser(de);
        for (int i = 1; i <= 10; ++i)
            glisser(de + (a - de) * i / 10.0);
        relacher(a);
    }
    // A stroke of the stylus from `de` to `a` at pressure `pression`, as Qt
    // hands it to a widget that leaves tablet events alone: each tablet
    // event, then the mouse event Qt makes of it, from the same stylus.
    void peindreAuStylet(QPointF de, QPointF a, double pression)
    {
        const QPointingDevice stylet(QStringLiteral("stylet"), 4242, QInputDevice::DeviceType::Stylus,
                                     QPointingDevice::PointerType::Pen,
                                     QInputDevice::Capability::Position | QInputDevice::Capability::Pressure, 1, 3);
        const auto envoyer = [&](QEvent::Type tablette, QEvent::Type souris, QPointF point, Qt::MouseButton bouton,
                                 Qt::MouseButtons boutons) {
            const QPointF local = toile->versEcran().map(point);
            const QPointF global = toile->mapToGlobal(local);
            QTabletEvent t(tablette, &stylet, local, global, pression, 0, 0, 0, 0, 0, Qt::NoModifier, bouton, boutons);
            QApplication::sendEvent(toile.get(), &t);
            QMouseEvent m(souris, local, local, global, bouton, boutons, Qt::NoModifier, &stylet);
            QApplication::sendEvent(toile.get(), &m);
        };
        envoyer(QEvent::TabletPress, QEvent::MouseButtonPress, de, Qt::LeftButton, Qt::LeftButton);
        for (int i = 1; i <= 10; ++i)
            envoyer(QEvent::TabletMove, QEvent::MouseMove, de + (a - de) * i / 10.0, Qt::NoButton, Qt::LeftButton);
        envoyer(QEvent::TabletRelease, QEvent::MouseButtonRelease, a, Qt::LeftButton, Qt::NoButton);
        finDuTour();
    }
    // How wide the layer's paint is across the vertical through `point`
    // (pixels at least half covered).
    static int largeur(const CalquePtr& calque, QPointF point)
    {
        int n = 0;
        for (double y = point.y() - 80; y <= point.y() + 80; ++y)
            n += alpha(calque, {point.x(), y}) >= 128;
        return n;
    }
    // The layer's alpha at a drawing point, pending strokes merged.
    static int alpha(const CalquePtr& calque, QPointF point)
    {
        const auto couleur = calque->couleur(point);
        return couleur ? qRound(couleur->a * 255) : -1;
    }
    // A layer filled with one opaque colour.
    CalquePtr calquePlein(QColor couleur)
    {
        CalquePtr c = calque();
        QImage image(int(pravik.largeur()), int(pravik.hauteur()), QImage::Format_ARGB32_Premultiplied);
        image.fill(couleur);
        c->poser(image, moteur::Rectangle(0, 0, double(pravik.largeur()), double(pravik.hauteur())),
                 moteur::ModeFusion::copie);
        return c;
    }
    // Undo then redo the last step: back to `avant`, then again to what it made.
    void annulerRetablir(const Tuiles& avant)
    {
        const Tuiles apres = tuiles(pravik);
        annulations.annuler();
        finDuTour();
        EXPECT_EQ(tuiles(pravik), avant);
        annulations.retablir();
        finDuTour();
        EXPECT_EQ(tuiles(pravik), apres);
    }
};

}  // namespace

TEST(PeintureToile, TheBrushPaintsANewLayerAboveAnObjectShownWhileDrawnAndUndoneToTheSameTiles)
{
    BancPeinture banc;
    banc.poser(Genre::cadre, {400, 300}, {450, 350});
    banc.toile->objets().synchroniserCalques();
    banc.atelier.setOutil(Outil::pinceau);
    const Tuiles avant = tuiles(banc.pravik);

    ZonesPeintes peintes;  // what the canvas paints on screen
    finDuTour();
    banc.toile->installEventFilter(&peintes);
    banc.presser({50, 100});
    for (int i = 1; i <= 10; ++i)
        banc.glisser({50.0 + 20 * i, 100});
    // The stroke shows on the canvas before the release: painted on screen
    // at the next frame without more input, and in what the widget shows.
    const QPoint ecran = banc.toile->versEcran().map(QPointF(150, 100)).toPoint();
    EXPECT_TRUE(attendreQue([&] { return peintes.region.contains(ecran); }));
    const QImage vu = banc.toile->grab().toImage();
    EXPECT_EQ(vu.pixelColor(ecran * vu.devicePixelRatio()).red(), 255);
    EXPECT_LT(vu.pixelColor(ecran * vu.devicePixelRatio()).green(), 30);
    banc.relacher({250, 100});

    ASSERT_EQ(banc.pravik.elements.size(), 2u);
    const CalquePtr calque = banc.pravik.elements.back().calque();
    ASSERT_TRUE(calque);
    EXPECT_EQ(calque->nom(), QString());
    EXPECT_EQ(BancPeinture::alpha(calque, {150, 100}), 255);
    EXPECT_EQ(BancPeinture::alpha(calque, {150, 130}), 0);
    EXPECT_EQ(banc.annulations.nomAnnulation(), QStringLiteral("Pinceau"));
    banc.annulerRetablir(avant);

    // The top element is now a paint layer: it takes the next stroke.
    banc.peindre({50, 200}, {250, 200});
    EXPECT_EQ(banc.pravik.elements.size(), 2u);
    EXPECT_EQ(BancPeinture::alpha(calque, {150, 200}), 255);
}

// Ctrl+Z while the button is still down: the stroke ends where it stands and
// is the step undone; redo brings it back, and the rest of the drag paints
// nothing. The previous stroke is left alone.
TEST(PeintureToile, AnUndoInTheMiddleOfAStrokeEndsItAndTakesItBack)
{
    BancPeinture banc;
    banc.atelier.setOutil(Outil::pinceau);
    banc.peindre({50, 50}, {250, 50});
    const Tuiles avant = tuiles(banc.pravik);
    const CalquePtr calque = banc.pravik.calques().back();

    banc.presser({50, 100});
    for (int i = 1; i <= 5; ++i)
        banc.glisser({50.0 + 20 * i, 100});
    banc.annulations.annuler();
    finDuTour();
    EXPECT_EQ(tuiles(banc.pravik), avant);
    EXPECT_EQ(BancPeinture::alpha(calque, {150, 50}), 255);
    EXPECT_EQ(banc.annulations.nomRetablissement(), QStringLiteral("Pinceau"));

    banc.glisser({300, 100});
    banc.relacher({300, 100});
    EXPECT_EQ(tuiles(banc.pravik), avant);
    banc.annulations.retablir();
    finDuTour();
    EXPECT_EQ(BancPeinture::alpha(calque, {120, 100}), 255);
    EXPECT_EQ(BancPeinture::alpha(calque, {250, 100}), 0);
}

TEST(PeintureToile, TheBrushGoesIntoTheActiveLayerEvenHidden)
{
    BancPeinture banc;
    const CalquePtr actif = banc.calque();
    actif->setVisible(false);
    banc.calque();
    banc.toile->objets().synchroniserCalques();
    banc.atelier.setCalqueActif(actif->id());
    banc.atelier.setOutil(Outil::pinceau);

    banc.peindre({50, 100}, {250, 100});
    EXPECT_EQ(BancPeinture::alpha(actif, {150, 100}), 255);
    EXPECT_EQ(BancPeinture::alpha(banc.pravik.calques().back(), {150, 100}), 0);
}

TEST(PeintureToile, TheEraserClearsEveryVisibleLayerAsOneStep)
{
    BancPeinture banc;
    std::vector<CalquePtr> calques;
    for (int i = 0; i < 4; ++i)
        calques.push_back(banc.calquePlein(Qt::blue));
    calques[2]->setVisible(false);
    banc.toile->objets().synchroniserCalques();
    banc.atelier.setOutil(Outil::gomme);
    banc.atelier.setLissage(1);  // never applies to the eraser
    const Tuiles avant = tuiles(banc.pravik);

    banc.peindre({50, 100}, {250, 100});
    for (int i : {0, 1, 3})
        EXPECT_EQ(BancPeinture::alpha(calques[i], {250, 100}), 0) << i;
    EXPECT_EQ(BancPeinture::alpha(calques[2], {250, 100}), 255);
    EXPECT_EQ(BancPeinture::alpha(calques[0], {150, 150}), 255);
    EXPECT_EQ(banc.annulations.nomAnnulation(), QStringLiteral("Gomme"));
    banc.annulerRetablir(avant);
}

TEST(PeintureToile, TheEraserWithNoVisibleLayerChangesNothing)
{
    BancPeinture banc;
    banc.calquePlein(Qt::blue)->setVisible(false);
    banc.toile->objets().synchroniserCalques();
    banc.atelier.setOutil(Outil::gomme);
    banc.peindre({50, 100}, {250, 100});
    EXPECT_FALSE(banc.annulations.peutAnnuler());
}

// A stylus's pressure scales the brush's width; however light the touch,
// the stroke stays at least 0.15 of the width, and a mouse paints it whole.
TEST(PeintureToile, TheStylusPressureScalesTheWidthDownToAFloor)
{
    const struct {
        double pression;  // below 0: the mouse
        int largeur;
    } cas[] = {{0, 15}, {0.05, 15}, {0.15, 15}, {0.6, 60}, {-1, 100}};
    for (const auto& c : cas) {
        SCOPED_TRACE(c.pression);
        BancPeinture banc;
        banc.atelier.setOutil(Outil::pinceau);
        banc.atelier.setTaillePinceau(100);
        banc.atelier.setLissage(0);
        if (c.pression < 0)
            banc.peindre({50, 200}, {450, 200});
        else
            banc.peindreAuStylet({50, 200}, {450, 200}, c.pression);
        ASSERT_EQ(banc.pravik.calques().size(), 1u);
        EXPECT_NEAR(BancPeinture::largeur(banc.pravik.calques()[0], {250, 200}), c.largeur, 1.5);
    }
}

TEST(PeintureToile, SmoothingMovesEachPointPartOfTheWay)
{
    BancPeinture banc;
    ManiementPinceau pinceau(*banc.toile, fiche(Outil::pinceau));
    banc.atelier.setLissage(1);
    pinceau.presser(Pointeur{{0, 0}});
    EXPECT_EQ(pinceau.lisser({100, 0}), std::vector<QPointF>{QPointF(8, 0)});
    const QPointF second = pinceau.lisser({100, 0}).front();
    EXPECT_NEAR(second.x(), 15.36, 1e-9);
    pinceau.annuler();
    EXPECT_TRUE(banc.pravik.elements.empty());  // Escape drops the layer it made

    banc.atelier.setLissage(0);
    pinceau.presser(Pointeur{{0, 0}});
    EXPECT_EQ(pinceau.lisser({100, 0}), std::vector<QPointF>{QPointF(100, 0)});
    pinceau.annuler();
}

TEST(PeintureToile, TheBucketFillsTheRegionSeenIntoOneLayer)
{
    BancPeinture banc;
    banc.poser(Genre::cadre, {100, 100}, {300, 300}, 6);  // the walls of the region
    banc.toile->objets().synchroniserCalques();
    banc.atelier.setOutil(Outil::pot);
    banc.atelier.setTolerance(40.9);
    const Tuiles avant = tuiles(banc.pravik);

    banc.cliquer({200, 200});
    ASSERT_EQ(banc.pravik.calques().size(), 1u);
    const CalquePtr calque = banc.pravik.calques().front();
    EXPECT_EQ(BancPeinture::alpha(calque, {200, 200}), 255);
    EXPECT_EQ(BancPeinture::alpha(calque, {50, 50}), 0);  // beyond the walls
    EXPECT_EQ(banc.annulations.nomAnnulation(), QStringLiteral("Pot de peinture"));
    banc.annulerRetablir(avant);

    // A click off the sheet fills nothing and creates no layer.
    banc.annulations.annuler();
    ManiementPot(*banc.toile, fiche(Outil::pot)).presser(Pointeur{{-20, -20}});
    EXPECT_TRUE(banc.pravik.calques().empty());
}

TEST(PeintureToile, HealingGathersInOneCorrectionsLayerUntilItIsHidden)
{
    BancPeinture banc;
    const CalquePtr fond = banc.calquePlein(QColor(0, 128, 0));
    // A black spot to heal on the green.
    QImage tache(600, 400, QImage::Format_ARGB32_Premultiplied);
    tache.fill(Qt::transparent);
    QPainter(&tache).fillRect(QRect(195, 195, 10, 10), Qt::black);
    fond->poser(tache, moteur::Rectangle(195, 195, 10, 10), moteur::ModeFusion::normal);
    banc.poser(Genre::fleche, {10, 10}, {50, 50});
    banc.toile->objets().synchroniserCalques();
    banc.atelier.setOutil(Outil::correcteur);
    banc.atelier.setTaillePinceau(20);
    const Tuiles avant = tuiles(banc.pravik);

    banc.presser({190, 200});
    banc.glisser({200, 200});
    EXPECT_EQ(banc.toile->objets().apercu()->enfants().size(), 1u);  // the trace
    banc.glisser({210, 200});
    banc.relacher({210, 200});
    EXPECT_TRUE(banc.toile->objets().apercu()->enfants().empty());

    // Inserted just above the layer, under the arrow.
    ASSERT_EQ(banc.pravik.elements.size(), 3u);
    const CalquePtr corrections = banc.pravik.elements[1].calque();
    ASSERT_TRUE(corrections);
    EXPECT_EQ(corrections->nom(), QStringLiteral("Corrections"));
    const QColor soigne = banc.pravik.aplatir().pixelColor(200, 400 - 1 - 200);
    EXPECT_GT(soigne.green(), 100);
    EXPECT_EQ(banc.annulations.nomAnnulation(), QStringLiteral("Correcteur"));
    banc.annulerRetablir(avant);

    banc.presser({400, 300});  // a click heals too, into the same layer
    banc.relacher({400, 300});
    EXPECT_EQ(banc.pravik.calques().size(), 2u);
    corrections->setOpacite(0.9);
    banc.cliquer({400, 300});  // drags that stay on the press point
    ASSERT_EQ(banc.pravik.elements.size(), 4u);
    EXPECT_EQ(banc.pravik.elements[2].calque()->nom(), QStringLiteral("Corrections"));
    EXPECT_NE(banc.pravik.elements[2].calque(), corrections);
}

TEST(PeintureToile, HealingWithoutPaintLayerInsertsCorrectionsAtTheBottom)
{
    BancPeinture banc;
    banc.poser(Genre::cadre, {100, 100}, {300, 300}, 6);
    banc.toile->objets().synchroniserCalques();
    banc.atelier.setOutil(Outil::correcteur);
    banc.presser({100, 200});
    banc.relacher({100, 200});
    ASSERT_EQ(banc.pravik.elements.size(), 2u);
    ASSERT_TRUE(banc.pravik.elements.front().calque());
    EXPECT_EQ(banc.pravik.elements.front().calque()->nom(), QStringLiteral("Corrections"));
}

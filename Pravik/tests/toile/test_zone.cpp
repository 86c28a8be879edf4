// Pixel zones made with the rectangle, lasso and magic wand on the real
// canvas, and what the zone does: erase, cut, lift into an image object.
#include <gtest/gtest.h>

#include <QClipboard>
#include <QPainter>
#include <QTest>

#include "BancGestes.h"
#include "ScenesDetourage.h"
#include "engine/calques/CalquePeinture.h"

using namespace pravik;
using moteur::CalquePtr;
using moteur::Rectangle;

namespace {

struct BancZone : BancGestes {
    // A paint layer: blue on the left half, red on the right.
    BancZone()
    {
        calque = BancGestes::calque();
        QImage image(600, 400, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::blue);
        QPainter(&image).fillRect(QRect(300, 0, 300, 400), Qt::red);
        calque->poser(image, Rectangle(0, 0, 600, 400), moteur::ModeFusion::copie);
        toile->objets().synchroniserCalques();
    }
    std::optional<Rectangle> zone() const
    {
        return toile->zone().masque() ? std::optional(toile->zone().masque()->zone) : std::nullopt;
    }
    std::vector<QImage> tuiles() const
    {
        std::vector<QImage> t;
        for (const auto& m : calque->morceaux())
            t.push_back(m.image);
        return t;
    }
    int alpha(QPointF p) const { return qRound(calque->couleur(p)->a * 255); }
    CalquePtr calque;
};

}  // namespace

TEST(ZoneToile, RectangleAndLassoMakeReplaceOrClearTheZone)
{
    BancZone banc;
    banc.atelier.setOutil(Outil::zone);
    banc.tirer({10.4, 10.6}, {20.5, 30.2});
    EXPECT_EQ(banc.zone(), Rectangle(10, 11, 11, 19));
    EXPECT_TRUE(banc.atelier.zoneChoisie());
    EXPECT_FALSE(banc.toile->objets().fourmisNoires()->forme()->chemin.isEmpty());

    banc.touches = Qt::ShiftModifier;
    banc.tirer({100, 100}, {40, 130});
    EXPECT_EQ(banc.zone(), Rectangle(40, 100, 60, 60));
    banc.touches = {};

    banc.tirer({200, 200}, {201.9, 250});  // too narrow: cleared
    EXPECT_FALSE(banc.zone());
    EXPECT_FALSE(banc.atelier.zoneChoisie());
    EXPECT_TRUE(banc.toile->objets().fourmisNoires()->forme()->chemin.isEmpty());

    banc.atelier.setOutil(Outil::lasso);
    banc.tirer({100, 100}, {200, 100});  // three points
    EXPECT_FALSE(banc.zone());
    banc.presser({100, 100});
    for (QPointF p : {QPointF(200, 100), QPointF(200, 200), QPointF(100, 200)})
        banc.glisser(p);
    banc.relacher({100, 200});
    EXPECT_EQ(banc.zone(), Rectangle(100, 100, 100, 100));

    QTest::keyClick(banc.toile.get(), Qt::Key_Escape);
    EXPECT_FALSE(banc.zone());
}

TEST(ZoneToile, InvertingNothingSelectsEverythingAndEverythingNothing)
{
    BancZone banc;
    banc.toile->zone().inverserMasque();
    EXPECT_EQ(banc.zone(), Rectangle(0, 0, 600, 400));
    banc.toile->zone().inverserMasque();
    EXPECT_FALSE(banc.zone());
    banc.atelier.setOutil(Outil::zone);
    banc.tirer({0, 0}, {300, 400});
    banc.toile->zone().inverserMasque();
    EXPECT_EQ(banc.zone(), Rectangle(300, 0, 300, 400));
}

TEST(ZoneToile, TheWandSelectsByColourAndShiftAdds)
{
    BancZone banc;
    banc.atelier.setOutil(Outil::baguette);
    banc.presser({100, 100});
    banc.relacher({100, 100});
    EXPECT_EQ(banc.zone(), Rectangle(0, 0, 300, 400));
    banc.touches = Qt::ShiftModifier;
    banc.presser({500, 100});
    banc.relacher({500, 100});
    EXPECT_EQ(banc.zone(), Rectangle(0, 0, 600, 400));
    banc.touches = {};
    QTest::keyClick(banc.toile.get(), Qt::Key_Escape);  // else the press would lift the zone
    banc.presser({500, 100});
    banc.relacher({500, 100});
    EXPECT_EQ(banc.zone(), Rectangle(300, 0, 300, 400));
}

TEST(ZoneToile, DeleteAndCutEraseTheZoneInEveryLayerAndKeepIt)
{
    BancZone banc;
    banc.atelier.setOutil(Outil::zone);
    banc.tirer({250, 100}, {350, 200});
    const auto avant = banc.tuiles();

    QTest::keyClick(banc.toile.get(), Qt::Key_Delete);
    finDuTour();
    EXPECT_EQ(banc.alpha({300, 150}), 0);
    EXPECT_EQ(banc.alpha({200, 150}), 255);
    EXPECT_EQ(banc.annulations.nomAnnulation(), QStringLiteral("Effacer la zone"));
    EXPECT_TRUE(banc.zone());
    banc.annulations.annuler();
    finDuTour();
    EXPECT_EQ(banc.tuiles(), avant);

    banc.toile->zone().couperZone();
    finDuTour();
    const QImage copie = QGuiApplication::clipboard()->image();
    EXPECT_EQ(copie.size(), QSize(100, 100));
    EXPECT_GT(QColor(copie.pixel(10, 50)).blue(), 200);
    EXPECT_LT(QColor(copie.pixel(10, 50)).red(), 50);
    EXPECT_GT(QColor(copie.pixel(90, 50)).red(), 200);
    EXPECT_LT(QColor(copie.pixel(90, 50)).blue(), 50);
    EXPECT_EQ(banc.alpha({300, 150}), 0);
    EXPECT_EQ(banc.annulations.nomAnnulation(), QStringLiteral("Couper"));
    const auto coupe = banc.tuiles();
    banc.annulations.annuler();
    finDuTour();
    EXPECT_EQ(banc.tuiles(), avant);
    banc.annulations.retablir();
    finDuTour();
    EXPECT_EQ(banc.tuiles(), coupe);
}

TEST(ZoneToile, PressingInsideTheZoneLiftsItIntoAnObjectThatFollows)
{
    BancZone banc;
    banc.atelier.setOutil(Outil::zone);
    banc.tirer({250, 100}, {350, 200});
    const auto avant = banc.tuiles();

    banc.presser({300, 150});
    finDuTour();  // the lift is a step of its own
    banc.glisser({320, 160});
    banc.relacher({320, 160});
    EXPECT_FALSE(banc.zone());
    ASSERT_EQ(banc.pravik.elements.size(), 2u);
    const auto objet = banc.dernier();
    EXPECT_EQ(objet.genre, moteur::Genre::image);
    EXPECT_EQ(objet.a, QPointF(270, 110));  // followed the drag
    EXPECT_EQ(banc.toile->edition().idsSelection(), QList<QUuid>{objet.id});
    EXPECT_EQ(banc.alpha({300, 150}), 0);

    banc.annulations.annuler();  // the move
    finDuTour();
    EXPECT_EQ(banc.annulations.nomAnnulation(), QStringLiteral("Déplacer la zone"));
    banc.annulations.annuler();  // the lift
    finDuTour();
    EXPECT_EQ(banc.pravik.elements.size(), 1u);
    EXPECT_EQ(banc.tuiles(), avant);
}

// A portrait on its bookshelf: the shelf goes, the person stays, the sheet
// becomes transparent; undo and redo give back the very same tiles.
TEST(ZoneToile, RemovingTheBackgroundKeepsTheSubjectAndUndoesToIdenticalTiles)
{
    BancZone banc;
    const auto scene = moteur::scenes::portrait(600, 400);
    banc.calque->poser(scene.image, Rectangle(0, 0, 600, 400), moteur::ModeFusion::copie);
    banc.toile->objets().synchroniserCalques();
    // Undo puts back the drawing's own layers: read the one the drawing holds.
    const auto tuiles = [&] {
        std::vector<QImage> t;
        for (const auto& m : banc.pravik.calques().front()->morceaux())
            t.push_back(m.image);
        return t;
    };
    const auto avant = tuiles();
    const auto partOpaque = [&](const std::vector<QImage>& tuiles) {
        double opaques = 0;
        for (const QImage& tuile : tuiles)
            for (int y = 0; y < tuile.height(); ++y)
                for (int x = 0; x < tuile.width(); ++x)
                    opaques += qAlpha(tuile.pixel(x, y)) >= 128;
        return opaques / (600.0 * 400.0);
    };
    double sujet = 0;
    for (int y = 0; y < scene.verite.height(); ++y)
        for (int x = 0; x < scene.verite.width(); ++x)
            sujet += scene.verite.constScanLine(y)[x] >= 128;
    sujet /= 600.0 * 400.0;

    ASSERT_TRUE(banc.toile->detourage().supprimerArrierePlan());
    finDuTour();
    const auto apres = tuiles();
    EXPECT_NEAR(partOpaque(apres), sujet, 0.05);
    EXPECT_EQ(banc.pravik.fond, moteur::Fond::transparent);
    EXPECT_EQ(banc.annulations.nomAnnulation(), QStringLiteral("Supprimer l'arrière-plan"));

    banc.annulations.annuler();
    finDuTour();
    EXPECT_EQ(tuiles(), avant);
    EXPECT_EQ(banc.pravik.fond, moteur::Fond::blanc);
    banc.annulations.retablir();
    finDuTour();
    EXPECT_EQ(tuiles(), apres);
    EXPECT_EQ(banc.pravik.fond, moteur::Fond::transparent);
}

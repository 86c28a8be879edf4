// Pixel zones made with the rectangle, lasso and magic wand on the real
// canvas, and what the zone does: erase, cut, lift into an image object.
#include <gtest/gtest.h>

#include <QClipboard>
#include <QPainter>
#include <QTest>
#include <algorithm>
#include <cmath>
#include <functional>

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

// One side of an outline, between two drawing points.
struct Cote {
    const char* nom;
    QPointF de, a;
};

// Along a side of the marching ants as the canvas painted them, whether
// each device pixel of its length shows a black dash: some pixel across the
// side darker than the white line and the white sheet let through. The ends,
// where the sides meet, are left out.
std::vector<bool> tiretsLeLong(const QImage& image, const QTransform& versAppareil, const Cote& cote, double dpr)
{
    const QPointF a = versAppareil.map(cote.de), b = versAppareil.map(cote.a);
    const bool enLargeur = std::abs(b.x() - a.x()) >= std::abs(b.y() - a.y());
    const auto le = [&](QPointF p) { return enLargeur ? p.x() : p.y(); };
    const auto travers = [&](QPointF p) { return enLargeur ? p.y() : p.x(); };
    const double marge = 6 * dpr;
    std::vector<bool> tirets;
    for (int m = int(std::ceil(std::min(le(a), le(b)) + marge)); m <= int(std::floor(std::max(le(a), le(b)) - marge));
         ++m) {
        const double t = (m + 0.5 - le(a)) / (le(b) - le(a));
        const int milieu = int(std::floor(travers(a) + t * (travers(b) - travers(a))));
        int plusSombre = 255;
        for (int k = milieu - 3; k <= milieu + 3; ++k) {
            const QPoint p = enLargeur ? QPoint(m, k) : QPoint(k, m);
            if (image.rect().contains(p))
                plusSombre = std::min(plusSombre, qGray(image.pixel(p)));
        }
        tirets.push_back(plusSombre < 160);
    }
    return tirets;
}

int plusLongueSuite(const std::vector<bool>& v)
{
    int plusLongue = 0, suite = 0;
    for (std::size_t i = 0; i < v.size(); ++i) {
        suite = i > 0 && v[i] == v[i - 1] ? suite + 1 : 1;
        plusLongue = std::max(plusLongue, suite);
    }
    return plusLongue;
}

}  // namespace

TEST(ZoneToile, RectangleAndLassoMakeReplaceOrClearTheZone)
{
    BancZone banc;
    banc.atelier.setOutil(Outil::zone);
    // Each drag starts with a zone elsewhere, which it replaces or clears.
    const struct {
        QPointF de, a;
        Qt::KeyboardModifiers touches;
        std::optional<Rectangle> zone;
    } traces[] = {
        {{10.4, 10.6}, {20.5, 30.2}, {}, Rectangle(10, 11, 11, 19)},  // edges to the nearest whole pixel
        {{100, 100}, {40, 130}, Qt::ShiftModifier, Rectangle(40, 100, 60, 60)},  // squared toward the pointer
        {{200, 200}, {202, 250}, {}, Rectangle(200, 200, 2, 50)},  // exactly 2 wide: kept
        {{200, 200}, {250, 202}, {}, Rectangle(200, 200, 50, 2)},  // exactly 2 high: kept
        {{200, 200}, {201.9, 250}, {}, std::nullopt},  // narrower: cleared
        {{200, 200}, {250, 201.9}, {}, std::nullopt},
        {{200, 200}, {200, 200}, {}, std::nullopt},  // a click
    };
    for (const auto& [de, a, touches, zone] : traces) {
        SCOPED_TRACE(QStringLiteral("from (%1, %2) to (%3, %4)").arg(de.x()).arg(de.y()).arg(a.x()).arg(a.y()).toStdString());
        QPainterPath ailleurs;
        ailleurs.addRect(500, 300, 50, 50);
        banc.toile->zone().definirMasque(moteur::Masque::forme(ailleurs, QSizeF(600, 400)));
        banc.touches = touches;
        banc.tirer(de, a);
        banc.touches = {};
        EXPECT_EQ(banc.zone(), zone);
        EXPECT_EQ(banc.atelier.zoneChoisie(), zone.has_value());
        EXPECT_EQ(banc.toile->objets().fourmisNoires()->forme()->chemin.isEmpty(), !zone);
    }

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

// The ants as the canvas paints them, frame after frame of their animation:
// every side of a rubber band, of the rectangle zone it leaves and of a
// lasso zone's steep edges is dashed (about half of its length black) and
// moves, at the fit zoom and at 100 %, at the desktop's scale.
TEST(ZoneToile, EverySideOfTheAntsIsDashedAndMovesInEveryFrame)
{
    BancGestes banc(1920, 1080);
    const double dpr = banc.toile->devicePixelRatioF();
    const QPointF bas(500, 400), haut(800, 580);
    const std::vector<Cote> rectangle = {{"bottom", bas, {haut.x(), bas.y()}},
                                         {"top", {bas.x(), haut.y()}, haut},
                                         {"left", bas, {bas.x(), haut.y()}},
                                         {"right", {haut.x(), bas.y()}, haut}};
    const QPointF lasso[] = {{420, 320}, {450, 760}, {900, 740}, {870, 330}};
    const struct {
        const char* nom;
        std::function<void()> faire;
        std::vector<Cote> cotes;
    } figures[] = {
        {"a rectangle being dragged",
         [&] {
             banc.atelier.setOutil(Outil::zone);
             banc.presser(bas);
             banc.glisser((bas + haut) / 2);
             banc.glisser(haut);
         },
         rectangle},
        {"the rectangle zone", [&] { banc.relacher(haut); }, rectangle},
        {"a lasso zone",
         [&] {
             banc.atelier.setOutil(Outil::lasso);
             banc.presser(lasso[0]);
             for (const QPointF& p : lasso)
                 banc.glisser(p);
             banc.relacher(lasso[3]);
         },
         {{"steep left", lasso[0], lasso[1]}, {"steep right", lasso[3], lasso[2]}}},
    };
    for (const bool ajuste : {true, false}) {
        if (!ajuste) {
            banc.defilement->zoomer(1, false, true);
            banc.defilement->defilerVers({350, 250});
        }
        QTest::keyClick(banc.toile.get(), Qt::Key_Escape);  // a press inside a zone would lift it
        for (const auto& figure : figures) {
            figure.faire();
            SCOPED_TRACE(std::string(figure.nom) + " at zoom " + std::to_string(banc.toile->objets().zoom()) +
                         ", scale " + std::to_string(dpr));
            const QTransform versAppareil = banc.toile->versEcran() * QTransform::fromScale(dpr, dpr);
            std::vector<std::vector<bool>> avant(figure.cotes.size());
            for (int pas = 0; pas < 8; ++pas) {
                if (pas > 0)
                    banc.horloge.advance(1.0 / 16);  // one step of the dashes
                const QImage image = banc.toile->grab().toImage();
                for (std::size_t i = 0; i < figure.cotes.size(); ++i) {
                    const Cote& cote = figure.cotes[i];
                    SCOPED_TRACE(std::string(cote.nom) + " side, frame " + std::to_string(pas));
                    const auto tirets = tiretsLeLong(image, versAppareil, cote, dpr);
                    ASSERT_GT(tirets.size(), 40u);
                    const double part = double(std::count(tirets.begin(), tirets.end(), true)) / double(tirets.size());
                    EXPECT_GT(part, 0.3);
                    EXPECT_LT(part, 0.7);
                    EXPECT_LE(plusLongueSuite(tirets), 8 * dpr + 2);  // no dash nor gap longer than a period
                    if (pas > 0)
                        EXPECT_NE(tirets, avant[i]) << "the dashes stood still";
                    avant[i] = tirets;
                }
            }
        }
    }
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

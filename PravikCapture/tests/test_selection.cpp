// The picker of one display: zones, windows, cancel, crops and its dimming.
#include "PravikCapture/Capture/VueSelection.h"
#include "GardeModales.h"

#include <QGuiApplication>
#include <QTest>
#include <QWindow>
#include <gtest/gtest.h>

namespace {

// A picker 1440 × 900 over a photo 2880 pixels wide, whose pixel (x, y) holds x
// in red and y / 8 in green (so a crop shows where it was cut).
struct Selecteur {
    std::vector<capture::ResultatSelection> resultats;
    QImage photo;
    std::unique_ptr<capture::VueSelection> vue;

    explicit Selecteur(std::vector<capture::FenetreVisible> fenetres = {}, QSize taille = {1440, 900}, double facteur = 2)
        : photo(taille * facteur, QImage::Format_ARGB32_Premultiplied)
    {
        for (int y = 0; y < photo.height(); ++y) {
            for (int x = 0; x < photo.width(); ++x)
                photo.setPixel(x, y, qRgb(x % 256, (y / 8) % 256, 0));
        }
        vue = std::make_unique<capture::VueSelection>(photo, nullptr, std::move(fenetres));
        vue->resize(taille);
        vue->fini = [this](const capture::ResultatSelection& r) { resultats.push_back(r); };
    }
    void glisser(QPoint de, QPoint a)
    {
        QTest::mousePress(vue.get(), Qt::LeftButton, {}, de);
        QMouseEvent e(QEvent::MouseMove, QPointF(a), vue->mapToGlobal(QPointF(a)), Qt::NoButton, Qt::LeftButton, {});
        QCoreApplication::sendEvent(vue.get(), &e);
        QTest::mouseRelease(vue.get(), Qt::LeftButton, {}, a);
    }
    std::optional<QRectF> zone() const
    {
        if (resultats.empty() || !std::holds_alternative<QRectF>(resultats.back()))
            return std::nullopt;
        return std::get<QRectF>(resultats.back());
    }
};

// A modal window the picker did not mean to open fails the test at once.
class VueSelection : public ::testing::Test {
    GardeModales garde_;
};

TEST_F(VueSelection, UnGlisserDonneSaZoneUnClicOuUnePetiteZoneToutLEcran)
{
    struct Cas {
        QPoint de, a;
        QRectF attendu;
    };
    const QRectF ecran(0, 0, 1440, 900);
    const Cas cas[] = {
        {{100, 100}, {100, 100}, ecran},                  // a click
        {{100, 100}, {103, 400}, ecran},                  // narrower than 4
        {{100, 100}, {104, 104}, QRectF(100, 100, 4, 4)}, // exactly 4 × 4
        {{300, 200}, {100, 100}, QRectF(100, 100, 200, 100)},  // bottom right to top left
        {{1400, 850}, {1600, 1000}, QRectF(1400, 850, 40, 50)}, // past the edge: clipped
    };
    for (const Cas& c : cas) {
        Selecteur s;
        s.glisser(c.de, c.a);
        ASSERT_EQ(s.resultats.size(), 1u);
        EXPECT_EQ(s.zone(), c.attendu) << c.de.x() << "," << c.de.y() << " → " << c.a.x() << "," << c.a.y();
    }
}

TEST_F(VueSelection, LeRecadrageSuitLaDensiteDeLaPhoto)
{
    Selecteur s;
    // (10, 20, 100, 50) measured from the bottom is (10, 830, 100, 50) from the top.
    const QImage i = s.vue->image(QRectF(10, 830, 100, 50));
    EXPECT_EQ(i.size(), QSize(200, 100));
    EXPECT_EQ(i.pixel(0, 0), s.photo.pixel(20, 1660));
    // Fractional edges grow to whole pixels; a zone outside the photo gives nothing.
    EXPECT_EQ(s.vue->image(QRectF(0.3, 0.3, 1, 1)).size(), QSize(3, 3));
    EXPECT_TRUE(s.vue->image(QRectF(2000, 0, 10, 10)).isNull());
}

// A drag on a 1920 × 1080 screen at 150 % and 200 %, from one pixel to
// another, as the window system delivers it: to the picker's window at the
// pointer's very position, which the window passes on to the picker rounded
// to the point (at 150 % pixel 52 is 34.67 points and comes as 35; at 200 %
// pixel 51 comes as 26). The zone runs from the first pixel to the last one,
// left of and above the pointer's, and its crop holds the very pixels of the
// photo there; both sides start and end on pixels between two points.
TEST_F(VueSelection, LaZoneGlisseeVaDuPixelDuPointeurAuPixelPres)
{
    struct Cas {
        double facteur;
        QPoint de, a;
        QRect pixels;
    };
    const Cas cas[] = {
        {1.5, {52, 31}, {652, 331}, QRect(52, 31, 600, 300)},
        {1.5, {49, 55}, {553, 457}, QRect(49, 55, 504, 402)},
        {2, {51, 33}, {551, 433}, QRect(51, 33, 500, 400)},
        {2, {551, 433}, {51, 33}, QRect(51, 33, 500, 400)},  // bottom right to top left
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(::testing::Message() << c.facteur << " : " << c.de.x() << "," << c.de.y() << " → " << c.a.x() << ","
                                          << c.a.y());
        Selecteur s({}, (QSizeF(1920, 1080) / c.facteur).toSize(), c.facteur);
        s.vue->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(s.vue.get()));
        QWindow* fenetre = s.vue->windowHandle();
        const auto envoyer = [&](QEvent::Type type, QPoint pixel, Qt::MouseButtons boutons) {
            const QPointF point = QPointF(pixel) / c.facteur;
            QMouseEvent e(type, point, fenetre->mapToGlobal(point), type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
                          boutons, {});
            QCoreApplication::sendEvent(fenetre, &e);
        };
        envoyer(QEvent::MouseButtonPress, c.de, Qt::LeftButton);
        envoyer(QEvent::MouseMove, c.a, Qt::LeftButton);
        envoyer(QEvent::MouseButtonRelease, c.a, Qt::NoButton);
        ASSERT_TRUE(s.zone());
        const QRectF pixels(s.zone()->topLeft() * c.facteur, s.zone()->size() * c.facteur);
        EXPECT_TRUE(s.vue->image(*s.zone()) == s.photo.copy(c.pixels))
            << "zone de " << pixels.width() << " × " << pixels.height() << " en " << pixels.x() << "," << pixels.y();
    }
}

TEST_F(VueSelection, EnModeFenetreUnClicChoisitLaFenetreDeDevant)
{
    const capture::FenetreVisible devant{QRect(100, 100, 300, 200), QStringLiteral("Éditeur — notes"), QStringLiteral("Éditeur"), 7};
    const capture::FenetreVisible derriere{QRect(50, 50, 800, 600), QStringLiteral("Terminal"), QStringLiteral("Terminal"), 8};
    Selecteur s({devant, derriere});
    QTest::keyClick(s.vue.get(), Qt::Key_Space);
    EXPECT_TRUE(s.vue->modeFenetre());

    QTest::mouseClick(s.vue.get(), Qt::LeftButton, {}, QPoint(20, 20));  // no window there
    EXPECT_TRUE(s.resultats.empty());
    QTest::mouseClick(s.vue.get(), Qt::LeftButton, {}, QPoint(150, 150));
    ASSERT_EQ(s.resultats.size(), 1u);  // the mouse-up after it hands nothing over
    EXPECT_EQ(std::get<capture::FenetreVisible>(s.resultats[0]).fenetre, 7u);
    QTest::mouseClick(s.vue.get(), Qt::LeftButton, {}, QPoint(600, 500));
    EXPECT_EQ(std::get<capture::FenetreVisible>(s.resultats.back()).fenetre, 8u);
}

// A window at (100, 50) of 400 × 300: its left and top edges belong to it,
// its right edge at 500 and its bottom edge at 350 no longer do.
TEST_F(VueSelection, LeCadreDUneFenetreSArreteASesBordsExacts)
{
    const capture::FenetreVisible fenetre{QRect(100, 50, 400, 300), QStringLiteral("Notes"), QStringLiteral("Notes"), 7};
    Selecteur s({fenetre});
    EXPECT_EQ(s.vue->cadreDansVue(fenetre.cadre), QRectF(100, 50, 400, 300));
    struct Cas {
        QPointF p;
        bool dedans;
    };
    for (const Cas& c : {Cas{{100, 50}, true}, Cas{{499.5, 349.5}, true}, Cas{{499, 200}, true}, Cas{{500, 200}, false},
                         Cas{{300, 349}, true}, Cas{{300, 350}, false}, Cas{{99.5, 200}, false}, Cas{{300, 49.5}, false}})
        EXPECT_EQ(s.vue->fenetreSous(c.p).has_value(), c.dedans) << c.p.x() << "," << c.p.y();
}

TEST_F(VueSelection, EchapAnnuleEtEspaceRameneLaZoneDejaTracee)
{
    Selecteur s({{QRect(500, 500, 300, 200), QStringLiteral("Terminal"), QStringLiteral("Terminal"), 8}});
    QTest::mousePress(s.vue.get(), Qt::LeftButton, {}, QPoint(10, 10));
    QMouseEvent e(QEvent::MouseMove, QPointF(60, 70), QPointF(60, 70), Qt::NoButton, Qt::LeftButton, {});
    QCoreApplication::sendEvent(s.vue.get(), &e);
    QTest::keyClick(s.vue.get(), Qt::Key_Space);
    QTest::mouseRelease(s.vue.get(), Qt::LeftButton, {}, QPoint(60, 70));  // window mode: nothing
    EXPECT_TRUE(s.resultats.empty());
    QTest::keyClick(s.vue.get(), Qt::Key_Space);
    QTest::mouseRelease(s.vue.get(), Qt::LeftButton, {}, QPoint(60, 70));
    EXPECT_EQ(s.zone(), QRectF(10, 10, 50, 60));

    QTest::keyClick(s.vue.get(), Qt::Key_Escape);
    EXPECT_TRUE(std::holds_alternative<capture::Annule>(s.resultats.back()));
}

TEST_F(VueSelection, SansFenetreAOffrirEspaceLaisseLaZone)
{
    Selecteur s;
    QTest::mousePress(s.vue.get(), Qt::LeftButton, {}, QPoint(10, 10));
    QMouseEvent e(QEvent::MouseMove, QPointF(60, 70), QPointF(60, 70), Qt::NoButton, Qt::LeftButton, {});
    QCoreApplication::sendEvent(s.vue.get(), &e);
    QTest::keyClick(s.vue.get(), Qt::Key_Space);
    EXPECT_FALSE(s.vue->modeFenetre());
    QTest::mouseRelease(s.vue.get(), Qt::LeftButton, {}, QPoint(60, 70));
    EXPECT_EQ(s.zone(), QRectF(10, 10, 50, 60));
}

TEST_F(VueSelection, LaPhotoEstVoileeSaufDansLaZone)
{
    Selecteur s({}, {200, 100}, 1);
    s.photo.fill(QColor(200, 100, 50));
    s.vue = std::make_unique<capture::VueSelection>(s.photo, nullptr, std::vector<capture::FenetreVisible>{});
    s.vue->resize(200, 100);
    QImage vue = s.vue->grab().toImage();
    // Black at alpha 0.35 over the photo.
    EXPECT_NEAR(qRed(vue.pixel(100, 50)), 200 * 0.65, 1.5);
    EXPECT_NEAR(qGreen(vue.pixel(100, 50)), 100 * 0.65, 1.5);

    s.glisser({20, 20}, {120, 80});
    vue = s.vue->grab().toImage();
    EXPECT_EQ(QColor(vue.pixel(60, 50)), QColor(200, 100, 50));  // inside the zone
    EXPECT_NEAR(qRed(vue.pixel(5, 5)), 200 * 0.65, 1.5);         // outside it
}

}  // namespace

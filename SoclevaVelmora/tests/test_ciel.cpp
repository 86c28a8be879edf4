#include "boutons/BoutonPilule.h"
#include "buttons/Button.h"
#include "ciel/Ciel.h"
#include "onglets/BarreOngletsVelmora.h"
#include "style/Velmora.h"
#include "theme/Type.h"

#include <QFontMetricsF>
#include <QPainter>
#include <gtest/gtest.h>

#include <unordered_set>

namespace {

QColor pixel(const QImage& i, int x, int y) { return QColor::fromRgba(qUnpremultiply(i.pixel(x, y))); }

bool proche(QColor a, QColor b, int tolerance)
{
    return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance
        && std::abs(a.blue() - b.blue()) <= tolerance;
}

const Ciel ciel({0xFF0000, 0x00FF00, 0x0000FF}, 0xFFD000, 0x00D0FF, 0xEEEEEE, 0x111111);

// The sky painted into `cadre` of a larger transparent image.
QImage peindre(const Ciel& c, QRect cadre, bool nuages, bool sombre, QSize image = {340, 160})
{
    QImage i(image, QImage::Format_ARGB32_Premultiplied);
    i.fill(Qt::transparent);
    QPainter p(&i);
    peindreFondCiel(p, cadre, c, nuages, sombre);
    return i;
}

}  // namespace

TEST(Ciel, EgaliteSansLAplat)
{
    const Ciel autre({0xFF0000, 0x00FF00, 0x0000FF}, 0xFFD000, 0x00D0FF, 0x123456, 0x654321);
    EXPECT_EQ(ciel, autre);
    EXPECT_EQ(std::hash<Ciel>{}(ciel), std::hash<Ciel>{}(autre));
    EXPECT_NE(ciel, Ciel({0xFF0000, 0x00FF00}, 0xFFD000, 0x00D0FF, 0, 0));
    EXPECT_EQ(ciel.aplat.resolve(true), QColor(0x11, 0x11, 0x11));
}

TEST(Ciel, ArretsDuDegrade)
{
    auto positions = [](std::vector<std::uint32_t> clair) {
        std::vector<double> p;
        for (const auto& a : Ciel(std::move(clair), 0, 0, 0, 0).degrade())
            p.push_back(a.first);
        return p;
    };
    EXPECT_EQ(positions({1, 2, 3}), (std::vector<double>{0, 0.55, 1}));
    EXPECT_EQ(positions({1, 2, 3, 4, 5}), (std::vector<double>{0, 0.25, 0.5, 0.75, 1}));
    EXPECT_EQ(positions({1, 2}), (std::vector<double>{0, 1}));
    EXPECT_EQ(positions({1}), (std::vector<double>{0}));
    EXPECT_TRUE(positions({}).empty());
}

// Corners by day and by night; nothing outside the rectangle even with clouds.
TEST(Ciel, CoinsDuJourEtDeLaNuitRienDehors)
{
    const QRect cadre(20, 20, 300, 120);
    const QImage jour = peindre(ciel, cadre, false, false);
    EXPECT_TRUE(proche(pixel(jour, 20, 20), QColor(255, 0, 0), 6));
    EXPECT_TRUE(proche(pixel(jour, 319, 139), QColor(0, 0, 255), 6));
    const QImage nuit = peindre(ciel, cadre, false, true);
    EXPECT_GT(pixel(nuit, 319, 139).green(), 0x17 + 30);  // the cyan bottom glow at its centre
    EXPECT_GT(pixel(nuit, 50, 20).red(), 0x12 + 40);  // the warm top glow near the leading corner
    EXPECT_TRUE(proche(pixel(nuit, 319, 20), QColor(0x12, 0x1A, 0x2C), 30));

    for (bool sombre : {false, true}) {
        const QImage i = peindre(ciel, cadre, true, sombre);
        for (int x = 0; x < i.width(); ++x)
            for (int y = 0; y < i.height(); ++y)
                if (!cadre.contains(x, y))
                    ASSERT_EQ(qAlpha(i.pixel(x, y)), 0) << x << "," << y;
    }
}

TEST(Ciel, NuagesPlusFaiblesLaNuitEtListeVide)
{
    const Ciel vide({}, 0, 0, 0, 0);
    // No colours by day: nothing but the clouds; without clouds, nothing at all.
    const QImage rien = peindre(vide, QRect(0, 0, 300, 120), false, false);
    for (int x = 0; x < 300; x += 7)
        for (int y = 0; y < 120; y += 7)
            ASSERT_EQ(qAlpha(rien.pixel(x, y)), 0);
    const QImage jour = peindre(vide, QRect(0, 0, 300, 120), true, false);
    // First cloud: 120 × 150 centred at (0, 35) in a 300 × 120 sky, white at 0.72, blurred.
    EXPECT_NEAR(qAlpha(jour.pixel(2, 35)) / 255.0, 0.72, 0.08);
    EXPECT_LT(qAlpha(jour.pixel(150, 35)), qAlpha(jour.pixel(2, 35)) / 4);
    // By night the clouds barely lighten the sky (white at 0.05).
    const QImage nuitNue = peindre(vide, QRect(0, 0, 300, 120), false, true);
    const QImage nuit = peindre(vide, QRect(0, 0, 300, 120), true, true);
    const int ecart = pixel(nuit, 2, 35).red() - pixel(nuitNue, 2, 35).red();
    EXPECT_GT(ecart, 3);
    EXPECT_LT(ecart, 15);
}

TEST(Ciel, PastilleEtEncadre)
{
    auto* texte = new QWidget;
    texte->setFixedSize(60, 14);
    PastilleCiel pastille(texte);
    pastille.adjustSize();
    EXPECT_EQ(pastille.size(), QSize(82, 24));

    auto* contenu = new QWidget;
    contenu->setFixedSize(50, 40);
    EncadreVelmora encadre(ciel, contenu, 120);
    encadre.adjustSize();
    EXPECT_EQ(encadre.height(), 120);
    auto* grand = new QWidget;
    grand->setFixedSize(50, 200);
    EncadreVelmora plusGrand(ciel, grand, 120);
    plusGrand.adjustSize();
    EXPECT_EQ(plusGrand.height(), 200);
}

TEST(Pilule, HauteurFixeEtDesactivee)
{
    socleva::Button b(std::make_shared<BoutonPilule>(true, 32), {QStringLiteral("Appliquer"), {}});
    EXPECT_EQ(b.sizeHint().height(), 32);
    const double texte = QFontMetricsF(socleva::brumelFont(15, 500)).horizontalAdvance(QStringLiteral("Appliquer"));
    EXPECT_NEAR(b.sizeHint().width(), texte + 40, 1.01);
    EXPECT_EQ(BoutonPilule::pilule()->size({QStringLiteral("A"), {}}), BoutonPilule().size({QStringLiteral("A"), {}}));
    EXPECT_DOUBLE_EQ(BoutonPilule().disabledOpacity(), 0.5);

    const BoutonPilule plein, blanc(false);
    EXPECT_EQ(plein.texte(true), Velmora::surAction());
    EXPECT_EQ(blanc.texte(true), socleva::Color::danger());
    EXPECT_EQ(blanc.texte(false), Velmora::encre());
}

TEST(BarreOnglets, TaillesIdeales)
{
    BarreOngletsVelmora barre({{"Réglages", "Les réglages"}, {"Calques", "Les calques"}}, 0, nullptr);
    barre.resize(barre.sizeHint());
    EXPECT_EQ(barre.height(), 34);
    const double nom = std::ceil(QFontMetricsF(socleva::brumelFont(13, 500)).horizontalAdvance("Réglages"));
    EXPECT_DOUBLE_EQ(barre.tabRect(0).width(), 12 + 16 + 7 + nom + 12);
    EXPECT_DOUBLE_EQ(barre.tabRect(1).left(), barre.tabRect(0).right() + 2);
    EXPECT_EQ(barre.barWidth(), 400);

    BarreOngletsVelmora vide({}, -1, nullptr);
    EXPECT_EQ(vide.sizeHint(), QSize(6, 34));
}

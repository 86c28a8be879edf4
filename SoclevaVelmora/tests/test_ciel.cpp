/*
 * Checks the sky and the widgets around it, mostly by painting them into transparent images and
 * reading single pixels, so that alpha 0 proves nothing was drawn there. peindre() paints the bare
 * sky, rendre() a whole widget, and pixel() and proche() turn the result into colours to compare.
 * Sizes are checked against fixed numbers or text metrics. The tests share one Appearance, so
 * those that turn it dark set it back to light at their end.
 */
#include "SoclevaVelmora/boutons/BoutonPilule.h"
#include "SoclevaUI/buttons/Button.h"
#include "SoclevaVelmora/ciel/Ciel.h"
#include "SoclevaVelmora/onglets/BarreOngletsVelmora.h"
#include "SoclevaVelmora/style/Velmora.h"
#include "SoclevaUI/theme/Appearance.h"
#include "SoclevaUI/theme/Type.h"

#include <QFontMetricsF>
#include <QLayout>
#include <QPainter>
#include <gtest/gtest.h>

#include <unordered_set>

namespace {

// The images hold premultiplied colours; dividing by alpha gives the straight one back. White
// stored as 26, 26, 26 at alpha 26 reads as 255, 255, 255.
QColor pixel(const QImage& i, int x, int y) { return QColor::fromRgba(qUnpremultiply(i.pixel(x, y))); }

// Alpha is left out of the comparison: where coverage matters, a test checks it apart.
bool proche(QColor a, QColor b, int tolerance)
{
    return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance
        && std::abs(a.blue() - b.blue()) <= tolerance;
}

const socleva::Ciel ciel({0xFF0000, 0x00FF00, 0x0000FF}, 0xFFD000, 0x00D0FF, 0xEEEEEE, 0x111111);

// The sky painted into `cadre` of a larger transparent image.
QImage peindre(const socleva::Ciel& c, QRect cadre, bool nuages, bool sombre, QSize image = {340, 160})
{
    QImage i(image, QImage::Format_ARGB32_Premultiplied);
    i.fill(Qt::transparent);
    QPainter p(&i);
    socleva::peindreFondCiel(p, cadre, c, nuages, sombre);
    return i;
}

}  // namespace

TEST(Ciel, EgaliteSansLAplat)
{
    // Only the last two colours, the flat pair, differ from `ciel`. Equality leaves them out, so
    // the hash has to as well: equal keys with unequal hashes would break lookups in unordered
    // containers.
    const socleva::Ciel autre({0xFF0000, 0x00FF00, 0x0000FF}, 0xFFD000, 0x00D0FF, 0x123456, 0x654321);
    EXPECT_EQ(ciel, autre);
    EXPECT_EQ(std::hash<socleva::Ciel>{}(ciel), std::hash<socleva::Ciel>{}(autre));
    EXPECT_NE(ciel, socleva::Ciel({0xFF0000, 0x00FF00}, 0xFFD000, 0x00D0FF, 0, 0));
    EXPECT_EQ(ciel.aplat.resolve(true), QColor(0x11, 0x11, 0x11));
}

TEST(Ciel, ArretsDuDegrade)
{
    auto positions = [](std::vector<std::uint32_t> clair) {
        std::vector<double> p;
        for (const auto& a : socleva::Ciel(std::move(clair), 0, 0, 0, 0).degrade())
            p.push_back(a.first);
        return p;
    };
    // Three colours are the special case, their middle stop at 0.55 rather than 0.5. Other counts
    // are spread evenly, five giving steps of 1/4, and a single colour sits at 0.
    EXPECT_EQ(positions({1, 2, 3}), (std::vector<double>{0, 0.55, 1}));
    EXPECT_EQ(positions({1, 2, 3, 4, 5}), (std::vector<double>{0, 0.25, 0.5, 0.75, 1}));
    EXPECT_EQ(positions({1, 2}), (std::vector<double>{0, 1}));
    EXPECT_EQ(positions({1}), (std::vector<double>{0}));
    EXPECT_TRUE(positions({}).empty());
}

// Corners by day and by night; nothing outside the rectangle even with clouds.
TEST(Ciel, CoinsDuJourEtDeLaNuitRienDehors)
{
    // Leaves a margin of 20 on each side of the 340 × 160 image, where stray paint would show. The
    // last pixel inside is (319, 139), since 20 + 300 − 1 = 319 and 20 + 120 − 1 = 139.
    const QRect cadre(20, 20, 300, 120);
    const QImage jour = peindre(ciel, cadre, false, false);
    EXPECT_TRUE(proche(pixel(jour, 20, 20), QColor(255, 0, 0), 6));
    EXPECT_TRUE(proche(pixel(jour, 319, 139), QColor(0, 0, 255), 6));
    const QImage nuit = peindre(ciel, cadre, false, true);
    EXPECT_GT(pixel(nuit, 319, 139).green(), 0x17 + 30);  // the cyan bottom glow at its centre
    EXPECT_GT(pixel(nuit, 50, 20).red(), 0x12 + 40);  // the warm top glow near the leading corner
    // The top trailing corner is far from both glows, so the night's base colour shows there, give
    // or take 30 per channel.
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
    const socleva::Ciel vide({}, 0, 0, 0, 0);
    // No colours by day: nothing but the clouds; without clouds, nothing at all.
    const QImage rien = peindre(vide, QRect(0, 0, 300, 120), false, false);
    for (int x = 0; x < 300; x += 7)
        for (int y = 0; y < 120; y += 7)
            ASSERT_EQ(qAlpha(rien.pixel(x, y)), 0);
    const QImage jour = peindre(vide, QRect(0, 0, 300, 120), true, false);
    // First cloud: 120 × 150 centred at (0, 35) in a 300 × 120 sky, white at 0.72, blurred.
    EXPECT_NEAR(qAlpha(jour.pixel(2, 35)) / 255.0, 0.72, 0.08);
    // The cloud reaches 60 to the right of its centre at x = 0 before the blur, so x = 150 has to
    // be well clear of it.
    EXPECT_LT(qAlpha(jour.pixel(150, 35)), qAlpha(jour.pixel(2, 35)) / 4);
    // By night the clouds barely lighten the sky (white at 0.05).
    const QImage nuitNue = peindre(vide, QRect(0, 0, 300, 120), false, true);
    const QImage nuit = peindre(vide, QRect(0, 0, 300, 120), true, true);
    // Subtracting the bare night leaves the cloud's share alone. Over a red of about 0x12 = 18,
    // white at 0.05 adds (255 − 18) × 0.05, about 12, which falls between the two bounds.
    const int ecart = pixel(nuit, 2, 35).red() - pixel(nuitNue, 2, 35).red();
    EXPECT_GT(ecart, 3);
    EXPECT_LT(ecart, 15);
}

TEST(Ciel, PastilleEtEncadre)
{
    auto* texte = new QWidget;
    texte->setFixedSize(60, 14);
    socleva::PastilleCiel pastille(texte);
    pastille.adjustSize();
    // The chip adds 22 to the width and 10 to the height of its content: 60 + 22 = 82, 14 + 10 =
    // 24.
    EXPECT_EQ(pastille.size(), QSize(82, 24));

    auto* contenu = new QWidget;
    contenu->setFixedSize(50, 40);
    socleva::EncadreVelmora encadre(ciel, contenu, 120);
    encadre.adjustSize();
    // The third argument is a least height, not a fixed one: content 40 high is raised to 120,
    // while content 200 high below keeps its 200.
    EXPECT_EQ(encadre.height(), 120);
    auto* grand = new QWidget;
    grand->setFixedSize(50, 200);
    socleva::EncadreVelmora plusGrand(ciel, grand, 120);
    plusGrand.adjustSize();
    EXPECT_EQ(plusGrand.height(), 200);
}

TEST(Pilule, HauteurFixeEtDesactivee)
{
    socleva::Button b(std::make_shared<socleva::BoutonPilule>(true, 32), {QStringLiteral("Appliquer"), {}});
    EXPECT_EQ(b.sizeHint().height(), 32);
    const double texte = QFontMetricsF(socleva::brumelFont(15, 500)).horizontalAdvance(QStringLiteral("Appliquer"));
    // 40 is the pill's horizontal padding, both sides together; the tolerance leaves room for
    // rounding the text's fractional width to whole pixels.
    EXPECT_NEAR(b.sizeHint().width(), texte + 40, 1.01);
    EXPECT_EQ(socleva::BoutonPilule::pilule()->size({QStringLiteral("A"), {}}), socleva::BoutonPilule().size({QStringLiteral("A"), {}}));
    EXPECT_DOUBLE_EQ(socleva::BoutonPilule().disabledOpacity(), 0.5);

    const socleva::BoutonPilule plein, blanc(false);
    EXPECT_EQ(plein.texte(true), socleva::Velmora::surAction());
    // The flag turns the white pill's text to the danger colour; the filled pill keeps its own
    // text colour with it.
    EXPECT_EQ(blanc.texte(true), socleva::Color::danger());
    EXPECT_EQ(blanc.texte(false), socleva::Velmora::encre());
}

TEST(BarreOnglets, TaillesIdeales)
{
    socleva::BarreOngletsVelmora barre({{"Réglages", "Les réglages"}, {"Calques", "Les calques"}}, 0, nullptr);
    barre.resize(barre.sizeHint());
    EXPECT_EQ(barre.height(), 34);
    const double nom = std::ceil(QFontMetricsF(socleva::brumelFont(13, 500)).horizontalAdvance("Réglages"));
    // The name's width is rounded up before the fixed parts, 47 in all, are added.
    EXPECT_DOUBLE_EQ(barre.tabRect(0).width(), 12 + 16 + 7 + nom + 12);
    EXPECT_DOUBLE_EQ(barre.tabRect(1).left(), barre.tabRect(0).right() + 2);
    EXPECT_EQ(barre.barWidth(), 400);

    socleva::BarreOngletsVelmora vide({}, -1, nullptr);
    // Without tabs the bar keeps its height and a width of 6.
    EXPECT_EQ(vide.sizeHint(), QSize(6, 34));
}

namespace {

QImage rendre(QWidget& w)
{
    QImage i(w.size(), QImage::Format_ARGB32_Premultiplied);
    i.fill(Qt::transparent);
    // DrawChildren alone leaves out the window background, which the default flags would paint
    // over the transparent image, making the alpha 0 checks on corners fail.
    w.render(&i, QPoint(), QRegion(), QWidget::DrawChildren);
    return i;
}

// A child painting itself all red.
class Rouge : public QWidget {
protected:
    void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), Qt::red); }
};

}  // namespace

// The framed card clips its content, not only its sky, to its rounded corners
// (radius 28 unless given); the white card has radius `rayon`, #FFFFFF /
// #161B28 paper and an ink border at 0.06.
TEST(Ciel, CartesArrondiesEtContenuDecoupe)
{
    auto* rouge = new Rouge;
    rouge->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    rouge->setMinimumSize(300, 120);
    QWidget hote;
    hote.resize(300, 120);
    auto* encadre = new socleva::EncadreVelmora(ciel, rouge, 0, 28, &hote);
    encadre->resize(300, 120);
    const QImage i = rendre(hote);
    // With radius 28 the corner's centre is (28, 28); (2, 2) lies 26√2, about 37, from it, hence
    // outside the curve. (297, 117) is its mirror image in the opposite corner.
    EXPECT_EQ(pixel(i, 2, 2).alpha(), 0);
    EXPECT_EQ(pixel(i, 297, 117).alpha(), 0);
    EXPECT_TRUE(proche(pixel(i, 150, 60), Qt::red, 2));
    EXPECT_TRUE(proche(pixel(i, 150, 0), Qt::red, 2));  // the straight edge between the corners
    EXPECT_EQ(pixel(i, 150, 0).alpha(), 255);

    for (bool sombre : {false, true}) {
        socleva::Appearance::shared().setDark(sombre);
        socleva::CarteVelmora carte(new QWidget, 20);
        carte.resize(200, 80);
        const QImage c = rendre(carte);
        const QColor papier = sombre ? QColor(0x16, 0x1B, 0x28) : QColor(0xFF, 0xFF, 0xFF);
        const QColor encre = sombre ? QColor(0xEE, 0xF0, 0xF6) : QColor(0x18, 0x19, 0x1B);
        EXPECT_TRUE(proche(pixel(c, 100, 40), papier, 1));
        const QColor bord = pixel(c, 100, 0);
        // The border is ink at 0.06 over paper, worked out per channel. Red by day: 255 + (24 −
        // 255) × 0.06, about 241; by night: 22 + (238 − 22) × 0.06, about 35.
        for (auto [obtenu, fond, trait] : {std::tuple{bord.red(), papier.red(), encre.red()},
                                           std::tuple{bord.green(), papier.green(), encre.green()},
                                           std::tuple{bord.blue(), papier.blue(), encre.blue()}})
            EXPECT_NEAR(obtenu, fond + (trait - fond) * 0.06, 1.5);
        // Radius 20: the corner bends from 1.28 × 20 along the side; outside it, nothing.
        EXPECT_EQ(pixel(c, 1, 1).alpha(), 0);
        EXPECT_EQ(pixel(c, 6, 1).alpha(), 0);
        // The bend ends at 1.28 × 20 = 25.6, so x = 28 is already on the straight side and fully
        // covered.
        EXPECT_EQ(pixel(c, 28, 1).alpha(), 255);
    }
    // The setting outlives the test: left dark, it would change the colours later tests in this
    // process see.
    socleva::Appearance::shared().setDark(false);
}

// The chip's white capsule (0.8 by day, 0.1 by night) and the pills' fills:
// the filled one in the action colour, the white one in paper with an ink
// outline at 0.1.
TEST(Ciel, PastilleEtPilulesRemplies)
{
    for (bool sombre : {false, true}) {
        socleva::Appearance::shared().setDark(sombre);
        auto* texte = new QWidget;
        texte->setFixedSize(60, 14);
        socleva::PastilleCiel pastille(texte);
        pastille.adjustSize();
        // The middle of the 82 × 24 chip. The plain QWidget inside paints nothing, so the capsule
        // alone is read.
        const QColor fond = pixel(rendre(pastille), 41, 12);
        EXPECT_TRUE(proche(fond, Qt::white, 1));
        EXPECT_NEAR(fond.alphaF(), sombre ? 0.1 : 0.8, 0.01);

        socleva::Button plein(socleva::BoutonPilule::pilule(), {QStringLiteral("Dupliquer"), {}});
        socleva::Button blanc(socleva::BoutonPilule::piluleBlanche(), {QStringLiteral("Dupliquer"), {}});
        for (socleva::Button* b : {&plein, &blanc})
            b->resize(b->sizeHint());
        // x = 10 falls in the padding before the label, so the pixel is pure fill.
        EXPECT_TRUE(proche(pixel(rendre(plein), 10, 22), sombre ? QColor(0xEE, 0xF0, 0xF6) : QColor(0x18, 0x19, 0x1B), 1));
        const QImage w = rendre(blanc);
        const QColor papier = sombre ? QColor(0x16, 0x1B, 0x28) : QColor(0xFF, 0xFF, 0xFF);
        EXPECT_TRUE(proche(pixel(w, 10, 22), papier, 1));
        const QColor encre = sombre ? QColor(0xEE, 0xF0, 0xF6) : QColor(0x18, 0x19, 0x1B);
        // Read at the middle of the top edge, away from the rounded ends. Red by day: 255 + (24 −
        // 255) × 0.1, about 232.
        EXPECT_NEAR(pixel(w, blanc.width() / 2, 0).red(), papier.red() + (encre.red() - papier.red()) * 0.1, 1.5);
    }
    socleva::Appearance::shared().setDark(false);
}

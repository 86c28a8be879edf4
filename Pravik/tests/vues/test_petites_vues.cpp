#include "InterfaceTest.h"

#include "Pravik/PravikToile/outils/Nuancier.h"
#include "Pravik/partage/PaletteFramboise.h"
#include "SoclevaUI/focus/FocusRing.h"
#include "SoclevaVelmora/style/Velmora.h"
#include "SoclevaUI/theme/Color.h"
#include "SoclevaVelmora/ciel/Ciel.h"
#include "Pravik/PravikToile/vues/BoutonOutil.h"
#include "Pravik/PravikToile/vues/MascottePalette.h"
#include "Pravik/PravikToile/vues/Pastille.h"
#include "Pravik/PravikToile/vues/PastilleIcone.h"
#include "Pravik/PravikToile/vues/Theme.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QSignalSpy>
#include <QTest>

using namespace pravik;

namespace {

class PetitesVues : public InterfaceTest {
protected:
    // `vues` side by side on a window that paints the canvas colour.
    void poser(std::initializer_list<QWidget*> vues)
    {
        auto* l = new QHBoxLayout(&fenetre);
        for (QWidget* v : vues)
            l->addWidget(v);
        fenetre.setAutoFillBackground(true);
        QPalette p = fenetre.palette();
        p.setColor(QPalette::Window, fond());
        fenetre.setPalette(p);
        fenetre.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&fenetre));
    }
    QColor fond() const { return socleva::Color::canvas().resolve(); }

    QWidget fenetre;
};

}  // namespace

TEST_P(PetitesVues, PastilleDisqueAnneauEtBordure)
{
    auto* choisie = new pravik::Pastille(nuancier()[6], true);
    auto* libre = new pravik::Pastille(nuancier()[6], false);
    auto* blanche = new pravik::Pastille(nuancier()[1], false);
    poser({choisie, libre, blanche});
    const QColor bleu = nuancier()[6].versSrgb();
    // The 12-point disc, its hairline rim, then a 2-point gap, then the ring
    // (each a pixel or two wide: antialiased edges blend in a little).
    EXPECT_TRUE(memeCouleur(pixel(&fenetre, choisie, {10, 10}), bleu));
    EXPECT_TRUE(memeCouleur(pixel(&fenetre, choisie, {10, 1}), bleu, 12));
    EXPECT_TRUE(memeCouleur(pixel(&fenetre, choisie, {10, 2}), fond(), 12));
    EXPECT_TRUE(memeCouleur(pixel(&fenetre, libre, {10, 1}), fond()));
    EXPECT_TRUE(memeCouleur(pixel(&fenetre, libre, {10, 2}), fond()));
    EXPECT_TRUE(memeCouleur(pixel(&fenetre, libre, {10, 4}), socleva::Color::hairline().resolve(), 24));
    // White on a light background stays visible through its rim.
    EXPECT_FALSE(memeCouleur(pixel(&fenetre, blanche, {10, 4}), QColor(Qt::white), 3));
    EXPECT_EQ(choisie->accessibleName(), QStringLiteral("Couleur"));

    // Clicking only reports the click; the caller decides.
    QSignalSpy clics(libre, &QAbstractButton::clicked);
    QTest::mouseClick(libre, Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_EQ(clics.count(), 1);
    EXPECT_FALSE(libre->choisie());
    QTest::mouseClick(libre, Qt::LeftButton, {}, QPoint(1, 1));  // outside the circle
    EXPECT_EQ(clics.count(), 1);

    libre->setChoisie(true);
    QTRY_COMPARE_WITH_TIMEOUT(libre->anneau(), 1.0, 5000);
    EXPECT_TRUE(memeCouleur(pixel(&fenetre, libre, {10, 1}), bleu, 12));
}

// A chosen swatch stands out from the card it sits on (3:1 at least
// somewhere in its ring) in both appearances, white and near-black included.
TEST_P(PetitesVues, LeChoixSeVoitQuelleQueSoitLaCouleur)
{
    const QColor papier = socleva::Velmora::papier().resolve();
    QWidget carte;
    carte.setAutoFillBackground(true);
    QPalette p = carte.palette();
    p.setColor(QPalette::Window, papier);
    carte.setPalette(p);
    auto* l = new QHBoxLayout(&carte);
    std::vector<pravik::Pastille*> pastilles;
    for (const std::size_t i : {std::size_t(0), std::size_t(1), std::size_t(6)}) {
        pastilles.push_back(new pravik::Pastille(nuancier()[i], true));
        l->addWidget(pastilles.back());
    }
    carte.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&carte));
    const QImage image = carte.grab().toImage();
    for (pravik::Pastille* pastille : pastilles) {
        double meilleur = 1;
        for (int y = 0; y <= 4; ++y)
            meilleur = std::max(meilleur, socleva::Color::contrastRatio(
                                              image.pixelColor(pastille->mapTo(&carte, QPoint(10, y))), papier));
        EXPECT_GE(meilleur, 3) << pastille->teinte().versSrgb().name().toStdString();
    }
}

// The ring of the keyboard's focus stands at 3:1 at least against what it
// lies on, whatever the brand: the page, the panels and cards, the backdrop
// around the sheet and the filled controls (the active tool, the main pill).
TEST_P(PetitesVues, LAnneauDuClavierSeDetacheDeCeQuIlBorde)
{
    const Tokens::BrandPalette avant = Tokens::brand();
    for (const Tokens::BrandPalette& marque : {paletteFramboise(), Tokens::BrandPalette::lavande()}) {
        Tokens::brand() = marque;
        for (const socleva::Color& fond : {socleva::Velmora::neige(), socleva::Velmora::papier(),
                                           socleva::Velmora::nuage(), socleva::Velmora::action()}) {
            QImage image(60, 30, QImage::Format_ARGB32_Premultiplied);
            image.fill(fond.resolve());
            QPainter p(&image);
            socleva::FocusRing::paint(p, QRectF(image.rect()));
            p.end();
            const QColor anneau = image.pixelColor(1, 15);  // the middle of its left side
            EXPECT_TRUE(memeCouleur(anneau, socleva::Color::focusRing().resolve()));
            EXPECT_GE(socleva::Color::contrastRatio(anneau, fond.resolve()), 3)
                << marque.name << " sur " << fond.resolve().name().toStdString();
        }
    }
    Tokens::brand() = avant;
}

TEST_P(PetitesVues, PastilleIcone)
{
    auto* badge = new pravik::PastilleIcone(QStringLiteral("seal"), pravik::Theme::fondPastelBleu(), 30);
    poser({badge});
    EXPECT_EQ(badge->size(), QSize(30, 30));
    EXPECT_TRUE(memeCouleur(pixel(&fenetre, badge, {15, 1}), pravik::Theme::fondPastelBleu().resolve()));
    EXPECT_TRUE(memeCouleur(pixel(&fenetre, badge, {0, 0}), fond()));  // the rounded corner
    // The symbol is 13.2 points across: ink near its edge, none 2 points beyond.
    const QImage image = badge->grab().toImage();
    int encre = 0;
    int dehors = 0;
    const QColor teinte = socleva::Velmora::encre().resolve();
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 30; ++x) {
            const bool ici = proche(image.pixelColor(x, y), teinte, 60);
            encre += ici;
            dehors += ici && (std::abs(x + 0.5 - 15) > 8.6 || std::abs(y + 0.5 - 15) > 8.6);
        }
    EXPECT_GT(encre, 15);
    EXPECT_EQ(dehors, 0);
}

TEST_P(PetitesVues, BoutonOutilActif)
{
    auto* actif = new pravik::BoutonOutil(Outil::cadre, true, 36, 34);
    auto* repos = new pravik::BoutonOutil(Outil::numero, false, 36, 34);
    poser({actif, repos});
    EXPECT_EQ(actif->accessibleName(), QStringLiteral("Rectangle"));
    EXPECT_EQ(repos->accessibleName(), QString::fromUtf8("Numéro d'étape"));
    EXPECT_TRUE(actif->isChecked());
    const QPointF bord = actif->cadreCapsule().topLeft() + QPointF(5, 17);
    EXPECT_TRUE(memeCouleur(pixel(&fenetre, actif, bord), socleva::Velmora::action().resolve()));
    EXPECT_TRUE(memeCouleur(pixel(&fenetre, repos, bord), fond()));
    // The symbol in the text colour on the action colour, in ink at rest.
    const auto encreDans = [&](pravik::BoutonOutil* b, const QColor& c) {
        const QImage image = b->grab().toImage();
        int n = 0;
        for (int y = 8; y < 28; ++y)
            for (int x = 9; x < 29; ++x)
                n += proche(image.pixelColor(x, y), c, 40);
        return n;
    };
    EXPECT_GT(encreDans(actif, socleva::Velmora::surAction().resolve()), 15);
    EXPECT_GT(encreDans(repos, socleva::Velmora::encre().resolve()), 15);

    // Reduce motion: no growth. Otherwise the active capsule grows to 1.04.
    EXPECT_EQ(actif->echelle(), 1.0);
    socleva::Appearance::shared().setReduceMotion(false);
    EXPECT_DOUBLE_EQ(actif->echelle(), 1.04);
    EXPECT_EQ(repos->echelle(), 1.0);

    QSignalSpy clics(repos, &QAbstractButton::clicked);
    QTest::mouseClick(repos, Qt::LeftButton, {}, repos->cadreCapsule().center().toPoint());
    EXPECT_EQ(clics.count(), 1);
    EXPECT_FALSE(repos->actif());
}

INSTANTIATE_TEST_SUITE_P(Apparences, PetitesVues, ::testing::Bool(), appearance);

namespace {

// The start and the end point of each segment of a path (Qt keeps a cubic
// whose control points lie on its chord as a straight segment).
std::vector<QPointF> extremites(const QPainterPath& chemin)
{
    std::vector<QPointF> points;
    for (int i = 0; i < chemin.elementCount(); ++i) {
        const QPainterPath::Element e = chemin.elementAt(i);
        if (e.type == QPainterPath::CurveToElement)
            i += 2;
        points.push_back(chemin.elementAt(i));
    }
    return points;
}

}  // namespace

TEST(FormePalette, ContourDansLeCarre)
{
    const std::vector<QPointF> points = extremites(pravik::FormePalette::path(QRectF(0, 0, 100, 100)));
    ASSERT_EQ(points.size(), 1u + 176);  // the start, then 176 segments back to it
    const auto proche = [](QPointF a, QPointF b) { return std::abs(a.x() - b.x()) < 1e-9 && std::abs(a.y() - b.y()) < 1e-9; };
    EXPECT_TRUE(proche(points[0], QPointF(47.63, 0.09)));
    EXPECT_TRUE(proche(points[42], QPointF(100, 43.39)));
    EXPECT_TRUE(proche(points[93], QPointF(47.92, 100)));
    EXPECT_TRUE(proche(points[134], QPointF(0, 50.88)));
    EXPECT_TRUE(proche(points[176], points[0]));
    const QRectF cadre = pravik::FormePalette::path(QRectF(0, 0, 100, 100)).controlPointRect();
    EXPECT_GT(cadre.width(), 99);

    // No width: every point on the left edge (Qt leaves out the segments of
    // no length, along the flat edge of the notch).
    const QPainterPath plat = pravik::FormePalette::path(QRectF(5, 0, 0, 100));
    EXPECT_GT(extremites(plat).size(), 170u);
    for (int i = 0; i < plat.elementCount(); ++i)
        EXPECT_EQ(plat.elementAt(i).x, 5);
}

// The mascot keeps its own colours in either appearance: the same picture
// by day and by night, its body of the three mascot colours.
TEST(MascottePalette, GardeSesCouleursDansLesDeuxApparences)
{
    const auto rendu = [](bool sombre) {
        socleva::Appearance::shared().setDark(sombre);
        pravik::MascottePalette m(80, 3);
        m.resize(m.sizeHint());
        return m.grab().toImage();
    };
    const QImage clair = rendu(false);
    const QImage sombre = rendu(true);
    socleva::Appearance::shared().setDark(false);
    EXPECT_EQ(clair, sombre);
    // Most of the body lies between the colours, pink to lavender.
    int opaques = 0, entre = 0;
    for (int y = 0; y < clair.height(); ++y)
        for (int x = 0; x < clair.width(); ++x) {
            const QColor c = clair.pixelColor(x, y);
            if (c.alpha() < 255)
                continue;
            ++opaques;
            entre += c.red() >= 0xD0 && c.green() >= 0xA8 && c.green() <= 0xD8 && c.blue() >= 0xC0;
        }
    EXPECT_GT(opaques, 1000);
    EXPECT_GT(entre, opaques / 2) << entre << " / " << opaques;
}

// The skies behind the headers: by day the main one runs from pink at the
// top-leading corner to lavender at the bottom-trailing one; the layers
// panel has a sky of its own, by day and by night.
TEST(Theme, LesCielsDesEntetes)
{
    const auto peindre = [](const socleva::Ciel& ciel, bool sombre) {
        QImage image(200, 100, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter p(&image);
        socleva::peindreFondCiel(p, image.rect(), ciel, false, sombre);
        return image;
    };
    const QImage jour = peindre(pravik::Theme::cielPrincipal(), false);
    EXPECT_TRUE(memeCouleur(jour.pixelColor(0, 0), QColor(0xF9DCE8), 4));
    EXPECT_TRUE(memeCouleur(jour.pixelColor(199, 99), QColor(0xE9E4F8), 4));
    for (bool sombre : {false, true})
        EXPECT_NE(peindre(pravik::Theme::cielCalques(), sombre), peindre(pravik::Theme::cielPrincipal(), sombre))
            << sombre;
}

// The mascot: body and eye shapes, the jump curve, and the view's moods, blinks
// and gaze on a manual clock.
#include "SoclevaUI/mascot/Bulle.h"
#include "SoclevaUI/temps/Clock.h"
#include "SoclevaUI/theme/Appearance.h"

#include <QAccessible>
#include <QApplication>
#include <QCursor>
#include <QHBoxLayout>
#include <QPainter>
#include <gtest/gtest.h>

#include <cmath>

using namespace socleva;

namespace {

std::vector<QPointF> points(const QPainterPath& p)
{
    std::vector<QPointF> v;
    for (int i = 0; i < p.elementCount(); ++i)
        v.push_back(p.elementAt(i));
    return v;
}

bool proche(QPointF a, QPointF b, double tol = 1e-9) { return std::abs(a.x() - b.x()) < tol && std::abs(a.y() - b.y()) < tol; }

}  // namespace

TEST(CorpsMascotte, RondEtYeux)
{
    const MascotBody& rond = MascotBody::round();
    EXPECT_EQ(&rond, &MascotBody::round());
    EXPECT_EQ(rond.aspect, 1);
    EXPECT_EQ(rond.eyeY, -0.05);
    EXPECT_EQ(rond.outline, 0);
    EXPECT_DOUBLE_EQ(MascotBody::SuiteEyes::width, 0.12135922330097088);
    EXPECT_DOUBLE_EQ(MascotBody::SuiteEyes::height, 0.23058252427184467);
    EXPECT_DOUBLE_EQ(MascotBody::SuiteEyes::gap, 0.06067961165048544);
    EXPECT_EQ(rond.shape(QRectF(0, 0, 40, 40)).boundingRect(), QRectF(0, 0, 40, 40));
}

TEST(CorpsMascotte, CoeurDansUnCarreDe100)
{
    const QPainterPath coeur = heartEyePath(QRectF(0, 0, 100, 100));
    const auto v = points(coeur);
    EXPECT_TRUE(proche(v.front(), {50, 100}));
    EXPECT_TRUE(proche(coeur.currentPosition(), {50, 100}));
    // The left lobe's arc ends on the notch, over the top at (25, 3); the right one tops at (75, 3).
    EXPECT_TRUE(coeur.contains(QPointF(25, 3.5)));
    EXPECT_TRUE(coeur.contains(QPointF(75, 3.5)));
    EXPECT_FALSE(coeur.contains(QPointF(25, 2.5)));
    EXPECT_FALSE(coeur.contains(QPointF(50, 27.5)));  // the notch
    EXPECT_TRUE(coeur.contains(QPointF(50, 28.5)));
    EXPECT_NEAR(coeur.boundingRect().top(), 3, 1e-6);
    EXPECT_NEAR(coeur.boundingRect().bottom(), 100, 1e-6);
    const bool notch = std::any_of(v.begin(), v.end(), [](QPointF p) { return proche(p, {50, 28}, 1e-6); });
    EXPECT_TRUE(notch);
    // Wider than 1.12 × its height: the lobes rise above the rectangle.
    EXPECT_LT(heartEyePath(QRectF(0, 0, 120, 100)).boundingRect().top(), 0);
    // An empty rectangle: a degenerate path at its origin.
    EXPECT_TRUE(heartEyePath(QRectF(5, 7, 0, 0)).boundingRect().topLeft() == QPointF(5, 7));
}

TEST(CorpsMascotte, ArcHeureux40Par20)
{
    const QPainterPath arc = happyEyePath(QRectF(0, 0, 40, 20));
    const auto v = points(arc);
    ASSERT_EQ(v.size(), 4u);  // a move, then the quadratic as one cubic
    EXPECT_TRUE(proche(v[0], {0, 20}));
    EXPECT_TRUE(proche(v[3], {40, 20}));
    // The cubic's handles lie 2/3 of the way from each end to the control point (20, −18).
    EXPECT_TRUE(proche(v[1], {40.0 / 3, 20 + (-18 - 20) * 2.0 / 3}));
    EXPECT_TRUE(proche(v[2], {80.0 / 3, 20 + (-18 - 20) * 2.0 / 3}));
    EXPECT_NEAR(arc.pointAtPercent(0.5).y(), 1, 1e-9);
    EXPECT_NEAR(arc.boundingRect().top(), 1, 1e-6);
}

TEST(SautMascotte, DureesEtPhases)
{
    EXPECT_NEAR(Bulle::jumpDuration(Bulle::JumpKind::hop), 1.386, 1e-12);
    EXPECT_NEAR(Bulle::jumpDuration(Bulle::JumpKind::drop), 1.9455, 1e-12);

    const auto saut = [](double t) { return Bulle::jumpCurve(Bulle::JumpKind::hop, t); };
    EXPECT_DOUBLE_EQ(saut(0).stretch, 1);
    // End of the anticipation, exactly where the rise begins.
    EXPECT_NEAR(saut(0.1 - 1e-12).stretch, 0.82, 1e-9);
    EXPECT_DOUBLE_EQ(saut(0.1).stretch, 0.82);
    EXPECT_DOUBLE_EQ(saut(0.1).eyeDrop, 0.03);
    // Top of the first rise: 0.2 sizes up.
    EXPECT_NEAR(saut(0.1 + 0.24).lift, -0.2, 1e-12);
    // Landed on 0.76 after the fall (0.204 s) and the landing (0.06 s).
    EXPECT_NEAR(saut(0.1 + 0.24 + 0.204 + 0.06 - 1e-9).stretch, 0.76, 1e-6);
    // The settle holds its values after 0.5 s.
    EXPECT_EQ(saut(1.386).stretch, saut(5).stretch);
}

// The curve has no jump anywhere: at every phase boundary both sides agree.
TEST(SautMascotte, ContinueAChaqueFrontiere)
{
    for (auto kind : {Bulle::JumpKind::hop, Bulle::JumpKind::drop}) {
        std::vector<double> frontieres{0.1};
        double t = 0.1;
        for (const auto& b : Bulle::bounces(kind)) {
            for (double phase : {b.up, 0.85 * b.up, 0.06}) {
                t += phase;
                frontieres.push_back(t);
            }
        }
        frontieres.push_back(t + 0.5);
        for (double f : frontieres) {
            const auto avant = Bulle::jumpCurve(kind, f - 1e-9), apres = Bulle::jumpCurve(kind, f + 1e-9);
            EXPECT_NEAR(avant.lift, apres.lift, 1e-6) << f;
            EXPECT_NEAR(avant.stretch, apres.stretch, 1e-6) << f;
            EXPECT_NEAR(avant.eyeDrop, apres.eyeDrop, 1e-6) << f;
        }
        // A fine sweep finds no step larger than the motion allows.
        for (double s = 0; s < Bulle::jumpDuration(kind); s += 1e-4) {
            const auto a = Bulle::jumpCurve(kind, s), b = Bulle::jumpCurve(kind, s + 1e-4);
            EXPECT_LT(std::abs(a.lift - b.lift) + std::abs(a.stretch - b.stretch) + std::abs(a.eyeDrop - b.eyeDrop),
                      0.02)
                << s;
        }
    }
}

namespace {

class VueMascotte : public ::testing::Test {
protected:
    void SetUp() override
    {
        Clock::install(&horloge);
        Appearance::shared().setReduceMotion(false);
        fenetre.setGeometry(200, 200, 300, 200);
        auto* l = new QHBoxLayout(&fenetre);
        bulle = new Bulle(40, 0, 0, false, MascotBody::round(), std::nullopt, std::nullopt, &fenetre);
        l->addItem(bulle->layoutItem());
    }
    void TearDown() override
    {
        Appearance::shared().setReduceMotion(false);
        Clock::install(nullptr);
    }
    void montrer()
    {
        fenetre.show();
        QCoreApplication::processEvents();
    }
    ManualClock horloge;
    QWidget fenetre;
    Bulle* bulle = nullptr;
};

}  // namespace

TEST_F(VueMascotte, LeCadreDuCorpsDansLaMiseEnPage)
{
    montrer();
    const QRectF cadre = bulle->bodyFrame().translated(bulle->pos());
    EXPECT_EQ(cadre.size(), QSizeF(40, 40));
    EXPECT_NEAR(cadre.center().x(), 150, 0.5);
    EXPECT_NEAR(cadre.center().y(), 100, 0.5);
}

TEST_F(VueMascotte, AmourCoeursPuisRetourAuNormal)
{
    montrer();
    bulle->setLove(1);
    EXPECT_EQ(bulle->mood(), Bulle::Mood::love);
    EXPECT_EQ(bulle->gaze(), QPointF(0, 0));
    ASSERT_TRUE(bulle->jumpStart());
    EXPECT_EQ(bulle->jumpKind(), Bulle::JumpKind::drop);
    horloge.advance(1.95);
    EXPECT_FALSE(bulle->jumpStart());
    // A second change within the mood does not prolong it: it ends 3.4 s after the first.
    bulle->setLove(0);
    horloge.advance(1.4);
    EXPECT_EQ(bulle->mood(), Bulle::Mood::love);
    horloge.advance(0.1);
    EXPECT_EQ(bulle->mood(), Bulle::Mood::normal);
    horloge.advance(2);
    EXPECT_EQ(bulle->mood(), Bulle::Mood::normal);

    // With reduce motion: heart eyes, no jump.
    Appearance::shared().setReduceMotion(true);
    bulle->setLove(5);
    EXPECT_EQ(bulle->mood(), Bulle::Mood::love);
    EXPECT_FALSE(bulle->jumpStart());
    bulle->setJoy(3);
    EXPECT_FALSE(bulle->jumpStart());
}

// The first love moves the eyes from where they are drawn, as later ones do;
// the eyes are the deep colour on the accent body.
TEST_F(VueMascotte, PremiereHumeurDepuisLesYeuxAffiches)
{
    montrer();
    const Bulle::Look avant = bulle->look();
    EXPECT_EQ(avant.gaze, QPointF(0.3, 0));
    bulle->setLove(1);
    EXPECT_DOUBLE_EQ(bulle->look().moodAmount, 0);
    EXPECT_EQ(bulle->look().gaze, QPointF(0.3, 0));
    horloge.advance(0.05);
    EXPECT_GT(bulle->look().moodAmount, 0);
    EXPECT_LT(bulle->look().moodAmount, 1);
    EXPECT_LT(bulle->look().gaze.x(), 0.3);
    EXPECT_GT(bulle->look().gaze.x(), 0);
}

TEST(CouleursMascotte, YeuxProfondsSurLAccent)
{
    {
        // Decorative: hidden from assistive technologies.
        Bulle muette(40, 0, 0, false, MascotBody::round());
        QAccessibleInterface* ia = QAccessible::queryAccessibleInterface(&muette);
        ASSERT_TRUE(ia);
        EXPECT_TRUE(ia->state().invisible);
        EXPECT_TRUE(ia->text(QAccessible::Name).isEmpty());
    }
    Tokens::brand() = Tokens::BrandPalette::lavande();
    Bulle b(40, 0, 0, false, MascotBody::round());
    b.resize(b.sizeHint());
    QImage image(b.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    b.render(&image);
    const QPointF c = b.bodyFrame().center();
    // The right eye: gaze 0.3 moves the pair 0.3 × 0.14 × 40 to the right, each
    // eye stands (gap + width) / 2 × 40 from the pair's centre, 0.05 × 40 up.
    using E = MascotBody::SuiteEyes;
    const QPoint oeil = QPointF(c.x() + 0.3 * 0.14 * 40 + (E::gap + E::width) / 2 * 40, c.y() - 0.05 * 40).toPoint();
    EXPECT_EQ(image.pixelColor(oeil), QColor(0x3C, 0x31, 0x5B));  // Lavande's deep
    EXPECT_EQ(image.pixelColor(QPointF(c.x(), c.y() + 12).toPoint()), QColor(0xAB, 0x9F, 0xF2));  // its accent
}

TEST_F(VueMascotte, UnNouveauSautRemplaceLAncien)
{
    montrer();
    bulle->setJoy(1);
    horloge.advance(1.0);
    bulle->setJoy(2);
    const double debut = *bulle->jumpStart();
    horloge.advance(0.5);  // the first jump's end finds too little time behind the second
    ASSERT_TRUE(bulle->jumpStart());
    EXPECT_EQ(*bulle->jumpStart(), debut);
    horloge.advance(0.9);
    EXPECT_FALSE(bulle->jumpStart());
}

TEST_F(VueMascotte, YeuxSuiventLePointeur)
{
    montrer();
    const QPointF centre = *bulle->anchor().center();
    struct Cas {
        QPointF ecart;
        QPointF regard;
    };
    for (const Cas& c : {Cas{{70, 0}, {0.5, 0}}, Cas{{0, -300}, {0, -1}}, Cas{{0, 0}, {0, 0}}}) {
        QCursor::setPos((centre + c.ecart).toPoint());
        horloge.advance(0.04);
        EXPECT_NEAR(bulle->gaze().x(), c.regard.x(), 0.01) << c.ecart.x() << "," << c.ecart.y();
        EXPECT_NEAR(bulle->gaze().y(), c.regard.y(), 0.01) << c.ecart.x() << "," << c.ecart.y();
    }
    // A pointer at rest: after 2.5 s the eyes glance around on their own.
    QCursor::setPos((centre + QPointF(70, 0)).toPoint());
    horloge.advance(0.04);
    bool coupDOeil = false;
    for (int i = 0; i < 200 && !coupDOeil; ++i) {
        horloge.advance(0.033);
        coupDOeil = bulle->gaze() != QPointF(0.5, 0);
    }
    EXPECT_TRUE(coupDOeil);
    EXPECT_GE(horloge.now(), 2.5);
}

TEST_F(VueMascotte, ClignementsEtFenetreCachee)
{
    montrer();
    bool ferme = false;
    for (int i = 0; i < 200 && !ferme; ++i) {
        horloge.advance(0.033);
        ferme = bulle->blink();
    }
    ASSERT_TRUE(ferme);
    EXPECT_LE(horloge.now(), 4.1);
    horloge.advance(0.11);
    EXPECT_FALSE(bulle->blink());

    // Out of sight: the eyes neither move nor blink.
    fenetre.hide();
    const QPointF regard = bulle->gaze();
    for (int i = 0; i < 30; ++i) {
        QCursor::setPos(QPoint(10 * i, 5 * i));
        horloge.advance(0.5);
        EXPECT_FALSE(bulle->blink());
    }
    EXPECT_EQ(bulle->gaze(), regard);
}

TEST_F(VueMascotte, RegardImposeEtMouvementReduit)
{
    bulle->setLookAt(QPointF(-1, 0.3));
    montrer();
    EXPECT_EQ(bulle->gaze(), QPointF(-1, 0.3));
    QCursor::setPos(QPoint(0, 0));
    horloge.advance(1);
    EXPECT_EQ(bulle->gaze(), QPointF(-1, 0.3));

    Appearance::shared().setReduceMotion(true);
    EXPECT_EQ(bulle->gaze(), QPointF(0.3, 0));
    horloge.advance(10);
    EXPECT_FALSE(bulle->blink());
    EXPECT_EQ(bulle->gaze(), QPointF(0.3, 0));
}

TEST_F(VueMascotte, RebondsContinus)
{
    montrer();
    bulle->setBouncing(true);
    int sauts = 0;
    std::optional<double> dernier;
    for (int i = 0; i < 100; ++i) {
        horloge.advance(0.1);
        if (bulle->jumpStart() && bulle->jumpStart() != dernier) {
            ++sauts;
            dernier = bulle->jumpStart();
        }
    }
    EXPECT_GE(sauts, 4);
    bulle->setBouncing(false);
    horloge.advance(3);
    EXPECT_FALSE(bulle->jumpStart());
}

namespace {
QImage rendu(const std::optional<std::vector<Color>>& ciel)
{
    Bulle b(40, 0, 0, false, MascotBody::round(), std::nullopt, ciel);
    b.resize(b.sizeHint());
    QImage image(b.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    b.render(&image);
    return image;
}
}  // namespace

TEST(RemplissageMascotte, AccentOuDegradeDuCiel)
{
    const Color rouge(Tokens::ThemedColor{Tokens::RGB(0xFF0000u), Tokens::RGB(0xFF0000u)});
    const Color bleu(Tokens::ThemedColor{Tokens::RGB(0x0000FFu), Tokens::RGB(0x0000FFu)});
    Bulle b(40, 0, 0, false, MascotBody::round());
    const QPoint pres = (b.bodyFrame().topLeft() + QPointF(14, 6)).toPoint();  // a point of the body's top-left
    // No sky: the accent, without gloss.
    EXPECT_EQ(rendu(std::nullopt).pixelColor(pres), Color::brandAccent().resolve());
    // One colour: still the accent, with a white gloss over it.
    const QColor unSeul = rendu(std::vector<Color>{rouge}).pixelColor(pres);
    EXPECT_GT(unSeul.lightness(), Color::brandAccent().resolve().lightness());
    // Two colours: red at the top-left corner, blue at the bottom-right.
    const QImage deux = rendu(std::vector<Color>{rouge, bleu});
    const QPoint basDroite = (b.bodyFrame().bottomRight() - QPointF(8, 8)).toPoint();
    EXPECT_GT(deux.pixelColor(basDroite).blue(), 150);
    EXPECT_LT(deux.pixelColor(basDroite).red(), 100);
}

/*
 * Checks buttons, button rows, segmented rows and pill tab bars by drawing them into images and
 * reading single pixels, and by sending them pointer, key and accessibility events. The fixture
 * fixes the neutral palette and the motion setting before a test and restores them after it,
 * because both are global, as is the dark appearance. Tests about animation or delay also install
 * a manual clock, act, advance it, then read the scale, the pill's place or the hint state. That
 * clock is a local of the test, so it is uninstalled before the test returns.
 */
#include "SoclevaUI/buttons/Button.h"
#include "SoclevaUI/buttons/Styles.h"
#include "SoclevaUI/rows/ButtonRow.h"
#include "SoclevaUI/rows/SegmentedRow.h"
#include "SoclevaUI/tabs/PillTabBar.h"
#include "SoclevaUI/temps/Clock.h"
#include "SoclevaUI/theme/Appearance.h"
#include "SoclevaUI/theme/Type.h"

#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QEnterEvent>

#include <QFontMetricsF>
#include <QGraphicsEffect>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

using namespace socleva;

namespace {

// The widget drawn alone on transparency.
QImage rendu(QWidget& w)
{
    // A widget that was never shown has not been polished yet, so its font and style settings
    // could still be missing from the drawing. The caller gives the widget its size first, since
    // the image takes that size.
    w.ensurePolished();
    QImage image(w.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    // DrawChildren alone leaves out DrawWindowBackground, which is on by default. With it the
    // window colour would fill the image, and the checks for alpha 0 outside a capsule would fail.
    w.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image;
}

// pixel() of a premultiplied image is premultiplied.
QColor pixel(const QImage& i, int x, int y) { return QColor::fromRgba(qUnpremultiply(i.pixel(x, y))); }

// The tolerance is inclusive and applies to each channel on its own, alpha included: 100 against
// 103 passes at the default, 100 against 104 does not. A half-covered edge pixel therefore fails
// against an opaque colour unless its alpha is dropped first.
bool proche(QColor a, QColor b, int tolerance = 3)
{
    return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance
        && std::abs(a.blue() - b.blue()) <= tolerance && std::abs(a.alpha() - b.alpha()) <= tolerance;
}

// Base of the tests below. The appearance, motion setting and neutral palette are shared by the
// whole process, so a test that changes one would otherwise pass it on to the next.
class Controles : public ::testing::Test {
protected:
    void SetUp() override
    {
        Tokens::neutres() = Tokens::Neutres::velmora();
        Appearance::shared().setReduceMotion(false);
    }
    // Runs even when an ASSERT leaves the test early, so a loop stopped in its dark round still
    // gives the light appearance back.
    void TearDown() override
    {
        Tokens::neutres().reset();
        Appearance::shared().setDark(false);
        Appearance::shared().setReduceMotion(false);
    }
};

}  // namespace

// Fill colour just inside the left end, capsule height, disabled opacity.
TEST_F(Controles, PilulesClairEtSombre)
{
    // One row for each pill style: the fill expected under the current appearance, and the two
    // parts of its height, a line of text and the padding above and below it.
    struct Cas {
        StyleRef style;
        Color fond;
        double hauteurTexte;
        double paddingVertical;
    };
    // Line heights are rounded up to whole points before the padding is added. A font height of
    // 15.3 counts as 16, and with 6 above and below the pill is 28 high.
    const double ligne13 = std::ceil(QFontMetricsF(brumelFont(13, 400)).height());
    const double ligne15 = std::ceil(QFontMetricsF(brumelFont(15, 400)).height());
    for (bool sombre : {false, true}) {
        Appearance::shared().setDark(sombre);
        const Cas cas[] = {{ButtonStyles::pill(), Color::ctaFill(), ligne13, 6},
                           {ButtonStyles::pillLarge(), Color::ctaFill(), ligne15, 12},
                           {ButtonStyles::pillSoft(), Color::accentWash(), ligne13, 6},
                           {ButtonStyles::pillGhost(), Color::surface(), ligne13, 6},
                           {ButtonStyles::pillOnPastel(), Color::deep(), ligne13, 6}};
        for (const auto& c : cas) {
            Button b(c.style, {QStringLiteral("Enregistrer"), {}});
            b.resize(b.sizeHint());
            EXPECT_EQ(b.height(), int(c.hauteurTexte + 2 * c.paddingVertical));
            const QImage actif = rendu(b);
            // The end cap's radius is half the height. For a pill 28 high this reads (12, 14),
            // well inside the round end on the middle line, to the left of the title.
            const int y = b.height() / 2, x = b.height() / 2 - 2;  // inside the left end, off the text
            const QColor attendu = c.fond.resolve();
            // Translucent fills come back through premultiplied bytes: a little looser.
            EXPECT_TRUE(proche(pixel(actif, x, y), attendu, attendu.alpha() == 255 ? 3 : 8))
                << pixel(actif, x, y).name(QColor::HexArgb).toStdString();
            EXPECT_EQ(pixel(actif, 0, 0).alpha(), 0);  // outside the capsule
            b.setEnabled(false);
            const QImage inactif = rendu(b);
            // Disabling fades the whole pill to 0.4, so an opaque fill of alpha 255 comes back
            // near 102. A translucent fill fades from its own alpha, hence the product.
            EXPECT_NEAR(pixel(inactif, x, y).alpha(), 0.4 * attendu.alpha(), 2);
        }
    }
}

// Passing true to foreground() turns soft and ghost text to the danger colour, but a primary pill
// keeps its call-to-action text, which has to stay readable on its fill. With false, the kind and
// the constructor's last flag decide.
TEST_F(Controles, CouleursDuTexteSelonLeRole)
{
    using K = PillButtonStyle::Kind;
    EXPECT_EQ(PillButtonStyle(K::soft, false, false).foreground(true), Color::danger());
    EXPECT_EQ(PillButtonStyle(K::ghost, false, true).foreground(true), Color::danger());
    EXPECT_EQ(PillButtonStyle(K::primary, false, false).foreground(true), Color::ctaText());
    EXPECT_EQ(PillButtonStyle(K::primary, false, true).foreground(false), Color::cloud());
    EXPECT_EQ(PillButtonStyle(K::ghost, false, true).foreground(false), Color::deep());
    EXPECT_EQ(PillButtonStyle(K::soft, false, false).foreground(false), Color::ctaFill());
    // Without the override a ghost pill is clear with an accent border.
    Tokens::neutres().reset();
    // Made after the reset on purpose: under the palette set in SetUp a ghost pill is filled with
    // the surface colour, and the alpha 0 expected at its left end would not hold.
    Button b(ButtonStyles::pillGhost(), {QStringLiteral("Annuler"), {}});
    b.resize(b.sizeHint());
    const QImage i = rendu(b);
    EXPECT_EQ(pixel(i, b.height() / 2, b.height() / 2).alpha(), 0);
    EXPECT_TRUE(proche(pixel(i, b.width() / 2, 0), Color::brandAccent().resolve(), 40));
}

TEST_F(Controles, LongTitreJamaisTronque)
{
    Button court(ButtonStyles::pill(), {QStringLiteral("OK"), {}});
    Button long_(ButtonStyles::pill(), {QStringLiteral("Enregistrer une copie du dessin sous un autre nom"), {}});
    // The size hint must hold the title's full advance at 13 points plus more than 31 for the
    // sides, so a layout that respects the hint has no cause to cut the text.
    EXPECT_GT(long_.sizeHint().width(),
              QFontMetricsF(brumelFont(13, 400)).horizontalAdvance(long_.label().title) + 31);
    // Equal heights show that the long title stays on one line instead of wrapping.
    EXPECT_EQ(long_.sizeHint().height(), court.sizeHint().height());
}

TEST_F(Controles, PressionEtMouvementReduit)
{
    // Time moves only through advance(), so an animation can be read at an exact moment whatever
    // the machine's speed.
    ManualClock horloge;
    Clock::install(&horloge);
    for (bool reduire : {false, true}) {
        Appearance::shared().setReduceMotion(reduire);
        for (const StyleRef& style : {ButtonStyles::pill(), ButtonStyles::icon(), ButtonStyles::tile()}) {
            // One label with both a title and a symbol serves the three styles, whatever part of
            // it each one draws.
            Button b(style, {QStringLiteral("A"), Icon::symbol(QStringLiteral("eye"))});
            b.resize(b.sizeHint());
            b.show();
            QTest::mousePress(&b, Qt::LeftButton, {}, b.rect().center());
            // Two seconds let the press animation settle, so the next line reads its resting value
            // and not a step on the way.
            horloge.advance(2);
            // The press is still held here. A pill rests at 0.93 with motion allowed; with reduced
            // motion it stays at 1.
            EXPECT_DOUBLE_EQ(b.currentScale(), reduire ? 1 : style->pressedScale());
            QTest::mouseRelease(&b, Qt::LeftButton, {}, b.rect().center());
            horloge.advance(2);
            EXPECT_DOUBLE_EQ(b.currentScale(), 1);
        }
    }
    // Has to happen before horloge goes out of scope, or the global clock would point to a
    // destroyed object.
    Clock::install(nullptr);
}

TEST_F(Controles, SurvolDuBoutonIcone)
{
    Button b(ButtonStyles::icon(), {{}, Icon::symbol(QStringLiteral("eye"))});
    b.resize(b.sizeHint());
    EXPECT_EQ(b.size(), QSize(30, 26));
    // Sent by hand instead of moving the pointer, so the result depends neither on the desktop nor
    // on the button being shown.
    QEnterEvent entree(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
    QEvent sortie(QEvent::Leave);
    QApplication::sendEvent(&b, &entree);
    EXPECT_TRUE(b.isHovered());
    QApplication::sendEvent(&b, &sortie);
    EXPECT_FALSE(b.isHovered());
    // Qt still delivers enter events to a disabled widget, unlike presses, so the button must not
    // count as hovered on the strength of the event alone.
    b.setEnabled(false);
    QApplication::sendEvent(&b, &entree);
    EXPECT_FALSE(b.isHovered());

    // A disabled icon button draws at 0.35; a pill never tracks hover.
    Button pilule(ButtonStyles::pill(), {QStringLiteral("A"), {}});
    QApplication::sendEvent(&pilule, &entree);
    EXPECT_FALSE(pilule.isHovered());
    EXPECT_DOUBLE_EQ(b.buttonStyle().disabledOpacity(), 0.35);
}

TEST_F(Controles, BasculeGrandit)
{
    ManualClock horloge;
    Clock::install(&horloge);
    Button b(ButtonStyles::toolToggle(), {{}, Icon::symbol(QStringLiteral("textformat"))});
    // Needed before the click: a button that is not checkable ignores the toggle and would stay
    // unchecked, at scale 1.
    b.setCheckable(true);
    b.resize(b.sizeHint());
    b.show();
    QTest::mouseClick(&b, Qt::LeftButton, {}, b.rect().center());
    EXPECT_TRUE(b.isChecked());
    horloge.advance(2);
    // The click is over by now, so the press scale no longer plays a part and what remains is the
    // growth of a checked toggle.
    EXPECT_DOUBLE_EQ(b.currentScale(), 1.06);
    // The accent capsule lies under the icon style's hover capsule: seen once
    // the pointer has left and the hover has faded.
    QEvent sortie(QEvent::Leave);
    QApplication::sendEvent(&b, &sortie);
    horloge.advance(1);
    EXPECT_TRUE(proche(pixel(rendu(b), 5, b.height() / 2), Color::brandAccent().resolve(), 6));
    Clock::install(nullptr);
}

// A toggle grown to 1.06 is drawn whole, past its own rectangle.
TEST_F(Controles, BasculeGrossieDessineeEntiere)
{
    QWidget hote;
    // Larger than the button on each side, so whatever is drawn past the button's rectangle lands
    // in the host's image, where it can be read.
    hote.resize(80, 50);
    auto* b = new Button(ButtonStyles::toolToggle(), {{}, Icon::symbol(QStringLiteral("textformat"))}, &hote);
    b->setCheckable(true);
    b->setChecked(true);
    b->setGeometry(QRect(QPoint(20, 12), b->sizeHint()));
    // Checked before anything is shown, the toggle stands at 1.06 with no time passing. On a shown
    // button the same setChecked() animates, as LePremierChangementSAnimeAussi checks.
    EXPECT_DOUBLE_EQ(b->currentScale(), 1.06);
    const QImage i = rendu(hote);
    const int milieu = b->geometry().center().y();
    // 30 × 1.06 is 31.8 wide: 0.9 of a pixel beyond each side, 0.78 above.
    for (QPoint p : {QPoint(b->x() - 1, milieu), QPoint(b->geometry().right() + 1, milieu),
                     QPoint(b->geometry().center().x(), b->y() - 1)}) {
        SCOPED_TRACE(p.x());
        // These pixels are only partly covered, 0.9 at the sides and 0.78 above, so their alpha is
        // above one half but not full. Drawing clipped to the button's rectangle would leave them
        // at 0.
        EXPECT_GT(pixel(i, p.x(), p.y()).alphaF(), 0.5);
        // rgb() followed by the QColor constructor drops the partial alpha and leaves the colour
        // alone to compare. Kept, the alpha would fail proche() even with the right hue.
        EXPECT_TRUE(proche(QColor(pixel(i, p.x(), p.y()).rgb()), Color::brandAccent().resolve(), 6));
    }
}

// A grown toggle's effect reads the button's style; Qt still asks the effect
// for its bounds while tearing the widget down, so the style must outlive it.
TEST_F(Controles, LEffetDeLaBasculeNeSurvitPasAuStyle)
{
    // Static because a local class cannot use the function's automatic variables, and the style's
    // destructor has to write here.
    static bool effetVivant = false;
    static bool styleMortAvantEffet = false;
    // The smallest style that still grows when on: its onScale() of 1.06 is what makes the button
    // carry a graphics effect. Its destructor notes whether that effect was still alive at that
    // moment.
    struct StyleGardien final : ButtonStyle {
        ~StyleGardien() override { styleMortAvantEffet = effetVivant; }
        QSizeF size(const ButtonLabel&) const override { return {30, 30}; }
        void paint(QPainter&, const QRectF&, const ButtonLabel&, const ButtonState&) const override {}
        double pressedScale() const override { return 1; }
        double onScale() const override { return 1.06; }
    };
    QWidget hote;
    // The test keeps no reference to the style, so deleting the button can be what destroys it.
    // Members of a class go before its QWidget base, and that base deletes an effect still set; a
    // style held in a plain member would then die first if the effect were left to the base.
    auto* b = new Button(std::make_shared<StyleGardien>(), {{}, Icon::symbol(QStringLiteral("textformat"))}, &hote);
    ASSERT_TRUE(b->graphicsEffect());
    // Raised only once the effect is known to exist, and lowered by the effect's own destroyed
    // signal, so the flag follows its real lifetime.
    effetVivant = true;
    QObject::connect(b->graphicsEffect(), &QObject::destroyed, [] { effetVivant = false; });
    hote.show();
    // Deleting the child by hand is fine while the host lives: it leaves its parent's list, so the
    // host does not delete it again.
    delete b;
    EXPECT_FALSE(effetVivant);
    EXPECT_FALSE(styleMortAvantEffet);
}

TEST_F(Controles, RangeeOuColonne)
{
    QWidget hote;
    QList<QWidget*> boutons;
    for (const char* t : {"Rogner", "Redimensionner", "Pivoter"})
        boutons << new Button(ButtonStyles::pillSoft(), {QString::fromLatin1(t), {}});
    auto* rangee = new ButtonRow(boutons, &hote);
    // The width of the three buttons side by side with their gaps. The cases below turn on this
    // number: exactly this much gives a row, one point less a column.
    const int largeurLigne = rangee->sizeHint().width();
    hote.show();
    // Activates the layout and runs pending events at once, so that positions can be read straight
    // after the resize.
    auto placer = [&](int largeur) {
        rangee->setGeometry(0, 0, largeur, 200);
        rangee->layout()->activate();
        QApplication::processEvents();
    };
    placer(largeurLigne);
    EXPECT_TRUE(rangee->isRow());
    EXPECT_EQ(boutons[1]->x(), boutons[0]->width() + 8);
    EXPECT_EQ(boutons[0]->y(), boutons[1]->y());

    placer(largeurLigne - 1);
    EXPECT_FALSE(rangee->isRow());
    for (QWidget* b : boutons)
        EXPECT_EQ(b->x(), 0);
    EXPECT_EQ(boutons[1]->y(), boutons[0]->height() + 8);
    // Three buttons and two gaps of 8: with buttons 28 high, 84 + 16 = 100. The height is asked
    // for the narrow width, where the column applies.
    EXPECT_EQ(rangee->layout()->heightForWidth(largeurLigne - 1), 3 * boutons[0]->height() + 16);

    // Widened again, the row comes back: having been a column must not stick.
    placer(largeurLigne + 50);
    EXPECT_TRUE(rangee->isRow());
}

TEST_F(Controles, RangeeSegmentee)
{
    SegmentedRow r(QStringLiteral("Format"), {"PNG", "JPEG", "HEIC", "PDF"});
    QSignalSpy choix(&r, &SegmentedRow::currentIndexChanged);
    r.resize(400, r.sizeHint().height());
    r.show();
    QApplication::processEvents();
    EXPECT_TRUE(r.showsSegments());
    // Too narrow for four segments, so the row falls back to its menu.
    r.resize(90, r.sizeHint().height());
    QApplication::processEvents();
    EXPECT_FALSE(r.showsSegments());
    // Chosen while the menu stands in for the segments. A count of 2 would mean that one change
    // had been announced twice.
    r.setCurrentIndex(2);
    EXPECT_EQ(choix.count(), 1);
    EXPECT_EQ(r.currentIndex(), 2);
}

// The chosen segment sits on the call-to-action colour (#18191B / #EEF0F6)
// on the panel-coloured track (#FFFFFF / #161B28); the narrow row's menu shows
// ink on the surface colour, readable in both appearances.
TEST_F(Controles, SegmentChoisiEtMenuLisibles)
{
    for (bool sombre : {false, true}) {
        SCOPED_TRACE(sombre);
        Appearance::shared().setDark(sombre);
        SegmentedRow r(QStringLiteral("Format"), {"PNG", "JPEG", "HEIC", "PDF"});
        r.setCurrentIndex(1);
        SegmentedControl& segments = *r.segments();
        // The row is never shown here, so the control is given its size by hand; the segment
        // rectangles and the image both depend on it.
        segments.resize(segments.sizeHint());
        const QImage i = rendu(segments);
        // Index 1 is the chosen segment; index 3 is the last one, unchosen, whose right end shows
        // the bare track. Both are read 3 points from an edge to keep off the text.
        const QRectF choisi = segments.segmentRect(1), autre = segments.segmentRect(3);
        EXPECT_TRUE(proche(pixel(i, int(choisi.left() + 3), int(choisi.center().y())),
                           sombre ? QColor(0xEE, 0xF0, 0xF6) : QColor(0x18, 0x19, 0x1B)));
        EXPECT_TRUE(proche(pixel(i, int(autre.right() - 3), int(autre.center().y())),
                           sombre ? QColor(0x16, 0x1B, 0x28) : QColor(0xFF, 0xFF, 0xFF)));

        QComboBox& menu = *r.menu();
        menu.resize(160, menu.sizeHint().height());
        const QImage m = rendu(menu);
        // Each starts at the opposite extreme, so the first pixel replaces it. The scan covers the
        // start of the menu's text and skips the frame; afterwards one holds the lightest pixel
        // found, the other the darkest.
        int plusClair = 0, plusSombre = 255;
        for (int x = 8; x < 60; ++x)
            for (int y = 4; y < m.height() - 4; ++y) {
                plusClair = std::max(plusClair, pixel(m, x, y).lightness());
                plusSombre = std::min(plusSombre, pixel(m, x, y).lightness());
            }
        // Read to the right of the short text, on the plain background. In dark, a background of
        // 30 with text reaching 230 gives 200, well over the 120 asked; in light, the darkest
        // pixel is subtracted from the background instead.
        const int fond = pixel(m, 100, m.height() / 2).lightness();
        // The text stands far from the background, whichever way round.
        EXPECT_GT(sombre ? plusClair - fond : fond - plusSombre, 120);
        // Contrast alone would also pass with the two appearances swapped, so the background must
        // itself be dark in dark and light in light.
        EXPECT_TRUE(sombre ? fond < 80 : fond > 200);
    }
}

namespace {

// Each tab is a symbol, a name and a detail text; the accessibility test reads the last two back
// as Name and Description.
QList<PillTabBar::Tab> onglets()
{
    return {{"paintbrush.pointed", "Pinceau", "Peindre"}, {"line.diagonal", "Ligne", "Tracer"},
            {"square.3.layers.3d", "Calques", "Les calques"}};
}

}  // namespace

TEST_F(Controles, PiluleDeLaBarreDOnglets)
{
    for (bool sombre : {false, true}) {
        Appearance::shared().setDark(sombre);
        PillTabBar barre(onglets(), 1, true);
        barre.resize(280, barre.sizeHint().height());
        EXPECT_EQ(barre.height(), 32);
        EXPECT_EQ(barre.barWidth(), 280);
        // An optional index, tested for being empty: tab 0 under the pointer would count as true
        // here.
        EXPECT_FALSE(barre.hovered());
        EXPECT_FALSE(barre.hintShown());
        EXPECT_FALSE(barre.anchor().screenFrame());
        // The pill's colour at the left end of the selected tab, the panel elsewhere.
        const QImage i = rendu(barre);
        const QRectF choisi = barre.tabRect(1), autre = barre.tabRect(0);
        EXPECT_TRUE(proche(pixel(i, int(choisi.left() + 6), int(choisi.center().y())), Color::ctaFill().resolve()));
        EXPECT_TRUE(proche(pixel(i, int(autre.left() + 6), int(autre.center().y())), Color::panel().resolve()));
        // The selected tab's symbol has its larger scale from the start, without any animation to
        // wait for.
        EXPECT_DOUBLE_EQ(barre.iconScale(1), 1.08);

        // Index 7 does not exist among three tabs. The bar must then select nothing: no pill, no
        // enlarged symbol, and the panel colour under each tab.
        PillTabBar aucune(onglets(), 7, true);
        aucune.resize(280, 32);
        EXPECT_FALSE(aucune.pillRect());
        const QImage j = rendu(aucune);
        for (int k = 0; k < 3; ++k) {
            const QRectF r = aucune.tabRect(k);
            EXPECT_TRUE(proche(pixel(j, int(r.left() + 6), int(r.center().y())), Color::panel().resolve()));
            EXPECT_DOUBLE_EQ(aucune.iconScale(k), 1);
        }
    }
}

TEST_F(Controles, UnClicDeplaceLaPilule)
{
    ManualClock horloge;
    Clock::install(&horloge);
    PillTabBar barre(onglets(), 0, true);
    QSignalSpy choix(&barre, &TabBar::selectionChanged);
    // Less 3 at each end and two gaps of 2, 300 points leave 290 for the tabs, about 96.67 each.
    barre.resize(300, 32);
    barre.show();
    QTest::mouseClick(&barre, Qt::LeftButton, {}, barre.tabRect(2).center().toPoint());
    ASSERT_EQ(choix.count(), 1);
    EXPECT_EQ(choix.at(0).at(0).toInt(), 2);
    // The selection changes at once, while the pill is still under the old tab until the clock
    // moves.
    EXPECT_EQ(barre.selection(), 2);
    // Mid-slide the pill lies between the two tabs, then rests under the new one.
    EXPECT_EQ(*barre.pillRect(), barre.tabRect(0));
    horloge.advance(0.04);
    EXPECT_GT(barre.pillRect()->left(), barre.tabRect(0).left());
    EXPECT_LT(barre.pillRect()->left(), barre.tabRect(2).left());
    // A full duration on top of the 0.04 already spent goes past the end of the slide, so the pill
    // must rest exactly on the tab, with no remainder.
    horloge.advance(Motion::snappy().duration());
    EXPECT_EQ(*barre.pillRect(), barre.tabRect(2));
    Clock::install(nullptr);

    // Equal shares of the width: 3 + 3 tabs + 2 gaps of 2 + 3.
    EXPECT_DOUBLE_EQ(barre.tabRect(0).width(), (300 - 6 - 4) / 3.0);
}

// The first press, hover and toggle of a button move from the value on
// screen, as every later one does.
TEST_F(Controles, LePremierChangementSAnimeAussi)
{
    ManualClock horloge;
    Clock::install(&horloge);
    Button pilule(ButtonStyles::pill(), {QStringLiteral("A"), {}});
    Button icone(ButtonStyles::icon(), {{}, Icon::symbol(QStringLiteral("eye"))});
    Button bascule(ButtonStyles::toolToggle(), {{}, Icon::symbol(QStringLiteral("textformat"))});
    bascule.setCheckable(true);
    // Shown before any change, since these are the conditions under which a change animates.
    for (Button* b : {&pilule, &icone, &bascule}) {
        b->resize(b->sizeHint());
        b->show();
    }
    QTest::mousePress(&pilule, Qt::LeftButton, {}, pilule.rect().center());
    QEnterEvent entree(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
    QApplication::sendEvent(&icone, &entree);
    bascule.setChecked(true);
    // No time has passed since the press and the toggle, so both scales must still be 1; a jump to
    // the final value on first use would show here.
    EXPECT_DOUBLE_EQ(pilule.currentScale(), 1);
    EXPECT_DOUBLE_EQ(bascule.currentScale(), 1);
    const QColor sansSurvol = pixel(rendu(icone), 4, icone.height() / 2);
    EXPECT_EQ(sansSurvol.alpha(), 0);
    // Part of the way: each scale must lie strictly between its start and its rest, 0.93 for the
    // pressed pill and 1.06 for the toggle.
    horloge.advance(0.05);
    EXPECT_LT(pilule.currentScale(), 1);
    EXPECT_GT(pilule.currentScale(), 0.93);
    EXPECT_GT(bascule.currentScale(), 1);
    EXPECT_LT(bascule.currentScale(), 1.06);
    horloge.advance(2);
    EXPECT_NEAR(pilule.currentScale(), 0.93, 1e-9);
    EXPECT_NEAR(bascule.currentScale(), 1.06, 1e-9);
    // The hover capsule, faded in, shows the panel colour.
    EXPECT_TRUE(proche(pixel(rendu(icone), 4, icone.height() / 2), Color::panel().resolve()));
    QTest::mouseRelease(&pilule, Qt::LeftButton, {}, pilule.rect().center());
    Clock::install(nullptr);
}

// Assistive technologies see every tab with its name, description and
// selected state; the keyboard chooses tabs with the arrows, Home and End, and
// the focus ring marks the focused bar's tab.
TEST_F(Controles, OngletsAccessiblesEtAuClavier)
{
    ManualClock horloge;
    Clock::install(&horloge);
    QWidget fenetre;
    auto* barre = new PillTabBar(onglets(), 1, true, &fenetre);
    barre->setGeometry(10, 10, 300, 32);
    QSignalSpy choix(barre, &TabBar::selectionChanged);
    fenetre.resize(320, 60);
    fenetre.show();
    fenetre.activateWindow();
    // Keyboard focus exists only in an active window, and activation comes from the window system,
    // so it is waited for; hasFocus() below would fail without it.
    ASSERT_TRUE(QTest::qWaitFor([&] { return fenetre.isActiveWindow(); }, 60000));

    // The interface belongs to Qt's accessibility cache, so the test does not delete it.
    QAccessibleInterface* ia = QAccessible::queryAccessibleInterface(barre);
    ASSERT_TRUE(ia);
    EXPECT_EQ(ia->role(), QAccessible::PageTabList);
    ASSERT_EQ(ia->childCount(), 3);
    QAccessibleInterface* ligne = ia->child(1);
    EXPECT_EQ(ligne->role(), QAccessible::PageTab);
    EXPECT_EQ(ligne->text(QAccessible::Name), QStringLiteral("Ligne"));
    EXPECT_EQ(ligne->text(QAccessible::Description), QStringLiteral("Tracer"));
    EXPECT_TRUE(ligne->state().selected);
    EXPECT_FALSE(ia->child(0)->state().selected);
    EXPECT_EQ(ia->indexOfChild(ligne), 1);
    // Accessible rectangles are in screen coordinates, hence the mapping. The second check rules
    // out a child that reports the whole bar as its rectangle.
    EXPECT_TRUE(ligne->rect().contains(barre->mapToGlobal(barre->tabRect(1).center().toPoint())));
    EXPECT_FALSE(ligne->rect().contains(barre->mapToGlobal(barre->tabRect(0).center().toPoint())));
    // Without details, the tabs carry an empty description.
    PillTabBar sansDetails(onglets(), 0, false);
    EXPECT_EQ(QAccessible::queryAccessibleInterface(&sansDetails)->child(0)->text(QAccessible::Description), QString());

    EXPECT_EQ(barre->focusPolicy(), Qt::StrongFocus);
    barre->setFocus(Qt::MouseFocusReason);
    ASSERT_TRUE(barre->hasFocus());
    // Focus taken by a click shows no ring; the keyboard's use does.
    const QRectF choisi = barre->tabRect(1);
    // Read at the top edge of the selected tab, where the ring would lie: the pill's own colour
    // there means that no ring is drawn.
    EXPECT_TRUE(proche(pixel(rendu(*barre), int(choisi.center().x()), int(choisi.top())), Color::ctaFill().resolve()));
    QTest::keyClick(barre, Qt::Key_Right);
    EXPECT_EQ(barre->selection(), 2);
    QTest::keyClick(barre, Qt::Key_Right);  // stays on the last
    QTest::keyClick(barre, Qt::Key_Home);
    EXPECT_EQ(barre->selection(), 0);
    QTest::keyClick(barre, Qt::Key_Left);
    QTest::keyClick(barre, Qt::Key_End);
    EXPECT_EQ(barre->selection(), 2);
    // Five key presses, five signals: Right to 2, Right staying on 2, Home to 0, Left staying on
    // 0, End to 2. A key that cannot move further still announces the selection.
    ASSERT_EQ(choix.count(), 5);
    EXPECT_EQ(choix.at(0).at(0).toInt(), 2);
    // The same interface follows the bar: its child states reflect the selection made by the keys,
    // and focus is reported on the selected tab.
    EXPECT_TRUE(ia->child(2)->state().selected);
    EXPECT_TRUE(ia->child(2)->state().focused);

    // The press action chooses the tab, as a click does.
    ia->child(0)->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(barre->selection(), 0);

    // The ring at the focused tab's edge, the pill's colour once focus leaves.
    horloge.advance(1);
    // Taken after the pill's slide has ended, on the tab chosen by the press action, at the middle
    // of its top edge where the ring runs.
    const QRectF onglet = barre->tabRect(0);
    const QPoint bord(int(onglet.center().x()), int(onglet.top()));
    EXPECT_TRUE(proche(pixel(rendu(*barre), bord.x(), bord.y()), Color::focusRing().resolve()));
    barre->clearFocus();
    EXPECT_TRUE(proche(pixel(rendu(*barre), bord.x(), bord.y() + 2), Color::ctaFill().resolve()));
    Clock::install(nullptr);
}

// Each arrow moves from every tab, the first, a middle one and the last,
// and stops at either end; Home and End go to the ends.
TEST_F(Controles, LesFlechesVontDUnOngletASonVoisinDepuisChacun)
{
    // Down acts as Right and Up as Left. Starting from the middle tab as well catches a key that
    // jumps to an end instead of moving by one.
    const struct {
        int depart;
        Qt::Key touche;
        int arrivee;
    } cas[] = {
        {0, Qt::Key_Right, 1}, {1, Qt::Key_Right, 2}, {2, Qt::Key_Right, 2},
        {0, Qt::Key_Down, 1},  {1, Qt::Key_Down, 2},  {2, Qt::Key_Down, 2},
        {2, Qt::Key_Left, 1},  {1, Qt::Key_Left, 0},  {0, Qt::Key_Left, 0},
        {2, Qt::Key_Up, 1},    {1, Qt::Key_Up, 0},    {0, Qt::Key_Up, 0},
        {1, Qt::Key_Home, 0},  {1, Qt::Key_End, 2},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(QKeySequence(c.touche).toString().toStdString());
        SCOPED_TRACE(c.depart);
        // A new bar for each case, so neither the selection nor the signal count carries over.
        PillTabBar barre(onglets(), c.depart, true);
        QSignalSpy choix(&barre, &TabBar::selectionChanged);
        QTest::keyClick(&barre, c.touche);
        EXPECT_EQ(barre.selection(), c.arrivee);
        // The count is checked only when the selection moves: a key pressed at an end signals too,
        // as the previous test counts.
        if (c.arrivee != c.depart) {
            ASSERT_EQ(choix.count(), 1);
            EXPECT_EQ(choix.at(0).at(0).toInt(), c.arrivee);
        }
    }
}

TEST_F(Controles, RepositAvantLaBulle)
{
    ManualClock horloge;
    Clock::install(&horloge);
    PillTabBar barre(onglets(), 0, true);
    barre.resize(300, 32);
    barre.show();
    QTest::mouseMove(&barre, barre.tabRect(1).center().toPoint());
    ASSERT_EQ(barre.hovered(), 1);
    // Together 0.34 and 0.02 bracket the rest needed before a hint: none after 0.34, shown by
    // 0.36.
    horloge.advance(0.34);
    EXPECT_FALSE(barre.hintShown());
    horloge.advance(0.02);
    EXPECT_TRUE(barre.hintShown());
    // Onto the next tab: hovering moves at once, the rest starts again.
    QTest::mouseMove(&barre, barre.tabRect(2).center().toPoint());
    EXPECT_EQ(barre.hovered(), 2);
    EXPECT_FALSE(barre.hintShown());
    // Tab 2 gets 0.2 of rest, then tab 1 another 0.2. Counted from tab 2 that makes 0.4, enough
    // for a hint, but tab 1 has had only half of it, so a wait left running from tab 2 would show
    // one wrongly.
    horloge.advance(0.2);
    QTest::mouseMove(&barre, barre.tabRect(1).center().toPoint());
    horloge.advance(0.2);  // the earlier rest on tab 2 ends now: tab 1 is hovered, nothing shows
    EXPECT_FALSE(barre.hintShown());
    QEvent sortie(QEvent::Leave);
    QApplication::sendEvent(&barre, &sortie);
    EXPECT_FALSE(barre.hovered());
    Clock::install(nullptr);
}

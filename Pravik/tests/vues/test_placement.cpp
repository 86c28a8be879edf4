#include "Pravik/PravikToile/vues/Placement.h"

#include <QDialog>
#include <QGuiApplication>
#include <QScreen>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

using pravik::placerSurEcran;

namespace {

// What the placement keeps for the window manager's frame (title bar and
// borders), which it cannot know before the window shows; and how far a new
// window stands from the one in front.
const QSize cadre(16, 48);
constexpr int decalage = 32;

QRect libre() { return QGuiApplication::primaryScreen()->availableGeometry(); }

// A new window of the kind `T`, placed for `voulue` and shown.
template <typename T = QWidget> std::unique_ptr<T> ouvrir(QSize voulue, QSize minimum = QSize(0, 0))
{
    auto fenetre = std::make_unique<T>(nullptr, Qt::Window);
    fenetre->setMinimumSize(minimum);
    placerSurEcran(*fenetre, voulue);
    fenetre->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(fenetre.get()));
    return fenetre;
}

// The window with the frame kept for it.
QRect dehors(const QWidget& fenetre) { return {fenetre.pos(), fenetre.size() + cadre}; }

bool tient(const QWidget& fenetre) { return libre().contains(dehors(fenetre)); }

// Centred in the free area, to the pixel an odd difference leaves.
bool centree(const QWidget& fenetre) { return (dehors(fenetre).center() - libre().center()).manhattanLength() <= 2; }

}  // namespace

// A window wider or taller than the screen's free area opens as large as the
// area allows, its minimum lowered where the area is smaller; one that fits
// opens at its size, centred.
TEST(Placement, UneFenetreNOuvreJamaisPlusGrandeQueSonEcran)
{
    const QSize place = libre().size() - cadre;
    const struct {
        QSize voulue, minimum, attendue;
    } cas[] = {
        {QSize(300, 200), QSize(100, 100), QSize(300, 200)},
        {QSize(300, 200) + place, QSize(100, 100), place},
        {QSize(300, place.height() + 50), QSize(200, place.height() + 50), QSize(300, place.height())},
        {QSize(place.width() * 2, 100), QSize(place.width() + 1, 50), QSize(place.width(), 100)},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(::testing::Message() << c.voulue.width() << " × " << c.voulue.height());
        const auto fenetre = ouvrir(c.voulue, c.minimum);
        EXPECT_EQ(fenetre->size(), c.attendue);
        EXPECT_TRUE(tient(*fenetre));
        EXPECT_TRUE(centree(*fenetre));
    }
}

// Windows of one kind cascade: each opens right of and below the one in
// front, back in the free area's corner once the next step would leave it;
// the one brought to the front last is the one the next steps from. A window
// of another kind opens centred, as the first of its kind.
TEST(Placement, LesNouvellesFenetresSeDecalentDeCelleDeDevant)
{
    const QSize voulue = (libre().size() - cadre) / 2;
    std::vector<std::unique_ptr<QWidget>> fenetres;
    fenetres.push_back(ouvrir(voulue));
    // The steps the free area holds from the first, centred, window.
    const QRect premiere = dehors(*fenetres[0]);
    const int marches = std::min(libre().right() - premiere.right(), libre().bottom() - premiere.bottom()) / decalage;
    ASSERT_GE(marches, 1);
    for (int i = 1; i <= marches + 1; ++i) {
        SCOPED_TRACE(i);
        fenetres.push_back(ouvrir(voulue));
        const QPoint attendu = i <= marches ? fenetres[0]->pos() + QPoint(i, i) * decalage : libre().topLeft();
        EXPECT_EQ(fenetres.back()->pos(), attendu);
        EXPECT_TRUE(tient(*fenetres.back()));
    }

    // The first brought to the front: the next one steps from it.
    fenetres[0]->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(fenetres[0].get()));
    fenetres.push_back(ouvrir(voulue));
    EXPECT_EQ(fenetres.back()->pos(), fenetres[0]->pos() + QPoint(decalage, decalage));

    // Another kind of window: centred, whatever the others do.
    const auto dialogue = ouvrir<QDialog>(voulue);
    EXPECT_TRUE(centree(*dialogue));

    // Once the windows of its kind are gone, the next one is centred again.
    fenetres.clear();
    EXPECT_TRUE(centree(*ouvrir(voulue)));
}

// A window that opens offset from a full-screen one keeps room for the
// offset: it stays whole inside the free area.
TEST(Placement, UneFenetreDecaleeDeCelleQuiRemplitLEcranYTientEncore)
{
    const QSize immense(100000, 100000);
    const auto premiere = ouvrir(immense);
    const auto seconde = ouvrir(immense);
    EXPECT_EQ(seconde->pos(), premiere->pos() + QPoint(decalage, decalage));
    EXPECT_TRUE(tient(*premiere));
    EXPECT_TRUE(tient(*seconde));
    EXPECT_EQ(pravik::placeLibre(*seconde), seconde->size());
}

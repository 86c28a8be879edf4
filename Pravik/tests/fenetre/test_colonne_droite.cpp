#include <QLayout>
#include <QScreen>
#include <QPointer>
#include <QtTest/QTest>
#include <gtest/gtest.h>

#include "InterfaceTest.h"
#include "Pravik/panneauCalques/PanneauCalques.h"
#include "Pravik/documents/DocumentPravik.h"
#include "Pravik/documents/Editeur.h"
#include "Pravik/fenetre/ColonneDroite.h"
#include "Pravik/fenetre/FenetreDocument.h"
#include "engine/modele/Pravik.h"
#include "Pravik/PravikToile/outils/Atelier.h"
#include "Pravik/PravikToile/colonne/ColonneOutil.h"
#include "SoclevaUI/temps/Clock.h"
#include "Pravik/PravikToile/toile/DefilementToile.h"
#include "Pravik/PravikToile/toile/VueToile.h"

using namespace pravik;

namespace {

class ColonneDroiteTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { preparerInterface(); }
    void SetUp() override
    {
        socleva::Clock::install(&horloge);
        socleva::Appearance::shared().setReduceMotion(false);
        fenetre = new FenetreDocument(std::make_unique<DocumentPravik>());
        fenetre->show();
        QApplication::processEvents();
    }
    void TearDown() override
    {
        delete fenetre;
        socleva::Clock::install(nullptr);
        socleva::Appearance::shared().setReduceMotion(true);
    }
    Atelier& atelier() { return fenetre->editeur().atelier(); }
    ColonneDroite& colonne() { return fenetre->colonne(); }
    // The canvas card's trailing margin.
    int margeCarte()
    {
        const QWidget* table = fenetre->editeur().defilement().parentWidget();
        return table->parentWidget()->layout()->contentsMargins().right();
    }
    // The column as the window shows it (a grab of the widget alone would
    // draw a page faded out to nothing as if it were opaque).
    QImage aLEcran()
    {
        QApplication::processEvents();
        const QPoint coin = colonne().mapTo(fenetre, QPoint());
        return QGuiApplication::primaryScreen()
            ->grabWindow(fenetre->winId(), coin.x(), coin.y(), colonne().width(), colonne().height())
            .toImage();
    }

    PreferencesTemporaires preferences;
    socleva::ManualClock horloge;
    QPointer<FenetreDocument> fenetre;
};

}  // namespace

// Hiding slides the column out with a fade while the card takes the room;
// showing brings it back the same way.
TEST_F(ColonneDroiteTest, LaColonneGlisseEtSEfface)
{
    ASSERT_TRUE(atelier().colonneVisible());
    EXPECT_EQ(colonne().width(), 336);
    EXPECT_EQ(margeCarte(), 0);

    atelier().setColonneVisible(false);
    horloge.advance(0.08);
    const int enRoute = colonne().largeurOccupee();
    EXPECT_GT(enRoute, 0);
    EXPECT_LT(enRoute, 336);
    EXPECT_GT(colonne().ouverture(), 0);
    EXPECT_LT(colonne().ouverture(), 1);
    horloge.advance(2);
    EXPECT_TRUE(colonne().isHidden());
    EXPECT_EQ(margeCarte(), 16);

    atelier().setColonneVisible(true);
    EXPECT_FALSE(colonne().isHidden());
    horloge.advance(0.05);
    EXPECT_LT(colonne().largeurOccupee(), 336);
    horloge.advance(2);
    EXPECT_EQ(colonne().width(), 336);
    EXPECT_EQ(margeCarte(), 0);
}

TEST_F(ColonneDroiteTest, AvecMoinsDeMouvementCestUneCourbeDe015s)
{
    socleva::Appearance::shared().setReduceMotion(true);
    atelier().setColonneVisible(false);
    horloge.advance(0.1);
    EXPECT_FALSE(colonne().isHidden());
    EXPECT_GT(colonne().ouverture(), 0);
    horloge.advance(0.051);
    EXPECT_TRUE(colonne().isHidden());
}

// The new content fades in rising from 12 points lower, the old one fades
// out sinking, out of reach from the start: only its picture is left; the
// column stays 336 wide.
TEST_F(ColonneDroiteTest, ChangerDOngletFondEtDecale)
{
    QWidget* outil = colonne().pageCourante();
    ASSERT_NE(qobject_cast<pravik::ColonneOutil*>(outil), nullptr);
    const QImage avant = aLEcran();
    atelier().setCalquesVisibles(true);
    auto* calques = qobject_cast<PanneauCalques*>(colonne().pageCourante());
    ASSERT_NE(calques, nullptr);
    EXPECT_EQ(colonne().pageSortante(), outil);
    EXPECT_TRUE(outil->isHidden());
    EXPECT_EQ(aLEcran(), avant);
    EXPECT_DOUBLE_EQ(colonne().decalagePage(calques), 12);
    EXPECT_DOUBLE_EQ(colonne().opacitePage(calques), 0);
    horloge.advance(0.06);
    EXPECT_GT(colonne().opacitePage(calques), 0);
    EXPECT_LT(colonne().opacitePage(outil), 1);
    EXPECT_LT(colonne().decalagePage(calques), 12);
    EXPECT_GT(colonne().decalagePage(outil), 0);
    EXPECT_EQ(colonne().width(), 336);
    horloge.advance(2);
    EXPECT_EQ(colonne().pageSortante(), nullptr);
    EXPECT_TRUE(outil->isHidden());
    EXPECT_EQ(calques->geometry(), QRect(0, 0, 336, colonne().height()));
    EXPECT_EQ(colonne().width(), 336);
}

#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QtTest/QTest>
#include <gtest/gtest.h>

#include "Feuilles.h"
#include "Pravik/feuilles/ChampPixels.h"

using namespace pravik;

namespace {

class Champ : public ::testing::Test {
protected:
    static void SetUpTestSuite() { preparerInterface(); }
};

}  // namespace

// What a typed text leaves in the field and in the sheet's state, in a French
// locale: numbers pass as typed (zero and negatives too, the sheet limits them
// when it applies), text that is no number changes nothing, and numbers no
// side can ever have come back within 1…16 000 with a message, whatever their
// number of digits.
TEST_F(Champ, CeQueLaSaisieLaisseDansLeChampEtDansLaFeuille)
{
    const QLocale fr(QLocale::French, QLocale::France);
    const struct {
        const char* tape;
        std::int64_t valeur;
        const char* message;  // part of it; empty: none shown
    } cas[] = {
        {"abc", 1600, ""},
        {"12a", 1600, ""},
        {"", 1600, ""},
        {"-5", -5, ""},
        {"0", 0, ""},
        {"12345", 12345, ""},
        {"12 345", 12345, ""},
        {"4\u00a0000", 4000, ""},
        {"4\u202f000", 4000, ""},
        {"16000", 16000, ""},
        {"20000", 16000, "16\u202f000 pixels au plus"},
        {"99999999999999999999999", 16000, "16\u202f000 pixels au plus"},
        {"-16000", -16000, ""},
        {"-99999999999999999999999", 1, "1 pixel au moins"},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.tape);
        ChampPixels champ(QStringLiteral("Largeur"));
        champ.setLocale(fr);
        champ.setValeur(1600);
        champ.show();
        QSignalSpy saisies(&champ, &ChampPixels::valeurSaisie);
        taper(&champ, QString::fromUtf8(c.tape));
        EXPECT_EQ(champ.valeur(), c.valeur);
        // Shown again with the locale's grouping once committed.
        EXPECT_EQ(champ.saisie()->text(), fr.toString(qlonglong(c.valeur)));
        EXPECT_EQ(saisies.size(), c.valeur != 1600 ? 1 : 0);
        EXPECT_EQ(champ.message()->isVisible(), *c.message != 0);
        EXPECT_TRUE(champ.message()->text().contains(QString::fromUtf8(c.message)));
    }
}

TEST_F(Champ, UnNombreJusteEffaceLeMessageEtLaPerteDuFocusValideAussi)
{
    QWidget page;
    auto* champ = new ChampPixels(QStringLiteral("Hauteur"), &page);
    auto* autre = new QLineEdit(&page);
    autre->move(0, 80);
    page.show();
    page.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&page));
    taper(champ, QStringLiteral("1000000"));
    ASSERT_TRUE(champ->message()->isVisible());
    QTest::mouseClick(champ->saisie(), Qt::LeftButton);
    QTest::keyClick(champ->saisie(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(champ->saisie(), QStringLiteral("640"));
    autre->setFocus();
    EXPECT_TRUE(attendreQue([&] { return champ->valeur() == 640; }));
    EXPECT_FALSE(champ->message()->isVisible());
}

// The commit field driven with synthetic keys: what reaches the caller, and when.
#include "SoclevaUI/fields/BrumelField.h"
#include "SoclevaUI/fields/CommitField.h"
#include "SoclevaUI/focus/FocusRing.h"
#include "SoclevaUI/theme/Appearance.h"
#include "SoclevaUI/theme/Color.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

#include <algorithm>

using namespace socleva;

namespace {

// A window with the field and a button to take the focus away, and a caller
// that records commits and, when asked, adopts them as its value.
class Champ : public ::testing::Test {
protected:
    void construire(bool live, Qt::Orientation axe = Qt::Horizontal, std::optional<QString> invite = std::nullopt)
    {
        champ = new CommitField(
            "Nom", valeur, invite, axe, live, [this] { ++finsEdition; },
            [this](const QString& t) {
                commits << t;
                if (adopter)
                    champ->setValue(t);
            });
        auto* l = new QVBoxLayout(&fenetre);
        l->addWidget(champ);
        autre = new QPushButton("Ailleurs");
        l->addWidget(autre);
        autre->setFocus();  // the window's first focus goes elsewhere
        fenetre.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&fenetre));
        fenetre.activateWindow();
        ASSERT_TRUE(QTest::qWaitFor([&] { return fenetre.isActiveWindow(); }, 60000));
        ASSERT_FALSE(champ->focused());
    }
    void entrer()
    {
        champ->editor()->setFocus(Qt::MouseFocusReason);
        ASSERT_TRUE(champ->focused());
        QTest::keyClick(champ->editor(), Qt::Key_End, Qt::ControlModifier);  // type at the end
    }
    void quitter()
    {
        autre->setFocus(Qt::MouseFocusReason);
        ASSERT_FALSE(champ->focused());
    }

    // The caller's state outlives the window: a field on screen ends its edit when destroyed.
    QString valeur = "Lune";
    bool adopter = true;
    QStringList commits;
    int finsEdition = 0;
    QWidget fenetre;
    CommitField* champ = nullptr;
    QPushButton* autre = nullptr;
};

}  // namespace

TEST_F(Champ, RetourSansChangement)
{
    construire(true);
    EXPECT_EQ(champ->text(), "Lune");
    entrer();
    QTest::keyClick(champ->editor(), Qt::Key_Return);
    EXPECT_TRUE(commits.isEmpty());
    EXPECT_EQ(finsEdition, 1);
}

TEST_F(Champ, RetourPuisPerteDuFocus)
{
    construire(false);
    entrer();
    QTest::keyClicks(champ->editor(), "s");
    EXPECT_TRUE(commits.isEmpty());  // not live: nothing before the edit ends
    QTest::keyClick(champ->editor(), Qt::Key_Return);
    EXPECT_EQ(commits, QStringList{"Lunes"});
    quitter();
    EXPECT_EQ(commits, QStringList{"Lunes"});  // adopted: nothing more at the loss of focus
    EXPECT_EQ(finsEdition, 0);                 // endEdit is for live mode only
}

TEST_F(Champ, EnDirectFinsDEditionAuxDeuxMoments)
{
    construire(true);
    entrer();
    QTest::keyClicks(champ->editor(), "s");
    EXPECT_EQ(commits, QStringList{"Lunes"});
    QTest::keyClicks(champ->editor(), "t");
    EXPECT_EQ(commits, (QStringList{"Lunes", "Lunest"}));
    QTest::keyClick(champ->editor(), Qt::Key_Backspace);
    EXPECT_EQ(commits, (QStringList{"Lunes", "Lunest", "Lunes"}));
    QTest::keyClick(champ->editor(), Qt::Key_Return);
    quitter();
    EXPECT_EQ(commits.size(), 3);
    EXPECT_EQ(finsEdition, 2);
}

TEST_F(Champ, EnDirectSansAdoptionRetourALaValeur)
{
    adopter = false;
    construire(true);
    entrer();
    QTest::keyClicks(champ->editor(), "s");
    QTest::keyClick(champ->editor(), Qt::Key_Backspace);
    EXPECT_EQ(commits, QStringList{"Lunes"});  // back to the value: nothing
    QTest::keyClicks(champ->editor(), "x");
    quitter();
    // Not adopted: every end of an edit hands the same text again.
    EXPECT_EQ(commits, (QStringList{"Lunes", "Lunex", "Lunex"}));
}

TEST_F(Champ, ValeurChangeeParLAppelant)
{
    construire(false);
    champ->setValue("Soleil");  // not focused: shown at once
    EXPECT_EQ(champ->text(), "Soleil");
    entrer();
    QTest::keyClicks(champ->editor(), "s");
    champ->setValue("Étoile");  // focused: the user's text stays
    EXPECT_EQ(champ->text(), "Soleils");
    quitter();
    EXPECT_EQ(commits, QStringList{"Soleils"});
}

TEST_F(Champ, FormesUnicodeEquivalentes)
{
    valeur = QString::fromUtf8("Clé");  // precomposed é
    construire(true);
    entrer();
    static_cast<QLineEdit*>(champ->editor())->setText(QString::fromUtf8("Cle\u0301"));  // e + combining acute
    QTest::keyClick(champ->editor(), Qt::Key_Return);
    EXPECT_TRUE(commits.isEmpty());
}

TEST_F(Champ, QuitterLEcranTermineLEdition)
{
    adopter = false;
    construire(false);
    entrer();
    QTest::keyClicks(champ->editor(), "!");
    champ->hide();
    ASSERT_FALSE(commits.isEmpty());
    EXPECT_EQ(commits.first(), "Lune!");
    // Shown again, it starts from the caller's value.
    champ->show();
    EXPECT_EQ(champ->text(), "Lune");

    // Destroyed while on screen: the typed text still reaches the caller.
    commits.clear();
    entrer();
    QTest::keyClicks(champ->editor(), "?");
    delete champ;
    EXPECT_EQ(commits.value(0), "Lune?");
}

TEST_F(Champ, InviteOuTitre)
{
    construire(false);
    EXPECT_EQ(static_cast<QLineEdit*>(champ->editor())->placeholderText(), "Nom");
    EXPECT_EQ(champ->label()->text(), "Nom");
    CommitField avecInvite("Nom", "", QStringLiteral("Sans titre"), Qt::Horizontal, false, {}, [](const QString&) {});
    EXPECT_EQ(static_cast<QLineEdit*>(avecInvite.editor())->placeholderText(), "Sans titre");
}

TEST_F(Champ, VerticalRetourEtNouvelleLigne)
{
    adopter = false;
    construire(false, Qt::Vertical);
    entrer();
    const int hauteur = champ->editor()->height();
    QTest::keyClick(champ->editor(), Qt::Key_Return, Qt::ShiftModifier);
    QTest::keyClicks(champ->editor(), "x");
    EXPECT_EQ(champ->text(), "Lune\nx");
    EXPECT_TRUE(commits.isEmpty());
    QApplication::processEvents();
    EXPECT_GT(champ->editor()->height(), hauteur);  // it grows downwards
    QTest::keyClick(champ->editor(), Qt::Key_Return);
    EXPECT_EQ(commits, QStringList{"Lune\nx"});
}

// One focus mark, and only from the keyboard: a field reached with Tab shows
// the focus ring along its outer edge, in place of its separator border, and
// nothing of it over the text; focused with the pointer, it keeps its border.
// The ring stands out from the field's surface by 3:1 at least, light and dark.
TEST_F(Champ, LAnneauDuClavierSuitLeBordDuChamp)
{
    Tokens::brand() = Tokens::BrandPalette::lavande();
    Tokens::neutres() = Tokens::Neutres::velmora();
    FocusRing::install();  // as the programs do at their start
    construire(false);
    BrumelField* habit = champ->chrome();
    auto proche = [](QColor a, QColor b) {
        return std::abs(a.red() - b.red()) <= 3 && std::abs(a.green() - b.green()) <= 3
            && std::abs(a.blue() - b.blue()) <= 3;
    };
    for (const bool sombre : {false, true}) {
        SCOPED_TRACE(sombre ? "sombre" : "clair");
        Appearance::shared().setDark(sombre);
        const QColor anneau = Color::focusRing().resolve(), surface = Color::surface().resolve();
        EXPECT_GE(Color::contrastRatio(anneau, surface), 3);
        // The 2 points inside the edge, at the middle of the top and left sides.
        const auto bord = [&] {
            const QImage image = habit->grab().toImage();
            const int x = image.width() / 2, y = image.height() / 2;
            return QList<QColor>{image.pixelColor(x, 0), image.pixelColor(x, 1), image.pixelColor(0, y),
                                 image.pixelColor(1, y)};
        };
        const auto toutAnneau = [&](const QList<QColor>& pixels) {
            return std::all_of(pixels.begin(), pixels.end(), [&](const QColor& c) { return proche(c, anneau); });
        };

        entrer();  // with the pointer
        EXPECT_TRUE(proche(bord()[0], Color::hairline().resolve())) << bord()[0].name().toStdString();
        quitter();

        QTest::keyClick(autre, Qt::Key_Tab);
        ASSERT_TRUE(champ->editor()->hasFocus());
        EXPECT_TRUE(toutAnneau(bord()));
        const QImage image = habit->grab().toImage();
        const QRect texte = champ->editor()->geometry();
        int dansLeTexte = 0;
        for (int y = texte.top(); y <= texte.bottom(); ++y)
            for (int x = texte.left(); x <= texte.right(); ++x)
                dansLeTexte += proche(image.pixelColor(x, y), anneau);
        EXPECT_EQ(dansLeTexte, 0);

        // A press ends the keyboard's turn: the border comes back.
        QTest::mouseClick(champ->editor(), Qt::LeftButton);
        EXPECT_TRUE(proche(bord()[0], Color::hairline().resolve())) << bord()[0].name().toStdString();
        quitter();
    }
    Appearance::shared().setDark(false);
    Tokens::neutres().reset();
}

// The fields of one form share a label column: their text fields start at one x.
TEST(Formulaire, UneColonneDEtiquettes)
{
    QWidget forme;
    auto* l = new QVBoxLayout(&forme);
    auto rien = [](const QString&) {};
    auto* court = new CommitField(QStringLiteral("Nom"), QString(), rien);
    auto* long_ = new CommitField(QStringLiteral("Légende de la capture"), QString(), rien);
    auto* note = new CommitField(QStringLiteral("Note"), QString(), std::nullopt, Qt::Vertical, false, {}, rien);
    for (CommitField* c : {court, long_, note})
        l->addWidget(c);
    CommitField::alignLabels({court, long_, note});
    forme.resize(500, 300);
    forme.show();
    QCoreApplication::processEvents();
    const int x = long_->chrome()->mapTo(&forme, QPoint()).x();
    EXPECT_GT(x, QFontMetrics(long_->label()->font()).horizontalAdvance(long_->label()->text()));
    EXPECT_EQ(court->chrome()->mapTo(&forme, QPoint()).x(), x);
    EXPECT_EQ(note->chrome()->mapTo(&forme, QPoint()).x(), x);
    // Titles end at the column's trailing edge.
    EXPECT_TRUE(court->label()->alignment() & Qt::AlignRight);
}

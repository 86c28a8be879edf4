// Qt's own widgets as the programs show them: their texts in French whatever
// the system language, and their colours from the interface's, readable in
// light and in dark.
#include "SoclevaUI/fields/BrumelField.h"
#include "SoclevaUI/bureau/QtFrench.h"
#include "SoclevaUI/theme/Appearance.h"
#include "SoclevaUI/theme/QtPalette.h"

#include <QApplication>
#include <QDir>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QHash>
#include <QKeySequence>
#include <QLineEdit>
#include <QMenu>
#include <QTest>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>

using namespace socleva;

namespace {

double luminance(const QColor& c)
{
    const auto lineaire = [](double v) { return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    return 0.2126 * lineaire(c.redF()) + 0.7152 * lineaire(c.greenF()) + 0.0722 * lineaire(c.blueF());
}

double contraste(const QColor& a, const QColor& b)
{
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QStringList textes(const QMenu& menu)
{
    QStringList t;
    for (const QAction* a : menu.actions())
        if (!a->isSeparator())
            t << a->text().remove(QLatin1Char('&')) + QLatin1Char(' ') + a->shortcut().toString(QKeySequence::NativeText);
    return t;
}

}  // namespace

TEST(QtFrancais, LesNomsDesTouchesEtLeMenuDesChampsSontEnFrancais)
{
    ASSERT_TRUE(installQtFrench());
    EXPECT_EQ(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S).toString(QKeySequence::NativeText),
              QStringLiteral("Ctrl+Maj+S"));

    QLineEdit champ(QStringLiteral("Lune"));
    std::unique_ptr<QMenu> menu(champ.createStandardContextMenu());
    const QString lu = textes(*menu).join(QLatin1Char('|'));
    for (const char* francais : {"Annuler", "Couper", "Coller", "Tout sélectionner"})
        EXPECT_TRUE(lu.contains(QString::fromUtf8(francais))) << lu.toStdString();
    for (const char* anglais : {"Undo", "Cut", "Paste", "Select All", "Shift"})
        EXPECT_FALSE(lu.contains(QString::fromUtf8(anglais))) << lu.toStdString();
}

// The file dialogs' type of a folder, which Qt 6 asks for where Debian's
// catalogue lacks it, and a question of theirs that keeps its "?" with the
// last word (a no-break space).
TEST(QtFrancais, LesDialoguesDeFichiersDisentDossierEtGardentLeurPointDInterrogation)
{
    ASSERT_TRUE(installQtFrench());
    EXPECT_EQ(QFileIconProvider().type(QFileInfo(QDir::tempPath())), QStringLiteral("Dossier"));
    EXPECT_EQ(QCoreApplication::translate("QFileDialog", "%1 already exists.\nDo you want to replace it?"),
              QStringLiteral("Le fichier %1 existe déjà\nVoulez-vous l'écraser\u00a0?"));
}

class PaletteQt : public ::testing::TestWithParam<bool> {
protected:
    bool sombre() const { return GetParam(); }
};

// Each text on the ground it is drawn on, enabled: at least 4.5:1.
TEST_P(PaletteQt, ChaqueTexteSeLitSurSonFond)
{
    const QPalette p = qtWidgetsPalette(sombre());
    const std::pair<QPalette::ColorRole, QPalette::ColorRole> paires[] = {
        {QPalette::WindowText, QPalette::Window},   {QPalette::Text, QPalette::Base},
        {QPalette::ButtonText, QPalette::Button},   {QPalette::HighlightedText, QPalette::Highlight},
        {QPalette::ToolTipText, QPalette::ToolTipBase}, {QPalette::Text, QPalette::AlternateBase},
    };
    for (const auto& [texte, fond] : paires)
        EXPECT_GE(contraste(p.color(texte), p.color(fond)), 4.5) << texte << " sur " << fond;
    // The page follows the appearance: dark in dark, light in light.
    EXPECT_EQ(luminance(p.color(QPalette::Window)) < 0.2, sombre());
    // Disabled text stays apart from enabled text, and still shows.
    EXPECT_GE(contraste(p.color(QPalette::Disabled, QPalette::Text), p.color(QPalette::Window)), 1.5);
    EXPECT_NE(p.color(QPalette::Disabled, QPalette::Text), p.color(QPalette::Text));
}

// A field in the interface's chrome keeps a clear ground, but its context
// menu, a window of its own, is drawn on the page colour, not black.
TEST_P(PaletteQt, LeMenuDUnChampHabilleSuitLApparence)
{
    Appearance::shared().setDark(sombre());
    dressQtWidgets();
    auto* saisie = new QLineEdit(QStringLiteral("1600"));
    BrumelField habit(saisie);
    habit.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&habit));
    std::unique_ptr<QMenu> menu(saisie->createStandardContextMenu());
    menu->popup(habit.mapToGlobal(QPoint(0, 0)));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(menu.get()));

    // Its ground, the colour that covers most of it: opaque, dark in dark, light in light.
    const QImage image = menu->grab().toImage();
    QHash<QRgb, qsizetype> comptes;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            ++comptes[image.pixel(x, y)];
    const QRgb fond = std::max_element(comptes.cbegin(), comptes.cend()).key();
    EXPECT_EQ(qAlpha(fond), 255);
    EXPECT_EQ(QColor(fond).lightnessF() < 0.5, sombre()) << QColor(fond).name().toStdString();
}

INSTANTIATE_TEST_SUITE_P(Apparences, PaletteQt, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "sombre" : "clair"; });

#pragma once

#include "GardeModales.h"
#include "PreferencesTemporaires.h"

#include "design-tokens/Tokens.h"
#include "SoclevaUI/ressources/Bundle.h"
#include "SoclevaVelmora/style/Velmora.h"
#include "SoclevaUI/theme/Appearance.h"

#include <QColor>
#include <QImage>
#include <QLocale>
#include <QWidget>
#include <gtest/gtest.h>

#include <cstdlib>

// What the program sets up at launch: the fonts, the neutral colours and
// the French locale of its numbers.
inline void preparerInterface()
{
    QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
    socleva::BundledFonts::registerFonts();
    socleva::VelmoraPolices::inscrire();
    Tokens::neutres() = Tokens::Neutres::velmora();
}

// For tests of the program's views: what it sets up at launch, the
// appearance (light or dark per test) and the settings in a throw-away
// folder. Motion is reduced, so that animations are short; a modal window
// the test did not announce fails it at once.
class InterfaceTest : public ::testing::TestWithParam<bool> {
protected:
    static void SetUpTestSuite() { preparerInterface(); }
    void SetUp() override
    {
        socleva::Appearance::shared().setDark(sombre());
        socleva::Appearance::shared().setReduceMotion(true);
    }
    bool sombre() const { return GetParam(); }

    pravik::PreferencesTemporaires preferences;
    GardeModales garde;
};

inline std::string appearance(const ::testing::TestParamInfo<bool>& info) { return info.param ? "sombre" : "clair"; }

// Two colours within `ecart` per 8-bit channel (antialiasing, colour conversion).
inline bool proche(const QColor& a, const QColor& b, int ecart = 3)
{
    return std::abs(a.red() - b.red()) <= ecart && std::abs(a.green() - b.green()) <= ecart
        && std::abs(a.blue() - b.blue()) <= ecart && std::abs(a.alpha() - b.alpha()) <= ecart;
}

// The pixel at `point` of `vue` in the picture of `fond` (an ancestor that paints its background).
inline QColor pixel(QWidget* fond, QWidget* vue, QPointF point)
{
    const QImage image = fond->grab().toImage();
    const QPoint p = vue->mapTo(fond, point.toPoint());
    return image.pixelColor(int(p.x() * image.devicePixelRatio()), int(p.y() * image.devicePixelRatio()));
}

inline ::testing::AssertionResult memeCouleur(const QColor& vu, const QColor& attendu, int ecart = 3)
{
    if (proche(vu, attendu, ecart))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "vu " << vu.name(QColor::HexArgb).toStdString() << ", attendu "
                                         << attendu.name(QColor::HexArgb).toStdString();
}

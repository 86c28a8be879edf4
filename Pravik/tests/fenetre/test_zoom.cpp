/*
 * Checks how a zoom factor moves along a fixed ladder of steps and how factors are written as
 * percentages. The ladder is written out again here, so a change to the steps in Zoom must be
 * repeated in this table. The second argument of palierArriere and palierAvant is the limit in
 * that direction, and the result stops there.
 */
#include <gtest/gtest.h>

#include "Pravik/fenetre/Zoom.h"

#include <algorithm>
#include <iterator>

using pravik::Zoom;

// The 17 steps, bottom to top.
constexpr double paliers[] = {0.05, 0.1, 0.25, 0.33, 0.5, 0.67, 1, 1.5, 2, 3, 4, 6, 8, 12, 16, 24, 32};

TEST(Zoom, LesBoutonsPassentAuPalierVoisin)
{
    // Stops the test on a length mismatch, since the loop indexes both lists with the same i.
    ASSERT_EQ(std::size(paliers), Zoom::paliersZoom.size());
    for (std::size_t i = 0; i < std::size(paliers); ++i) {
        EXPECT_DOUBLE_EQ(Zoom::paliersZoom[i], paliers[i]) << i;
        // From each step, and from within 0.001 of it, the buttons reach its
        // neighbours; the ends stay where they are.
        const double arriere = paliers[i == 0 ? 0 : i - 1];
        const double avant = paliers[std::min(i + 1, std::size(paliers) - 1)];
        for (double depuis : {paliers[i], paliers[i] - 0.0005, paliers[i] + 0.0005}) {
            EXPECT_DOUBLE_EQ(Zoom::palierArriere(depuis, 0.05), arriere) << depuis;
            EXPECT_DOUBLE_EQ(Zoom::palierAvant(depuis, 32), avant) << depuis;
        }
        // Between two steps: the one below and the one above.
        if (i + 1 < std::size(paliers)) {
            const double entre = (paliers[i] + paliers[i + 1]) / 2;
            EXPECT_DOUBLE_EQ(Zoom::palierArriere(entre, 0.05), paliers[i]) << entre;
            EXPECT_DOUBLE_EQ(Zoom::palierAvant(entre, 32), paliers[i + 1]) << entre;
        }
    }
    // Beyond the ends: the end itself.
    EXPECT_DOUBLE_EQ(Zoom::palierArriere(0.01, 0.01), 0.05);
    // The limit of 64 lies above the last step, so the 32 comes from the ladder itself.
    EXPECT_DOUBLE_EQ(Zoom::palierAvant(64, 64), 32);
    struct Cas {
        double depuis, arriere, avant;
    };
    // 0.6695 is within 0.001 of 0.67 and counts as that step, so back gives 0.5; 0.7 is too far
    // from it, so back gives 0.67.
    for (const Cas& c : {Cas{0.7, 0.67, 1}, Cas{0.6695, 0.5, 1}, Cas{0.4, 0.33, 0.5}, Cas{0.9995, 0.67, 1.5}, Cas{1.0005, 0.67, 1.5}}) {
        EXPECT_DOUBLE_EQ(Zoom::palierArriere(c.depuis, 0.05), c.arriere) << c.depuis;
        EXPECT_DOUBLE_EQ(Zoom::palierAvant(c.depuis, 32), c.avant) << c.depuis;
    }
    // Within the scroll view's limits.
    EXPECT_DOUBLE_EQ(Zoom::palierArriere(1, 0.8), 0.8);
    EXPECT_DOUBLE_EQ(Zoom::palierAvant(1, 1.2), 1.2);
}

TEST(Zoom, Textes)
{
    EXPECT_EQ(Zoom::etiquetteZoom(0.333), QStringLiteral("33 %"));
    EXPECT_EQ(Zoom::etiquetteZoom(0.67), QStringLiteral("67 %"));
    // 12.5 rounds up to 13, not to the even 12.
    EXPECT_EQ(Zoom::etiquetteZoom(0.125), QStringLiteral("13 %"));
    QStringList prereglages;
    for (double v : Zoom::prereglagesZoom)
        prereglages << Zoom::libellePourcentage(v);
    EXPECT_EQ(prereglages, (QStringList{QStringLiteral("25 %"), QStringLiteral("50 %"), QStringLiteral("100 %"),
                                        QStringLiteral("200 %"), QStringLiteral("400 %")}));
}

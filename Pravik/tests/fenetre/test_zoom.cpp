#include <gtest/gtest.h>

#include "fenetre/Zoom.h"

using pravik::Zoom;

TEST(Zoom, LesBoutonsPassentAuPalierVoisin)
{
    struct Cas {
        double depuis, arriere, avant;
    };
    for (const Cas& c : {Cas{1, 0.67, 1.5}, Cas{0.05, 0.05, 0.1}, Cas{32, 24, 32}, Cas{0.9995, 0.67, 1.5},
                         Cas{1.0005, 0.67, 1.5}, Cas{0.4, 0.33, 0.5}}) {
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
    EXPECT_EQ(Zoom::etiquetteZoom(0.125), QStringLiteral("13 %"));
    QStringList prereglages;
    for (double v : Zoom::prereglagesZoom)
        prereglages << Zoom::libellePourcentage(v);
    EXPECT_EQ(prereglages, (QStringList{QStringLiteral("25 %"), QStringLiteral("50 %"), QStringLiteral("100 %"),
                                        QStringLiteral("200 %"), QStringLiteral("400 %")}));
}

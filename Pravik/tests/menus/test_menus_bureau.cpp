// The menus of the real program on the test desktop, as a keyboard user meets
// them: the zoom's shortcuts on the digits, on a French keyboard as on an
// American one, and an item reached by its access keys.
#include <QImage>
#include <gtest/gtest.h>

#include "ProgrammeBureau.h"

namespace {

using namespace pravik::bureau;

struct ProgrammePravik : Programme {
    ProgrammePravik() : Programme(QStringLiteral(PRAVIK_PROGRAMME), {}) {}
};

// The desktop's keyboard in the layout `disposition` for a while, then in the
// American one the test desktop starts with.
struct Clavier {
    explicit Clavier(const QString& disposition) { executer(QStringLiteral("setxkbmap"), {disposition}); }
    ~Clavier() { executer(QStringLiteral("setxkbmap"), {QStringLiteral("us")}); }
};

// How tall the white sheet shows on the screen, through the middle of
// `fenetre`: smaller than the canvas card once fitted to the window, the whole
// card at actual size.
int hauteurDeLaFeuille(const QString& fenetre)
{
    const QImage vu = ecran();
    const QPoint milieu = cadreFenetre(fenetre).center();
    const auto blanc = [&](int y) {
        return vu.valid(milieu.x(), y) && vu.pixelColor(milieu.x(), y) == QColor(Qt::white);
    };
    int haut = milieu.y();
    int bas = milieu.y();
    while (blanc(haut - 1))
        --haut;
    while (blanc(bas + 1))
        ++bas;
    return blanc(milieu.y()) ? bas - haut + 1 : 0;
}

}  // namespace

// Ctrl with the key that carries 0 shows the drawing at actual size, with the
// key of 9 fitted to the window, Maj held or not: on AZERTY these keys give à
// and ç alone.
TEST(MenusBureau, LesChiffresDuZoomRepondentSurAzertyCommeSurQwerty)
{
    struct Disposition {
        const char* nom;
        const char* zero;
        const char* neuf;
    };
    for (const Disposition d : {Disposition{"fr", "agrave", "ccedilla"}, Disposition{"us", "0", "9"}}) {
        const Clavier clavier(QString::fromLatin1(d.nom));
        ProgrammePravik pravik;
        const QString fenetre = nouvelleFeuilleDepuisAccueil();
        ASSERT_TRUE(activer(fenetre)) << d.nom;
        // Out of the screenshots' way.
        xdotool({QStringLiteral("mousemove"), QStringLiteral("0"), QStringLiteral("0")});
        int ajustee = 0;
        ASSERT_TRUE(attendre([&] {
            const int avant = ajustee;
            ajustee = hauteurDeLaFeuille(fenetre);
            return ajustee > 0 && ajustee == avant;
        })) << d.nom;
        for (const QString maj : {QString(), QStringLiteral("shift+")}) {
            const QString zero = QStringLiteral("ctrl+") + maj + QString::fromLatin1(d.zero);
            const QString neuf = QStringLiteral("ctrl+") + maj + QString::fromLatin1(d.neuf);
            ASSERT_TRUE(touches(fenetre, {zero}));
            EXPECT_TRUE(attendre([&] { return hauteurDeLaFeuille(fenetre) > ajustee * 5 / 4; })) << zero.toStdString();
            ASSERT_TRUE(touches(fenetre, {neuf}));
            EXPECT_TRUE(attendre([&] { return hauteurDeLaFeuille(fenetre) == ajustee; })) << neuf.toStdString();
        }
        photographier(QStringLiteral(PRAVIK_CAPTURES), QStringLiteral("menus_zoom_%1").arg(QString::fromLatin1(d.nom)));
        EXPECT_TRUE(pravik.quitter(fenetre)) << d.nom;
    }
}

// Alt+F opens the File menu, and there the letter of "Ouvrir…" opens the
// dialog to choose a file.
TEST(MenusBureau, AltFPuisOOuvreLeDialogueOuvrir)
{
    ProgrammePravik pravik;
    const QString accueil = attendreFenetre(QStringLiteral("^Bienvenue$"));
    ASSERT_TRUE(touches(accueil, {QStringLiteral("alt+f"), QStringLiteral("o")}));
    const QString dialogue = attendreFenetre(QStringLiteral("^Ouvrir$"));
    ASSERT_FALSE(dialogue.isEmpty());
    photographier(QStringLiteral(PRAVIK_CAPTURES), QStringLiteral("menus_ouvrir"));
    ASSERT_TRUE(touches(dialogue, {QStringLiteral("Escape")}));
    EXPECT_TRUE(attendre([] { return fenetres(QStringLiteral("^Ouvrir$")).isEmpty(); }));
    EXPECT_TRUE(pravik.quitter(accueil));
}

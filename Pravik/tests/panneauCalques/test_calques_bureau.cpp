// The layers panel of the real `pravik` on the test desktop, driven with the
// pointer and the keys: a layer hidden and shown again, a row dragged above
// another, each undone and redone, read back from the canvas on the screen.
#include <QImageWriter>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "ProgrammeBureau.h"
#include "engine/raster/Raster.h"

namespace {

using namespace pravik::bureau;

struct ProgrammePravik : Programme {
    explicit ProgrammePravik(const QStringList& arguments) : Programme(QStringLiteral(PRAVIK_PROGRAMME), arguments) {}
};

// Where things stand in a document window of 1200 by 820, from its top-left
// corner: the "Calques" tab of the toolbar; in the panel, the middle of the
// first row and the pitch of the rows, and the eye's column.
const QPoint ongletCalques(1148, 42);
const QPoint premiereLigne(968, 242);
const int pasLignes = 34;
const int colonneOeil = 904;

QString nombre(int n) { return QString::number(n); }

void touche(const QString& fenetre, const QString& nom)
{
    EXPECT_TRUE(touches(fenetre, {nom})) << nom.toStdString();
}

// A drag with the first button, in a few moves.
void tirer(QPoint de, QPoint vers)
{
    QStringList etapes{QStringLiteral("mousemove"), nombre(de.x()), nombre(de.y()), QStringLiteral("mousedown"),
                       QStringLiteral("1")};
    for (int i = 1; i <= 4; ++i) {
        const QPoint p = de + (vers - de) * i / 4;
        etapes << QStringLiteral("mousemove") << nombre(p.x()) << nombre(p.y());
    }
    etapes << QStringLiteral("mouseup") << QStringLiteral("1");
    xdotool(etapes);
}

bool bleu(QColor c) { return c.blue() > 150 && c.red() < 90; }
bool blanc(QColor c) { return c.red() > 235 && c.green() > 235 && c.blue() > 235; }
bool sombre(QColor c) { return c.red() < 90 && c.green() < 90 && c.blue() < 90; }

// The share of the dark pixels of `image`.
double partSombre(const QImage& image)
{
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            n += sombre(image.pixelColor(x, y));
    return image.isNull() ? 0 : double(n) / (image.width() * image.height());
}

// Whether some pixel of the screen's row `y` within 4 points of `x` passes `test`.
bool autour(QPoint p, bool (*test)(QColor))
{
    const QImage vu = ecran();
    for (int dx = -4; dx <= 4; ++dx)
        if (test(vu.pixelColor(p.x() + dx, p.y())))
            return true;
    return false;
}

}  // namespace

TEST(CalquesBureau, MasquerEtReordonnerSeVoientSurLaToile)
{
    QTemporaryDir dossier;
    const QString photo = dossier.filePath(QStringLiteral("Calques.png"));
    QImage image = moteur::contexteBitmap(800, 600);
    image.fill(QColor(30, 120, 200));
    ASSERT_TRUE(QImageWriter(photo, "png").write(image));

    ProgrammePravik pravik({photo});
    const QString fenetre = attendreFenetre(QStringLiteral("^Calques"));
    ASSERT_TRUE(activer(fenetre));
    const QRect cadre = cadreFenetre(fenetre);
    ASSERT_EQ(cadre.size(), QSize(1200, 820));
    const QPoint centre = cadre.center();
    ASSERT_TRUE(attendre([&] { return bleu(ecran().pixelColor(centre)); }));

    // A black frame drawn over the photo; its left side at `bord`.
    touche(fenetre, QStringLiteral("r"));
    tirer(centre - QPoint(100, 60), centre + QPoint(100, 60));
    const QPoint bord = centre - QPoint(100, 0);
    ASSERT_TRUE(attendre([&] { return autour(bord, sombre); }));

    // The layers tab: the frame listed first, the photo's layer below it.
    // The panel rises into place: the eye is clicked once the tab shows chosen
    // (white on dark) and the eye stands still at its place.
    cliquer(cadre.topLeft() + ongletCalques);
    const QPoint ligneCalque = cadre.topLeft() + premiereLigne + QPoint(0, pasLignes);
    const QPoint oeil(cadre.left() + colonneOeil, ligneCalque.y());
    const QRect autourOeil(oeil - QPoint(8, 8), QSize(17, 17));
    const QRect onglet(cadre.topLeft() + ongletCalques - QPoint(30, 5), QSize(60, 10));
    ASSERT_TRUE(attendre([&] {
        const QImage vu = ecran();
        return vu.copy(autourOeil) == ecran().copy(autourOeil) && partSombre(vu.copy(onglet)) > 0.5
            && partSombre(vu.copy(autourOeil)) > 0;
    }));

    // Hidden by its eye: the white sheet shows at once; back with the undo key.
    cliquer(oeil);
    EXPECT_TRUE(attendre([&] { return blanc(ecran().pixelColor(centre)); }));
    touche(fenetre, QStringLiteral("ctrl+z"));
    EXPECT_TRUE(attendre([&] { return bleu(ecran().pixelColor(centre)); }));
    touche(fenetre, QStringLiteral("ctrl+shift+z"));
    EXPECT_TRUE(attendre([&] { return blanc(ecran().pixelColor(centre)); }));
    touche(fenetre, QStringLiteral("ctrl+z"));
    EXPECT_TRUE(attendre([&] { return bleu(ecran().pixelColor(centre)); }));

    // The photo's row dragged above the frame's: the photo now covers it.
    tirer(ligneCalque, cadre.topLeft() + premiereLigne - QPoint(0, pasLignes / 2 + 4));
    EXPECT_TRUE(attendre([&] { return !autour(bord, sombre); }));
    photographier(QStringLiteral(PRAVIK_CAPTURES), QStringLiteral("calques_glisser"));
    touche(fenetre, QStringLiteral("ctrl+z"));
    EXPECT_TRUE(attendre([&] { return autour(bord, sombre); }));
    touche(fenetre, QStringLiteral("ctrl+shift+z"));
    EXPECT_TRUE(attendre([&] { return !autour(bord, sombre); }));
}

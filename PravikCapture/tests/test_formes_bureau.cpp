// The windows that are not rectangles, as the real programs show them on the
// test desktop, which has no compositing manager: the countdown disc, a hint
// bubble and a pin of pravik-capture, a notice toast of pravik, at scale 1 and
// 1.5. Beyond their shape, at each corner, the screen shows the window
// beneath, as the X server shows it.
#include "Accessibilite.h"
#include "ProgrammeBureau.h"
#include "mocks/Bureau.h"

#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <QUrl>
#include <gtest/gtest.h>

#include <xcb/xcb.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace {

using pravik::bureau::attendreFenetre;
using pravik::bureau::cadreFenetre;
using pravik::bureau::cliquer;
using pravik::bureau::Element;
using pravik::bureau::executer;
using pravik::bureau::fenetres;

// The pixels of `cadre` that rounding its corners with radius `rayon` leaves
// well outside the shape: at each corner, those less than 0.35 × rayon from it
// along both edges together (a circular arc passes at 0.59 × rayon, the
// softer corners of the hints at 0.47 × rayon).
std::vector<QPoint> horsDeLaForme(const QRect& cadre, double rayon)
{
    std::vector<QPoint> points;
    const int n = int(0.35 * rayon);
    for (int i = 0; i < n; ++i)
        for (int j = 0; i + j < n; ++j)
            for (QPoint coin : {cadre.topLeft() + QPoint(i, j), cadre.topRight() + QPoint(-i, j),
                                cadre.bottomLeft() + QPoint(i, -j), cadre.bottomRight() + QPoint(-i, -j)})
                points.push_back(coin);
    return points;
}

bool noir(QRgb p) { return std::max({qRed(p), qGreen(p), qBlue(p)}) <= 16; }

// Where `pendant` shows at `points` other than the window beneath, which
// `dessous` shows; the first few, said. The window beneath must not be black
// there itself, or a black corner could not be told from it.
QString ecarts(const QImage& dessous, const QImage& pendant, const std::vector<QPoint>& points)
{
    QStringList dits;
    for (QPoint p : points) {
        const QRgb attendu = dessous.pixel(p), vu = pendant.pixel(p);
        if (noir(attendu))
            dits << QStringLiteral("%1,%2 : le dessous est noir").arg(p.x()).arg(p.y());
        else if (vu != attendu)
            dits << QStringLiteral("%1,%2 : %3 au lieu de %4")
                        .arg(p.x())
                        .arg(p.y())
                        .arg(QColor(vu).name(), QColor(attendu).name());
    }
    const qsizetype total = dits.size();
    return dits.mid(0, 5).join(QStringLiteral(" ; ")) +
           (total > 5 ? QStringLiteral(" (%1 en tout)").arg(total) : QString());
}

// Waits until the shape in `cadre` shows as painted (`peinte`, read on the
// screen) with the window beneath, as `dessous` shows it, beyond its corners
// of radius `rayon`; what differs when it never did.
::testing::AssertionResult coinsDuDessous(const QImage& dessous, const QRect& cadre, double rayon,
                                          const std::function<bool(const QImage&)>& peinte)
{
    const std::vector<QPoint> points = horsDeLaForme(cadre, rayon);
    QString ecart = QStringLiteral("jamais peinte");
    QImage vu;
    if (attendre([&] {
            vu = racine();
            if (!peinte(vu))
                return false;
            ecart = ecarts(dessous, vu, points);
            return ecart.isEmpty();
        }))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "coins de " << qPrintable(QStringLiteral("%1×%2 en %3,%4").arg(cadre.width())
                                                                         .arg(cadre.height())
                                                                         .arg(cadre.x())
                                                                         .arg(cadre.y()))
                                         << " : " << qPrintable(ecart);
}

bool proche(QRgb a, QRgb b)
{
    return std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)), std::abs(qBlue(a) - qBlue(b))}) <= 3;
}

// The top-level windows of pravik-capture that bypass the window manager
// (the countdown, a hint) and that the X server shows: where they stand.
std::vector<QRect> fenetresSurgies()
{
    std::vector<QRect> cadres;
    for (const FenetreMontree& f : fenetresMontrees())
        if (f.horsGestionnaire)
            cadres.push_back(f.cadre);
    return cadres;
}

// Whether some program holds the keyboard, as the picker does once it is ready.
bool clavierPris()
{
    xcb_connection_t* c = xcb_connect(nullptr, nullptr);
    const xcb_window_t racine = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    auto* r = xcb_grab_keyboard_reply(
        c, xcb_grab_keyboard(c, 0, racine, XCB_CURRENT_TIME, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC), nullptr);
    const bool pris = r && r->status == XCB_GRAB_STATUS_ALREADY_GRABBED;
    std::free(r);
    xcb_disconnect(c);  // gives back a grab this probe may have taken
    return pris;
}

// Each test at scale 1 and 1.5: the programs it starts take the scale.
class FormesBureau : public ::testing::TestWithParam<double> {
protected:
    void SetUp() override { qputenv("QT_SCALE_FACTOR", QByteArray::number(GetParam())); }
    void TearDown() override { qunsetenv("QT_SCALE_FACTOR"); }

    // Clicks the element named `nom` that the program of `pid` shows; false
    // when it showed none.
    bool cliquerSur(qint64 pid, const QString& nom)
    {
        const QRect cadre = cadreDe(pid, nom);
        if (!cadre.isEmpty())
            cliquer(cadre.center());
        return !cadre.isEmpty();
    }
    // Where the element named `nom` that the program of `pid` shows stands on
    // the screen, in pixels (a screen reader reads it in the program's points).
    QRect cadreDe(qint64 pid, const QString& nom)
    {
        QRect cadre;
        attendre([&] {
            const std::optional<Element> programme = accessibilite_.programme(pid);
            const Element* trouve = programme ? programme->trouver(nom) : nullptr;
            if (trouve) {
                const QRectF points = accessibilite_.cadre(*trouve);
                cadre = QRectF(points.topLeft() * GetParam(), points.size() * GetParam()).toRect();
            }
            return !cadre.isEmpty();
        });
        return cadre;
    }

    pravik::bureau::Accessibilite accessibilite_;  // on before the programs start, as a screen reader would be
};

// Beneath everything: a plain window over most of the screen, the window
// manager's frame around it; the zone captured shows a red one over it.
const QRgb vert = qRgb(40, 160, 90), rouge = qRgb(255, 0, 0), disque = qRgb(26, 26, 31);

TEST_P(FormesBureau, LeDecompteLIndiceEtLEpingleLaissentVoirLeDessousAuxCoins)
{
    const double s = GetParam();
    Logo dessous(QStringLiteral("Dessous"), QColor(vert).name(), QStringLiteral("1880x1000+10+10"));
    ASSERT_TRUE(attendre([&] { return !dessous.fenetre().isEmpty(); }));
    Logo zone(QStringLiteral("Zone"), QColor(rouge).name(), QStringLiteral("400x300+100+100"));
    ASSERT_TRUE(attendre([&] { return !zone.fenetre().isEmpty(); }));
    QImage bureau;
    ASSERT_TRUE(attendre([&] {
        bureau = racine();
        return bureau.pixel(960, 540) == vert && bureau.pixel(300, 250) == rouge && bureau.pixel(1800, 100) == vert;
    }));

    pravik::bureau::Programme assistant(QStringLiteral(PRAVIK_CAPTURE), {});
    const qint64 pid = assistant.processus.processId();
    // Its icon in the tray (a square of trayer's), which opens its menu.
    QString icone;
    ASSERT_TRUE(attendre([&] {
        for (const QString& f : pravik::bureau::chercherFenetres(
                 {QStringLiteral("--onlyvisible"), QStringLiteral("--classname"), QStringLiteral("pravik-capture")}))
            if (cadreFenetre(f).width() <= 48)
                icone = f;
        return !icone.isEmpty();
    })) << "pas d’icône dans le plateau";
    cliquer(cadreFenetre(icone).center());
    ASSERT_TRUE(cliquerSur(pid, QStringLiteral("Capturer dans 5 secondes")));

    // The disc, 120 points across, in the middle of the screen.
    const QString decompte = attendreFenetre(QStringLiteral("^D.+compte de la capture$"));
    ASSERT_FALSE(decompte.isEmpty());
    const QRect cadreDisque = cadreFenetre(decompte);
    EXPECT_EQ(cadreDisque.size(), QSize(120, 120) * s);
    EXPECT_TRUE(coinsDuDessous(bureau, cadreDisque, 60 * s, [&](const QImage& vu) {
        return proche(vu.pixel(cadreDisque.center() - QPoint(0, int(50 * s))), disque);
    }));

    // The picker it then opens: a zone over the red window.
    ASSERT_TRUE(attendre([] { return !fenetres(QStringLiteral("^S.+lection de la capture$")).isEmpty() && clavierPris(); }));
    pravik::bureau::glisser({{150, 150}, {300, 250}, {450, 350}});
    const QString panneau = attendreFenetre(QStringLiteral("^Capture$"));
    ASSERT_TRUE(pravik::bureau::activer(panneau));

    // The hint of the pin button, over the panel; the panel beneath it shows
    // again once the pointer has left the button and the hint has gone.
    const QRect epingler = cadreDe(pid, QStringLiteral("Épingler"));
    ASSERT_FALSE(epingler.isEmpty());
    executer(QStringLiteral("xdotool"), {QStringLiteral("mousemove"), QString::number(epingler.center().x()),
                                         QString::number(epingler.center().y())});
    std::vector<QRect> surgies;
    ASSERT_TRUE(attendre([&] { return (surgies = fenetresSurgies()).size() == 1; })) << "aucun indice montré";
    const QRect indice = surgies.front();
    QImage avecIndice;
    ASSERT_TRUE(attendre([&] {
        avecIndice = racine();
        return !noir(avecIndice.pixel(indice.center()));
    }));
    executer(QStringLiteral("xdotool"), {QStringLiteral("mousemove"), QString::number(epingler.center().x()),
                                         QString::number(epingler.bottom() + int(60 * s))});
    ASSERT_TRUE(attendre([] { return fenetresSurgies().empty(); }));
    const std::vector<QPoint> coinsIndice = horsDeLaForme(indice, 16 * s);
    QString ecart;
    EXPECT_TRUE(attendre([&] { return (ecart = ecarts(racine(), avecIndice, coinsIndice)).isEmpty(); }))
        << "coins de l’indice : " << qPrintable(ecart);

    // The pin, top right, over the green window once the panel has gone.
    ASSERT_TRUE(cliquerSur(pid, QStringLiteral("Épingler")));
    const QString epingle = attendreFenetre(QStringLiteral("^Capture .+pingl.+e$"));
    ASSERT_FALSE(epingle.isEmpty());
    const QRect cadreEpingle = cadreFenetre(epingle);
    EXPECT_TRUE(coinsDuDessous(bureau, cadreEpingle, 10 * s,
                               [&](const QImage& vu) { return vu.pixel(cadreEpingle.center()) == rouge; }));
}

// A paste of a file that is no picture: the error's toast, laid over the
// document's page.
TEST_P(FormesBureau, LAnnonceLaisseVoirLaPageAuxCoins)
{
    QTemporaryDir dossier;
    const QString illisible = dossier.filePath(QStringLiteral("illisible.png"));
    {
        QFile f(illisible);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("pas une image");
    }
    QFile liste(dossier.filePath(QStringLiteral("liste.txt")));
    ASSERT_TRUE(liste.open(QIODevice::WriteOnly));
    liste.write(QUrl::fromLocalFile(illisible).toEncoded() + "\r\n");
    liste.close();

    pravik::bureau::Programme pravik(QStringLiteral(PRAVIK_PROGRAMME), {});
    const QString feuille = pravik::bureau::nouvelleFeuilleDepuisAccueil();
    ASSERT_FALSE(feuille.isEmpty());
    // The sheet's window painted all over (a part not yet painted shows
    // black), and no longer changing.
    const QRect cadreFeuille = cadreFenetre(feuille);
    const auto peinte = [&](const QImage& ecran) {
        int noirs = 0;
        for (int y = cadreFeuille.top(); y <= cadreFeuille.bottom(); ++y)
            for (int x = cadreFeuille.left(); x <= cadreFeuille.right(); ++x)
                noirs += noir(ecran.pixel(x, y));
        return noirs < cadreFeuille.width() * cadreFeuille.height() / 100;
    };
    QImage page = racine();
    ASSERT_TRUE(attendre([&] {
        const QImage avant = std::exchange(page, racine());
        return page.copy(cadreFeuille) == avant.copy(cadreFeuille) && peinte(page);
    }));

    QProcess xclip;
    xclip.start(QStringLiteral("xclip"), {QStringLiteral("-quiet"), QStringLiteral("-selection"), QStringLiteral("clipboard"),
                                          QStringLiteral("-t"), QStringLiteral("text/uri-list"), QStringLiteral("-i"), liste.fileName()});
    ASSERT_TRUE(xclip.waitForStarted());
    // Pasted only once xclip holds the clipboard.
    ASSERT_TRUE(attendre([] {
        return executer(QStringLiteral("xclip"), {QStringLiteral("-o"), QStringLiteral("-selection"), QStringLiteral("clipboard"),
                                                  QStringLiteral("-t"), QStringLiteral("TARGETS")})
            .contains(QStringLiteral("text/uri-list"));
    }));
    ASSERT_TRUE(pravik::bureau::touches(feuille, {QStringLiteral("ctrl+v")}));

    const QRect capsule = cadreDe(pravik.processus.processId(), QStringLiteral("Image illisible"));
    ASSERT_FALSE(capsule.isEmpty());
    // Shown, and at rest: it rises into place with a spring.
    QImage precedente = page;
    EXPECT_TRUE(coinsDuDessous(page, capsule, capsule.height() / 2.0, [&](const QImage& vu) {
        const bool immobile = vu.copy(capsule) == std::exchange(precedente, vu).copy(capsule);
        return immobile && vu.pixel(capsule.center()) != page.pixel(capsule.center());
    }));
    xclip.kill();
    xclip.waitForFinished(10000);
}

INSTANTIATE_TEST_SUITE_P(Echelles, FormesBureau, ::testing::Values(1.0, 1.5),
                         [](const auto& echelle) { return echelle.param == 1.0 ? std::string("x1") : std::string("x1_5"); });

}  // namespace

// The canvas in a real window of the test desktop: a large drawing opens
// fitted and centred, and what the widget shows at fit, 800 % and 5 % is the
// engine's own rendering at the same scale.
#include <gtest/gtest.h>

#include <QColorSpace>
#include <QDir>
#include <QPainter>
#include <QRandomGenerator>
#include <QTest>
#include <cmath>

#include "Banc.h"
#include "engine/raster/Raster.h"
#include "engine/rendu/Rendu.h"
#include "SoclevaVelmora/style/Velmora.h"
#include "Pravik/PravikToile/toile/DefilementToile.h"

using namespace pravik;
using moteur::Genre;

namespace {

// A 6000 by 4000 drawing: three paint layers with coloured discs, and objects
// of most kinds above and between them.
void remplir(Banc& banc)
{
    QRandomGenerator hasard(19);
    for (int c = 0; c < 3; ++c) {
        auto calque = banc.calque();
        QImage image = moteur::contexteBitmap(6000, 4000);
        {
            moteur::Peintre p(image);
            for (int i = 0; i < 12; ++i) {
                const QColor couleur = QColor::fromHsv(hasard.bounded(360), 200, 230, c == 0 ? 255 : 180);
                const double x = hasard.bounded(6000), y = hasard.bounded(4000), r = 150 + hasard.bounded(600);
                p.remplirEllipse(moteur::Rectangle(x - r, y - r, 2 * r, 2 * r), couleur);
            }
        }
        calque->poser(image, moteur::Rectangle(0, 0, 6000, 4000), moteur::ModeFusion::normal);
        for (int i = 0; i < 10; ++i) {
            const QPointF a(hasard.bounded(5400), hasard.bounded(3600));
            const QPointF b = a + QPointF(80 + hasard.bounded(500), 60 + hasard.bounded(400));
            const Genre genres[] = {Genre::fleche, Genre::cadre, Genre::ellipse, Genre::ligne};
            banc.poser(genres[i % 4], a, b, 6 + hasard.bounded(20), i % 3 == 0);
        }
    }
    auto texte = moteur::Objet::creer(Genre::texte, {2800, 2100}, {2800, 2100}, moteur::Teinte::noir(), 1, 120);
    texte.texte = "Tulza Pravik";
    banc.pravik.elements.emplace_back(texte);
}

// What the widget must show, under the canvas's transform, around it the
// colour the canvas paints there, shown in sRGB. Reduced: the engine's flatten
// averaged (by Qt) down to the sheet's size on screen, each pixel the average
// of those it covers, then placed. Magnified, where a flatten would blur the objects: the white sheet
// and each element in order, a paint layer's pixels as they are (nearest) and
// an object drawn by the renderer at that scale.
QImage reference(VueToile& toile, const moteur::Pravik& pravik, const QImage& aplati, const QColor& autour)
{
    QImage image(toile.size(), moteur::formatMoteur);
    image.fill(moteur::Teinte::depuis(autour).versQColor());
    {
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::SmoothPixmapTransform, toile.objets().zoom() < 1);
        p.setTransform(toile.versEcran());
        moteur::Peintre peintre(p);
        const moteur::Rectangle feuille(0, 0, double(pravik.largeur()), double(pravik.hauteur()));
        peintre.remplirRect(feuille, Qt::white);
        const auto ressources = pravik.ressources();
        if (toile.objets().zoom() < 1) {
            const QSize ecran = toile.versEcran().mapRect(feuille.versQRectF()).size().toSize();
            peintre.dessinerImage(aplati.scaled(ecran, Qt::IgnoreAspectRatio, Qt::SmoothTransformation), feuille);
        } else {
            for (const auto& element : pravik.elements) {
                if (const auto calque = element.calque())
                    peintre.dessinerImage(calque->image(), feuille);
                else
                    moteur::Rendu::tracer(*element.objet(), peintre, ressources);
            }
        }
    }
    image.applyColorTransform(moteur::espaceTravail().transformationToColorSpace(QColorSpace::SRgb));
    return image;
}

struct Ecart {
    double moyen = 0;
    double part = 0;  // share of pixels off by more than 24 on a channel
};

// Compared over the sheet's inside only (its one-point border aside).
Ecart ecart(const QImage& vu, const QImage& attendu, const QRect& feuille)
{
    const QRect zone = feuille.adjusted(2, 2, -2, -2).intersected(vu.rect());
    double somme = 0;
    long loin = 0, n = 0;
    for (int y = zone.top(); y <= zone.bottom(); ++y)
        for (int x = zone.left(); x <= zone.right(); ++x) {
            const QRgb a = vu.pixel(x, y), b = attendu.pixel(x, y);
            const int d = std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                                    std::abs(qBlue(a) - qBlue(b))});
            somme += d;
            loin += d > 24;
            ++n;
        }
    return {somme / std::max(n, 1L), double(loin) / std::max(n, 1L)};
}

void garder(const QImage& image, const QString& nom)
{
    const QString dossier = qEnvironmentVariable("PRAVIK_CAPTURES");
    if (!dossier.isEmpty() && QDir().mkpath(dossier))
        image.save(dossier + "/" + nom + ".png");
}

}  // namespace

TEST(ToileBureau, ALargeDrawingOpensFittedAndShowsTheFlattenAtEveryZoom)
{
    Banc banc(6000, 4000);
    remplir(banc);
    socleva::Clock::install(nullptr);  // real time: the sharpness pass runs by itself
    const QImage aplati = banc.pravik.aplatir();
    const QColor autour = socleva::Velmora::nuage().resolve();

    auto* defilement = new DefilementToile(banc.creer(), socleva::Velmora::nuage());
    std::unique_ptr<DefilementToile> fenetre(defilement);
    VueToile& toile = *banc.toile.release();  // owned by the scroll view
    fenetre->resize(1200, 820);
    fenetre->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(fenetre.get()));

    // Fitted: 94 % of the limiting side, centred.
    const double ajuste = std::min(1200.0 / 6000, 820.0 / 4000) * 0.94;
    EXPECT_NEAR(fenetre->grossissement(), ajuste, 1e-9);
    const QPointF centre = toile.versEcran().map(QPointF(3000, 2000));
    EXPECT_NEAR(centre.x(), toile.width() / 2.0, 0.5);
    EXPECT_NEAR(centre.y(), toile.height() / 2.0, 0.5);

    // How far the view may stray from the reference: on average, and as the
    // share of pixels off by more than 24. Far out, the view reduces each
    // tile from its copies halved (averaged) down to less than half, the
    // reference the whole flatten at once, and objects are drawn from
    // pictures of their own a quarter of their size at the least: their
    // edges differ a little. A line of seams along the tiles' edges would
    // cover some 4 % of the sheet at fit, 16 % at 5 %.
    struct Cas {
        const char* nom;
        double zoom;
        double moyen, part;
    };
    for (const Cas& cas : {Cas{"ajuste", ajuste, 0.5, 0.01}, Cas{"800", 8, 0.5, 0.001}, Cas{"5", 0.05, 3, 0.04}}) {
        SCOPED_TRACE(cas.nom);
        if (cas.zoom != fenetre->grossissement())
            fenetre->zoomer(cas.zoom, false, true);
        // Once re-rasterised for this zoom, the object layers are sharp. They
        // are rendered below the window's priority: beside a busy machine's
        // work, the 31 objects at 800 % take seconds.
        const double echelle = ObjetsToile::echelleContenu(cas.zoom, toile.devicePixelRatioF(), 1);
        ASSERT_TRUE(attendreQue([&] {
            const auto& calques = toile.objets().calquesObjets();
            return std::all_of(calques.begin(), calques.end(), [&](const auto& paire) {
                const auto& cadre = paire.second->couche()->cadre();
                const double s = ObjetsToile::echelleContenu(cas.zoom, toile.devicePixelRatioF(),
                                                             std::max(cadre.largeur, cadre.hauteur));
                // Its sharp picture arrives from a background thread.
                const auto& couche = *paire.second->couche();
                return std::abs(couche.echelleContenu() - s) <= 0.01 &&
                       couche.contenu().width() == int(std::ceil(cadre.largeur * couche.echelleContenu()));
            });
        }, 120)) << "expected scale " << echelle;
        const QImage vu = toile.grab().toImage().convertToFormat(QImage::Format_RGB32);
        const QImage attendu = reference(toile, banc.pravik, aplati, autour).convertToFormat(QImage::Format_RGB32);
        garder(vu, QString("toile-%1").arg(cas.nom));
        garder(attendu, QString("aplati-%1").arg(cas.nom));
        const QRect feuille = toile.versEcran().mapRect(QRectF(0, 0, 6000, 4000)).toAlignedRect();
        const Ecart e = ecart(vu, attendu, feuille);
        EXPECT_LT(e.moyen, cas.moyen);
        EXPECT_LT(e.part, cas.part);
    }
}

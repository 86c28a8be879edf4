// What the canvas shows of a drawing of one colour: that colour on every row
// and column of the drawing's area at fractional zooms, up to its edges (the
// display image is rendered and shown in bands of rows, its tiles placed on
// whole device pixels, where a tile one pixel short lets the sheet show
// through as a thin white line); and after a brush stroke repainted only what it changed, the
// same as the view painted whole. Also run at a desktop scale of 150 %.
#include <gtest/gtest.h>

#include <QColorSpace>
#include <QScreen>
#include <QTimer>
#include <QWindow>

#include "BancGestes.h"
#include "engine/calques/CalquePeinture.h"

using namespace pravik;

namespace {

const QColor bleu(40, 120, 200);  // sRGB

// Zooms where tile edges fall between device pixels (at 120 %, and at 67 %
// at a desktop scale of 150 %, a line showed between tiles; at 12 %, along
// the drawing's bottom edge).
const double zooms[] = {0.12, 0.13, 0.25, 0.33, 0.44, 0.67, 1.2, 1.5};

// The first row of `zone` in `image` holding a pixel more than 3 away from
// `attendu` in some channel, with that pixel's column and colour; none when
// every row is right.
struct Faute {
    int rangee, colonne;
    QColor couleur;
};
std::optional<Faute> premiereFaute(const QImage& image, const QRect& zone, const QColor& attendu)
{
    for (int y = zone.top(); y <= zone.bottom(); ++y) {
        const auto* ligne = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = zone.left(); x <= zone.right(); ++x) {
            const QRgb p = ligne[x];
            if (std::abs(qRed(p) - attendu.red()) > 3 || std::abs(qGreen(p) - attendu.green()) > 3 ||
                std::abs(qBlue(p) - attendu.blue()) > 3)
                return Faute{y, x, QColor(p)};
        }
    }
    return std::nullopt;
}

// A drawing (2000 by 1500 unless said) covered by one paint layer of one
// colour, the brush chosen.
struct BancUni : BancGestes {
    explicit BancUni(std::int64_t largeur = 2000, std::int64_t hauteur = 1500) : BancGestes(largeur, hauteur)
    {
        QImage image(int(pravik.largeur()), int(pravik.hauteur()), QImage::Format_ARGB32_Premultiplied);
        image.fill(bleu);  // untagged: taken as sRGB
        peinture->poser(image, moteur::Rectangle(0, 0, double(pravik.largeur()), double(pravik.hauteur())),
                        moteur::ModeFusion::copie);
        toile->objets().synchroniserCalques();
        atelier.setTaillePinceau(30);
        atelier.setOutil(Outil::pinceau);
        toile->installEventFilter(&peintes);
    }

    void zoomer(double z)
    {
        defilement->zoomer(z, false, true);
        attendreLaVue();
    }

    // Moves the view so that the drawing's right and bottom edges fall on
    // the middle of device pixels, three quarters of the way across the
    // canvas: the pixels there are half covered by the drawing.
    void placerLesBordsSurDesDemiPixels()
    {
        const double g = toile->objets().zoom(), dpr = toile->devicePixelRatioF();
        const double droite = std::floor(toile->width() * dpr * 3 / 4) + 0.5,
                     bas = std::floor(toile->height() * dpr * 3 / 4) + 0.5;
        toile->placer(QPointF(double(pravik.largeur()) - droite / (g * dpr), (bas - toile->height() * dpr) / (g * dpr)), g);
        attendreLaVue();
    }

    void attendreLaVue()
    {
        peintes.region = QRegion();
        ASSERT_TRUE(attendreQue([&] {
            return QRegion(interieur()).subtracted(peintes.region).isEmpty() && toile->affichage().aJour();
        }));
    }

    // The device pixels the drawing covers once its edges are put on whole
    // pixels, as its tiles are: those whose centres it covers, and on its
    // left and top edges those it covers exactly half.
    QRect dessinEnPixels() const
    {
        const double dpr = toile->devicePixelRatioF();
        const QRectF exact = (toile->versEcran() * QTransform::fromScale(dpr, dpr))
                                 .mapRect(QRectF(0, 0, double(pravik.largeur()), double(pravik.hauteur())));
        const auto arrondi = [](double v) { return int(std::floor(v + 0.5)); };
        return QRect(QPoint(arrondi(exact.left()), arrondi(exact.top())),
                     QPoint(arrondi(exact.right()) - 1, arrondi(exact.bottom()) - 1));
    }

    // The drawing's area on the canvas, in widget pixels, less the edge pixels
    // that the sheet's border and the fractional edge share with what lies around.
    QRect interieur() const
    {
        const QRectF dessin(0, 0, double(pravik.largeur()), double(pravik.hauteur()));
        return toile->versEcran().mapRect(dessin).toAlignedRect().adjusted(1, 1, -1, -1) & toile->rect();
    }

    // The device pixels wholly inside an area of the widget.
    QRect enPixels(const QRect& zone) const
    {
        const double dpr = toile->devicePixelRatioF();
        const QRectF exact(QPointF(zone.topLeft()) * dpr, QSizeF(zone.size()) * dpr);
        return QRect(QPoint(int(std::ceil(exact.left())), int(std::ceil(exact.top()))),
                     QPoint(int(std::floor(exact.right())) - 1, int(std::floor(exact.bottom())) - 1));
    }

    // What the window shows of the canvas now: the window's picture as the
    // screen holds it, the canvas's part of it. Under a desktop scale the
    // offscreen screen's picture is cut to the window's size in points: then
    // the canvas's own picture, from its display image as it stands.
    QImage aLEcran() const
    {
        if (toile->devicePixelRatioF() != 1)
            return toile->grab().toImage().convertToFormat(QImage::Format_RGB32);
        QWindow* fenetre = defilement->windowHandle();
        const QImage tout = fenetre->screen()->grabWindow(fenetre->winId()).toImage();
        const QPoint coin = toile->mapTo(defilement.get(), QPoint(0, 0));
        return tout.copy(QRect(coin, toile->size())).convertToFormat(QImage::Format_RGB32);
    }

    // The ends of a stroke through the centre of what is visible of the
    // drawing, reaching `fx` of its width and `fy` of its height either side.
    std::pair<QPointF, QPointF> traverseeVisible(double fx, double fy) const
    {
        const QRectF visible = defilement->visible().intersected(QRectF(0, 0, double(pravik.largeur()), double(pravik.hauteur())));
        const QPointF demi(visible.width() * fx, visible.height() * fy);
        return {visible.center() - demi, visible.center() + demi};
    }

    // Whether the window shows `point` as painted since `peintes` was
    // emptied, and nothing changed waits to be painted.
    bool montreAJour(QPoint point) const { return peintes.region.contains(point) && toile->affichage().aJour(); }

    // Whether every finished stroke has merged into its layer's tiles.
    bool fondu() const
    {
        return std::ranges::none_of(pravik.calques(), [](const moteur::CalquePtr& calque) {
            return std::ranges::any_of(calque->tuiles(), [](const moteur::Tuile& t) { return t.trait != nullptr; });
        });
    }

    // The first pixel where the window shows something else than the canvas
    // painted whole (as after a resize), more than `ecart` away in some
    // channel, told with both colours.
    std::optional<std::string> differenceAvecLaVueEntiere(const QImage& montre, int ecart = 0)
    {
        QResizeEvent redimension(toile->size(), toile->size());
        QApplication::sendEvent(toile.get(), &redimension);
        const QImage entier = toile->grab().toImage().convertToFormat(QImage::Format_RGB32);
        for (int y = 0; y < entier.height(); ++y) {
            const auto* a = reinterpret_cast<const QRgb*>(montre.constScanLine(y));
            const auto* b = reinterpret_cast<const QRgb*>(entier.constScanLine(y));
            for (int x = 0; x < entier.width(); ++x)
                if (std::abs(qRed(a[x]) - qRed(b[x])) > ecart || std::abs(qGreen(a[x]) - qGreen(b[x])) > ecart ||
                    std::abs(qBlue(a[x]) - qBlue(b[x])) > ecart)
                    return "row " + std::to_string(y) + ", column " + std::to_string(x) + ": shown " +
                           QColor(a[x]).name().toStdString() + ", whole " + QColor(b[x]).name().toStdString();
        }
        return std::nullopt;
    }

    moteur::CalquePtr peinture = calque();
    ZonesPeintes peintes;  // what the canvas paints on screen
};

}  // namespace

TEST(AffichageToile, ADrawingOfOneColourShowsItOnEveryRowAtFractionalZooms)
{
    BancUni banc;
    for (const double z : zooms)
        for (const bool demiPixels : {false, true}) {
            SCOPED_TRACE(std::to_string(z) + (demiPixels ? ", edges on half pixels" : ", centred"));
            if (demiPixels)
                banc.placerLesBordsSurDesDemiPixels();
            else
                banc.zoomer(z);
            const QRect dedans = banc.enPixels(banc.interieur());
            ASSERT_GT(dedans.height(), 100);
            // The drawing's outermost device rows and columns, which the
            // sheet's border and the surround meet: the drawing's colour on
            // them, the surround's just past them (no sheet shows there), as
            // in the canvas's bottom right corner, which the drawing leaves.
            const QRect d = banc.dessinEnPixels();
            for (const auto& [image, quoi] : {std::pair{banc.aLEcran(), "shown"},
                                              std::pair{banc.toile->grab().toImage(), "grabbed"}}) {
                const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
                const QColor autour = rgb.pixelColor(rgb.width() - 1, rgb.height() - 1);
                const std::tuple<QRect, QColor, const char*> zones[] = {
                    {dedans, bleu, "inside"},
                    {QRect(d.left(), d.top(), d.width(), 1), bleu, "on its top edge"},
                    {QRect(d.left(), d.bottom(), d.width(), 1), bleu, "on its bottom edge"},
                    {QRect(d.left(), d.top(), 1, d.height()), bleu, "on its left edge"},
                    {QRect(d.right(), d.top(), 1, d.height()), bleu, "on its right edge"},
                    {QRect(d.left(), d.top() - 1, d.width(), 1), autour, "above it"},
                    {QRect(d.left(), d.bottom() + 1, d.width(), 1), autour, "below it"},
                    {QRect(d.left() - 1, d.top(), 1, d.height()), autour, "left of it"},
                    {QRect(d.right() + 1, d.top(), 1, d.height()), autour, "right of it"},
                };
                for (const auto& [zone, attendu, ou] : zones) {
                    const auto faute = premiereFaute(rgb, zone & rgb.rect(), attendu);
                    EXPECT_FALSE(faute) << quoi << ", " << ou << ": row " << faute->rangee << ", column "
                                        << faute->colonne << " is " << faute->couleur.name().toStdString()
                                        << ", not " << attendu.name().toStdString();
                }
            }
        }
}

TEST(AffichageToile, WhatAStrokeRepaintsMatchesTheViewPaintedWhole)
{
    BancUni banc;
    banc.atelier.setCouleur(moteur::Teinte::rouge());
    for (const double z : zooms) {
        SCOPED_TRACE(z);
        banc.zoomer(z);
        // A diagonal stroke across many bands of rows, shown before the release.
        const auto [de, a] = banc.traverseeVisible(0.25, 0.25);
        // The press shows its tiles' stroke buffers at once; then the drags
        // are shown together at the next frame, the only paint that follows.
        banc.presser(de);
        const QPoint debut = banc.toile->versEcran().map(de).toPoint();
        ASSERT_TRUE(attendreQue([&] { return banc.peintes.region.contains(debut); }));
        banc.peintes.region = QRegion();
        for (int i = 1; i <= 40; ++i)
            banc.glisser(de + (a - de) * i / 40.0);
        const QPoint fin = banc.toile->versEcran().map(de + (a - de) * 0.95).toPoint();
        ASSERT_TRUE(attendreQue([&] { return banc.montreAJour(fin); }));
        EXPECT_FALSE(QRegion(banc.interieur()).subtracted(banc.peintes.region).isEmpty())
            << "the whole view was painted again";
        const QImage montre = banc.aLEcran();
        EXPECT_GT(QColor(montre.pixel(fin * banc.toile->devicePixelRatioF())).red(), 200);

        // The same tree painted whole; the stroke dropped.
        const auto difference = banc.differenceAvecLaVueEntiere(montre);
        EXPECT_FALSE(difference) << *difference;
        banc.toile->gestes().annulerGeste();
    }
}

TEST(AffichageToile, AMergedStrokeRepaintsOnlyAroundItselfAndMatchesTheViewPaintedWhole)
{
    // The stroke's buffers appear transparent and merge into tiles that look
    // as the tiles under them did: neither asks for whole tiles again.
    BancUni banc;
    banc.atelier.setCouleur(moteur::Teinte::rouge());
    banc.atelier.setOpacite(0.6);
    for (const double z : zooms) {
        SCOPED_TRACE(z);
        banc.zoomer(z);
        const auto [de, a] = banc.traverseeVisible(1.0 / 5, 1.0 / 7);
        banc.peintes.region = QRegion();
        banc.presser(de);
        for (int i = 1; i <= 20; ++i)
            banc.glisser(de + (a - de) * i / 20.0);
        banc.relacher(a);
        const QPoint fin = banc.toile->versEcran().map(a).toPoint();
        ASSERT_TRUE(attendreQue([&] { return banc.fondu() && banc.montreAJour(fin); }));

        // The brush is 30 wide: its segments reach 17 beyond the path, on
        // rows across their tiles; the canvas repaints in cells of 16 points.
        const QRectF rangees(std::floor(de.x() / 256) * 256, de.y() - 17, (std::floor(a.x() / 256) + 1) * 256 -
                             std::floor(de.x() / 256) * 256, a.y() - de.y() + 34);
        const QRect autour = banc.toile->versEcran().mapRect(rangees).toAlignedRect().adjusted(-18, -18, 18, 18);
        const QRect hors = banc.peintes.region.subtracted(autour).boundingRect();
        EXPECT_TRUE(hors.isEmpty()) << "painted beyond the stroke: " << hors.x() << "," << hors.y() << " "
                                    << hors.width() << "×" << hors.height();
        // Finished strokes merge in slices of a few milliseconds, so what
        // each frame repaints depends on the machine's load. Reduced more
        // than twice, QPainter's smoothing rounds a run's first pixels by
        // where the run begins: a few levels there, where a part left
        // unpainted would show the stroke's red or the blue beneath whole.
        const double echelle = banc.toile->objets().zoom() * banc.toile->devicePixelRatioF();
        const auto difference = banc.differenceAvecLaVueEntiere(banc.aLEcran(), echelle < 0.5 ? 4 : 0);
        EXPECT_FALSE(difference) << *difference;
    }
}

TEST(AffichageToile, WhatLiesUnderThePaintedLayerIsShownAsItChanges)
{
    // The painted layer above the blue one, the brush translucent: what lies
    // under its stroke shows through it.
    BancUni banc;
    banc.atelier.setCouleur(moteur::Teinte::rouge());
    banc.atelier.setOpacite(0.6);
    banc.zoomer(0.33);
    banc.toile->calques().nouveauCalque();
    const moteur::CalquePtr peint = banc.pravik.calques().back();
    const auto [de, a] = banc.traverseeVisible(0.25, 0);
    banc.tirer(de, a);
    ASSERT_TRUE(attendreQue([&] { return banc.fondu() && banc.toile->affichage().aJour(); }));
    const QPoint surLeTrait = banc.toile->versEcran().map((de + a) / 2).toPoint();

    QImage vert(int(banc.pravik.largeur()), int(banc.pravik.hauteur()), QImage::Format_ARGB32_Premultiplied);
    vert.fill(QColor(0, 100, 0, 128));
    const moteur::Rectangle tout(0, 0, double(banc.pravik.largeur()), double(banc.pravik.hauteur()));
    const std::pair<const char*, std::function<void()>> changements[] = {
        {"the layer under it repainted", [&] { banc.peinture->poser(vert, tout, moteur::ModeFusion::copie); }},
        {"the layer under it hidden", [&] { banc.toile->calques().basculerVisibiliteCalque(banc.peinture); }},
        {"the layer under it shown again", [&] { banc.toile->calques().basculerVisibiliteCalque(banc.peinture); }},
        // Faded, the painted layer composes as a whole again; what changed
        // meanwhile under it shows once it is opaque.
        {"the layer under it repainted while the painted layer is faded",
         [&] {
             banc.toile->calques().definirOpaciteCalque(peint, 0.5);
             banc.peinture->poser(vert, tout, moteur::ModeFusion::normal);
             banc.toile->calques().definirOpaciteCalque(peint, 1);
         }},
        {"the painted layer moved under the other", [&] { banc.toile->calques().deplacerCalque(peint->id(), -1); }},
    };
    for (const auto& [quoi, changer] : changements) {
        SCOPED_TRACE(quoi);
        // The view painted whole keeps under the painted layer all there is.
        ASSERT_FALSE(banc.differenceAvecLaVueEntiere(banc.aLEcran()));
        const QImage avant = banc.aLEcran();
        banc.peintes.region = QRegion();
        changer();
        ASSERT_TRUE(attendreQue([&] { return banc.montreAJour(surLeTrait); }));
        const QImage montre = banc.aLEcran();
        EXPECT_NE(montre.pixel(surLeTrait * banc.toile->devicePixelRatioF()),
                  avant.pixel(surLeTrait * banc.toile->devicePixelRatioF()));
        const auto difference = banc.differenceAvecLaVueEntiere(montre);
        EXPECT_FALSE(difference) << *difference;
    }
}

// After each operation on the whole drawing, its undo and its redo, the
// canvas shows what a flatten of the drawing holds: an object sent behind
// the opaque paint layer stays hidden, and nothing shows past the sheet.
TEST(AffichageToile, AfterEachWholeDrawingOperationTheCanvasShowsTheFlatten)
{
    BancUni banc(600, 400);
    auto cache = moteur::Objet::creer(moteur::Genre::cadre, QPointF(150, 100), QPointF(590, 390),
                                      moteur::Teinte::rouge(), 4, 32);
    cache.plein = true;
    banc.pravik.elements.insert(banc.pravik.elements.begin(), moteur::Element(cache));
    banc.toile->objets().synchroniserCalques();
    banc.atelier.setOutil(Outil::selection);
    banc.zoomer(1);  // one screen pixel per drawing pixel: edges fall alike

    // Every 25th pixel of the sheet against the flatten, in the screen's
    // colours; points just past each side of the sheet show the surround.
    const auto comparer = [&](const char* etape) {
        SCOPED_TRACE(etape);
        ASSERT_TRUE(attendreQue([&] { return banc.toile->affichage().aJour(); }));
        const QImage ecran = banc.toile->grab().toImage().convertToFormat(QImage::Format_RGB32);
        const QImage plat = banc.pravik.aplatir().convertedToColorSpace(QColorSpace::SRgb);
        const int W = plat.width(), H = plat.height();
        const double dpr = banc.toile->devicePixelRatioF();
        const auto aLEcran = [&](QPointF p) { return QColor(ecran.pixel((banc.toile->versEcran().map(p) * dpr).toPoint())); };
        int fautes = 0;
        for (int y = 5; y < H - 4 && fautes < 3; y += 25)
            for (int x = 5; x < W - 4 && fautes < 3; x += 25) {
                const QColor attendu = plat.pixelColor(x, H - 1 - y), vu = aLEcran(QPointF(x + 0.5, y + 0.5));
                if (std::abs(vu.red() - attendu.red()) > 3 || std::abs(vu.green() - attendu.green()) > 3 ||
                    std::abs(vu.blue() - attendu.blue()) > 3) {
                    ADD_FAILURE() << "at (" << x << ", " << y << "): shown " << vu.name().toStdString()
                                  << ", flatten " << attendu.name().toStdString();
                    ++fautes;
                }
            }
        const QColor autour = aLEcran(QPointF(-20, -20));
        for (const QPointF dehors : {QPointF(W + 8, H / 2.0), QPointF(W / 2.0, H + 8), QPointF(-8, H / 2.0),
                                     QPointF(W / 2.0, -8), QPointF(W + 8, H - 10.0)})
            EXPECT_EQ(aLEcran(dehors).name(), autour.name()) << "past the sheet at " << dehors.x() << ", " << dehors.y();
    };
    const std::pair<const char*, std::function<void(moteur::Pravik&)>> operations[] = {
        {"Taille de la feuille", [](moteur::Pravik& p) { p.changerFeuille(700, 500, QPointF(0.5, 0.5)); }},
        {"Recadrer", [](moteur::Pravik& p) { p.recadrer(moteur::Rectangle(100, 50, 400, 300)); }},
        {"Pivoter", [](moteur::Pravik& p) { p.pivoter(moteur::Rotation::droite); }},
        {"Taille de l'image", [](moteur::Pravik& p) { p.changerTaille(300, 200); }},
    };
    comparer("at first");
    for (const auto& [nom, operation] : operations) {
        SCOPED_TRACE(nom);
        banc.toile->historique().commandeDessinEntier(QString::fromUtf8(nom), operation);
        finDuTour();
        comparer("done");
        banc.annulations.annuler();
        comparer("undone");
        banc.annulations.retablir();
        comparer("redone");
    }
}

// After each change of an object, its undo and its redo, the canvas shows
// the view painted whole: what is repainted covers where the object was as
// well as where it is, stroke and handles included, also when its node is
// the one last dragged (kept apart from the others). Every drag is shown at
// each of its steps, as on screen, so that a place the object only passed
// through would stay visible if it were not repainted.
TEST(AffichageToile, AfterEachChangeOfAnObjectItsUndoAndItsRedoTheCanvasShowsTheViewPaintedWhole)
{
    // Press at `de`, twelve moves to `a` each shown, release.
    const auto glisserEnMontrant = [](BancUni& banc, QPointF de, QPointF a) {
        banc.presser(de);
        for (int i = 1; i <= 12; ++i) {
            banc.horloge.advance(0.03);
            banc.glisser(de + (a - de) * i / 12.0);
            finDuTour();
            ASSERT_TRUE(attendreQue([&] { return banc.toile->affichage().aJour(); }));
        }
        banc.relacher(a);
    };
    // A point of the rectangle's left side, away from its handles.
    const auto surLeBord = [](const moteur::Objet& o) {
        return QPointF(std::min(o.a.x(), o.b.x()), std::min(o.a.y(), o.b.y()) + std::abs(o.b.y() - o.a.y()) / 4);
    };
    const std::pair<const char*, std::function<void(BancUni&, const moteur::Objet&)>> gestes[] = {
        {"reshaped by its bottom handle",
         [&](BancUni& b, const moteur::Objet& o) {
             const QPointF bas = EditionToile::pointsPoignees(o)[1];
             glisserEnMontrant(b, bas, bas - QPointF(0, 270));
         }},
        {"moved",
         [&](BancUni& b, const moteur::Objet& o) {
             b.atelier.choisirOutil(Outil::selection);
             glisserEnMontrant(b, surLeBord(o), surLeBord(o) + QPointF(330, -150));
         }},
        {"duplicated by a Ctrl+Alt drag across itself",
         [&](BancUni& b, const moteur::Objet& o) {
             b.atelier.choisirOutil(Outil::selection);
             b.touches = Qt::ControlModifier | Qt::AltModifier;
             glisserEnMontrant(b, surLeBord(o), surLeBord(o) + QPointF(300, -150));
             b.touches = {};
             ASSERT_EQ(b.pravik.objets().size(), 2u);
         }},
        {"deleted", [](BancUni& b, const moteur::Objet&) { b.toile->edition().supprimerSelection(); }},
        {"given another colour from the column",
         [](BancUni& b, const moteur::Objet&) { b.atelier.choisirCouleur(moteur::Teinte::rouge()); }},
    };
    for (const double z : {0.44, 1.0})
        for (const auto& [quoi, faire] : gestes) {
            SCOPED_TRACE(std::string(quoi) + " at " + std::to_string(z));
            // A rectangle drawn with its tool over the blue layer, then
            // moved a little with it, as one places what one drew; chosen.
            BancUni banc(1600, 1000);
            banc.zoomer(z);
            banc.atelier.choisirOutil(Outil::cadre);
            banc.atelier.setCouleur(moteur::Teinte::noir());
            glisserEnMontrant(banc, {400, 650}, {945, 300});
            ASSERT_EQ(banc.pravik.objets().size(), 1u);
            glisserEnMontrant(banc, surLeBord(banc.dernier()), surLeBord(banc.dernier()) + QPointF(60, 40));
            const moteur::Objet rectangle = banc.dernier();
            ASSERT_EQ(rectangle.a, QPointF(460, 690));
            banc.choisir({rectangle.id});
            // Reduced more than twice, QPainter's smoothing rounds a run's
            // first pixels by where the run begins: a few levels there.
            const double echelle = banc.toile->objets().zoom() * banc.toile->devicePixelRatioF();
            const auto comparer = [&](const char* etape) {
                SCOPED_TRACE(etape);
                finDuTour();
                ASSERT_TRUE(attendreQue([&] { return banc.toile->affichage().aJour(); }));
                const auto difference = banc.differenceAvecLaVueEntiere(banc.aLEcran(), echelle < 0.5 ? 4 : 0);
                EXPECT_FALSE(difference) << *difference;
            };
            faire(banc, rectangle);
            comparer("done");
            banc.annulations.annuler();
            comparer("undone");
            banc.annulations.retablir();
            comparer("redone");
        }
}

TEST(AffichageToile, ANewLayerRepaintsNothingUntilPaintedAndItsCreationUndoneShowsWhatWasBelow)
{
    // An object on top: the first stroke makes a layer of its own above it.
    BancUni banc;
    banc.atelier.setCouleur(moteur::Teinte::rouge());
    banc.poser(moteur::Genre::cadre, {1700, 1200}, {1900, 1400});
    banc.toile->objets().synchroniserCalques();
    banc.zoomer(0.33);
    const auto [de, a] = banc.traverseeVisible(0.25, 0);
    const double dpr = banc.toile->devicePixelRatioF();
    const QPoint surLeTrait = banc.toile->versEcran().map((de + a) / 2).toPoint();
    // Far above the stroke's rows of tiles.
    const double bordVisible = banc.traverseeVisible(0, 0.5).second.y();
    const QPoint loin = banc.toile->versEcran().map(QPointF(de.x(), bordVisible - 10)).toPoint();

    // Made and removed empty, a layer changes nothing on screen.
    banc.peintes.region = QRegion();
    banc.toile->calques().nouveauCalque();
    finDuTour();
    banc.annulations.annuler();
    finDuTour();
    EXPECT_TRUE(banc.peintes.region.isEmpty()) << "repainted for an empty layer";
    ASSERT_EQ(banc.pravik.elements.size(), 2u);

    // Made by the first stroke, it repaints around the stroke only, and shows it.
    const QImage avant = banc.aLEcran();
    banc.peintes.region = QRegion();
    banc.presser(de);
    for (int i = 1; i <= 20; ++i)
        banc.glisser(de + (a - de) * i / 20.0);
    banc.relacher(a);
    ASSERT_TRUE(attendreQue([&] { return banc.fondu() && banc.montreAJour(surLeTrait); }));
    ASSERT_EQ(banc.pravik.elements.size(), 3u);
    EXPECT_FALSE(banc.peintes.region.contains(loin)) << "repainted far from the stroke";
    const QImage peint = banc.aLEcran();
    EXPECT_GT(QColor(peint.pixel(surLeTrait * dpr)).red(), 200);
    auto difference = banc.differenceAvecLaVueEntiere(peint);
    EXPECT_FALSE(difference) << *difference;

    // Undone, stroke and layer go: what was below shows again.
    banc.peintes.region = QRegion();
    banc.annulations.annuler();
    ASSERT_TRUE(attendreQue([&] { return banc.montreAJour(surLeTrait); }));
    ASSERT_EQ(banc.pravik.elements.size(), 2u);
    const QImage defait = banc.aLEcran();
    EXPECT_EQ(defait.pixel(surLeTrait * dpr), avant.pixel(surLeTrait * dpr));
    difference = banc.differenceAvecLaVueEntiere(defait);
    EXPECT_FALSE(difference) << *difference;
}

TEST(AffichageToile, WhatChangesBetweenChoosingTheBrushAndItsFirstStrokeShowsInIt)
{
    // Once the brush is chosen and the event loop idle, the canvas renders
    // what the first stroke will copy (here, under a layer that stroke adds
    // above the object). A change made before the stroke must show in it,
    // whether the loop went idle again after the change or not.
    const std::pair<const char*, std::function<void(BancUni&)>> changements[] = {
        {"zoomed", [](BancUni& b) { b.defilement->zoomer(0.44, false, true); }},
        {"the blue layer hidden", [](BancUni& b) { b.toile->calques().basculerVisibiliteCalque(b.peinture); }},
        {"its showing undone", [](BancUni& b) { b.annulations.annuler(); }},
        {"a layer added on top", [](BancUni& b) { b.toile->calques().nouveauCalque(); }},
        {"the blue layer chosen to paint on", [](BancUni& b) { b.atelier.setCalqueActif(b.peinture->id()); }},
    };
    // The frame shown, then the loop idle: timers started so far fire
    // before one started now.
    const auto auRepos = [](BancUni& banc) {
        finDuTour();
        banc.toile->repaint();
        bool fini = false;
        QTimer::singleShot(0, [&] { fini = true; });
        ASSERT_TRUE(attendreQue([&] { return fini; }));
    };
    // Compared while drawn, or once merged, which renders the merged
    // tiles' area again.
    for (const auto& [quoi, changer] : changements)
        for (const bool reposEntre : {false, true})
            for (const bool pendant : {true, false}) {
                SCOPED_TRACE(std::string(quoi) + (reposEntre ? ", then idle" : "") +
                             (pendant ? ", while drawn" : ", merged"));
                // Small, for the twenty cases to run quickly.
                BancUni banc(1000, 750);
                banc.defilement->resize(500, 400);
                banc.atelier.choisirOutil(Outil::selection);
                banc.atelier.setCouleur(moteur::Teinte::rouge());
                banc.atelier.setOpacite(0.6);
                // The blue layer half transparent, over nothing but the
                // sheet; the object's left edge under the stroke.
                QImage voile(int(banc.pravik.largeur()), int(banc.pravik.hauteur()),
                             QImage::Format_ARGB32_Premultiplied);
                voile.fill(QColor(40, 120, 200, 128));
                banc.peinture->poser(voile, moteur::Rectangle(0, 0, 1000, 750), moteur::ModeFusion::copie);
                banc.poser(moteur::Genre::cadre, {400, 150}, {850, 600});
                banc.toile->objets().synchroniserCalques();
                banc.toile->calques().basculerVisibiliteCalque(banc.peinture);
                finDuTour();
                banc.toile->calques().basculerVisibiliteCalque(banc.peinture);
                banc.zoomer(0.33);
                banc.atelier.choisirOutil(Outil::pinceau);
                auRepos(banc);

                changer(banc);
                if (reposEntre)
                    auRepos(banc);
                const auto [de, a] = banc.traverseeVisible(0.25, 0);
                const QPoint fin = banc.toile->versEcran().map(de + (a - de) * 0.95).toPoint();
                banc.presser(de);
                banc.peintes.region = QRegion();
                for (int i = 1; i <= 20; ++i)
                    banc.glisser(de + (a - de) * i / 20.0);
                if (!pendant)
                    banc.relacher(a);
                ASSERT_TRUE(attendreQue([&] { return (pendant || banc.fondu()) && banc.montreAJour(fin); }));
                const auto difference = banc.differenceAvecLaVueEntiere(banc.aLEcran());
                EXPECT_FALSE(difference) << *difference;
                banc.toile->gestes().annulerGeste();
            }
}

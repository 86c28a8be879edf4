// The canvas on a 6000 by 4000 drawing with 3 paint layers and 200 objects:
// re-rasterising the view after a zoom change (the object layers' sharpness
// pass started and the whole visible area painted again, the layers still
// stretched: what the window is blocked for), at fit and at 100 %, and the
// time until the sharp layers, rendered on background threads, are shown;
// and one repaint of a 256 by 256 dirty rectangle at 100 % (above the
// drawing, and in it). Above the drawing the display image is only copied: against a bare
// QPainter blit of the same rectangle. In it the sheet, the layers and the
// objects there are composed again and converted to the screen's colours:
// against the same work done plainly (the same nodes rendered by QPainter
// into an image of the rectangle, converted by Qt, then blitted). Targets:
// under 50 ms, and at most 3 times.
// Also dragging one object among 500 with the pointer: each mouse move (the
// hit tests at the pointer, the drawing and layer update, the repaint of the
// dirty region) under 2 ms at the 99th percentile, in wall and CPU time.
// The re-rasterisations, the drag and the strokes run on every core and on
// 2, their first call (cold) apart from the next ones (warm). The
// re-rasterisations and the drag run beside no busy loops of their own, then
// beside `--boucles=N` (8 by default) busy loops, processes niced by
// `--boucles_nice=K` (0 by default).
// And a 2000-point brush stroke sent to the canvas as mouse events made
// beforehand, at fit and at 100 %: under 4 ms per event at the 99th
// percentile, and the whole stroke, its frames painted at the screen's rate,
// at most 1.5 times the engine's own stroke without the canvas (the same
// points, brush and layer, timed right after each of the canvas's), in wall
// and CPU time, on every core and on 2, cold and warm.
// And the layers panel of a drawing with 50 paint layers and 500 objects:
// one wheel step of its scroll painted, on a new panel (cold) and on one
// already scrolled (warm): under 8 ms.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QColorSpace>
#include <QEventLoop>
#include <QMouseEvent>
#include <QPainter>
#include <QRandomGenerator>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <cmath>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <string>
#include <tuple>
#include <utility>
#include <memory>
#include <vector>
#include <optional>

#include "Banc.h"
#include "engine/socle/Parallele.h"
#include "Pravik/panneauCalques/PanneauCalques.h"
#include "Pravik/documents/Editeur.h"
#include "engine/modele/Pravik.h"
#include "Pravik/PravikToile/outils/Atelier.h"
#include "engine/raster/Raster.h"
#include "SoclevaVelmora/style/Velmora.h"
#include "Pravik/PravikToile/toile/DefilementToile.h"
#include "Pravik/PravikToile/toile/VueToile.h"

namespace {

using moteur::Genre;

// Shows `fenetre` once the window system has exposed it: until then Qt paints
// nothing, and a repaint, a drag's or a stroke's frames would be timed
// without their painting. A window never exposed ends the run rather than
// give figures for work not done.
void montrer(QWidget& fenetre)
{
    fenetre.show();
    if (!QTest::qWaitForWindowExposed(&fenetre, 30000)) {
        std::fprintf(stderr, "The window system never showed the benchmark's window: run it under scripts/with-desktop.\n");
        std::exit(1);
    }
    QApplication::processEvents();
}

// Whether every object layer of `toile` shows its picture at its contents scale.
bool nette(pravik::VueToile& toile)
{
    const auto& calques = toile.objets().calquesObjets();
    return std::all_of(calques.begin(), calques.end(), [](const auto& paire) {
        const moteur::Couche& couche = *paire.second->couche();
        return couche.contenu().width() == int(std::ceil(couche.cadre().largeur * couche.echelleContenu()));
    });
}

// Turns the event loop until the sharp object layers, rendered on background
// threads after a zoom, have arrived, then paints the view with them. Ends
// the run if they never come.
void attendreNettete(pravik::VueToile& toile)
{
    const auto limite = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!nette(toile)) {
        if (std::chrono::steady_clock::now() > limite) {
            std::fprintf(stderr, "The object layers never became sharp after a zoom.\n");
            std::exit(1);
        }
        QApplication::processEvents(QEventLoop::AllEvents, 1);
    }
    toile.repaint();
}

// A paint layer on top of the drawing: 20 translucent discs of random colours.
void peindre(moteur::Pravik& pravik, QRandomGenerator& hasard)
{
    const int l = int(pravik.largeur()), h = int(pravik.hauteur());
    auto calque = moteur::CalquePeinture::creer(QUuid::createUuid(), l, h);
    QImage image = moteur::contexteBitmap(l, h);
    {
        moteur::Peintre p(image);
        for (int i = 0; i < 20; ++i) {
            const double x = hasard.bounded(l), y = hasard.bounded(h), r = 100 + hasard.bounded(700);
            p.remplirEllipse(moteur::Rectangle(x - r, y - r, 2 * r, 2 * r),
                             QColor::fromHsv(hasard.bounded(360), 200, 230, 200));
        }
    }
    calque->poser(image, moteur::Rectangle(0, 0, l, h), moteur::ModeFusion::normal);
    pravik.elements.emplace_back(calque);
}

// n objects of the five usual kinds, up to 400 by 330 units, on top.
void poser(moteur::Pravik& pravik, QRandomGenerator& hasard, int n)
{
    const Genre genres[] = {Genre::fleche, Genre::cadre, Genre::ellipse, Genre::ligne, Genre::surligneur};
    for (int i = 0; i < n; ++i) {
        const QPointF a(hasard.bounded(int(pravik.largeur()) - 400), hasard.bounded(int(pravik.hauteur()) - 400));
        const QPointF b = a + QPointF(40 + hasard.bounded(360), 30 + hasard.bounded(300));
        auto objet = moteur::Objet::creer(genres[i % 5], a, b, moteur::Teinte::noir(), 4 + hasard.bounded(16), 32);
        objet.plein = i % 7 == 0;
        pravik.elements.emplace_back(objet);
    }
}

// One canvas for all the benchmarks, shown in a 1600 by 1000 window.
struct Scene {
    Scene() : pravik(6000, 4000, moteur::Fond::blanc, 1)
    {
        QRandomGenerator hasard(2026);
        for (int c = 0; c < 3; ++c)
            peindre(pravik, hasard);
        poser(pravik, hasard, 200);
        toile = new pravik::VueToile(pravik, atelier);
        defilement = std::make_unique<pravik::DefilementToile>(*toile, socleva::Velmora::nuage());
        defilement->resize(1600, 1000);
        montrer(*defilement);
        ajuste = defilement->grossissement();
        // Nodes of 256 by 256 points whose visibility dirties exactly that
        // area: above the drawing (the overlay of a gesture), and in it.
        marque = moteur::Couche::creer();
        toile->objets().apercu()->ajouter(marque);
        marqueDessin = moteur::Couche::creer();
        toile->objets().papier()->ajouter(marqueDessin);
    }

    // Zooms to `z` and back to the view at `z` re-rasterised and painted
    // whole, into the window's backing store as on screen: a grab would copy
    // the view into a new pixmap at every call, and the first touches of its
    // pages cost more than the view's own rendering on a busy machine.
    void zoomer(double z)
    {
        defilement->zoomer(z, false, true);
        toile->objets().ajusterNettete();
        toile->repaint();
    }

    moteur::Pravik pravik;
    pravik::Atelier atelier;
    pravik::VueToile* toile = nullptr;  // owned by the scroll view
    std::unique_ptr<pravik::DefilementToile> defilement;
    std::shared_ptr<moteur::Couche> marque, marqueDessin;
    double ajuste = 1;
};

// Never destroyed, like the drag's scene: their widgets must not outlive the
// application.
Scene& scene()
{
    static Scene* s = new Scene;
    return *s;
}

// Each iteration changes the zoom (alternating with a nearby one, so that
// every pass has work to do) and paints the whole view again, timed; the
// case's first call, the first zoom of the process there, apart
// ("froid_ms"). Then, untimed, the sharp layers are awaited and painted:
// from the zoom to that paint is "nette_froid_ms" for the case's first
// iteration in the process, "nette_chaud_ms" the median of the others:
// `jusquANette` keeps the case's times across the library's calls.
void reRasteriser(benchmark::State& etat, double zoom, std::vector<double>& jusquANette)
{
    Scene& s = scene();
    // The first zoom changes it, whatever zoom the previous case left.
    bool proche = std::abs(s.defilement->grossissement() - zoom) < 1e-9;
    banc::FroidChaud mesure(etat);
    for (auto _ : etat) {
        const auto debut = std::chrono::steady_clock::now();
        mesure.mesurer([&] { s.zoomer(proche ? zoom * 1.25 : zoom); });
        attendreNettete(*s.toile);
        jusquANette.push_back(1000 * std::chrono::duration<double>(std::chrono::steady_clock::now() - debut).count());
        proche = !proche;
    }
    const banc::Temps nette = banc::tempsDesAppels(jusquANette);
    if (nette.froid)
        etat.counters["nette_froid_ms"] = *nette.froid;
    if (nette.chaud)
        etat.counters["nette_chaud_ms"] = *nette.chaud;
}

// One dirty 256 by 256 rectangle in the middle of the view at 100 %, made
// by `marque`, shown again.
void repeindre(benchmark::State& etat, const std::shared_ptr<moteur::Couche>& marque)
{
    Scene& s = scene();
    s.defilement->zoomer(1, false, true);
    s.toile->objets().ajusterNettete();
    attendreNettete(*s.toile);
    const QPointF centre = s.defilement->visible().center();
    marque->setCadre(moteur::Rectangle(centre.x() - 128, centre.y() - 128, 256, 256));
    const QRect zone = s.toile->versEcran().mapRect(QRectF(centre.x() - 128, centre.y() - 128, 256, 256)).toRect();
    benchmark::DoNotOptimize(s.toile->grab());
    for (auto _ : etat) {
        marque->setCachee(!marque->cachee());
        s.toile->repaint(zone);
    }
}

// Above the drawing: nothing under it is rendered again.
void BM_Repeinte256_100(benchmark::State& etat) { repeindre(etat, scene().marque); }
BENCHMARK(BM_Repeinte256_100)->Unit(benchmark::kMicrosecond);

// In the drawing: the layers and objects there are composed again and
// converted to the screen's colours.
void BM_Repeinte256_100_Dessin(benchmark::State& etat) { repeindre(etat, scene().marqueDessin); }
BENCHMARK(BM_Repeinte256_100_Dessin)->Unit(benchmark::kMicrosecond);

// The bare blit: one 256 by 256 image drawn by QPainter onto the window.
void BM_CopieNue256(benchmark::State& etat)
{
    Scene& s = scene();
    QImage source = moteur::contexteBitmap(256, 256);
    source.fill(QColor(120, 200, 90));
    const QRect zone(s.toile->width() / 2 - 128, s.toile->height() / 2 - 128, 256, 256);
    struct Copie : QWidget {
        QImage image;
        QRect zone;
        void paintEvent(QPaintEvent*) override
        {
            QPainter p(this);
            p.drawImage(zone.topLeft(), image);
        }
    } copie;
    copie.image = source;
    copie.zone = zone;
    copie.resize(s.toile->size());
    montrer(copie);
    for (auto _ : etat)
        copie.repaint(zone);
}
BENCHMARK(BM_CopieNue256)->Unit(benchmark::kMicrosecond);

// The reference of a repaint in the drawing: the sheet and the elements
// under the same 256 by 256 points, at 100 %, rendered by QPainter into an
// opaque image on the surround's colour, converted to sRGB by Qt, and drawn
// onto a window of the canvas's size.
void BM_Composition256(benchmark::State& etat)
{
    Scene& s = scene();
    s.defilement->zoomer(1, false, true);
    s.toile->objets().ajusterNettete();
    attendreNettete(*s.toile);
    const QPointF centre = s.defilement->visible().center();
    const QRectF dedans(centre.x() - 128, centre.y() - 128, 256, 256);
    const QRect zone = s.toile->versEcran().mapRect(dedans).toRect();
    const QColorTransform versSrgb =
        moteur::espaceTravail().transformationToColorSpace(QColorSpace(QColorSpace::SRgb));
    struct Composition : QWidget {
        std::function<void(QPainter&)> peindre;
        void paintEvent(QPaintEvent*) override
        {
            QPainter p(this);
            peindre(p);
        }
    } composition;
    composition.peindre = [&](QPainter& p) {
        QImage image(zone.size(), QImage::Format_RGB32);
        image.fill(Qt::lightGray);
        {
            QPainter q(&image);
            q.setRenderHint(QPainter::Antialiasing);
            q.setRenderHint(QPainter::SmoothPixmapTransform);
            q.setTransform(s.toile->versEcran() * QTransform::fromTranslate(-zone.x(), -zone.y()));
            const moteur::Rectangle expose = moteur::Rectangle::depuis(dedans);
            s.toile->objets().papier()->rendre(q, expose);
            s.toile->objets().contenu()->rendre(q, expose);
        }
        image.applyColorTransform(versSrgb);
        p.drawImage(zone.topLeft(), image);
    };
    composition.resize(s.toile->size());
    montrer(composition);
    for (auto _ : etat)
        composition.repaint(zone);
}
BENCHMARK(BM_Composition256)->Unit(benchmark::kMicrosecond);

// A 3000 by 2000 drawing: one painted layer under 500 objects, shown at 100 %
// in a 1600 by 1000 window; the frame dragged lies in the middle of the view,
// on top, another frame just under it.
struct SceneGlisser {
    SceneGlisser() : pravik(3000, 2000, moteur::Fond::blanc, 1)
    {
        QRandomGenerator hasard(500);
        peindre(pravik, hasard);
        poser(pravik, hasard, 498);
        autre = moteur::Objet::creer(Genre::cadre, {400, 300}, {600, 450}, moteur::Teinte::noir(), 6, 32);
        pravik.elements.emplace_back(autre);
        cadre = moteur::Objet::creer(Genre::cadre, {1400, 900}, {1600, 1050}, moteur::Teinte::rouge(), 6, 32);
        pravik.elements.emplace_back(cadre);
        toile = new pravik::VueToile(pravik, atelier);
        defilement = std::make_unique<pravik::DefilementToile>(*toile, socleva::Velmora::nuage());
        defilement->resize(1600, 1000);
        montrer(*defilement);
        defilement->zoomer(1, false, true);
        toile->objets().ajusterNettete();
        attendreNettete(*toile);
        atelier.setOutil(pravik::Outil::selection);
        QApplication::processEvents();
    }

    void souris(QEvent::Type type, QPointF point, Qt::MouseButton bouton, Qt::MouseButtons boutons)
    {
        const QPointF local = toile->versEcran().map(point);
        QMouseEvent e(type, local, toile->mapToGlobal(local), bouton, boutons, Qt::NoModifier);
        QApplication::sendEvent(toile, &e);
    }

    moteur::Pravik pravik;
    pravik::Atelier atelier;
    pravik::VueToile* toile = nullptr;  // owned by the scroll view
    std::unique_ptr<pravik::DefilementToile> defilement;
    moteur::Objet cadre, autre;
};

using banc::compteur;
using banc::FroidChaud;
using Appel = FroidChaud::Appel;  // a timing's wall seconds and CPU

// Each iteration is one mouse move of the drag, timed from the event to the
// dirty region painted. The 99th percentile is the "p99_ms" counter, and of
// the CPU time of all the process's threads (the work done, steadier on a
// loaded machine) "p99_cpu_ms". At the case's first call the other frame
// has just been taken and let go, as a user picks objects in turn: the
// first move renders what lies under the frame whole. Wall and CPU
// milliseconds of it are kept in `froid` across the library's calls,
// reported as "froid_ms" and "cpu_froid_ms", and left out of the
// percentiles.
void glisser(benchmark::State& etat, std::optional<std::pair<double, double>>& froid)
{
    static SceneGlisser& s = *new SceneGlisser;
    // On the frame's bottom edge, away from its handles: once the frame is
    // chosen, a press on its corner would take the handle and resize it.
    const QPointF prise = s.cadre.a + QPointF(50, 0);
    bool premier = !froid;
    if (premier) {
        s.souris(QEvent::MouseButtonPress, s.autre.a, Qt::LeftButton, Qt::LeftButton);
        s.souris(QEvent::MouseButtonRelease, s.autre.a, Qt::LeftButton, Qt::NoButton);
        QApplication::processEvents();
    }
    s.souris(QEvent::MouseButtonPress, prise, Qt::LeftButton, Qt::LeftButton);
    std::vector<double> durees, processeur;
    int pas = 0;
    for (auto _ : etat) {
        // Back and forth by a few points, as a hand moves.
        const QPointF p = prise + QPointF(3.0 * (pas % 40 - 20), 2.0 * (pas % 30 - 15));
        ++pas;
        const Appel d = FroidChaud::chronometrer([&] {
            s.souris(QEvent::MouseMove, p, Qt::NoButton, Qt::LeftButton);
            benchmark::DoNotOptimize(s.toile->edition().poigneeSous(p));
            benchmark::DoNotOptimize(s.toile->edition().objetSous(p));
            QApplication::processEvents();
        });
        etat.SetIterationTime(d.secondes);
        if (std::exchange(premier, false)) {
            froid = {1000 * d.secondes, 1000 * d.compteurs.cpu};
            continue;
        }
        durees.push_back(d.secondes);
        processeur.push_back(d.compteurs.cpu);
    }
    // Back where it was taken before it is let go, so that the next call
    // takes the same object again.
    s.souris(QEvent::MouseMove, prise, Qt::NoButton, Qt::LeftButton);
    s.souris(QEvent::MouseButtonRelease, prise, Qt::LeftButton, Qt::NoButton);
    QApplication::processEvents();
    if (froid) {
        etat.counters["froid_ms"] = froid->first;
        etat.counters["cpu_froid_ms"] = froid->second;
    }
    if (durees.empty())
        return;
    for (auto* mesures : {&durees, &processeur})
        std::sort(mesures->begin(), mesures->end());
    const std::size_t rang = std::min(durees.size() - 1, durees.size() * 99 / 100);
    etat.counters["p99_ms"] = 1000 * durees[rang];
    etat.counters["p99_cpu_ms"] = 1000 * processeur[rang];
}

// A 2000-point brush stroke as a wavy line across the visible part of the
// 6000 by 4000 drawing at `zoom`, in drawing points; the scene is left at
// that zoom with the brush chosen, 40 wide.
std::vector<QPointF> traitPinceau(double zoom)
{
    Scene& s = scene();
    s.defilement->zoomer(zoom, false, true);
    s.toile->objets().ajusterNettete();
    attendreNettete(*s.toile);
    s.atelier.choisirOutil(pravik::Outil::pinceau);  // as the tools palette does
    s.atelier.setTaillePinceau(40);
    QApplication::processEvents();
    const QRectF visible = s.defilement->visible();
    std::vector<QPointF> points;
    for (int i = 0; i < 2000; ++i) {
        const double t = i / 1999.0;
        points.emplace_back(visible.left() + visible.width() * (0.1 + 0.8 * t),
                            visible.top() + visible.height() * (0.5 + 0.3 * std::sin(t * 12)));
    }
    return points;
}

// A hand's pause before a stroke, outside the timing: the event loop runs
// for a tenth of a second, as it does while the user chooses the brush or
// moves the pointer to where the next stroke starts. What the previous
// stroke left to do (its merge into the tiles, a slice at a time) is done
// there, and what the brush makes ahead for the next one; the engine's own
// strokes pause the same way.
void reposer()
{
    QEventLoop boucle;
    QTimer::singleShot(100, &boucle, &QEventLoop::quit);
    boucle.exec();
}

// The stroke's pointer events as the canvas receives them, made before it
// is timed: the press, a move to each further point, the release.
std::vector<std::unique_ptr<QMouseEvent>> evenementsDuTrait(const std::vector<QPointF>& points)
{
    const pravik::VueToile& toile = *scene().toile;
    std::vector<std::unique_ptr<QMouseEvent>> evenements;
    evenements.reserve(points.size() + 1);
    const auto ajouter = [&](QEvent::Type type, QPointF point, Qt::MouseButton bouton, Qt::MouseButtons boutons) {
        const QPointF local = toile.versEcran().map(point);
        evenements.push_back(std::make_unique<QMouseEvent>(type, local, toile.mapToGlobal(local), bouton, boutons,
                                                           Qt::NoModifier));
    };
    ajouter(QEvent::MouseButtonPress, points.front(), Qt::LeftButton, Qt::LeftButton);
    for (std::size_t i = 1; i < points.size(); ++i)
        ajouter(QEvent::MouseMove, points[i], Qt::NoButton, Qt::LeftButton);
    ajouter(QEvent::MouseButtonRelease, points.back(), Qt::LeftButton, Qt::NoButton);
    return evenements;
}

// The layer of the engine's own strokes, the reference of the canvas's: a
// 6000 by 4000 layer whose display tree exists but is shown nowhere. Like the
// canvas's, it takes every stroke, the earlier ones merging in the pause
// before the next.
moteur::CalquePeinture& calqueMoteur()
{
    static const auto calque = [] {
        auto c = moteur::CalquePeinture::creer(QUuid::createUuid(), 6000, 4000);
        c->calque()->setObservateur([](const std::vector<moteur::Rectangle>&) {});
        return c;
    }();
    return *calque;
}

// The engine's own stroke: the same points, brush and pressure as the
// canvas's, straight into `calque`.
void traitMoteur(moteur::CalquePeinture& calque, const std::vector<QPointF>& points)
{
    const pravik::Atelier& atelier = scene().atelier;
    moteur::Pinceau brosse;
    brosse.couleur = atelier.couleur();
    brosse.taille = atelier.taillePinceau();
    brosse.opacite = atelier.opacite();
    calque.debutTrait(points.front(), 1, brosse);
    for (std::size_t i = 1; i < points.size(); ++i)
        calque.ajouterAuTrait(points[i], 1);
    benchmark::DoNotOptimize(calque.finTrait());
}

// A stroke on the canvas and the engine's same stroke right after it.
struct Paire {
    Appel toile, moteur;
};

// The medians of `paires` as counters "<quand>_toile_ms", "<quand>_moteur_ms",
// their CPU ("..._cpu_ms") and the median of the pairs' ratios
// ("<quand>_ratio", "<quand>_ratio_cpu").
void noterPaires(benchmark::State& etat, const std::string& quand, const std::vector<Paire>& paires)
{
    const auto noter = [&](const std::string& cle, double echelle, const auto& valeur) {
        std::vector<double> v;
        for (const Paire& p : paires)
            v.push_back(echelle * valeur(p));
        etat.counters[quand + "_" + cle] = banc::mediane(std::move(v));
    };
    noter("toile_ms", 1000, [](const Paire& p) { return p.toile.secondes; });
    noter("toile_cpu_ms", 1000, [](const Paire& p) { return p.toile.compteurs.cpu; });
    noter("moteur_ms", 1000, [](const Paire& p) { return p.moteur.secondes; });
    noter("moteur_cpu_ms", 1000, [](const Paire& p) { return p.moteur.compteurs.cpu; });
    noter("ratio", 1, [](const Paire& p) { return p.toile.secondes / p.moteur.secondes; });
    noter("ratio_cpu", 1, [](const Paire& p) { return p.toile.compteurs.cpu / p.moteur.compteurs.cpu; });
}

// Each iteration is one whole stroke delivered to the canvas as synthetic
// input is (sent straight to it), from the press to its last frame painted
// after the release, then the engine's own stroke on the same points; the
// merge each release starts runs in the pause before the next stroke. The
// loop gets a turn whenever a millisecond has passed since its last one, as
// a pointer sampled at 1 kHz leaves it: the canvas's frame timer fires
// there at the screen's rate and its frame is painted in that turn, as on
// screen. Each event is timed from its dispatch to the end of the turn that
// follows it, if any; the 99th percentile per event is the "p99_ms"
// counter. The canvas paints on the layer it chooses: a new one above the
// objects at the first stroke, the same one afterwards.
// The iteration's time is the canvas's stroke. On a shared machine a core's
// speed can change by half for seconds at a time, whatever the work (the
// engine's same stroke pinned to one CPU takes 27 ms, then 40, then 55):
// the two strokes of a pair run in the same spell, and the ratio to the
// engine is the median of the pairs' ratios (the first pair's when cold).
void pinceau(benchmark::State& etat, double zoom, std::optional<Paire>& froide)
{
    Scene& s = scene();
    const auto points = traitPinceau(zoom);
    using Horloge = std::chrono::steady_clock;
    std::vector<double> durees;
    std::vector<Paire> chaudes;
    for (auto _ : etat) {
        const auto evenements = evenementsDuTrait(points);
        std::vector<double> trait(evenements.size());
        reposer();
        Paire paire;
        paire.toile = FroidChaud::chronometrer([&] {
            auto tour = Horloge::now();
            for (std::size_t i = 0; i < evenements.size(); ++i) {
                const auto avant = Horloge::now();
                QApplication::sendEvent(s.toile, evenements[i].get());
                if (i + 1 == evenements.size()) {
                    // The release shows the stroke's last frame at once.
                    QApplication::sendPostedEvents(nullptr, QEvent::UpdateRequest);
                } else if (avant - tour >= std::chrono::milliseconds(1)) {
                    QApplication::processEvents();
                    tour = Horloge::now();
                }
                trait[i] = std::chrono::duration<double>(Horloge::now() - avant).count();
            }
        });
        etat.SetIterationTime(paire.toile.secondes);
        // The moves, without the press and the release.
        durees.insert(durees.end(), trait.begin() + 1, trait.end() - 1);
        moteur::CalquePeinture& calque = calqueMoteur();
        reposer();
        paire.moteur = FroidChaud::chronometrer([&] { traitMoteur(calque, points); });
        if (froide)
            chaudes.push_back(paire);
        else
            froide = paire;
    }
    noterPaires(etat, "froid", {*froide});
    if (!chaudes.empty())
        noterPaires(etat, "chaud", chaudes);
    std::sort(durees.begin(), durees.end());
    if (!durees.empty())
        etat.counters["p99_ms"] = 1000 * durees[std::min(durees.size() - 1, durees.size() * 99 / 100)];
}

// `cas` with `occupation`'s busy loops running while it does.
std::function<void(benchmark::State&)> occupe(banc::Occupation occupation, std::function<void(benchmark::State&)> cas)
{
    return [occupation, cas = std::move(cas)](benchmark::State& etat) {
        const banc::BouclesOccupees boucles(occupation.boucles, occupation.nice);
        cas(etat);
    };
}

// Registered with the other cases by `main`, on every core and on 2: the
// re-rasterisations and the drag, beside no loops of their own and beside `occupation`'s busy loops,
// then the canvas's strokes and the engine's on the same course.
void enregistrerSurCoeurs(banc::Occupation occupation)
{
    // Two seconds at least: beside busy loops a call can take a second, and
    // a warm figure needs a second call.
    const auto manuel = [](benchmark::internal::Benchmark* b) {
        b->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2);
    };
    for (const banc::Occupation condition : banc::conditions(occupation)) {
        const std::string boucles = "/boucles:" + std::to_string(condition.boucles);
        banc::deuxFois("BM_ReRasterisation_6000x4000_200objets_Ajuste" + boucles,
                       occupe(condition, [nettes = std::vector<double>()](benchmark::State& e) mutable {
                           reRasteriser(e, scene().ajuste, nettes);
                       }),
                       manuel);
        banc::deuxFois("BM_ReRasterisation_6000x4000_200objets_100" + boucles,
                       occupe(condition, [nettes = std::vector<double>()](benchmark::State& e) mutable {
                           reRasteriser(e, 1, nettes);
                       }),
                       manuel);
        banc::deuxFois("BM_Glisser1Sur500_100" + boucles,
                       occupe(condition,
                              [froid = std::optional<std::pair<double, double>>()](benchmark::State& e) mutable {
                                  glisser(e, froid);
                              }),
                       [](benchmark::internal::Benchmark* b) {
                           b->UseManualTime()->Unit(benchmark::kMicrosecond)->MinTime(2);
                       });
    }
    for (const auto& [nom, ajuste] : {std::pair{"BM_Pinceau2000_6000x4000_Ajuste", true},
                                      std::pair{"BM_Pinceau2000_6000x4000_100", false}})
        banc::deuxFois(nom,
                       [ajuste, froid = std::optional<Paire>()](benchmark::State& e) mutable {
                           pinceau(e, ajuste ? scene().ajuste : 1, froid);
                       },
                       [](benchmark::internal::Benchmark* b) {
                           b->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(1);
                       });
}

// A 1600 by 1000 drawing of 550 elements, one paint layer after every ten
// objects (of every kind in turn), listed in a panel of a document window's
// size: 336 by 820.
struct ScenePanneau {
    ScenePanneau() : pravik(1600, 1000, moteur::Fond::blanc, 1), editeur(pravik)
    {
        for (int i = 0; i < 550; ++i) {
            if (i % 11 == 0) {
                auto calque = moteur::CalquePeinture::creer(QUuid::createUuid(), 1600, 1000);
                calque->setNom(QStringLiteral("Peinture %1").arg(i / 11 + 1));
                calque->setVisible(i % 3 != 0);
                pravik.elements.emplace_back(calque);
                continue;
            }
            auto objet = moteur::Objet::creer(moteur::tousLesGenres[std::size_t(i % 12)], {10, 10}, {90, 60},
                                              moteur::Teinte::noir(), 4, 32);
            objet.texte = QStringLiteral("Légende %1").arg(i);
            objet.numero = i;
            pravik.elements.emplace_back(objet);
        }
        editeur.vue().objets().synchroniserCalques();
    }

    std::unique_ptr<pravik::PanneauCalques> panneau()
    {
        auto p = std::make_unique<pravik::PanneauCalques>(editeur, editeur.atelier());
        p->resize(336, 820);
        montrer(*p);
        return p;
    }

    moteur::Pravik pravik;
    pravik::Editeur editeur;
};

ScenePanneau& scenePanneau()
{
    static ScenePanneau* s = new ScenePanneau;
    return *s;
}

// One wheel notch (three rows) down, or up at the end of the list, and the
// panel's visible part painted; its duration in seconds.
double pasDeDefilement(pravik::PanneauCalques& panneau, int& sens)
{
    QScrollBar* barre = panneau.verticalScrollBar();
    const int pas = 3 * barre->singleStep();
    if (barre->value() + sens * pas > barre->maximum() || barre->value() + sens * pas < 0)
        sens = -sens;
    const auto debut = std::chrono::steady_clock::now();
    barre->setValue(barre->value() + sens * pas);
    panneau.viewport()->repaint();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - debut).count();
}

// Each iteration a new panel, shown and painted once, then its first step.
void BM_PanneauCalques_Defilement_50calques_500objets_Froid(benchmark::State& etat)
{
    ScenePanneau& s = scenePanneau();
    for (auto _ : etat) {
        etat.PauseTiming();
        auto panneau = s.panneau();
        etat.ResumeTiming();
        int sens = 1;
        etat.SetIterationTime(pasDeDefilement(*panneau, sens));
    }
}
BENCHMARK(BM_PanneauCalques_Defilement_50calques_500objets_Froid)
    ->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(30);

// One panel scrolled down the list and back, step after step.
void BM_PanneauCalques_Defilement_50calques_500objets_Chaud(benchmark::State& etat)
{
    // Never destroyed, like the scenes: its widgets must not outlive the application.
    static pravik::PanneauCalques* panneau = scenePanneau().panneau().release();
    int sens = 1;
    for (auto _ : etat)
        etat.SetIterationTime(pasDeDefilement(*panneau, sens));
}
BENCHMARK(BM_PanneauCalques_Defilement_50calques_500objets_Chaud)->UseManualTime()->Unit(benchmark::kMillisecond);

// Prints the figures the targets speak of once the runs are done; the
// repaints in wall and CPU time (the steadier figure on a loaded machine).
class Rapport : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const auto& run : runs) {
            const std::string nom = run.benchmark_name();
            if (nom.find("Glisser1Sur500") != std::string::npos)
                glisser_[nom] = run.counters;
            else if (nom.find("ReRasterisation") != std::string::npos)
                reRasterisation_[nom] = run.counters;
            else if (nom.find("Pinceau2000") != std::string::npos)
                pinceau_[nom] = run.counters;
            else if (nom.find("PanneauCalques") != std::string::npos)
                panneau_[nom.find("Froid") != std::string::npos ? "cold" : "warm"] = run.GetAdjustedRealTime();
            else if (run.time_unit == benchmark::kMicrosecond)
                temps_[nom] = {run.GetAdjustedRealTime(), run.GetAdjustedCPUTime()};
        }
    }
    void Finalize() override
    {
        ConsoleReporter::Finalize();
        for (const auto& [nom, texte, reference, quoi] :
             {std::tuple{"BM_Repeinte256_100", "above the drawing", "BM_CopieNue256", "bare blit"},
              std::tuple{"BM_Repeinte256_100_Dessin", "in the drawing", "BM_Composition256", "plain composition"}}) {
            const auto repeinte = temps_.find(nom);
            const auto copie = temps_.find(reference);
            if (repeinte == temps_.end() || copie == temps_.end())
                continue;
            const auto [mur, cpu] = repeinte->second;
            std::printf("Repaint of 256x256 at 100 %% %s: %.1f us (CPU %.1f), %s %.1f us (CPU %.1f), "
                        "ratio %.2f (CPU %.2f; target <= 3)\n",
                        texte, mur, cpu, quoi, copie->second.first, copie->second.second, mur / copie->second.first,
                        cpu / copie->second.second);
        }
        // A counter as the summary prints it: "not measured" when the case did not set it.
        const auto lu = [](const benchmark::UserCounters& c, const char* cle, int decimales, const char* unite = "") {
            return banc::ecrire(compteur(c, cle), decimales, unite);
        };
        for (const auto& [nom, c] : reRasterisation_)
            std::printf("Re-rasterisation after a zoom %s, %s, %s: cold %s (CPU %s), warm %s (CPU %s) (target < 50); "
                        "sharp layers shown after cold %s, warm %s\n",
                        nom.find("Ajuste") != std::string::npos ? "at fit" : "at 100 %", coeurs(nom).c_str(),
                        occupation(nom).c_str(), lu(c, "froid_ms", 1, "ms").c_str(), lu(c, "cpu_froid_ms", 1).c_str(),
                        lu(c, "chaud_ms", 1, "ms").c_str(), lu(c, "cpu_chaud_ms", 1).c_str(),
                        lu(c, "nette_froid_ms", 1, "ms").c_str(), lu(c, "nette_chaud_ms", 1, "ms").c_str());
        for (const auto& [nom, c] : glisser_)
            std::printf("Dragging one object among 500 at 100 %%, %s, %s: first move after taking it (cold) %s (CPU %s); "
                        "warm %s per mouse move at the 99th percentile (CPU %s; target <= 2)\n",
                        coeurs(nom).c_str(), occupation(nom).c_str(), lu(c, "froid_ms", 2, "ms").c_str(),
                        lu(c, "cpu_froid_ms", 2).c_str(),
                        lu(c, "p99_ms", 2, "ms").c_str(), lu(c, "p99_cpu_ms", 2).c_str());
        for (const auto& [nom, c] : pinceau_)
            std::printf("Brush stroke of 2000 mouse events %s, %s: %s per event at the 99th percentile (target < 4); "
                        "whole stroke cold %s (CPU %s), warm %s (CPU %s); engine alone right after it cold %s "
                        "(CPU %s), warm %s (CPU %s); ratio cold %s (CPU %s), warm %s (CPU %s) (target <= 1.5)\n",
                        nom.find("Ajuste") != std::string::npos ? "at fit" : "at 100 %", coeurs(nom).c_str(),
                        lu(c, "p99_ms", 2, "ms").c_str(), lu(c, "froid_toile_ms", 0, "ms").c_str(),
                        lu(c, "froid_toile_cpu_ms", 0).c_str(), lu(c, "chaud_toile_ms", 0, "ms").c_str(),
                        lu(c, "chaud_toile_cpu_ms", 0).c_str(), lu(c, "froid_moteur_ms", 0, "ms").c_str(),
                        lu(c, "froid_moteur_cpu_ms", 0).c_str(), lu(c, "chaud_moteur_ms", 0, "ms").c_str(),
                        lu(c, "chaud_moteur_cpu_ms", 0).c_str(), lu(c, "froid_ratio", 2).c_str(),
                        lu(c, "froid_ratio_cpu", 2).c_str(), lu(c, "chaud_ratio", 2).c_str(),
                        lu(c, "chaud_ratio_cpu", 2).c_str());
        for (const auto& [etat, ms] : panneau_)
            std::printf("Layers panel with 50 layers and 500 objects, one scroll step painted (%s): %.2f ms "
                        "(target < 8)\n",
                        etat.c_str(), ms);
    }

private:
    std::map<std::string, double> panneau_;  // cold and warm scroll step (ms)
    std::map<std::string, benchmark::UserCounters> pinceau_;  // the brush cases' counters, by name
    std::map<std::string, std::pair<double, double>> temps_;  // wall and CPU microseconds
    // "coeurs:N" of a case's name.
    static std::string coeurs(const std::string& nom)
    {
        const std::size_t debut = nom.find("coeurs:");
        return debut == std::string::npos ? std::string() : nom.substr(debut, nom.find('/', debut) - debut);
    }
    // The conditions of a case, from "boucles:N" in its name.
    static std::string occupation(const std::string& nom)
    {
        const std::size_t debut = nom.find("boucles:");
        return banc::condition({debut == std::string::npos ? 0 : std::stoi(nom.substr(debut + 8)), 0});
    }

    std::map<std::string, benchmark::UserCounters> reRasterisation_;  // by name
    std::map<std::string, benchmark::UserCounters> glisser_;  // by name
};

}  // namespace

int main(int argc, char** argv)
{
    moteur::fixerTrancheCourte(true);  // as the programs run, before any thread starts
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const banc::Occupation occupation = banc::lireOccupation(argc, argv);
    benchmark::Initialize(&argc, argv);
    enregistrerSurCoeurs(occupation);
    Rapport rapport;
    benchmark::RunSpecifiedBenchmarks(&rapport);
    benchmark::Shutdown();
    return 0;
}

#pragma once

#include <QLine>
#include <QObject>
#include <QRect>
#include <QString>

#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include "PravikCapture/Texte/MoteurTexte.h"
#include "PravikCapture/Texte/Reconnaisseur.h"

namespace capture {

// Text recognition with Tesseract (LSTM), French then English. The page's
// engine is loaded at the first reading and kept: loading the two languages
// costs far more than reading a screen. The engines that read regions beside
// it load as their regions are read, and are given back once no reading has
// needed them for `gardeMoteurs` seconds of the interface's clock (each
// holds some twenty megabytes). One reading at a time.
//
// A page is read by regions side by side on the engine's threads: a layout
// analysis of the whole page finds its blocks of text, and each block, cut
// out with the blank around it, is read by the next engine free, the largest
// blocks first (an engine serves one thread at a time; no more engines read
// than the largest block goes into all of them, so that small blocks wait
// for a free engine rather than have one loaded for them); the lines come
// back in the page's reading order. Each region is read on the ink the
// thresholding of the whole page found in it, and only once its own layout
// analysis finds there the one block the page found, with the same lines and
// words. What a region reads then depends on its pixels and that ink alone,
// never on the cores, on the engine that reads it or on what that engine read
// before: a page reads the same at every reading, on one core as on many.
// A region straightens the slope its own lines show, where the page
// straightens the mean slope of all its blocks: a screen is never skewed,
// and what an analysis measures on a capture is the slope of the letters'
// edges (hundredths of a degree), which the page's mean carries from one
// area over the others.
// Where blocks lie too close to be cut apart, or a region is not seen as the
// page sees it, the page is read whole.
class ReconnaisseurTesseract final : public Reconnaisseur {
public:
    explicit ReconnaisseurTesseract(QString langues = QStringLiteral("fra+eng"));
    ~ReconnaisseurTesseract() override;

    std::vector<LigneLue> lire(const QImage& image) override;

    static constexpr double gardeMoteurs = 60;
    // The regions' engines preparer() loads: enough for the columns, heading
    // and bars of most screens.
    static constexpr int moteursPrepares = 4;

    // The engines loaded at the moment: the page's and those kept for regions.
    int moteursCharges() const;

    // The page read whole on the calling thread, in one layout analysis.
    std::vector<LigneLue> lireEnEntier(const QImage& image);

    // The regions the last lire() read apart, in picture pixels (first row
    // at the top), in reading order; none when it read the page whole.
    std::vector<QRect> regionsLues() const;

    // Loads the module, the page's engine and those of a few regions, so
    // that the first reading waits for none of them; they are given back as
    // after a reading. A reading asked for meanwhile goes first. Blocks for
    // a second or so: call it on a worker.
    void preparer();

    // Loads the module and the page's engine alone, the longest part of a
    // first reading, without the regions' engines, which would slow it
    // down; returns once loaded. Call it on a worker.
    void chargerPage();

    // The one the panels share.
    static std::shared_ptr<ReconnaisseurTesseract> partage();

    // Loads the shared one's page engine on Qt's thread pool, once per
    // process; returns at once.
    static void chargerPagePartage();

    // Readies the shared one on Qt's thread pool, once per process, then
    // runs `ensuite` there; returns at once.
    static void preparerPartage(std::function<void()> ensuite = {});

    // `image` as the engine reads it: grey levels of the picture laid on white.
    static QImage enGris(const QImage& image);

private:
    struct Moteurs;

    // A text block of the page and the region it is read from.
    struct Region {
        BlocLu bloc;
        QRect zone;  // the block and the blank around it
    };

    // The page's engine, loaded on first call; nullptr when it cannot be
    // (module or language files missing). Called with the lock held.
    MoteurTexte* moteur();

    // The text blocks of `gris` cut out with their margins, in reading
    // order, from the page engine's layout analysis, which leaves the page
    // set and analysed in it; none when the page is better read whole.
    static std::vector<Region> regions(MoteurTexte& page, const QImage& gris);

    // The regions of `gris` read side by side, on the ink `encre` the whole
    // page's thresholding found, by the page's engine `page` and engines of
    // their own; none when one of them is not found as the page found it, or
    // an engine cannot be had.
    std::optional<std::vector<LigneLue>> lireRegions(MoteurTexte& page, const QImage& gris,
                                                     const std::vector<Region>& regions, const EncreLue& encre);

    // How many engines read `regions` side by side: as many as the largest
    // goes into all of them, so that no engine is had for a region the others
    // read before it would have loaded.
    static int lecteurs(const std::vector<Region>& regions);

    // Runs `travail` while the regions' engines that the free ones lack, up
    // to `moteurs`, load beside it.
    void chargerPendant(int moteurs, const std::function<void()>& travail);

    // The page set and analysed in `api` read, by its regions `decoupe`
    // when it has some and they are found as the page found them, else whole.
    std::vector<LigneLue> lireAnalysee(MoteurTexte* api, const QImage& gris, const std::vector<Region>& decoupe);

    // A free engine to read a region, loaded when none is kept; nullptr
    // when none can be.
    std::unique_ptr<MoteurTexte> prendreMoteur();
    // Keeps `api` among the free engines; `pris` when prendreMoteur() gave it.
    void rendreMoteur(std::unique_ptr<MoteurTexte> api, bool pris);

    // Gives back the regions' engines once `gardeMoteurs` have passed with
    // no reading since now; from any thread.
    void rendreMoteursPlusTard();

    const QString langues_;
    mutable std::mutex verrou_;
    // The readings waiting for `verrou_`, and the preparation waiting for none.
    std::atomic<int> lecteursEnAttente_ = 0;
    std::condition_variable sansLecteur_;
    std::unique_ptr<Moteurs> moteurs_;
    std::vector<QRect> regionsLues_;
    // What the interface's clock and its tasks live by: the main thread.
    std::unique_ptr<QObject> contexte_;
};

}  // namespace capture

#pragma once

#include <QLine>
#include <QObject>
#include <QRect>
#include <QString>

#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include "Texte/Reconnaisseur.h"

struct Pix;
namespace tesseract {
class TessBaseAPI;
}

// Text recognition with Tesseract (LSTM), French then English. The page's
// engine is loaded at the first reading and kept: loading the two languages
// costs far more than reading a screen. The engines that read regions beside
// it load while the first page that could use them is read whole, and are
// given back once no reading has needed them for `gardeMoteurs` seconds of
// the interface's clock (each holds some twenty megabytes). One reading at a
// time.
//
// A page is read by regions side by side on the engine's threads: a layout
// analysis of the whole page finds its blocks of text, and each block, cut
// out with the blank around it, is read by an engine of its own (an engine
// serves one thread at a time; the page's reads the largest); the lines come
// back in the page's reading order. Each region is read on the ink the thresholding of the whole page
// found in it, and only once its own layout analysis finds there the one
// block the page found: a block read apart then gives what it gives read with
// the page, but for the page's deskew, measured on all its columns, which a
// region alone may measure otherwise. Where blocks lie too close to be cut
// apart, or a region is not seen as the page sees it, the page is read whole.
class ReconnaisseurTesseract final : public Reconnaisseur {
public:
    explicit ReconnaisseurTesseract(QString langues = QStringLiteral("fra+eng"));
    ~ReconnaisseurTesseract() override;

    std::vector<LigneLue> lire(const QImage& image) override;

    static constexpr double gardeMoteurs = 60;

    // The engines loaded at the moment: the page's and those kept for regions.
    int moteursCharges() const;

    // The page read whole on the calling thread: what lire() gives, slower.
    std::vector<LigneLue> lireEnEntier(const QImage& image);

    // The regions the last lire() read apart, in picture pixels (first row
    // at the top), in reading order; none when it read the page whole.
    std::vector<QRect> regionsLues() const;

    // The one the panels share.
    static std::shared_ptr<ReconnaisseurTesseract> partage();

    // `image` as the engine reads it: grey levels of the picture laid on white.
    static QImage enGris(const QImage& image);

    class Moteur;

private:
    struct Moteurs;

    // A block as a layout analysis found it: where it lies, whether it holds
    // text, and how it was cut into lines (boxes, baselines, heights of their
    // letters) and words.
    // A block read apart that is found just as the page found it reads just
    // as it does with the page: the engine reads each word from the grey
    // levels under its box, by the line it lies on. Yet what it finds depends
    // on the whole of what it analyses (the skew of the page, measured on all
    // its lines, straightens them all and decides which line a speck joins),
    // and a region alone may be found otherwise.
    struct Bloc {
        QRect boite;
        bool texte = false;
        std::vector<QRect> boites;  // its lines and words, in order
        std::vector<QLine> lignesDeBase;
        std::vector<float> hauteurs;  // of each line: its height, descenders and ascenders
        bool operator==(const Bloc&) const = default;
    };

    // A text block of the page and the region it is read from.
    struct Region {
        Bloc bloc;
        QRect zone;  // the block and the blank around it
    };

    // The page's engine, loaded on first call; nullptr when it cannot be
    // (language files missing). Called with the lock held.
    Moteur* moteur();

    // The blocks the layout analysis of what `api` was given finds, their
    // boxes moved by `origine`, where that lies in the page.
    static std::vector<Bloc> blocs(tesseract::TessBaseAPI& api, QPoint origine);

    // The text blocks of `gris` cut out with their margins, in reading
    // order, from the page engine's layout analysis, which leaves the page
    // set and thresholded in it; none when the page is better read whole.
    std::vector<Region> regions(tesseract::TessBaseAPI& api, const QImage& gris);

    // The regions of `gris` read side by side, on the ink `binaire` the
    // whole page's thresholding found, by the page's engine `page` and
    // engines of their own; none when one of them is not found as the page
    // found it, or an engine cannot be had.
    std::optional<std::vector<LigneLue>> lireRegions(Moteur& page, const QImage& gris,
                                                     const std::vector<Region>& regions, Pix* binaire);

    // A free engine to read a region, loaded when none is kept; nullptr
    // when none can be.
    std::unique_ptr<Moteur> prendreMoteur();
    // Keeps `api` among the free engines; `pris` when prendreMoteur() gave it.
    void rendreMoteur(std::unique_ptr<Moteur> api, bool pris);

    // The page that poserImage() gave `page` and its layout analysis found
    // in regions, read whole on the calling thread while `manquants` engines
    // load beside it for the regions of the pages to come: a first reading
    // then takes no longer than the page read whole.
    std::vector<LigneLue> lireEnChargeant(Moteur& page, int hauteur, int manquants);

    // Gives back the regions' engines once `gardeMoteurs` have passed with
    // no reading since now; from any thread.
    void rendreMoteursPlusTard();

    const QString langues_;
    mutable std::mutex verrou_;
    std::unique_ptr<Moteurs> moteurs_;
    std::vector<QRect> regionsLues_;
    // What the interface's clock and its tasks live by: the main thread.
    std::unique_ptr<QObject> contexte_;
};

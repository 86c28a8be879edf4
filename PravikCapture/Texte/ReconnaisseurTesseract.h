#pragma once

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

// Text recognition with Tesseract (LSTM), French then English. The engines
// are loaded at the first reading and kept: loading the two languages costs
// far more than reading a screen. One reading at a time.
//
// A page is read by regions side by side on the engine's threads: a layout
// analysis of the whole page finds its blocks of text, and each block, cut
// out with the blank around it, is read by an engine of its own (an engine
// serves one thread at a time); the lines come back in the page's reading
// order. Each region is read on the ink the thresholding of the whole page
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

    // A text block of the page, as the page's layout analysis found it, and
    // the region it is read from.
    struct Region {
        QRect bloc;
        QRect zone;  // the block and the blank around it
    };

    // The page's engine, loaded on first call; nullptr when it cannot be
    // (language files missing). Called with the lock held.
    Moteur* moteur();

    // The text blocks of `gris` cut out with their margins, in reading
    // order, from the page engine's layout analysis, which leaves the page
    // set and thresholded in it; none when the page is better read whole.
    std::vector<Region> regions(tesseract::TessBaseAPI& api, const QImage& gris);

    // The regions of `gris` read side by side, on the ink `binaire` the
    // whole page's thresholding found; none when one of them is not seen as
    // the page sees it, or an engine cannot be had.
    std::optional<std::vector<LigneLue>> lireRegions(const QImage& gris, const std::vector<Region>& regions,
                                                     Pix* binaire);

    const QString langues_;
    mutable std::mutex verrou_;
    std::unique_ptr<Moteurs> moteurs_;
    std::vector<QRect> regionsLues_;
};

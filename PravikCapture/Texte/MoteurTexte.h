#pragma once

#include <QImage>
#include <QLine>
#include <QPoint>
#include <QRect>
#include <QString>

#include <memory>
#include <vector>

#include "PravikCapture/Texte/LigneLue.h"

namespace capture {

// A block as a layout analysis found it: where it lies, whether it holds
// text, how it was cut into lines (boxes, baselines, heights of their
// letters) and words. What a block read apart is found to be depends on the
// whole of what it is analysed with (the resolution guessed from the size of
// all the letters, the slope measured on all the lines), and a region alone
// may be found otherwise than the page found it.
struct BlocLu {
    QRect boite;
    bool texte = false;
    std::vector<QRect> boites;  // its lines and words, in order
    std::vector<QLine> lignesDeBase;
    std::vector<float> hauteurs;  // of each line: its height, descenders and ascenders
    bool operator==(const BlocLu&) const = default;
};

// The ink the thresholding of a whole page found, kept to read parts of the
// page on the very same ink.
class EncreLue {
public:
    virtual ~EncreLue() = default;
};

// One text recognition engine (Tesseract, LSTM), French then English,
// whole-page layout analysis. It lives in a module of its own, read on the
// first reading (or when the assistant readies its recogniser), so that the
// assistant does not read Tesseract's libraries when it starts. An engine
// serves one thread at a time; each call runs the engine on its calling
// thread alone.
class MoteurTexte {
public:
    virtual ~MoteurTexte() = default;

    // Gives the engine the part `zone` of `gris` (8-bit grey, kept alive
    // until the engine is cleared) to read, thresholded as the part `zone`
    // of `encre` when given (the ink found for the whole of `gris`), else by
    // the engine itself. False when that ink cannot be cut.
    virtual bool poser(const QImage& gris, const QRect& zone, const EncreLue* encre) = 0;

    // The layout analysis of what poser() gave: its blocks, their boxes moved
    // by `origine`, where the part read lies in the picture. The engine keeps
    // it for reconnaitre().
    virtual std::vector<BlocLu> blocs(QPoint origine) = 0;

    // The ink the thresholding found in what poser() gave, once analysed.
    virtual std::unique_ptr<EncreLue> encre() = 0;

    // The words of what poser() gave, line by line in the engine's order,
    // their boxes moved by `origine` and turned from the picture's rows (top
    // down) to drawing pixels (y up) in a picture `hauteur` rows high.
    // Leaves the engine cleared.
    virtual std::vector<std::vector<MotLu>> reconnaitre(QPoint origine, int hauteur) = 0;

    // Forgets what poser() gave.
    virtual void vider() = 0;
};

// The module's entry, `extern "C"` under this name: an engine for
// `langues` (Tesseract's names joined by '+'), loaded on the calling
// thread; nullptr when the languages cannot be loaded.
using CreerMoteurTexte = MoteurTexte* (*)(const QString& langues);
#define PRAVIK_ENTREE_MOTEUR_TEXTE "pravikCreerMoteurTexte"

// An engine from the module, read once per process; nullptr when the module
// or the languages cannot be loaded (said once in the log for the module).
std::unique_ptr<MoteurTexte> nouveauMoteurTexte(const QString& langues);

}  // namespace capture

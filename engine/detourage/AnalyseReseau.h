#pragma once

#include <QImage>
#include <QString>
#include <optional>

namespace moteur {

// The work of the subject-lifting network, which needs OpenCV's dnn module
// and its libraries (protobuf, BLAS, LAPACK…). It lives in a module of its own,
// read on the first lifting (or when the program readies it), so that neither
// program reads those libraries when it starts.
class AnalyseReseau {
public:
    virtual ~AnalyseReseau() = default;
    // The network's answer for `image` (engine format), at the size of the
    // copy it analysed, as 8-bit samples; nothing for a picture where there
    // is nothing to see, or when the network is missing or fails (said in the
    // log). Calls may come from several threads: the network runs one
    // inference at a time, on `coeurs` threads.
    virtual std::optional<QImage> reponse(const QImage& image, int coeurs) = 0;
    // `reponse` scaled bilinearly onto `gris`, of the picture's size.
    virtual void agrandir(const QImage& reponse, QImage& gris) = 0;
};

}  // namespace moteur

// The module's entry, `extern "C"` under this name: the analysis by the
// network read from `cheminModele` (read once, on first use).
using CreerAnalyseReseau = moteur::AnalyseReseau* (*)(const QString& cheminModele);
#define PRAVIK_ENTREE_ANALYSE_RESEAU "pravikCreerAnalyseReseau"

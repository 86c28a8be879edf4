#include "detourage/SegmenteurGrabCut.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

#include "raster/Raster.h"
#include "selection/Masque.h"

namespace moteur {

namespace {

constexpr double pixelsAnalyses = 350'000;
constexpr int iterations = 3;
// The border band taken as background, as a share of the shorter side.
constexpr double partBande = 0.04;
constexpr int coteMinimal = 8;
// A subject smaller than this share of the picture is noise.
constexpr double partMinimale = 0.002;
// Above this overlap of their colour histograms, subject and background are
// the same stuff: the cut is arbitrary and there is no subject.
constexpr double recouvrementMaximal = 0.6;

// The picture reduced to at most about a third of a megapixel, as 8-bit BGR.
cv::Mat reduite(const QImage& image)
{
    // Engine rasters lie in memory as B, G, R, A (premultiplied).
    const cv::Mat bgra(image.height(), image.width(), CV_8UC4, const_cast<uchar*>(image.constBits()),
                       std::size_t(image.bytesPerLine()));
    const double echelle = std::min(1.0, std::sqrt(pixelsAnalyses / (double(image.width()) * image.height())));
    cv::Mat petite;
    if (echelle < 1)
        cv::resize(bgra, petite,
                   cv::Size(std::max(1, int(std::lround(image.width() * echelle))),
                            std::max(1, int(std::lround(image.height() * echelle)))),
                   0, 0, cv::INTER_AREA);
    else
        petite = bgra;
    cv::Mat bgr;
    cv::cvtColor(petite, bgr, cv::COLOR_BGRA2BGR);
    return bgr;
}

// Share of the colour histogram (8 levels a channel) that subject and
// background have in common, from 0 (no colour shared) to 1 (the same).
double recouvrement(const cv::Mat& bgr, const cv::Mat& sujet)
{
    std::array<double, 512> dedans{}, dehors{};
    double nDedans = 0, nDehors = 0;
    for (int y = 0; y < bgr.rows; ++y) {
        const auto* pixels = bgr.ptr<cv::Vec3b>(y);
        const uchar* s = sujet.ptr<uchar>(y);
        for (int x = 0; x < bgr.cols; ++x) {
            const int classe = (pixels[x][0] >> 5) * 64 + (pixels[x][1] >> 5) * 8 + (pixels[x][2] >> 5);
            if (s[x]) {
                dedans[std::size_t(classe)] += 1;
                nDedans += 1;
            } else {
                dehors[std::size_t(classe)] += 1;
                nDehors += 1;
            }
        }
    }
    double commun = 0;
    for (std::size_t i = 0; i < dedans.size(); ++i)
        commun += std::min(dedans[i] / nDedans, dehors[i] / nDehors);
    return commun;
}

}  // namespace

std::optional<QImage> SegmenteurGrabCut::premierPlan(const QImage& source)
{
    if (source.isNull())
        return std::nullopt;
    const QImage image = imageMoteur(source);
    const cv::Mat bgr = reduite(image);
    if (std::min(bgr.cols, bgr.rows) < coteMinimal)
        return std::nullopt;
    const int bande = std::max(1, int(std::lround(partBande * std::min(bgr.cols, bgr.rows))));
    const cv::Rect interieur(bande, bande, bgr.cols - 2 * bande, bgr.rows - 2 * bande);

    cv::Mat etiquettes, fond, sujet;
    try {
        cv::grabCut(bgr, etiquettes, interieur, fond, sujet, iterations, cv::GC_INIT_WITH_RECT);
    } catch (const cv::Exception&) {
        return std::nullopt;  // degenerate colour models: nothing to tell apart
    }
    const cv::Mat estSujet = (etiquettes == cv::GC_FGD) | (etiquettes == cv::GC_PR_FGD);
    const double part = cv::countNonZero(estSujet) / double(bgr.total());
    if (part < partMinimale || part >= 1 || recouvrement(bgr, estSujet) > recouvrementMaximal)
        return std::nullopt;

    // Scaling the hard labels back up gives the mask its soft edges.
    QImage gris = toileGrise(image.width(), image.height());
    cv::Mat grand(gris.height(), gris.width(), CV_8UC1, gris.bits(), std::size_t(gris.bytesPerLine()));
    cv::resize(estSujet, grand, grand.size(), 0, 0, cv::INTER_LINEAR);
    return gris;
}

}  // namespace moteur

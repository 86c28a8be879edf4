#include "detourage/AffinageBords.h"

#include <algorithm>
#include <cmath>
#include <opencv2/imgproc.hpp>

namespace moteur {

namespace {

constexpr double pixelsAnalyses = 250'000;
// Half the band's width, as a share of the reduced picture's shorter side.
constexpr double partBande = 0.025;
constexpr int iterations = 1;

cv::Mat vue(const QImage& image, int type)
{
    return cv::Mat(image.height(), image.width(), type, const_cast<uchar*>(image.constBits()),
                   std::size_t(image.bytesPerLine()));
}

cv::Mat reduite(const cv::Mat& m, cv::Size taille)
{
    cv::Mat petite;
    cv::resize(m, petite, taille, 0, 0, cv::INTER_AREA);
    return petite;
}

}  // namespace

void affinerBords(const QImage& image, QImage& gris)
{
    const double echelle = std::min(1.0, std::sqrt(pixelsAnalyses / (double(image.width()) * image.height())));
    const cv::Size taille(std::max(1, int(std::lround(image.width() * echelle))),
                          std::max(1, int(std::lround(image.height() * echelle))));
    cv::Mat bgr;
    cv::cvtColor(reduite(vue(image, CV_8UC4), taille), bgr, cv::COLOR_BGRA2BGR);
    cv::Mat masque = vue(gris, CV_8UC1);
    const cv::Mat sujet = reduite(masque, taille) >= 128;

    const int bande = std::max(2, int(std::lround(partBande * std::min(taille.width, taille.height))));
    const cv::Mat disque = cv::getStructuringElement(cv::MORPH_ELLIPSE, cv::Size(2 * bande + 1, 2 * bande + 1));
    cv::Mat surSujet, horsFond;
    cv::erode(sujet, surSujet, disque);
    cv::dilate(sujet, horsFond, disque);
    // GrabCut learns from sure subject and sure background: it needs both.
    if (cv::countNonZero(surSujet) == 0 || cv::countNonZero(horsFond) == int(horsFond.total()))
        return;

    cv::Mat etiquettes(taille, CV_8UC1, cv::Scalar(cv::GC_BGD));
    etiquettes.setTo(cv::GC_PR_BGD, horsFond);
    etiquettes.setTo(cv::GC_PR_FGD, sujet);
    etiquettes.setTo(cv::GC_FGD, surSujet);
    // Away from the band every label is sure: GrabCut works on the band and a
    // margin of sure pixels on each side, whose colours it learns from.
    const cv::Mat bordure = horsFond & ~surSujet;
    cv::Rect autour = cv::boundingRect(bordure);
    autour = cv::Rect(autour.x - bande, autour.y - bande, autour.width + 2 * bande, autour.height + 2 * bande) &
             cv::Rect(cv::Point(0, 0), taille);
    cv::Mat etiquettesAutour = etiquettes(autour);
    cv::Mat modeleFond, modeleSujet;
    // Its colour models start from a random k-means: a fixed seed gives the
    // same answer to the same picture, on any thread.
    cv::setRNGSeed(1);
    try {
        cv::grabCut(bgr(autour), etiquettesAutour, cv::Rect(), modeleFond, modeleSujet, iterations, cv::GC_INIT_WITH_MASK);
    } catch (const cv::Exception&) {
        return;  // colour models that cannot be learnt: the mask stays as it is
    }
    // Back at full size: the hard labels scaled bilinearly give soft edges.
    const cv::Mat decide = (etiquettes == cv::GC_FGD) | (etiquettes == cv::GC_PR_FGD);
    cv::Mat grandDecide, grandeBande;
    cv::resize(decide, grandDecide, masque.size(), 0, 0, cv::INTER_LINEAR);
    cv::resize(bordure, grandeBande, masque.size(), 0, 0, cv::INTER_NEAREST);
    grandDecide.copyTo(masque, grandeBande);
}

}  // namespace moteur

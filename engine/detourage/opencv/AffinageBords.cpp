#include "engine/detourage/opencv/AffinageBords.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <opencv2/core/utility.hpp>
#include <opencv2/imgproc.hpp>

namespace moteur {

namespace {

// The window's half side, as a share of the picture's shorter side.
constexpr double partRayon = 0.02;
// How much colour variance a window needs before the answer follows it:
// below, the window counts as flat and keeps its average answer (colours
// from 0 to 1: a standard deviation of about 8 levels in 255).
constexpr float regularisation = 1e-3f;

cv::Mat moyenneLocale(const cv::Mat& m, int rayon)
{
    cv::Mat moyenne;
    cv::boxFilter(m, moyenne, CV_32F, cv::Size(2 * rayon + 1, 2 * rayon + 1), cv::Point(-1, -1), true,
                  cv::BORDER_REFLECT);
    return moyenne;
}

// The linear coefficients of one window: a = (Σ + εI)⁻¹ cov, the inverse of
// the symmetric 3 by 3 matrix written out by its cofactors.
std::array<float, 3> coefficients(const std::array<float, 6>& s, const std::array<float, 3>& cov)
{
    // s: xx, xy, xz, yy, yz, zz
    const float xx = s[0] + regularisation, yy = s[3] + regularisation, zz = s[5] + regularisation;
    const float xy = s[1], xz = s[2], yz = s[4];
    const float c00 = yy * zz - yz * yz, c01 = xz * yz - xy * zz, c02 = xy * yz - xz * yy;
    const float c11 = xx * zz - xz * xz, c12 = xy * xz - xx * yz, c22 = xx * yy - xy * xy;
    const float det = xx * c00 + xy * c01 + xz * c02;
    return {(c00 * cov[0] + c01 * cov[1] + c02 * cov[2]) / det, (c01 * cov[0] + c11 * cov[1] + c12 * cov[2]) / det,
            (c02 * cov[0] + c12 * cov[1] + c22 * cov[2]) / det};
}

}  // namespace

void affinerBords(const cv::Mat& couleurs, cv::Mat& carte)
{
    const int rayon = std::max(1, int(std::lround(partRayon * std::min(couleurs.cols, couleurs.rows))));
    std::array<cv::Mat, 3> canal;
    cv::split(couleurs, canal.data());
    const cv::Mat moyenneCarte = moyenneLocale(carte, rayon);
    std::array<cv::Mat, 3> moyenneCanal, covariance;
    for (int c = 0; c < 3; ++c) {
        moyenneCanal[c] = moyenneLocale(canal[c], rayon);
        covariance[c] = moyenneLocale(canal[c].mul(carte), rayon) - moyenneCanal[c].mul(moyenneCarte);
    }
    std::array<cv::Mat, 6> variance;
    for (int i = 0, k = 0; i < 3; ++i)
        for (int j = i; j < 3; ++j, ++k)
            variance[k] = moyenneLocale(canal[i].mul(canal[j]), rayon) - moyenneCanal[i].mul(moyenneCanal[j]);

    std::array<cv::Mat, 3> a;
    for (auto& m : a)
        m.create(carte.size(), CV_32F);
    cv::Mat b(carte.size(), CV_32F);
    cv::parallel_for_(cv::Range(0, carte.rows), [&](const cv::Range& lignes) {
        for (int y = lignes.start; y < lignes.end; ++y) {
            std::array<const float*, 6> v;
            for (int k = 0; k < 6; ++k)
                v[k] = variance[k].ptr<float>(y);
            std::array<const float*, 3> cov, m;
            std::array<float*, 3> ligneA;
            for (int c = 0; c < 3; ++c) {
                cov[c] = covariance[c].ptr<float>(y);
                m[c] = moyenneCanal[c].ptr<float>(y);
                ligneA[c] = a[c].ptr<float>(y);
            }
            const float* mCarte = moyenneCarte.ptr<float>(y);
            float* ligneB = b.ptr<float>(y);
            for (int x = 0; x < carte.cols; ++x) {
                const auto coef = coefficients({v[0][x], v[1][x], v[2][x], v[3][x], v[4][x], v[5][x]},
                                               {cov[0][x], cov[1][x], cov[2][x]});
                float reste = mCarte[x];
                for (int c = 0; c < 3; ++c) {
                    ligneA[c][x] = coef[c];
                    reste -= coef[c] * m[c][x];
                }
                ligneB[x] = reste;
            }
        }
    });
    // Every pixel lies in many windows: it takes their coefficients' average.
    carte = moyenneLocale(b, rayon);
    for (int c = 0; c < 3; ++c)
        carte += moyenneLocale(a[c], rayon).mul(canal[c]);
}

}  // namespace moteur

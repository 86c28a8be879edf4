#include "engine/reglages/Reglages.h"

#include <QRgb>
#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "engine/socle/Parallele.h"
#include "engine/raster/Raster.h"

namespace moteur::reglages {

namespace {

// Maps a channel value in −255…510 (what saturation can reach) to a byte.
using Courbe = std::array<std::uint8_t, 766>;
constexpr int decalageCourbe = 255;

// Rec. 709 luma of gamma-encoded bytes, weights in 256ths.
int luma(int r, int g, int b) { return (54 * r + 183 * g + 19 * b) >> 8; }

std::uint8_t versOctet(double v) { return std::uint8_t(std::clamp(std::lround(v * 255.0), 0L, 255L)); }

// Applies, to every pixel's un-premultiplied colour, a saturation around the
// pixel's luma (Rec. 709 weights) and then the per-channel `courbe`; alpha and
// the premultiplication are kept. Saturation 1 leaves channels untouched, so
// an identity curve is exact.
QImage transformer(const QImage& source, double saturation, const Courbe& courbe)
{
    QImage image = imageMoteur(source);
    uchar* octets = image.bits();  // a private copy, made once before the threads start
    const qsizetype pas = image.bytesPerLine();
    const int s = int(std::lround(saturation * 256));
    const auto canal = [&](int c, int gris) {
        const int v = gris + ((s * (c - gris)) >> 8);
        return courbe[std::size_t(std::clamp(v, -255, 510) + decalageCourbe)];
    };
    enParallele(image.height(), [&](int debut, int fin) {
        for (int y = debut; y < fin; ++y) {
            auto* ligne = reinterpret_cast<QRgb*>(octets + y * pas);
            for (int x = 0; x < image.width(); ++x) {
                const QRgb p = ligne[x];
                const int a = qAlpha(p);
                if (a == 0)
                    continue;
                int r = qRed(p), g = qGreen(p), b = qBlue(p);
                if (a < 255) {
                    r = std::min(255, (r * 255 + a / 2) / a);
                    g = std::min(255, (g * 255 + a / 2) / a);
                    b = std::min(255, (b * 255 + a / 2) / a);
                }
                const int gris = luma(r, g, b);
                int nr = canal(r, gris), ng = canal(g, gris), nb = canal(b, gris);
                if (a < 255) {
                    nr = (nr * a + 127) / 255;
                    ng = (ng * a + 127) / 255;
                    nb = (nb * a + 127) / 255;
                }
                ligne[x] = qRgba(nr, ng, nb, a);
            }
        }
    }, 16);
    return image;
}

template <typename Fonction>
Courbe courbe(Fonction f)
{
    Courbe c{};
    for (int i = 0; i < int(c.size()); ++i)
        c[std::size_t(i)] = versOctet(f((i - decalageCourbe) / 255.0));
    return c;
}

// Histogram of luma over opaque-enough pixels.
std::array<double, 256> histogrammeLuma(const QImage& source)
{
    const QImage image = imageMoteur(source);
    std::array<double, 256> h{};
    for (int y = 0; y < image.height(); ++y) {
        const auto* ligne = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const int a = qAlpha(ligne[x]);
            if (a < 128)
                continue;
            const int gris = luma(qRed(ligne[x]), qGreen(ligne[x]), qBlue(ligne[x]));
            h[std::size_t(std::min(255, gris * 255 / a))] += 1;
        }
    }
    return h;
}

int centile(const std::array<double, 256>& h, double total, double part)
{
    double cumul = 0;
    for (int i = 0; i < 256; ++i) {
        cumul += h[std::size_t(i)];
        if (cumul >= total * part)
            return i;
    }
    return 255;
}

}  // namespace

Controles Controles::depuisCurseurs(double lumiere, double contraste, double couleurs)
{
    return {lumiere * 0.4, 1 + contraste * 0.6, 1 + couleurs};
}

Filtre reglage(double lumiere, double contraste, double couleurs)
{
    return controles(Controles::depuisCurseurs(lumiere, contraste, couleurs));
}

// Colour controls on un-premultiplied, gamma-encoded values:
//   saturation  c ← luma + s·(c − luma)   (luma = 0.2125 R + 0.7154 G + 0.0721 B)
//   contrast    c ← (c − ½)·k + ½
//   brightness  c ← c + b
// then clamped to 0…1.
Filtre controles(const Controles& c)
{
    const Courbe ligne = courbe([c](double v) { return (v - 0.5) * c.contraste + 0.5 + c.luminosite; });
    const double saturation = c.saturation;
    return [ligne, saturation](const QImage& image) { return transformer(image, saturation, ligne); };
}

// Share of the opaque pixels at luma `clair` or above that makes a picture a
// page: a screenshot or a document, whose white is its background.
constexpr int clair = 235;
constexpr double partPage = 0.25;

// Automatic enhancement from the luma histogram of the whole drawing:
//   levels  c ← (c − noir) / (blanc − noir), with noir and blanc the 0.5 % and
//           99.5 % points, when the picture does not already span the range;
//   gamma   c ← c^γ with γ = ln ½ / ln m (m the median after levels, γ kept
//           within ½…2), when the mid-tones are clearly too dark or too light.
// A well-exposed picture (range and median in place) gets no filter at all.
//
// A page (a white background under a quarter of the picture or more) already
// spans the range, and its flat inks are the author's colours, not a haze:
// only its content is judged (the pixels below the white), and only brightened,
// when that content has mid-tones of its own well above its darkest ink (a
// dark photo laid on the page). Text and interface colours stay as they are.
std::optional<Filtre> ajustementAuto(const QImage& base)
{
    auto h = histogrammeLuma(base);
    double total = 0, blancs = 0;
    for (int i = 0; i < 256; ++i) {
        total += h[std::size_t(i)];
        blancs += i >= clair ? h[std::size_t(i)] : 0;
    }
    if (total == 0)
        return std::nullopt;
    const bool page = blancs >= total * partPage;
    if (page) {
        std::fill(h.begin() + clair, h.end(), 0.0);
        total -= blancs;
        if (total == 0)
            return std::nullopt;
    }
    int noir = centile(h, total, 0.005), blanc = centile(h, total, 0.995);
    const bool niveaux = !page && blanc > noir && (noir > 8 || blanc < 247);
    if (!niveaux) {
        noir = 0;
        blanc = 255;
    }
    const int milieu = centile(h, total, 0.5);
    const double n = noir / 255.0, b = blanc / 255.0;
    const double median = std::clamp((milieu / 255.0 - n) / (b - n), 0.01, 0.99);
    const bool corrigerGamma = page ? median < 0.3 && milieu - centile(h, total, 0.05) >= 24
                                    : median < 0.3 || median > 0.7;
    const double gamma = corrigerGamma ? std::clamp(std::log(0.5) / std::log(median), 0.5, 2.0) : 1.0;
    if (!niveaux && !corrigerGamma)
        return std::nullopt;
    const Courbe c = courbe([n, b, gamma](double v) { return std::pow(std::clamp((v - n) / (b - n), 0.0, 1.0), gamma); });
    return [c](const QImage& image) { return transformer(image, 1, c); };
}

QImage appliquer(const Filtre& filtre, const QImage& image)
{
    QImage resultat = filtre(image);
    if (resultat.isNull())
        return image;
    resultat = imageMoteur(resultat);
    if (resultat.size() != image.size()) {
        // Keep the input's size whatever the filter did to it.
        QImage cadre = contexteBitmap(image.width(), image.height());
        copierDans(cadre, resultat, 0, image.height() - resultat.height());
        resultat = cadre;
    }
    return resultat;
}

}  // namespace moteur::reglages

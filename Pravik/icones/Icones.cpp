#include "Pravik/icones/Icones.h"

#include <QIconEngine>
#include <QPainter>
#include <QPixmap>
#include <QSvgRenderer>

#include <algorithm>
#include <array>
#include <cmath>
#include <future>
#include <map>

namespace pravik {

namespace icones {

namespace {

// The glyphs, on a grid of 16 units, as filled shapes only: a symbolic icon
// is recoloured by filling its shapes, so a stroke would not survive.

// Four corners of a viewfinder around a ring.
const char* const glypheCapture =
    R"~(<path d="M1 5.5V3a2 2 0 0 1 2-2h2.5v1.5H3a.5.5 0 0 0-.5.5v2.5z"/>)~"
    R"~(<path d="M1 5.5V3a2 2 0 0 1 2-2h2.5v1.5H3a.5.5 0 0 0-.5.5v2.5z" transform="matrix(-1 0 0 1 16 0)"/>)~"
    R"~(<path d="M1 5.5V3a2 2 0 0 1 2-2h2.5v1.5H3a.5.5 0 0 0-.5.5v2.5z" transform="matrix(1 0 0 -1 0 16)"/>)~"
    R"~(<path d="M1 5.5V3a2 2 0 0 1 2-2h2.5v1.5H3a.5.5 0 0 0-.5.5v2.5z" transform="matrix(-1 0 0 -1 16 16)"/>)~"
    R"~(<path fill-rule="evenodd" d="M8 4.75a3.25 3.25 0 1 0 0 6.5a3.25 3.25 0 1 0 0-6.5zM8 6.25a1.75 1.75 0 1 1 0 3.5a1.75 1.75 0 1 1 0-3.5z"/>)~";

// A pencil writing towards the lower left, over the start of its line.
const char* const glyphePravik =
    R"~(<g transform="rotate(45 8 8)"><rect x="6.25" y="0.25" width="3.5" height="2.25" rx="0.9"/>)~"
    R"~(<rect x="6.25" y="3.25" width="3.5" height="8"/><path d="M6.25 12h3.5L8 15.25z"/></g>)~"
    R"~(<path d="M9.5 14.5h5a.75.75 0 0 1 0 1.5h-5z"/>)~";

const char* glyphe(Programme programme) { return programme == Programme::pravik ? glyphePravik : glypheCapture; }

QByteArray hex(const Tokens::RGB& c)
{
    const auto octet = [](double v) { return int(std::lround(std::clamp(v, 0.0, 1.0) * 255)); };
    return QByteArray("#") + QByteArray::number(octet(c.r) << 16 | octet(c.g) << 8 | octet(c.b), 16).rightJustified(6, '0');
}

double lineaire(double v) { return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); }

double luminance(const Tokens::RGB& c) { return 0.2126 * lineaire(c.r) + 0.7152 * lineaire(c.g) + 0.0722 * lineaire(c.b); }

Tokens::RGB melange(const Tokens::RGB& a, const Tokens::RGB& b, double t)
{
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, 1};
}

// What a window manager or a tray is given at once (all of them, on X11):
// small enough to be light for every window.
constexpr std::array cotesFenetre{16, 22, 24, 32, 48, 64, 128};

// Renders an SVG drawing at whatever size is asked; `nom` names it in the
// desktop's theme, for those who look it up there.
class MoteurSvg final : public QIconEngine {
public:
    explicit MoteurSvg(QByteArray svg, QString nom = {}) : svg_(std::move(svg)), nom_(std::move(nom)) {}

    // Draws the sides a window is given on a worker from now on: the first
    // window made then finds them drawn instead of drawing them itself.
    void dessinerEnAvance()
    {
        enAvance_ = std::async(std::launch::async, [svg = svg_] {
                        std::map<int, QImage> images;
                        for (int cote : cotesFenetre)
                            images.emplace(cote, rendre(svg, cote));
                        return images;
                    }).share();
    }

    void paint(QPainter* peintre, const QRect& cadre, QIcon::Mode, QIcon::State) override
    {
        QSvgRenderer(svg_).render(peintre, QRectF(cadre));
    }
    // Each side is drawn once: every window shown is given all of them.
    QPixmap pixmap(const QSize& taille, QIcon::Mode, QIcon::State) override
    {
        prendreDessinsEnAvance();
        const int cote = std::min(taille.width(), taille.height());
        auto [place, nouveau] = rendus_.try_emplace(cote);
        if (nouveau)
            place->second = QPixmap::fromImage(rendre(svg_, cote));
        return place->second;
    }
    QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override
    {
        QList<QSize> tailles;
        for (int cote : cotesFenetre)
            tailles.append(QSize(cote, cote));
        return tailles;
    }
    QString iconName() override { return nom_; }
    QString key() const override { return QStringLiteral("icones-svg"); }
    QIconEngine* clone() const override { return new MoteurSvg(*this); }

private:
    // The sides drawn ahead join those drawn here, at the first one asked.
    void prendreDessinsEnAvance()
    {
        if (!enAvance_.valid())
            return;
        for (const auto& [cote, image] : enAvance_.get())
            rendus_.try_emplace(cote, QPixmap::fromImage(image));
        enAvance_ = {};
    }

    QByteArray svg_;
    QString nom_;
    std::map<int, QPixmap> rendus_;
    std::shared_future<std::map<int, QImage>> enAvance_;
};

}  // namespace

QString nom(Programme programme)
{
    return programme == Programme::pravik ? QStringLiteral("fr.tulza.pravik") : QStringLiteral("fr.tulza.pravik.capture");
}

QString nomSymbolique() { return QStringLiteral("fr.tulza.pravik.capture-symbolic"); }

const QList<int>& cotesTheme()
{
    static const QList<int> cotes{16, 22, 24, 32, 48, 64, 128, 256, 512};
    return cotes;
}

QByteArray svgApplication(Programme programme, const Tokens::BrandPalette& palette)
{
    return QByteArray(R"~(<svg xmlns="http://www.w3.org/2000/svg" width="512" height="512" viewBox="0 0 512 512">)~")
           + R"~(<defs><linearGradient id="fond" x1="0" y1="0" x2="1" y2="1">)~" + R"~(<stop offset="0" stop-color=")~"
           + hex(palette.accent) + R"~("/><stop offset="1" stop-color=")~" + hex(palette.deep)
           + R"~("/></linearGradient></defs>)~"
           + R"~(<rect x="32" y="32" width="448" height="448" rx="104" fill="url(#fond)"/>)~"
           + R"~(<g fill=")~" + hex(palette.whisper) + R"~(" transform="translate(128 128) scale(16)">)~"
           + glyphe(programme) + "</g></svg>";
}

QByteArray svgSymbolique()
{
    return QByteArray(R"~(<svg xmlns="http://www.w3.org/2000/svg" width="16" height="16" viewBox="0 0 16 16">)~")
           + R"~(<g fill="#2e3436">)~" + glypheCapture + "</g></svg>";
}

QByteArray svgPlateau(const Tokens::BrandPalette& palette)
{
    return QByteArray(R"~(<svg xmlns="http://www.w3.org/2000/svg" width="16" height="16" viewBox="0 0 16 16">)~")
           + R"~(<rect width="16" height="16" rx="4" fill=")~" + hex(couleurPlateau(palette)) + R"~("/>)~"
           + R"~(<g fill="#ffffff" transform="translate(2.72 2.72) scale(0.66)">)~" + glypheCapture + "</g></svg>";
}

Tokens::RGB couleurPlateau(const Tokens::BrandPalette& palette)
{
    constexpr double visee = 0.22;
    // Luminance falls as the deep colour comes in: halve the interval.
    double clair = 0, sombre = 1;
    for (int i = 0; i < 30; ++i) {
        const double t = (clair + sombre) / 2;
        (luminance(melange(palette.accent, palette.deep, t)) > visee ? clair : sombre) = t;
    }
    return melange(palette.accent, palette.deep, luminance(palette.accent) > visee ? sombre : 0);
}

double contraste(const Tokens::RGB& a, const Tokens::RGB& b)
{
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QImage rendre(const QByteArray& svg, int cote)
{
    QImage image(cote, cote, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter peintre(&image);
    QSvgRenderer(svg).render(&peintre, QRectF(0, 0, cote, cote));
    return image;
}

QIcon iconeApplication(Programme programme, const Tokens::BrandPalette& palette)
{
    auto* moteur = new MoteurSvg(svgApplication(programme, palette));
    moteur->dessinerEnAvance();
    return QIcon(moteur);
}

QIcon iconePlateau(const Tokens::BrandPalette& palette)
{
    return QIcon(new MoteurSvg(svgPlateau(palette), nomSymbolique()));
}

}  // namespace icones

}  // namespace pravik

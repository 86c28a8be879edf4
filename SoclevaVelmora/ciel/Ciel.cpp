/*
 * Paints skies and the views built on them: backgrounds, framed cards, chips and plain cards. A
 * sky is a linear gradient by day, or a fixed dark gradient with two coloured glows by night, over
 * which two blurred clouds may be drawn. Blurred clouds are costly, so they go through a small
 * cache shared by all skies and guarded by a mutex. The views hold no painted state: each paint
 * reads the current appearance.
 */
#include "SoclevaVelmora/ciel/Ciel.h"

#include "SoclevaVelmora/ciel/Flou.h"
#include "SoclevaVelmora/style/Velmora.h"
#include "SoclevaUI/theme/Appearance.h"
#include "SoclevaUI/theme/Surfaces.h"

#include <QGraphicsEffect>
#include <QHBoxLayout>
#include <QPainter>
#include <QRadialGradient>

#include <algorithm>
#include <deque>
#include <mutex>

namespace socleva {

using socleva::Color;

namespace {

QColor hex(std::uint32_t v, double opacite = 1) { return socleva::versQColor(Tokens::RGB(v, opacite)); }

// `unite` places the centre as fractions of the frame: (0.96, 1) in a 400 × 300 frame at the
// origin gives (384, 300). The glow reaches alpha 0 at `rayon`, and the gradient keeps that last
// stop further out, so filling the whole frame leaves the rest unchanged.
void lueur(QPainter& p, const QRectF& cadre, QPointF unite, std::uint32_t couleur, double opacite, double rayon)
{
    const QPointF centre(cadre.left() + unite.x() * cadre.width(), cadre.top() + unite.y() * cadre.height());
    QRadialGradient g(centre, rayon);
    g.setColorAt(0, hex(couleur, opacite));
    g.setColorAt(1, hex(couleur, 0));
    p.fillRect(cadre, g);
}

// A Gaussian is almost nil beyond three standard deviations, so this margin holds the whole blur:
// 28 gives 84. The layer's size and its place when drawn both rely on this value.
double margeNuage(double flou) { return std::ceil(3 * flou); }

// One blurred ellipse in a padded layer, so that the blur sees its whole shape
// even where the ellipse leaves the sky. A cloud is of one colour: its
// coverage alone is blurred, then tinted.
QImage calqueNuage(QSizeF taille, double flou, const QColor& couleur)
{
    const double marge = margeNuage(flou);
    // A 160 × 150 ellipse blurred by 28 needs a mask of 328 × 318.
    QImage masque(QSize(int(std::ceil(taille.width() + 2 * marge)), int(std::ceil(taille.height() + 2 * marge))),
                  QImage::Format_Alpha8);
    // A new QImage holds undefined pixels, which the blur would spread.
    masque.fill(0);
    {
        // The block ends the painter before the blur reads and rewrites the pixels.
        QPainter c(&masque);
        c.setRenderHint(QPainter::Antialiasing);
        c.setPen(Qt::NoPen);
        c.setBrush(couleur);
        c.drawEllipse(QRectF(QPointF(marge, marge), taille));
    }
    flouGaussien(masque, flou);
    // The colour, opaque: the mask holds its opacity already.
    QImage calque(masque.size(), QImage::Format_ARGB32_Premultiplied);
    calque.fill(QColor(couleur.rgb()));
    {
        QPainter teinte(&calque);
        // Keeps the filled colour in proportion to the mask's alpha, so the opacity counts once.
        teinte.setCompositionMode(QPainter::CompositionMode_DestinationIn);
        teinte.drawImage(0, 0, masque);
    }
    return calque;
}

// A blurred cloud takes tens of milliseconds and depends only on its size, blur
// and colour, while a sky is repainted whenever anything over it moves: the
// last few clouds made are kept.
QImage nuageFlou(QSizeF taille, double flou, const QColor& couleur)
{
    struct Nuage {
        QSizeF taille;
        double flou;
        QColor couleur;
        QImage calque;
    };
    static std::mutex verrou;
    static std::deque<Nuage> recents;
    constexpr std::size_t capacite = 8;
    // Held while a missing cloud is made too: a second thread asking for the same one waits and
    // then finds it, rather than blurring it again.
    std::lock_guard garde(verrou);
    const auto it = std::find_if(recents.begin(), recents.end(), [&](const Nuage& n) {
        return n.taille == taille && n.flou == flou && n.couleur == couleur;
    });
    // A hit stays where it is in the queue, so the cloud dropped is the one made longest ago, not
    // the one least recently used.
    if (it != recents.end())
        return it->calque;
    // One clouded sky needs two entries for each width and appearance, so eight entries serve four
    // such combinations.
    recents.push_front({taille, flou, couleur, calqueNuage(taille, flou, couleur)});
    if (recents.size() > capacite)
        recents.pop_back();
    return recents.front().calque;
}

void nuage(QPainter& p, QPointF centre, QSizeF taille, double flou, const QColor& couleur)
{
    const double marge = margeNuage(flou);
    // Goes from the ellipse's centre to the padded layer's corner: a 160 × 150 cloud blurred by 28
    // and centred on (100, 100) is drawn at (-64, -59).
    p.drawImage(centre - QPointF(taille.width() / 2 + marge, taille.height() / 2 + marge),
                nuageFlou(taille, flou, couleur));
}

}  // namespace

Ciel::Ciel(std::vector<std::uint32_t> clair_, std::uint32_t lueur_, std::uint32_t lueurBas_, std::uint32_t aplat_,
           std::uint32_t aplatNuit)
    : clair(std::move(clair_)), lueur(lueur_), lueurBas(lueurBas_), aplat(Velmora::couleur(aplat_, aplatNuit))
{
}

QGradientStops Ciel::degrade() const
{
    QList<QColor> couleurs;
    for (std::uint32_t v : clair)
        couleurs << hex(v);
    return socleva::skyGradientStops(couleurs);
}

void Ciel::paintJour(QPainter& p, const QRectF& cadre) const
{
    const QGradientStops arrets = degrade();
    // A gradient without stops would paint black to white: nothing to paint.
    if (arrets.isEmpty())
        return;
    // A lone colour needs no gradient and is filled flat.
    if (arrets.size() == 1) {
        p.fillRect(cadre, arrets.first().second);
        return;
    }
    QLinearGradient g(cadre.topLeft(), cadre.bottomRight());
    g.setStops(arrets);
    p.fillRect(cadre, g);
}

void Ciel::paintNuit(QPainter& p, const QRectF& cadre) const
{
    // The glows grow with the longer side: a 400 × 300 sky has radii of 248 and 220.
    const double d = std::max(cadre.width(), cadre.height());
    QLinearGradient fond(cadre.topLeft(), cadre.bottomRight());
    fond.setStops({{0, hex(0x121A2C)}, {0.55, hex(0x151A30)}, {1, hex(0x19172B)}});
    p.fillRect(cadre, fond);
    // The qualified name is needed: inside this struct, plain `lueur` is the colour field and
    // hides the function.
    socleva::lueur(p, cadre, {0.1, 0}, lueur, 0.42, 0.62 * d);
    socleva::lueur(p, cadre, {0.96, 1}, lueurBas, 0.26, 0.55 * d);
}

void peindreFondCiel(QPainter& p, const QRectF& cadre, const Ciel& ciel, bool nuages, bool sombre)
{
    p.save();
    // Intersecting keeps the clip the caller may have set, and the restore below brings it back.
    p.setClipRect(cadre, Qt::IntersectClip);
    sombre ? ciel.paintNuit(p, cadre) : ciel.paintJour(p, cadre);
    if (nuages) {
        const double w = cadre.width(), h = cadre.height();
        const QColor blanc = hex(0xFFFFFF, sombre ? 0.05 : 0.72);
        QColor second = blanc;
        // The second cloud is fainter: 0.612 by day and 0.0425 by night.
        second.setAlphaF(blanc.alphaF() * 0.85f);
        // Both clouds overrun the sky. At a width of 400 the first is centred on (20, 35), so its
        // ellipse spans -60 to 100 across and -40 to 110 down. The second shows only its top 70,
        // before blur, above the lower edge.
        nuage(p, cadre.topLeft() + QPointF(0.2 * w - 60, 35), {0.4 * w, 150}, 28, blanc);
        nuage(p, cadre.topLeft() + QPointF(0.67 * w, h - 5), {0.34 * w, 130}, 30, second);
    }
    p.restore();
}

FondCiel::FondCiel(Ciel ciel, bool nuages, QWidget* parent) : QWidget(parent), ciel_(std::move(ciel)), nuages_(nuages)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

void FondCiel::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    peindreFondCiel(p, rect(), ciel_, nuages_, socleva::Appearance::shared().dark());
}

namespace {
// Adding `contenu` to the layout makes it a child of `hote`, which then owns it. The layout is
// returned so that the caller can set an alignment.
QHBoxLayout* envelopper(QWidget* hote, QWidget* contenu, int h, int v)
{
    auto* l = new QHBoxLayout(hote);
    l->setContentsMargins(h, v, h, v);
    l->addWidget(contenu);
    return l;
}
}  // namespace

namespace {

// Shows a widget and its children only within its continuous rounded
// rectangle, with smooth edges (a painter's clip path has jagged ones).
class DecoupeArrondie final : public QGraphicsEffect {
public:
    explicit DecoupeArrondie(double rayon) : rayon_(rayon) {}

protected:
    void draw(QPainter* p) override
    {
        QPoint decalage;
        // The widget and its children arrive already drawn as one image. NoPad keeps the image to
        // the source's own bounds, with no extra transparent border.
        const QPixmap image = sourcePixmap(Qt::LogicalCoordinates, &decalage, QGraphicsEffect::NoPad);
        QBrush motif(image);
        // A texture brush starts at the painter's origin; without this shift the image would be
        // out of place inside the shape.
        motif.setTransform(QTransform::fromTranslate(decalage.x(), decalage.y()));
        p->save();
        p->setRenderHint(QPainter::Antialiasing);
        p->fillPath(socleva::continuousRoundedRect(sourceBoundingRect(Qt::LogicalCoordinates), rayon_), motif);
        p->restore();
    }

private:
    double rayon_;
};

}  // namespace

EncadreVelmora::EncadreVelmora(Ciel ciel, QWidget* contenu, double hauteurMin, double rayon, QWidget* parent)
    : QWidget(parent), ciel_(std::move(ciel)), rayon_(rayon)
{
    // Content that can grow takes the full width; content that cannot keeps
    // its own width, at the leading edge.
    const bool large = contenu->sizePolicy().expandingDirections() & Qt::Horizontal;
    // Without a horizontal flag the layout stretches the content across the full width; AlignLeft
    // holds it to its own width.
    envelopper(this, contenu, 0, 0)->setAlignment(contenu, (large ? Qt::Alignment() : Qt::AlignLeft) | Qt::AlignVCenter);
    setMinimumHeight(int(std::ceil(hauteurMin)));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    // The widget takes ownership of the effect. It rounds the sky as well as the content, which is
    // why paintEvent can fill the plain rectangle.
    setGraphicsEffect(new DecoupeArrondie(rayon_));
}

void EncadreVelmora::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    peindreFondCiel(p, rect(), ciel_, true, socleva::Appearance::shared().dark());
}

PastilleCiel::PastilleCiel(QWidget* contenu, QWidget* parent) : QWidget(parent)
{
    envelopper(this, contenu, 11, 5);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void PastilleCiel::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillPath(socleva::capsule(rect()), hex(0xFFFFFF, socleva::Appearance::shared().dark() ? 0.1 : 0.8));
}

void peindreCarteVelmora(QPainter& p, const QRectF& cadre, double rayon)
{
    p.fillPath(socleva::continuousRoundedRect(cadre, rayon), Velmora::papier().resolve());
    // Stroked after the fill, which would otherwise cover it, and inside the edge, so a card
    // filling its whole widget keeps the full line.
    socleva::strokeRoundedRectInside(p, cadre, rayon, Velmora::encre().opacity(0.06).resolve());
}

CarteVelmora::CarteVelmora(QWidget* contenu, double rayon, QWidget* parent) : QWidget(parent), rayon_(rayon)
{
    // Only the background is rounded here: content reaching the corners isn't clipped, unlike in
    // EncadreVelmora.
    envelopper(this, contenu, 0, 0);
}

void CarteVelmora::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    peindreCarteVelmora(p, rect(), rayon_);
}

}  // namespace socleva

std::size_t std::hash<socleva::Ciel>::operator()(const socleva::Ciel& c) const noexcept
{
    // Uses the same fields as operator==, so equal skies hash alike even when their flat colours
    // differ. Multiplying before each XOR makes the order of the colours count, and overflow
    // simply wraps.
    std::size_t h = std::hash<std::size_t>{}(c.clair.size());
    for (std::uint32_t v : c.clair)
        h = h * 1099511628211ULL ^ v;
    h = h * 1099511628211ULL ^ c.lueur;
    return h * 1099511628211ULL ^ c.lueurBas;
}

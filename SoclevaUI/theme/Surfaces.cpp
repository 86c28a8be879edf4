/*
 * Builds the outlines shared by the interface's surfaces and paints with them. Two path builders,
 * one for capsules and one for rounded rectangles with eased corners, feed both the fills and the
 * inner strokes, so that a border follows the fill it edges. Window roots get their colours
 * through the widget palette, which is rewritten at each appearance change. Cards instead resolve
 * their colour each time they paint.
 */
#include "SoclevaUI/theme/Surfaces.h"

#include "SoclevaUI/theme/Appearance.h"
#include "SoclevaUI/theme/Type.h"

#include <QPainter>
#include <QVBoxLayout>

#include <algorithm>

namespace socleva {

QPainterPath capsule(const QRectF& r)
{
    QPainterPath chemin;
    // Half the shorter side makes the ends full half circles: 100 × 40 gives a radius of 20.
    const double rayon = std::min(r.width(), r.height()) / 2;
    chemin.addRoundedRect(r, rayon, rayon);
    return chemin;
}

QPainterPath continuousRoundedRect(const QRectF& r, double rayon)
{
    const double demi = std::min(r.width(), r.height()) / 2;
    // From half the shorter side on, no straight part is left on that side, so the shape becomes a
    // plain capsule.
    if (rayon >= demi)
        return capsule(r);
    // Each corner starts 1.28 r from the corner along the side and is bent by
    // a cubic whose handles stay on the sides: no break in the tangent, and a
    // softer entry than a circular arc.
    const double e = std::min(rayon * 1.28, demi), c = rayon * 0.2;
    QPainterPath p;
    const double g = r.left(), d = r.right(), h = r.top(), b = r.bottom();
    p.moveTo(g + e, h);
    p.lineTo(d - e, h);
    p.cubicTo(d - c, h, d, h + c, d, h + e);
    p.lineTo(d, b - e);
    p.cubicTo(d, b - c, d - c, b, d - e, b);
    p.lineTo(g + e, b);
    p.cubicTo(g + c, b, g, b - c, g, b - e);
    p.lineTo(g, h + e);
    p.cubicTo(g, h + c, g + c, h, g + e, h);
    p.closeSubpath();
    return p;
}

QGradientStops skyGradientStops(const QList<QColor>& couleurs)
{
    QGradientStops arrets;
    const qsizetype n = couleurs.size();
    for (qsizetype i = 0; i < n; ++i) {
        // The max keeps the divisor at 1 for a lone colour, which lands at 0. Four colours land at
        // 0, 1/3, 2/3 and 1.
        const double position = n == 3 && i == 1 ? 0.55 : double(i) / double(std::max<qsizetype>(n, 2) - 1);
        arrets.append({position, couleurs[i]});
    }
    return arrets;
}

namespace {

// The pen of a border drawn inside its shape's edge.
QPen traitInterieur(const QColor& couleur, double epaisseur)
{
    QPen stylo(couleur, epaisseur, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
    stylo.setMiterLimit(10);
    return stylo;
}

}  // namespace

void strokeRoundedRectInside(QPainter& p, const QRectF& r, double rayon, const QColor& couleur, double epaisseur)
{
    if (couleur.alpha() == 0)
        return;
    // A pen straddles its path, so moving the path in by half the width puts the outer side of the
    // stroke on the edge of `r`. The radius shrinks by as much to keep the two curves parallel.
    const double d = epaisseur / 2;
    p.strokePath(continuousRoundedRect(r.adjusted(d, d, -d, -d), rayon - d), traitInterieur(couleur, epaisseur));
}

void strokeCapsuleInside(QPainter& p, const QRectF& r, const QColor& couleur, double epaisseur)
{
    if (couleur.alpha() == 0)
        return;
    const double d = epaisseur / 2;
    p.strokePath(capsule(r.adjusted(d, d, -d, -d)), traitInterieur(couleur, epaisseur));
}

namespace {

void appliquerPage(QWidget* racine)
{
    // Starts from the widget's present palette so that the roles not set below keep their colours.
    QPalette pal = racine->palette();
    const QColor fond = Color::canvas().resolve(), encre = Color::ink().resolve();
    pal.setColor(QPalette::Window, fond);
    pal.setColor(QPalette::Base, fond);
    pal.setColor(QPalette::WindowText, encre);
    pal.setColor(QPalette::Text, encre);
    pal.setColor(QPalette::ButtonText, encre);
    pal.setColor(QPalette::Highlight, Color::brandAccent().resolve());
    racine->setPalette(pal);
}

}  // namespace

void brumelWindow(QWidget* racine, double size)
{
    brumelText(racine, size, 400);
    racine->setAutoFillBackground(true);
    appliquerPage(racine);
    // With `racine` as context the connection goes when the widget is destroyed, so the captured
    // pointer is never used after that.
    QObject::connect(&Appearance::shared(), &Appearance::changed, racine,
                     [racine] { appliquerPage(racine); });
}

BrumelCard::BrumelCard(QWidget* contenu, Color couleur, double padding, QWidget* parent)
    : QWidget(parent), couleur_(couleur)
{
    auto* l = new QVBoxLayout(this);
    // Layout margins are whole numbers: a padding of 12.5 becomes 13.
    const int m = int(std::lround(padding));
    l->setContentsMargins(m, m, m, m);
    l->addWidget(contenu);
}

void BrumelCard::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillPath(continuousRoundedRect(rect(), Tokens::Radius::cards), couleur_.resolve());
}

}  // namespace socleva

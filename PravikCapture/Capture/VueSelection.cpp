#include "PravikCapture/Capture/VueSelection.h"

#include "SoclevaUI/theme/Type.h"

#include <QCursor>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QWindow>

#include <cmath>
#include <utility>

namespace capture {

namespace {
// A drag smaller than this on either side is a click: the whole display.
constexpr double coteMin = 4;
// What dividing by a fractional scale and multiplying back leaves of error,
// far below a pixel: an edge on a whole pixel stays on it.
constexpr double bruitEchelle = 1e-6;

QColor voile()
{
    return QColor(0, 0, 0, qRound(0.35 * 255));
}

QFont policeEtiquette()
{
    return socleva::interFont(12, 500);
}
}  // namespace

VueSelection::VueSelection(QImage photo, QScreen* ecran, std::vector<FenetreVisible> fenetres, QWidget* parent)
    : QWidget(parent), photo_(std::move(photo)), ecran_(ecran), fenetres_(std::move(fenetres))
{
    if (ecran)
        resize(ecran->geometry().size());
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::CrossCursor);
}

QRectF VueSelection::cadreDansVue(const QRect& cadre) const
{
    const QPoint origine = ecran_ ? ecran_->geometry().topLeft() : QPoint();
    return QRectF(cadre.translated(-origine));
}

std::optional<FenetreVisible> VueSelection::fenetreSous(const QPointF& p) const
{
    for (const FenetreVisible& f : fenetres_) {
        const QRectF r = cadreDansVue(f.cadre);
        // Minimum edges inclusive, maximum edges exclusive.
        if (p.x() >= r.left() && p.x() < r.right() && p.y() >= r.top() && p.y() < r.bottom())
            return f;
    }
    return std::nullopt;
}

double VueSelection::densite() const { return width() > 0 ? double(photo_.width()) / width() : 1; }

void VueSelection::showEvent(QShowEvent*)
{
    if (QWindow* fenetre = window()->windowHandle())
        fenetre->installEventFilter(this);
}

bool VueSelection::eventFilter(QObject* objet, QEvent* e)
{
    if (e->type() == QEvent::MouseButtonPress || e->type() == QEvent::MouseMove)
        pointeurFenetre_ = static_cast<QMouseEvent*>(e)->scenePosition();
    return QWidget::eventFilter(objet, e);
}

// Where the pointer is, on the photo's pixel grid. A widget's mouse event
// carries its position rounded to the point, up to half a point off at a
// fractional scale (at 150 %, pixel 52 is 34.67 points and comes as 35, pixel
// 52.5; at 200 %, pixel 51 comes as pixel 52): the window's event it comes
// from holds it exactly. What floating point leaves of error is rounded off,
// so that the zone's edges are whole pixels, and its label and its crop one
// size.
QPointF VueSelection::pointeur(const QMouseEvent& e)
{
    QPointF p = e.position();
    if (const auto exact = std::exchange(pointeurFenetre_, std::nullopt)) {
        const QPointF dansLaVue = mapFrom(window(), *exact);
        if (std::abs(dansLaVue.x() - p.x()) <= 0.5 && std::abs(dansLaVue.y() - p.y()) <= 0.5)
            p = dansLaVue;
    }
    const double s = densite();
    return {std::round(p.x() * s) / s, std::round(p.y() * s) / s};
}

QImage VueSelection::image(const QRectF& zone) const
{
    if (width() <= 0)
        return {};
    const double s = densite();
    const int gauche = int(std::floor(zone.left() * s + bruitEchelle));
    const int haut = int(std::floor(zone.top() * s + bruitEchelle));
    const int droite = int(std::ceil(zone.right() * s - bruitEchelle));
    const int bas = int(std::ceil(zone.bottom() * s - bruitEchelle));
    const QRect pixels = QRect(QPoint(gauche, haut), QPoint(droite - 1, bas - 1)).intersected(photo_.rect());
    return pixels.isEmpty() ? QImage() : photo_.copy(pixels);
}

void VueSelection::rendre(const ResultatSelection& r)
{
    if (fini)
        fini(r);
}

void VueSelection::mousePressEvent(QMouseEvent* e)
{
    if (e->button() != Qt::LeftButton)
        return;
    const QPointF p = pointeur(*e);
    if (modeFenetre_) {
        if (const auto f = fenetreSous(p))
            rendre(*f);
        return;
    }
    depart_ = p;
    zone_.reset();
    update();
}

void VueSelection::mouseMoveEvent(QMouseEvent* e)
{
    const QPointF p = pointeur(*e);
    if (modeFenetre_) {
        survol_ = fenetreSous(p);
        update();
        return;
    }
    if (!depart_ || !(e->buttons() & Qt::LeftButton))
        return;
    zone_ = QRectF(*depart_, p).normalized().intersected(QRectF(rect()));
    update();
}

void VueSelection::mouseReleaseEvent(QMouseEvent* e)
{
    if (e->button() != Qt::LeftButton || modeFenetre_)
        return;
    if (zone_ && zone_->width() >= coteMin && zone_->height() >= coteMin)
        rendre(*zone_);
    else
        rendre(QRectF(rect()));
}

void VueSelection::keyPressEvent(QKeyEvent* e)
{
    switch (e->key()) {
    case Qt::Key_Space:
        // Without a window to offer (a Wayland session), the zone stays the only mode.
        if (fenetres_.empty())
            break;
        modeFenetre_ = !modeFenetre_;
        rafraichirSurvol();
        break;
    case Qt::Key_Escape:
        rendre(Annule{});
        break;
    default:
        QWidget::keyPressEvent(e);
    }
}

void VueSelection::rafraichirSurvol()
{
    // The window under a still pointer is highlighted at once.
    survol_ = modeFenetre_ ? fenetreSous(mapFromGlobal(QCursor::pos())) : std::nullopt;
    setCursor(modeFenetre_ ? Qt::PointingHandCursor : Qt::CrossCursor);
    update();
}

std::optional<QRectF> VueSelection::enEvidence() const
{
    if (modeFenetre_)
        return survol_ ? std::optional(cadreDansVue(survol_->cadre)) : std::nullopt;
    return zone_;
}

QString VueSelection::etiquette(const QRectF& r) const
{
    if (modeFenetre_)
        return survol_->titre;
    const double s = window()->windowHandle() ? devicePixelRatioF() : 2;
    return QStringLiteral("%1 × %2").arg(int(r.width() * s + bruitEchelle)).arg(int(r.height() * s + bruitEchelle));
}

void VueSelection::peindreEssai(QPainter& p, const QRect& zone)
{
    p.fillRect(zone, voile());
    p.setFont(policeEtiquette());
    p.setPen(Qt::white);
    p.drawText(zone, Qt::AlignCenter, QStringLiteral("0123456789 × "));
}

void VueSelection::peindrePhoto(QPainter& p) const
{
    const double dpr = devicePixelRatioF();
    if (photo_.size() != (QSizeF(size()) * dpr).toSize()) {
        p.drawImage(QRectF(rect()), photo_);
        return;
    }
    // Pixel for pixel, a straight copy: drawn through a fractional scale
    // (150 %), each pixel would be fetched apart, four times the work of
    // the first frame.
    p.save();
    p.scale(1 / dpr, 1 / dpr);
    p.drawImage(QPointF(0, 0), photo_);
    p.restore();
}

void VueSelection::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    peindrePhoto(p);
    const auto r = enEvidence();
    if (!r) {
        p.fillRect(rect(), voile());
        return;
    }

    QPainterPath decoupe;
    decoupe.setFillRule(Qt::OddEvenFill);
    decoupe.addRect(QRectF(rect()));
    decoupe.addRect(*r);
    p.fillPath(decoupe, voile());
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(255, 255, 255, qRound(0.9 * 255)), modeFenetre_ ? 3 : 1));
    p.setBrush(Qt::NoBrush);
    p.drawRect(r->adjusted(-0.5, -0.5, 0.5, 0.5));

    const QString texte = etiquette(*r);
    if (texte.isEmpty())
        return;
    const QFont police = policeEtiquette();
    const QFontMetricsF mesure(police);
    const double tw = mesure.horizontalAdvance(texte);
    const double th = mesure.height();
    const QPointF origine = modeFenetre_ ? QPointF(r->center().x() - tw / 2 - 6, r->center().y() - th / 2 - 3)
                                         : QPointF(r->right() - tw - 12, r->bottom() + 4);
    const QRectF boite(origine, QSizeF(tw + 12, th + 6));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, qRound(0.7 * 255)));
    p.drawRoundedRect(boite, 5, 5);
    p.setFont(police);
    p.setPen(Qt::white);
    p.drawText(boite.adjusted(6, 3, -6, -3), Qt::AlignLeft | Qt::AlignVCenter, texte);
}

}  // namespace capture

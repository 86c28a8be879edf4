/*
 * Shows a captured picture in a floating window that the user drags, resizes and closes with the
 * mouse. Epingle is the window and VueEpingle, its child, draws the image and handles the pointer,
 * acting back on the window through window(). A resize runs from the window to the view to the
 * close button, each placing the next. Open pins live in one static list: epingler adds to it,
 * fermer removes from it, and the application's end empties it.
 */
#include "PravikCapture/Annotation/Epingle.h"

#include <QAbstractButton>
#include <QApplication>
#include <QColorSpace>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QLineF>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>

#include <algorithm>
#include <cmath>
#include <utility>

#include "PravikCapture/plateforme/TousLesBureaux.h"

namespace capture {

namespace {

constexpr int bandeBord = 8;       // resize band along the edges
constexpr int largeurMin = 48;     // a pin never shrinks below this width
constexpr double rayonCoins = 10;

std::vector<Epingle*>& liste()
{
    static std::vector<Epingle*> epingles;
    return epingles;
}

QPainterPath coins(const QRect& cadre)
{
    QPainterPath chemin;
    chemin.addRoundedRect(QRectF(cadre), rayonCoins, rayonCoins);
    return chemin;
}

// The round "✕" that closes a pin.
class BoutonFermer : public QAbstractButton {
public:
    explicit BoutonFermer(QWidget* parent) : QAbstractButton(parent)
    {
        setText(QStringLiteral("✕"));
        setToolTip(QStringLiteral("Fermer"));
        setAccessibleName(QStringLiteral("Fermer"));
        // The view changes its own cursor near the edges, and a child without a cursor would
        // inherit it.
        setCursor(Qt::ArrowCursor);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // Half a pixel in on each side keeps the outline, one pixel wide, inside the widget.
        const QRectF disque = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        p.setPen(QPen(QColor(255, 255, 255, 150), 1));
        p.setBrush(QColor(20, 20, 24, isDown() ? 230 : 190));
        p.drawEllipse(disque);
        p.setPen(Qt::white);
        p.drawText(disque, Qt::AlignCenter, text());
    }
    // Only the disc takes clicks, not the corners of its square: on a 24-pixel button the point
    // (1, 1) is about 15.6 from the centre, beyond the radius of 12.
    bool hitButton(const QPoint& pos) const override
    {
        return QLineF(QPointF(pos), QRectF(rect()).center()).length() <= width() / 2.0;
    }
};

}  // namespace

const std::vector<Epingle*>& Epingle::ouvertes() { return liste(); }

// `echelle` and both sides of `pixels` are divisors, so they must be above zero. One factor scales
// both sides, which keeps the proportions. For 2000 × 1000 pixels at scale 2 on a 1440 × 900 area,
// the 1000 × 500 points get f = min(0.9, 0.72, 1) = 0.72, giving a pin of 720 × 360 at x = 1440 -
// 720 - 40 = 680, y = 40.
QRectF Epingle::cadre(QSize pixels, double echelle, const std::optional<QRectF>& visible)
{
    double w = pixels.width() / echelle, h = pixels.height() / echelle;
    if (!visible)
        return {0, 0, w, h};
    const double f = std::min(0.5 * visible->height() / h, std::min(0.5 * visible->width() / w, 1.0));
    w *= f;
    h *= f;
    return {visible->right() - w - 40, visible->top() + 40, w, h};
}

Epingle& Epingle::epingler(const QImage& image, double echelle)
{
    std::optional<QRectF> visible;
    if (const QScreen* ecran = QGuiApplication::primaryScreen())
        visible = QRectF(ecran->availableGeometry());
    auto* epingle = new Epingle(image, cadre(image.size(), echelle, visible));
    surTousLesBureaux(*epingle);
    epingle->show();
    epingle->raise();
    liste().push_back(epingle);
    // The list is a static: its pins go while the application still stands.
    static const bool aLaFin = QObject::connect(qApp, &QCoreApplication::aboutToQuit, qApp, [] {
        // The list is emptied before the deletions, so a fermer() reached meanwhile finds nothing
        // and returns.
        const std::vector<Epingle*> epingles = std::exchange(liste(), {});
        qDeleteAll(epingles);
    });
    Q_UNUSED(aLaFin);
    return *epingle;
}

Epingle::Epingle(const QImage& image, const QRectF& cadre)
    : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus),
      vue_(new VueEpingle(image, this)), forme_(*this)
{
    setAttribute(Qt::WA_ShowWithoutActivating);
    setWindowTitle(QStringLiteral("Capture épinglée"));
    setGeometry(cadre.toRect());
}

QAbstractButton& Epingle::boutonFermer() const { return vue_->boutonFermer(); }

// The list tells whether the pin is still open: a second call before the deferred deletion finds
// no entry and does nothing. Leaving the list also keeps the end of the application from deleting
// the pin again.
void Epingle::fermer()
{
    auto& epingles = liste();
    const auto trouvee = std::find(epingles.begin(), epingles.end(), this);
    if (trouvee == epingles.end())
        return;
    epingles.erase(trouvee);
    hide();
    deleteLater();
}

void Epingle::resizeEvent(QResizeEvent*)
{
    vue_->setGeometry(rect());
    forme_.faconner(coins(rect()));
}

// Only an image with a valid colour space is converted, since a conversion needs a known source;
// otherwise its pixels are kept as they are. The max() avoids a division by zero for an image
// without height.
VueEpingle::VueEpingle(const QImage& image, QWidget* parent)
    : QWidget(parent),
      image_(image.colorSpace().isValid() ? image.convertedToColorSpace(QColorSpace(QColorSpace::SRgb)) : image),
      proportion_(double(image.width()) / std::max(1, image.height())), fermer_(new BoutonFermer(this))
{
    // Without tracking, moves would arrive only while a button is held, and the cursor could not
    // announce the edges.
    setMouseTracking(true);
    fermer_->resize(24, 24);
    fermer_->hide();
    connect(fermer_, &QAbstractButton::clicked, this, &VueEpingle::fermerFenetre);
}

void VueEpingle::fermerFenetre()
{
    if (auto* epingle = qobject_cast<Epingle*>(window()))
        epingle->fermer();
}

void VueEpingle::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    // The image fills the pin with its proportions kept, in rounded corners.
    const QSizeF taille = QSizeF(image_.size()).scaled(QSizeF(size()), Qt::KeepAspectRatio);
    // Whole-pixel window sizes can be slightly off the image's proportions; the remainder is split
    // evenly between opposite sides.
    const QRectF place(QPointF(width() - taille.width(), height() - taille.height()) / 2, taille);
    // A translucent pin rounds its own corners; an opaque one is cut to them.
    if (window()->testAttribute(Qt::WA_TranslucentBackground))
        p.setClipPath(coins(rect()));
    p.drawImage(place, image_);
}

// The button keeps to the top right corner whatever the size.
void VueEpingle::resizeEvent(QResizeEvent*) { fermer_->move(width() - 30, 6); }

void VueEpingle::enterEvent(QEnterEvent*) { fermer_->show(); }

// Moving onto the button sends no leave event to its parent, so the button stays visible under the
// pointer.
void VueEpingle::leaveEvent(QEvent*) { fermer_->hide(); }

// In a view 200 wide, x from 0 to 7 is the left edge and x from 192 the right one. A corner gives
// two flags, and no flag means the point drags the pin.
Qt::Edges VueEpingle::bords(QPoint point) const
{
    Qt::Edges e;
    if (point.x() < bandeBord)
        e |= Qt::LeftEdge;
    if (point.x() >= width() - bandeBord)
        e |= Qt::RightEdge;
    if (point.y() < bandeBord)
        e |= Qt::TopEdge;
    if (point.y() >= height() - bandeBord)
        e |= Qt::BottomEdge;
    return e;
}

// dx and dy are growths, positive when the pin gets larger, whichever edge is pulled. Take a 200 ×
// 100 pin, proportion 2. Pulling the right edge by 20 gives a width of 220, hence 220 × 110.
// Pulling a corner outwards by 10 on both axes lets the height lead, as 10 < 10 × 2, and (100 +
// 10) × 2 gives 220 × 110 too.
QRect VueEpingle::redimensionne(Qt::Edges b, QPoint delta) const
{
    const QRect d = departCadre_;
    const int dx = b & Qt::LeftEdge ? -delta.x() : b & Qt::RightEdge ? delta.x() : 0;
    const int dy = b & Qt::TopEdge ? -delta.y() : b & Qt::BottomEdge ? delta.y() : 0;
    // The axis that moved most (in proportion) leads; the other follows.
    const bool parLaLargeur = (b & (Qt::LeftEdge | Qt::RightEdge)) && std::abs(dx) >= std::abs(dy) * proportion_;
    double w = parLaLargeur ? d.width() + dx : (d.height() + dy) * proportion_;
    // Clamped before the height is derived, so the smallest pin keeps its proportions as well.
    w = std::max(w, double(largeurMin));
    const int largeur = int(std::lround(w)), hauteur = int(std::lround(w / proportion_));
    // The opposite edges stay put.
    const int x = b & Qt::LeftEdge ? d.right() + 1 - largeur : d.x();
    // QRect::bottom() is y + height - 1, hence the + 1: a frame at y = 100, 100 high, has bottom
    // 199, and growing it to 110 from the top gives y = 90 with the bottom still at 199.
    const int y = b & Qt::TopEdge ? d.bottom() + 1 - hauteur : d.y();
    return {x, y, largeur, hauteur};
}

void VueEpingle::mousePressEvent(QMouseEvent* evenement)
{
    if (evenement->button() != Qt::LeftButton)
        return;
    // Positions are global because the window moves under the pointer, which would shift local
    // ones. Each move is computed from this starting point and frame, so rounding does not build
    // up during a gesture.
    departPointeur_ = evenement->globalPosition().toPoint();
    departCadre_ = window()->geometry();
    bordsGeste_ = bords(evenement->position().toPoint());
    geste_ = bordsGeste_ ? Geste::redimensionnement : Geste::pression;
}

void VueEpingle::mouseMoveEvent(QMouseEvent* evenement)
{
    const QPoint delta = evenement->globalPosition().toPoint() - departPointeur_;
    switch (geste_) {
    case Geste::pression:
        // A click (or a double click) stays a click until the pointer really
        // moves. The pin then follows the pointer itself: a move by the window
        // manager would start where it last placed the window, and the pin
        // would lag behind the pointer by the distance already dragged.
        if (delta.manhattanLength() < QApplication::startDragDistance())
            break;
        // From here on the threshold no longer applies, even if the pointer comes back near its
        // start. The delta still counts from the press, so the pin catches up with the pointer at
        // once.
        geste_ = Geste::deplacement;
        [[fallthrough]];
    case Geste::deplacement: window()->move(departCadre_.topLeft() + delta); break;
    case Geste::redimensionnement: window()->setGeometry(redimensionne(bordsGeste_, delta)); break;
    case Geste::aucun: {
        const Qt::Edges b = bords(evenement->position().toPoint());
        // Corners are tested before single edges, because a corner also satisfies `horizontal`.
        const bool diagonale = (b & Qt::LeftEdge && b & Qt::TopEdge) || (b & Qt::RightEdge && b & Qt::BottomEdge);
        const bool antidiagonale = (b & Qt::RightEdge && b & Qt::TopEdge) || (b & Qt::LeftEdge && b & Qt::BottomEdge);
        const bool horizontal = b & (Qt::LeftEdge | Qt::RightEdge);
        setCursor(diagonale       ? Qt::SizeFDiagCursor
                  : antidiagonale ? Qt::SizeBDiagCursor
                  : horizontal    ? Qt::SizeHorCursor
                  : b             ? Qt::SizeVerCursor
                                  : Qt::ArrowCursor);
        break;
    }
    }
}

void VueEpingle::mouseReleaseEvent(QMouseEvent*) { geste_ = Geste::aucun; }

void VueEpingle::mouseDoubleClickEvent(QMouseEvent* evenement)
{
    if (evenement->button() == Qt::LeftButton)
        fermerFenetre();
}

}  // namespace capture

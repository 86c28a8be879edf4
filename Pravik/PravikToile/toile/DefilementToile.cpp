#include "Pravik/PravikToile/toile/DefilementToile.h"

#include <QEasingCurve>
#include <QEvent>
#include <QNativeGestureEvent>
#include <QScrollBar>
#include <QStyle>
#include <QVariantAnimation>
#include <QWheelEvent>
#include <QWindow>
#include <algorithm>
#include <cmath>

#include "engine/socle/FilePrincipale.h"
#include "SoclevaUI/theme/Appearance.h"
#include "Pravik/PravikToile/toile/VueToile.h"

namespace pravik {

namespace {

constexpr double margeAjustement = 0.94;
constexpr int dureeZoomMs = 250;
// Ctrl+wheel: one notch of a mouse wheel (120 eighths of a degree) zooms
// by about a fifth; a touchpad's finer steps by as much in proportion.
constexpr double zoomParHuitieme = 1.0015;

QEasingCurve sortieDouce()
{
    QEasingCurve courbe(QEasingCurve::BezierSpline);
    courbe.addCubicBezierSegment(QPointF(0, 0), QPointF(0.58, 1), QPointF(1, 1));
    return courbe;
}

}  // namespace

DefilementToile::DefilementToile(VueToile& toile, const socleva::Color& fond, QWidget* parent)
    : QWidget(parent), toile_(toile), fond_(fond), barreH_(new QScrollBar(Qt::Horizontal, this)),
      barreV_(new QScrollBar(Qt::Vertical, this))
{
    resize(800, 600);
    toile_.setParent(this);
    suivreApparence();
    connect(barreH_, &QScrollBar::valueChanged, this, [this](int v) {
        origine_.setX(v / grossissement_);
        disposer();
        zoomChange();
    });
    connect(barreV_, &QScrollBar::valueChanged, this, [this](int v) {
        origine_.setY(tailleDessin().height() - visible().height() - v / grossissement_);
        disposer();
        zoomChange();
    });
    connect(&toile_, &VueToile::tailleChangee, this, [this] { disposer(); });
    // A pinch lands on the canvas, which leaves it to the scroll view.
    toile_.installEventFilter(this);
    disposer();
}

QSizeF DefilementToile::tailleDessin() const { return toile_.pravik().taille(); }

QSizeF DefilementToile::tailleContenu() const { return toile_.size(); }

QRectF DefilementToile::visible() const
{
    return QRectF(origine_, tailleContenu() / grossissement_);
}

void DefilementToile::defilerVers(QPointF origine)
{
    origine_ = origine;
    disposer();
}

void DefilementToile::resizeEvent(QResizeEvent*) { mettreEnPage(); }

void DefilementToile::changeEvent(QEvent* evenement)
{
    if (evenement->type() == QEvent::PaletteChange || evenement->type() == QEvent::StyleChange)
        suivreApparence();
    QWidget::changeEvent(evenement);
}

// The surround and the scroll bars take the colour around the drawing: the
// style's bars would otherwise stay light in the dark appearance.
void DefilementToile::suivreApparence()
{
    const QColor fond = fond_.resolve();
    toile_.affichage().setFondAutour(fond);
    for (QScrollBar* barre : {barreH_, barreV_}) {
        QPalette palette = barre->palette();
        palette.setColor(QPalette::Window, fond);
        palette.setColor(QPalette::Button, fond);
        barre->setPalette(palette);
    }
}

void DefilementToile::mettreEnPage()
{
    disposer();
    // The drawing fits once the window first has a usable size, then follows
    // every resize while the zoom follows the window.
    const QSizeF taille = size();
    const bool dansFenetre = window()->windowHandle() != nullptr;
    if (!ajuste_) {
        if (dansFenetre && taille.width() > 200 && taille.height() > 150) {
            ajuste_ = true;
            ajusterALaFenetre(false);
        }
    } else if (suitLaFenetre_ && taille != tailleVue_ && taille.width() > 50) {
        ajusterALaFenetre(false);
    }
    tailleVue_ = taille;
}

void DefilementToile::ajusterALaFenetre(bool anime)
{
    suitLaFenetre_ = true;
    // A fitted drawing needs no scroll bar: the whole area counts.
    const QSizeF dessin = tailleDessin();
    const double f = std::min(width() / dessin.width(), height() / dessin.height()) * margeAjustement;
    zoomer(std::min(std::max(grossissementMin, f), 1.0), anime, false);
}

void DefilementToile::zoomer(double z, bool anime, bool manuel)
{
    if (manuel)
        suitLaFenetre_ = false;
    zoomParNous_ = true;
    // Keep the middle of what is seen in place when the drawing overflows,
    // else the middle of the drawing.
    const QRectF vu = visible();
    const QSizeF dessin = tailleDessin();
    const QPointF centre = dessin.width() > vu.width() || dessin.height() > vu.height()
                               ? vu.center()
                               : QPointF(dessin.width() / 2, dessin.height() / 2);
    if (animation_)
        animation_->stop();
    if (anime && !socleva::Appearance::shared().reduceMotion()) {
        auto* animation = new QVariantAnimation(this);
        animation->setDuration(dureeZoomMs);
        animation->setEasingCurve(sortieDouce());
        animation->setStartValue(grossissement_);
        animation->setEndValue(z);
        connect(animation, &QVariantAnimation::valueChanged, this,
                [this, centre](const QVariant& g) { grossirAutour(g.toDouble(), centre); });
        animation_ = animation;
        animation->start(QAbstractAnimation::DeleteWhenStopped);
    } else {
        grossirAutour(z, centre);
    }
    toile_.objets().setZoom(z);
    moteur::filePrincipale().poster([soi = QPointer<DefilementToile>(this)] {
        if (soi)
            soi->zoomParNous_ = false;
    });
}

void DefilementToile::zoomerAutour(double z, QPointF point)
{
    if (animation_)
        animation_->stop();
    suitLaFenetre_ = false;  // a zoom of the user's own
    const QPointF sous = toile_.versDessin(point);
    grossissement_ = std::clamp(z, grossissementMin, grossissementMax);
    disposer();  // the scroll bars may come or go with the new size
    // The widget's y runs down from the top, the drawing's up from the bottom.
    const double hauteur = tailleContenu().height();
    origine_ = QPointF(sous.x() - point.x() / grossissement_, sous.y() - (hauteur - point.y()) / grossissement_);
    disposer();
    zoomChange();
}

bool DefilementToile::eventFilter(QObject* objet, QEvent* evenement)
{
    if (objet != &toile_ || evenement->type() != QEvent::NativeGesture)
        return QWidget::eventFilter(objet, evenement);
    const auto* geste = static_cast<QNativeGestureEvent*>(evenement);
    if (geste->gestureType() != Qt::ZoomNativeGesture)
        return false;
    // The gesture gives the change of magnification since its last step.
    zoomerAutour(grossissement_ * (1 + geste->value()), geste->position());
    evenement->accept();
    return true;
}

void DefilementToile::grossirAutour(double z, QPointF centre)
{
    grossissement_ = z;
    disposer();  // the scroll bars may come or go with the new size
    const QSizeF vu = tailleContenu() / z;
    origine_ = centre - QPointF(vu.width() / 2, vu.height() / 2);
    disposer();
    zoomChange();
}

void DefilementToile::zoomChange()
{
    // A magnification not made here ends the following of the window; the
    // steps of our own animation do not.
    const bool animationEnCours = animation_ && animation_->state() == QAbstractAnimation::Running;
    if (!zoomParNous_ && !animationEnCours && std::abs(grossissement_ - toile_.objets().zoom()) > 0.001)
        suitLaFenetre_ = false;
    toile_.objets().setZoom(grossissement_);
}

void DefilementToile::disposer()
{
    if (enDisposition_)
        return;
    enDisposition_ = true;
    const QSizeF dessin = tailleDessin() * grossissement_;
    const int epaisseur = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
    bool horizontale = false, verticale = false;
    for (int tour = 0; tour < 2; ++tour) {  // each bar takes room from the other axis
        horizontale = dessin.width() > width() - (verticale ? epaisseur : 0) + 0.5;
        verticale = dessin.height() > height() - (horizontale ? epaisseur : 0) + 0.5;
    }
    const int l = width() - (verticale ? epaisseur : 0);
    const int h = height() - (horizontale ? epaisseur : 0);
    toile_.setGeometry(0, 0, std::max(l, 0), std::max(h, 0));
    barreH_->setVisible(horizontale);
    barreV_->setVisible(verticale);
    barreH_->setGeometry(0, h, l, epaisseur);
    barreV_->setGeometry(l, 0, epaisseur, h);
    contraindre();
    suivreBarres();
    toile_.placer(origine_, grossissement_);
    enDisposition_ = false;
}

void DefilementToile::contraindre()
{
    const QSizeF dessin = tailleDessin();
    const QSizeF vu = tailleContenu() / grossissement_;
    const auto axe = [](double origine, double etendue, double vue) {
        return vue > etendue ? (etendue - vue) * 0.5 : std::clamp(origine, 0.0, etendue - vue);
    };
    origine_ = QPointF(axe(origine_.x(), dessin.width(), vu.width()), axe(origine_.y(), dessin.height(), vu.height()));
}

void DefilementToile::suivreBarres()
{
    const QSizeF dessin = tailleDessin() * grossissement_;
    const QSizeF vu = tailleContenu();
    const QSignalBlocker h(barreH_), v(barreV_);
    barreH_->setRange(0, std::max(0, int(std::ceil(dessin.width() - vu.width()))));
    barreH_->setPageStep(int(vu.width()));
    barreH_->setSingleStep(20);
    barreH_->setValue(int(std::lround(origine_.x() * grossissement_)));
    barreV_->setRange(0, std::max(0, int(std::ceil(dessin.height() - vu.height()))));
    barreV_->setPageStep(int(vu.height()));
    barreV_->setSingleStep(20);
    // The bar's 0 is the top of the drawing; y runs up.
    barreV_->setValue(int(std::lround(dessin.height() - vu.height() - origine_.y() * grossissement_)));
}

void DefilementToile::wheelEvent(QWheelEvent* evenement)
{
    evenement->accept();
    const Qt::KeyboardModifiers touches = evenement->modifiers();
    if (touches & Qt::ControlModifier) {
        const QPoint angle = evenement->angleDelta();
        const int huitiemes = angle.y() != 0 ? angle.y() : angle.x();
        zoomerAutour(grossissement_ * std::pow(zoomParHuitieme, huitiemes),
                     toile_.mapFrom(this, evenement->position()));
        return;
    }
    QPoint pas = evenement->pixelDelta().isNull() ? evenement->angleDelta() / 2 : evenement->pixelDelta();
    // Shift turns a vertical wheel sideways.
    if ((touches & Qt::ShiftModifier) && pas.x() == 0)
        pas = QPoint(pas.y(), 0);
    barreH_->setValue(barreH_->value() - pas.x());
    barreV_->setValue(barreV_->value() - pas.y());
}

}  // namespace pravik

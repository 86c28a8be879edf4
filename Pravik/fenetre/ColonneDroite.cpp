/*
 * Runs the sliding column from two transitions, one for how open it is and one for the switch
 * between its two pages. The Atelier's signals set a transition going, and each value it takes
 * passes through poser(), which derives width, offsets and opacities afresh and then emits
 * deplacee(). When a transition arrives, arrivee() does what must wait for the end: hiding the
 * column and dropping the picture of the page that left.
 */
#include "Pravik/fenetre/ColonneDroite.h"

#include "Pravik/PravikToile/outils/Atelier.h"
#include "SoclevaUI/theme/Appearance.h"

#include <QGraphicsOpacityEffect>
#include <QPainter>

#include <cmath>

namespace pravik {

namespace {

QGraphicsOpacityEffect* fondu(QWidget* w)
{
    auto* effet = new QGraphicsOpacityEffect(w);
    effet->setEnabled(false);
    w->setGraphicsEffect(effet);
    return effet;
}

// The cast is unchecked: it holds only for widgets that went through fondu() and kept that effect,
// as both pages do from the constructor on.
QGraphicsOpacityEffect* fonduDe(const QWidget* w)
{
    return static_cast<QGraphicsOpacityEffect*>(w->graphicsEffect());
}

}  // namespace

// The initialisers rely on declaration order: pageVoulue() reads atelier_, outil_ and calques_,
// which must be set before courante_.
ColonneDroite::ColonneDroite(Atelier& atelier, QWidget* outil, QWidget* calques, QWidget* parent)
    : QWidget(parent), atelier_(atelier), outil_(outil), calques_(calques), courante_(pageVoulue()),
      fondu_(fondu(this)), ouverture_(atelier.colonneVisible() ? 1.0 : 0.0)
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    for (QWidget* page : {outil_, calques_}) {
        page->setParent(this);
        fondu(page);
        page->setVisible(page == courante_);
    }
    // Must come before the closing poser(), since largeurOccupee() gives 0 for a hidden column.
    setVisible(atelier.colonneVisible());
    for (socleva::Transition* t : {&ouverture_, &bascule_}) {
        connect(t, &QVariantAnimation::valueChanged, this, &ColonneDroite::poser);
        connect(t, &socleva::Transition::arrived, this, &ColonneDroite::arrivee);
    }
    connect(&atelier, &Atelier::colonneVisibleChanged, this, &ColonneDroite::suivreVisibilite);
    connect(&atelier, &Atelier::calquesVisiblesChanged, this, &ColonneDroite::suivrePage);
    poser();
}

QWidget* ColonneDroite::pageVoulue() const { return atelier_.calquesVisibles() ? calques_ : outil_; }

socleva::Animation ColonneDroite::animation() const
{
    return socleva::Motion::adapt(socleva::Motion::snappy(), socleva::Appearance::shared().reduceMotion());
}

double ColonneDroite::ouverture() const { return ouverture_.valueOr(1.0).toDouble(); }

int ColonneDroite::largeurOccupee() const
{
    // Only the low side is clamped, so a spring's overshoot widens the column: 0.5 gives 168, 1.05
    // gives 353.
    return isHidden() ? 0 : int(std::lround(std::max(0.0, ouverture()) * largeurColonne));
}

double ColonneDroite::opacitePage(const QWidget* page) const
{
    const double t = std::clamp(bascule_.valueOr(1.0).toDouble(), 0.0, 1.0);
    if (page == courante_)
        return t;
    return page == sortante_ ? 1 - t : 0;
}

double ColonneDroite::decalagePage(const QWidget* page) const
{
    // Not clamped, unlike the opacity: at 0.25 the page coming stands 9 below its place and the
    // one leaving 3; at 1.1 the page coming is 1.2 above.
    const double t = bascule_.valueOr(1.0).toDouble();
    if (page == courante_)
        return descente * (1 - t);
    return page == sortante_ ? descente * t : 0;
}

QSize ColonneDroite::sizeHint() const { return {largeurOccupee(), 0}; }

void ColonneDroite::suivreVisibilite()
{
    const bool voulue = atelier_.colonneVisible();
    // Shown before the movement starts, as a hidden column has no width; hiding waits for
    // arrivee().
    if (voulue)
        show();
    ouverture_.animateTo(voulue ? 1.0 : 0.0, animation());
    poser();
}

void ColonneDroite::suivrePage()
{
    QWidget* voulue = pageVoulue();
    if (voulue == courante_)
        return;
    sortante_ = courante_;
    courante_ = voulue;
    // The page leaving is out of reach at once: only its picture fades.
    imageSortante_ = isHidden() ? QPixmap() : sortante_->grab();
    sortante_->hide();
    courante_->show();
    // A hidden column changes its page at once; nothing would be seen.
    if (isHidden()) {
        bascule_.jumpTo(1.0);
        arrivee();
        return;
    }
    bascule_.jumpTo(0.0);
    bascule_.animateTo(1.0, animation());
    poser();
}

// Puts everything where the two movements stand now.
void ColonneDroite::poser()
{
    const int largeur = largeurOccupee();
    // Setting the width can bring resizeEvent() and so poser() again; the width then matches,
    // which ends the recursion.
    if (width() != largeur) {
        setFixedWidth(largeur);
        updateGeometry();
    }
    const double ouverture = std::clamp(this->ouverture(), 0.0, 1.0);
    fondu_->setOpacity(ouverture);
    fondu_->setEnabled(ouverture < 1);
    for (QWidget* page : {outil_, calques_}) {
        // Pages keep the full column width whatever the current one, so their contents are clipped
        // rather than laid out again as the column slides.
        page->setGeometry(0, int(std::lround(decalagePage(page))), largeurColonne, height());
        const double opacite = opacitePage(page);
        fonduDe(page)->setOpacity(opacite);
        fonduDe(page)->setEnabled(opacite < 1);
    }
    if (sortante_)
        update();
    emit deplacee();
}

void ColonneDroite::arrivee()
{
    // Either transition may call this, and the column may have been asked for again meanwhile, so
    // both conditions are checked.
    if (!ouverture_.isMoving() && !atelier_.colonneVisible())
        hide();
    if (!bascule_.isMoving() && sortante_) {
        sortante_ = nullptr;
        imageSortante_ = QPixmap();
        update();
    }
    // After hide(), this brings the width to 0 and tells the listeners of deplacee().
    poser();
}

void ColonneDroite::resizeEvent(QResizeEvent*)
{
    poser();
}

// The page leaving, as it looked when it left, under the page coming.
void ColonneDroite::paintEvent(QPaintEvent*)
{
    if (!sortante_)
        return;
    QPainter p(this);
    p.setOpacity(opacitePage(sortante_));
    p.drawPixmap(QPointF(0, decalagePage(sortante_)), imageSortante_);
}

}  // namespace pravik

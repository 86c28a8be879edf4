/*
 * Shows the layer rows at full height and turns the mouse into three requests: toggle an eye,
 * choose a row, move a row. It emits signals and leaves the model to others; a model reset then
 * clears the hover and drag state and fits the height again. A press records a row, enough
 * movement turns it into a drag with a target gap, and the release decides between a touch and a
 * move. Since the list does not scroll itself, row positions follow from the rank alone.
 */
#include "Pravik/panneauCalques/ListeCalques.h"

#include "Pravik/panneauCalques/DelegueCalques.h"
#include "Pravik/panneauCalques/ModeleCalques.h"
#include "SoclevaUI/hints/Hint.h"
#include "SoclevaVelmora/style/Velmora.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QWheelEvent>

#include <functional>

namespace pravik {

namespace {

// The eye of the row under the pointer: invisible (the row paints the eye),
// there to carry the hover hint and take the click.
class Oeil : public QWidget {
public:
    // Starts hidden; suivreSurvol places and shows it when the pointer is over a paint layer's
    // row.
    Oeil(std::function<void()> clic, QWidget* parent) : QWidget(parent), clic_(std::move(clic))
    {
        setFixedSize(DelegueCalques::icone, DelegueCalques::icone);
        setCursor(Qt::PointingHandCursor);
        socleva::Hint::attach(this, QStringLiteral("Afficher ou masquer"),
                              QStringLiteral("Masquer ce calque de peinture (il reste dans le pravik)."));
        hide();
    }

protected:
    // Accepting keeps the press from going on to the list, whose own handler would toggle the eye
    // at once.
    void mousePressEvent(QMouseEvent* e) override { e->accept(); }
    void mouseReleaseEvent(QMouseEvent* e) override
    {
        // Sliding off the eye before releasing cancels the click.
        if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()))
            clic_();
    }

private:
    std::function<void()> clic_;
};

}  // namespace

ListeCalques::ListeCalques(ModeleCalques& modele, QWidget* parent) : QListView(parent), modele_(modele)
{
    setModel(&modele);
    setItemDelegate(new DelegueCalques(modele, this));
    setUniformItemSizes(true);
    setSelectionMode(NoSelection);
    setFocusPolicy(Qt::NoFocus);
    setFrameShape(NoFrame);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    viewport()->setAutoFillBackground(false);
    setAttribute(Qt::WA_TranslucentBackground);
    // Without tracking, moves arrive only while a button is held, and hovering would not bring up
    // the eye.
    viewport()->setMouseTracking(true);
    oeil_ = new Oeil(
        [this] {
            if (rangOeil_)
                emit oeilTouche(*rangOeil_);
        },
        viewport());
    // The model changes its rows only by a reset; a row pressed or dragged
    // then may be gone (an undo by key during the drag): the drag ends.
    connect(&modele, &QAbstractItemModel::modelReset, this, [this] {
        oeil_->hide();
        rangOeil_.reset();
        rangPresse_.reset();
        intervalle_.reset();
        ajusterHauteur();
        viewport()->update();
    });
    ajusterHauteur();
}

QRect ListeCalques::rectLigne(int rang) const
{
    // Row 2 starts at 68 and is 32 high.
    return {0, rang * DelegueCalques::pas, viewport()->width(), DelegueCalques::hauteurLigne};
}

QSize ListeCalques::sizeHint() const
{
    const int n = modele_.rowCount();
    // The gap after the last row is dropped: 3 rows take 3 * 34 - 2 = 100. An empty list takes 0,
    // not -2.
    return {QListView::sizeHint().width(), n ? n * DelegueCalques::pas - DelegueCalques::espacement : 0};
}

void ListeCalques::ajusterHauteur()
{
    setFixedHeight(sizeHint().height());
}

std::optional<int> ListeCalques::rangSous(QPoint point) const
{
    const int rang = point.y() / DelegueCalques::pas;
    // A point at y = 33 divides to rank 0 but lies in the gap below that row, so it belongs to
    // none.
    if (point.y() < 0 || rang >= modele_.rowCount() || !rectLigne(rang).contains(point))
        return std::nullopt;
    return rang;
}

int ListeCalques::intervalleSous(QPoint point) const
{
    // Gap i lies above row i, and the count itself means below the last row. Adding half a step
    // switches at a row's middle: y = 16 gives gap 0, y = 17 gives gap 1.
    const int i = (point.y() + DelegueCalques::pas / 2) / DelegueCalques::pas;
    return std::clamp(point.y() < 0 ? 0 : i, 0, modele_.rowCount());
}

void ListeCalques::suivreSurvol(QPoint point)
{
    const std::optional<int> rang = rangSous(point);
    if (!rang || !modele_.ligne(*rang).calque) {
        rangOeil_.reset();
        oeil_->hide();
        return;
    }
    rangOeil_ = rang;
    oeil_->move(DelegueCalques::rectOeil(rectLigne(*rang)).topLeft());
    oeil_->show();
}

void ListeCalques::mousePressEvent(QMouseEvent* e)
{
    if (e->button() != Qt::LeftButton)
        return;
    const QPoint point = e->position().toPoint();
    const std::optional<int> rang = rangSous(point);
    if (!rang)
        return;
    // Reached when the eye widget is not there to take the press, for example just after a reset
    // hid it under a still pointer.
    if (modele_.ligne(*rang).calque && DelegueCalques::rectOeil(rectLigne(*rang)).contains(point)) {
        emit oeilTouche(*rang);
        return;
    }
    rangPresse_ = rang;
    depart_ = point;
}

void ListeCalques::mouseMoveEvent(QMouseEvent* e)
{
    const QPoint point = e->position().toPoint();
    if (!rangPresse_ || !(e->buttons() & Qt::LeftButton)) {
        suivreSurvol(point);
        return;
    }
    // Small movements still count as a click. Once a gap is set the threshold no longer applies,
    // so the row can be dragged back to where it started.
    if (!intervalle_ && (point - depart_).manhattanLength() < QApplication::startDragDistance())
        return;
    oeil_->hide();
    intervalle_ = intervalleSous(point);
    viewport()->update();
    faireSuivre(point);
}

// Near an edge of the panel's scroll view, the rows scroll under the
// dragged one so it can reach any place of a long list.
void ListeCalques::faireSuivre(QPoint point)
{
    for (QWidget* w = parentWidget(); w; w = w->parentWidget())
        if (auto* defilement = qobject_cast<QScrollArea*>(w)) {
            // ensureVisible expects coordinates of the scrolled widget. The margin of one step
            // starts the scrolling a row before the edge.
            const QPoint p = viewport()->mapTo(defilement->widget(), point);
            defilement->ensureVisible(p.x(), p.y(), 0, DelegueCalques::pas);
            return;
        }
}

void ListeCalques::mouseReleaseEvent(QMouseEvent* e)
{
    if (e->button() != Qt::LeftButton || !rangPresse_)
        return;
    // The state is cleared before a signal goes out: a slot may reset the model, which clears
    // these members too, while the local copies stay valid.
    const int de = *std::exchange(rangPresse_, std::nullopt);
    const std::optional<int> gap = std::exchange(intervalle_, std::nullopt);
    viewport()->update();
    if (!gap) {
        emit ligneTouchee(de);
        return;
    }
    // Below its own place the row leaves a gap above: it lands one higher.
    const int vers = *gap > de ? *gap - 1 : *gap;
    // Row 1 dropped in gap 3 lands at 2; gaps 1 and 2 both touch its own place, give 1 and send
    // nothing.
    if (vers != de)
        emit ligneGlissee(de, vers);
}

// The panel around scrolls the rows.
void ListeCalques::wheelEvent(QWheelEvent* e)
{
    e->ignore();
}

void ListeCalques::leaveEvent(QEvent* e)
{
    QListView::leaveEvent(e);
    // While the pointer is on the eye, rangOeil_ must stay set, or its click would find no row.
    if (!oeil_->underMouse()) {
        rangOeil_.reset();
        oeil_->hide();
    }
}

void ListeCalques::paintEvent(QPaintEvent* e)
{
    // The rows go first so that the drop line is drawn over them.
    QListView::paintEvent(e);
    if (!intervalle_)
        return;
    QPainter p(viewport());
    p.setRenderHint(QPainter::Antialiasing);
    // The middle of the space between two rows: for gap 2, 2 * 34 - 1 = 67, between row 1 ending
    // at 66 and row 2 starting at 68.
    const double y = *intervalle_ * DelegueCalques::pas - DelegueCalques::espacement / 2.0;
    p.setPen(QPen(socleva::Velmora::action().resolve(), 2, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(DelegueCalques::marge, y), QPointF(viewport()->width() - DelegueCalques::marge, y));
}

}  // namespace pravik

/*
 * Hands the widget's events to the parts that act on them and converts between drawing and widget
 * coordinates. The placement is stored as an origin and a magnification, and the transform is
 * rebuilt from them and the widget's height at each call. A mouse release and a drop open an undo
 * group before they end a gesture or commit text, so the steps registered meanwhile fall inside
 * it. Keys the gestures decline go on to QWidget.
 */
#include "Pravik/PravikToile/toile/VueToile.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <algorithm>

#include "Pravik/PravikToile/annulation/Annulations.h"
#include "Pravik/PravikToile/outils/Atelier.h"

namespace pravik {

VueToile::VueToile(moteur::Pravik& pravik, Atelier& atelier, QWidget* parent)
    : QWidget(parent), pravik_(pravik), atelier_(atelier)
{
    // Qt no longer erases the background before a paint event, so the painting has to cover the
    // whole region it is given.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);  // the cursor follows what lies under the pointer
    setAcceptDrops(true);
    affichage_.setFondAutour(Qt::lightGray);
    objets_.mettreAJourPapier();
    objets_.synchroniserCalques();
    atelier_.definirVue(&edition_);
    gestes_.installerCurseurs();
    // The ring shows the brush as the settings column sizes it.
    connect(&atelier_, &Atelier::taillePinceauChanged, this, [this] { gestes_.installerCurseurs(); });
}

VueToile::~VueToile() = default;

// At zoom 2 a screen point is 0.5 drawing units. The floor of 0.01 keeps the division finite and
// the result at 100 or less.
double VueToile::unite() const { return 1 / std::max(objets_.zoom(), 0.01); }

void VueToile::placer(QPointF origine, double grossissement)
{
    if (origine == origine_ && grossissement == grossissement_)
        return;
    origine_ = origine;
    grossissement_ = grossissement;
    // Comes after both values are stored, because the field reads them back through the
    // magnification and the transform.
    texte_.placerChamp();
    affichage_.toutRepeindre();
}

QTransform VueToile::versEcran() const
{
    const double g = grossissement_;
    // The negative scale flips the y axis. With height 600, origin (100, 50) and magnification 2,
    // the origin maps to (0, 600), the bottom-left corner, and (150, 90) maps to (100, 520).
    return QTransform(g, 0, 0, -g, -origine_.x() * g, height() + origine_.y() * g);
}

QPointF VueToile::versDessin(QPointF pointEcran) const { return versEcran().inverted().map(pointEcran); }

void VueToile::paintEvent(QPaintEvent* evenement) { affichage_.peindre(evenement->region()); }

void VueToile::resizeEvent(QResizeEvent*)
{
    // The height is part of the transform, so a resize moves the text field on screen even when
    // the placement stays the same.
    texte_.placerChamp();
    affichage_.toutRepeindre();
}

void VueToile::keyPressEvent(QKeyEvent* evenement)
{
    if (!gestes_.appuyer(*evenement))
        QWidget::keyPressEvent(evenement);
}

void VueToile::keyReleaseEvent(QKeyEvent* evenement)
{
    if (!gestes_.relacher(*evenement))
        QWidget::keyReleaseEvent(evenement);
}

void VueToile::focusOutEvent(QFocusEvent* evenement)
{
    // A key let go while the focus is elsewhere sends no release here, so the gestures are told of
    // the loss.
    gestes_.perdreClavier();
    QWidget::focusOutEvent(evenement);
}

void VueToile::mousePressEvent(QMouseEvent* evenement)
{
    if (evenement->button() != Qt::LeftButton)
        return QWidget::mousePressEvent(evenement);
    gestes_.presser(*evenement, 1);
}

void VueToile::mouseDoubleClickEvent(QMouseEvent* evenement)
{
    if (evenement->button() != Qt::LeftButton)
        return QWidget::mouseDoubleClickEvent(evenement);
    // Qt sends this event in place of the second press, so it is passed on as a press with a count
    // of 2.
    gestes_.presser(*evenement, 2);
}

void VueToile::terminerEnCours()
{
    gestes_.terminerGeste();
    texte_.terminerEdition();
}

void VueToile::mouseMoveEvent(QMouseEvent* evenement) { gestes_.glisser(*evenement); }

void VueToile::mouseReleaseEvent(QMouseEvent* evenement)
{
    if (evenement->button() != Qt::LeftButton)
        return QWidget::mouseReleaseEvent(evenement);
    // The last drag position is the one that counts.
    const GroupeAnnulation action(historique_.annulations());
    gestes_.terminerGeste();
}

void VueToile::showEvent(QShowEvent* evenement)
{
    gestes_.garderChaquePosition(true);
    QWidget::showEvent(evenement);
}

void VueToile::hideEvent(QHideEvent* evenement)
{
    gestes_.garderChaquePosition(false);
    QWidget::hideEvent(evenement);
}

// Pictures dragged over the canvas are taken at the drop.
void VueToile::dragEnterEvent(QDragEnterEvent* evenement)
{
    // Without this acceptance Qt would not deliver the drop.
    if (evenement->mimeData() && ImagesToile::offreImages(*evenement->mimeData()))
        evenement->acceptProposedAction();
}

void VueToile::dropEvent(QDropEvent* evenement)
{
    if (!evenement->mimeData())
        return;
    const GroupeAnnulation action(historique_.annulations());  // the images dropped together are one step
    // Text being typed is committed before the images go in, and within the same group.
    texte_.terminerEdition();
    const QPointF p = versDessin(evenement->position());
    const auto images = ImagesToile::lireImages(*evenement->mimeData());
    for (const QImage& image : images)
        images_.insererImage(image, p);
    if (!images.empty())
        evenement->acceptProposedAction();
}

}  // namespace pravik

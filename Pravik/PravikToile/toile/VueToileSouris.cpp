// The pointer on the canvas: presses, drags and releases go to the current
// tool's object (see Maniement), which the canvas keeps for the gesture it
// started. The space bar held makes a temporary hand whatever the tool.
// Pictures dragged over it are taken at the drop.
#include <QCoreApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMouseEvent>

#include "Pravik/PravikToile/catalogue/Catalogue.h"
#include "Pravik/PravikToile/outils/Atelier.h"
#include "Pravik/PravikToile/toile/DefilementToile.h"
#include "Pravik/PravikToile/toile/VueToile.h"

namespace pravik {

DefilementToile* VueToile::defilementParent() const { return qobject_cast<DefilementToile*>(parentWidget()); }

void VueToile::mousePressEvent(QMouseEvent* evenement)
{
    if (evenement->button() != Qt::LeftButton)
        return QWidget::mousePressEvent(evenement);
    presser(*evenement, 1);
}

namespace {

// The canvases shown now, and whether Qt merged queued pointer moves before
// the first of them showed.
int toilesMontrees = 0;
bool compressionAvant = true;

}  // namespace

// Qt merges the moves queued while the program is busy as it reads them from
// the display, before any widget sees them, the pointer's entry into the
// canvas among them: every position is kept while a canvas shows, not only
// once the canvas knows the pointer is over it.
void VueToile::showEvent(QShowEvent* evenement)
{
    garderChaquePosition(true);
    QWidget::showEvent(evenement);
}

void VueToile::hideEvent(QHideEvent* evenement)
{
    garderChaquePosition(false);
    QWidget::hideEvent(evenement);
}

void VueToile::garderChaquePosition(bool garder)
{
    if (garder == gardePositions_)
        return;
    gardePositions_ = garder;
    if (garder && toilesMontrees++ == 0) {
        compressionAvant = QCoreApplication::testAttribute(Qt::AA_CompressHighFrequencyEvents);
        QCoreApplication::setAttribute(Qt::AA_CompressHighFrequencyEvents, false);
    } else if (!garder && --toilesMontrees == 0) {
        QCoreApplication::setAttribute(Qt::AA_CompressHighFrequencyEvents, compressionAvant);
    }
}

void VueToile::mouseDoubleClickEvent(QMouseEvent* evenement)
{
    if (evenement->button() != Qt::LeftButton)
        return QWidget::mouseDoubleClickEvent(evenement);
    presser(*evenement, 2);
}

void VueToile::presser(const QMouseEvent& evenement, int clics)
{
    const GroupeAnnulation action(annulations_);
    texte_.terminerEdition();
    setFocus(Qt::MouseFocusReason);
    if (DefilementToile* defilement = defilementParent(); espace_ && defilement) {
        main_ = geste::Main{evenement.globalPosition(), defilement->origine()};
        setCursor(Qt::ClosedHandCursor);
        return;
    }
    actif_ = &maniement(atelier_.outil());
    actif_->presser(Pointeur{versDessin(evenement.position()), evenement.modifiers(), pression(evenement), clics});
}

void VueToile::mouseMoveEvent(QMouseEvent* evenement)
{
    if (!(evenement->buttons() & Qt::LeftButton))
        return mettreAJourCurseur(evenement->position());
    moteur::Lot lot;
    if (main_)
        glisserMain(evenement->globalPosition());
    else if (actif_)
        actif_->glisser(Pointeur{versDessin(evenement->position()), evenement->modifiers(), pression(*evenement)});
}

void VueToile::mouseReleaseEvent(QMouseEvent* evenement)
{
    if (evenement->button() != Qt::LeftButton)
        return QWidget::mouseReleaseEvent(evenement);
    // The last drag position is the one that counts.
    const GroupeAnnulation action(annulations_);
    terminerGeste();
}

void VueToile::terminerGeste()
{
    if (std::exchange(main_, std::nullopt))
        relacherMain();
    else if (actif_)
        actif_->relacher();
}

bool VueToile::annulerGeste()
{
    if (const auto main = std::exchange(main_, std::nullopt)) {
        if (DefilementToile* defilement = defilementParent())
            defilement->defilerVers(main->origine);
        relacherMain();
        return true;
    }
    return actif_ && actif_->annuler();
}

Geste VueToile::geste() const
{
    if (main_)
        return *main_;
    return actif_ ? actif_->geste() : Geste();
}

Maniement& VueToile::maniement(Outil outil)
{
    auto& m = maniements_[outil];
    if (!m)
        m = creerManiement(outil, *this);
    return *m;
}

void VueToile::relacherMain()
{
    // The open hand while the space bar is still held, else the tool's cursor.
    if (espace_)
        setCursor(Qt::OpenHandCursor);
    else
        installerCurseurs();
}

void VueToile::glisserMain(QPointF ecran)
{
    DefilementToile* defilement = defilementParent();
    if (!defilement || !main_)
        return;
    // The drawing follows the pointer; the screen's y runs down, the drawing's up.
    const double z = std::max(zoom_, 0.01);
    const QPointF d = ecran - main_->depart;
    defilement->defilerVers(QPointF(main_->origine.x() - d.x() / z, main_->origine.y() + d.y() / z));
}

void VueToile::dragEnterEvent(QDragEnterEvent* evenement)
{
    if (evenement->mimeData() && ImagesToile::offreImages(*evenement->mimeData()))
        evenement->acceptProposedAction();
}

void VueToile::dropEvent(QDropEvent* evenement)
{
    if (!evenement->mimeData())
        return;
    const GroupeAnnulation action(annulations_);  // the images dropped together are one step
    texte_.terminerEdition();
    const QPointF p = versDessin(evenement->position());
    const auto images = ImagesToile::lireImages(*evenement->mimeData());
    for (const QImage& image : images)
        images_.insererImage(image, p);
    if (!images.empty())
        evenement->acceptProposedAction();
}

}  // namespace pravik

// The pointer on the canvas: a press chooses a gesture from the tool, the
// modifier keys and what lies under the pointer; drags advance it; the
// release commits it. Also the temporary hand, the rubber-band choice and the
// colour picker. Creating, moving and reshaping objects are in
// VueToileCreation.cpp.
#include <QCoreApplication>
#include <QMouseEvent>

#include "outils/Atelier.h"
#include "rendu/Bornes.h"
#include "toile/DefilementToile.h"
#include "toile/VueToile.h"

namespace pravik {

using moteur::Objet;
using moteur::Rectangle;

namespace {

bool maj(const QMouseEvent& evenement) { return evenement.modifiers() & Qt::ShiftModifier; }

// Alt-drag duplicates. Most window managers take Alt-drag to move windows, so
// Ctrl+Alt-drag, which they leave to the program, does the same.
bool duplique(const QMouseEvent& evenement) { return evenement.modifiers() & Qt::AltModifier; }

}  // namespace

DefilementToile* VueToile::defilementParent() const { return qobject_cast<DefilementToile*>(parentWidget()); }

void VueToile::mousePressEvent(QMouseEvent* evenement)
{
    if (evenement->button() != Qt::LeftButton)
        return QWidget::mousePressEvent(evenement);
    presser(*evenement, 1);
}

// Qt merges the moves queued while the program is busy as it reads them,
// before the press among them reaches the canvas: every position is kept
// while the pointer is over the canvas, not only once a gesture has begun.
// (A drag that leaves the canvas is told of it only at the release.)
void VueToile::enterEvent(QEnterEvent* evenement)
{
    garderChaquePosition(true);
    QWidget::enterEvent(evenement);
}

void VueToile::leaveEvent(QEvent* evenement)
{
    garderChaquePosition(false);
    QWidget::leaveEvent(evenement);
}

void VueToile::garderChaquePosition(bool garder)
{
    if (garder && !compressionAvant_) {
        compressionAvant_ = QCoreApplication::testAttribute(Qt::AA_CompressHighFrequencyEvents);
        QCoreApplication::setAttribute(Qt::AA_CompressHighFrequencyEvents, false);
    } else if (!garder && compressionAvant_) {
        QCoreApplication::setAttribute(Qt::AA_CompressHighFrequencyEvents, *std::exchange(compressionAvant_, std::nullopt));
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
    terminerEdition();
    setFocus(Qt::MouseFocusReason);
    const QPointF p = versDessin(evenement.position());

    if (DefilementToile* defilement = defilementParent(); espace_ && defilement) {
        geste_ = geste::Main{evenement.globalPosition(), defilement->origine()};
        setCursor(Qt::ClosedHandCursor);
        return;
    }

    const Outil outil = atelier_.outil();
    switch (outil) {
    case Outil::selection:
        if (toucher(evenement, clics, std::nullopt, p))
            return;
        if (!maj(evenement)) {
            idsSelection_.clear();
            mettreAJourSelection();
        }
        geste_ = geste::Elastique{p, idsSelection_};
        return;
    case Outil::pipette:
        if (const auto couleur = pravik_.couleurVisible(p))
            atelier_.choisirCouleur(*couleur);
        return;
    case Outil::zone:
    case Outil::lasso:
    case Outil::baguette:
        sourisZone(evenement, p);
        return;
    case Outil::pinceau:
    case Outil::gomme:
        commencerPeinture(p, pression(evenement), outil == Outil::gomme);
        return;
    case Outil::pot:
        remplirPot(p);
        return;
    case Outil::correcteur:
        commencerCorrection(p);
        return;
    default:
        break;
    }
    if (toucher(evenement, clics, genre(outil), p))
        return;
    idsSelection_.clear();
    mettreAJourSelection();
    commencerCreation(outil, p);
}

bool VueToile::toucher(const QMouseEvent& evenement, int clics, std::optional<moteur::Genre> genre, QPointF p)
{
    if (const auto poignee = poigneeSous(p)) {
        if (const auto objet = pravik_.objet(idsSelection_.front())) {
            geste_ = geste::Redimension{objet->id, *poignee, p, *objet, pravik_.elements};
            return true;
        }
    }
    const auto objet = objetSous(p, genre);
    if (!objet)
        return false;
    if (clics == 2 && objet->genre == moteur::Genre::texte) {
        geste_ = geste::Aucun{};  // the first click's move, if any, is over
        editerTexte(*objet, false);
        return true;
    }
    if (maj(evenement)) {
        basculerChoix(objet->id);
        geste_ = geste::Aucun{};
        return true;
    }
    commencerDeplacement(*objet, p, duplique(evenement));
    return true;
}

void VueToile::mouseMoveEvent(QMouseEvent* evenement)
{
    if (!(evenement->buttons() & Qt::LeftButton))
        return mettreAJourCurseur(evenement->position());
    const QPointF p = versDessin(evenement->position());
    moteur::Lot lot;
    std::visit(
        [&](auto& g) {
            using G = std::decay_t<decltype(g)>;
            if constexpr (std::is_same_v<G, geste::Peinture>)
                glisserPeinture(g, p, pression(*evenement));
            else if constexpr (std::is_same_v<G, geste::Correction>)
                glisserCorrection(g, p);
            else if constexpr (std::is_same_v<G, geste::Zone>)
                glisserZone(g, p, maj(*evenement));
            else if constexpr (std::is_same_v<G, geste::Lasso>)
                glisserLasso(g, p);
            else if constexpr (std::is_same_v<G, geste::Creation>)
                glisserCreation(g, p, maj(*evenement));
            else if constexpr (std::is_same_v<G, geste::Deplacement>)
                glisserDeplacement(g, p);
            else if constexpr (std::is_same_v<G, geste::Redimension>)
                mettreAJourObjet(redimensionner(g.objetDepart, g.poignee, g.depart, p, maj(*evenement)));
            else if constexpr (std::is_same_v<G, geste::Elastique>)
                glisserElastique(g, p);
            else if constexpr (std::is_same_v<G, geste::Main>)
                glisserMain(g, evenement->globalPosition());
        },
        geste_);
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
    Geste fini = std::exchange(geste_, geste::Aucun{});
    std::visit(
        [&](auto& g) {
            using G = std::decay_t<decltype(g)>;
            if constexpr (std::is_same_v<G, geste::Peinture>)
                relacherPeinture(g);
            else if constexpr (std::is_same_v<G, geste::Correction>)
                relacherCorrection(g);
            else if constexpr (std::is_same_v<G, geste::Zone>)
                relacherZone();
            else if constexpr (std::is_same_v<G, geste::Lasso>)
                relacherLasso(g);
            else if constexpr (std::is_same_v<G, geste::Creation>)
                relacherCreation(g);
            else if constexpr (std::is_same_v<G, geste::Deplacement> || std::is_same_v<G, geste::Redimension>)
                relacherDeplacement(g.id, g.objetDepart, std::move(g.avant));
            else if constexpr (std::is_same_v<G, geste::Elastique>)
                mettreAJourSelection();  // the band goes
            else if constexpr (std::is_same_v<G, geste::Main>)
                relacherMain();
        },
        fini);
}

bool VueToile::annulerGeste()
{
    Geste fini = std::exchange(geste_, geste::Aucun{});
    std::visit(
        [&](auto& g) {
            using G = std::decay_t<decltype(g)>;
            if constexpr (std::is_same_v<G, geste::Peinture>) {
                abandonnerPeinture(g);
            } else if constexpr (std::is_same_v<G, geste::Correction>) {
                g.trace->retirerDuParent();
            } else if constexpr (std::is_same_v<G, geste::Zone> || std::is_same_v<G, geste::Lasso>) {
                traceZone_.reset();
                definirMasque(std::move(masque_));  // the zone's own outline again
            } else if constexpr (std::is_same_v<G, geste::Creation>) {
                g.calque->couche()->retirerDuParent();
            } else if constexpr (std::is_same_v<G, geste::Deplacement> || std::is_same_v<G, geste::Redimension>) {
                // Back to the press, duplicates of an Alt-press included.
                departGroupe_.clear();
                pravik_.elements = std::move(g.avant);
                synchroniserCalques();
                if (g.objetDepart.genre == moteur::Genre::image)
                    rafraichirEffets();
            } else if constexpr (std::is_same_v<G, geste::Elastique>) {
                idsSelection_ = g.deja;
                mettreAJourSelection();
            } else if constexpr (std::is_same_v<G, geste::Main>) {
                if (DefilementToile* defilement = defilementParent())
                    defilement->defilerVers(g.origine);
                relacherMain();
            }
        },
        fini);
    return !std::holds_alternative<geste::Aucun>(fini);
}

void VueToile::glisserElastique(const geste::Elastique& elastique, QPointF p)
{
    const Rectangle bande = Rectangle::entre(elastique.depart, p);
    // Chosen afresh at every drag, so that drawing the band back lets go of
    // what it no longer touches; what was chosen before the press stays.
    QList<QUuid> ids = elastique.deja;
    for (const auto& element : pravik_.elements) {
        const Objet* objet = element.objet();
        // Touching counts, so that a flat line is caught too.
        if (objet && !elastique.deja.contains(objet->id) &&
            !moteur::Rendu::zoneBrute(*objet).intersection(bande).estNul())
            ids.push_back(objet->id);
    }
    idsSelection_ = ids;
    mettreAJourSelection();
    auto contour = *contourSelection_->forme();
    contour.chemin.addRect(bande.versQRectF());
    contourSelection_->setForme(contour);
}

void VueToile::relacherMain()
{
    // The open hand while the space bar is still held, else the tool's cursor.
    if (espace_)
        setCursor(Qt::OpenHandCursor);
    else
        installerCurseurs();
}

void VueToile::glisserMain(const geste::Main& main, QPointF ecran)
{
    DefilementToile* defilement = defilementParent();
    if (!defilement)
        return;
    // The drawing follows the pointer; the screen's y runs down, the drawing's up.
    const double z = std::max(zoom_, 0.01);
    const QPointF d = ecran - main.depart;
    defilement->defilerVers(QPointF(main.origine.x() - d.x() / z, main.origine.y() + d.y() / z));
}

}  // namespace pravik

// The segmentation of a large photo takes seconds, during which the window
// stays usable: it runs on a worker thread, and its answer only lands on the
// drawing it was computed from.
#include "Pravik/PravikToile/toile/DetourageToile.h"

#include <QGuiApplication>
#include <QPointer>
#include <QtConcurrent/QtConcurrentRun>

#include "engine/detourage/Detourage.h"
#include "Pravik/PravikToile/annulation/Annulations.h"
#include "Pravik/PravikToile/toile/TexteEnPlace.h"
#include "Pravik/PravikToile/toile/VueToile.h"

namespace pravik {

DetourageToile::DetourageToile(VueToile& vue) : vue_(vue) {}

void DetourageToile::detourerEnFond(std::function<void(std::optional<moteur::Masque>)> fini)
{
    if (detourageEnCours_)
        return;
    const QImage base = vue_.pravik().imageSousMasques();
    std::shared_ptr<moteur::Segmenteur> segmenteur = segmenteur_;
    const std::uint64_t depart = vue_.historique().generation();
    detourageEnCours_ = true;
    QGuiApplication::setOverrideCursor(Qt::BusyCursor);
    // This object goes with the canvas: while the canvas is there, so is it.
    QtConcurrent::run([base, segmenteur] {
        return moteur::detourer(base, segmenteur ? *segmenteur : moteur::segmenteurSysteme());
    }).then(qApp, [toile = QPointer(&vue_), soi = this, depart, fini = std::move(fini)](std::optional<moteur::Masque> sujet) {
        QGuiApplication::restoreOverrideCursor();
        if (!toile)
            return;
        soi->detourageEnCours_ = false;
        if (toile->historique().generation() != depart)
            return;
        // The result arrives as an action of its own.
        const GroupeAnnulation resultat(toile->historique().annulations());
        fini(std::move(sujet));
    });
}

bool DetourageToile::supprimerArrierePlan()
{
    const moteur::Pravik& pravik = vue_.pravik();
    return supprimerArrierePlan(segmenteur_ ? pravik.detourer(*segmenteur_) : pravik.detourer());
}

bool DetourageToile::supprimerArrierePlan(const std::optional<moteur::Masque>& sujet)
{
    if (!sujet)
        return false;
    const auto fond = sujet->inverse();
    if (!fond)
        return false;
    vue_.texte().terminerEditionAPart();
    // The layers change in place: undo needs their former tiles, which the
    // element list does not hold.
    moteur::Pravik& pravik = vue_.pravik();
    const moteur::Fond ancien = std::exchange(pravik.fond, moteur::Fond::transparent);
    enregistrerArrierePlan(ancien, pravik.effacer(*fond));
    vue_.objets().adapterTaille();
    return true;
}

void DetourageToile::enregistrerArrierePlan(moteur::Fond fond, Retouches retouches)
{
    vue_.historique().enregistrerEtape(
        QStringLiteral("Supprimer l'arrière-plan"),
        [this, fond, retouches = std::move(retouches)] { remettreArrierePlan(fond, retouches); });
}

void DetourageToile::remettreArrierePlan(moteur::Fond fond, const Retouches& retouches)
{
    enregistrerArrierePlan(std::exchange(vue_.pravik().fond, fond), HistoriqueToile::restaurerRetouches(retouches));
    vue_.objets().adapterTaille();
}

}  // namespace pravik

// Subject lifting on a worker thread: the segmentation of a large photo takes
// seconds, during which the window stays usable. Its answer only lands on the
// drawing it was computed from.
#include <QGuiApplication>
#include <QPointer>
#include <QtConcurrent/QtConcurrentRun>

#include "engine/detourage/Detourage.h"
#include "Pravik/PravikToile/toile/VueToile.h"

namespace pravik {

void VueToile::detourerEnFond(std::function<void(std::optional<moteur::Masque>)> fini)
{
    if (detourageEnCours_)
        return;
    const QImage base = pravik_.imageSousMasques();
    std::shared_ptr<moteur::Segmenteur> segmenteur = segmenteur_;
    const std::uint64_t depart = generation_;
    detourageEnCours_ = true;
    QGuiApplication::setOverrideCursor(Qt::BusyCursor);
    QtConcurrent::run([base, segmenteur] {
        return moteur::detourer(base, segmenteur ? *segmenteur : moteur::segmenteurSysteme());
    }).then(qApp, [toile = QPointer(this), depart, fini = std::move(fini)](std::optional<moteur::Masque> sujet) {
        QGuiApplication::restoreOverrideCursor();
        if (!toile)
            return;
        toile->detourageEnCours_ = false;
        if (toile->generation_ != depart)
            return;
        // The result arrives as an action of its own.
        const GroupeAnnulation resultat(toile->annulations_);
        fini(std::move(sujet));
    });
}

}  // namespace pravik

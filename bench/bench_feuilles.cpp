// The light-and-colours sheet over a 2048 × 1536 photo: from the moment its
// 50 ms wait ends until the canvas has painted the new preview (the filter on
// a worker, the hand-off, the canvas update). Target: within the engine's
// preview time, 30 ms. Also the longest the main thread went without turning
// its event loop meanwhile ("arret_max_ms"): the pointer is never held up by
// the filter.
#include <QApplication>

#include "Banc.h"
#include "engine/socle/Parallele.h"
#include "Battement.h"
#include "Photo.h"
#include "PreferencesTemporaires.h"
#include "Pravik/documents/DocumentPravik.h"
#include "Pravik/documents/Editeur.h"
#include "Pravik/documents/ProchaineFeuille.h"
#include "Pravik/fenetre/FenetreDocument.h"
#include "Pravik/feuilles/FeuilleReglageVue.h"
#include "Pravik/feuilles/LumiereCouleurs.h"
#include "Pravik/PravikToile/outils/Atelier.h"
#include "SoclevaUI/temps/Clock.h"
#include "Pravik/PravikToile/toile/VueToile.h"

namespace {

void attendre(const std::function<bool()>& condition)
{
    while (!condition())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
}

void apercuLumiere(benchmark::State& etat)
{
    socleva::ManualClock horloge;
    socleva::Clock::install(&horloge);
    pravik::prochaineFeuille().image = banc::photo(2048, 1536);
    auto* fenetre = new pravik::FenetreDocument(std::make_unique<pravik::DocumentPravik>());
    fenetre->show();
    pravik::VueToile& vue = fenetre->editeur().vue();
    fenetre->editeur().atelier().setFeuille(pravik::FeuilleReglage::lumiere);
    attendre([&] { return fenetre->feuille() && fenetre->feuille()->isVisible(); });
    auto& feuille = *qobject_cast<pravik::LumiereCouleurs*>(fenetre->feuille()->contenu());

    double arretMax = 0;
    double valeur = 0.1;
    banc::FroidChaud temps(etat);
    for (auto _ : etat) {
        valeur = -valeur * 1.01;  // a new value every time
        feuille.setLumiere(valeur);
        const qint64 avant = vue.objets().calqueApercu()->contenu().cacheKey();
        banc::Battement battement;
        temps.mesurer([&] {
            battement.demarrer();
            horloge.advance(pravik::LumiereCouleurs::attente);
            const pravik::ObjetsToile& objets = vue.objets();
            attendre([&] { return objets.apercuAffiche() && objets.calqueApercu()->contenu().cacheKey() != avant; });
            vue.repaint();
        });
        arretMax = std::max(arretMax, battement.arretMax());
    }
    etat.counters["arret_max_ms"] = arretMax;
    fenetre->setAttribute(Qt::WA_DeleteOnClose, false);
    delete fenetre;
    socleva::Clock::install(nullptr);
}

}  // namespace

int main(int argc, char** argv)
{
    moteur::fixerTrancheCourte(true);  // as the programs run, before any thread starts
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    pravik::PreferencesTemporaires preferences;
    const auto manuel = [](benchmark::internal::Benchmark* b) { b->UseManualTime(); };
    banc::deuxFois("ApercuLumiere_feuille_2048x1536", apercuLumiere, manuel);
    return banc::executer(argc, argv);
}

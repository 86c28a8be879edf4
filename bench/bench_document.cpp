// A document window as a user meets it: opening a large package until its
// window has painted once, and saving it while the window keeps answering.
#include <QApplication>
#include <QPointer>
#include <QTemporaryDir>
#include <algorithm>
#include <vector>

#include "Banc.h"
#include "Battement.h"
#include "GrandDessin.h"
#include "PreferencesTemporaires.h"
#include "documents/DocumentPravik.h"
#include "documents/Editeur.h"
#include "fenetre/ControleurDocuments.h"
#include "fenetre/FenetreDocument.h"
#include "toile/VueToile.h"

namespace {

// The large drawing, written once as a package.
QString creerPaquet(const QTemporaryDir& dossier)
{
    const QString chemin = dossier.filePath(QStringLiteral("Grand.pravik"));
    if (!pravik::DocumentPravik::ecrire(banc::dessin()->instantane(), chemin))
        std::abort();
    return chemin;
}

// Notes when the canvas has painted.
class Peinture : public QObject {
public:
    bool peinte = false;

protected:
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::Paint)
            peinte = true;
        return false;
    }
};

void attendre(const std::function<bool()>& condition)
{
    while (!condition())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

void ouvrirJusquAPremiereImage(benchmark::State& etat)
{
    QTemporaryDir dossier;
    const QString paquet = creerPaquet(dossier);
    banc::FroidChaud temps(etat);
    for (auto _ : etat) {
        QPointer<pravik::FenetreDocument> fenetre;
        Peinture peinture;
        temps.mesurer([&] {
            fenetre = pravik::ControleurDocuments::partage().ouvrir(paquet);
            fenetre->editeur().vue().installEventFilter(&peinture);
            attendre([&] { return peinture.peinte; });
        });
        fenetre->close();
        attendre([&] { return fenetre.isNull(); });
    }
    etat.counters["cible_ms"] = 500;
}

// The longest time the main thread went without turning its event loop
// while the package was made and written.
void enregistrerSansBloquer(benchmark::State& etat)
{
    QTemporaryDir dossier;
    const QString paquet = creerPaquet(dossier);
    auto* fenetre = pravik::ControleurDocuments::partage().ouvrir(paquet);
    // The first save starts while the window is still settling in (its
    // first paint, the boxes' sources arriving): that one is "froid".
    std::vector<double> arrets;
    banc::FroidChaud temps(etat);
    for (auto _ : etat) {
        banc::Battement battement;
        temps.mesurer([&] {
            battement.demarrer();
            fenetre->enregistrerVers(dossier.filePath(QStringLiteral("Copie.pravik")));
            attendre([&] { return !fenetre->enregistrementEnCours(); });
        });
        arrets.push_back(battement.arretMax());
    }
    etat.counters["arret_froid_ms"] = arrets.front();
    if (arrets.size() > 1)
        etat.counters["arret_chaud_ms"] = *std::max_element(arrets.begin() + 1, arrets.end());
    etat.counters["cible_arret_ms"] = 50;
    fenetre->close();
}

}  // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    pravik::PreferencesTemporaires preferences;
    const auto manuel = [](benchmark::internal::Benchmark* b) { b->UseManualTime()->Iterations(3); };
    // Targets, printed beside the figures ("cible"): the first frame within
    // 0.5 s; no stall of the window over 50 ms.
    banc::deuxFois("Ouvrir_jusqua_la_premiere_image_6000x4000_3calques_30objets", ouvrirJusquAPremiereImage, manuel);
    banc::deuxFois("Enregistrer_fenetre_ouverte_6000x4000_3calques_30objets", enregistrerSansBloquer, manuel);
    return banc::executer(argc, argv);
}

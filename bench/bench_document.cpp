// A document window as a user meets it: opening a large package until its
// window has painted once (its stored preview) and until its layers are in,
// and saving it while the window keeps answering, right after opening and
// once the window has settled.
#include <QApplication>
#include <QElapsedTimer>
#include <QPointer>
#include <QTemporaryDir>
#include <algorithm>
#include <vector>

#include "Banc.h"
#include "Pravik/documents/ChargementDocument.h"
#include "Battement.h"
#include "GrandDessin.h"
#include "PreferencesTemporaires.h"
#include "Pravik/documents/DocumentPravik.h"
#include "Pravik/documents/Editeur.h"
#include "Pravik/fenetre/ControleurDocuments.h"
#include "Pravik/fenetre/FenetreDocument.h"
#include "Pravik/toile/VueToile.h"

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

// Until the window shows its drawing whole: its layers in, its blur boxes
// made, everything painted.
bool installee(pravik::FenetreDocument& fenetre)
{
    return !fenetre.chargement() && fenetre.editeur().vue().aJour();
}

void fermer(QPointer<pravik::FenetreDocument> fenetre)
{
    fenetre->close();
    attendre([&] { return fenetre.isNull(); });
}

void ouvrirJusquAPremiereImage(benchmark::State& etat)
{
    QTemporaryDir dossier;
    const QString paquet = creerPaquet(dossier);
    banc::FroidChaud temps(etat);
    std::vector<double> entiers;
    for (auto _ : etat) {
        QPointer<pravik::FenetreDocument> fenetre;
        Peinture peinture;
        QElapsedTimer depuisOuverture;
        temps.mesurer([&] {
            depuisOuverture.start();
            fenetre = pravik::ControleurDocuments::partage().ouvrir(paquet);
            fenetre->editeur().vue().installEventFilter(&peinture);
            attendre([&] { return peinture.peinte; });
        });
        attendre([&] { return installee(*fenetre); });
        entiers.push_back(depuisOuverture.nsecsElapsed() / 1e6);
        fermer(fenetre);
    }
    etat.counters["cible_ms"] = 500;
    etat.counters["dessin_entier_froid_ms"] = entiers.front();
    if (entiers.size() > 1)
        etat.counters["dessin_entier_chaud_ms"] = entiers.back();
}

// The reference: the same window opened with every layer decoded before it
// shows, as a package without a preview still opens.
void ouvrirToutAvantLaPremiereImage(benchmark::State& etat)
{
    QTemporaryDir dossier;
    const QString paquet = creerPaquet(dossier);
    banc::FroidChaud temps(etat);
    for (auto _ : etat) {
        QPointer<pravik::FenetreDocument> fenetre;
        Peinture peinture;
        temps.mesurer([&] {
            auto ouvert = pravik::DocumentPravik::ouvrir(paquet);
            fenetre = new pravik::FenetreDocument(std::move(ouvert->document));
            fenetre->show();
            fenetre->editeur().vue().installEventFilter(&peinture);
            attendre([&] { return peinture.peinte; });
        });
        fermer(fenetre);
    }
    etat.counters["cible_ms"] = 500;
}

// The longest time the main thread went without turning its event loop
// from the save's request until the package was written.
double arretPendantEnregistrement(pravik::FenetreDocument& fenetre, const QString& chemin)
{
    banc::Battement battement;
    battement.demarrer();
    fenetre.enregistrerVers(chemin);
    attendre([&] { return !fenetre.enregistrementEnCours(); });
    return battement.arretMax();
}

// The first save, asked as soon as the window is open: while it settles in
// (its layers coming in, its first paint of them, the boxes' sources).
void premierEnregistrement(benchmark::State& etat)
{
    QTemporaryDir dossier;
    const QString paquet = creerPaquet(dossier);
    std::vector<double> arrets;
    banc::FroidChaud temps(etat);
    for (auto _ : etat) {
        QPointer<pravik::FenetreDocument> fenetre = pravik::ControleurDocuments::partage().ouvrir(paquet);
        temps.mesurer([&] {
            arrets.push_back(arretPendantEnregistrement(*fenetre, dossier.filePath(QStringLiteral("Copie.pravik"))));
        });
        fermer(fenetre);
    }
    etat.counters["arret_froid_ms"] = arrets.front();
    if (arrets.size() > 1)
        etat.counters["arret_chaud_ms"] = *std::max_element(arrets.begin() + 1, arrets.end());
    etat.counters["cible_arret_ms"] = 50;
}

// Saves of a window that has settled.
void enregistrerSansBloquer(benchmark::State& etat)
{
    QTemporaryDir dossier;
    const QString paquet = creerPaquet(dossier);
    QPointer<pravik::FenetreDocument> fenetre = pravik::ControleurDocuments::partage().ouvrir(paquet);
    attendre([&] { return installee(*fenetre); });
    std::vector<double> arrets;
    banc::FroidChaud temps(etat);
    for (auto _ : etat) {
        temps.mesurer([&] {
            arrets.push_back(arretPendantEnregistrement(*fenetre, dossier.filePath(QStringLiteral("Copie.pravik"))));
        });
    }
    etat.counters["arret_froid_ms"] = arrets.front();
    if (arrets.size() > 1)
        etat.counters["arret_chaud_ms"] = *std::max_element(arrets.begin() + 1, arrets.end());
    etat.counters["cible_arret_ms"] = 50;
    fermer(fenetre);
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
    banc::deuxFois("Reference_ouvrir_tout_avant_la_premiere_image_6000x4000_3calques_30objets",
                   ouvrirToutAvantLaPremiereImage, manuel);
    banc::deuxFois("Premier_enregistrement_a_l_ouverture_6000x4000_3calques_30objets", premierEnregistrement, manuel);
    banc::deuxFois("Enregistrer_fenetre_installee_6000x4000_3calques_30objets", enregistrerSansBloquer, manuel);
    return banc::executer(argc, argv);
}

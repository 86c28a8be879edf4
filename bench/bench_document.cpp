// A document window as a user meets it: opening a large package until its
// window has painted once (its stored preview) and until its layers are in,
// and saving it while the window keeps answering, right after opening and
// once the window has settled; closing it once settled; and refusing a file
// of zeros named like a photo. Each case runs beside no busy loops of its
// own, then beside `--boucles=N` (8 by default) busy loops niced by
// `--boucles_nice=K` (0 by default).
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QPointer>
#include <QTemporaryDir>
#include <functional>
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "Banc.h"
#include "engine/socle/Parallele.h"
#include "Pravik/documents/ChargementDocument.h"
#include "Battement.h"
#include "GrandDessin.h"
#include "PreferencesTemporaires.h"
#include "Pravik/documents/DocumentPravik.h"
#include "Pravik/documents/Editeur.h"
#include "Pravik/fenetre/ControleurDocuments.h"
#include "Pravik/fenetre/FenetreDocument.h"
#include "Pravik/PravikToile/toile/VueToile.h"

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

// `cas` with `occupation`'s busy loops running while it does.
std::function<void(benchmark::State&)> occupe(banc::Occupation occupation,
                                              std::function<void(benchmark::State&, banc::Occupation)> cas)
{
    return [occupation, cas = std::move(cas)](benchmark::State& etat) {
        const banc::BouclesOccupees boucles(occupation.boucles, occupation.nice);
        cas(etat, occupation);
    };
}

void attendre(const std::function<bool()>& condition)
{
    while (!condition())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

// Until the window's canvas has painted once.
void attendrePremiereImage(pravik::FenetreDocument& fenetre)
{
    Peinture peinture;
    fenetre.editeur().vue().installEventFilter(&peinture);
    attendre([&] { return peinture.peinte; });
}

// Until the window shows its drawing whole: its layers in, its blur boxes
// made, everything painted.
bool installee(pravik::FenetreDocument& fenetre)
{
    return !fenetre.chargement() && fenetre.editeur().vue().affichage().aJour();
}

void fermer(QPointer<pravik::FenetreDocument> fenetre)
{
    if (!fenetre)
        return;
    fenetre->close();
    attendre([&] { return fenetre.isNull(); });
}

// Opens the window `ouvrir` gives at each run of the case: the time to its
// first paint is the case's figure, and the time until it shows its drawing
// whole is answered.
banc::Temps ouvertures(benchmark::State& etat, const std::function<pravik::FenetreDocument*()>& ouvrir)
{
    std::vector<double> entiers;
    {
        banc::FroidChaud temps(etat);
        for (auto _ : etat) {
            QPointer<pravik::FenetreDocument> fenetre;
            QElapsedTimer depuisOuverture;
            temps.mesurer([&] {
                depuisOuverture.start();
                fenetre = ouvrir();
                attendrePremiereImage(*fenetre);
            });
            attendre([&] { return installee(*fenetre); });
            entiers.push_back(depuisOuverture.nsecsElapsed() / 1e6);
            fermer(fenetre);
        }
    }  // the first frame's figures are set here
    etat.counters["cible_ms"] = 500;
    const banc::Temps entier = banc::tempsDesAppels(entiers);
    etat.counters["dessin_entier_froid_ms"] = *entier.froid;
    if (entier.chaud)
        etat.counters["dessin_entier_chaud_ms"] = *entier.chaud;
    return entier;
}

void ouvrirJusquAPremiereImage(benchmark::State& etat, banc::Occupation occupation)
{
    QTemporaryDir dossier;
    const QString paquet = creerPaquet(dossier);
    const banc::Temps entier =
        ouvertures(etat, [&] { return pravik::ControleurDocuments::partage().ouvrir(paquet); });
    std::printf("Opening a 6000×4000 package of 3 layers and 30 objects (%s, %d cores): its stored preview shown cold "
                "%s, warm %s (target 500 ms); the whole drawing shown (every layer decoded, its blur boxes made, "
                "painted at the fit zoom) cold %s, warm %s\n",
                banc::condition(occupation).c_str(), banc::coeursDuCas(etat),
                banc::ecrire(banc::compteur(etat.counters, "froid_ms"), 0, "ms").c_str(),
                banc::ecrire(banc::compteur(etat.counters, "chaud_ms"), 0, "ms").c_str(),
                banc::ecrire(entier.froid, 0, "ms").c_str(), banc::ecrire(entier.chaud, 0, "ms").c_str());
}

// The reference: the same window opened with every layer decoded before it
// shows, as a package without a preview still opens.
void ouvrirToutAvantLaPremiereImage(benchmark::State& etat, banc::Occupation occupation)
{
    QTemporaryDir dossier;
    const QString paquet = creerPaquet(dossier);
    const banc::Temps entier = ouvertures(etat, [&] {
        auto ouvert = pravik::DocumentPravik::ouvrir(paquet);
        auto* fenetre = new pravik::FenetreDocument(std::move(ouvert->document));
        fenetre->show();
        return fenetre;
    });
    std::printf("Reference: the same package opened with every layer decoded before its window shows (%s, %d cores): "
                "shown cold %s, warm %s (target 500 ms); whole (its blur boxes made) cold %s, warm %s\n",
                banc::condition(occupation).c_str(), banc::coeursDuCas(etat),
                banc::ecrire(banc::compteur(etat.counters, "froid_ms"), 0, "ms").c_str(),
                banc::ecrire(banc::compteur(etat.counters, "chaud_ms"), 0, "ms").c_str(),
                banc::ecrire(entier.froid, 0, "ms").c_str(), banc::ecrire(entier.chaud, 0, "ms").c_str());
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

// Stalls of a series of calls, `quoi`: the first apart, the worst of the others.
void noterArrets(benchmark::State& etat, const std::vector<double>& arrets, const char* quoi,
                 banc::Occupation occupation)
{
    banc::Mesure froid, chaud;
    if (!arrets.empty())
        froid = arrets.front();
    if (arrets.size() > 1)
        chaud = *std::max_element(arrets.begin() + 1, arrets.end());
    if (froid)
        etat.counters["arret_froid_ms"] = *froid;
    if (chaud)
        etat.counters["arret_chaud_ms"] = *chaud;
    etat.counters["cible_arret_ms"] = 50;
    std::printf("Longest stall of the window, %s (6000×4000 package of 3 layers and 30 objects, %s, %d cores): cold %s, "
                "warm %s at the worst (target 50 ms)\n",
                quoi, banc::condition(occupation).c_str(), banc::coeursDuCas(etat), banc::ecrire(froid, 0, "ms").c_str(),
                banc::ecrire(chaud, 0, "ms").c_str());
}

// From when a window of the package is measured: once it shows (its canvas
// painted once), when a user can first act on it (the window's first frame
// is the opening's own figure), or once it shows its drawing whole.
enum class Depart { premiereImage, installee };

// The longest stall of a window of the package opened afresh at each run, as
// `pendant` measures it from `depart` on: while it settles in, its layers
// coming in, its first paint of them, the boxes' sources; or as it closes.
void arretsDesFenetres(benchmark::State& etat, const char* quoi, banc::Occupation occupation, Depart depart,
                       const std::function<double(pravik::FenetreDocument&, const QTemporaryDir&)>& pendant)
{
    QTemporaryDir dossier;
    const QString paquet = creerPaquet(dossier);
    std::vector<double> arrets;
    banc::FroidChaud temps(etat);
    for (auto _ : etat) {
        QPointer<pravik::FenetreDocument> fenetre = pravik::ControleurDocuments::partage().ouvrir(paquet);
        if (depart == Depart::premiereImage)
            attendrePremiereImage(*fenetre);
        else
            attendre([&] { return installee(*fenetre); });
        temps.mesurer([&] { arrets.push_back(pendant(*fenetre, dossier)); });
        fermer(fenetre);
    }
    noterArrets(etat, arrets, quoi, occupation);
}

// The first save, asked as soon as the window is open.
void premierEnregistrement(benchmark::State& etat, banc::Occupation occupation)
{
    arretsDesFenetres(etat, "saved (Ctrl+S) as soon as opened, until written", occupation, Depart::premiereImage,
                      [](pravik::FenetreDocument& fenetre, const QTemporaryDir& dossier) {
        return arretPendantEnregistrement(fenetre, dossier.filePath(QStringLiteral("Copie.pravik")));
    });
}

// The same window settling in with no save asked: what of the first save's
// stall is the layers' arrival rather than the save.
void arriveeDesCalques(benchmark::State& etat, banc::Occupation occupation)
{
    arretsDesFenetres(etat, "just opened, no save, until its layers are in and painted", occupation,
                      Depart::premiereImage,
                      [](pravik::FenetreDocument& fenetre, const QTemporaryDir&) {
        banc::Battement battement;
        battement.demarrer();
        attendre([&] { return installee(fenetre); });
        // And a moment after: what the window does once its drawing shows
        // (the brush's levels made ahead) is part of its settling in.
        QElapsedTimer apres;
        apres.start();
        attendre([&] { return apres.elapsed() >= 250; });
        return battement.arretMax();
    });
}

// Saves of a window that has settled.
void enregistrerSansBloquer(benchmark::State& etat, banc::Occupation occupation)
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
    noterArrets(etat, arrets, "saved once settled, until written", occupation);
    fermer(fenetre);
}

// Closing a window that has settled: the memory of its layers goes back.
void fermerFenetreInstallee(benchmark::State& etat, banc::Occupation occupation)
{
    arretsDesFenetres(etat, "closed once settled, until gone", occupation, Depart::installee,
                      [](pravik::FenetreDocument& fenetre, const QTemporaryDir&) {
        banc::Battement battement;
        battement.demarrer();
        fermer(&fenetre);
        return battement.arretMax();
    });
}

// A file of 2 000 MB of zeros named like a photo, at the door a user opens
// it by: known as no image from its first bytes and refused, in memory
// ("pic_Mo") and time that do not grow with the file. Targets: under 2 s,
// under 400 MB.
void refuserDesZeros(benchmark::State& etat, banc::Occupation)
{
    QTemporaryDir dossier;
    const QString zeros = dossier.filePath(QStringLiteral("vacances.png"));
    if (!QFile(zeros).open(QIODevice::WriteOnly) || !QFile::resize(zeros, qint64(2000) << 20))
        std::abort();
    banc::FroidChaud temps(etat);
    std::int64_t pic = 0;
    for (auto _ : etat)
        temps.mesurer([&] {
            pic = std::max(pic, banc::picPendant([&] {
                if (pravik::ControleurDocuments::partage().essayerOuvrir(zeros))
                    std::abort();
            }));
        });
    etat.counters["pic_Mo"] = double(pic) / double(1 << 20);
}

}  // namespace

int main(int argc, char** argv)
{
    moteur::fixerTrancheCourte(true);  // as the programs run, before any thread starts
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const banc::Occupation occupation = banc::lireOccupation(argc, argv);
    pravik::PreferencesTemporaires preferences;
    const auto manuel = [](benchmark::internal::Benchmark* b) { b->UseManualTime()->Iterations(3); };
    // Targets, printed beside the figures ("cible"): the first frame within
    // 0.5 s; no stall of the window over 50 ms.
    for (const banc::Occupation condition : banc::conditions(occupation)) {
        const std::string boucles = "/boucles:" + std::to_string(condition.boucles);
        for (const auto& [nom, cas] :
             {std::pair{"Ouvrir_jusqua_la_premiere_image", &ouvrirJusquAPremiereImage},
              std::pair{"Reference_ouvrir_tout_avant_la_premiere_image", &ouvrirToutAvantLaPremiereImage},
              std::pair{"Premier_enregistrement_a_l_ouverture", &premierEnregistrement},
              std::pair{"Arrivee_des_calques_sans_enregistrement", &arriveeDesCalques},
              std::pair{"Enregistrer_fenetre_installee", &enregistrerSansBloquer},
              std::pair{"Fermer_fenetre_installee", &fermerFenetreInstallee}})
            banc::deuxFois(std::string(nom) + "_6000x4000_3calques_30objets" + boucles, occupe(condition, cas), manuel);
        banc::deuxFois("Refuser_2000Mo_de_zeros" + boucles, occupe(condition, refuserDesZeros), manuel);
    }
    return banc::executer(argc, argv);
}

// Text recognition of a 1920 × 1080 capture full of text (a page in three
// columns under a title bar and a heading), French then English, by the
// assistant's recogniser against the tesseract command line on the same
// picture, in the same run (targets: the recogniser no slower than the
// command line, ratio <= 1.0, on 2 cores and on all of them; under 2 s for
// the page on 8 cores). The command line loads its models at every call; the
// recogniser loads them at its first reading ("froid") and keeps them
// ("chaud"). The command line runs at its best setting, OMP_THREAD_LIMIT=1:
// left to its own OpenMP threads it spin-waits, and on a busy machine a page
// then takes ten times as long and the run no longer ends in minutes.
#include "Banc.h"
#include "Texte/ReconnaisseurTesseract.h"
#include "polices/PolicesEmbarquees.h"

#include <QGuiApplication>
#include <QPainter>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <map>
#include <spawn.h>
#include <sys/wait.h>

extern char** environ;

namespace {

QImage page()
{
    moteur::enregistrerPolices();
    QImage image(1920, 1080, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter p(&image);
    p.fillRect(0, 0, 1920, 48, QColor(236, 238, 242));
    p.setPen(QColor(40, 40, 48));
    QFont barre(QStringLiteral("Inter"));
    barre.setPixelSize(15);
    p.setFont(barre);
    p.drawText(24, 30, QStringLiteral("Fichier    Édition    Affichage    Historique    Marque-pages    Outils    Aide"));
    QFont titre(QStringLiteral("Source Serif 4"));
    titre.setPixelSize(34);
    p.setFont(titre);
    p.drawText(60, 110, QStringLiteral("Compte rendu de la réunion du 14 mars — Weekly meeting notes"));
    static const char* const mots[] = {
        "le", "projet", "avance", "selon", "le", "calendrier", "prévu", "et", "les", "équipes", "ont", "livré",
        "the", "release", "is", "ready", "for", "review", "next", "week", "budget", "réunion", "client", "mardi",
        "résultats", "trimestriels", "en", "hausse", "de", "douze", "pour", "cent", "shipping", "invoice",
        "contact", "support", "commande", "numéro", "adresse", "livraison", "questions", "réponses", "notes"};
    QRandomGenerator hasard(2026);  // the same page at every run
    QFont corps(QStringLiteral("Inter"));
    corps.setPixelSize(16);
    p.setFont(corps);
    for (int colonne = 0; colonne < 3; ++colonne)
        for (int ligne = 0; ligne < 36; ++ligne) {
            QString texte;
            while (texte.size() < 58)
                texte += QString::fromUtf8(mots[hasard.bounded(int(std::size(mots)))]) + QLatin1Char(' ');
            p.drawText(60 + colonne * 620, 170 + ligne * 25, texte.trimmed());
        }
    return image;
}

const QImage& captureLue()
{
    static const QImage image = page();
    return image;
}

// The picture as a PNG file for the command line.
const QString& fichier()
{
    static QTemporaryDir dossier;
    static const QString chemin = [] {
        const QString c = dossier.filePath(QStringLiteral("page.png"));
        captureLue().save(c);
        return c;
    }();
    return chemin;
}

// Cold and warm milliseconds of each case, by name and core count, for the
// summary printed at the end.
struct Temps {
    double froid = 0, chaud = 0;
};
std::map<std::pair<std::string, int>, Temps> temps;

// Times `travail` with banc::FroidChaud and keeps its figures for the summary.
template <class Travail>
void mesurerCas(benchmark::State& etat, const std::string& nom, Travail&& travail)
{
    {
        banc::FroidChaud mesure(etat);
        for (auto _ : etat)
            mesure.mesurer(travail);
    }  // the counters are set here
    const auto compteur = [&](const char* cle) { return etat.counters.count(cle) ? etat.counters.at(cle).value : 0.0; };
    temps[{nom, int(compteur("fils"))}] = {compteur("froid_ms"), compteur("chaud_ms")};
}

void ligneDeCommande(benchmark::State& etat)
{
    const QByteArray chemin = fichier().toLocal8Bit();
    std::vector<char*> environnement{const_cast<char*>("OMP_THREAD_LIMIT=1")};
    for (char** v = environ; *v; ++v)
        if (std::strncmp(*v, "OMP_THREAD_LIMIT=", 17) != 0)
            environnement.push_back(*v);
    environnement.push_back(nullptr);
    mesurerCas(etat, "ligne", [&] {
        const char* argv[] = {"tesseract", chemin.constData(), "stdout", "-l", "fra+eng", nullptr};
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        pid_t pid = 0;
        if (posix_spawnp(&pid, "tesseract", &actions, nullptr, const_cast<char**>(argv), environnement.data()) == 0)
            waitpid(pid, nullptr, 0);
        else
            etat.SkipWithError("the tesseract command line is not installed");
        posix_spawn_file_actions_destroy(&actions);
    });
}

void reconnaisseur(benchmark::State& etat)
{
    fichier();  // the same work before each case
    // A recogniser of its own: the first reading loads the models.
    capture::ReconnaisseurTesseract tesseract;
    std::size_t lignes = 0;
    mesurerCas(etat, "reconnaisseur", [&] { lignes = tesseract.lire(captureLue()).size(); });
    etat.counters["lignes"] = double(lignes);
}

// The figures the targets speak of, per core count.
void resume()
{
    for (const auto& [cle, ligne] : temps) {
        if (cle.first != "ligne")
            continue;
        const auto r = temps.find({"reconnaisseur", cle.second});
        if (r == temps.end())
            continue;
        const Temps& lu = r->second;
        std::printf("Text recognition of a 1920x1080 page on %d cores: recogniser cold %.0f ms, warm %.0f ms%s; "
                    "command line (OMP_THREAD_LIMIT=1) %.0f ms; ratio cold %.2f, warm %.2f (target <= 1.0)\n",
                    cle.second, lu.froid, lu.chaud, cle.second >= 8 ? " (target < 2000)" : "", ligne.chaud,
                    lu.froid / ligne.chaud, lu.chaud / ligne.chaud);
    }
}

}  // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    // One cold call and two warm: the whole run stays within two minutes.
    const auto reglage = [](benchmark::internal::Benchmark* b) { b->UseManualTime()->Iterations(3); };
    banc::deuxFois("Ocr_1920x1080_LigneDeCommande", ligneDeCommande, reglage);
    banc::deuxFois("Ocr_1920x1080_Reconnaisseur", reconnaisseur, reglage);
    const int resultat = banc::executer(argc, argv);
    resume();
    return resultat;
}

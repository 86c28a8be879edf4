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
// The recogniser reads the page's blocks side by side; the run ends by
// checking that every reading of the page gives the same words, boxes and
// order (the first, while the regions' engines load, and the next ones, on
// 2 cores and on all), and counts what differs from the page read whole in
// one layout analysis. The page read whole on one thread, as it was before,
// is timed too (target: the recogniser's first reading no slower), and so
// is the first reading of a recogniser readied beforehand, as the assistant
// readies it once its first annotation panel is up.
#include "Banc.h"
#include "PageDeTexte.h"
#include "PravikCapture/Texte/ReconnaisseurTesseract.h"

#include <QGuiApplication>
#include <QTemporaryDir>

#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <malloc.h>
#include <map>
#include <spawn.h>
#include <sys/wait.h>

extern char** environ;

namespace {

const QImage& captureLue()
{
    static const QImage image = banc::pageDeTexte();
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

// A reading as words with their boxes, a blank one ending each line.
using Mots = std::vector<std::pair<QString, QRectF>>;

Mots motsEtBoites(const std::vector<capture::LigneLue>& lignes)
{
    Mots mots;
    for (const capture::LigneLue& ligne : lignes) {
        for (const capture::MotLu& mot : ligne.mots())
            mots.emplace_back(mot.texte, mot.boite);
        mots.emplace_back(QString(), QRectF());
    }
    return mots;
}

// Every reading of the page by the recogniser's cases, on every core count.
std::vector<Mots> lectures;

// Cold and warm milliseconds of each case, for the summary printed at the end.
banc::TempsDesCas temps;

// Times `travail` with banc::FroidChaud and keeps its figures for the summary.
template <class Travail>
void mesurerCas(benchmark::State& etat, const std::string& nom, Travail&& travail)
{
    const banc::Temps mesure = banc::froidChaud(etat, travail);
    temps[{nom, banc::coeursDuCas(etat)}] = mesure;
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
    std::vector<std::vector<capture::LigneLue>> lues;
    mesurerCas(etat, "reconnaisseur", [&] { lues.push_back(tesseract.lire(captureLue())); });
    etat.counters["lignes"] = lues.empty() ? 0.0 : double(lues.back().size());
    for (const auto& lue : lues)
        lectures.push_back(motsEtBoites(lue));
}

// The recogniser readied beforehand, as the assistant readies it once its
// first annotation panel is up: its first reading finds every engine loaded.
void reconnaisseurPrepare(benchmark::State& etat)
{
    fichier();
    capture::ReconnaisseurTesseract tesseract;
    tesseract.preparer();
    std::vector<capture::LigneLue> lue;
    mesurerCas(etat, "prepare", [&] { lue = tesseract.lire(captureLue()); });
    lectures.push_back(motsEtBoites(lue));
}

// The page read whole on one thread, as the recogniser did before it read
// regions side by side: the gain, measured in the same run.
void pageEntiere(benchmark::State& etat)
{
    fichier();
    capture::ReconnaisseurTesseract tesseract;
    mesurerCas(etat, "entiere", [&] { tesseract.lireEnEntier(captureLue()); });
}

// How many words or line ends of `lue` differ from `reference`, and the
// first that differs, as read both ways.
std::pair<std::size_t, QString> ecarts(const Mots& lue, const Mots& reference)
{
    std::size_t autres = std::max(lue.size(), reference.size()) - std::min(lue.size(), reference.size());
    QString premier;
    const auto decrire = [](const std::pair<QString, QRectF>& mot) {
        return QStringLiteral("\"%1\" at %2,%3 %4x%5")
            .arg(mot.first)
            .arg(mot.second.x())
            .arg(mot.second.y())
            .arg(mot.second.width())
            .arg(mot.second.height());
    };
    for (std::size_t i = 0; i < std::min(lue.size(), reference.size()); ++i) {
        if (lue[i] == reference[i])
            continue;
        ++autres;
        if (premier.isEmpty())
            premier = decrire(lue[i]) + QStringLiteral(" against ") + decrire(reference[i]);
    }
    return {autres, premier};
}

// Whether what is read depends on how it is read: every reading of the page
// against the first (the target: the same words, boxes and order), then
// against the page read whole in one layout analysis.
void memeLecture()
{
    capture::ReconnaisseurTesseract tesseract;
    const Mots premiere = motsEtBoites(tesseract.lire(captureLue()));  // the regions' engines load meanwhile
    const std::size_t regions = tesseract.regionsLues().size();
    lectures.push_back(motsEtBoites(tesseract.lire(captureLue())));
    std::size_t differentes = 0;
    QString premier;
    for (const Mots& lue : lectures) {
        const auto [autres, mot] = ecarts(lue, premiere);
        differentes += autres ? 1 : 0;
        if (premier.isEmpty())
            premier = mot;
    }
    std::printf("Read by %zu regions%s, %zu readings of the page (first and later ones, on 2 cores and on all) give %s "
                "words, boxes and order (target: the same)",
                regions, regions == 0 ? " (read whole)" : "", lectures.size() + 1,
                differentes == 0 ? "the same" : "OTHER");
    if (differentes)
        std::printf(": %zu differ from the first, first word %s", differentes, qPrintable(premier));
    const Mots entiere = motsEtBoites(tesseract.lireEnEntier(captureLue()));
    const auto [autres, mot] = ecarts(premiere, entiere);
    std::printf("\nAgainst the page read whole in one layout analysis, %zu of %zu words or line ends differ%s%s\n",
                autres, entiere.size(), autres ? ", first " : "", qPrintable(mot));
    std::printf("The recogniser then holds %d engines, the page's one alone once %.0f s have passed without reading\n",
                tesseract.moteursCharges(), capture::ReconnaisseurTesseract::gardeMoteurs);
}

// The memory one engine holds: the heap in use grows by it as a recogniser
// loads its engine (on this thread: malloc's main arena and its own maps).
void memoireParMoteur()
{
    const auto tas = [] {
        const struct mallinfo2 m = mallinfo2();
        return double(m.uordblks + m.hblkhd) / (1024.0 * 1024.0);
    };
    QImage blanc(64, 64, QImage::Format_ARGB32_Premultiplied);
    blanc.fill(Qt::white);
    capture::ReconnaisseurTesseract tesseract;
    const double avant = tas();
    tesseract.lireEnEntier(blanc);
    std::printf("Memory per engine: %.0f MB of heap\n", tas() - avant);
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
        const banc::Temps& lu = r->second;
        const banc::Temps& prepare = temps[{"prepare", cle.second}];
        const banc::Temps& entiere = temps[{"entiere", cle.second}];
        const auto ms = [](banc::Mesure m) { return banc::ecrire(m, 0, "ms"); };
        std::printf("Text recognition of a 1920x1080 page on %d cores: command line (OMP_THREAD_LIMIT=1) cold %s, "
                    "warm %s; recogniser cold %s (ratio %s, target <= 1.0), warm %s (ratio %s, target <= 1.0%s); "
                    "readied ahead, first reading %s; page read whole on one thread cold %s (target: recogniser cold "
                    "no slower), warm %s\n",
                    cle.second, ms(ligne.froid).c_str(), ms(ligne.chaud).c_str(), ms(lu.froid).c_str(),
                    banc::ecrire(banc::rapport(lu.froid, ligne.chaud), 2).c_str(), ms(lu.chaud).c_str(),
                    banc::ecrire(banc::rapport(lu.chaud, ligne.chaud), 2).c_str(),
                    cle.second >= 8 ? ", and < 2000 ms" : "", ms(prepare.froid).c_str(), ms(entiere.froid).c_str(),
                    ms(entiere.chaud).c_str());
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
    // Only its first reading tells something.
    banc::deuxFois("Ocr_1920x1080_Prepare", reconnaisseurPrepare,
                   [](benchmark::internal::Benchmark* b) { b->UseManualTime()->Iterations(1); });
    banc::deuxFois("Ocr_1920x1080_PageEntiere", pageEntiere, reglage);
    const int resultat = banc::executer(argc, argv);
    resume();
    memeLecture();
    memoireParMoteur();
    return resultat;
}

// Text recognition of a 1920 × 1080 capture full of text (a page in three
// columns under a title bar and a heading), French then English, by the
// assistant's recogniser against the tesseract command line on the same
// picture, in the same run (target: the recogniser no slower than the command
// line, ratio <= 1.0). The command line loads its models at every call; the
// recogniser loads them at its first reading ("froid") and keeps them
// ("chaud").
#include "Banc.h"
#include "Texte/ReconnaisseurTesseract.h"
#include "polices/PolicesEmbarquees.h"

#include <QGuiApplication>
#include <QPainter>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <cstdio>
#include <fcntl.h>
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

const QImage& capture()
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
        capture().save(c);
        return c;
    }();
    return chemin;
}

void ligneDeCommande(benchmark::State& etat)
{
    const QByteArray chemin = fichier().toLocal8Bit();
    banc::FroidChaud mesure(etat);
    for (auto _ : etat)
        mesure.mesurer([&] {
            const char* argv[] = {"tesseract", chemin.constData(), "stdout", "-l", "fra+eng", nullptr};
            posix_spawn_file_actions_t actions;
            posix_spawn_file_actions_init(&actions);
            posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
            posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
            pid_t pid = 0;
            if (posix_spawnp(&pid, "tesseract", &actions, nullptr, const_cast<char**>(argv), environ) == 0)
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
    ReconnaisseurTesseract tesseract;
    std::size_t lignes = 0;
    banc::FroidChaud mesure(etat);
    for (auto _ : etat)
        mesure.mesurer([&] { lignes = tesseract.lire(capture()).size(); });
    etat.counters["lignes"] = double(lignes);
}

}  // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const auto reglage = [](benchmark::internal::Benchmark* b) { b->UseManualTime()->Iterations(4); };
    banc::deuxFois("Ocr_1920x1080_LigneDeCommande", ligneDeCommande, reglage);
    banc::deuxFois("Ocr_1920x1080_Reconnaisseur", reconnaisseur, reglage);
    return banc::executer(argc, argv);
}

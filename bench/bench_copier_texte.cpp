// "Copier le texte" as the user meets it, on a real X display (run it under
// scripts/with-desktop): the running pravik-capture is shown a page of text
// over the whole screen (banc::pageDeTexte()), captures it with a click in
// its picker, and the bench clicks the panel's "Copier le texte" with
// xdotool, timing from the click until `xclip -o -selection clipboard` holds
// the page's text. Right before each click, the tesseract command line reads
// the same picture as a PNG, French then English (before the assistant
// starts, for the first click), at its best setting
// (OMP_THREAD_LIMIT=1: left to its OpenMP threads it spin-waits, and on a
// busy machine a page then takes minutes). The ratio of each pair is taken,
// and its median printed (target: at most 1.0). "Cold": the first click of
// an assistant just started, as soon as its panel shows; "warm": the next
// clicks in the same panel.
// Options: --boucles=N runs the whole bench beside N busy loops (none by
// default), niced by --boucles_nice=K (0 by default); --tours N starts the
// assistant N times (default 3), --chauds K clicks K more times in each panel
// (default 3).
#include "Accessibilite.h"
#include "Banc.h"
#include "PageDeTexte.h"
#include "ProgrammeBureau.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPainter>
#include <QProcess>
#include <QRasterWindow>
#include <QTemporaryDir>

#include <cstdio>
#include <optional>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using pravik::bureau::attendre;
using pravik::bureau::executer;

// The page over the whole screen, as a window of the bench.
class FenetrePage final : public QRasterWindow {
public:
    explicit FenetrePage(const QImage& page) : page_(page) {}

protected:
    void paintEvent(QPaintEvent*) override { QPainter(this).drawImage(0, 0, page_); }

private:
    const QImage page_;
};

// The milliseconds `travail` takes.
template <class Travail>
double millisecondes(Travail&& travail)
{
    QElapsedTimer chrono;
    chrono.start();
    travail();
    return double(chrono.nsecsElapsed()) / 1e6;
}

// The command line reading `png`, as the bench_ocr reference runs it.
double ligneDeCommande(const QString& png)
{
    QProcess tesseract;
    QProcessEnvironment environnement = QProcessEnvironment::systemEnvironment();
    environnement.insert(QStringLiteral("OMP_THREAD_LIMIT"), QStringLiteral("1"));
    tesseract.setProcessEnvironment(environnement);
    tesseract.setStandardOutputFile(QProcess::nullDevice());
    tesseract.setStandardErrorFile(QProcess::nullDevice());
    return millisecondes([&] {
        tesseract.start(QStringLiteral("tesseract"), {png, QStringLiteral("stdout"), QStringLiteral("-l"), QStringLiteral("fra+eng")});
        tesseract.waitForFinished(-1);
    });
}

QString pressePapiers()
{
    return executer(QStringLiteral("xclip"), {QStringLiteral("-o"), QStringLiteral("-selection"), QStringLiteral("clipboard")});
}

// Empties the clipboard: xclip holds an empty text until another program takes it.
void viderPressePapiers()
{
    QProcess xclip;
    xclip.start(QStringLiteral("xclip"), {QStringLiteral("-i"), QStringLiteral("-selection"), QStringLiteral("clipboard")});
    xclip.closeWriteChannel();
    xclip.waitForFinished(15000);
    attendre([] { return pressePapiers().isEmpty(); });
}

// One assistant, from its start to its end, and its panel on the page.
class Assistant {
public:
    explicit Assistant(pravik::bureau::Accessibilite& accessibilite) : accessibilite_(accessibilite)
    {
        processus_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        processus_.setStandardOutputFile(QProcess::nullDevice());
        processus_.start(QStringLiteral(PRAVIK_CAPTURE), {});
    }
    ~Assistant()
    {
        processus_.kill();
        processus_.waitForFinished(15000);
    }

    // Started, its hot key held (its icon is in the tray by then), then a
    // click in its picker: the panel on the whole screen's capture.
    bool capturerLEcran()
    {
        const bool pret = attendre([&] {
            return executer(QStringLiteral("dbus-send"),
                            {QStringLiteral("--session"), QStringLiteral("--print-reply"), QStringLiteral("--dest=org.freedesktop.DBus"),
                             QStringLiteral("/"), QStringLiteral("org.freedesktop.DBus.NameHasOwner"),
                             QStringLiteral("string:fr.tulza.pravik.capture")})
                .contains(QStringLiteral("boolean true"));
        }, 120) && attendre([] { return !fenetres(QStringLiteral("--classname"), QStringLiteral("pravik-capture")).isEmpty(); }, 120);
        if (!pret)
            return false;
        pravik::bureau::xdotool({QStringLiteral("key"), QStringLiteral("ctrl+shift+2")});
        if (!attendre([] { return !fenetres(QStringLiteral("--name"), QStringLiteral("^S.+lection de la capture$")).isEmpty(); }, 120))
            return false;
        // A click on the picker, made again while the picker has not yet taken it.
        return attendre([] {
            if (!fenetres(QStringLiteral("--name"), QStringLiteral("^Capture$")).isEmpty())
                return true;
            pravik::bureau::cliquer({960, 540});
            return attendre([] { return !fenetres(QStringLiteral("--name"), QStringLiteral("^Capture$")).isEmpty(); }, 5);
        }, 120);
    }

    // "Copier le texte" where a screen reader finds it; empty while not shown.
    QRect bouton()
    {
        QRect cadre;
        attendre([&] {
            const std::optional<pravik::bureau::Element> lu = accessibilite_.programme(processus_.processId());
            const pravik::bureau::Element* trouve = lu ? lu->trouver(QStringLiteral("Copier le texte")) : nullptr;
            cadre = trouve ? accessibilite_.cadre(*trouve) : QRect();
            return !cadre.isEmpty();
        }, 120);
        return cadre;
    }

private:
    static QStringList fenetres(const QString& critere, const QString& valeur)
    {
        return pravik::bureau::chercherFenetres({QStringLiteral("--onlyvisible"), critere, valeur});
    }

    pravik::bureau::Accessibilite& accessibilite_;
    QProcess processus_;
};

// A click on `bouton`, until the clipboard holds the page's text: its
// milliseconds; none when it never did.
std::optional<double> copierLeTexte(const QRect& bouton)
{
    viderPressePapiers();
    const QString entete = banc::enteteDeLaPage().section(QLatin1Char(' '), 0, 3);
    bool lu = false;
    const double ms = millisecondes([&] {
        pravik::bureau::cliquer(bouton.center());
        lu = attendre([&] { return pressePapiers().contains(entete); }, 600);
    });
    return lu ? std::optional(ms) : std::nullopt;
}

// The pairs of a kind of click: the button's time and the command line's.
struct Paires {
    std::vector<double> bouton, ligne, rapports;
    void ajouter(double b, double l)
    {
        bouton.push_back(b);
        ligne.push_back(l);
        rapports.push_back(b / l);
    }
};

banc::Mesure mediane(const std::vector<double>& v)
{
    return v.empty() ? banc::Mesure() : banc::Mesure(banc::mediane(v));
}

void resumer(const char* genre, const Paires& p, banc::Occupation occupation)
{
    const std::string condition = banc::condition(occupation);
    std::printf("\"Copier le texte\" on a 1920x1080 page, %s, %s: button (click to clipboard) %s, command line "
                "(OMP_THREAD_LIMIT=1) on the same PNG right before it %s, ratio of the pairs %s (target <= 1.0), "
                "%zu pairs\n",
                genre, condition.c_str(), banc::ecrire(mediane(p.bouton), 0, "ms").c_str(),
                banc::ecrire(mediane(p.ligne), 0, "ms").c_str(), banc::ecrire(mediane(p.rapports), 2).c_str(),
                p.rapports.size());
}

int entier(const QStringList& arguments, const QString& option, int defaut)
{
    const qsizetype i = arguments.indexOf(option);
    return i >= 0 && i + 1 < arguments.size() ? arguments[i + 1].toInt() : defaut;
}

}  // namespace

int main(int argc, char** argv)
{
    // The whole bench runs in one condition: beside busy loops only when asked for.
    const banc::Occupation occupation = banc::lireOccupation(argc, argv, 0);
    QApplication app(argc, argv);
    const QStringList arguments = QApplication::arguments();
    const int tours = entier(arguments, QStringLiteral("--tours"), 3);
    const int chauds = entier(arguments, QStringLiteral("--chauds"), 3);

    const QImage image = banc::pageDeTexte();
    QTemporaryDir dossier;
    const QString png = dossier.filePath(QStringLiteral("page.png"));
    image.save(png);
    FenetrePage page(image);
    page.setFlags(Qt::FramelessWindowHint);
    page.setGeometry(pravik::bureau::ecranDuBureau);
    page.show();
    attendre([&] { return page.isExposed(); });
    QTest::qWait(500);  // painted before any photo of the screen

    pravik::bureau::Accessibilite accessibilite;  // before the assistant starts, as a screen reader is
    const std::optional<banc::BouclesOccupees> boucles =
        occupation.boucles > 0 ? std::optional<banc::BouclesOccupees>(std::in_place, occupation.boucles, occupation.nice)
                               : std::nullopt;
    Paires froides, chaudes;
    for (int tour = 0; tour < tours; ++tour) {
        // Before the assistant starts: it readies its engines once its panel shows.
        double ligne = ligneDeCommande(png);
        Assistant assistant(accessibilite);
        if (!assistant.capturerLEcran()) {
            std::fprintf(stderr, "round %d: no panel on the screen's capture\n", tour);
            continue;
        }
        const QRect bouton = assistant.bouton();
        if (bouton.isEmpty()) {
            std::fprintf(stderr, "round %d: no \"Copier le texte\" in the panel\n", tour);
            continue;
        }
        for (int clic = 0; clic <= chauds; ++clic) {
            if (clic > 0)
                ligne = ligneDeCommande(png);
            const std::optional<double> lu = copierLeTexte(bouton);
            if (!lu) {
                std::fprintf(stderr, "round %d, click %d: the clipboard never held the page's text\n", tour, clic);
                break;
            }
            std::printf("round %d, click %d (%s): button %.0f ms, command line %.0f ms\n", tour, clic,
                        clic == 0 ? "cold" : "warm", *lu, ligne);
            std::fflush(stdout);
            (clic == 0 ? froides : chaudes).ajouter(*lu, ligne);
        }
    }
    resumer("cold", froides, occupation);
    resumer("warm", chaudes, occupation);
    return froides.rapports.empty() || chaudes.rapports.empty() ? 1 : 0;
}

#pragma once

// What the tests of the real programs on the test desktop share: running a
// command, driving windows with xdotool, waiting for a condition with a
// generous bound, reading back a package, and the program itself, ended when
// the test ends.
#include <QColor>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QRect>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <qtestsupport_core.h>

#include <functional>
#include <memory>
#include <vector>

#include "engine/modele/Pravik.h"
#include "engine/paquet/Enveloppe.h"

namespace pravik::bureau {

// The one screen of the test desktop (scripts/with-desktop).
inline const QRect ecranDuBureau(0, 0, 1920, 1080);

// A tool of the test desktop answers at once on a quiet machine and may take
// tens of seconds on a loaded one: the bound is for the latter.
inline QString executer(const QString& programme, const QStringList& arguments, int ms = 120000)
{
    QProcess p;
    p.start(programme, arguments);
    p.waitForFinished(ms);
    return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
}

inline QString xdotool(const QStringList& arguments) { return executer(QStringLiteral("xdotool"), arguments); }

// The windows the window manager manages, bottom to top, as it lists them on
// the root window (in decimal, as xdotool names windows).
inline QStringList empilement()
{
    const QString liste = executer(QStringLiteral("xprop"), {QStringLiteral("-root"), QStringLiteral("-notype"),
                                                            QStringLiteral("_NET_CLIENT_LIST_STACKING")});
    QStringList fenetres;
    static const QRegularExpression id(QStringLiteral("0x[0-9a-f]+"));
    for (const QRegularExpressionMatch& m : id.globalMatch(liste))
        fenetres << QString::number(m.captured().toULongLong(nullptr, 16));
    return fenetres;
}

// Waits, handling events, never longer than the bound, until `condition` holds.
inline bool attendre(const std::function<bool()>& condition, int secondes = 60)
{
    return QTest::qWaitFor(condition, secondes * 1000);
}

// The windows xdotool's search finds with `criteres`. It gives up at an X
// error, as when a window goes while it reads the window list, and then finds
// nothing: the search is made again.
inline QStringList chercherFenetres(const QStringList& criteres)
{
    for (int essai = 0; essai < 20; ++essai) {
        QProcess p;
        p.start(QStringLiteral("xdotool"), QStringList{QStringLiteral("search")} + criteres);
        p.waitForFinished(30000);
        if (!p.readAllStandardError().contains("X Error"))
            return QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }
    return {};
}

// The visible windows whose title matches `motif`.
inline QStringList fenetres(const QString& motif)
{
    return chercherFenetres({QStringLiteral("--onlyvisible"), QStringLiteral("--name"), motif});
}

// The first visible window whose title matches `motif`.
inline QString attendreFenetre(const QString& motif)
{
    QString id;
    attendre([&] {
        const QStringList trouvees = fenetres(motif);
        id = trouvees.value(0);
        return !id.isEmpty();
    });
    return id;
}

// Whether `fenetre` is mapped, its ancestors too: on the screen, able to take
// the keyboard.
inline bool affichee(const QString& fenetre)
{
    return executer(QStringLiteral("xwininfo"), {QStringLiteral("-id"), fenetre}).contains(QLatin1String("IsViewable"));
}

// Brings `fenetre` to the front and waits until it shows and holds the
// keyboard focus: keys pressed before then go to another window and are lost.
// False when it never did (say, a modal dialog keeps the focus).
inline bool activer(const QString& fenetre)
{
    return !fenetre.isEmpty() && attendre([&] {
        if (!affichee(fenetre))
            return false;
        if (xdotool({QStringLiteral("getwindowfocus")}) == fenetre)
            return true;
        xdotool({QStringLiteral("windowactivate"), fenetre});
        return false;
    });
}

// Presses `touches` one after the other in `fenetre`, once it holds the keyboard.
inline bool touches(const QString& fenetre, const QStringList& noms)
{
    if (!activer(fenetre))
        return false;
    for (const QString& touche : noms)
        xdotool({QStringLiteral("key"), touche});
    return true;
}

// Presses `noms` in `fenetre` until `effet` holds, at most three times.
// Only for keys whose repeat does no harm (saving, quitting, copying): a
// program still busy elsewhere, or still opening its document, may take a
// while to answer or let keys go by, and they are sent again only when their
// effect has not shown for a long time.
inline bool insister(const QString& fenetre, const QStringList& noms, const std::function<bool()>& effet)
{
    for (int essai = 0; essai < 3; ++essai) {
        if (effet())
            return true;
        touches(fenetre, noms);
        if (attendre(effet, 30))
            return true;
    }
    return false;
}

inline bool insister(const QString& fenetre, const QString& touche, const std::function<bool()>& effet)
{
    return insister(fenetre, QStringList{touche}, effet);
}

// A program started without a file greets with the home window: Return there
// makes a new sheet. The new sheet's window; empty when either never showed.
inline QString nouvelleFeuilleDepuisAccueil()
{
    const QString accueil = attendreFenetre(QStringLiteral("^Bienvenue$"));
    if (accueil.isEmpty() || !touches(accueil, {QStringLiteral("Return")}))
        return {};
    return attendreFenetre(QStringLiteral("^Sans titre"));
}

// Where a window's content stands on the screen. (xdotool's own geometry
// counts the window manager's frame twice.)
inline QRect cadreFenetre(const QString& fenetre)
{
    const QStringList lignes =
        executer(QStringLiteral("xwininfo"), {QStringLiteral("-id"), fenetre}).split(QLatin1Char('\n'));
    const auto valeur = [&](const char* cle) {
        for (const QString& ligne : lignes)
            if (ligne.trimmed().startsWith(QLatin1String(cle)))
                return ligne.section(QLatin1Char(':'), 1).trimmed().toInt();
        return 0;
    };
    return {valeur("Absolute upper-left X"), valeur("Absolute upper-left Y"), valeur("Width"), valeur("Height")};
}

// A click of the first button at `point` on the screen.
inline void cliquer(QPoint point)
{
    xdotool({QStringLiteral("mousemove"), QString::number(point.x()), QString::number(point.y()),
             QStringLiteral("click"), QStringLiteral("1")});
}

// Drags with the first button through `points`, in screen coordinates.
inline void glisser(const std::vector<QPoint>& points)
{
    QStringList arguments;
    for (std::size_t i = 0; i < points.size(); ++i) {
        arguments << QStringLiteral("mousemove") << QString::number(points[i].x()) << QString::number(points[i].y());
        if (i == 0)
            arguments << QStringLiteral("mousedown") << QStringLiteral("1");
    }
    arguments << QStringLiteral("mouseup") << QStringLiteral("1");
    xdotool(arguments);
}

// In the save dialog that Ctrl+S opens over `fenetre`, types `chemin`; false
// when no dialog came or it never took the keyboard.
inline bool enregistrerSous(const QString& fenetre, const QString& chemin)
{
    const QString motif = QStringLiteral("^Enregistrer");
    if (!insister(fenetre, QStringLiteral("ctrl+s"), [&] { return !fenetres(motif).isEmpty(); }))
        return false;
    const QString dialogue = attendreFenetre(motif);
    if (!touches(dialogue, {QStringLiteral("ctrl+a")}))
        return false;
    xdotool({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("15"), chemin});
    // A file name's completions may still be showing when Return comes, and
    // take it: the dialog then waits for another.
    return insister(dialogue, QStringLiteral("Return"), [&] { return fenetres(motif).isEmpty(); });
}

// The command that writes the screen as the X server shows it to `sortie`
// (an ImageMagick name: "png:-", "png:/…/a.png"): the root window's pixels,
// read at once. Not xwd: it reads apart each window whose colormap is not the
// screen's, as Qt gives every window one of its own, and shows a window over
// another of the same program black where the screen shows it painted.
inline QString commandeEcran(const QString& sortie)
{
    return QStringLiteral("import -silent -window root %1").arg(sortie);
}

// The screen as it shows now.
inline QImage ecran()
{
    QTemporaryDir dossier;
    const QString fichier = dossier.filePath(QStringLiteral("ecran.png"));
    executer(QStringLiteral("sh"), {QStringLiteral("-c"), commandeEcran(QStringLiteral("png:") + fichier)});
    return QImage(fichier);
}

// The whole screen, as a PNG in `dossier`.
inline void photographier(const QString& dossier, const QString& nom)
{
    executer(QStringLiteral("sh"), {QStringLiteral("-c"), commandeEcran(QStringLiteral("png:%1/%2.png").arg(dossier, nom))});
}

inline QByteArray lire(const QString& chemin)
{
    QFile f(chemin);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The drawing of the package at `chemin`, as the program wrote it; none when unreadable.
inline std::unique_ptr<moteur::Pravik> lirePaquet(const QString& chemin)
{
    auto enveloppe = moteur::Enveloppe::lire(chemin);
    if (!enveloppe)
        return nullptr;
    auto pravik = moteur::Pravik::lire(enveloppe->enveloppe);
    return pravik ? std::move(*pravik) : nullptr;
}

// Runs a program, in `dossier` when one is given; at the end, makes sure it is gone.
struct Programme {
    Programme(const QString& programme, const QStringList& arguments, const QString& dossier = {})
    {
        processus.setProcessChannelMode(QProcess::ForwardedChannels);
        processus.setWorkingDirectory(dossier);
        processus.start(programme, arguments);
    }
    ~Programme()
    {
        if (processus.state() != QProcess::NotRunning) {
            processus.kill();
            processus.waitForFinished(10000);
        }
    }
    // Ctrl+Q in `fenetre`; whether the program then ended well.
    bool quitter(const QString& fenetre)
    {
        const bool fini = insister(fenetre, QStringLiteral("ctrl+q"),
                                   [&] { return processus.state() == QProcess::NotRunning; });
        return fini && processus.exitStatus() == QProcess::NormalExit && processus.exitCode() == 0;
    }
    // Ended of itself within the bound, with this exit code.
    bool finit(int code = 0) { return processus.waitForFinished(60000) && processus.exitCode() == code; }
    QProcess processus;
};

}  // namespace pravik::bureau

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
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <qtestsupport_core.h>

#include <functional>
#include <memory>

#include "modele/Pravik.h"
#include "paquet/Enveloppe.h"

namespace bureau {

inline QString executer(const QString& programme, const QStringList& arguments)
{
    QProcess p;
    p.start(programme, arguments);
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
}

inline QString xdotool(const QStringList& arguments) { return executer(QStringLiteral("xdotool"), arguments); }

// Waits, handling events, never longer than the bound, until `condition` holds.
inline bool attendre(const std::function<bool()>& condition, int secondes = 60)
{
    return QTest::qWaitFor(condition, secondes * 1000);
}

// The visible windows whose title matches `motif`.
inline QStringList fenetres(const QString& motif)
{
    return xdotool({QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--name"), motif})
        .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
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

// A program started without a file greets with the home window: Return there
// makes a new sheet. The new sheet's window; empty when either never showed.
inline QString nouvelleFeuilleDepuisAccueil()
{
    const QString accueil = attendreFenetre(QStringLiteral("^Bienvenue$"));
    if (accueil.isEmpty())
        return {};
    xdotool({QStringLiteral("windowactivate"), QStringLiteral("--sync"), accueil});
    xdotool({QStringLiteral("key"), QStringLiteral("Return")});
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

// In the save dialog that Ctrl+S opens over `fenetre`, types `chemin`; false
// when no dialog came.
inline bool enregistrerSous(const QString& fenetre, const QString& chemin)
{
    xdotool({QStringLiteral("windowactivate"), QStringLiteral("--sync"), fenetre});
    xdotool({QStringLiteral("key"), QStringLiteral("ctrl+s")});
    const QString dialogue = attendreFenetre(QStringLiteral("^Enregistrer"));
    if (dialogue.isEmpty())
        return false;
    xdotool({QStringLiteral("windowactivate"), QStringLiteral("--sync"), dialogue});
    xdotool({QStringLiteral("key"), QStringLiteral("ctrl+a")});
    xdotool({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("15"), chemin});
    xdotool({QStringLiteral("key"), QStringLiteral("Return")});
    return true;
}

// The screen as it shows now.
inline QImage ecran()
{
    QTemporaryDir dossier;
    const QString fichier = dossier.filePath(QStringLiteral("ecran.png"));
    executer(QStringLiteral("sh"), {QStringLiteral("-c"), QStringLiteral("xwd -root -silent | convert xwd:- png:%1").arg(fichier)});
    return QImage(fichier);
}

// The whole screen, as a PNG in `dossier`.
inline void photographier(const QString& dossier, const QString& nom)
{
    executer(QStringLiteral("sh"), {QStringLiteral("-c"),
                                    QStringLiteral("xwd -root -silent | convert xwd:- png:%1/%2.png").arg(dossier, nom)});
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

// Runs a program; at the end, makes sure it is gone.
struct Programme {
    Programme(const QString& programme, const QStringList& arguments)
    {
        processus.setProcessChannelMode(QProcess::ForwardedChannels);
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
        xdotool({QStringLiteral("windowactivate"), QStringLiteral("--sync"), fenetre});
        xdotool({QStringLiteral("key"), QStringLiteral("ctrl+q")});
        return processus.waitForFinished(30000) && processus.exitCode() == 0;
    }
    // Ended of itself within the bound, with this exit code.
    bool finit(int code = 0) { return processus.waitForFinished(30000) && processus.exitCode() == code; }
    QProcess processus;
};

}  // namespace bureau

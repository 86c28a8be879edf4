#pragma once

// What the tests on the test desktop share: waiting for a condition with a
// generous bound, the screen as `xwd` reads it, and plain windows of another
// program at known places.
#include <QImage>
#include <QProcess>
#include <qtestsupport_core.h>

#include <functional>
#include <optional>

// Waits, handling events, until `condition` holds, for at most `ms`: a
// generous bound, as a busy machine can take long to start a program.
inline bool attendre(const std::function<bool()>& condition, int ms = 60000)
{
    return QTest::qWaitFor(condition, ms);
}

// The whole screen as the X server holds it, read from outside.
inline QImage racine()
{
    QProcess xwd;
    xwd.start(QStringLiteral("sh"), {QStringLiteral("-c"), QStringLiteral("xwd -root -silent | convert xwd:- png:-")});
    xwd.waitForFinished(15000);
    return QImage::fromData(xwd.readAllStandardOutput(), "PNG").convertToFormat(QImage::Format_RGB32);
}

// An xlogo window of one plain colour at a known place, ended by its PID.
class Logo {
public:
    Logo(const QString& titre, const QString& couleur, const QString& geometrie)
    {
        p_.start(QStringLiteral("xlogo"), {QStringLiteral("-title"), titre, QStringLiteral("-bg"), couleur, QStringLiteral("-fg"),
                                           couleur, QStringLiteral("-geometry"), geometrie});
        p_.waitForStarted(15000);
    }
    ~Logo()
    {
        p_.kill();
        p_.waitForFinished(15000);
    }

private:
    QProcess p_;
};

// Red below, blue above it and over its lower right part, each 400 × 300.
// Blue starts once red is on the screen, so that it is stacked above.
struct DeuxLogos {
    std::optional<Logo> rouge, bleu;

    DeuxLogos()
    {
        rouge.emplace(QStringLiteral("Rouge"), QStringLiteral("#ff0000"), QStringLiteral("400x300+100+100"));
        attendre([] { return racine().pixel(150, 150) == qRgb(255, 0, 0); });
        bleu.emplace(QStringLiteral("Bleu"), QStringLiteral("#0000ff"), QStringLiteral("400x300+300+250"));
    }
    // Both painted on the screen.
    static bool affiches()
    {
        const QImage r = racine();
        return !r.isNull() && r.pixel(150, 150) == qRgb(255, 0, 0) && r.pixel(450, 500) == qRgb(0, 0, 255);
    }
};

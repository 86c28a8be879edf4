#pragma once

// A session bus of a test's own that knows only the ".service" files of one
// folder (the build tree's): a call sent to it must start the program. Ended
// by its PID with the test.
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <qtestsupport_core.h>

class BusPrive {
public:
    explicit BusPrive(const QString& services)
        : adresse_(QStringLiteral("unix:path=%1/bus").arg(dossier_.path()))
    {
        QFile config(dossier_.filePath(QStringLiteral("bus.conf")));
        if (!config.open(QIODevice::WriteOnly))
            return;
        config.write(QStringLiteral("<busconfig><type>session</type><listen>%1</listen><servicedir>%2</servicedir>"
                                    "<policy context=\"default\"><allow send_destination=\"*\" eavesdrop=\"true\"/>"
                                    "<allow eavesdrop=\"true\"/><allow own=\"*\"/>"
                                    "</policy></busconfig>")
                         .arg(adresse_, services)
                         .toUtf8());
        config.close();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), adresse_);  // what started programs connect to
        bus_.setProcessEnvironment(env);
        bus_.start(QStringLiteral("dbus-daemon"), {QStringLiteral("--nofork"), QStringLiteral("--config-file=") + config.fileName()});
        // pret() tells whether it came.
        (void)QTest::qWaitFor([this] { return QFile::exists(dossier_.filePath(QStringLiteral("bus"))); }, 30000);
    }
    ~BusPrive()
    {
        bus_.terminate();
        bus_.waitForFinished(15000);
    }

    bool pret() const { return QFile::exists(dossier_.filePath(QStringLiteral("bus"))); }
    // For programs started by the test, and for dbus-send.
    const QString& adresse() const { return adresse_; }
    QString option() const { return QStringLiteral("--bus=") + adresse_; }

private:
    QTemporaryDir dossier_;
    QString adresse_;
    QProcess bus_;
};

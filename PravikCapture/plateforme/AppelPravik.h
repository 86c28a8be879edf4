#pragma once

#include <QDBusError>
#include <QDBusMessage>
#include <QObject>
#include <QString>

class QDBusServiceWatcher;

namespace capture {

// A call to the drawing program on the session bus, which starts the program
// when it is not running. The bus starts it through its ".service" file; a
// program that is not installed (run from its build) has none there, and the
// bus only answers that nobody serves its name. The assistant then starts
// the program itself, the one installed beside it or else the one of its own
// build, and sends the call again once the program has taken its name.
class AppelPravik final : public QObject {
    Q_OBJECT
public:
    // Sends `appel` at once. The object tells the outcome once, with fini(),
    // then deletes itself.
    AppelPravik(const QDBusMessage& appel, QObject* parent);

signals:
    // The program's answer: no error (QDBusError::isValid() false) when it
    // took the call. When the program could not be started, the bus's refusal.
    void fini(const QDBusError& erreur);

private:
    // The drawing program the assistant starts: the one beside it, else the
    // one where its build puts it, both found from the assistant's own
    // location; empty when neither is there.
    static QString programme();
    void envoyer();
    void lancer(const QDBusError& refus);
    void terminer(const QDBusError& erreur);
    // Stops waiting for the program's name; false when no wait was on.
    bool cesserVeille();

    QDBusMessage appel_;
    bool lance_ = false;  // the program was started here once: a second refusal is final
    QDBusServiceWatcher* veille_ = nullptr;  // for the name of the program started here
};

}  // namespace capture

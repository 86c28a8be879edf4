#pragma once

#include <QObject>
#include <QString>

namespace pravik {

// How the drawing program keeps the capture assistant ready and asks it for
// a capture. The assistant starts with the session through an XDG autostart
// entry; the request is the assistant's Capturer() call on the session bus,
// which starts it when it is not running.
namespace lienAssistant {

// The autostart entry of the assistant, in the user's autostart folder.
QString fichierDemarrage();

// The value of the entry's Exec key that starts `programme`, quoted and
// escaped so that any path reads back as itself.
QString ligneExec(QString programme);

// The entry is there and not hidden by the desktop's settings.
bool assistantActif();

// Tells every window's toggle the state after each switch, from whichever
// window or at launch, as assistantActif() reports it then.
class Etat : public QObject {
    Q_OBJECT
public:
    static Etat& partage();
signals:
    void change(bool actif);
};

// Writes (true) or removes (false) the autostart entry; switching on also
// starts the assistant now. On success, remembers the user's choice in
// "assistantCoupe"; on failure, logs "Assistant de capture : …" and keeps
// the former choice. Whether it succeeded; Etat tells the outcome either way.
bool activerAssistant(bool actif);

// At launch: the assistant comes back unless the user switched it off, with
// the toggle or in the desktop's start-up settings.
void verifierAuLancement();

// Asks the assistant for a capture without waiting; when the bus can neither
// reach nor start it, a notice says so.
void demanderCapture();

}  // namespace lienAssistant

}  // namespace pravik

#pragma once

#include <QString>

// How the main application asks the capture assistant for a capture: the
// method Capturer() of the assistant's name on the session bus. The call
// carries nothing and answers nothing; the bus starts the assistant through its
// ".service" file when it is not running.
namespace pravik::busCapture {
inline const QString service = QStringLiteral("fr.tulza.pravik.capture");
inline const QString chemin = QStringLiteral("/fr/tulza/pravik/capture");
inline const QString interface = QStringLiteral("fr.tulza.pravik.capture");
inline const QString methode = QStringLiteral("Capturer");
}  // namespace pravik::busCapture

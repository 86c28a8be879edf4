#pragma once

#include <QString>

// How other programs reach the running drawing program on the session bus.
// It owns the name below and serves the desktop's standard application
// interface (Activate, Open with URIs, ActivateAction), so a second launch, the
// file manager and URL handlers all end up in the one running instance; the bus
// starts the program through its ".service" file when it is not running.
// The capture assistant hands a drawing over through OuvrirCopie(s chemin,
// s jeton): the package at chemin is read into a new untitled document, never
// bound to that file, which the sender may delete afterwards. jeton names the
// hand-off: a second request with the same one, while its document is open,
// only brings that document forward.
namespace pravik::busPravik {
inline const QString service = QStringLiteral("fr.tulza.pravik");
inline const QString chemin = QStringLiteral("/fr/tulza/pravik");
inline const QString interfaceApplication = QStringLiteral("org.freedesktop.Application");
inline const QString interfaceDocuments = QStringLiteral("fr.tulza.pravik.Documents");
inline const QString methodeOuvrirCopie = QStringLiteral("OuvrirCopie");
}  // namespace pravik::busPravik

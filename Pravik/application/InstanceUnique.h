#pragma once

#include <memory>

#include "Pravik/application/PravikApp.h"
#include "Pravik/partage/OuvertureInstance.h"

namespace pravik {

// One drawing program per session: the first launch owns the program's name
// on the session bus and serves there the desktop's application interface and
// the hand-off of the capture assistant; a later launch hands its request to
// that one and exits.
class InstanceUnique {
public:

    InstanceUnique();
    ~InstanceUnique();

    // Serves the objects, then claims the name, so that a call queued by the
    // bus while it started the program is answered as soon as the name is ours.
    OuvertureInstance ouvrir();
    // Sends a launch's request to the running program: Open with the files and
    // tool requests as URIs, or Activate when it has none. Needs no
    // application object, so that a launch that only hands its request over
    // never connects to the display nor loads what windows need. The bus is
    // never asked to start the program for it: the launch is that program.
    enum class Transmission {
        transmise,  // the running program took it
        sansProgramme,  // no program owns the name, or there is no session bus
        refusee,  // the program did not answer, or refused the request
    };
    static Transmission transmettre(const PravikApp::Demande& demande);

private:
    class Objet;
    std::unique_ptr<Objet> objet_;
};

}  // namespace pravik

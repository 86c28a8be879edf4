#include "Pravik/documents/FileFichiers.h"

#include <QThreadPool>
#include <algorithm>

#include "engine/socle/Parallele.h"

namespace pravik {

QThreadPool& fileFichiers()
{
    // A save and an opening may run at once, each spreading its own work
    // over the cores through the engine: two threads at the least.
    // Ends with the program, once what runs on it is done, as Qt's own pool.
    struct File : QThreadPool {
        File() { setMaxThreadCount(std::max(2, moteur::coeursDisponibles())); }
    };
    static File file;
    return file;
}

}  // namespace pravik

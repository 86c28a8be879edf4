// libFuzzer target of the package reader: any folder contents must give a
// drawing or an error, never a crash, an overflow or an allocation past the
// limits.
#include <QGuiApplication>
#include <cstddef>
#include <cstdint>

#include "PaquetAplati.h"
#include "engine/modele/Pravik.h"

namespace {

void silence(QtMsgType, const QMessageLogContext&, const QString&) {}

// Small enough that one input reads in milliseconds under the sanitizer.
constexpr moteur::LimitesDecodage limites{.coteMax = 2048, .pixelsMax = 1024 * 1024, .pixelsEnTout = 16 * 1024 * 1024};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    qInstallMessageHandler(silence);
    static QGuiApplication application(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* donnees, std::size_t taille)
{
    const QByteArray octets(reinterpret_cast<const char*>(donnees), qsizetype(taille));
    (void)moteur::Pravik::lire(moteur::fuzz::deplier(octets), limites);
    return 0;
}

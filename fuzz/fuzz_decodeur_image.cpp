// libFuzzer target of the image decoder: any bytes must give an image or an
// error, never a crash, an overflow or an allocation past the limits.
#include <QByteArray>
#include <QtGlobal>
#include <cstddef>
#include <cstdint>

#include "engine/fichiers/CodecImage.h"

namespace {

// Qt's readers log every damaged header; thousands a second drown the
// fuzzer's own report.
void silence(QtMsgType, const QMessageLogContext&, const QString&) {}

// Small enough that one input decodes in milliseconds under the sanitizer.
constexpr moteur::LimitesDecodage limites{.coteMax = 4096, .pixelsMax = 2048 * 2048};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    qInstallMessageHandler(silence);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* donnees, std::size_t taille)
{
    const QByteArray octets = QByteArray::fromRawData(reinterpret_cast<const char*>(donnees), qsizetype(taille));
    (void)moteur::CodecImage::image(octets, limites);
    return 0;
}

#include "Texte/ReconnaisseurTesseract.h"

#include <tesseract/baseapi.h>
#include <tesseract/resultiterator.h>

#include <dlfcn.h>

namespace capture {

namespace {

// Keeps the engine's parallel loops on the calling thread. Tesseract's
// OpenMP teams spin-wait between loops: on a busy machine they crawl against
// each other and everything else, a page then takes ten to twenty times its
// work. Its environment variables are read when the runtime is loaded,
// before main, so the limit is set on the reading thread itself, through
// whichever runtime the engine was built with (none: nothing to do).
void lectureSurCeFil()
{
    using Reglage = void (*)(int);
    static const auto niveauxActifsMax = reinterpret_cast<Reglage>(dlsym(RTLD_DEFAULT, "omp_set_max_active_levels"));
    if (niveauxActifsMax)
        niveauxActifsMax(0);  // no parallel region is active: each runs on its one thread
}

// One word at the iterator, its box turned from the picture's rows (top down)
// to drawing pixels (y up).
MotLu motCourant(const tesseract::ResultIterator& it, int hauteur)
{
    const std::unique_ptr<char[]> texte(it.GetUTF8Text(tesseract::RIL_WORD));
    int gauche = 0, haut = 0, droite = 0, bas = 0;
    it.BoundingBox(tesseract::RIL_WORD, &gauche, &haut, &droite, &bas);
    return {QString::fromUtf8(texte.get()).trimmed(),
            QRectF(gauche, hauteur - bas, droite - gauche, bas - haut), double(it.Confidence(tesseract::RIL_WORD))};
}

}  // namespace

ReconnaisseurTesseract::ReconnaisseurTesseract(QString langues) : langues_(std::move(langues)) {}

ReconnaisseurTesseract::~ReconnaisseurTesseract() = default;

std::shared_ptr<ReconnaisseurTesseract> ReconnaisseurTesseract::partage()
{
    static const auto partage = std::make_shared<ReconnaisseurTesseract>();
    return partage;
}

tesseract::TessBaseAPI* ReconnaisseurTesseract::moteur()
{
    if (!essaye_) {
        essaye_ = true;
        auto api = std::make_unique<tesseract::TessBaseAPI>();
        if (api->Init(nullptr, langues_.toUtf8().constData(), tesseract::OEM_LSTM_ONLY) == 0) {
            // Whole-page layout analysis, as for a scanned page: captures
            // hold columns, menus and scattered labels.
            api->SetPageSegMode(tesseract::PSM_AUTO);
            api_ = std::move(api);
        }
    }
    return api_.get();
}

QImage ReconnaisseurTesseract::enGris(const QImage& image)
{
    const QImage source = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QImage gris(source.size(), QImage::Format_Grayscale8);
    for (int y = 0; y < source.height(); ++y) {
        const auto* pixels = reinterpret_cast<const QRgb*>(source.constScanLine(y));
        uchar* ligne = gris.scanLine(y);
        for (int x = 0; x < source.width(); ++x) {
            // Premultiplied over white: each channel plus the white left uncovered.
            const QRgb p = pixels[x];
            const int blanc = 255 - qAlpha(p);
            ligne[x] = uchar(((qRed(p) + blanc) * 77 + (qGreen(p) + blanc) * 150 + (qBlue(p) + blanc) * 29) >> 8);
        }
    }
    return gris;
}

std::vector<LigneLue> ReconnaisseurTesseract::lire(const QImage& image)
{
    if (image.isNull())
        return {};
    const QImage gris = enGris(image);
    const std::lock_guard garde(verrou_);
    tesseract::TessBaseAPI* api = moteur();
    if (!api)
        return {};
    lectureSurCeFil();
    api->SetImage(gris.constBits(), gris.width(), gris.height(), 1, int(gris.bytesPerLine()));
    // Screens have no physical resolution; this is the one Tesseract assumes.
    api->SetSourceResolution(70);
    std::vector<LigneLue> lignes;
    if (api->Recognize(nullptr) == 0) {
        const std::unique_ptr<tesseract::ResultIterator> it(api->GetIterator());
        if (it) {
            do {
                if (it->Empty(tesseract::RIL_TEXTLINE))
                    continue;
                std::vector<MotLu> mots;
                do {
                    if (MotLu mot = motCourant(*it, gris.height()); !mot.texte.isEmpty())
                        mots.push_back(std::move(mot));
                } while (!it->IsAtFinalElement(tesseract::RIL_TEXTLINE, tesseract::RIL_WORD) &&
                         it->Next(tesseract::RIL_WORD));
                if (!mots.empty())
                    lignes.emplace_back(std::move(mots));
            } while (it->Next(tesseract::RIL_TEXTLINE));
        }
    }
    api->Clear();
    return lignes;
}

}  // namespace capture

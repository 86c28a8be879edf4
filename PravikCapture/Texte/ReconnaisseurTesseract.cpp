#include "Texte/ReconnaisseurTesseract.h"

#include <leptonica/allheaders.h>
#include <tesseract/baseapi.h>
#include <tesseract/resultiterator.h>

#include <algorithm>
#include <atomic>
#include <dlfcn.h>
#include <numeric>

#include "plateforme/Parallele.h"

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

// The blank kept around a block cut out of the page, at most: enough for the
// engine to see the block as it sees it in the page (it pads lines before
// reading them).
constexpr int margeMax = 16;
// Below this much blank between two blocks, they are not cut apart.
constexpr int margeMin = 4;

struct PixDetruit {
    void operator()(Pix* pix) const { pixDestroy(&pix); }
};
using PixTenu = std::unique_ptr<Pix, PixDetruit>;

}  // namespace

// Tesseract's engine, whose thresholding can be imposed: a region of a page
// is read on the very pixels the thresholding of the whole page turned to
// ink. Thresholded apart, a region would get a threshold of its own (it is
// chosen from the histogram of what is read), and its words other edges.
class ReconnaisseurTesseract::Moteur final : public tesseract::TessBaseAPI {
public:
    // The ink of the next picture read, as large as it; none: the engine's own.
    void imposerSeuil(PixTenu seuil) { seuil_ = std::move(seuil); }

private:
    bool Threshold(Pix** pix) override
    {
        // The engine's own first: it also keeps the grey levels its lines are read from.
        if (!TessBaseAPI::Threshold(pix))
            return false;
        if (seuil_) {
            pixDestroy(pix);
            *pix = seuil_.release();
        }
        return true;
    }

    PixTenu seuil_;
};

namespace {

// An engine for French then English, whole-page layout analysis; nullptr
// when the languages cannot be loaded.
std::unique_ptr<ReconnaisseurTesseract::Moteur> nouveauMoteur(const QString& langues)
{
    auto api = std::make_unique<ReconnaisseurTesseract::Moteur>();
    if (api->Init(nullptr, langues.toUtf8().constData(), tesseract::OEM_LSTM_ONLY) != 0)
        return nullptr;
    // Whole-page layout analysis, as for a scanned page: captures hold
    // columns, menus and scattered labels.
    api->SetPageSegMode(tesseract::PSM_AUTO);
    return api;
}

// Gives `api` the part `zone` of `gris` to read, on the calling thread.
void poserImage(tesseract::TessBaseAPI& api, const QImage& gris, const QRect& zone)
{
    lectureSurCeFil();
    api.SetImage(gris.constBits() + zone.y() * gris.bytesPerLine() + zone.x(), zone.width(), zone.height(), 1,
                 int(gris.bytesPerLine()));
    // Screens have no physical resolution; this is the one Tesseract assumes.
    api.SetSourceResolution(70);
}

// One word at the iterator, its box moved by `origine` (where the part read
// lies in the picture) and turned from the picture's rows (top down) to
// drawing pixels (y up) in a picture `hauteur` rows high.
MotLu motCourant(const tesseract::ResultIterator& it, QPoint origine, int hauteur)
{
    const std::unique_ptr<char[]> texte(it.GetUTF8Text(tesseract::RIL_WORD));
    int gauche = 0, haut = 0, droite = 0, bas = 0;
    it.BoundingBox(tesseract::RIL_WORD, &gauche, &haut, &droite, &bas);
    return {QString::fromUtf8(texte.get()).trimmed(),
            QRectF(origine.x() + gauche, hauteur - origine.y() - bas, droite - gauche, bas - haut),
            double(it.Confidence(tesseract::RIL_WORD))};
}

// Recognises what poserImage() gave `api`, its lines in the engine's order;
// the boxes as motCourant() turns them. Leaves the engine cleared.
std::vector<LigneLue> reconnaitre(tesseract::TessBaseAPI& api, QPoint origine, int hauteur)
{
    std::vector<LigneLue> lignes;
    if (api.Recognize(nullptr) == 0) {
        const std::unique_ptr<tesseract::ResultIterator> it(api.GetIterator());
        if (it) {
            do {
                if (it->Empty(tesseract::RIL_TEXTLINE))
                    continue;
                std::vector<MotLu> mots;
                do {
                    if (MotLu mot = motCourant(*it, origine, hauteur); !mot.texte.isEmpty())
                        mots.push_back(std::move(mot));
                } while (!it->IsAtFinalElement(tesseract::RIL_TEXTLINE, tesseract::RIL_WORD) &&
                         it->Next(tesseract::RIL_WORD));
                if (!mots.empty())
                    lignes.emplace_back(std::move(mots));
            } while (it->Next(tesseract::RIL_TEXTLINE));
        }
    }
    api.Clear();
    return lignes;
}

// The part `region` of the page's ink `binaire`.
PixTenu decoupe(Pix* binaire, const QRect& region)
{
    BOX* boite = boxCreate(region.x(), region.y(), region.width(), region.height());
    PixTenu partie(pixClipRectangle(binaire, boite, nullptr));
    boxDestroy(&boite);
    return partie;
}

// A block the layout analysis found: its box, moved by where the part
// analysed lies in the page, and whether it holds text.
struct BlocTrouve {
    QRect boite;
    bool texte = false;
};

// The blocks the layout analysis of what poserImage() gave `api` finds.
std::vector<BlocTrouve> blocs(tesseract::TessBaseAPI& api, QPoint origine)
{
    std::vector<BlocTrouve> trouves;
    if (const std::unique_ptr<tesseract::PageIterator> it(api.AnalyseLayout()); it) {
        do {
            int gauche = 0, haut = 0, droite = 0, bas = 0;
            if (!it->BoundingBox(tesseract::RIL_BLOCK, &gauche, &haut, &droite, &bas))
                continue;
            trouves.push_back(
                {QRect(gauche, haut, droite - gauche, bas - haut).translated(origine), PTIsTextType(it->BlockType())});
        } while (it->Next(tesseract::RIL_BLOCK));
    }
    return trouves;
}

// The blank between two boxes: the larger of their horizontal and vertical
// gaps (negative when they overlap).
int ecart(const QRect& a, const QRect& b)
{
    return std::max(std::max(a.left(), b.left()) - std::min(a.right(), b.right()),
                    std::max(a.top(), b.top()) - std::min(a.bottom(), b.bottom())) - 1;
}

}  // namespace

// The page's engine and those that read regions, kept between readings.
struct ReconnaisseurTesseract::Moteurs {
    std::unique_ptr<Moteur> page;
    bool essaye = false;
    std::mutex verrou;  // over `libres`
    std::vector<std::unique_ptr<Moteur>> libres;
};

ReconnaisseurTesseract::ReconnaisseurTesseract(QString langues)
    : langues_(std::move(langues)), moteurs_(std::make_unique<Moteurs>())
{
}

ReconnaisseurTesseract::~ReconnaisseurTesseract() = default;

std::shared_ptr<ReconnaisseurTesseract> ReconnaisseurTesseract::partage()
{
    static const auto partage = std::make_shared<ReconnaisseurTesseract>();
    return partage;
}

ReconnaisseurTesseract::Moteur* ReconnaisseurTesseract::moteur()
{
    if (!moteurs_->essaye) {
        moteurs_->essaye = true;
        moteurs_->page = nouveauMoteur(langues_);
    }
    return moteurs_->page.get();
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

std::vector<LigneLue> ReconnaisseurTesseract::lireEnEntier(const QImage& image)
{
    if (image.isNull())
        return {};
    const QImage gris = enGris(image);
    const std::lock_guard garde(verrou_);
    Moteur* api = moteur();
    if (!api)
        return {};
    poserImage(*api, gris, gris.rect());
    return reconnaitre(*api, {}, gris.height());
}

std::vector<QRect> ReconnaisseurTesseract::regionsLues() const
{
    const std::lock_guard garde(verrou_);
    return regionsLues_;
}

std::vector<ReconnaisseurTesseract::Region> ReconnaisseurTesseract::regions(tesseract::TessBaseAPI& api,
                                                                           const QImage& gris)
{
    poserImage(api, gris, gris.rect());
    const std::vector<BlocTrouve> page = blocs(api, {});
    std::vector<Region> regions;
    for (const BlocTrouve& bloc : page) {
        if (!bloc.texte)
            continue;
        // Half the blank to the nearest block, so that no region holds ink of another.
        int marge = margeMax;
        for (const BlocTrouve& autre : page)
            if (&autre != &bloc)
                marge = std::min(marge, ecart(bloc.boite, autre.boite) / 2);
        if (marge < margeMin)
            return {};
        regions.push_back({bloc.boite, bloc.boite.adjusted(-marge, -marge, marge, marge) & gris.rect()});
    }
    if (regions.size() < 2)
        return {};
    return regions;
}

std::optional<std::vector<LigneLue>> ReconnaisseurTesseract::lireRegions(const QImage& gris,
                                                                         const std::vector<Region>& regions,
                                                                         Pix* binaire)
{
    const auto prendre = [this]() -> std::unique_ptr<Moteur> {
        {
            const std::lock_guard garde(moteurs_->verrou);
            if (!moteurs_->libres.empty()) {
                auto api = std::move(moteurs_->libres.back());
                moteurs_->libres.pop_back();
                return api;
            }
        }
        return nouveauMoteur(langues_);
    };
    const auto rendre = [this](std::unique_ptr<Moteur> api) {
        const std::lock_guard garde(moteurs_->verrou);
        moteurs_->libres.push_back(std::move(api));
    };
    // The largest regions first: the threads then end together.
    std::vector<int> ordre(regions.size());
    std::iota(ordre.begin(), ordre.end(), 0);
    std::stable_sort(ordre.begin(), ordre.end(), [&](int a, int b) {
        const auto aire = [&](int i) { return qint64(regions[i].zone.width()) * regions[i].zone.height(); };
        return aire(a) > aire(b);
    });
    std::vector<std::vector<LigneLue>> lues(regions.size());
    std::atomic<bool> enEntier = false;
    moteur::entrelacer(int(regions.size()), [&](int flux) {
        const Region& region = regions[ordre[std::size_t(flux)]];
        if (enEntier)
            return false;
        std::unique_ptr<Moteur> api = prendre();
        PixTenu seuil = decoupe(binaire, region.zone);
        if (!api || !seuil) {
            enEntier = true;
            return false;
        }
        poserImage(*api, gris, region.zone);
        api->imposerSeuil(std::move(seuil));
        // The region seen as the page saw it: its one block, where the page found it.
        const std::vector<BlocTrouve> trouves = blocs(*api, region.zone.topLeft());
        if (trouves.size() == 1 && trouves[0].boite == region.bloc && !enEntier)
            lues[std::size_t(&region - regions.data())] = reconnaitre(*api, region.zone.topLeft(), gris.height());
        else
            enEntier = true;
        api->Clear();
        api->imposerSeuil(nullptr);
        rendre(std::move(api));
        return false;
    });
    if (enEntier)
        return std::nullopt;
    std::vector<LigneLue> lignes;
    for (std::vector<LigneLue>& region : lues)
        lignes.insert(lignes.end(), std::make_move_iterator(region.begin()), std::make_move_iterator(region.end()));
    return lignes;
}

std::vector<LigneLue> ReconnaisseurTesseract::lire(const QImage& image)
{
    if (image.isNull())
        return {};
    const QImage gris = enGris(image);
    const std::lock_guard garde(verrou_);
    regionsLues_.clear();
    Moteur* api = moteur();
    if (!api)
        return {};
    if (const std::vector<Region> decoupe = regions(*api, gris); !decoupe.empty()) {
        const PixTenu binaire(api->GetThresholdedImage());
        if (binaire) {
            if (auto lignes = lireRegions(gris, decoupe, binaire.get())) {
                api->Clear();
                for (const Region& region : decoupe)
                    regionsLues_.push_back(region.zone);
                return std::move(*lignes);
            }
        }
    }
    // Read whole, on the layout just found.
    return reconnaitre(*api, {}, gris.height());
}

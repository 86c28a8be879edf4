#include "Texte/ReconnaisseurTesseract.h"

#include <leptonica/allheaders.h>
#include <tesseract/baseapi.h>
#include <tesseract/resultiterator.h>

#include <algorithm>
#include <atomic>
#include <dlfcn.h>
#include <numeric>

#include "plateforme/Parallele.h"
#include "temps/Clock.h"

#include <QCoreApplication>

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

// An engine for French then English, whole-page layout analysis, loaded on
// the calling thread alone; nullptr when the languages cannot be loaded.
std::unique_ptr<ReconnaisseurTesseract::Moteur> nouveauMoteur(const QString& langues)
{
    lectureSurCeFil();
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

// Recognises what poserImage() gave `api`, its lines in the engine's order,
// on the calling thread (which need not be the one that gave it); the boxes
// as motCourant() turns them. Leaves the engine cleared.
std::vector<LigneLue> reconnaitre(tesseract::TessBaseAPI& api, QPoint origine, int hauteur)
{
    lectureSurCeFil();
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
    std::mutex verrou;  // over what follows
    std::vector<std::unique_ptr<Moteur>> libres;
    int enService = 0;  // the regions' engines out of `libres`, reading
    double derniereLecture = 0;  // when one was last given back, by the interface's clock
};

ReconnaisseurTesseract::ReconnaisseurTesseract(QString langues)
    : langues_(std::move(langues)), moteurs_(std::make_unique<Moteurs>()), contexte_(std::make_unique<QObject>())
{
    if (QCoreApplication* application = QCoreApplication::instance())
        contexte_->moveToThread(application->thread());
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

int ReconnaisseurTesseract::moteursCharges() const
{
    const std::lock_guard garde(moteurs_->verrou);
    return (moteurs_->page ? 1 : 0) + int(moteurs_->libres.size()) + moteurs_->enService;
}

void ReconnaisseurTesseract::rendreMoteursPlusTard()
{
    // The clock's tasks run on the main thread, where they are asked for.
    QMetaObject::invokeMethod(contexte_.get(), [this] {
        socleva::Clock::current().after(gardeMoteurs, contexte_.get(), [this] {
            std::vector<std::unique_ptr<Moteur>> rendus;
            {
                const std::lock_guard garde(moteurs_->verrou);
                if (socleva::Clock::current().now() - moteurs_->derniereLecture >= gardeMoteurs)
                    rendus.swap(moteurs_->libres);
            }
        });
    });
}

std::unique_ptr<ReconnaisseurTesseract::Moteur> ReconnaisseurTesseract::prendreMoteur()
{
    {
        const std::lock_guard garde(moteurs_->verrou);
        if (!moteurs_->libres.empty()) {
            auto api = std::move(moteurs_->libres.back());
            moteurs_->libres.pop_back();
            ++moteurs_->enService;
            return api;
        }
    }
    auto api = nouveauMoteur(langues_);
    if (api) {
        const std::lock_guard garde(moteurs_->verrou);
        ++moteurs_->enService;
    }
    return api;
}

void ReconnaisseurTesseract::rendreMoteur(std::unique_ptr<Moteur> api, bool pris)
{
    const std::lock_guard garde(moteurs_->verrou);
    moteurs_->libres.push_back(std::move(api));
    moteurs_->enService -= pris ? 1 : 0;
    moteurs_->derniereLecture = socleva::Clock::current().now();
}

std::vector<ReconnaisseurTesseract::Bloc> ReconnaisseurTesseract::blocs(tesseract::TessBaseAPI& api, QPoint origine)
{
    const auto boite = [&](const tesseract::PageIterator& it, tesseract::PageIteratorLevel niveau) {
        int gauche = 0, haut = 0, droite = 0, bas = 0;
        it.BoundingBox(niveau, &gauche, &haut, &droite, &bas);
        return QRect(gauche, haut, droite - gauche, bas - haut).translated(origine);
    };
    std::vector<Bloc> trouves;
    const std::unique_ptr<tesseract::PageIterator> it(api.AnalyseLayout());
    if (!it)
        return trouves;
    do {
        if (it->Empty(tesseract::RIL_BLOCK))
            continue;
        Bloc bloc;
        bloc.boite = boite(*it, tesseract::RIL_BLOCK);
        bloc.texte = PTIsTextType(it->BlockType());
        if (bloc.texte && !it->Empty(tesseract::RIL_WORD)) {
            do {
                if (it->IsAtBeginningOf(tesseract::RIL_TEXTLINE)) {
                    bloc.boites.push_back(boite(*it, tesseract::RIL_TEXTLINE));
                    int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
                    it->Baseline(tesseract::RIL_TEXTLINE, &x1, &y1, &x2, &y2);
                    bloc.lignesDeBase.push_back(QLine(x1, y1, x2, y2).translated(origine));
                    float hauteur = 0, descendantes = 0, montantes = 0;
                    it->RowAttributes(&hauteur, &descendantes, &montantes);
                    bloc.hauteurs.insert(bloc.hauteurs.end(), {hauteur, descendantes, montantes});
                }
                bloc.boites.push_back(boite(*it, tesseract::RIL_WORD));
            } while (!it->IsAtFinalElement(tesseract::RIL_BLOCK, tesseract::RIL_WORD) && it->Next(tesseract::RIL_WORD));
        }
        trouves.push_back(std::move(bloc));
    } while (it->Next(tesseract::RIL_BLOCK));
    return trouves;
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
    const std::vector<Bloc> page = blocs(api, {});
    std::vector<Region> regions;
    for (const Bloc& bloc : page) {
        if (!bloc.texte)
            continue;
        // Half the blank to the nearest block, so that no region holds ink of another.
        int marge = margeMax;
        for (const Bloc& autre : page)
            if (&autre != &bloc)
                marge = std::min(marge, ecart(bloc.boite, autre.boite) / 2);
        if (marge < margeMin)
            return {};
        regions.push_back({bloc, bloc.boite.adjusted(-marge, -marge, marge, marge) & gris.rect()});
    }
    if (regions.size() < 2)
        return {};
    return regions;
}

std::optional<std::vector<LigneLue>> ReconnaisseurTesseract::lireRegions(Moteur& page, const QImage& gris,
                                                                         const std::vector<Region>& regions,
                                                                         Pix* binaire)
{
    // The largest regions first: the threads then end together. The page's
    // engine reads the first, while the others load the engines they lack.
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
        PixTenu seuil = decoupe(binaire, region.zone);
        std::unique_ptr<Moteur> emprunte = seuil && flux > 0 ? prendreMoteur() : nullptr;
        Moteur* api = flux == 0 ? &page : emprunte.get();
        if (!seuil || !api) {
            enEntier = true;
            return false;
        }
        poserImage(*api, gris, region.zone);
        api->imposerSeuil(std::move(seuil));
        // The region found as the page found it: its one block, cut alike.
        const std::vector<Bloc> trouves = blocs(*api, region.zone.topLeft());
        if (trouves.size() == 1 && trouves[0] == region.bloc && !enEntier)
            lues[std::size_t(&region - regions.data())] = reconnaitre(*api, region.zone.topLeft(), gris.height());
        else
            enEntier = true;
        api->Clear();
        api->imposerSeuil(nullptr);
        if (emprunte)
            rendreMoteur(std::move(emprunte), true);
        return false;
    });
    rendreMoteursPlusTard();
    if (enEntier)
        return std::nullopt;
    std::vector<LigneLue> lignes;
    for (std::vector<LigneLue>& region : lues)
        lignes.insert(lignes.end(), std::make_move_iterator(region.begin()), std::make_move_iterator(region.end()));
    return lignes;
}

std::vector<LigneLue> ReconnaisseurTesseract::lireEnChargeant(Moteur& page, int hauteur, int manquants)
{
    std::vector<LigneLue> lignes;
    moteur::entrelacer(1 + manquants, [&](int flux) {
        if (flux == 0)
            lignes = reconnaitre(page, {}, hauteur);
        else if (auto api = nouveauMoteur(langues_))
            rendreMoteur(std::move(api), false);
        return false;
    });
    rendreMoteursPlusTard();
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
        int manquants = 0;
        {
            const std::lock_guard garde(moteurs_->verrou);
            manquants = int(decoupe.size()) - 1 - int(moteurs_->libres.size());
        }
        if (manquants > 0)
            return lireEnChargeant(*api, gris.height(), manquants);
        const PixTenu binaire(api->GetThresholdedImage());
        if (binaire) {
            if (auto lignes = lireRegions(*api, gris, decoupe, binaire.get())) {
                for (const Region& region : decoupe)
                    regionsLues_.push_back(region.zone);
                return std::move(*lignes);
            }
            // The page's engine read a region: the page is set again.
            poserImage(*api, gris, gris.rect());
        }
    }
    return reconnaitre(*api, {}, gris.height());
}

#include "PravikCapture/Texte/ReconnaisseurTesseract.h"

#include <QCoreApplication>
#include <QThreadPool>

#include <algorithm>
#include <atomic>
#include <numeric>

#include "engine/socle/Parallele.h"
#include "SoclevaUI/temps/Clock.h"

namespace capture {

namespace {

// The blank kept around a block cut out of the page, at most: enough for the
// engine to see the block as it sees it in the page (it pads lines before
// reading them).
constexpr int margeMax = 16;
// Below this much blank between two blocks, they are not cut apart.
constexpr int margeMin = 4;

// The blank between two boxes: the larger of their horizontal and vertical
// gaps (negative when they overlap).
int ecart(const QRect& a, const QRect& b)
{
    return std::max(std::max(a.left(), b.left()) - std::min(a.right(), b.right()),
                    std::max(a.top(), b.top()) - std::min(a.bottom(), b.bottom())) - 1;
}

// The words of each line, as lines.
std::vector<LigneLue> enLignes(std::vector<std::vector<MotLu>> mots)
{
    std::vector<LigneLue> lignes;
    lignes.reserve(mots.size());
    for (std::vector<MotLu>& ligne : mots)
        lignes.emplace_back(std::move(ligne));
    return lignes;
}

}  // namespace

// The page's engine and those that read regions, kept between readings.
struct ReconnaisseurTesseract::Moteurs {
    std::unique_ptr<MoteurTexte> page;
    bool essaye = false;
    std::mutex verrou;  // over what follows
    std::vector<std::unique_ptr<MoteurTexte>> libres;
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

MoteurTexte* ReconnaisseurTesseract::moteur()
{
    if (!moteurs_->essaye) {
        moteurs_->essaye = true;
        moteurs_->page = nouveauMoteurTexte(langues_);
    }
    return moteurs_->page.get();
}

QImage ReconnaisseurTesseract::enGris(const QImage& image)
{
    const QImage source = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QImage gris(source.size(), QImage::Format_Grayscale8);
    gris.setDotsPerMeterX(image.dotsPerMeterX());
    gris.setDotsPerMeterY(image.dotsPerMeterY());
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
    MoteurTexte* api = moteur();
    if (!api || !api->poser(gris, gris.rect(), nullptr))
        return {};
    return enLignes(api->reconnaitre({}, gris.height()));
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
            std::vector<std::unique_ptr<MoteurTexte>> rendus;
            {
                const std::lock_guard garde(moteurs_->verrou);
                if (socleva::Clock::current().now() - moteurs_->derniereLecture >= gardeMoteurs)
                    rendus.swap(moteurs_->libres);
            }
        });
    });
}

std::unique_ptr<MoteurTexte> ReconnaisseurTesseract::prendreMoteur()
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
    auto api = nouveauMoteurTexte(langues_);
    if (api) {
        const std::lock_guard garde(moteurs_->verrou);
        ++moteurs_->enService;
    }
    return api;
}

void ReconnaisseurTesseract::rendreMoteur(std::unique_ptr<MoteurTexte> api, bool pris)
{
    const std::lock_guard garde(moteurs_->verrou);
    moteurs_->libres.push_back(std::move(api));
    moteurs_->enService -= pris ? 1 : 0;
    moteurs_->derniereLecture = socleva::Clock::current().now();
}

std::vector<QRect> ReconnaisseurTesseract::regionsLues() const
{
    const std::lock_guard garde(verrou_);
    return regionsLues_;
}

std::vector<ReconnaisseurTesseract::Region> ReconnaisseurTesseract::regions(MoteurTexte& page, const QImage& gris)
{
    if (!page.poser(gris, gris.rect(), nullptr))
        return {};
    const std::vector<BlocLu> blocs = page.blocs({});
    std::vector<Region> regions;
    for (const BlocLu& bloc : blocs) {
        if (!bloc.texte)
            continue;
        // Half the blank to the nearest block, so that no region holds ink of another.
        int marge = margeMax;
        for (const BlocLu& autre : blocs)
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

int ReconnaisseurTesseract::lecteurs(const std::vector<Region>& regions)
{
    std::size_t total = 0, plusGrande = 1;
    for (const Region& region : regions) {
        total += region.bloc.boites.size();
        plusGrande = std::max(plusGrande, region.bloc.boites.size());
    }
    return std::clamp(int((total + plusGrande / 2) / plusGrande), 1, int(regions.size()));
}

std::optional<std::vector<LigneLue>> ReconnaisseurTesseract::lireRegions(MoteurTexte& page, const QImage& gris,
                                                                         const std::vector<Region>& regions,
                                                                         const EncreLue& encre)
{
    // The largest regions first, each taken by the next engine free: the
    // engines then end together. The page's engine takes the first, while
    // the others are had.
    std::vector<int> ordre(regions.size());
    std::iota(ordre.begin(), ordre.end(), 0);
    std::stable_sort(ordre.begin(), ordre.end(), [&](int a, int b) {
        return regions[std::size_t(a)].bloc.boites.size() > regions[std::size_t(b)].bloc.boites.size();
    });
    std::vector<std::vector<std::vector<MotLu>>> lues(regions.size());
    std::atomic<int> suivante = 0;
    std::atomic<bool> enEntier = false;
    moteur::entrelacer(lecteurs(regions), [&](int flux) {
        std::unique_ptr<MoteurTexte> emprunte;
        MoteurTexte* api = flux == 0 ? &page : nullptr;
        // An engine is had only while regions are left: on one core the page's reads them all.
        for (int i = suivante++; i < int(regions.size()) && !enEntier; i = suivante++) {
            if (!api) {
                emprunte = prendreMoteur();
                api = emprunte.get();
            }
            const Region& region = regions[std::size_t(ordre[std::size_t(i)])];
            if (!api || !api->poser(gris, region.zone, &encre)) {
                enEntier = true;
                break;
            }
            // The region found as the page found it: its one block, with the page's lines and words.
            const std::vector<BlocLu> trouves = api->blocs(region.zone.topLeft());
            if (trouves.size() == 1 && trouves[0] == region.bloc && !enEntier)
                lues[std::size_t(ordre[std::size_t(i)])] = api->reconnaitre(region.zone.topLeft(), gris.height());
            else
                enEntier = true;
            api->vider();
        }
        if (emprunte)
            rendreMoteur(std::move(emprunte), true);
        return false;
    });
    rendreMoteursPlusTard();
    if (enEntier)
        return std::nullopt;
    std::vector<std::vector<MotLu>> mots;
    for (std::vector<std::vector<MotLu>>& region : lues)
        mots.insert(mots.end(), std::make_move_iterator(region.begin()), std::make_move_iterator(region.end()));
    return enLignes(std::move(mots));
}

void ReconnaisseurTesseract::chargerPendant(int moteurs, const std::function<void()>& travail)
{
    int manquants = 0;
    {
        const std::lock_guard garde(moteurs_->verrou);
        manquants = moteurs - int(moteurs_->libres.size());
    }
    moteur::entrelacer(1 + std::max(0, manquants), [&](int flux) {
        if (flux == 0)
            travail();
        else if (auto api = nouveauMoteurTexte(langues_))
            rendreMoteur(std::move(api), false);
        return false;
    });
}

void ReconnaisseurTesseract::preparer()
{
    std::unique_lock garde(verrou_);
    sansLecteur_.wait(garde, [this] { return lecteursEnAttente_ == 0; });
    chargerPendant(moteursPrepares, [this] { moteur(); });
    rendreMoteursPlusTard();
}

void ReconnaisseurTesseract::chargerPage()
{
    const std::lock_guard garde(verrou_);
    moteur();
}

void ReconnaisseurTesseract::chargerPagePartage()
{
    static std::once_flag lancee;
    std::call_once(lancee, [] { QThreadPool::globalInstance()->start([] { partage()->chargerPage(); }); });
}

void ReconnaisseurTesseract::preparerPartage(std::function<void()> ensuite)
{
    static std::once_flag lancee;
    // QCoreApplication waits for the pool's work when it ends.
    std::call_once(lancee, [&ensuite] {
        QThreadPool::globalInstance()->start([ensuite = std::move(ensuite)] {
            partage()->preparer();
            if (ensuite)
                ensuite();
        });
    });
}

std::vector<LigneLue> ReconnaisseurTesseract::lire(const QImage& image)
{
    if (image.isNull())
        return {};
    const QImage gris = enGris(image);
    ++lecteursEnAttente_;
    const std::lock_guard garde(verrou_);
    if (--lecteursEnAttente_ == 0)
        sansLecteur_.notify_all();
    regionsLues_.clear();
    MoteurTexte* api = moteur();
    // The regions' engines missing load as their regions are read, beside
    // the page's engine reading the largest: loaded while the page is
    // analysed, they would take the cores from the analysis, which on a
    // busy machine then takes as long as their loading.
    const std::vector<Region> decoupe = api ? regions(*api, gris) : std::vector<Region>();
    std::vector<LigneLue> lignes = lireAnalysee(api, gris, decoupe);
    return lignes;
}

std::vector<LigneLue> ReconnaisseurTesseract::lireAnalysee(MoteurTexte* api, const QImage& gris,
                                                           const std::vector<Region>& decoupe)
{
    if (!api)
        return {};
    // The page stays set and analysed in its engine, unless that engine reads a region.
    if (!decoupe.empty()) {
        if (const std::unique_ptr<EncreLue> encre = api->encre()) {
            if (auto lignes = lireRegions(*api, gris, decoupe, *encre)) {
                for (const Region& region : decoupe)
                    regionsLues_.push_back(region.zone);
                return std::move(*lignes);
            }
            if (!api->poser(gris, gris.rect(), nullptr))
                return {};
        }
    }
    return enLignes(api->reconnaitre({}, gris.height()));
}

}  // namespace capture

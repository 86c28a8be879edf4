#include "engine/raster/ReserveGrandsRasters.h"

#include <cstring>
#include <sys/mman.h>
#include <unistd.h>

namespace moteur {

ReserveGrandsRasters& ReserveGrandsRasters::commune()
{
    // Enough for what a click of the bucket on a 24 Mpx picture gives back (a
    // 24 MB mask and a 96 MB result) and a layer of that size besides. Never
    // destroyed: images that outlive it at exit still give their
    // mappings back.
    static ReserveGrandsRasters* reserve = new ReserveGrandsRasters(std::size_t(256) << 20);
    return *reserve;
}

ReserveGrandsRasters::~ReserveGrandsRasters()
{
    vider();
}

ReserveGrandsRasters::Projection ReserveGrandsRasters::prendre(std::size_t taille, bool vierge)
{
    const std::size_t page = std::size_t(::sysconf(_SC_PAGESIZE));
    const std::size_t arrondie = (taille + page - 1) / page * page;
    Projection prise;
    {
        // The smallest kept mapping that holds the raster without wasting
        // more than an eighth of it; the most recent of equals, still in cache.
        std::lock_guard garde(verrou_);
        auto meilleure = gardees_.end();
        for (auto p = gardees_.begin(); p != gardees_.end(); ++p)
            if (p->taille >= arrondie && p->taille <= arrondie + arrondie / 8 &&
                (meilleure == gardees_.end() || p->taille <= meilleure->taille))
                meilleure = p;
        if (meilleure != gardees_.end()) {
            prise = *meilleure;
            gardees_.erase(meilleure);
            octetsGardes_ -= prise.taille;
        }
    }
    if (prise.octets) {
        if (vierge)
            std::memset(prise.octets, 0, taille);
        return prise;
    }
    const auto projeter = [arrondie] {
        return ::mmap(nullptr, arrondie, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    };
    void* octets = projeter();
    if (octets == MAP_FAILED) {
        // Short of memory: what is kept goes back to the system first.
        vider();
        octets = projeter();
        if (octets == MAP_FAILED)
            return {};
    }
    return {octets, arrondie};
}

void ReserveGrandsRasters::vider()
{
    std::deque<Projection> rendues;
    {
        std::lock_guard garde(verrou_);
        rendues.swap(gardees_);
        octetsGardes_ = 0;
    }
    for (const Projection& p : rendues)
        ::munmap(p.octets, p.taille);
}

void ReserveGrandsRasters::rendre(Projection projection)
{
    if (projection.taille > octetsMax_) {
        ::munmap(projection.octets, projection.taille);
        return;
    }
    std::deque<Projection> rendues;
    {
        std::lock_guard garde(verrou_);
        gardees_.push_back(projection);
        octetsGardes_ += projection.taille;
        while (octetsGardes_ > octetsMax_) {
            rendues.push_back(gardees_.front());
            octetsGardes_ -= gardees_.front().taille;
            gardees_.pop_front();
        }
    }
    for (const Projection& p : rendues)  // outside the lock: unmapping a large range takes a while
        ::munmap(p.octets, p.taille);
}

std::size_t ReserveGrandsRasters::octetsGardes() const
{
    std::lock_guard garde(verrou_);
    return octetsGardes_;
}

}  // namespace moteur

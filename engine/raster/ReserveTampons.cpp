#include "engine/raster/ReserveTampons.h"

#include <QtGlobal>
#include <cstring>
#include <utility>
#include <new>
#include <sys/mman.h>

namespace moteur {

namespace {

constexpr std::size_t tamponsParBloc = 32;  // 8 MiB

}  // namespace

ReserveTampons& ReserveTampons::commune()
{
    // 512 warm buffers (128 MiB) cover the undo copies of a large layer
    // painted over entirely; more is handed back to the system. Never
    // destroyed: images that outlive it at exit (those of other statics)
    // still give their buffers back.
    static ReserveTampons* reserve = new ReserveTampons(512);
    return *reserve;
}

void* ReserveTampons::prendre(bool vierge)
{
    void* tampon;
    bool froid = false;
    {
        std::lock_guard garde(verrou_);
        if (chauds_.empty() && enTrop_.empty() && froids_.empty())
            agrandir();
        if (!chauds_.empty()) {
            tampon = chauds_.back();
            chauds_.pop_back();
        } else if (!enTrop_.empty()) {
            tampon = enTrop_.back();  // still warm: its release is not needed after all
            enTrop_.pop_back();
        } else {
            tampon = froids_.back();
            froids_.pop_back();
            froid = true;
        }
    }
    if (froid) {
        // One call maps all the buffer's pages, zeroed and writable: cheaper
        // than a fault per page, and no page gets the shared zero page on a
        // first read only to fault again, flushing every core's TLB, when it
        // is written. Where the kernel cannot, the pages fault in as usual.
        ::madvise(tampon, taille, MADV_POPULATE_WRITE);
        return tampon;  // zero already
    }
    if (vierge)
        std::memset(tampon, 0, taille);
    return tampon;
}

ReserveTampons::~ReserveTampons()
{
    {
        std::lock_guard garde(verrou_);
        fin_ = true;
    }
    aLiberer_.notify_one();
    if (liberateur_.joinable())
        liberateur_.join();
}

void ReserveTampons::rendre(void* tampon)
{
    std::lock_guard garde(verrou_);
    if (chauds_.size() < chaudsMax_) {
        chauds_.push_back(tampon);
        return;
    }
    enTrop_.push_back(tampon);
    if (!liberateur_.joinable())
        liberateur_ = std::thread([this] { liberer(); });
    aLiberer_.notify_one();
}

void ReserveTampons::liberer()
{
    std::unique_lock garde(verrou_);
    for (;;) {
        aLiberer_.wait(garde, [this] { return fin_ || !enTrop_.empty(); });
        if (enTrop_.empty())
            return;
        const std::vector<void*> lot = std::exchange(enTrop_, {});
        libereEnCours_ = true;
        garde.unlock();
        for (void* tampon : lot)
            ::madvise(tampon, taille, MADV_DONTNEED);  // private anonymous pages: zero when touched again
        garde.lock();
        froids_.insert(froids_.end(), lot.begin(), lot.end());
        libereEnCours_ = false;
        liberes_.notify_all();
    }
}

void ReserveTampons::attendreLiberation()
{
    std::unique_lock garde(verrou_);
    liberes_.wait(garde, [this] { return enTrop_.empty() && !libereEnCours_; });
}

std::size_t ReserveTampons::chauds() const
{
    std::lock_guard garde(verrou_);
    return chauds_.size() + enTrop_.size();
}

std::size_t ReserveTampons::froids() const
{
    std::lock_guard garde(verrou_);
    return froids_.size();
}

void ReserveTampons::agrandir()
{
    const std::size_t octets = taille * tamponsParBloc;
    void* bloc = ::mmap(nullptr, octets, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (bloc == MAP_FAILED) {
        qWarning("Mémoire insuffisante pour les tuiles");
        throw std::bad_alloc();
    }
    // Taken from the back: hand out the block's buffers in address order.
    for (std::size_t i = tamponsParBloc; i-- > 0;)
        froids_.push_back(static_cast<char*>(bloc) + i * taille);
}

}  // namespace moteur

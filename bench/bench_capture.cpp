// The capture shortcut, end to end, on a real X display (run it under
// scripts/with-desktop): from the press of Ctrl+Shift+2 sent with XTest to the
// picker's full-screen window mapped by the running pravik-capture and painted
// all over, what the user sees (target: under 100 ms at the median on 2
// cores, for the first capture after start-up as for the later ones),
// against a bare grab of the same root window, the floor any capture pays
// before it can show a frozen photo. The assistant is started afresh every
// few captures: the median of those first captures ("froid_ms", worst
// "froid_max_ms") is reported apart from the median of the others ("p50_ms");
// "carte_ms" is the median time to the window mapped alone; "demarrage_ms"
// the median time from the assistant's launch to its shortcut held (its
// start as the first capture meets it: the picker is readied after that, in
// the background). Each case also runs on 2 cores: the assistant it starts
// inherits its CPU set, and so believes it. Quiet, then beside --boucles=N
// busy loops (eight unless told, 0 for none) at --boucles_nice=K.
#include "Banc.h"

#include <QRegion>

#include <xcb/damage.h>
#include <xcb/xcb.h>
#include <xcb/xcb_keysyms.h>
#include <xcb/xtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <set>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <thread>

extern char** environ;

namespace {

using Horloge = std::chrono::steady_clock;

struct Connexion {
    xcb_connection_t* c = xcb_connect(nullptr, nullptr);
    xcb_screen_t* ecran = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    xcb_key_symbols_t* symboles = xcb_key_symbols_alloc(c);
    std::uint8_t dessin = 0;  // Damage's notify event
    QRegion peinte;  // drawn on the screen since the last window attendrePleinEcran() saw
    std::set<xcb_window_t> pleinsEcrans;  // the windows created at the screen's size so far

    Connexion()
    {
        std::free(xcb_damage_query_version_reply(c, xcb_damage_query_version(c, 1, 1), nullptr));
        dessin = xcb_get_extension_data(c, &xcb_damage_id)->first_event + XCB_DAMAGE_NOTIFY;
    }
    ~Connexion()
    {
        xcb_key_symbols_free(symboles);
        xcb_disconnect(c);
    }
    // From now on, every drawing on the screen is told (the root's and its children's).
    void suivreLesDessins()
    {
        const xcb_damage_damage_t d = xcb_generate_id(c);
        xcb_damage_create(c, d, ecran->root, XCB_DAMAGE_REPORT_LEVEL_RAW_RECTANGLES);
    }
    xcb_keycode_t code(xcb_keysym_t s)
    {
        std::unique_ptr<xcb_keycode_t, decltype(&std::free)> codes(xcb_key_symbols_get_keycode(symboles, s), &std::free);
        return codes ? codes.get()[0] : 0;
    }
    void touche(xcb_keysym_t s, bool enfoncee)
    {
        xcb_test_fake_input(c, enfoncee ? XCB_KEY_PRESS : XCB_KEY_RELEASE, code(s), XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
    }
    void combinaison(std::initializer_list<xcb_keysym_t> touches)
    {
        for (xcb_keysym_t t : touches)
            touche(t, true);
        for (auto t = std::rbegin(touches); t != std::rend(touches); ++t)
            touche(*t, false);
        xcb_flush(c);
    }
    // The next window created at the screen's size (now or earlier: the
    // assistant keeps its picker between captures) that is mapped (or
    // unmapped), or `fenetre` alone when given, waiting at most `secondes`;
    // the drawing on the screen is gathered in `peinte` from then on.
    std::optional<xcb_window_t> attendrePleinEcran(std::uint8_t type, std::optional<xcb_window_t> fenetre = {},
                                                   double secondes = 5)
    {
        const auto limite = Horloge::now() + std::chrono::duration<double>(secondes);
        while (Horloge::now() < limite) {
            std::unique_ptr<xcb_generic_event_t, decltype(&std::free)> e(xcb_poll_for_event(c), &std::free);
            if (!e) {
                std::this_thread::sleep_for(std::chrono::microseconds(200));
                continue;
            }
            const std::uint8_t t = e->response_type & ~0x80;
            if (t == XCB_CREATE_NOTIFY) {
                auto* cr = reinterpret_cast<xcb_create_notify_event_t*>(e.get());
                if (cr->width == ecran->width_in_pixels && cr->height == ecran->height_in_pixels)
                    pleinsEcrans.insert(cr->window);
            } else if (t == type) {
                const xcb_window_t w = type == XCB_MAP_NOTIFY ? reinterpret_cast<xcb_map_notify_event_t*>(e.get())->window
                                                               : reinterpret_cast<xcb_unmap_notify_event_t*>(e.get())->window;
                if (fenetre ? w == *fenetre : pleinsEcrans.count(w) > 0) {
                    peinte = QRegion();
                    return w;
                }
            }
        }
        return std::nullopt;
    }
    // Until the whole screen has been drawn since the last window was mapped
    // (windows of Qt have no background the server would paint), waiting at
    // most `secondes`.
    bool attendreEcranPeint(double secondes = 5)
    {
        const auto limite = Horloge::now() + std::chrono::duration<double>(secondes);
        const QRegion ecranEntier(0, 0, ecran->width_in_pixels, ecran->height_in_pixels);
        while (!ecranEntier.subtracted(peinte).isEmpty()) {
            if (Horloge::now() >= limite)
                return false;
            std::unique_ptr<xcb_generic_event_t, decltype(&std::free)> e(xcb_poll_for_event(c), &std::free);
            if (!e)
                std::this_thread::sleep_for(std::chrono::microseconds(200));
            else if ((e->response_type & ~0x80) == dessin) {
                const xcb_rectangle_t r = reinterpret_cast<xcb_damage_notify_event_t*>(e.get())->area;
                peinte += QRect(r.x, r.y, r.width, r.height);
            }
        }
        return true;
    }
    // Whether another client holds the key combination on the root window:
    // taking it ourselves is then refused.
    bool combinaisonTenue(std::uint16_t modificateurs, xcb_keysym_t touche)
    {
        const xcb_keycode_t k = code(touche);
        auto* refus = xcb_request_check(
            c, xcb_grab_key_checked(c, 1, ecran->root, modificateurs, k, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC));
        if (!refus) {
            xcb_ungrab_key(c, k, ecran->root, modificateurs);
            xcb_flush(c);
        }
        std::free(refus);
        return refus != nullptr;
    }
    // Escape until the picker goes: the picker takes the keyboard just after
    // it is mapped, and a key sent in between goes elsewhere.
    void fermer(xcb_window_t selecteur)
    {
        for (int essai = 0; essai < 100; ++essai) {
            combinaison({0xff1b});
            if (attendrePleinEcran(XCB_UNMAP_NOTIFY, selecteur, 0.05))
                return;
        }
    }
};

constexpr xcb_keysym_t ctrl = 0xffe3, maj = 0xffe1, deux = 0x32;

// pravik-capture, started for the benchmark and ended by its PID.
class Assistant {
public:
    Assistant()
    {
        char* argv[] = {const_cast<char*>(PRAVIK_CAPTURE), nullptr};
        posix_spawn(&pid_, PRAVIK_CAPTURE, nullptr, nullptr, argv, environ);
    }
    ~Assistant()
    {
        if (!fini_)
            kill(pid_, SIGTERM);
        waitpid(pid_, nullptr, 0);
    }
    // Whether it has left (and is reaped).
    bool parti()
    {
        fini_ = fini_ || waitpid(pid_, nullptr, WNOHANG) == pid_;
        return fini_;
    }

private:
    pid_t pid_ = 0;
    bool fini_ = false;
};

// Captures made by each assistant started, the first of them cold.
constexpr int capturesParAssistant = 6;

// Starts an assistant and waits until it holds the shortcut, then for the
// rest of its start-up: the first press is the one a user makes a few
// seconds after logging in. The milliseconds from its launch to the shortcut
// held (to 50 ms or so); none when it never takes it. Each look takes the
// shortcut for a moment: one at the very moment the assistant takes it makes
// the assistant leave (the shortcut is taken), and it is started again.
std::optional<double> demarrerAssistant(Connexion& x, std::optional<Assistant>& assistant)
{
    for (int lancement = 0; lancement < 3; ++lancement) {
        assistant.reset();
        const auto lance = Horloge::now();
        assistant.emplace();
        for (int essai = 0; essai < 400 && !assistant->parti(); ++essai) {
            if (x.combinaisonTenue(XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_SHIFT, deux)) {
                const double ms = std::chrono::duration<double, std::milli>(Horloge::now() - lance).count();
                std::this_thread::sleep_for(std::chrono::seconds(3));
                return ms;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
    }
    return std::nullopt;
}

void raccourciJusquAuSelecteur(benchmark::State& etat, banc::Occupation occupation)
{
    Connexion x;
    const std::uint32_t masque = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(x.c, x.ecran->root, XCB_CW_EVENT_MASK, &masque);
    x.suivreLesDessins();
    // The keys come from XTest's keyboard: it is made the one last typed on,
    // as a user's own keyboard is when they press the shortcut. (A first key
    // from another keyboard makes every program read the keyboard map again.)
    x.combinaison({maj});
    const banc::BouclesOccupees boucles(occupation.boucles, occupation.nice);
    std::optional<Assistant> assistant;
    // ms to mapped, to painted; the first capture of each assistant (cold)
    // apart from the others (warm: its picker is only shown again).
    std::vector<double> froids, chauds, cartes, demarrages;
    for (auto _ : etat) {
        const bool premiere = (froids.size() + chauds.size()) % capturesParAssistant == 0;
        if (premiere) {
            etat.PauseTiming();
            const std::optional<double> demarrage = demarrerAssistant(x, assistant);
            etat.ResumeTiming();
            if (!demarrage) {
                etat.SkipWithError("pravik-capture ne prend pas le raccourci");
                return;
            }
            demarrages.push_back(*demarrage);
        }
        const auto debut = Horloge::now();
        x.combinaison({ctrl, maj, deux});
        const auto w = x.attendrePleinEcran(XCB_MAP_NOTIFY);
        const auto carte = Horloge::now();
        if (!w || !x.attendreEcranPeint()) {
            etat.SkipWithError(w ? "le sélecteur n’a pas été peint" : "le sélecteur n’est pas apparu");
            return;
        }
        const auto peint = Horloge::now();
        etat.SetIterationTime(std::chrono::duration<double>(peint - debut).count());
        const double ms = std::chrono::duration<double, std::milli>(peint - debut).count();
        if (premiere) {
            froids.push_back(ms);
        } else {
            chauds.push_back(ms);
            cartes.push_back(std::chrono::duration<double, std::milli>(carte - debut).count());
        }
        x.fermer(*w);
    }
    if (froids.empty() || chauds.empty()) {
        etat.SkipWithError("au moins deux captures");
        return;
    }
    etat.counters["froid_ms"] = banc::mediane(froids);
    etat.counters["froid_max_ms"] = *std::max_element(froids.begin(), froids.end());
    etat.counters["carte_ms"] = banc::mediane(cartes);
    etat.counters["p50_ms"] = banc::mediane(chauds);
    etat.counters["demarrage_ms"] = banc::mediane(demarrages);
    const std::string condition = banc::condition(occupation);
    std::printf("Ctrl+Maj+2 to the picker mapped and painted on %d cores, %s: cold %.1f ms at the median of %zu fresh "
                "assistants (worst %.1f), warm %.1f ms at the median (mapped: %.1f ms; target < 100 at the median on 2 "
                "cores, cold and warm); launch to the shortcut held %.0f ms at the median\n",
                int(etat.counters["fils"].value), condition.c_str(), banc::mediane(froids), froids.size(),
                etat.counters["froid_max_ms"].value, banc::mediane(chauds), banc::mediane(cartes),
                banc::mediane(demarrages));
}

void photoDeLaRacine(benchmark::State& etat)
{
    Connexion x;
    for (auto _ : etat) {
        auto* reponse = xcb_get_image_reply(
            x.c,
            xcb_get_image(x.c, XCB_IMAGE_FORMAT_Z_PIXMAP, x.ecran->root, 0, 0, x.ecran->width_in_pixels,
                          x.ecran->height_in_pixels, ~0u),
            nullptr);
        benchmark::DoNotOptimize(reponse);
        std::free(reponse);
    }
}
}  // namespace

int main(int argc, char** argv)
{
    const banc::Occupation occupation = banc::lireOccupation(argc, argv);
    for (const banc::Occupation condition : banc::conditions(occupation))
        banc::deuxFois(
            "RaccourciJusquAuSelecteur/boucles:" + std::to_string(condition.boucles),
            [condition](benchmark::State& etat) { raccourciJusquAuSelecteur(etat, condition); },
            [](benchmark::internal::Benchmark* b) { b->UseManualTime()->Iterations(30); });
    banc::deuxFois("PhotoDeLaRacine", photoDeLaRacine);
    return banc::executer(argc, argv);
}

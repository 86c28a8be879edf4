// The capture shortcut, end to end, on a real X display (run it under
// scripts/with-desktop): from the press of Ctrl+Shift+2 sent with XTest to the
// picker's full-screen window mapped by the running pravik-capture (target:
// under 100 ms), against a bare grab of the same root window, the floor any
// capture pays before it can show a frozen photo. Each case also runs on 2
// cores: the assistant it starts inherits its CPU set, and so believes it.
#include "Banc.h"

#include <xcb/xcb.h>
#include <xcb/xcb_keysyms.h>
#include <xcb/xtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <memory>
#include <optional>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>

extern char** environ;

namespace {

using Horloge = std::chrono::steady_clock;

struct Connexion {
    xcb_connection_t* c = xcb_connect(nullptr, nullptr);
    xcb_screen_t* ecran = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    xcb_key_symbols_t* symboles = xcb_key_symbols_alloc(c);

    ~Connexion()
    {
        xcb_key_symbols_free(symboles);
        xcb_disconnect(c);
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
    // The next window of the screen's size that is created and then mapped
    // (or unmapped), waiting at most `secondes`.
    std::optional<xcb_window_t> attendrePleinEcran(std::uint8_t type, std::optional<xcb_window_t> fenetre = {},
                                                   double secondes = 5)
    {
        const auto limite = Horloge::now() + std::chrono::duration<double>(secondes);
        std::optional<xcb_window_t> creee = fenetre;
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
                    creee = cr->window;
            } else if (t == type && creee) {
                const xcb_window_t w = type == XCB_MAP_NOTIFY ? reinterpret_cast<xcb_map_notify_event_t*>(e.get())->window
                                                               : reinterpret_cast<xcb_unmap_notify_event_t*>(e.get())->window;
                if (w == *creee)
                    return w;
            }
        }
        return std::nullopt;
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
        kill(pid_, SIGTERM);
        waitpid(pid_, nullptr, 0);
    }

private:
    pid_t pid_ = 0;
};

void raccourciJusquAuSelecteur(benchmark::State& etat)
{
    Connexion x;
    const std::uint32_t masque = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(x.c, x.ecran->root, XCB_CW_EVENT_MASK, &masque);
    Assistant assistant;
    // Until the shortcut answers: the assistant is up and holds the key.
    bool pret = false;
    for (int essai = 0; essai < 20 && !pret; ++essai) {
        x.combinaison({ctrl, maj, deux});
        if (const auto w = x.attendrePleinEcran(XCB_MAP_NOTIFY)) {
            x.fermer(*w);
            pret = true;
        }
    }
    if (!pret) {
        etat.SkipWithError("pravik-capture ne répond pas au raccourci");
        return;
    }
    for (auto _ : etat) {
        const auto debut = Horloge::now();
        x.combinaison({ctrl, maj, deux});
        const auto w = x.attendrePleinEcran(XCB_MAP_NOTIFY);
        const auto fin = Horloge::now();
        if (!w) {
            etat.SkipWithError("le sélecteur n’est pas apparu");
            return;
        }
        etat.SetIterationTime(std::chrono::duration<double>(fin - debut).count());
        x.fermer(*w);
    }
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
    banc::deuxFois("RaccourciJusquAuSelecteur", raccourciJusquAuSelecteur,
                   [](benchmark::internal::Benchmark* b) { b->UseManualTime()->Iterations(30); });
    banc::deuxFois("PhotoDeLaRacine", photoDeLaRacine);
    return banc::executer(argc, argv);
}

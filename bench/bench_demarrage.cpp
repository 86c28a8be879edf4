// Start-up on a real X display (run it under scripts/with-desktop): from the
// launch of `pravik` to its home window ("Bienvenue") mapped, and from the
// launch of `pravik-capture` to its tray icon mapped in the tray, against a
// minimal Qt Widgets program doing the same (demarrage_minimal: one window, or
// one QSystemTrayIcon), launched in turn with ours so that both meet the same
// load. The first launch of each in the run is "froid_ms" (a fresh session:
// empty HOME and caches, our own files not yet read; Qt's libraries are, as on
// any desktop that ran a Qt program), the median of the later ones "chaud_ms";
// "rapport_chaud" and "rapport_froid" are ours over the reference's (target:
// as close to 1 as can be). For a truly cold first launch, run one case alone
// (`--benchmark_filter`) in a fresh scripts/with-desktop.
#include "Banc.h"

#include <xcb/xcb.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <vector>

extern char** environ;

namespace {

using Horloge = std::chrono::steady_clock;

template <class T> using Reponse = std::unique_ptr<T, decltype(&std::free)>;

// What is awaited of the program launched: its window of that title mapped,
// or a tray icon (an XEmbed client: a window with _XEMBED_INFO) mapped.
struct Attente {
    std::string titre;  // empty: a tray icon
};

class Connexion {
public:
    Connexion()
    {
        const std::uint32_t masque = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
        xcb_change_window_attributes(c_, racine_, XCB_CW_EVENT_MASK, &masque);
        nomUtf8_ = atome("_NET_WM_NAME");
        utf8_ = atome("UTF8_STRING");
        xembed_ = atome("_XEMBED_INFO");
        xcb_flush(c_);
    }
    ~Connexion() { xcb_disconnect(c_); }

    // Until the awaited window is mapped, at most `secondes`: every window
    // created on the root is followed from its creation (the window manager or
    // the tray then reparents it, and its mapping is told to it alone).
    bool attendre(const Attente& attente, double secondes = 60)
    {
        const auto limite = Horloge::now() + std::chrono::duration<double>(secondes);
        while (Horloge::now() < limite) {
            Reponse<xcb_generic_event_t> e(xcb_poll_for_event(c_), &std::free);
            if (!e) {
                std::this_thread::sleep_for(std::chrono::microseconds(200));
                continue;
            }
            const std::uint8_t type = e->response_type & ~0x80;
            if (type == XCB_CREATE_NOTIFY) {
                const xcb_window_t w = reinterpret_cast<xcb_create_notify_event_t*>(e.get())->window;
                const std::uint32_t masque = XCB_EVENT_MASK_STRUCTURE_NOTIFY;
                xcb_change_window_attributes(c_, w, XCB_CW_EVENT_MASK, &masque);
                // Mapped before we listened to it.
                Reponse<xcb_get_window_attributes_reply_t> a(
                    xcb_get_window_attributes_reply(c_, xcb_get_window_attributes(c_, w), nullptr), &std::free);
                if (a && a->map_state != XCB_MAP_STATE_UNMAPPED && attendue(w, attente))
                    return true;
            } else if (type == XCB_MAP_NOTIFY) {
                if (attendue(reinterpret_cast<xcb_map_notify_event_t*>(e.get())->window, attente))
                    return true;
            }
        }
        return false;
    }
    // Forgets what came before.
    void vider()
    {
        while (Reponse<xcb_generic_event_t>(xcb_poll_for_event(c_), &std::free)) {
        }
    }

private:
    xcb_atom_t atome(const char* nom)
    {
        Reponse<xcb_intern_atom_reply_t> r(
            xcb_intern_atom_reply(c_, xcb_intern_atom(c_, 0, std::uint16_t(std::strlen(nom)), nom), nullptr), &std::free);
        return r ? r->atom : XCB_ATOM_NONE;
    }
    bool attendue(xcb_window_t w, const Attente& attente)
    {
        const xcb_atom_t propriete = attente.titre.empty() ? xembed_ : nomUtf8_;
        Reponse<xcb_get_property_reply_t> r(
            xcb_get_property_reply(c_, xcb_get_property(c_, 0, w, propriete, XCB_GET_PROPERTY_TYPE_ANY, 0, 256), nullptr),
            &std::free);
        if (!r || r->type == XCB_ATOM_NONE)
            return false;
        if (attente.titre.empty())
            return true;
        const auto* texte = static_cast<const char*>(xcb_get_property_value(r.get()));
        return std::string(texte, std::size_t(xcb_get_property_value_length(r.get()))) == attente.titre;
    }

    xcb_connection_t* c_ = xcb_connect(nullptr, nullptr);
    xcb_window_t racine_ = xcb_setup_roots_iterator(xcb_get_setup(c_)).data->root;
    xcb_atom_t nomUtf8_ = XCB_ATOM_NONE, utf8_ = XCB_ATOM_NONE, xembed_ = XCB_ATOM_NONE;
};

// The milliseconds from the launch of `programme` to what `attente` awaits;
// the program is then ended by its PID. Empty when it never came.
std::optional<double> lancement(Connexion& x, std::vector<std::string> programme, const Attente& attente)
{
    x.vider();
    std::vector<char*> argv;
    for (auto& a : programme)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    const auto debut = Horloge::now();
    pid_t pid = 0;
    if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0)
        return std::nullopt;
    const bool vu = x.attendre(attente);
    const double ms = std::chrono::duration<double, std::milli>(Horloge::now() - debut).count();
    kill(pid, SIGTERM);
    waitpid(pid, nullptr, 0);
    if (!vu)
        return std::nullopt;
    return ms;
}

// Launches ours and the reference in turn, the first launch of each apart.
void demarrage(benchmark::State& etat, const std::vector<std::string>& nous, const std::vector<std::string>& reference,
               const Attente& attente, const char* quoi)
{
    Connexion x;
    // Qt's libraries are in the page cache, as on any desktop that ran a Qt
    // program: the first launches then differ by what is ours alone.
    if (!lancement(x, reference, attente)) {
        etat.SkipWithError("le programme de référence ne s’est pas montré");
        return;
    }
    std::vector<double> notres, references;
    for (auto _ : etat) {
        const auto r = lancement(x, reference, attente);
        const auto n = lancement(x, nous, attente);
        if (!r || !n) {
            etat.SkipWithError(n ? "le programme de référence ne s’est pas montré" : "le programme ne s’est pas montré");
            return;
        }
        etat.SetIterationTime(*n / 1000);
        references.push_back(*r);
        notres.push_back(*n);
    }
    if (notres.size() < 2) {
        etat.SkipWithError("au moins deux lancements");
        return;
    }
    const double chaud = banc::mediane({notres.begin() + 1, notres.end()});
    const double chaudRef = banc::mediane({references.begin() + 1, references.end()});
    etat.counters["froid_ms"] = notres.front();
    etat.counters["chaud_ms"] = chaud;
    etat.counters["ref_froid_ms"] = references.front();
    etat.counters["ref_chaud_ms"] = chaudRef;
    etat.counters["rapport_froid"] = notres.front() / references.front();
    etat.counters["rapport_chaud"] = chaud / chaudRef;
    std::printf("%s on %d cores: cold %.0f ms (reference %.0f, %.2f×), warm %.0f ms at the median (reference %.0f, "
                "%.2f×; target: as close to 1× as can be)\n",
                quoi, int(etat.counters["fils"].value), notres.front(), references.front(),
                notres.front() / references.front(), chaud, chaudRef, chaud / chaudRef);
}

}  // namespace

int main(int argc, char** argv)
{
    const std::string minimal = DEMARRAGE_MINIMAL;
    const auto reglage = [](benchmark::internal::Benchmark* b) { b->UseManualTime()->Iterations(15); };
    banc::deuxFois(
        "PravikJusquALAccueil",
        [=](benchmark::State& etat) {
            demarrage(etat, {PRAVIK}, {minimal, "fenetre"}, {"Bienvenue"}, "pravik to its home window mapped");
        },
        reglage);
    banc::deuxFois(
        "CaptureJusquAuPlateau",
        [=](benchmark::State& etat) {
            demarrage(etat, {PRAVIK_CAPTURE}, {minimal, "plateau"}, {}, "pravik-capture to its tray icon mapped");
        },
        reglage);
    return banc::executer(argc, argv);
}

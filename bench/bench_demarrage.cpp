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
//
// A large photo handed to a running pravik: `pravik photo.jpg` launched while
// the program runs (the second launch hands the file to the first over the
// session bus), timed to the photo's window mapped (target: 0.5 s) and to the
// photo painted in it, against `feh` launched in turn on the same file until
// its window shows the photo (target: at most 1.2× feh's time). The photo is
// 6000×4000 of noisy magenta, which no window shows before it is painted: a
// probe reads the root window (no compositor) at the window's centre. Quiet,
// and beside `--boucles=N` (8 by default) busy loops niced by
// `--boucles_nice=K` (0 by default).
#include "Banc.h"
#include "engine/socle/Parallele.h"

#include <QImage>
#include <QTemporaryDir>
#include <xcb/xcb.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <random>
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
    // the tray then reparents it, and its mapping is told to it alone). The
    // window, or XCB_WINDOW_NONE when it did not come.
    xcb_window_t attendre(const Attente& attente, double secondes = 60)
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
                    return w;
            } else if (type == XCB_MAP_NOTIFY) {
                const xcb_window_t w = reinterpret_cast<xcb_map_notify_event_t*>(e.get())->window;
                if (attendue(w, attente))
                    return w;
            }
        }
        return XCB_WINDOW_NONE;
    }
    // Until the pixels at the centre of `fenetre`, read from the root window,
    // are those of the photo, at most `secondes`.
    bool attendrePhoto(xcb_window_t fenetre, double secondes = 60)
    {
        const auto limite = Horloge::now() + std::chrono::duration<double>(secondes);
        while (Horloge::now() < limite) {
            if (montrePhoto(fenetre))
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return false;
    }
    // Asks the window to close, as its close button does, and waits until it
    // is gone, at most `secondes`.
    void fermer(xcb_window_t fenetre, double secondes = 60)
    {
        xcb_client_message_event_t message{};
        message.response_type = XCB_CLIENT_MESSAGE;
        message.format = 32;
        message.window = fenetre;
        message.type = atome("WM_PROTOCOLS");
        message.data.data32[0] = atome("WM_DELETE_WINDOW");
        message.data.data32[1] = XCB_CURRENT_TIME;
        xcb_send_event(c_, 0, fenetre, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&message));
        xcb_flush(c_);
        const auto limite = Horloge::now() + std::chrono::duration<double>(secondes);
        while (Horloge::now() < limite) {
            Reponse<xcb_generic_event_t> e(xcb_poll_for_event(c_), &std::free);
            if (!e) {
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
                continue;
            }
            const std::uint8_t type = e->response_type & ~0x80;
            if ((type == XCB_UNMAP_NOTIFY && reinterpret_cast<xcb_unmap_notify_event_t*>(e.get())->window == fenetre) ||
                (type == XCB_DESTROY_NOTIFY && reinterpret_cast<xcb_destroy_notify_event_t*>(e.get())->window == fenetre))
                return;
        }
    }
    // Forgets what came before.
    void vider()
    {
        while (Reponse<xcb_generic_event_t>(xcb_poll_for_event(c_), &std::free)) {
        }
    }

private:
    // A square of 16 pixels around the window's centre, all of the photo's
    // magenta (its noise averaged away by any scaling down).
    bool montrePhoto(xcb_window_t fenetre)
    {
        Reponse<xcb_get_geometry_reply_t> g(xcb_get_geometry_reply(c_, xcb_get_geometry(c_, fenetre), nullptr),
                                            &std::free);
        if (!g)
            return false;
        Reponse<xcb_translate_coordinates_reply_t> t(
            xcb_translate_coordinates_reply(
                c_, xcb_translate_coordinates(c_, fenetre, racine_, std::int16_t(g->width / 2), std::int16_t(g->height / 2)),
                nullptr),
            &std::free);
        if (!t)
            return false;
        constexpr int cote = 16;
        Reponse<xcb_get_image_reply_t> image(
            xcb_get_image_reply(c_,
                                xcb_get_image(c_, XCB_IMAGE_FORMAT_Z_PIXMAP, racine_, std::int16_t(t->dst_x - cote / 2),
                                              std::int16_t(t->dst_y - cote / 2), cote, cote, ~0u),
                                nullptr),
            &std::free);
        if (!image || xcb_get_image_data_length(image.get()) < cote * cote * 4)
            return false;
        const std::uint8_t* bgrx = xcb_get_image_data(image.get());  // a 24-bit screen: 4 bytes a pixel
        for (int i = 0; i < cote * cote; ++i) {
            const int b = bgrx[4 * i], v = bgrx[4 * i + 1], r = bgrx[4 * i + 2];
            if (!(r > 150 && v < 110 && b > 90 && r - v > 80))
                return false;
        }
        return true;
    }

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

// Starts `programme`: its PID, or 0 when it could not start.
pid_t lancer(std::vector<std::string> programme)
{
    std::vector<char*> argv;
    for (auto& a : programme)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    return posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) == 0 ? pid : 0;
}

// The milliseconds from the launch of `programme` to what `attente` awaits;
// the program is then ended by its PID. Empty when it never came.
std::optional<double> lancement(Connexion& x, std::vector<std::string> programme, const Attente& attente)
{
    x.vider();
    const auto debut = Horloge::now();
    const pid_t pid = lancer(std::move(programme));
    if (!pid)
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

// The photo, written once as a JPEG of 6000×4000 (about 4 MB, as a camera's).
QString ecrirePhoto(const QTemporaryDir& dossier)
{
    std::mt19937 alea(7);
    std::uniform_int_distribution<int> bruit(-40, 40);
    QImage image(6000, 4000, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y) {
        auto* ligne = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x)
            ligne[x] = qRgb(std::clamp(210 + bruit(alea), 0, 255), std::clamp(40 + bruit(alea) + y / 200, 0, 255),
                            std::clamp(150 + bruit(alea) + x / 300, 0, 255));
    }
    const QString chemin = dossier.filePath(QStringLiteral("photo.jpg"));
    if (!image.save(chemin, "JPG", 90))
        std::abort();
    return chemin;
}

// What one showing of the photo took, in milliseconds from the launch.
struct Montree {
    double fenetre = 0, photo = 0;
};

// Launches `programme` on the photo and waits for its window `titre`, then
// for the photo in it; the window is closed afterwards (`fermer`) or its
// program ended. Empty when either never came.
std::optional<Montree> montrer(Connexion& x, std::vector<std::string> programme, const std::string& titre, bool fermer)
{
    x.vider();
    const auto debut = Horloge::now();
    const pid_t pid = lancer(std::move(programme));
    if (!pid)
        return std::nullopt;
    const auto depuis = [&] { return std::chrono::duration<double, std::milli>(Horloge::now() - debut).count(); };
    std::optional<Montree> m;
    if (const xcb_window_t w = x.attendre({titre})) {
        const double fenetre = depuis();
        if (x.attendrePhoto(w))
            m = Montree{fenetre, depuis()};
        if (fermer)
            x.fermer(w);
    }
    if (!fermer)
        kill(pid, SIGTERM);
    waitpid(pid, nullptr, 0);  // the second launch of pravik ends once it has handed the file over
    return m;
}

// Pairs of showings, feh's and ours in turn (the order swapped every pair),
// the program already running as it is on a desktop where one uses it.
void photoAPravikOuvert(benchmark::State& etat, const banc::Occupation occupation)
{
    QTemporaryDir dossier;
    const std::string photo = ecrirePhoto(dossier).toStdString();
    Connexion x;
    const pid_t pravik = lancer({PRAVIK});
    if (!pravik || !x.attendre({"Bienvenue"})) {
        etat.SkipWithError("pravik ne s’est pas montré");
        return;
    }
    const banc::BouclesOccupees boucles(occupation.boucles, occupation.nice);
    std::vector<double> fenetres, photos, fehs;
    bool fehDAbord = true;
    for (auto _ : etat) {
        std::optional<Montree> f, n;
        const auto lancerFeh = [&] { f = montrer(x, {"/usr/bin/feh", "--title", "photo-feh", "--scale-down", photo}, "photo-feh", false); };
        const auto lancerPravik = [&] { n = montrer(x, {PRAVIK, photo}, "photo", true); };
        if (fehDAbord) {
            lancerFeh();
            lancerPravik();
        } else {
            lancerPravik();
            lancerFeh();
        }
        fehDAbord = !fehDAbord;
        if (!f || !n) {
            etat.SkipWithError(n ? "feh n’a pas montré la photo" : "pravik n’a pas montré la photo");
            break;
        }
        etat.SetIterationTime(n->photo / 1000);
        fenetres.push_back(n->fenetre);
        photos.push_back(n->photo);
        fehs.push_back(f->photo);
    }
    kill(pravik, SIGTERM);
    waitpid(pravik, nullptr, 0);
    if (photos.size() < 2)
        return;
    const banc::Temps fenetre = banc::tempsDesAppels(fenetres), peinte = banc::tempsDesAppels(photos),
                      feh = banc::tempsDesAppels(fehs);
    etat.counters["fenetre_froid_ms"] = *fenetre.froid;
    etat.counters["fenetre_chaud_ms"] = *fenetre.chaud;
    etat.counters["photo_froid_ms"] = *peinte.froid;
    etat.counters["photo_chaud_ms"] = *peinte.chaud;
    etat.counters["feh_froid_ms"] = *feh.froid;
    etat.counters["feh_chaud_ms"] = *feh.chaud;
    etat.counters["rapport_froid"] = *peinte.froid / *feh.froid;
    etat.counters["rapport_chaud"] = *peinte.chaud / *feh.chaud;
    const std::string condition = banc::condition(occupation);
    std::printf("6000×4000 JPEG handed to a running pravik (%s, %d cores): window mapped cold %.0f ms, warm %.0f ms at "
                "the median (target 500 ms); photo painted cold %.0f ms (feh %.0f, %.2f×), warm %.0f ms at the median "
                "(feh %.0f, %.2f×; target: at most 1.2×)\n",
                condition.c_str(), banc::coeursDuCas(etat), *fenetre.froid, *fenetre.chaud, *peinte.froid,
                *feh.froid, *peinte.froid / *feh.froid, *peinte.chaud, *feh.chaud, *peinte.chaud / *feh.chaud);
}

}  // namespace

int main(int argc, char** argv)
{
    const banc::Occupation occupation = banc::lireOccupation(argc, argv);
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
    const auto paires = [](benchmark::internal::Benchmark* b) { b->UseManualTime()->Iterations(9); };
    for (const banc::Occupation condition : banc::conditions(occupation))
        banc::surCoeurs("PhotoAPravikOuvert_6000x4000/boucles:" + std::to_string(condition.boucles),
                        moteur::coeursDisponibles(),
                        [condition](benchmark::State& etat) { photoAPravikOuvert(etat, condition); }, paires);
    return banc::executer(argc, argv);
}

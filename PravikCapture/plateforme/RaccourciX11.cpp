#include "PravikCapture/plateforme/RaccourciX11.h"

#include <QGuiApplication>
#include <QSocketNotifier>

#include <xcb/xcb.h>
#include <xcb/xcb_keysyms.h>

#include <array>
#include <cstdlib>

namespace capture {

namespace {

constexpr xcb_keysym_t symbole2 = 0x0032;       // the "2" of the number row
constexpr xcb_keysym_t symboleNumLock = 0xff7f;
// The error of a keyboard map without a "2" key.
constexpr int sansTouche = -2;

// The modifier bit that NumLock sets on this server (Mod2 on most).
std::uint16_t masqueNumLock(xcb_connection_t* c, xcb_key_symbols_t* symboles)
{
    std::uint16_t masque = XCB_MOD_MASK_2;
    xcb_keycode_t* numLock = xcb_key_symbols_get_keycode(symboles, symboleNumLock);
    auto* reponse = xcb_get_modifier_mapping_reply(c, xcb_get_modifier_mapping(c), nullptr);
    if (numLock && reponse) {
        const xcb_keycode_t* codes = xcb_get_modifier_mapping_keycodes(reponse);
        const int parModificateur = reponse->keycodes_per_modifier;
        for (int m = 0; m < 8; ++m) {
            for (int k = 0; k < parModificateur; ++k) {
                if (codes[m * parModificateur + k] == *numLock)
                    masque = std::uint16_t(1u << m);
            }
        }
    }
    std::free(numLock);
    std::free(reponse);
    return masque;
}

}  // namespace

struct RaccourciX11::Connexion {
    xcb_connection_t* xcb = nullptr;
    xcb_keycode_t touche = 0;
    std::function<void()> presse;
    std::unique_ptr<QSocketNotifier> lecteur;

    ~Connexion()
    {
        lecteur.reset();  // before its socket closes
        if (xcb)
            xcb_disconnect(xcb);
    }

    // Every event waiting, whether still on the socket or already read into
    // the connection's queue by an earlier reply.
    void lire()
    {
        while (xcb_generic_event_t* e = xcb_poll_for_event(xcb)) {
            const bool touche2 = (e->response_type & ~0x80) == XCB_KEY_PRESS
                                 && reinterpret_cast<xcb_key_press_event_t*>(e)->detail == touche;
            std::free(e);
            if (touche2 && presse)
                presse();
        }
    }
};

RaccourciX11::RaccourciX11() : c_(std::make_unique<Connexion>()) {}
RaccourciX11::~RaccourciX11() = default;

int RaccourciX11::inscrire(std::function<void()> presse)
{
    // Under Wayland, XWayland's root window only sees the keys typed into X11
    // windows: a grab there would work now and then, which is worse than never.
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return raccourciSansAffichage;
    int ecran = 0;
    c_->xcb = xcb_connect(nullptr, &ecran);
    if (xcb_connection_has_error(c_->xcb))
        return raccourciSansAffichage;
    xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(c_->xcb));
    for (int i = 0; i < ecran && it.rem; ++i)
        xcb_screen_next(&it);
    const xcb_window_t racine = it.data->root;

    xcb_key_symbols_t* symboles = xcb_key_symbols_alloc(c_->xcb);
    xcb_keycode_t* codes = xcb_key_symbols_get_keycode(symboles, symbole2);
    c_->touche = codes ? codes[0] : 0;
    const std::uint16_t numLock = masqueNumLock(c_->xcb, symboles);
    std::free(codes);
    xcb_key_symbols_free(symboles);
    if (c_->touche == 0)
        return sansTouche;

    const std::uint16_t base = XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_SHIFT;
    const std::array<std::uint16_t, 4> variantes{0, XCB_MOD_MASK_LOCK, numLock, std::uint16_t(XCB_MOD_MASK_LOCK | numLock)};
    std::array<xcb_void_cookie_t, 4> demandes{};
    for (std::size_t i = 0; i < variantes.size(); ++i) {
        demandes[i] = xcb_grab_key_checked(c_->xcb, 1, racine, base | variantes[i], c_->touche,
                                           XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC);
    }
    int erreur = 0;
    for (const auto& d : demandes) {
        if (xcb_generic_error_t* e = xcb_request_check(c_->xcb, d)) {
            erreur = erreur ? erreur : e->error_code;
            std::free(e);
        }
    }
    if (erreur) {
        // Half a shortcut (held without CapsLock, taken with it) would only
        // confuse: give back every variant that was granted.
        for (std::uint16_t v : variantes)
            xcb_ungrab_key(c_->xcb, c_->touche, racine, base | v);
        xcb_flush(c_->xcb);
        return erreur;
    }

    c_->presse = std::move(presse);
    c_->lecteur = std::make_unique<QSocketNotifier>(xcb_get_file_descriptor(c_->xcb), QSocketNotifier::Read);
    QObject::connect(c_->lecteur.get(), &QSocketNotifier::activated, [c = c_.get()] { c->lire(); });
    c_->lire();
    return 0;
}

}  // namespace capture

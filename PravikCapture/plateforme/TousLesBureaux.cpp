#include "PravikCapture/plateforme/TousLesBureaux.h"

#include <QGuiApplication>
#include <QWidget>

#include <xcb/xcb.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace capture {

void surTousLesBureaux(QWidget& fenetre)
{
    if (QGuiApplication::platformName() != QStringLiteral("xcb"))
        return;
    // Set before the window is mapped, the window manager reads it on mapping.
    const auto id = xcb_window_t(fenetre.winId());
    xcb_connection_t* c = xcb_connect(nullptr, nullptr);
    if (!xcb_connection_has_error(c)) {
        const char nom[] = "_NET_WM_DESKTOP";
        xcb_intern_atom_reply_t* atome =
            xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, std::uint16_t(std::strlen(nom)), nom), nullptr);
        if (atome) {
            const std::uint32_t tous = 0xFFFFFFFF;
            xcb_change_property(c, XCB_PROP_MODE_REPLACE, id, atome->atom, XCB_ATOM_CARDINAL, 32, 1, &tous);
            std::free(atome);
        }
        xcb_flush(c);
        // The property must be on the server before Qt maps the window on its own connection.
        std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
    }
    xcb_disconnect(c);
}

}  // namespace capture

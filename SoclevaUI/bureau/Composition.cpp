#include "SoclevaUI/bureau/Composition.h"

#include <QGuiApplication>
#include <QRegion>
#include <QString>

#include <QWidget>
#include <QWindow>

#include <xcb/xcb.h>
#include <xcb/xfixes.h>

#include <cstdlib>
#include <memory>
#include <vector>

namespace socleva {

namespace {

// The X screen of DISPLAY (":1.2" is screen 2; none given is screen 0).
int ecranX()
{
    const QString affichage = QString::fromLocal8Bit(std::getenv("DISPLAY"));
    const QString apres = affichage.section(u':', -1);
    const qsizetype point = apres.indexOf(u'.');
    return point < 0 ? 0 : apres.mid(point + 1).toInt();
}

bool selectionPossedee(xcb_connection_t* connexion, const QByteArray& nom)
{
    const std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> atome(
        xcb_intern_atom_reply(connexion, xcb_intern_atom(connexion, 1, nom.size(), nom.constData()), nullptr),
        &std::free);
    if (!atome || atome->atom == XCB_ATOM_NONE)
        return false;  // never interned: nobody ever owned it
    const std::unique_ptr<xcb_get_selection_owner_reply_t, decltype(&std::free)> proprietaire(
        xcb_get_selection_owner_reply(connexion, xcb_get_selection_owner(connexion, atome->atom), nullptr),
        &std::free);
    return proprietaire && proprietaire->owner != XCB_NONE;
}

}  // namespace

bool desktopComposites()
{
    const auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (!x11 || !x11->connection())
        return true;
    return selectionPossedee(x11->connection(), "_NET_WM_CM_S" + QByteArray::number(ecranX()));
}

namespace {

// Sets the region `genre` of the native window of `fenetre` (a shown or made
// top-level window) to `pixels`, in its own pixels; false where there is no
// such window on X.
bool definirRegion(QWidget* fenetre, xcb_shape_sk_t genre, const QRegion& pixels)
{
    // Only on X itself: other platforms (offscreen) may answer the X11
    // interface without a connection.
    const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (QGuiApplication::platformName() != QLatin1String("xcb") || !x11 || !x11->connection() ||
        !fenetre->windowHandle() || !fenetre->windowHandle()->handle())
        return false;
    std::vector<xcb_rectangle_t> rectangles;
    for (const QRect& r : pixels)
        rectangles.push_back({int16_t(r.x()), int16_t(r.y()), uint16_t(r.width()), uint16_t(r.height())});
    xcb_connection_t* connexion = x11->connection();
    const xcb_xfixes_region_t region = xcb_generate_id(connexion);
    xcb_xfixes_create_region(connexion, region, uint32_t(rectangles.size()), rectangles.data());
    // The native window's own id: Qt makes a window anew when a change of
    // parent changes the flags it adds itself, and the widget's id is then
    // that of a window that is gone.
    const auto id = xcb_window_t(fenetre->windowHandle()->winId());
    xcb_xfixes_set_window_shape_region(connexion, id, genre, 0, 0, region);
    xcb_xfixes_destroy_region(connexion, region);
    xcb_flush(connexion);
    return true;
}

}  // namespace

void passPointerThrough(QWidget* fenetre) { definirRegion(fenetre, XCB_SHAPE_SK_INPUT, QRegion()); }

bool shapeToPixels(QWidget* fenetre, const QRegion& pixels)
{
    return definirRegion(fenetre, XCB_SHAPE_SK_BOUNDING, pixels);
}

void flushToDisplay()
{
    const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (QGuiApplication::platformName() == QLatin1String("xcb") && x11 && x11->connection())
        xcb_flush(x11->connection());
}

}  // namespace socleva

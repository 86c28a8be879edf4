#include "PravikCapture/plateforme/EcransX11.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QPixmap>
#include <QRegion>
#include <QScreen>
#include <QSysInfo>
#include <QThread>
#include <QWidget>
#include <QWindow>

#include <xcb/composite.h>
#include <xcb/damage.h>
#include <xcb/shm.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <map>
#include <optional>
#include <poll.h>
#include <set>
#include <sys/mman.h>
#include <unistd.h>

namespace capture {

namespace {

template <typename T>
using Reponse = std::unique_ptr<T, decltype(&std::free)>;

template <typename T>
Reponse<T> reponse(T* r)
{
    return Reponse<T>(r, &std::free);
}

// The longest wait for the window manager to take the frames of the hidden
// windows off the screen.
constexpr int retraitMax = 5000;
// The longest wait, after that, for the programs below to repaint what the
// frames covered: without a compositor the screen shows the frames' last
// pixels there until they do. A program slower than that is photographed as
// it is; without the Damage extension, the whole of it is waited.
constexpr int repeintureMax = 500;

// Memory shared with the server, which writes a display's photo straight
// into it: no copy through the socket, and pages touched once, when the
// segment is made, not at every capture. A segment is lent to one photo at a
// time, until the last image over it is gone.
struct Segment {
    xcb_shm_seg_t id = 0;
    uchar* octets = nullptr;
    std::size_t taille = 0;
    std::atomic<bool> prete{false};

    Segment() = default;
    Segment(const Segment&) = delete;
    Segment& operator=(const Segment&) = delete;
    ~Segment()
    {
        if (octets)
            munmap(octets, taille);
    }

    // An image over the segment's first pixels, which hands the segment
    // back when its last copy goes.
    static QImage preter(const std::shared_ptr<Segment>& segment, const QSize& taille)
    {
        segment->prete = true;
        return QImage(
            segment->octets, taille.width(), taille.height(), taille.width() * 4, QImage::Format_RGB32,
            [](void* s) {
                auto* pret = static_cast<std::shared_ptr<Segment>*>(s);
                (*pret)->prete = false;
                delete pret;
            },
            new std::shared_ptr<Segment>(segment));
    }
};

}  // namespace

struct EcransX11::Connexion {
    xcb_connection_t* c = nullptr;
    xcb_window_t racine = 0;
    bool composite = false;
    // The windows that draw into pixmaps of their own for the capture under way.
    std::vector<xcb_window_t> rediriges;
    // The root's pixels are four bytes each, B, G, R then unused, as QImage's
    // RGB32 holds them: a photo is then read as it comes, without conversion.
    bool pixelsRGB32 = false;
    std::optional<std::uint8_t> damage;  // the extension's first event code, when it is there
    // MIT-SHM with descriptor passing (1.2): a local server that can write
    // photos into our memory.
    bool memoirePartagee = false;
    std::vector<std::shared_ptr<Segment>> segments;

    Connexion()
    {
        c = xcb_connect(nullptr, nullptr);
        if (xcb_connection_has_error(c))
            return;
        const xcb_screen_t* ecran = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
        racine = ecran->root;
        pixelsRGB32 = rgb32(*ecran);
        const auto version = reponse(xcb_composite_query_version_reply(
            c, xcb_composite_query_version(c, XCB_COMPOSITE_MAJOR_VERSION, XCB_COMPOSITE_MINOR_VERSION), nullptr));
        composite = version && (version->major_version > 0 || version->minor_version >= 2);
        const xcb_query_extension_reply_t* extension = xcb_get_extension_data(c, &xcb_damage_id);
        if (extension && extension->present) {
            std::free(xcb_damage_query_version_reply(
                c, xcb_damage_query_version(c, XCB_DAMAGE_MAJOR_VERSION, XCB_DAMAGE_MINOR_VERSION), nullptr));
            damage = extension->first_event;
        }
        const xcb_query_extension_reply_t* shm = xcb_get_extension_data(c, &xcb_shm_id);
        if (shm && shm->present) {
            const auto v = reponse(xcb_shm_query_version_reply(c, xcb_shm_query_version(c), nullptr));
            memoirePartagee = v && (v->major_version > 1 || (v->major_version == 1 && v->minor_version >= 2));
        }
    }
    ~Connexion() { xcb_disconnect(c); }
    bool ouverte() const { return racine != 0; }

    bool rgb32(const xcb_screen_t& ecran) const
    {
        const xcb_setup_t* reglages = xcb_get_setup(c);
        if (reglages->image_byte_order != XCB_IMAGE_ORDER_LSB_FIRST || QSysInfo::ByteOrder != QSysInfo::LittleEndian
            || ecran.root_depth != 24)
            return false;
        bool quatreOctets = false;
        for (auto f = xcb_setup_pixmap_formats_iterator(reglages); f.rem; xcb_format_next(&f))
            quatreOctets = quatreOctets || (f.data->depth == 24 && f.data->bits_per_pixel == 32);
        for (auto d = xcb_screen_allowed_depths_iterator(&ecran); d.rem; xcb_depth_next(&d)) {
            for (auto v = xcb_depth_visuals_iterator(d.data); v.rem; xcb_visualtype_next(&v)) {
                if (v.data->visual_id == ecran.root_visual)
                    return quatreOctets && v.data->red_mask == 0xff0000 && v.data->green_mask == 0xff00
                           && v.data->blue_mask == 0xff;
            }
        }
        return false;
    }

    // A segment of `taille` bytes at least that no photo holds, made (and
    // its pages touched) when there is none; null when the server refuses it.
    std::shared_ptr<Segment> segmentLibre(std::size_t taille)
    {
        for (const auto& s : segments)
            if (!s->prete && s->taille >= taille)
                return s;
        const int fd = memfd_create("photo-ecran", MFD_CLOEXEC);
        if (fd < 0)
            return nullptr;
        auto s = std::make_shared<Segment>();
        void* octets = ftruncate(fd, off_t(taille)) == 0
                           ? mmap(nullptr, taille, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0)
                           : MAP_FAILED;
        if (octets == MAP_FAILED) {
            close(fd);
            return nullptr;
        }
        s->octets = static_cast<uchar*>(octets);
        s->taille = taille;
        std::memset(s->octets, 0, taille);
        s->id = xcb_generate_id(c);
        // The descriptor goes to the server, which closes our copy once sent.
        if (auto* e = xcb_request_check(c, xcb_shm_attach_fd_checked(c, s->id, fd, 0))) {
            std::free(e);
            memoirePartagee = false;  // a remote server: photos come through the socket
            return nullptr;
        }
        // The server touches its side once, from a blank picture of its own.
        const xcb_pixmap_t vierge = xcb_generate_id(c);
        const auto cote = std::uint16_t(std::clamp<std::size_t>(taille / 4 / 4096, 1, 0x7fff));
        xcb_create_pixmap(c, 24, vierge, racine, 4096, cote);
        std::free(xcb_shm_get_image_reply(
            c, xcb_shm_get_image(c, vierge, 0, 0, 4096, cote, ~0u, XCB_IMAGE_FORMAT_Z_PIXMAP, s->id, 0), nullptr));
        xcb_free_pixmap(c, vierge);
        segments.push_back(s);
        return s;
    }

    // The memory of a photo of each display, made now rather than at the
    // first capture.
    void preparer(const std::vector<QSize>& zones)
    {
        if (!memoirePartagee || !pixelsRGB32)
            return;
        std::vector<std::shared_ptr<Segment>> pretes;  // held meanwhile: one segment per display
        for (const QSize& z : zones) {
            if (auto s = segmentLibre(std::size_t(z.width()) * std::size_t(z.height()) * 4)) {
                s->prete = true;
                pretes.push_back(std::move(s));
            }
        }
        for (const auto& s : pretes)
            s->prete = false;
    }

    // What the screen shows over `zone` (pixels of the root), written by the
    // server into memory we share with it; null when it cannot.
    QImage photoPartagee(const QRect& zone)
    {
        const auto segment = segmentLibre(std::size_t(zone.width()) * std::size_t(zone.height()) * 4);
        if (!segment)
            return {};
        xcb_generic_error_t* erreur = nullptr;
        const auto r = reponse(xcb_shm_get_image_reply(
            c,
            xcb_shm_get_image(c, racine, std::int16_t(zone.x()), std::int16_t(zone.y()), std::uint16_t(zone.width()),
                              std::uint16_t(zone.height()), ~0u, XCB_IMAGE_FORMAT_Z_PIXMAP, segment->id, 0),
            &erreur));
        std::free(erreur);
        if (!r)
            return {};
        return Segment::preter(segment, zone.size());
    }

    // What the screen shows over `zone` (pixels of the root), read in one
    // request straight into the image, through shared memory when the server
    // offers it; null when the server's pixels are not RGB32 or the zone is
    // off the screen.
    QImage photo(const QRect& zone)
    {
        if (!pixelsRGB32 || zone.isEmpty())
            return {};
        if (memoirePartagee) {
            if (QImage image = photoPartagee(zone); !image.isNull())
                return image;
        }
        xcb_generic_error_t* erreur = nullptr;
        auto* image = xcb_get_image_reply(c,
                                          xcb_get_image(c, XCB_IMAGE_FORMAT_Z_PIXMAP, racine, std::int16_t(zone.x()),
                                                        std::int16_t(zone.y()), std::uint16_t(zone.width()),
                                                        std::uint16_t(zone.height()), ~0u),
                                          &erreur);
        std::free(erreur);
        if (!image)
            return {};
        const int octetsParLigne = xcb_get_image_data_length(image) / zone.height();
        return QImage(xcb_get_image_data(image), zone.width(), zone.height(), octetsParLigne, QImage::Format_RGB32,
                      &std::free, image);
    }

    xcb_atom_t atome(const char* nom)
    {
        const auto r = reponse(xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, std::uint16_t(std::strlen(nom)), nom), nullptr));
        return r ? r->atom : xcb_atom_t(XCB_ATOM_NONE);
    }

    // The property's bytes, empty when absent.
    QByteArray propriete(xcb_window_t w, xcb_atom_t nom, xcb_atom_t type)
    {
        const auto r = reponse(xcb_get_property_reply(c, xcb_get_property(c, 0, w, nom, type, 0, 1 << 16), nullptr));
        if (!r)
            return {};
        return QByteArray(static_cast<const char*>(xcb_get_property_value(r.get())), xcb_get_property_value_length(r.get()));
    }

    template <typename T>
    std::vector<T> liste(xcb_window_t w, xcb_atom_t nom, xcb_atom_t type)
    {
        const QByteArray octets = propriete(w, nom, type);
        std::vector<T> valeurs(std::size_t(octets.size()) / sizeof(T));
        if (!valeurs.empty())  // an empty vector's data() may be null, which memcpy never takes
            std::memcpy(valeurs.data(), octets.constData(), valeurs.size() * sizeof(T));
        return valeurs;
    }

    // The window's ancestor just below the root: the frame the window manager
    // drew around it, title bar included (the window itself without one).
    xcb_window_t cadre(xcb_window_t w)
    {
        for (;;) {
            const auto arbre = reponse(xcb_query_tree_reply(c, xcb_query_tree(c, w), nullptr));
            if (!arbre || arbre->parent == racine || arbre->parent == XCB_WINDOW_NONE)
                return w;
            w = arbre->parent;
        }
    }

    // The area of `w`, a child of the root, when it is on the screen.
    std::optional<QRect> zoneAffichee(xcb_window_t w)
    {
        const auto attributs = reponse(xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, w), nullptr));
        const auto geo = reponse(xcb_get_geometry_reply(c, xcb_get_geometry(c, w), nullptr));
        if (!attributs || attributs->map_state != XCB_MAP_STATE_VIEWABLE || !geo)
            return std::nullopt;
        return QRect(geo->x, geo->y, geo->width + 2 * geo->border_width, geo->height + 2 * geo->border_width);
    }

    // Every request sent so far carried out by the server.
    void synchroniser() { std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr)); }

    // The next event, waiting until `limite` at most.
    Reponse<xcb_generic_event_t> evenement(const QDeadlineTimer& limite)
    {
        for (;;) {
            if (auto* e = xcb_poll_for_event(c))
                return reponse(e);
            if (limite.hasExpired() || xcb_connection_has_error(c))
                return reponse<xcb_generic_event_t>(nullptr);
            pollfd attente{xcb_get_file_descriptor(c), POLLIN, 0};
            ::poll(&attente, 1, int(std::clamp<qint64>(limite.remainingTime(), 0, 100)));
        }
    }
};

EcransX11::EcransX11() = default;
EcransX11::~EcransX11()
{
    terminerCapture();
}

EcransX11::Connexion& EcransX11::x()
{
    // Opened at the first use rather than at start-up: the tray icon does
    // not wait for a connection of its own and its extensions' versions.
    if (!x_)
        x_ = std::make_unique<Connexion>();
    return *x_;
}

void EcransX11::preparer()
{
    std::vector<QSize> zones;
    for (QScreen* ecran : QGuiApplication::screens())
        zones.push_back((QSizeF(ecran->geometry().size()) * ecran->devicePixelRatio()).toSize());
    x().preparer(zones);
}

std::vector<FenetreVisible> EcransX11::fenetresVisibles()
{
    Connexion& x = this->x();
    if (!x.ouverte())
        return {};
    const xcb_atom_t utf8 = x.atome("UTF8_STRING");
    const xcb_atom_t nomNet = x.atome("_NET_WM_NAME");
    const xcb_atom_t type = x.atome("_NET_WM_WINDOW_TYPE");
    const std::set<xcb_atom_t> ordinaires{x.atome("_NET_WM_WINDOW_TYPE_NORMAL"), x.atome("_NET_WM_WINDOW_TYPE_DIALOG")};
    const xcb_atom_t etat = x.atome("_NET_WM_STATE");
    const xcb_atom_t cache = x.atome("_NET_WM_STATE_HIDDEN");

    // Bottom to top in both sources: the manager's stacking list, else the
    // root's children.
    std::vector<xcb_window_t> ordre = x.liste<xcb_window_t>(x.racine, x.atome("_NET_CLIENT_LIST_STACKING"), XCB_ATOM_WINDOW);
    if (ordre.empty()) {
        if (const auto arbre = reponse(xcb_query_tree_reply(x.c, xcb_query_tree(x.c, x.racine), nullptr))) {
            const xcb_window_t* enfants = xcb_query_tree_children(arbre.get());
            ordre.assign(enfants, enfants + xcb_query_tree_children_length(arbre.get()));
        }
    }
    std::reverse(ordre.begin(), ordre.end());

    std::set<xcb_window_t> propres;
    for (QWindow* w : QGuiApplication::allWindows())
        propres.insert(xcb_window_t(w->winId()));
    const double dpr = qApp->devicePixelRatio();

    std::vector<FenetreVisible> fenetres;
    for (xcb_window_t w : ordre) {
        const auto attributs = reponse(xcb_get_window_attributes_reply(x.c, xcb_get_window_attributes(x.c, w), nullptr));
        if (!attributs || attributs->map_state != XCB_MAP_STATE_VIEWABLE || attributs->_class != XCB_WINDOW_CLASS_INPUT_OUTPUT)
            continue;
        if (propres.count(w))
            continue;
        const auto types = x.liste<xcb_atom_t>(w, type, XCB_ATOM_ATOM);
        if (!types.empty() && !ordinaires.count(types.front()))
            continue;
        const auto etats = x.liste<xcb_atom_t>(w, etat, XCB_ATOM_ATOM);
        if (std::find(etats.begin(), etats.end(), cache) != etats.end())
            continue;

        const xcb_window_t cadre = x.cadre(w);
        const auto geo = reponse(xcb_get_geometry_reply(x.c, xcb_get_geometry(x.c, cadre), nullptr));
        const auto pos = reponse(xcb_translate_coordinates_reply(x.c, xcb_translate_coordinates(x.c, cadre, x.racine, 0, 0), nullptr));
        if (!geo || !pos)
            continue;
        const QRect r(QPointF(pos->dst_x / dpr, pos->dst_y / dpr).toPoint(),
                      QSizeF(geo->width / dpr, geo->height / dpr).toSize());
        if (r.width() <= 40 || r.height() <= 40)
            continue;

        // WM_CLASS holds the instance, then the class: the program's name.
        const QList<QByteArray> classe = x.propriete(w, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING).split('\0');
        const QString application = classe.size() > 1 ? QString::fromLocal8Bit(classe[1]) : QString();
        QString titre = QString::fromUtf8(x.propriete(w, nomNet, utf8));
        if (titre.isEmpty())
            titre = QString::fromLocal8Bit(x.propriete(w, XCB_ATOM_WM_NAME, XCB_ATOM_STRING));
        QStringList morceaux;
        for (const QString& m : {application, titre}) {
            if (!m.isEmpty())
                morceaux << m;
        }
        fenetres.push_back({r, morceaux.join(QStringLiteral(" — ")), application, cadre});
    }
    return fenetres;
}

// A window's own unmapping is not enough: until the window manager takes its
// frame off the screen, the frame can go on showing the window's last pixels;
// and until the programs below repaint, the screen goes on showing them. Both
// are followed in the order the server did them: the frames leaving the
// root, and the drawing on the root and its children (Damage).
void EcransX11::cacher(const std::vector<QWidget*>& fenetres)
{
    Connexion& x = this->x();
    std::map<xcb_window_t, QRect> cadres;  // the frames on the screen, and their areas
    for (QWidget* w : fenetres) {
        const xcb_window_t cadre = x.cadre(xcb_window_t(w->winId()));
        if (const auto zone = x.zoneAffichee(cadre))
            cadres.emplace(cadre, *zone);
    }
    while (x.evenement(QDeadlineTimer(0)))
        ;  // left from an earlier photo
    const std::uint32_t suivre = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY, rien = 0;
    xcb_change_window_attributes(x.c, x.racine, XCB_CW_EVENT_MASK, &suivre);
    xcb_damage_damage_t dessins = XCB_NONE;
    if (x.damage) {
        dessins = xcb_generate_id(x.c);
        xcb_damage_create(x.c, dessins, x.racine, XCB_DAMAGE_REPORT_LEVEL_RAW_RECTANGLES);
    }
    x.synchroniser();  // followed before the windows go, which Qt asks on a connection of its own

    for (QWidget* w : fenetres)
        w->hide();
    QCoreApplication::processEvents();

    const QDeadlineTimer retrait(retraitMax);
    QDeadlineTimer repeinture(QDeadlineTimer::Forever);
    QRegion aRepeindre;
    while (!cadres.empty() || (x.damage && !aRepeindre.isEmpty())) {
        const auto e = x.evenement(cadres.empty() ? repeinture : retrait);
        if (!e)
            break;
        const std::uint8_t type = e->response_type & ~0x80;
        if (type == XCB_UNMAP_NOTIFY) {
            const auto cadre = cadres.find(reinterpret_cast<const xcb_unmap_notify_event_t*>(e.get())->window);
            if (cadre == cadres.end())
                continue;
            aRepeindre += cadre->second;
            cadres.erase(cadre);
            repeinture = QDeadlineTimer(repeintureMax);
        } else if (x.damage && type == *x.damage + XCB_DAMAGE_NOTIFY) {
            const xcb_rectangle_t zone = reinterpret_cast<const xcb_damage_notify_event_t*>(e.get())->area;
            aRepeindre -= QRect(zone.x, zone.y, zone.width, zone.height);
        }
    }
    if (!x.damage)
        QThread::msleep(repeintureMax);

    if (dessins != XCB_NONE)
        xcb_damage_destroy(x.c, dessins);
    xcb_change_window_attributes(x.c, x.racine, XCB_CW_EVENT_MASK, &rien);
    xcb_flush(x.c);
}

Ecrans::Photos EcransX11::photographier(const std::optional<QString>& seulement)
{
    // The assistant's own windows (annotation panels, pins) stay out of the
    // photos. Windows that bypass the window manager are left alone: the tray
    // icon lives inside the tray, the pickers and the countdown are gone by now.
    std::vector<QWidget*> caches;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w->isVisible() && !w->windowFlags().testFlag(Qt::X11BypassWindowManagerHint))
            caches.push_back(w);
    }
    if (!caches.empty())
        cacher(caches);

    Connexion& x = this->x();
    std::vector<FenetreVisible> fenetres = fenetresVisibles();
    // Every window offered draws into a pixmap of its own from now until the
    // capture ends, so that the one picked can be read whole, even covered.
    // Asked before the photos: the programs repaint what others cover while
    // they are taken. The pickers stay drawn straight on the screen: a pixmap
    // of a whole display for each, filled by the server at its first showing,
    // would delay every picker.
    if (x.composite && x.rediriges.empty() && !seulement) {
        for (const FenetreVisible& f : fenetres) {
            xcb_composite_redirect_window(x.c, f.fenetre, XCB_COMPOSITE_REDIRECT_AUTOMATIC);
            x.rediriges.push_back(f.fenetre);
        }
        xcb_flush(x.c);
    }
    std::vector<PhotoEcran> photos;
    std::optional<QString> echec;
    for (QScreen* ecran : QGuiApplication::screens()) {
        const auto id = identifiantEcran(ecran);
        if (!id || (seulement && *seulement != *id))
            continue;
        const double dpr = ecran->devicePixelRatio();
        const QRect g = ecran->geometry();
        QImage image = x.photo(QRect((QPointF(g.topLeft()) * dpr).toPoint(), (QSizeF(g.size()) * dpr).toSize()));
        if (image.isNull())
            image = ecran->grabWindow(0).toImage();
        if (image.isNull()) {
            echec = QStringLiteral("l’écran «\u00a0%1\u00a0» n’a pas pu être photographié.").arg(*id);
            break;
        }
        photos.push_back({ecran, std::move(image), fenetres});
    }
    for (QWidget* w : caches)
        w->show();
    if (echec) {
        terminerCapture();
        return *echec;
    }
    return photos;
}

Ecrans::Fenetre EcransX11::capturerFenetre(const FenetreVisible& fenetre, double)
{
    Connexion& x = this->x();
    const QString partie = QStringLiteral("la fenêtre a été fermée.");
    const auto geo = reponse(xcb_get_geometry_reply(x.c, xcb_get_geometry(x.c, fenetre.fenetre), nullptr));
    if (!x.ouverte() || !geo)
        return partie;

    // Its own pixels when it has them, else what the screen shows of it.
    xcb_drawable_t source = fenetre.fenetre;
    xcb_pixmap_t pixmap = XCB_PIXMAP_NONE;
    if (std::find(x.rediriges.begin(), x.rediriges.end(), fenetre.fenetre) != x.rediriges.end()) {
        pixmap = xcb_generate_id(x.c);
        if (auto* e = xcb_request_check(x.c, xcb_composite_name_window_pixmap_checked(x.c, fenetre.fenetre, pixmap))) {
            std::free(e);
            pixmap = XCB_PIXMAP_NONE;
        } else {
            source = pixmap;
        }
    }
    const auto image = reponse(xcb_get_image_reply(
        x.c, xcb_get_image(x.c, XCB_IMAGE_FORMAT_Z_PIXMAP, source, 0, 0, geo->width, geo->height, ~0u), nullptr));
    if (pixmap != XCB_PIXMAP_NONE)
        xcb_free_pixmap(x.c, pixmap);
    if (!image || image->depth < 24)
        return partie;

    // 24 and 32 bits deep are both four bytes a pixel, B, G, R, then X or A.
    const QImage::Format format = image->depth == 32 ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32;
    const int octetsParLigne = xcb_get_image_data_length(image.get()) / geo->height;
    return QImage(xcb_get_image_data(image.get()), geo->width, geo->height, octetsParLigne, format).copy();
}

void EcransX11::terminerCapture()
{
    if (!x_ || x_->rediriges.empty())
        return;
    // A window closed meanwhile is refused with an error nobody waits for.
    for (xcb_window_t w : x_->rediriges)
        xcb_composite_unredirect_window(x_->c, w, XCB_COMPOSITE_REDIRECT_AUTOMATIC);
    xcb_flush(x_->c);
    x_->rediriges.clear();
}

}  // namespace capture

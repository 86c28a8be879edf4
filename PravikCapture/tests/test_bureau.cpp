// The real pravik-capture on the test desktop (Xvfb, openbox, trayer, a
// private session bus), driven from outside as a user would: xdotool for the
// tray icon, the menu and the shortcut, dbus-send for the request of another
// program. The menu and the panels' buttons are read as a screen reader reads them.
#include "Accessibilite.h"
#include "BusPrive.h"
#include "ProgrammeBureau.h"
#include "mocks/Bureau.h"

#include <QColorSpace>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <gtest/gtest.h>

#include <xcb/xcb.h>
#include <xcb/xcb_keysyms.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <iostream>
#include <memory>
#include <optional>
#include <stdexcept>
#include <vector>

namespace {

const QString programme = QStringLiteral(PRAVIK_CAPTURE);
// The picker's title, "Sélection de la capture", as xdotool matches it: under
// a UTF-8 locale Qt writes the title's legacy property in UTF-8, and the "é"
// is then two bytes there.
const QString selecteur = QStringLiteral("^S.+lection de la capture$");

using pravik::bureau::executer;

QStringList fenetres(const QStringList& critere) { return pravik::bureau::chercherFenetres(critere); }

QRect geometrie(const QString& fenetre)
{
    const QString s = executer(QStringLiteral("xdotool"), {QStringLiteral("getwindowgeometry"), QStringLiteral("--shell"), fenetre});
    auto valeur = [&](const char* cle) {
        return QRegularExpression(QStringLiteral("%1=(-?\\d+)").arg(QLatin1String(cle))).match(s).captured(1).toInt();
    };
    return QRect(valeur("X"), valeur("Y"), valeur("WIDTH"), valeur("HEIGHT"));
}

QStringList selecteursVisibles()
{
    return fenetres({QStringLiteral("--onlyvisible"), QStringLiteral("--name"), selecteur});
}

// The pixels of one window as the server holds them for it (its own pixmap
// when it has one).
QImage photoXwd(const QString& fenetre)
{
    QProcess p;
    p.start(QStringLiteral("sh"), {QStringLiteral("-c"), QStringLiteral("xwd -silent -id %1 | convert xwd:- png:-").arg(fenetre)});
    p.waitForFinished(15000);
    return QImage::fromData(p.readAllStandardOutput(), "PNG").convertToFormat(QImage::Format_RGB32);
}

// The assistant's shown windows that `ecran` shows all black: mapped, and
// never painted.
QStringList fenetresNoires(const QImage& ecran)
{
    QStringList noires;
    for (const FenetreMontree& f : fenetresMontrees()) {
        const QRect vue = f.cadre.intersected(ecran.rect());
        int noirs = 0;
        for (int y = vue.top(); y <= vue.bottom(); ++y)
            for (int x = vue.left(); x <= vue.right(); ++x) {
                const QRgb p = ecran.pixel(x, y);
                noirs += std::max({qRed(p), qGreen(p), qBlue(p)}) <= 8;
            }
        if (!vue.isEmpty() && noirs >= 0.98 * vue.width() * vue.height())
            noires << QStringLiteral("0x%1 (%2×%3 en %4,%5)")
                          .arg(f.id, 0, 16)
                          .arg(f.cadre.width())
                          .arg(f.cadre.height())
                          .arg(f.cadre.x())
                          .arg(f.cadre.y());
    }
    return noires;
}

// Every window the assistant shows is painted: none stays all black on the
// screen. A window just mapped is given the time to paint it, a generous
// bound on a busy machine.
::testing::AssertionResult toutEstPeint()
{
    QStringList noires;
    if (attendre([&] { return (noires = fenetresNoires(racine())).isEmpty(); }, 20000))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "fenêtres de l’assistant montrées toutes noires : "
                                         << noires.join(QStringLiteral(", ")).toStdString();
}

// What the screen shows in `zone`, read by Tesseract (French): whether the
// pixels there show a text.
QString texteAffiche(const QRect& zone)
{
    QTemporaryDir dossier;
    const QString fichier = dossier.filePath(QStringLiteral("zone.png"));
    // Twice the size: small interface text reads better larger.
    racine().copy(zone).scaled(zone.size() * 2, Qt::IgnoreAspectRatio, Qt::SmoothTransformation).save(fichier);
    // A reading takes seconds, and many more on a loaded machine.
    return executer(QStringLiteral("tesseract"), {fichier, QStringLiteral("-"), QStringLiteral("-l"), QStringLiteral("fra")},
                    240000)
        .simplified();
}

// The share of the pixels of `avant` that `apres` shows clearly otherwise.
double partChangee(const QImage& avant, const QImage& apres)
{
    if (avant.size() != apres.size() || avant.isNull())
        return 0;
    int changes = 0;
    for (int y = 0; y < avant.height(); ++y)
        for (int x = 0; x < avant.width(); ++x) {
            const QRgb a = avant.pixel(x, y), b = apres.pixel(x, y);
            changes += std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)), std::abs(qBlue(a) - qBlue(b))}) > 48;
        }
    return double(changes) / (avant.width() * avant.height());
}

// dbus-send's reply on a bus of the test's own.
QString appelerSurBus(const BusPrive& bus, const QStringList& arguments)
{
    return executer(QStringLiteral("dbus-send"), QStringList{bus.option(), QStringLiteral("--print-reply")} + arguments);
}

// The PID of the program that owns `nom` on the bus; empty when none does.
QString pidSurBus(const BusPrive& bus, const QString& nom)
{
    return QRegularExpression(QStringLiteral("uint32 (\\d+)"))
        .match(appelerSurBus(bus, {QStringLiteral("--dest=org.freedesktop.DBus"), QStringLiteral("/"),
                                   QStringLiteral("org.freedesktop.DBus.GetConnectionUnixProcessID"),
                                   QStringLiteral("string:") + nom}))
        .captured(1);
}

// Ends, by its PID, the program that the bus started for `nom`.
bool terminerSurBus(const BusPrive& bus, const QString& nom)
{
    const QString pid = pidSurBus(bus, nom);
    if (pid.isEmpty())
        return false;
    executer(QStringLiteral("kill"), {pid});
    return true;
}

// A program stopped (SIGSTOP) for as long as this lives: continued whatever
// ends the test, or it would outlive its bus and the desktop.
class ProgrammeArrete {
public:
    explicit ProgrammeArrete(QString pid) : pid_(std::move(pid))
    {
        executer(QStringLiteral("kill"), {QStringLiteral("-STOP"), pid_});
    }
    ~ProgrammeArrete() { executer(QStringLiteral("kill"), {QStringLiteral("-CONT"), pid_}); }

private:
    QString pid_;
};

// The clipboard's PNG, as another program reads it.
QImage pressePapiers()
{
    QProcess xclip;
    xclip.start(QStringLiteral("xclip"), {QStringLiteral("-o"), QStringLiteral("-selection"), QStringLiteral("clipboard"),
                                          QStringLiteral("-t"), QStringLiteral("image/png")});
    xclip.waitForFinished(15000);
    return QImage::fromData(xclip.readAllStandardOutput(), "PNG");
}

// Whether some program holds the keyboard (the picker takes it once shown).
bool clavierPris()
{
    xcb_connection_t* c = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(c)) {
        xcb_disconnect(c);
        ADD_FAILURE() << "no connection to the test display";
        return false;
    }
    const xcb_window_t racine = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    auto* r = xcb_grab_keyboard_reply(
        c, xcb_grab_keyboard(c, 0, racine, XCB_CURRENT_TIME, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC), nullptr);
    const bool pris = r && r->status == XCB_GRAB_STATUS_ALREADY_GRABBED;
    free(r);
    xcb_disconnect(c);  // gives back a grab this probe may have taken
    return pris;
}

// Another program holding Ctrl+Shift+2 (all lock variants) while it lives.
class Accapareur {
public:
    Accapareur()
    {
        c_ = xcb_connect(nullptr, nullptr);
        if (xcb_connection_has_error(c_))
            throw std::runtime_error("no connection to the test display");
        const xcb_window_t racine = xcb_setup_roots_iterator(xcb_get_setup(c_)).data->root;
        xcb_key_symbols_t* s = xcb_key_symbols_alloc(c_);
        xcb_keycode_t* codes = xcb_key_symbols_get_keycode(s, 0x32);
        if (!codes)
            throw std::runtime_error("the test display has no key for 2");
        for (std::uint16_t v : {0, int(XCB_MOD_MASK_LOCK), int(XCB_MOD_MASK_2), int(XCB_MOD_MASK_LOCK | XCB_MOD_MASK_2)}) {
            xcb_grab_key(c_, 1, racine, XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_SHIFT | v, codes[0], XCB_GRAB_MODE_ASYNC,
                         XCB_GRAB_MODE_ASYNC);
        }
        free(codes);
        xcb_key_symbols_free(s);
        xcb_aux_sync();
    }
    ~Accapareur() { xcb_disconnect(c_); }

private:
    void xcb_aux_sync() { free(xcb_get_input_focus_reply(c_, xcb_get_input_focus(c_), nullptr)); }
    xcb_connection_t* c_;
};

class Bureau : public ::testing::Test {
protected:
    void TearDown() override
    {
        if (assistant_.state() != QProcess::NotRunning) {
            assistant_.kill();
            assistant_.waitForFinished(15000);
        }
        // What the assistant logged tells why a step it was asked for did not come.
        if (HasFailure())
            std::cerr << "journal de l’assistant :\n" << assistant_.readAllStandardError().toStdString();
    }

    // Starts the assistant and waits until it is ready: its name on the bus
    // (taken first), then its icon in the tray (the hot key is held by then).
    // `bus`: the session bus it uses, when not the desktop's.
    void demarrer(const QString& bus = {})
    {
        if (!bus.isEmpty()) {
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), bus);
            accessibilite_.annoncerSur(bus);
            assistant_.setProcessEnvironment(env);
        }
        assistant_.setProcessChannelMode(QProcess::SeparateChannels);
        assistant_.start(programme, {});
        ASSERT_TRUE(assistant_.waitForStarted(15000));
        const QString option = bus.isEmpty() ? QStringLiteral("--session") : QStringLiteral("--bus=") + bus;
        ASSERT_TRUE(attendre([&] {
            return executer(QStringLiteral("dbus-send"),
                            {option, QStringLiteral("--print-reply"), QStringLiteral("--dest=org.freedesktop.DBus"), QStringLiteral("/"),
                             QStringLiteral("org.freedesktop.DBus.NameHasOwner"), QStringLiteral("string:fr.tulza.pravik.capture")})
                .contains(QStringLiteral("boolean true"));
        })) << "l’assistant n’a pas pris son nom sur le bus";
        ASSERT_TRUE(attendre([&] { return !icone().isEmpty(); })) << "pas d’icône dans le plateau";
    }

    // The assistant's window inside the tray (trayer gives it a 22-pixel square).
    QString icone()
    {
        for (const QString& f : fenetres({QStringLiteral("--onlyvisible"), QStringLiteral("--classname"), QStringLiteral("pravik-capture")})) {
            const QRect g = geometrie(f);
            if (g.width() <= 48 && g.height() <= 48)
                return f;
        }
        return {};
    }

    // Opens the tray menu with a click on the icon and returns its window.
    QString ouvrirMenu()
    {
        executer(QStringLiteral("xdotool"), {QStringLiteral("mousemove"), QStringLiteral("--window"), icone(), QStringLiteral("8"),
                                             QStringLiteral("8"), QStringLiteral("click"), QStringLiteral("1")});
        QString menu;
        attendre([&] {
            for (const QString& f : fenetres({QStringLiteral("--onlyvisible"), QStringLiteral("--classname"), QStringLiteral("pravik-capture")})) {
                if (geometrie(f).height() > 100)
                    menu = f;
            }
            return !menu.isEmpty();
        });
        return menu;
    }

    void touches(const QStringList& t) { executer(QStringLiteral("xdotool"), QStringList{QStringLiteral("key")} + t); }

    // The picker appears over the whole display, and Escape takes it away
    // (sent again until it does: the picker takes the keyboard just after it
    // appears, and a key pressed in between goes elsewhere).
    void selecteurPuisEchap(const char* declencheur)
    {
        // The list as found once: a search of the windows while another
        // window goes away may come back empty.
        QStringList vus;
        // When the picker never comes, what the assistant wrote says why.
        ASSERT_TRUE(attendre([&] {
            vus = selecteursVisibles();
            return !vus.isEmpty();
        })) << declencheur << "\n" << assistant_.readAllStandardError().toStdString();
        EXPECT_EQ(geometrie(vus.first()), pravik::bureau::ecranDuBureau) << declencheur;
        ASSERT_TRUE(attendre([&] {
            touches({QStringLiteral("Escape")});
            return attendre([] { return selecteursVisibles().isEmpty(); }, 500);
        })) << declencheur;
    }

    // "Ouvrir Tulza Pravik", the last item but one of the tray menu, from
    // the keyboard.
    void ouvrirPravikDuMenu()
    {
        ASSERT_FALSE(ouvrirMenu().isEmpty());
        ASSERT_TRUE(attendre([] { return clavierPris(); }));
        touches({QStringLiteral("Up"), QStringLiteral("Up"), QStringLiteral("Return")});
    }

    // What the assistant shows, as a screen reader reads it.
    std::optional<pravik::bureau::Element> lu() { return accessibilite_.programme(assistant_.processId()); }
    // The names of what the assistant shows, one a line, once `attendu` is among them.
    QString texteMontre(const QString& attendu)
    {
        QString texte;
        attendre([&] {
            const std::optional<pravik::bureau::Element> assistant = lu();
            texte = assistant ? assistant->noms().join(QLatin1Char('\n')) : QString();
            return texte.contains(attendu);
        });
        return texte;
    }

    QDir captures() const { return QDir(qEnvironmentVariable("XDG_DATA_HOME") + QStringLiteral("/Pravik/Captures")); }
    QString nomDerniereCapture() const
    {
        const QStringList noms = captures().entryList({QStringLiteral("*.png")}, QDir::Files, QDir::Name | QDir::Reversed);
        return noms.isEmpty() ? QString() : noms.first();
    }
    // The newest recent capture once its bytes are all in (its name is
    // reserved empty first), of `taille` when given.
    QImage derniereCapture(QSize taille)
    {
        QImage image;
        attendre([&] {
            image = QImage(captures().filePath(nomDerniereCapture()));
            return !image.isNull() && (taille.isEmpty() || image.size() == taille);
        });
        return image;
    }

    // On the picker that the shortcut opens, once it shows and holds the
    // input: the first button pressed at `de` and the pointer taken to `a`
    // (screen pixels), the button still down; false when it never did.
    bool tenirZone(QPoint de, QPoint a)
    {
        touches({QStringLiteral("ctrl+shift+2")});
        if (!attendre([] { return !selecteursVisibles().isEmpty() && clavierPris(); }))
            return false;
        const QPoint milieu = (de + a) / 2;
        pravik::bureau::xdotool({QStringLiteral("mousemove"), QString::number(de.x()), QString::number(de.y()),
                                 QStringLiteral("mousedown"), QStringLiteral("1"), QStringLiteral("mousemove"),
                                 QString::number(milieu.x()), QString::number(milieu.y()), QStringLiteral("mousemove"),
                                 QString::number(a.x()), QString::number(a.y())});
        return true;
    }
    static void lacher() { pravik::bureau::xdotool({QStringLiteral("mouseup"), QStringLiteral("1")}); }
    // Drags a zone from (50, 50) to (550, 450) as above; false when the
    // picker never came.
    bool glisserZone()
    {
        if (!tenirZone({50, 50}, {550, 450}))
            return false;
        lacher();
        return true;
    }
    // The assistant started (on `bus` when given) over the two logos shown.
    void demarrerDevant(const DeuxLogos& logos, const QString& bus = {})
    {
        ASSERT_TRUE(logos.prets());
        ASSERT_TRUE(attendre(&DeuxLogos::affiches));
        demarrer(bus);
    }
    // The annotation panel that a zone let go opens, once it holds the
    // keyboard (its keys, tool letters and Ctrl+C, need it); empty when it
    // never did.
    QString panneauDeCapture()
    {
        QString panneau;
        attendre([&] {
            panneau = fenetres({QStringLiteral("--onlyvisible"), QStringLiteral("--name"), QStringLiteral("^Capture$")}).value(0);
            return !panneau.isEmpty();
        });
        return pravik::bureau::activer(panneau) ? panneau : QString();
    }
    // The annotation panel that opens on a zone dragged as above.
    QString capturerZone() { return glisserZone() ? panneauDeCapture() : QString(); }
    // Somewhere on the sheet of a panel opened on a 500 × 400 zone: the
    // canvas takes the middle of the panel, a little below its centre, and
    // shows the sheet at least 440 × 350 there.
    static QPoint surLaFeuille(const QString& panneau, QPoint decalage)
    {
        return geometrie(panneau).center() + QPoint(0, 40) + decalage;
    }
    // An arrow drawn with the mouse across the middle of the sheet.
    static void dessinerFleche(const QString& panneau)
    {
        pravik::bureau::glisser({surLaFeuille(panneau, {-90, 60}), surLaFeuille(panneau, {0, 0}), surLaFeuille(panneau, {90, -60})});
    }
    // Whether a screen reader finds the button of the tool named `nom` checked.
    bool outilChoisi(const QString& nom)
    {
        const std::optional<pravik::bureau::Element> assistant = lu();
        return assistant && assistant->trouver([&](const pravik::bureau::Element& e) { return e.coche && e.nom == nom; });
    }
    // The field a text is typed in on the sheet, as a screen reader finds it
    // (it shows the sheet through it, so nothing on the screen tells it).
    bool champOuvert()
    {
        const std::optional<pravik::bureau::Element> assistant = lu();
        return assistant && assistant->trouver([](const pravik::bureau::Element& e) { return e.role == QStringLiteral("text"); });
    }
    // Clicks the button named `nom` that the assistant shows; false when none showed.
    bool cliquerBouton(const QString& nom)
    {
        QRect bouton;
        if (!attendre([&] {
                const std::optional<pravik::bureau::Element> assistant = lu();
                const pravik::bureau::Element* trouve = assistant ? assistant->trouver(nom) : nullptr;
                bouton = trouve ? cadre(*trouve) : QRect();
                return !bouton.isEmpty();
            }))
            return false;
        pravik::bureau::cliquer(bouton.center());
        return true;
    }
    // Where `element` stands on the screen, in pixels: a screen reader gets
    // the frames in the assistant's points.
    QRect cadre(const pravik::bureau::Element& element)
    {
        const QRectF points = accessibilite_.cadre(element);
        return QRectF(points.topLeft() * echelle_, points.size() * echelle_).toRect();
    }
    // The assistant, once started, dark, in French and one and a half times
    // larger.
    void assombrirEtAgrandir()
    {
        agrandir(1.5);
        QProcessEnvironment environnement = assistant_.processEnvironment();
        environnement.insert(QStringLiteral("SOCLEVA_COLOR_SCHEME"), QStringLiteral("dark"));
        environnement.insert(QStringLiteral("LANG"), QStringLiteral("fr_FR.UTF-8"));
        assistant_.setProcessEnvironment(environnement);
    }
    // The assistant, once started, `echelle` times larger.
    void agrandir(double echelle)
    {
        QProcessEnvironment environnement = QProcessEnvironment::systemEnvironment();
        environnement.insert(QStringLiteral("QT_SCALE_FACTOR"), QString::number(echelle));
        assistant_.setProcessEnvironment(environnement);
        echelle_ = echelle;
    }
    static bool visible(const QString& fenetre)
    {
        return fenetres({QStringLiteral("--onlyvisible"), QStringLiteral("--name"), QStringLiteral("^Capture$")}).contains(fenetre);
    }

    pravik::bureau::Accessibilite accessibilite_;  // on before the assistant starts, as a screen reader would be
    QProcess assistant_;
    double echelle_ = 1;  // the assistant's pixels per point
};

TEST_F(Bureau, LeMenuDuPlateauSAfficheEnFrancaisEtQuitterTermineLAssistant)
{
    demarrer();
    const QString menu = ouvrirMenu();
    ASSERT_FALSE(menu.isEmpty());
    const QString texte = texteMontre(QStringLiteral("Quitter la capture"));
    for (const char* item : {"Capturer une zone", "Ctrl+Maj+2", "Capturer dans 3 secondes", "Capturer dans 5 secondes",
                             "Refaire la dernière zone", "Captures récentes", "Ouvrir Tulza Pravik",
                             "Quitter la capture de Tulza Pravik"}) {
        EXPECT_TRUE(texte.contains(QString::fromUtf8(item))) << item << " absent de :\n" << texte.toStdString();
    }

    // The last item, from the keyboard. Return is let go only once the
    // assistant has ended: with a screen reader's bridge on, Qt holds a copy of
    // each key event until the bridge answers, and a release still waiting for
    // that answer when the program ends is left unfreed (Qt's, not ours).
    touches({QStringLiteral("Up")});
    executer(QStringLiteral("xdotool"), {QStringLiteral("keydown"), QStringLiteral("Return")});
    const bool fini = assistant_.waitForFinished(15000);
    executer(QStringLiteral("xdotool"), {QStringLiteral("keyup"), QStringLiteral("Return")});
    ASSERT_TRUE(fini);
    EXPECT_EQ(assistant_.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(assistant_.exitCode(), 0);
}

TEST_F(Bureau, LeRaccourciLaDemandeDuBusEtUnSecondLancementOuvrentLeSelecteur)
{
    demarrer();
    touches({QStringLiteral("ctrl+shift+2")});
    selecteurPuisEchap("raccourci");

    executer(QStringLiteral("dbus-send"), {QStringLiteral("--session"), QStringLiteral("--print-reply"),
                                           QStringLiteral("--dest=fr.tulza.pravik.capture"), QStringLiteral("/fr/tulza/pravik/capture"),
                                           QStringLiteral("fr.tulza.pravik.capture.Capturer")});
    selecteurPuisEchap("dbus-send");

    QProcess second;
    second.start(programme, {});
    ASSERT_TRUE(second.waitForFinished(15000));
    EXPECT_EQ(second.exitCode(), 0);
    selecteurPuisEchap("second lancement");
    EXPECT_EQ(assistant_.state(), QProcess::Running);
}

// The pixels of `image` that `ecran` shows otherwise from `origine` on
// (colour only).
int pixelsDifferents(const QImage& image, const QImage& ecran, QPoint origine)
{
    int differents = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            differents += (image.pixel(x, y) & 0xffffff) != (ecran.pixel(origine.x() + x, origine.y() + y) & 0xffffff);
    }
    return differents;
}

// Whether the picker, on the screen `montre`, shows the zone `r` of the
// screen `ecran` as it was: its very pixels inside, and the zone's border or
// the dimming on every pixel around it (but where the screen was white).
::testing::AssertionResult montreLaZone(const QImage& montre, const QImage& ecran, const QRect& r)
{
    const int dedans = pixelsDifferents(montre.copy(r), ecran, r.topLeft());
    int autour = 0, intacts = 0;
    const QRect bord = r.adjusted(-1, -1, 1, 1);
    for (int y = bord.top(); y <= bord.bottom(); ++y) {
        for (int x = bord.left(); x <= bord.right(); ++x) {
            if (r.contains(x, y))
                continue;
            ++autour;
            const QRgb avant = ecran.pixel(x, y);
            intacts += (montre.pixel(x, y) & 0xffffff) == (avant & 0xffffff) && avant != qRgb(255, 255, 255);
        }
    }
    if (dedans == 0 && intacts == 0)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << dedans << " pixels changés dans la zone, " << intacts << " intacts sur les "
                                         << autour << " qui l’entourent";
}

// A zone dragged between odd pixels of the screen, at 100 %, 150 % and
// 200 % (where they fall between two points), on a picture whose every pixel
// differs from its neighbours: the picker shows the screen's pixels in the
// zone from the pixel pressed to the one let go, and the copy holds exactly
// those, not a column or a row more, less or aside.
struct ZoneGlissee {
    double echelle;
    QPoint de, a;
};

void PrintTo(const ZoneGlissee& z, std::ostream* os)
{
    *os << z.echelle << " : " << z.de.x() << "," << z.de.y() << " → " << z.a.x() << "," << z.a.y();
}

class ZoneExacte : public Bureau, public ::testing::WithParamInterface<ZoneGlissee> {};

TEST_P(ZoneExacte, LaCopieEstLaZoneQueLeSelecteurMontre)
{
    const ZoneGlissee c = GetParam();
    const QRect zone = QRectF(c.de, c.a).normalized().toRect();
    agrandir(c.echelle);
    Motif motif;
    ASSERT_TRUE(attendre(&Motif::affiche)) << "le motif ne s’est pas affiché";
    ASSERT_NO_FATAL_FAILURE(demarrer());
    const QImage ecran = racine();

    ASSERT_TRUE(tenirZone(c.de, c.a));
    ::testing::AssertionResult montree = ::testing::AssertionFailure();
    attendre([&] { return bool(montree = montreLaZone(racine(), ecran, zone)); });
    EXPECT_TRUE(montree);
    lacher();

    const QString panneau = panneauDeCapture();
    ASSERT_FALSE(panneau.isEmpty()) << "pas de panneau d’annotation";
    // Among the recent captures too, at its scale.
    const QImage recente = derniereCapture(zone.size());
    ASSERT_EQ(recente.size(), zone.size());
    EXPECT_EQ(pixelsDifferents(recente, ecran, zone.topLeft()), 0);
    EXPECT_TRUE(nomDerniereCapture().endsWith(QStringLiteral("@%1x.png").arg(c.echelle))) << nomDerniereCapture().toStdString();
    ASSERT_TRUE(pravik::bureau::touches(panneau, {QStringLiteral("ctrl+c")}));
    ASSERT_TRUE(attendre([&] { return !visible(panneau); }));
    QImage copie;
    attendre([&] {
        copie = pressePapiers();
        return copie.size() == zone.size();
    });
    ASSERT_EQ(copie.size(), zone.size());
    copie = copie.convertedToColorSpace(QColorSpace(QColorSpace::SRgb)).convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(pixelsDifferents(copie, ecran, zone.topLeft()), 0);
}

INSTANTIATE_TEST_SUITE_P(, ZoneExacte,
                         ::testing::Values(ZoneGlissee{1, {51, 53}, {551, 453}}, ZoneGlissee{1.5, {49, 55}, {553, 457}},
                                           ZoneGlissee{2, {551, 453}, {51, 53}}),
                         [](const auto& info) { return "a" + std::to_string(int(info.param.echelle * 100)) + "pourcent"; });

TEST_F(Bureau, UneFenetreEnPartieCouverteEstCaptureeSeuleEtEchapLaisseLAssistantPret)
{
    DeuxLogos logos;
    ASSERT_NO_FATAL_FAILURE(demarrerDevant(logos));

    // Escape in window mode.
    touches({QStringLiteral("ctrl+shift+2")});
    ASSERT_TRUE(attendre([] { return !selecteursVisibles().isEmpty() && clavierPris(); }));
    touches({QStringLiteral("space")});
    touches({QStringLiteral("Escape")});
    ASSERT_TRUE(attendre([] { return selecteursVisibles().isEmpty() && !clavierPris(); }));

    // Red, picked where it shows, is captured whole: none of blue's pixels.
    touches({QStringLiteral("ctrl+shift+2")});
    ASSERT_TRUE(attendre([] { return !selecteursVisibles().isEmpty() && clavierPris(); }));
    touches({QStringLiteral("space")});
    // Once the capture is on, red draws into a pixmap of its own; the part
    // that blue covers is there as soon as xlogo has repainted it.
    const QString rouge = fenetres({QStringLiteral("--name"), QStringLiteral("^Rouge$")}).value(0);
    ASSERT_TRUE(attendre([&] {
        const QImage propre = photoXwd(rouge);
        return !propre.isNull() && propre.pixel(350, 250) == qRgb(255, 0, 0);
    }));
    pravik::bureau::cliquer({150, 200});
    ASSERT_TRUE(attendre([] { return selecteursVisibles().isEmpty(); }));
    QImage fenetre;
    ASSERT_TRUE(attendre([&] {
        fenetre = derniereCapture({});
        return fenetre.width() >= 400 && fenetre.height() >= 300;
    }));
    int rouges = 0, bleus = 0;
    for (int y = 0; y < fenetre.height(); ++y) {
        for (int x = 0; x < fenetre.width(); ++x) {
            rouges += (fenetre.pixel(x, y) & 0xffffff) == 0xff0000;
            bleus += (fenetre.pixel(x, y) & 0xffffff) == 0x0000ff;
        }
    }
    EXPECT_EQ(rouges, 400 * 300);
    EXPECT_EQ(bleus, 0);
}

TEST_F(Bureau, UnRaccourciDejaPrisEstJournaliseEtLAssistantResteUtilisable)
{
    Accapareur autre;
    demarrer();
    const QString menu = ouvrirMenu();
    ASSERT_FALSE(menu.isEmpty());
    const QString texte = texteMontre(QStringLiteral("Raccourci Ctrl+Maj+2 indisponible"));
    EXPECT_TRUE(texte.contains(QStringLiteral("Raccourci Ctrl+Maj+2 indisponible"))) << texte.toStdString();
    // The menu gone before the request, as a user sees it go: the program
    // may read the bus before a key still on its way from the server, and an
    // Escape meant for the menu would then close the picker the request opens.
    const auto menuVisible = [&] {
        return fenetres({QStringLiteral("--onlyvisible"), QStringLiteral("--classname"), QStringLiteral("pravik-capture")})
            .contains(menu);
    };
    ASSERT_TRUE(attendre([&] {
        touches({QStringLiteral("Escape")});
        return attendre([&] { return !menuVisible(); }, 500);
    }));

    executer(QStringLiteral("dbus-send"), {QStringLiteral("--session"), QStringLiteral("--print-reply"),
                                           QStringLiteral("--dest=fr.tulza.pravik.capture"), QStringLiteral("/fr/tulza/pravik/capture"),
                                           QStringLiteral("fr.tulza.pravik.capture.Capturer")});
    selecteurPuisEchap("dbus-send");

    assistant_.terminate();
    ASSERT_TRUE(assistant_.waitForFinished(15000));
    const QString journal = QString::fromUtf8(assistant_.readAllStandardError());
    EXPECT_EQ(journal.count(QStringLiteral("Raccourci Ctrl+Maj+2 déjà pris (10)")), 1) << journal.toStdString();
}

// A session bus of the test's own that knows only the build tree's ".service"
// file: a request sent to it must start the assistant.
TEST_F(Bureau, UneDemandeDemarreLAssistantQuandIlNeTournePas)
{
    BusPrive bus(QStringLiteral(PRAVIK_SERVICES));
    ASSERT_TRUE(bus.pret());
    appelerSurBus(bus, {QStringLiteral("--dest=fr.tulza.pravik.capture"), QStringLiteral("/fr/tulza/pravik/capture"),
                        QStringLiteral("fr.tulza.pravik.capture.Capturer")});
    selecteurPuisEchap("activation");
    EXPECT_TRUE(terminerSurBus(bus, QStringLiteral("fr.tulza.pravik.capture")));
}

// Whether `sortie`, the 500 × 400 zone at (50, 50) of `ecran` with an arrow
// drawn across its middle, holds the screen's very pixels but around the
// arrow: those that differ fit in a box of the arrow's size, and many of them
// are its red.
::testing::AssertionResult ecranHorsDeLaFleche(const QImage& sortie, const QImage& ecran)
{
    const QImage vue = sortie.convertedToColorSpace(QColorSpace(QColorSpace::SRgb)).convertToFormat(QImage::Format_RGB32);
    if (vue.size() != QSize(500, 400))
        return ::testing::AssertionFailure() << "taille " << vue.width() << " × " << vue.height();
    QRect ecarts;
    int rouges = 0;
    for (int y = 0; y < vue.height(); ++y) {
        for (int x = 0; x < vue.width(); ++x) {
            const QRgb a = vue.pixel(x, y);
            if ((a & 0xffffff) == (ecran.pixel(50 + x, 50 + y) & 0xffffff))
                continue;
            ecarts |= QRect(x, y, 1, 1);
            rouges += qRed(a) > 200 && qGreen(a) < 100 && qBlue(a) < 100;
        }
    }
    if (ecarts.width() <= 300 && ecarts.height() <= 230 && rouges > 200)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "écarts à l’écran de " << ecarts.width() << " × " << ecarts.height() << " en "
                                         << ecarts.x() << "," << ecarts.y() << ", dont " << rouges << " rouges";
}

// From the shortcut to the clipboard, to a saved file and to the drawing
// program, as a user goes: a zone of a many-coloured picture dragged, an
// arrow drawn on it, Ctrl+C; another zone with an arrow, Ctrl+S; then another
// zone with an arrow and a typed text, handed to the drawing program, which
// the bus starts.
TEST_F(Bureau, UneZoneAnnoteeVaAuPressePapiersDansUnFichierEtDansPravik)
{
    BusPrive bus(QStringLiteral(PRAVIK_SERVICES_PRAVIK));
    ASSERT_TRUE(bus.pret());
    DeuxLogos logos;
    ASSERT_NO_FATAL_FAILURE(demarrerDevant(logos, bus.adresse()));
    Motif motif;
    ASSERT_TRUE(attendre(&Motif::affiche)) << "le motif ne s’est pas affiché";
    const QImage ecran = racine();

    const QString panneau = capturerZone();
    ASSERT_FALSE(panneau.isEmpty()) << "pas de panneau d’annotation";
    // It follows the user to every virtual desktop.
    EXPECT_TRUE(executer(QStringLiteral("xprop"), {QStringLiteral("-id"), panneau, QStringLiteral("_NET_WM_DESKTOP")})
                    .contains(QStringLiteral("4294967295")));
    dessinerFleche(panneau);
    ASSERT_TRUE(pravik::bureau::touches(panneau, {QStringLiteral("ctrl+c")}));
    ASSERT_TRUE(attendre([&] { return !visible(panneau); }));
    QImage copie;
    ASSERT_TRUE(attendre([&] {
        copie = pressePapiers();
        return copie.size() == QSize(500, 400);
    }));
    EXPECT_TRUE(ecranHorsDeLaFleche(copie, ecran)) << "copie";

    const QString enregistre = capturerZone();
    ASSERT_FALSE(enregistre.isEmpty());
    dessinerFleche(enregistre);
    QTemporaryDir dossier;
    const QString png = dossier.filePath(QStringLiteral("Annotee.png"));
    ASSERT_TRUE(pravik::bureau::enregistrerSous(enregistre, png));
    ASSERT_TRUE(attendre([&] { return !visible(enregistre); }));
    EXPECT_TRUE(ecranHorsDeLaFleche(QImage(png), ecran)) << "enregistrement";

    // Another zone: an arrow, then a text: the text tool by its letter, a
    // click on the sheet and, once the field has opened there, the words and
    // Return.
    // Then "Ouvrir dans Tulza Pravik".
    const QString second = capturerZone();
    ASSERT_FALSE(second.isEmpty());
    dessinerFleche(second);
    // Once the panel has taken the key (pressed again if it missed it: the
    // same tool chosen twice is no different).
    ASSERT_TRUE(pravik::bureau::insister(second, QStringLiteral("t"), [&] { return outilChoisi(QStringLiteral("Texte")); }))
        << "l’outil Texte n’est pas choisi";
    const QPoint clic = surLaFeuille(second, {-120, -100});
    pravik::bureau::cliquer(clic);
    ASSERT_TRUE(attendre([&] { return champOuvert(); })) << "pas de champ de texte après le clic";
    executer(QStringLiteral("xdotool"), {QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("40"),
                                         QStringLiteral("Voir ici")});
    touches({QStringLiteral("Return")});
    ASSERT_TRUE(cliquerBouton(QStringLiteral("Ouvrir dans Tulza Pravik"))) << "bouton « Ouvrir dans Tulza Pravik » introuvable";
    ASSERT_TRUE(attendre([&] { return !visible(second); }));

    // The drawing program shows it as a new document; saved, it holds the
    // capture as a layer and both annotations as objects.
    const QString document = pravik::bureau::attendreFenetre(QStringLiteral("^Sans titre"));
    ASSERT_FALSE(document.isEmpty());
    const QString paquet = dossier.filePath(QStringLiteral("Remise.pravik"));
    pravik::bureau::enregistrerSous(document, paquet);
    ASSERT_TRUE(attendre([&] { return QFileInfo(paquet + QStringLiteral("/document.json")).isFile(); }));
    const auto dessin = pravik::bureau::lirePaquet(paquet);
    ASSERT_TRUE(dessin);
    EXPECT_EQ(dessin->largeur(), 500);
    EXPECT_EQ(dessin->hauteur(), 400);
    EXPECT_EQ(dessin->calques().size(), 1u);
    const auto objets = dessin->objets();
    ASSERT_EQ(objets.size(), 2u);
    EXPECT_EQ(objets[0].genre, moteur::Genre::fleche);
    EXPECT_GT(QLineF(objets[0].a, objets[0].b).length(), 100);
    EXPECT_EQ(objets[1].genre, moteur::Genre::texte);
    EXPECT_EQ(objets[1].texte, QStringLiteral("Voir ici"));
    EXPECT_TRUE(terminerSurBus(bus, QStringLiteral("fr.tulza.pravik")));
}

// The drawing program stopped (SIGSTOP) while a capture is handed to it: the
// panel says that it is handing off and stays usable; when the bus gives up,
// it says so once, in French, in an alert painted on the screen, and keeps
// the capture. Continued, the program
// makes at most one document of the late request, and the same capture sent
// again makes no second one. The program is started from the tray menu,
// through the bus.
TEST_F(Bureau, UneRemiseAPravikArreteDitPourquoiEnFrancaisEtNOuvreQuUnDocument)
{
    BusPrive bus(QStringLiteral(PRAVIK_SERVICES_PRAVIK));
    ASSERT_TRUE(bus.pret());
    DeuxLogos logos;
    ASSERT_NO_FATAL_FAILURE(demarrerDevant(logos, bus.adresse()));
    ASSERT_NO_FATAL_FAILURE(ouvrirPravikDuMenu());
    ASSERT_FALSE(pravik::bureau::attendreFenetre(QStringLiteral("^Bienvenue$")).isEmpty()) << "Tulza Pravik n’a pas démarré";
    const QString pravik = pidSurBus(bus, QStringLiteral("fr.tulza.pravik"));
    ASSERT_FALSE(pravik.isEmpty());
    std::optional<ProgrammeArrete> arret(std::in_place, pravik);
    // Returns once the program's main thread has answered a call sent now,
    // so after every request sent before it.
    const auto attendrePravik = [&] {
        executer(QStringLiteral("gdbus"),
                 {QStringLiteral("call"), QStringLiteral("--address"), bus.adresse(), QStringLiteral("--dest"),
                  QStringLiteral("fr.tulza.pravik"), QStringLiteral("--object-path"), QStringLiteral("/fr/tulza/pravik"),
                  QStringLiteral("--method"), QStringLiteral("org.freedesktop.Application.ActivateAction"),
                  QStringLiteral("aucune"), QStringLiteral("[]"), QStringLiteral("{}")});
    };

    const QString panneau = capturerZone();
    ASSERT_FALSE(panneau.isEmpty()) << "pas de panneau d’annotation";
    dessinerFleche(panneau);
    ASSERT_TRUE(cliquerBouton(QStringLiteral("Ouvrir dans Tulza Pravik")));
    const QString attente = QStringLiteral("Ouverture dans Tulza Pravik…");
    EXPECT_TRUE(texteMontre(attente).contains(attente));
    const QString refus = QStringLiteral("Tulza Pravik ne répond pas.");
    QString texte;
    ASSERT_TRUE(attendre([&] { return (texte = texteMontre(refus)).contains(refus); }, 120000)) << texte.toStdString();
    EXPECT_EQ(texte.count(refus), 1) << texte.toStdString();
    EXPECT_FALSE(texte.contains(QStringLiteral("reply"))) << texte.toStdString();
    EXPECT_TRUE(visible(panneau));
    // Said on the screen too: the alert is painted, its words where a
    // screen reader finds them.
    EXPECT_TRUE(toutEstPeint());
    const std::optional<pravik::bureau::Element> assistant = lu();
    const pravik::bureau::Element* alerte =
        assistant ? assistant->trouver([&](const pravik::bureau::Element& e) { return e.nom.startsWith(refus); }) : nullptr;
    ASSERT_NE(alerte, nullptr);
    const QString affiche = texteAffiche(cadre(*alerte));
    EXPECT_TRUE(affiche.contains(QStringLiteral("ne répond pas"))) << affiche.toStdString();

    // Continued, the program takes the late request.
    arret.reset();
    attendrePravik();
    const auto documents = [] {
        return fenetres({QStringLiteral("--onlyvisible"), QStringLiteral("--name"), QStringLiteral("^Sans titre")});
    };
    EXPECT_LE(documents().size(), 1);
    EXPECT_TRUE(visible(panneau));

    // Sent again, the capture leaves the panel and makes no second document.
    ASSERT_TRUE(cliquerBouton(QStringLiteral("OK")));
    ASSERT_TRUE(cliquerBouton(QStringLiteral("Ouvrir dans Tulza Pravik")));
    ASSERT_TRUE(attendre([&] { return !visible(panneau); }));
    ASSERT_TRUE(attendre([&] { return documents().size() == 1; }));
    attendrePravik();
    EXPECT_EQ(documents().size(), 1);
    EXPECT_TRUE(terminerSurBus(bus, QStringLiteral("fr.tulza.pravik")));
}

// Nothing installed: the bus knows no ".service" file for the drawing
// program. The assistant starts the program of its own build itself, from
// the tray menu and for a hand-off, the program closed each time.
TEST_F(Bureau, SansFichierDeServiceLAssistantLanceLuiMemePravik)
{
    BusPrive bus(QStringLiteral(PRAVIK_SERVICES));
    ASSERT_TRUE(bus.pret());
    DeuxLogos logos;
    ASSERT_NO_FATAL_FAILURE(demarrerDevant(logos, bus.adresse()));
    const auto programmeSurLeBus = [&] {
        const QString pid = pidSurBus(bus, QStringLiteral("fr.tulza.pravik"));
        return pid.isEmpty() ? QString() : QFileInfo(QStringLiteral("/proc/%1/exe").arg(pid)).symLinkTarget();
    };
    const QString construit = QFileInfo(QStringLiteral(PRAVIK_PROGRAMME)).canonicalFilePath();

    ASSERT_NO_FATAL_FAILURE(ouvrirPravikDuMenu());
    ASSERT_FALSE(pravik::bureau::attendreFenetre(QStringLiteral("^Bienvenue$")).isEmpty()) << "Tulza Pravik n’a pas démarré";
    EXPECT_EQ(programmeSurLeBus(), construit);
    ASSERT_TRUE(terminerSurBus(bus, QStringLiteral("fr.tulza.pravik")));
    ASSERT_TRUE(attendre([&] { return programmeSurLeBus().isEmpty(); })) << "Tulza Pravik ne s’est pas fermé";

    const QString panneau = capturerZone();
    ASSERT_FALSE(panneau.isEmpty()) << "pas de panneau d’annotation";
    dessinerFleche(panneau);
    ASSERT_TRUE(cliquerBouton(QStringLiteral("Ouvrir dans Tulza Pravik")));
    EXPECT_TRUE(attendre([&] { return !visible(panneau); }, 120000)) << texteMontre(QString()).toStdString();
    EXPECT_FALSE(pravik::bureau::attendreFenetre(QStringLiteral("^Sans titre")).isEmpty()) << "pas de document remis";
    EXPECT_EQ(programmeSurLeBus(), construit);
    EXPECT_TRUE(terminerSurBus(bus, QStringLiteral("fr.tulza.pravik")));
}

// A label typed on a capture and Ctrl+C at once: the label is committed and
// the capture copied with it. Before that, a reading of the capture's text
// shows its status, with the busy sign, until its result.
TEST_F(Bureau, LaLectureSeVoitJusquASonResultatEtCtrlCCopieLEtiquetteTapee)
{
    DeuxLogos logos;
    ASSERT_NO_FATAL_FAILURE(demarrerDevant(logos));
    const QString panneau = capturerZone();
    ASSERT_FALSE(panneau.isEmpty()) << "pas de panneau d’annotation";
    const QImage zone = derniereCapture(QSize(500, 400));
    ASSERT_EQ(zone.size(), QSize(500, 400));

    ASSERT_TRUE(cliquerBouton(QStringLiteral("Copier le texte")));
    // The status line, found while it tells of the reading or already of its
    // result. Its result shows for a few seconds, less than reading the whole
    // panel can take on a busy machine, but the line keeps its text once
    // faded out: that line alone is read from then on.
    const QString lecture = QStringLiteral("Lecture du texte…"), resultat = QStringLiteral("Aucun texte trouvé");
    std::optional<pravik::bureau::Adresse> ligne, indicateur;
    ASSERT_TRUE(attendre([&] {
        const std::optional<pravik::bureau::Element> assistant = lu();
        const pravik::bureau::Element* statut = assistant ? assistant->trouver(lecture) : nullptr;
        if (const pravik::bureau::Element* occupe = statut ? assistant->trouver(QStringLiteral("En cours")) : nullptr)
            indicateur = occupe->adresse;
        if (!statut && assistant)
            statut = assistant->trouver(resultat);
        if (statut)
            ligne = statut->adresse;
        return statut != nullptr;
    })) << "la lecture ne s’est pas dite";
    bool toujoursDit = true;
    ASSERT_TRUE(attendre([&] {
        // Whether they show is read before what the line says: when it
        // still tells of the reading, they showed during the reading.
        const bool montres = accessibilite_.montre(*ligne) && indicateur && accessibilite_.montre(*indicateur);
        const QString dit = accessibilite_.nom(*ligne);
        if (dit == resultat)
            return true;
        toujoursDit = toujoursDit && dit == lecture && montres;
        return false;
    })) << "la lecture n’a pas dit son résultat";
    EXPECT_TRUE(toujoursDit) << "le statut de la lecture a disparu avant son résultat";

    // The text tool from the strip (the button just clicked holds the keys).
    ASSERT_TRUE(cliquerBouton(QStringLiteral("Texte")));
    const QPoint clic = surLaFeuille(panneau, {-120, -100});
    pravik::bureau::cliquer(clic);
    ASSERT_TRUE(attendre([&] { return champOuvert(); })) << "pas de champ de texte après le clic";
    executer(QStringLiteral("xdotool"), {QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("40"),
                                         QStringLiteral("Voir ici")});
    touches({QStringLiteral("ctrl+c")});
    ASSERT_TRUE(attendre([&] { return !visible(panneau); })) << "Ctrl+C n’a pas copié la capture";
    QImage copie;
    ASSERT_TRUE(attendre([&] {
        copie = pressePapiers();
        return copie.size() == QSize(500, 400);
    }));
    // The label, in its bubble, is on the copy.
    copie = copie.convertedToColorSpace(QColorSpace(QColorSpace::SRgb)).convertToFormat(QImage::Format_RGB32);
    EXPECT_GT(partChangee(zone.convertToFormat(QImage::Format_RGB32), copie), 0.0005);
}

// The screen's free area as the window manager gives it (_NET_WORKAREA of
// the first desktop).
QRect zoneDeTravail()
{
    const QStringList valeurs = executer(QStringLiteral("xprop"), {QStringLiteral("-root"), QStringLiteral("_NET_WORKAREA")})
                                    .section(QLatin1Char('='), 1)
                                    .split(QLatin1Char(','));
    if (valeurs.size() < 4)
        return {};
    return {valeurs[0].trimmed().toInt(), valeurs[1].trimmed().toInt(), valeurs[2].trimmed().toInt(),
            valeurs[3].trimmed().toInt()};
}

// Whether the screen shows `image` in `ou`, within 2 levels a channel
// (the pin's bitmap went through the drawing's colour space and back).
bool montre(const QRect& ou, const QImage& image)
{
    const QImage ecran = racine().copy(ou);
    if (ecran.size() != image.size())
        return false;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb a = ecran.pixel(x, y), b = image.pixel(x, y);
            if (std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)), std::abs(qBlue(a) - qBlue(b))}) > 2)
                return false;
        }
    return true;
}

// Pinned from its panel, a capture floats above the other windows on every
// desktop in the top right corner of the free area, at its size; the panel
// closes and the pin stays. A drag moves it by the drag, and a window
// brought to the front stays under it; a double click closes it.
TEST_F(Bureau, UneCaptureEpingleeFlotteSurTousLesBureauxSeDeplaceEtSeFermeDUnDoubleClic)
{
    DeuxLogos logos;
    ASSERT_NO_FATAL_FAILURE(demarrerDevant(logos));
    const QString panneau = capturerZone();
    ASSERT_FALSE(panneau.isEmpty()) << "pas de panneau d’annotation";
    const QImage capture = derniereCapture(QSize(500, 400));
    ASSERT_TRUE(cliquerBouton(QStringLiteral("Épingler"))) << "bouton « Épingler » introuvable";

    QString epingle;
    ASSERT_TRUE(attendre([&] {
        epingle = fenetres({QStringLiteral("--onlyvisible"), QStringLiteral("--name"), QStringLiteral("^Capture épinglée$")}).value(0);
        return !epingle.isEmpty();
    })) << "pas d’épingle";
    ASSERT_TRUE(attendre([&] { return !visible(panneau); })) << "le panneau est resté ouvert";
    QString etat;
    EXPECT_TRUE(attendre([&] {
        etat = executer(QStringLiteral("xprop"), {QStringLiteral("-id"), epingle, QStringLiteral("_NET_WM_STATE"),
                                                  QStringLiteral("_NET_WM_DESKTOP")});
        return etat.contains(QStringLiteral("_NET_WM_STATE_ABOVE")) &&
               (etat.contains(QStringLiteral("_NET_WM_STATE_STICKY")) || etat.contains(QStringLiteral("4294967295")));
    })) << etat.toStdString();
    const QRect libre = zoneDeTravail();
    ASSERT_FALSE(libre.isEmpty());
    const QRect place(libre.right() + 1 - 40 - 500, libre.top() + 40, 500, 400);
    const auto ou = [&] {
        const QRect c = pravik::bureau::cadreFenetre(epingle);
        return ::testing::Message() << c.x() << "," << c.y() << " " << c.width() << "×" << c.height();
    };
    EXPECT_TRUE(attendre([&] { return pravik::bureau::cadreFenetre(epingle) == place; })) << ou();

    // Dragged from its middle over the two windows, it follows the pointer;
    // the window below, brought to the front, stays under it.
    const QPoint depart = place.center(), decalage(-1000, 250);
    pravik::bureau::glisser({depart, depart + QPoint(-20, 10), depart + decalage / 2, depart + decalage});
    const QRect deplacee = place.translated(decalage);
    EXPECT_TRUE(attendre([&] { return pravik::bureau::cadreFenetre(epingle) == deplacee; })) << ou();
    pravik::bureau::xdotool({QStringLiteral("windowraise"), fenetres({QStringLiteral("--name"), QStringLiteral("^Rouge$")}).value(0)});
    const QRect milieu(100, 100, 300, 200);  // clear of the rounded corners and of the close button
    EXPECT_TRUE(attendre([&] { return montre(milieu.translated(deplacee.topLeft()), capture.copy(milieu)); }))
        << "l’épingle ne montre pas la capture par-dessus les autres fenêtres";

    pravik::bureau::xdotool({QStringLiteral("mousemove"), QString::number(deplacee.center().x()), QString::number(deplacee.center().y()),
                     QStringLiteral("click"), QStringLiteral("--repeat"), QStringLiteral("2"), QStringLiteral("--delay"),
                     QStringLiteral("80"), QStringLiteral("1")});
    EXPECT_TRUE(attendre([&] { return !pravik::bureau::affichee(epingle); })) << "l’épingle est restée ouverte";
    EXPECT_EQ(assistant_.state(), QProcess::Running);
}

// Dark, in French and one and a half times larger: the menu of backgrounds,
// closed with Escape, then closed by a choice that leaves the pointer over
// the controls below it, leaves every window of the assistant painted (the
// hint that shows there too), and "Épingler" still takes a click.
TEST_F(Bureau, LeMenuDesFondsLaisseToutPeintEtEpinglerCliquable)
{
    assombrirEtAgrandir();
    DeuxLogos logos;
    ASSERT_NO_FATAL_FAILURE(demarrerDevant(logos));
    const QString panneau = capturerZone();
    ASSERT_FALSE(panneau.isEmpty()) << "pas de panneau d’annotation";
    const QString bleu = QStringLiteral("Bleu ciel");
    // The menu holds the keyboard once it shows.
    const auto ouvrirFonds = [&] {
        return cliquerBouton(QStringLiteral("Sur un fond")) && texteMontre(bleu).contains(bleu) &&
               attendre([] { return clavierPris(); });
    };

    ASSERT_TRUE(ouvrirFonds()) << "pas de menu des fonds";
    touches({QStringLiteral("Escape")});
    ASSERT_TRUE(attendre([] { return !clavierPris(); })) << "le menu des fonds est resté ouvert";
    EXPECT_TRUE(toutEstPeint()) << "après Échap dans le menu des fonds";

    ASSERT_TRUE(ouvrirFonds()) << "pas de menu des fonds la seconde fois";
    ASSERT_TRUE(cliquerBouton(bleu));
    ASSERT_TRUE(attendre([&] {
        const std::optional<pravik::bureau::Element> assistant = lu();
        return assistant && assistant->trouver(QStringLiteral("Fond\u00a0: Bleu ciel"));
    })) << "le fond choisi ne s’est pas posé";
    EXPECT_TRUE(toutEstPeint()) << "après un choix dans le menu des fonds";

    // Pinned, the capture leaves its panel.
    ASSERT_TRUE(cliquerBouton(QStringLiteral("Épingler")));
    EXPECT_TRUE(attendre([&] { return !visible(panneau); })) << "« Épingler » n’a pas pris le clic";
}

}  // namespace

// A screen reader finds a name on every control of the annotation panel; a
// click on a swatch of the strip leaves the keyboard with the canvas.
TEST_F(Bureau, LePanneauDAnnotationNommeSesControlesEtGardeLeClavierALaToile)
{
    demarrer();
    const QString panneau = capturerZone();
    ASSERT_FALSE(panneau.isEmpty()) << "pas de panneau d’annotation";
    std::optional<pravik::bureau::Element> assistant;
    ASSERT_TRUE(attendre([&] {
        assistant = lu();
        return assistant && assistant->trouver(QStringLiteral("Épingler"));
    }));
    EXPECT_EQ(assistant->controlesSansNom(), QStringList());

    ASSERT_TRUE(cliquerBouton(QStringLiteral("Couleur")));
    ASSERT_TRUE(pravik::bureau::touches(panneau, {QStringLiteral("r")}));
    EXPECT_TRUE(attendre([&] { return outilChoisi(QStringLiteral("Rectangle")); }));
}

#pragma once

// What the tests on the test desktop share: waiting for a condition with a
// generous bound, the screen as the X server shows it, the window manager's stacking
// order, and plain windows of another program at known places.
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <qtestsupport_core.h>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include <xcb/xcb.h>

#include "ProgrammeBureau.h"

// Waits, handling events, until `condition` holds, for at most `ms`: a
// generous bound, as a busy machine can take long to start a program.
inline bool attendre(const std::function<bool()>& condition, int ms = 60000)
{
    return QTest::qWaitFor(condition, ms);
}

// The whole screen as the X server holds it, read from outside. A loaded
// machine can take long to read and convert it: the bound is generous, and
// the test stops with a message naming it when it is reached, or when no
// picture came, rather than go on with an empty one.
inline QImage racine()
{
    constexpr int borne = 120;  // seconds
    QProcess lecture;
    lecture.start(QStringLiteral("sh"), {QStringLiteral("-c"), pravik::bureau::commandeEcran(QStringLiteral("png:-"))});
    if (!lecture.waitForFinished(borne * 1000))
        throw std::runtime_error("l’écran n’a pas pu être photographié en " + std::to_string(borne) + " s");
    const QImage ecran = QImage::fromData(lecture.readAllStandardOutput(), "PNG");
    if (ecran.isNull())
        throw std::runtime_error("l’écran n’a pas pu être photographié\u00a0: " + lecture.readAllStandardError().toStdString());
    return ecran.convertToFormat(QImage::Format_RGB32);
}

// Runs an X client tool of the test desktop; what it printed.
inline QString sortieDe(const QString& programme, const QStringList& arguments)
{
    QProcess p;
    p.start(programme, arguments);
    p.waitForFinished(15000);
    return QString::fromLatin1(p.readAllStandardOutput()).trimmed();
}

using pravik::bureau::empilement;

// A top-level window of the assistant that the X server shows, and where it
// stands on the screen.
struct FenetreMontree {
    xcb_window_t id;
    QRect cadre;
    // Placed over the screen by the program itself (a countdown, a hint), not
    // by the window manager nor docked in the tray.
    bool horsGestionnaire;
};

template <typename T>
inline std::unique_ptr<T, decltype(&std::free)> reponseX(T* reponse)
{
    return {reponse, &std::free};
}

// The assistant's top-level windows that the X server shows: down each
// branch of the window tree, the first window of the assistant's class (its
// panels sit in the window manager's frames, its icon in the tray's window).
inline std::vector<FenetreMontree> fenetresMontrees()
{
    std::vector<FenetreMontree> montrees;
    xcb_connection_t* c = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(c)) {
        xcb_disconnect(c);
        ADD_FAILURE() << "no connection to the test display";
        return montrees;
    }
    const xcb_window_t racine = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    const std::function<void(xcb_window_t)> parcourir = [&](xcb_window_t parent) {
        const auto arbre = reponseX(xcb_query_tree_reply(c, xcb_query_tree(c, parent), nullptr));
        if (!arbre)
            return;  // gone meanwhile
        const xcb_window_t* enfants = xcb_query_tree_children(arbre.get());
        for (int i = 0; i < xcb_query_tree_children_length(arbre.get()); ++i) {
            const xcb_window_t f = enfants[i];
            const auto attributs = reponseX(xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, f), nullptr));
            if (!attributs || attributs->map_state != XCB_MAP_STATE_VIEWABLE)
                continue;
            const auto classe = reponseX(xcb_get_property_reply(
                c, xcb_get_property(c, 0, f, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, 0, 64), nullptr));
            const QByteArray instance = classe ? QByteArray(static_cast<const char*>(xcb_get_property_value(classe.get())),
                                                            xcb_get_property_value_length(classe.get()))
                                                     .split('\0')
                                                     .value(0)
                                               : QByteArray();
            if (instance != "pravik-capture") {
                parcourir(f);
                continue;
            }
            const auto taille = reponseX(xcb_get_geometry_reply(c, xcb_get_geometry(c, f), nullptr));
            const auto coin =
                reponseX(xcb_translate_coordinates_reply(c, xcb_translate_coordinates(c, f, racine, 0, 0), nullptr));
            if (taille && coin)
                montrees.push_back({f, QRect(coin->dst_x, coin->dst_y, taille->width, taille->height),
                                    parent == racine && attributs->override_redirect});
        }
    };
    parcourir(racine);
    xcb_disconnect(c);
    return montrees;
}

// An xlogo window of one plain colour at a known place, ended by its PID.
class Logo {
public:
    Logo(const QString& titre, const QString& couleur, const QString& geometrie) : titre_(titre)
    {
        p_.start(QStringLiteral("xlogo"), {QStringLiteral("-title"), titre, QStringLiteral("-bg"), couleur, QStringLiteral("-fg"),
                                           couleur, QStringLiteral("-geometry"), geometrie});
        p_.waitForStarted(15000);
    }
    // Waits until the window manager has let the window go, so that the
    // windows of the next test are the only ones it lists.
    ~Logo()
    {
        p_.kill();
        p_.waitForFinished(15000);
        if (!fenetre_.isEmpty())
            attendre([&] { return !empilement().contains(fenetre_); });
    }

    // The window, once mapped and listed by the window manager; empty before.
    QString fenetre()
    {
        if (fenetre_.isEmpty()) {
            const QString trouvee = pravik::bureau::chercherFenetres({QStringLiteral("--onlyvisible"), QStringLiteral("--name"),
                                                              QStringLiteral("^%1$").arg(titre_)})
                                        .value(0);
            if (!trouvee.isEmpty() && empilement().contains(trouvee))
                fenetre_ = trouvee;
        }
        return fenetre_;
    }

private:
    QString titre_;
    QString fenetre_;
    QProcess p_;
};

// Red below, blue above it and over its lower right part, each 400 × 300.
struct DeuxLogos {
    std::optional<Logo> rouge, bleu;

    DeuxLogos() { erreur_ = placer(); }
    // Whether both windows are mapped and stacked as said; if not, what the
    // desktop never did.
    ::testing::AssertionResult prets() const
    {
        if (erreur_.isEmpty())
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << erreur_.toStdString();
    }
    // Both painted on the screen.
    static bool affiches()
    {
        const QImage r = racine();
        return !r.isNull() && r.pixel(150, 150) == qRgb(255, 0, 0) && r.pixel(450, 500) == qRgb(0, 0, 255);
    }

private:
    // Blue starts once red is mapped and listed by the window manager, which
    // stacks a new window above those it has.
    QString placer()
    {
        rouge.emplace(QStringLiteral("Rouge"), QStringLiteral("#ff0000"), QStringLiteral("400x300+100+100"));
        if (!attendre([&] { return !rouge->fenetre().isEmpty(); }))
            return QStringLiteral("la fenêtre rouge ne s’est jamais montrée");
        bleu.emplace(QStringLiteral("Bleu"), QStringLiteral("#0000ff"), QStringLiteral("400x300+300+250"));
        if (!attendre([&] { return !bleu->fenetre().isEmpty(); }))
            return QStringLiteral("la fenêtre bleue ne s’est jamais montrée");
        QStringList ordre;
        if (!attendre([&] {
                ordre = empilement();
                return ordre.indexOf(bleu->fenetre()) > ordre.indexOf(rouge->fenetre());
            }))
            return QStringLiteral("la fenêtre bleue (%1) n’est jamais passée devant la rouge (%2) : %3")
                .arg(bleu->fenetre(), rouge->fenetre(), ordre.join(QLatin1Char(' ')));
        return {};
    }

    QString erreur_;
};

// A screen full of pictures, in RGB32 as X gives screen photos: each pixel
// unlike its neighbours, strong colours among them. About half of its
// colours come back a level or more off from a round trip through the
// drawing's colour space.
inline QImage imageBariolee(int largeur, int hauteur)
{
    QImage image(largeur, hauteur, QImage::Format_RGB32);
    for (int y = 0; y < hauteur; ++y)
        for (int x = 0; x < largeur; ++x)
            image.setPixel(x, y, qRgb(x * 7 % 256, y * 5 % 256, (x + y) * 3 % 256));
    return image;
}

// imageBariolee() shown by another program (ImageMagick's display) at the top
// left of the screen, over the zone the tests drag. Ended by its PID.
class Motif {
public:
    Motif()
    {
        const QString fichier = dossier_.filePath(QStringLiteral("motif.png"));
        imageBariolee(700, 560).save(fichier);
        p_.start(QStringLiteral("display"),
                 {QStringLiteral("-title"), QStringLiteral("Motif"), QStringLiteral("-geometry"), QStringLiteral("+0+0"), fichier});
        p_.waitForStarted(15000);
    }
    ~Motif()
    {
        p_.kill();
        p_.waitForFinished(15000);
    }

    // Painted on the screen over the whole zone from (50, 50) to (550, 450).
    static bool affiche()
    {
        const QImage r = racine();
        return !r.isNull() && r.pixel(50, 50) != r.pixel(51, 50) && r.pixel(549, 449) != r.pixel(548, 449);
    }

private:
    QTemporaryDir dossier_;
    QProcess p_;
};

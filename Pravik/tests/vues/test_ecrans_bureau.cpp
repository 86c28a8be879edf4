// The windows of both programs on the test desktop's 1080-line screen at the
// desktop scales of 100, 150 and 200 %, with four recent documents: each one
// whole within the screen's free area, frame included, and each new document
// window offset from the one in front, as desktops cascade.
#include <QApplication>
#include <QDir>
#include <QImage>
#include <QImageWriter>
#include <QSettings>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "ProgrammeBureau.h"
#include "engine/modele/Pravik.h"

namespace {

using namespace pravik::bureau;

struct Echelle {
    const char* facteur;
    bool sombre;
};

// The screen's free area as the window manager gives it (panels excluded).
QRect zoneLibre()
{
    const QStringList valeurs = executer(QStringLiteral("xprop"), {QStringLiteral("-root"), QStringLiteral("_NET_WORKAREA")})
                                    .section(QLatin1Char('='), 1)
                                    .split(QLatin1Char(','));
    if (valeurs.size() < 4)
        return ecranDuBureau;
    return {valeurs[0].trimmed().toInt(), valeurs[1].trimmed().toInt(), valeurs[2].trimmed().toInt(),
            valeurs[3].trimmed().toInt()};
}

// Where a window stands with the frame the window manager gave it.
QRect avecCadre(const QString& fenetre)
{
    const QStringList bords =
        executer(QStringLiteral("xprop"), {QStringLiteral("-id"), fenetre, QStringLiteral("_NET_FRAME_EXTENTS")})
            .section(QLatin1Char('='), 1)
            .split(QLatin1Char(','));
    const QRect contenu = cadreFenetre(fenetre);
    if (bords.size() < 4)
        return contenu;
    return contenu.marginsAdded(QMargins(bords[0].trimmed().toInt(), bords[2].trimmed().toInt(),
                                         bords[1].trimmed().toInt(), bords[3].trimmed().toInt()));
}

// Once the window manager has framed and placed it, `fenetre` stands whole
// in the free area.
::testing::AssertionResult tient(const QString& fenetre)
{
    if (fenetre.isEmpty())
        return ::testing::AssertionFailure() << "aucune fenêtre";
    if (attendre([&] { return zoneLibre().contains(avecCadre(fenetre)); }, 20))
        return ::testing::AssertionSuccess();
    const QRect r = avecCadre(fenetre);
    return ::testing::AssertionFailure() << r.width() << " × " << r.height() << " en " << r.x() << ", " << r.y();
}

// The visible window matching `motif` that is not among `avant`.
QString nouvelleFenetre(const QString& motif, const QStringList& avant)
{
    QString nouvelle;
    attendre([&] {
        for (const QString& f : fenetres(motif))
            if (!avant.contains(f))
                nouvelle = f;
        return !nouvelle.isEmpty();
    });
    return nouvelle;
}

// Runs a program with the desktop's scale and appearance of the test.
struct ProgrammeA : Programme {
    ProgrammeA(const QString& programme, const QStringList& arguments, const Echelle& e)
        : Programme((regler(e), programme), arguments)
    {
        for (const char* variable : {"QT_SCALE_FACTOR", "SOCLEVA_COLOR_SCHEME", "LANG"})
            qunsetenv(variable);
    }
    static void regler(const Echelle& e)
    {
        qputenv("QT_SCALE_FACTOR", e.facteur);
        qputenv("SOCLEVA_COLOR_SCHEME", e.sombre ? "dark" : "light");
        qputenv("LANG", "C.UTF-8");
    }
};

class EcransBureau : public ::testing::TestWithParam<Echelle> {
protected:
    static void SetUpTestSuite()
    {
        QApplication::setOrganizationName(QStringLiteral("Tulza"));
        QApplication::setApplicationName(QStringLiteral("Pravik"));
    }
    void SetUp() override
    {
        QStringList recents;
        for (int i = 1; i <= 4; ++i) {
            const QString chemin = dossier.filePath(QStringLiteral("Dessin du mois de septembre %1.pravik").arg(i));
            const moteur::Pravik dessin(640, 400, moteur::Fond::blanc, 1.0);
            auto paquet = moteur::Pravik::paquet(dessin.instantane());
            ASSERT_TRUE(paquet && paquet->ecrire(chemin));
            recents << QDir(chemin).canonicalPath();
        }
        QSettings().setValue(QStringLiteral("documentsRecents"), recents);
        QSettings().sync();
    }
    // How far, in the screen's pixels, a new window stands from the one in front.
    int decalage() const { return qRound(32 * QByteArray(GetParam().facteur).toDouble()); }
    // Names a screenshot after the test's scale and appearance.
    void photographier(const char* quoi) const
    {
        const Echelle& e = GetParam();
        pravik::bureau::photographier(
            QStringLiteral(PRAVIK_CAPTURES),
            QStringLiteral("ecrans_%1_%2_%3").arg(QString::fromLatin1(quoi), QString::fromLatin1(e.facteur),
                                                   e.sombre ? QStringLiteral("sombre") : QStringLiteral("clair")));
    }
    // `nouvelle` opened right of and below `devant`, or, where that would
    // have left the free area, in its corner.
    ::testing::AssertionResult decaleeDe(const QString& nouvelle, const QString& devant) const
    {
        const QPoint coin = avecCadre(nouvelle).topLeft();
        const QPoint ecart = coin - avecCadre(devant).topLeft();
        if (coin == zoneLibre().topLeft()
            || (std::abs(ecart.x() - decalage()) <= 2 && std::abs(ecart.y() - decalage()) <= 2))
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "à " << ecart.x() << ", " << ecart.y() << " de celle de devant";
    }

    QTemporaryDir dossier;
};

}  // namespace

// The home window, whose page scrolls down to the recent documents; a new
// sheet; the same again ("Nouveau (même taille)"); a photo given to a second
// launch: each whole on the screen, each new document window offset from the
// one in front.
TEST_P(EcransBureau, LesFenetresDePravikTiennentDansLEcranEtSeDecalent)
{
    ProgrammeA pravik(QStringLiteral(PRAVIK_PROGRAMME), {}, GetParam());
    const QString accueil = attendreFenetre(QStringLiteral("^Bienvenue$"));
    EXPECT_TRUE(tient(accueil)) << "accueil";
    ASSERT_TRUE(activer(accueil));
    photographier("accueil");
    const QPoint milieu = cadreFenetre(accueil).center();
    xdotool({QStringLiteral("mousemove"), QString::number(milieu.x()), QString::number(milieu.y())});
    for (int i = 0; i < 20; ++i)
        xdotool({QStringLiteral("click"), QStringLiteral("5")});
    photographier("accueil_bas");

    const QString premiere = nouvelleFeuilleDepuisAccueil();
    EXPECT_TRUE(tient(premiere)) << "nouvelle feuille";
    ASSERT_TRUE(touches(premiere, {QStringLiteral("ctrl+alt+n")}));
    const QString seconde = nouvelleFenetre(QStringLiteral("^Sans titre"), {premiere});
    EXPECT_TRUE(tient(seconde)) << "même taille";
    EXPECT_TRUE(decaleeDe(seconde, premiere));
    ASSERT_TRUE(activer(seconde));

    QImage image(1600, 1200, QImage::Format_RGB32);
    image.fill(QColor(40, 120, 200));
    const QString photo = dossier.filePath(QStringLiteral("photo.png"));
    ASSERT_TRUE(QImageWriter(photo, "png").write(image));
    EXPECT_EQ(executer(QStringLiteral(PRAVIK_PROGRAMME), {photo}), QString());
    const QString ouverte = attendreFenetre(QStringLiteral("^photo"));
    EXPECT_TRUE(tient(ouverte)) << "photo";
    EXPECT_TRUE(decaleeDe(ouverte, seconde));
    photographier("documents");
    EXPECT_TRUE(pravik.quitter(ouverte));
}

// The capture assistant's picker covers the screen and no more; the
// annotation panel of a zone as large as the screen stands whole within it.
TEST_P(EcransBureau, LesFenetresDeLAssistantTiennentDansLEcran)
{
    ProgrammeA assistant(QStringLiteral(PRAVIK_CAPTURE), {}, GetParam());
    ASSERT_TRUE(attendre([] {
        return executer(QStringLiteral("dbus-send"),
                        {QStringLiteral("--session"), QStringLiteral("--print-reply"), QStringLiteral("--dest=org.freedesktop.DBus"),
                         QStringLiteral("/"), QStringLiteral("org.freedesktop.DBus.NameHasOwner"),
                         QStringLiteral("string:fr.tulza.pravik.capture")})
            .contains(QStringLiteral("boolean true"));
    }));
    // The hot key is held once the name is taken; a key pressed before then
    // is pressed again.
    const QString motifSelecteur = QStringLiteral("^S.+lection de la capture$");
    for (int essai = 0; essai < 3 && fenetres(motifSelecteur).isEmpty(); ++essai) {
        xdotool({QStringLiteral("key"), QStringLiteral("ctrl+shift+2")});
        attendre([&] { return !fenetres(motifSelecteur).isEmpty(); }, 20);
    }
    const QString selecteur = fenetres(motifSelecteur).value(0);
    ASSERT_FALSE(selecteur.isEmpty());
    EXPECT_TRUE(ecranDuBureau.contains(cadreFenetre(selecteur)));
    glisser({{20, 20}, {900, 500}, {1890, 1050}});
    const QString panneau = attendreFenetre(QStringLiteral("^Capture$"));
    EXPECT_TRUE(tient(panneau)) << "annotation";
    photographier("annotation");
}

INSTANTIATE_TEST_SUITE_P(Echelles, EcransBureau,
                         ::testing::Values(Echelle{"1", false}, Echelle{"1.5", false}, Echelle{"1.5", true},
                                           Echelle{"2", false}),
                         [](const ::testing::TestParamInfo<Echelle>& info) {
                             return QString::fromLatin1(info.param.facteur).replace(QLatin1Char('.'), QLatin1Char('_')).toStdString()
                                 + (info.param.sombre ? "_sombre" : "_clair");
                         });

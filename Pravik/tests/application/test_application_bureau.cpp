// The one running program of a session, as other programs reach it: a second
// launch, the desktop's Open over the bus, the capture assistant's hand-off,
// and the bus starting the program for a call.
#include <QDBusConnection>
#include <algorithm>
#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageWriter>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUrl>
#include <gtest/gtest.h>

#include <cstdio>
#include <unistd.h>

#include "BusPrive.h"
#include "ProgrammeBureau.h"
#include "Pravik/documents/CheminOctets.h"
#include "Pravik/documents/DocumentPravik.h"
#include "Pravik/documents/RecentsBureau.h"
#include "engine/raster/Raster.h"

namespace {

using namespace pravik::bureau;

struct ProgrammePravik : Programme {
    explicit ProgrammePravik(const QStringList& arguments) : Programme(QStringLiteral(PRAVIK_PROGRAMME), arguments) {}
};

QString photo(const QTemporaryDir& dossier, const QString& nom)
{
    const QString chemin = dossier.filePath(nom);
    QImage image = moteur::contexteBitmap(240, 160);
    image.fill(QColor(200, 60, 120));
    QImageWriter(chemin, "png").write(image);
    return chemin;
}

QString paquet(const QTemporaryDir& dossier, const QString& nom)
{
    const QString chemin = dossier.filePath(nom);
    moteur::Pravik dessin(300, 200, moteur::Fond::transparent, 1.0);
    EXPECT_TRUE(pravik::DocumentPravik::ecrire(dessin.instantane(), chemin));
    return chemin;
}

// dbus-send's reply, or its error, on `bus` ("--session" or "--bus=ADDRESS").
QString appeler(const QString& bus, const QStringList& arguments)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(QStringLiteral("dbus-send"), QStringList{bus, QStringLiteral("--print-reply")} + arguments);
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAll());
}

QString ouvrirCopie(const QString& bus, const QString& chemin, const QString& jeton = {})
{
    return appeler(bus, {QStringLiteral("--dest=fr.tulza.pravik"), QStringLiteral("/fr/tulza/pravik"),
                         QStringLiteral("fr.tulza.pravik.Documents.OuvrirCopie"), QStringLiteral("string:") + chemin,
                         QStringLiteral("string:") + jeton});
}

QDBusMessage appelApplication(const QString& methode, const QVariantList& arguments)
{
    QDBusMessage appel = QDBusMessage::createMethodCall(QStringLiteral("fr.tulza.pravik"), QStringLiteral("/fr/tulza/pravik"),
                                                        QStringLiteral("org.freedesktop.Application"), methode);
    appel.setArguments(arguments);
    return appel;
}

// Whether the program's main thread answers a call (an action it does not
// declare comes back as an error, from its own code). It answers once what
// was asked before is done: ten thousand failed openings take a sanitized
// program tens of seconds on a busy machine, hence a bound of minutes.
testing::AssertionResult repond()
{
    const QDBusMessage reponse = QDBusConnection::sessionBus().call(
        appelApplication(QStringLiteral("ActivateAction"),
                         {QStringLiteral("aucune"), QVariantList(), QVariantMap()}),
        QDBus::Block, 240000);
    if (reponse.type() == QDBusMessage::ErrorMessage
        && reponse.errorName() == QStringLiteral("org.freedesktop.DBus.Error.InvalidArgs"))
        return testing::AssertionSuccess();
    return testing::AssertionFailure() << reponse.errorName().toStdString() << ": "
                                       << reponse.errorMessage().toStdString();
}

// Whether the window manager comes to stack `dessus` above `dessous`.
bool auDessus(const QString& dessus, const QString& dessous)
{
    return attendre([&] {
        const QStringList pile = empilement();
        return pile.contains(dessous) && pile.indexOf(dessus) > pile.indexOf(dessous);
    }, 20);
}

}  // namespace

// What cannot be opened is told in an alert in front of the program's
// windows: at launch, over the home window; later, when a second launch
// opens a photo and fails on another file, over the photo, the alert having
// gone behind meanwhile. Still one alert.
TEST(ApplicationBureau, LAlerteDesEchecsVientDevantLesFenetres)
{
    QTemporaryDir dossier;
    ProgrammePravik pravik({dossier.filePath(QStringLiteral("absent.png"))});
    const QString alerte = attendreFenetre(QStringLiteral("^Ouverture impossible$"));
    const QString accueil = attendreFenetre(QStringLiteral("^Bienvenue$"));
    ASSERT_FALSE(alerte.isEmpty());
    ASSERT_FALSE(accueil.isEmpty());
    EXPECT_TRUE(auDessus(alerte, accueil));

    ASSERT_TRUE(activer(accueil));
    ASSERT_TRUE(auDessus(accueil, alerte));
    QProcess second;
    second.start(QStringLiteral(PRAVIK_PROGRAMME),
                 {dossier.filePath(QStringLiteral("autre.png")), photo(dossier, QStringLiteral("Vacances.png"))});
    ASSERT_TRUE(second.waitForFinished(30000));
    const QString fenetre = attendreFenetre(QStringLiteral("^Vacances"));
    ASSERT_FALSE(fenetre.isEmpty());
    EXPECT_TRUE(auDessus(alerte, fenetre));
    EXPECT_EQ(fenetres(QStringLiteral("^Ouverture impossible$")), QStringList{alerte});
    photographier(QStringLiteral(PRAVIK_CAPTURES), QStringLiteral("application_alerte_devant"));
}

// Any program of the session may call Open as often as it likes: the
// failures gather in one alert, and none of them waits inside another.
TEST(ApplicationBureau, DesMilliersDOuverturesRateesFontUneSeuleAlerte)
{
    QTemporaryDir dossier;
    ProgrammePravik pravik({photo(dossier, QStringLiteral("Premier.png"))});
    ASSERT_FALSE(attendreFenetre(QStringLiteral("^Premier")).isEmpty());

    const QString faux = dossier.filePath(QStringLiteral("faux.png"));
    QFile f(faux);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("pas une image");
    f.close();
    const QStringList uris{QUrl::fromLocalFile(faux).toString(QUrl::FullyEncoded)};
    std::vector<QDBusPendingCall> appels;
    for (int i = 0; i < 10000; ++i)
        appels.push_back(QDBusConnection::sessionBus().asyncCall(
            appelApplication(QStringLiteral("Open"), {uris, QVariantMap()}), 120000));
    EXPECT_TRUE(attendre([&] {
        return std::all_of(appels.begin(), appels.end(), [](const QDBusPendingCall& a) { return a.isFinished(); });
    }, 180));
    EXPECT_TRUE(repond());
    EXPECT_FALSE(attendreFenetre(QStringLiteral("^Ouverture impossible$")).isEmpty());
    EXPECT_TRUE(repond());
    EXPECT_EQ(fenetres(QStringLiteral("^Ouverture impossible$")).size(), 1);
    EXPECT_EQ(fenetres(QStringLiteral("^Premier")).size(), 1);
    EXPECT_EQ(pravik.processus.state(), QProcess::Running);
    photographier(QStringLiteral(PRAVIK_CAPTURES), QStringLiteral("application_ouvertures_ratees"));
}

// A name of megabytes is no path, nor is one of them a token: refused at
// the door, as a relative path handed over is, and nothing shows them.
TEST(ApplicationBureau, UnNomDeVingtMegaoctetsEstRefuse)
{
    QTemporaryDir dossier;
    ProgrammePravik pravik({photo(dossier, QStringLiteral("Premier.png"))});
    ASSERT_FALSE(attendreFenetre(QStringLiteral("^Premier")).isEmpty());

    const QString uri = QStringLiteral("file:///tmp/") + QString(20 << 20, QLatin1Char('a')) + QStringLiteral(".png");
    const QDBusMessage reponse = QDBusConnection::sessionBus().call(
        appelApplication(QStringLiteral("Open"), {QStringList{uri}, QVariantMap()}), QDBus::Block, 60000);
    EXPECT_EQ(reponse.errorName(), QStringLiteral("org.freedesktop.DBus.Error.InvalidArgs"));
    EXPECT_LT(reponse.errorMessage().size(), 200);
    const QDBusMessage action = QDBusConnection::sessionBus().call(
        appelApplication(QStringLiteral("ActivateAction"), {QString(20 << 20, QLatin1Char('b')), QVariantList(), QVariantMap()}),
        QDBus::Block, 60000);
    EXPECT_LT(action.errorMessage().size(), 200);

    const QString remis = paquet(dossier, QStringLiteral("Remise.pravik"));
    const QString vingtMega(20 << 20, QLatin1Char('c'));
    const struct {
        QString chemin, jeton;
    } remises[] = {
        {remis, vingtMega},
        {QStringLiteral("/tmp/") + vingtMega + QStringLiteral(".pravik"), QStringLiteral("jeton")},
        {QStringLiteral("Remise.pravik"), QStringLiteral("jeton")},
    };
    for (const auto& r : remises) {
        QDBusMessage appel = QDBusMessage::createMethodCall(QStringLiteral("fr.tulza.pravik"), QStringLiteral("/fr/tulza/pravik"),
                                                            QStringLiteral("fr.tulza.pravik.Documents"),
                                                            QStringLiteral("OuvrirCopie"));
        appel << r.chemin << r.jeton;
        const QDBusMessage refus = QDBusConnection::sessionBus().call(appel, QDBus::Block, 60000);
        EXPECT_EQ(refus.errorName(), QStringLiteral("org.freedesktop.DBus.Error.InvalidArgs")) << r.chemin.left(40).toStdString();
        EXPECT_LT(refus.errorMessage().size(), 200);
    }
    EXPECT_TRUE(repond());
    EXPECT_TRUE(fenetres(QStringLiteral("^Sans titre")).isEmpty());
    EXPECT_TRUE(fenetres(QStringLiteral("^Ouverture impossible$")).isEmpty());
    EXPECT_EQ(pravik.processus.state(), QProcess::Running);
}

// The doors at launch, as a user types them in a folder: a relative name
// that is not UTF-8 opens and its title shows it as the desktop does; a file
// of 2 000 MB of zeros and a PNG cut short are refused and, never having
// opened, are in neither the program's recent documents nor the desktop's.
TEST(ApplicationBureau, UnNomRelatifSOuvreEtCeQuiEstRefuseNEstPasRecent)
{
    QTemporaryDir dossier;
    const QByteArray cafe = QFile::encodeName(dossier.path()) + "/caf\xe9-\xe8.png";
    ASSERT_EQ(::rename(QFile::encodeName(photo(dossier, QStringLiteral("cafe.png"))).constData(), cafe.constData()), 0);
    const QString zeros = dossier.filePath(QStringLiteral("vacances.png"));
    QFile(zeros).open(QIODevice::WriteOnly);
    ASSERT_TRUE(QFile::resize(zeros, qint64(2000) << 20));
    const QString tronquee = photo(dossier, QStringLiteral("tronquee.png"));
    ASSERT_TRUE(QFile::resize(tronquee, QFileInfo(tronquee).size() / 2));

    // Through a shell: QProcess would pass the name as text, which it is not.
    Programme pravik(QStringLiteral("sh"),
                     {QStringLiteral("-c"), QStringLiteral("exec \"$0\" \"$(printf 'caf\\351-\\350.png')\" vacances.png tronquee.png"),
                      QStringLiteral(PRAVIK_PROGRAMME)},
                     dossier.path());
    const QString fenetre = attendreFenetre(QStringLiteral("^caf"));
    ASSERT_FALSE(fenetre.isEmpty());
    EXPECT_EQ(xdotool({QStringLiteral("getwindowname"), fenetre}), QStringLiteral("caf\uFFFD-\uFFFD"));
    EXPECT_FALSE(attendreFenetre(QStringLiteral("^Ouverture impossible$")).isEmpty());
    EXPECT_TRUE(attendre([] { return fenetres(QStringLiteral("^tronquee")).isEmpty(); }));
    EXPECT_TRUE(fenetres(QStringLiteral("^vacances")).isEmpty());
    photographier(QStringLiteral(PRAVIK_CAPTURES), QStringLiteral("application_portes"));

    const auto lu = [](const QString& chemin) {
        QFile f(chemin);
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    };
    const QString xbel = pravik::recentsBureau::fichier();
    ASSERT_TRUE(attendre([&] { return lu(xbel).contains(pravik::uriDuChemin(pravik::cheminDepuisOctets(cafe))); }));
    const QString reglages = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
                             + QStringLiteral("/Tulza/Pravik.conf");
    for (const QString& refuse : {zeros, tronquee}) {
        EXPECT_FALSE(lu(xbel).contains(pravik::uriDuChemin(refuse))) << refuse.toStdString();
        EXPECT_FALSE(lu(reglages).contains(QFileInfo(refuse).fileName())) << refuse.toStdString();
    }
    ::unlink(cafe.constData());  // a name QTemporaryDir cannot remove
}

TEST(ApplicationBureau, UnSecondLancementEtLeBusOuvrentDansLeProgrammeDejaOuvert)
{
    QTemporaryDir dossier;
    ProgrammePravik premier({});
    const QString accueil = attendreFenetre(QStringLiteral("^Bienvenue$"));
    ASSERT_FALSE(accueil.isEmpty());
    // Its windows carry the program's icon, for the window manager and alt-tab.
    const QString icone = executer(QStringLiteral("xprop"), {QStringLiteral("-id"), accueil, QStringLiteral("_NET_WM_ICON")});
    EXPECT_TRUE(icone.contains(QLatin1String("Icon (32 x 32)"))) << icone.left(200).toStdString();

    // A second launch from another working folder, with a relative path. It
    // hands the file over before it connects to any display: it needs none.
    photo(dossier, QStringLiteral("Lancement.png"));
    QProcess second;
    second.setWorkingDirectory(dossier.path());
    QProcessEnvironment sansEcran = QProcessEnvironment::systemEnvironment();
    for (const QString& variable : {QStringLiteral("DISPLAY"), QStringLiteral("WAYLAND_DISPLAY")})
        sansEcran.remove(variable);
    sansEcran.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    second.setProcessEnvironment(sansEcran);
    second.start(QStringLiteral(PRAVIK_PROGRAMME), {QStringLiteral("Lancement.png")});
    ASSERT_TRUE(second.waitForFinished(30000));
    EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second.exitCode(), 0);
    EXPECT_FALSE(attendreFenetre(QStringLiteral("^Lancement")).isEmpty());
    // With nothing to open, it only brings the running program forward.
    second.start(QStringLiteral(PRAVIK_PROGRAMME), {});
    ASSERT_TRUE(second.waitForFinished(30000));
    EXPECT_EQ(second.exitCode(), 0);

    // The desktop's Open, from outside.
    const QString url = QUrl::fromLocalFile(photo(dossier, QStringLiteral("Bus ouvert.png"))).toString(QUrl::FullyEncoded);
    executer(QStringLiteral("gdbus"),
             {QStringLiteral("call"), QStringLiteral("--session"), QStringLiteral("--dest"), QStringLiteral("fr.tulza.pravik"),
              QStringLiteral("--object-path"), QStringLiteral("/fr/tulza/pravik"), QStringLiteral("--method"),
              QStringLiteral("org.freedesktop.Application.Open"), QStringLiteral("['%1']").arg(url), QStringLiteral("{}")});
    EXPECT_FALSE(attendreFenetre(QStringLiteral("^Bus ouvert")).isEmpty());
    photographier(QStringLiteral(PRAVIK_CAPTURES), QStringLiteral("application_second_lancement"));

    EXPECT_EQ(premier.processus.state(), QProcess::Running);
}

TEST(ApplicationBureau, UneCopieRemiseOuvreUnDocumentSansTitreQueLExpediteurPeutEffacer)
{
    QTemporaryDir dossier;
    ProgrammePravik pravik({photo(dossier, QStringLiteral("Premier.png"))});
    ASSERT_FALSE(attendreFenetre(QStringLiteral("^Premier")).isEmpty());

    const QString remis = paquet(dossier, QStringLiteral("Remise.pravik"));
    const QString reponse = ouvrirCopie(QStringLiteral("--session"), remis);
    EXPECT_TRUE(reponse.startsWith(QStringLiteral("method return"))) << reponse.toStdString();
    // Read before the reply: the sender may delete it now.
    EXPECT_TRUE(QDir(remis).removeRecursively());
    EXPECT_FALSE(attendreFenetre(QStringLiteral("^Sans titre")).isEmpty());
    EXPECT_TRUE(fenetres(QStringLiteral("^Remise")).isEmpty());

    // What cannot be read comes back to the sender as an error.
    for (const QString& chemin : {remis, photo(dossier, QStringLiteral("Image.png"))}) {
        const QString erreur = ouvrirCopie(QStringLiteral("--session"), chemin);
        EXPECT_TRUE(erreur.contains(QStringLiteral("org.freedesktop.DBus.Error.Failed"))) << erreur.toStdString();
    }
}

// A hand-off whose answer came too late for its sender is sent again under
// the same token: one document, brought forward. Another token opens anew.
TEST(ApplicationBureau, UneRemiseRenvoyeeSousLeMemeJetonNOuvreQuUnDocument)
{
    QTemporaryDir dossier;
    ProgrammePravik pravik({photo(dossier, QStringLiteral("Premier.png"))});
    ASSERT_FALSE(attendreFenetre(QStringLiteral("^Premier")).isEmpty());
    const QString remis = paquet(dossier, QStringLiteral("Remise.pravik"));
    const auto remettre = [&](const QString& jeton) {
        const QString reponse = ouvrirCopie(QStringLiteral("--session"), remis, jeton);
        EXPECT_TRUE(reponse.startsWith(QStringLiteral("method return"))) << reponse.toStdString();
    };
    const auto documents = [] { return fenetres(QStringLiteral("^Sans titre")).size(); };

    remettre(QStringLiteral("jeton-1"));
    remettre(QStringLiteral("jeton-1"));
    // Windows show in the order they were asked for: once the third shows,
    // a second of the first token would show too.
    remettre(QStringLiteral("jeton-2"));
    ASSERT_TRUE(attendre([&] { return documents() >= 2; }));
    EXPECT_EQ(documents(), 2);
}

// On a bus that knows only the build tree's ".service" files, a hand-off
// starts the program.
TEST(ApplicationBureau, UneRemiseDemarreLeProgrammeQuandIlNeTournePas)
{
    QTemporaryDir dossier;
    BusPrive bus(QStringLiteral(PRAVIK_SERVICES));
    ASSERT_TRUE(bus.pret());
    const QString surBus = bus.option();
    const QString reponse = ouvrirCopie(surBus, paquet(dossier, QStringLiteral("Remise.pravik")));
    EXPECT_TRUE(reponse.startsWith(QStringLiteral("method return"))) << reponse.toStdString();
    EXPECT_FALSE(attendreFenetre(QStringLiteral("^Sans titre")).isEmpty());

    const QString pid = QRegularExpression(QStringLiteral("uint32 (\\d+)"))
                            .match(appeler(surBus, {QStringLiteral("--dest=org.freedesktop.DBus"), QStringLiteral("/"),
                                                    QStringLiteral("org.freedesktop.DBus.GetConnectionUnixProcessID"),
                                                    QStringLiteral("string:fr.tulza.pravik")}))
                            .captured(1);
    ASSERT_FALSE(pid.isEmpty());
    executer(QStringLiteral("kill"), {pid});
}

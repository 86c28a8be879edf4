// Handing an annotated capture to the drawing program, against a fake of the
// program on a private session bus: the package it receives, and a panel that
// stays open when the program cannot take it.
#include "PravikCapture/Annotation/ContenuAnnotation.h"
#include "PravikCapture/Annotation/FenetreAnnotation.h"
#include "PravikCapture/Annotation/RemisePravik.h"
#include "InterfaceTest.h"
#include "mocks/Bureau.h"
#include "Pravik/PravikToile/outils/Nuancier.h"
#include "engine/paquet/Enveloppe.h"
#include "Pravik/partage/BusPravik.h"
#include "Pravik/PravikToile/toile/ChampTexte.h"
#include "Pravik/PravikToile/toile/VueToile.h"

#include <QDBusConnection>
#include <QDBusContext>
#include <QDBusError>
#include <QMessageBox>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>

#include <sys/stat.h>

using moteur::Genre;
using moteur::Objet;

namespace {

// The drawing program's receiving side: reads each package before it
// answers, as the program does, and notes its path and token; or refuses it,
// or holds its answer as a stopped program would.
class FauxPravik : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "fr.tulza.pravik.Documents")
public:
    QStringList recus;
    QStringList jetons;
    std::vector<moteur::ResultatFichier<moteur::EnveloppeLue>> lus;
    QString refus;  // when set, every request fails with it
    bool retenir = false;
    std::vector<QDBusMessage> retenus;

public Q_SLOTS:
    void OuvrirCopie(const QString& chemin, const QString& jeton)
    {
        recus << chemin;
        jetons << jeton;
        lus.push_back(moteur::Enveloppe::lire(chemin));
        if (retenir) {
            setDelayedReply(true);
            retenus.push_back(message());
        } else if (!refus.isEmpty()) {
            sendErrorReply(QDBusError::Failed, refus);
        }
    }
};

class Remise : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        socleva::BundledFonts::registerFonts();
        socleva::VelmoraPolices::inscrire();
        Tokens::neutres() = Tokens::Neutres::velmora();
        // The panel calls the session bus: this process's is a daemon of its own.
        demon_ = new QProcess;
        demon_->start(QStringLiteral("dbus-daemon"),
                      {QStringLiteral("--session"), QStringLiteral("--nofork"), QStringLiteral("--print-address=1")});
        while (!demon_->canReadLine())
            ASSERT_TRUE(demon_->waitForReadyRead(15000));
        qputenv("DBUS_SESSION_BUS_ADDRESS", demon_->readLine().trimmed());
    }
    static void TearDownTestSuite()
    {
        QDBusConnection::disconnectFromBus(QStringLiteral("faux-pravik"));
        demon_->terminate();
        demon_->waitForFinished(15000);
        delete demon_;
    }
    void SetUp() override { qputenv("XDG_RUNTIME_DIR", session_.path().toUtf8()); }
    void TearDown() override
    {
        retirer();
        qunsetenv("XDG_RUNTIME_DIR");
    }
    void retirer()
    {
        connexion().unregisterService(pravik::busPravik::service);
        connexion().unregisterObject(pravik::busPravik::chemin);
    }

    // The fake program has a connection of its own, as the real one has:
    // its answers go through the bus, and may come late.
    static QDBusConnection connexion()
    {
        return QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("faux-pravik"));
    }
    void servir()
    {
        ASSERT_TRUE(connexion().registerObject(pravik::busPravik::chemin, &pravik_, QDBusConnection::ExportAllSlots));
        ASSERT_TRUE(connexion().registerService(pravik::busPravik::service));
    }

    // A panel with a red arrow drawn on it.
    std::unique_ptr<capture::FenetreAnnotation> panneauAnnote(Objet& fleche)
    {
        QImage image(300, 200, QImage::Format_ARGB32_Premultiplied);
        image.fill(QColor(240, 240, 240));
        auto f = std::make_unique<capture::FenetreAnnotation>(image, QString(), 2);
        fleche = Objet::creer(Genre::fleche, {10, 10}, {150, 90}, pravik::nuancier()[2], 7, 32);
        f->vue().edition().ajouterObjet(fleche, QStringLiteral("Flèche"));
        f->show();
        return f;
    }

    static inline QProcess* demon_ = nullptr;
    GardeModales garde_;
    pravik::PreferencesTemporaires preferences_;
    QTemporaryDir session_;
    FauxPravik pravik_;
};

TEST_F(Remise, ThePackageReachesTheProgramWithItsAnnotationsAndThePanelCloses)
{
    servir();
    Objet fleche;
    const auto f = panneauAnnote(fleche);
    f->ouvrirDansPravik();
    ASSERT_TRUE(attendre([&] { return !f->isVisible(); }));
    ASSERT_EQ(pravik_.recus.size(), 1);

    const QString chemin = pravik_.recus[0];
    EXPECT_TRUE(chemin.startsWith(session_.path() + QStringLiteral("/pravik-capture/Capture du "))) << chemin.toStdString();
    EXPECT_TRUE(chemin.endsWith(QStringLiteral(".pravik")));
    EXPECT_FALSE(pravik_.jetons[0].isEmpty());
    struct stat etat {};
    ASSERT_EQ(::stat(QFile::encodeName(QFileInfo(chemin).path()).constData(), &etat), 0);
    EXPECT_EQ(etat.st_mode & 0777, 0700u);
    // Read by the program, it is gone from the session's memory.
    EXPECT_FALSE(QFileInfo::exists(chemin));

    const auto& lu = pravik_.lus[0];
    ASSERT_TRUE(lu);
    auto dessin = moteur::Pravik::lire(lu->enveloppe);
    ASSERT_TRUE(dessin);
    EXPECT_EQ((*dessin)->largeur(), 300);
    EXPECT_EQ((*dessin)->echelle, 2);
    const auto objets = (*dessin)->objets();
    ASSERT_EQ(objets.size(), 1u);
    EXPECT_EQ(objets[0], fleche);
    EXPECT_EQ((*dessin)->calques().size(), 1u);
}

TEST_F(Remise, TwoHandOffsWithinOneSecondMakeTwoPackages)
{
    servir();
    Objet fleche;
    const auto f = panneauAnnote(fleche);
    const auto g = panneauAnnote(fleche);
    f->ouvrirDansPravik();
    g->ouvrirDansPravik();
    ASSERT_TRUE(attendre([&] { return pravik_.recus.size() == 2; }));
    EXPECT_NE(pravik_.recus[0], pravik_.recus[1]);
    for (const auto& lu : pravik_.lus)
        EXPECT_TRUE(lu);
}

TEST_F(Remise, AHandOffTheProgramCannotTakeKeepsThePanel)
{
    Objet fleche;
    // Nobody owns the program's name (and the bus cannot start it).
    const auto absent = panneauAnnote(fleche);
    GardeModales::attendreUneModale();
    absent->ouvrirDansPravik();
    QMessageBox* alerte = nullptr;
    ASSERT_TRUE(attendre([&] { return (alerte = absent->findChild<QMessageBox*>(QStringLiteral("echec"))); }));
    EXPECT_TRUE(alerte->text().startsWith(QStringLiteral("Tulza Pravik n’a pas pu être lancé.")))
        << alerte->text().toStdString();
    EXPECT_TRUE(absent->isVisible());
    EXPECT_FALSE(absent->remiseEnCours());

    // The program answers with an error.
    servir();
    pravik_.refus = QStringLiteral("Paquet illisible");
    const auto refuse = panneauAnnote(fleche);
    GardeModales::attendreUneModale();
    refuse->ouvrirDansPravik();
    ASSERT_TRUE(attendre([&] { return (alerte = refuse->findChild<QMessageBox*>(QStringLiteral("echec"))); }));
    EXPECT_TRUE(alerte->text().contains(QStringLiteral("Paquet illisible"))) << alerte->text().toStdString();
    EXPECT_TRUE(refuse->isVisible());
    EXPECT_TRUE(refuse->pravik().objet(fleche.id));
    EXPECT_FALSE(QFileInfo::exists(pravik_.recus.value(0)));
}

// A program that does not answer (stopped, busy): the panel says it is
// handing off and stays usable; the bus's own words never show. Sent again
// unchanged, the capture keeps its token, so the program makes one document
// of a late request and its retry; once changed, it is another hand-off.
TEST_F(Remise, WhileTheProgramDoesNotAnswerThePanelWaitsInPlainSightAndARetryKeepsItsToken)
{
    servir();
    pravik_.retenir = true;
    Objet fleche;
    const auto f = panneauAnnote(fleche);
    f->ouvrirDansPravik();
    ASSERT_TRUE(attendre([&] { return pravik_.retenus.size() == 1; }));
    EXPECT_TRUE(f->remiseEnCours());
    EXPECT_EQ(f->contenu().message(), QStringLiteral("Ouverture dans Tulza Pravik…"));
    EXPECT_TRUE(f->contenu().indicateurOccupe().isVisible());
    f->ouvrirDansPravik();
    EXPECT_EQ(f->contenu().message(), QStringLiteral("Ouverture dans Tulza Pravik en cours, patientez…"));

    // The bus gives up waiting, as it does after 25 seconds.
    const auto abandonner = [&](std::size_t n) {
        GardeModales::attendreUneModale();
        connexion().send(pravik_.retenus[n].createErrorReply(
            QDBusError::NoReply, QStringLiteral("Did not receive a reply. Possible causes include: …")));
        QMessageBox* alerte = nullptr;
        attendre([&] { return (alerte = f->findChild<QMessageBox*>(QStringLiteral("echec"))) && alerte->isVisible(); });
        return alerte;
    };
    QMessageBox* alerte = abandonner(0);
    ASSERT_TRUE(alerte);
    EXPECT_TRUE(alerte->text().startsWith(QStringLiteral("Tulza Pravik ne répond pas.")))
        << alerte->text().toStdString();
    EXPECT_FALSE(alerte->text().contains(QStringLiteral("reply")));
    EXPECT_TRUE(f->isVisible());
    EXPECT_TRUE(f->pravik().objet(fleche.id));
    EXPECT_FALSE(f->contenu().indicateurOccupe().isVisible());
    EXPECT_EQ(pravik_.recus.size(), 1);
    alerte->close();

    f->ouvrirDansPravik();
    ASSERT_TRUE(attendre([&] { return pravik_.retenus.size() == 2; }));
    EXPECT_EQ(pravik_.jetons[1], pravik_.jetons[0]);
    alerte = abandonner(1);
    ASSERT_TRUE(alerte);
    alerte->close();

    // The panel is usable all along: a frame drawn makes the next hand-off another one.
    f->vue().edition().ajouterObjet(Objet::creer(Genre::cadre, {20, 20}, {60, 60}, pravik::nuancier()[2], 7, 32),
                                    QStringLiteral("Cadre"));
    f->ouvrirDansPravik();
    ASSERT_TRUE(attendre([&] { return pravik_.retenus.size() == 3; }));
    EXPECT_NE(pravik_.jetons[2], pravik_.jetons[0]);
    connexion().send(pravik_.retenus[2].createReply());
    ASSERT_TRUE(attendre([&] { return !f->isVisible(); }));
}

// What changes while the program reads the package is not in its document:
// once the program has answered, the panel stays open with it and says so,
// and the next hand-off is another one, with everything.
TEST_F(Remise, WhatIsAddedWhileTheProgramReadsStaysInThePanel)
{
    servir();
    pravik_.retenir = true;
    const struct {
        const char* ajout;
        std::function<void(pravik::VueToile&)> ajouter;
    } cas[] = {
        {"un cadre",
         [](pravik::VueToile& vue) {
             vue.edition().ajouterObjet(Objet::creer(Genre::cadre, {20, 20}, {60, 60}, pravik::nuancier()[2], 7, 32),
                                        QStringLiteral("Cadre"));
         }},
        {"un texte en cours de frappe",
         [](pravik::VueToile& vue) {
             vue.texte().editerTexte(Objet::creer(Genre::texte, {100, 150}, {100, 150}, moteur::Teinte::noir(), 1, 32), true);
             vue.texte().champ()->setPlainText(QStringLiteral("Ici"));
         }},
    };
    for (const auto& c : cas) {
        Objet fleche;
        const auto f = panneauAnnote(fleche);
        const std::size_t n = pravik_.retenus.size();
        f->ouvrirDansPravik();
        ASSERT_TRUE(attendre([&] { return pravik_.retenus.size() == n + 1; })) << c.ajout;
        c.ajouter(f->vue());
        connexion().send(pravik_.retenus[n].createReply());
        ASSERT_TRUE(attendre([&] { return !f->remiseEnCours(); })) << c.ajout;
        EXPECT_TRUE(f->isVisible()) << c.ajout;
        EXPECT_EQ(f->contenu().message(), QStringLiteral("Ouverte dans Tulza Pravik sans les derniers changements"))
            << c.ajout;

        f->ouvrirDansPravik();
        ASSERT_TRUE(attendre([&] { return pravik_.retenus.size() == n + 2; })) << c.ajout;
        EXPECT_NE(pravik_.jetons[n + 1], pravik_.jetons[n]) << c.ajout;
        ASSERT_TRUE(pravik_.lus[n + 1]) << c.ajout;
        const auto dessin = moteur::Pravik::lire(pravik_.lus[n + 1]->enveloppe);
        ASSERT_TRUE(dessin) << c.ajout;
        EXPECT_EQ((*dessin)->objets().size(), 2u) << c.ajout;
        connexion().send(pravik_.retenus[n + 1].createReply());
        EXPECT_TRUE(attendre([&] { return !f->isVisible(); })) << c.ajout;
    }
}

// What the user reads for each way the bus call can fail: French, with the
// capture kept; the program's own reason when it gives one.
TEST_F(Remise, EveryFailureOfTheCallIsToldInFrench)
{
    const struct {
        QDBusError erreur;
        bool programmeSurLeBus;
        const char* debut;
    } cas[] = {
        {QDBusError(QDBusError::NoReply, QStringLiteral("Did not receive a reply")), true, "Tulza Pravik ne répond pas."},
        {QDBusError(QDBusError::NoReply,
                    QStringLiteral("Message recipient disconnected from message bus without replying")),
         false, "Tulza Pravik s’est fermé avant d’ouvrir la capture."},
        {QDBusError(QDBusError::ServiceUnknown, QStringLiteral("The name is not activatable")), false,
         "Tulza Pravik n’a pas pu être lancé."},
        {QDBusError(QDBusMessage::createError(QStringLiteral("org.freedesktop.DBus.Error.Spawn.ChildExited"),
                                              QStringLiteral("Process exited with status 1"))),
         false, "Tulza Pravik n’a pas pu être lancé."},
        {QDBusError(QDBusError::Failed, QStringLiteral("Paquet illisible")), true,
         "Tulza Pravik n’a pas pu ouvrir la capture\u00a0: Paquet illisible"},
        {QDBusError(QDBusError::AccessDenied, QStringLiteral("Rejected send message")), true,
         "La capture n’a pas pu être transmise à Tulza Pravik."},
    };
    for (const auto& c : cas) {
        if (c.programmeSurLeBus)
            servir();
        const QString texte = capture::remisePravik::messageEchec(c.erreur);
        EXPECT_TRUE(texte.startsWith(QString::fromUtf8(c.debut))) << texte.toStdString();
        EXPECT_TRUE(texte.endsWith(QStringLiteral("La capture et ses annotations restent ici."))) << texte.toStdString();
        retirer();
    }
}

}  // namespace

#include "test_remise.moc"

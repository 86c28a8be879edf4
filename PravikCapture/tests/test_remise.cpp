// Handing an annotated capture to the drawing program, against a fake of the
// program on a private session bus: the package it receives, and a panel that
// stays open when the program cannot take it.
#include "Annotation/FenetreAnnotation.h"
#include "InterfaceTest.h"
#include "mocks/Bureau.h"
#include "outils/Nuancier.h"
#include "paquet/Enveloppe.h"
#include "partage/BusPravik.h"
#include "toile/VueToile.h"

#include <QDBusConnection>
#include <QDBusContext>
#include <QDBusError>
#include <QMessageBox>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <sys/stat.h>

using moteur::Genre;
using moteur::Objet;

namespace {

// The drawing program's receiving side: notes each path, or refuses it.
class FauxPravik : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "fr.tulza.pravik.Documents")
public:
    QStringList recus;
    QString refus;  // when set, every request fails with it

public Q_SLOTS:
    void OuvrirCopie(const QString& chemin)
    {
        recus << chemin;
        if (!refus.isEmpty())
            sendErrorReply(QDBusError::Failed, refus);
    }
};

class Remise : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        socleva::BundledFonts::registerFonts();
        VelmoraPolices::inscrire();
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
        demon_->terminate();
        demon_->waitForFinished(15000);
        delete demon_;
    }
    void SetUp() override { qputenv("XDG_RUNTIME_DIR", session_.path().toUtf8()); }
    void TearDown() override
    {
        QDBusConnection::sessionBus().unregisterService(busPravik::service);
        QDBusConnection::sessionBus().unregisterObject(busPravik::chemin);
        qunsetenv("XDG_RUNTIME_DIR");
    }

    void servir()
    {
        ASSERT_TRUE(QDBusConnection::sessionBus().registerObject(busPravik::chemin, &pravik_, QDBusConnection::ExportAllSlots));
        ASSERT_TRUE(QDBusConnection::sessionBus().registerService(busPravik::service));
    }

    // A panel with a red arrow drawn on it.
    std::unique_ptr<FenetreAnnotation> panneauAnnote(Objet& fleche)
    {
        QImage image(300, 200, QImage::Format_ARGB32_Premultiplied);
        image.fill(QColor(240, 240, 240));
        auto f = std::make_unique<FenetreAnnotation>(image, QString(), 2);
        fleche = Objet::creer(Genre::fleche, {10, 10}, {150, 90}, pravik::nuancier()[2], 7, 32);
        f->vue().ajouterObjet(fleche, QStringLiteral("Flèche"));
        f->show();
        return f;
    }

    static inline QProcess* demon_ = nullptr;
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
    struct stat etat {};
    ASSERT_EQ(::stat(QFile::encodeName(QFileInfo(chemin).path()).constData(), &etat), 0);
    EXPECT_EQ(etat.st_mode & 0777, 0700u);

    auto lu = moteur::Enveloppe::lire(chemin);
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
    for (const QString& chemin : pravik_.recus)
        EXPECT_TRUE(moteur::Enveloppe::lire(chemin)) << chemin.toStdString();
}

TEST_F(Remise, AHandOffTheProgramCannotTakeKeepsThePanel)
{
    Objet fleche;
    // Nobody owns the program's name (and the bus cannot start it).
    const auto absent = panneauAnnote(fleche);
    absent->ouvrirDansPravik();
    ASSERT_TRUE(attendre([&] { return absent->findChild<QMessageBox*>(QStringLiteral("echec")); }));
    EXPECT_TRUE(absent->isVisible());
    EXPECT_FALSE(absent->remiseEnCours());

    // The program answers with an error.
    servir();
    pravik_.refus = QStringLiteral("Paquet illisible");
    const auto refuse = panneauAnnote(fleche);
    refuse->ouvrirDansPravik();
    QMessageBox* alerte = nullptr;
    ASSERT_TRUE(attendre([&] { return (alerte = refuse->findChild<QMessageBox*>(QStringLiteral("echec"))); }));
    EXPECT_TRUE(alerte->text().contains(QStringLiteral("Paquet illisible"))) << alerte->text().toStdString();
    EXPECT_TRUE(refuse->isVisible());
    EXPECT_TRUE(refuse->pravik().objet(fleche.id));
}

}  // namespace

#include "test_remise.moc"

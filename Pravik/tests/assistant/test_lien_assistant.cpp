/*
 * Exercises the link between the program's Fichier menu and the capture assistant: a checkable
 * item that writes or removes the autostart entry, and a command that asks the assistant for a
 * capture over the session bus. The state under test lives in two places, the entry file on disk
 * and the assistantCoupe setting, which remembers a user's refusal across launches. The fixture
 * starts each test without an entry and with the commands installed in one window. A fake
 * assistant in the same process answers the bus, so waits must run the event loop.
 */
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QSettings>
#include <qtestsupport_core.h>
#include <gtest/gtest.h>

#include "PreferencesTemporaires.h"
#include "TrouverItem.h"
#include "Pravik/assistant/LienAssistant.h"
#include "Pravik/menus/CommandesApp.h"
#include "SoclevaUI/notices/Notices.h"
#include "Pravik/partage/BusCapture.h"

using namespace pravik;

namespace {

// The assistant's side of the request, on a connection of its own.
class FauxAssistant : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "fr.tulza.pravik.capture")
public:
    // A named connection, apart from the shared session one, so the request crosses the bus as it
    // would between two programs; the same name closes it in the destructor.
    FauxAssistant() : bus_(QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("faux-assistant")))
    {
        // The object is exported before the service name is taken: a caller that sees the name
        // finds Capturer there.
        bus_.registerObject(pravik::busCapture::chemin, this, QDBusConnection::ExportScriptableSlots);
        bus_.interface()->registerService(pravik::busCapture::service);
    }
    ~FauxAssistant() override
    {
        // Gives the name up, so that the second request in LaDemandeDeCaptureArriveALAssistant
        // meets a bus without an assistant.
        bus_.interface()->unregisterService(pravik::busCapture::service);
        bus_.unregisterObject(pravik::busCapture::chemin);
        QDBusConnection::disconnectFromBus(QStringLiteral("faux-assistant"));
    }
    int captures = 0;

public slots:
    Q_SCRIPTABLE void Capturer() { ++captures; }

private:
    QDBusConnection bus_;
};

// The autostart entry as it stands; empty when there is none.
QByteArray entreeDemarrage()
{
    QFile f(lienAssistant::fichierDemarrage());
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Global because a Qt message handler is a plain function and can't capture a test's variables.
QStringList journal;
void noter(QtMsgType, const QMessageLogContext&, const QString& message)
{
    journal.append(message);
}

class LienAssistant : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Removed before the commands are installed, because a new window's toggle shows the state
        // of the entry already on disk.
        QFile::remove(lienAssistant::fichierDemarrage());
        installerCommandes(&barre, &fenetre);
    }
    void TearDown() override
    {
        QFile::remove(lienAssistant::fichierDemarrage());
        // rmdir takes the folder away when it is empty. UnEchecEstJourniseEtLeChoixGarde needs the
        // path free, as it puts a plain file there.
        QDir().rmdir(QFileInfo(lienAssistant::fichierDemarrage()).path());
    }
    QAction* item(const QString& titre) { return item(titre, barre); }
    static QAction* item(const QString& titre, const QMenuBar& barre)
    {
        return trouverItem(&barre, QStringLiteral("Fichier"), titre);
    }
    // Read as text to tell three states apart: empty when no choice was stored, "true" when the
    // user cut the assistant, "false" when they turned it on.
    QString coupe() const { return QSettings().value(QStringLiteral("assistantCoupe")).toString(); }

    PreferencesTemporaires preferences;
    QWidget fenetre;
    // A child of fenetre but also a member: declared after it, the bar is destroyed first and
    // leaves its parent, which would otherwise delete it too.
    QMenuBar barre{&fenetre};
};

}  // namespace

TEST_F(LienAssistant, LInterrupteurEcritEtRetireLEntreeDeDemarrage)
{
    QAction* interrupteur = item(QStringLiteral("Capture Ctrl+Maj+2 toujours prête"));
    ASSERT_TRUE(interrupteur && interrupteur->isCheckable());
    EXPECT_FALSE(interrupteur->isChecked());

    interrupteur->trigger();
    EXPECT_TRUE(interrupteur->isChecked());
    const QByteArray entree = entreeDemarrage();
    EXPECT_TRUE(entree.startsWith("[Desktop Entry]\n")) << entree.toStdString();
    EXPECT_TRUE(entree.contains("\nExec=")) << entree.toStdString();
    // Named as the desktop's menus name the assistant.
    EXPECT_TRUE(entree.contains("\nName=Capture de Tulza Pravik\n")) << entree.toStdString();
    EXPECT_EQ(coupe(), QStringLiteral("false"));

    interrupteur->trigger();
    EXPECT_FALSE(interrupteur->isChecked());
    EXPECT_FALSE(QFile::exists(lienAssistant::fichierDemarrage()));
    EXPECT_EQ(coupe(), QStringLiteral("true"));
    // Switched off by the user: the next launch leaves it off.
    lienAssistant::verifierAuLancement();
    EXPECT_FALSE(QFile::exists(lienAssistant::fichierDemarrage()));
}

// The Exec value as a desktop entry is read: string escapes first (a doubled
// backslash is one), then the quoting, where ", `, $ and \ take a backslash;
// % is doubled everywhere.
TEST(LigneExec, UnCheminSpecialEstCiteEtEchappe)
{
    struct Cas {
        const char* programme;
        const char* valeur;
    };
    // Traced for /opt/a\b: the backslash forces quotes, quoting makes it two, string escaping
    // doubles those to four. A $ becomes \$ and then \\$. A space or an apostrophe calls for
    // quotes too, while % alone doesn't: 100% gives 100%% bare.
    const Cas cas[] = {
        {"/usr/bin/pravik-capture", "/usr/bin/pravik-capture"},
        {"pravik-capture", "pravik-capture"},
        {"/opt/Mes outils/pravik-capture", R"("/opt/Mes outils/pravik-capture")"},
        {R"(/home/léa/$HOME "bêta"/pravik-capture)", R"("/home/léa/\\$HOME \\"bêta\\"/pravik-capture")"},
        {R"(/opt/a\b/pravik-capture)", R"("/opt/a\\\\b/pravik-capture")"},
        {"/opt/`date`/pravik-capture", R"("/opt/\\`date\\`/pravik-capture")"},
        {"/opt/l'outil/pravik-capture", R"("/opt/l'outil/pravik-capture")"},
        {"/opt/100%/pravik-capture", "/opt/100%%/pravik-capture"},
        {"/opt/100 %/pravik-capture", R"("/opt/100 %%/pravik-capture")"},
    };
    for (const Cas& c : cas)
        EXPECT_EQ(lienAssistant::ligneExec(QString::fromUtf8(c.programme)), QString::fromUtf8(c.valeur)) << c.programme;
}

// Switched in one window, the toggle of every other window follows.
TEST_F(LienAssistant, LInterrupteurEstLeMemeDansChaqueFenetre)
{
    QWidget autre;
    QMenuBar autreBarre(&autre);
    installerCommandes(&autreBarre, &autre);
    const QString titre = QStringLiteral("Capture Ctrl+Maj+2 toujours prête");
    QAction* ici = item(titre);
    QAction* labas = item(titre, autreBarre);
    ASSERT_TRUE(labas);
    ici->trigger();
    EXPECT_TRUE(labas->isChecked());
    labas->trigger();
    EXPECT_FALSE(ici->isChecked());
}

TEST_F(LienAssistant, AuPremierLancementLAssistantEstInscrit)
{
    // The windows opened at launch, before the check, show it too.
    QAction* interrupteur = item(QStringLiteral("Capture Ctrl+Maj+2 toujours prête"));
    lienAssistant::verifierAuLancement();
    EXPECT_TRUE(lienAssistant::assistantActif());
    EXPECT_TRUE(interrupteur->isChecked());
}

// Turned off in the desktop's start-up settings, whichever way they write it:
// later launches leave it off, and the toggle still turns it on and off.
TEST_F(LienAssistant, UnDemarrageCoupeParLeBureauLeResteAuLancement)
{
    for (const char* coupure : {"Hidden=true\n", "X-GNOME-Autostart-enabled=false\n", "Hidden = true\n"}) {
        // Each pass ends with the toggle off and the entry gone, so a fresh entry has to be
        // written before the next spelling is appended.
        lienAssistant::activerAssistant(true);
        QFile f(lienAssistant::fichierDemarrage());
        ASSERT_TRUE(f.open(QIODevice::Append));
        f.write(coupure);
        f.close();
        const QByteArray coupee = entreeDemarrage();
        ASSERT_FALSE(lienAssistant::assistantActif()) << coupure;

        lienAssistant::verifierAuLancement();
        EXPECT_EQ(entreeDemarrage(), coupee) << coupure;
        // A window opened then shows it off.
        QWidget ouverte;
        QMenuBar barreOuverte(&ouverte);
        installerCommandes(&barreOuverte, &ouverte);
        QAction* interrupteur = item(QStringLiteral("Capture Ctrl+Maj+2 toujours prête"), barreOuverte);
        EXPECT_FALSE(interrupteur->isChecked()) << coupure;

        // Turning it on must win over the cut line in the file; turning it off then deletes the
        // file and stores the refusal.
        interrupteur->trigger();
        EXPECT_TRUE(lienAssistant::assistantActif()) << coupure;
        EXPECT_TRUE(interrupteur->isChecked()) << coupure;
        interrupteur->trigger();
        EXPECT_FALSE(QFile::exists(lienAssistant::fichierDemarrage())) << coupure;
        EXPECT_FALSE(interrupteur->isChecked()) << coupure;
        EXPECT_EQ(coupe(), QStringLiteral("true")) << coupure;
    }
}

TEST_F(LienAssistant, UnEchecEstJourniseEtLeChoixGarde)
{
    // A file where the autostart folder should be.
    const QString dossier = QFileInfo(lienAssistant::fichierDemarrage()).path();
    // The parent has to exist for the plain file to be created; that file then keeps a folder of
    // the same name from being made, and the entry can't be written.
    QDir().mkpath(QFileInfo(dossier).path());
    QFile bouchon(dossier);
    ASSERT_TRUE(bouchon.open(QIODevice::WriteOnly));
    bouchon.close();
    // A refusal stored beforehand shows whether the failed switch-on overwrites it.
    QSettings().setValue(QStringLiteral("assistantCoupe"), true);

    journal.clear();
    const auto precedent = qInstallMessageHandler(noter);
    QAction* interrupteur = item(QStringLiteral("Capture Ctrl+Maj+2 toujours prête"));
    interrupteur->trigger();
    // Restored before the checks, so that journal holds what the trigger logged and nothing later.
    qInstallMessageHandler(precedent);
    QFile::remove(dossier);

    EXPECT_FALSE(interrupteur->isChecked());
    EXPECT_EQ(coupe(), QStringLiteral("true"));
    ASSERT_EQ(journal.size(), 1) << journal.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(journal[0].startsWith(QStringLiteral("Assistant de capture : "))) << journal[0].toStdString();
}

TEST_F(LienAssistant, LaDemandeDeCaptureArriveALAssistant)
{
    QAction* capture = item(QStringLiteral("Nouvelle capture (Ctrl+Maj+2)"));
    ASSERT_TRUE(capture && capture->shortcut().isEmpty());
    {
        FauxAssistant assistant;
        capture->trigger();
        // Capturer runs in this very thread, so it is the waiting that lets the call be delivered.
        EXPECT_TRUE(QTest::qWaitFor([&] { return assistant.captures == 1; }, 30000));
    }
    // No assistant, and none the bus can start: the user hears of it.
    const auto avant = socleva::Notices::shared().pending().size();
    capture->trigger();
    ASSERT_TRUE(QTest::qWaitFor([&] { return socleva::Notices::shared().pending().size() == avant + 1; }, 30000));
    EXPECT_EQ(socleva::Notices::shared().pending().last().title, QStringLiteral("Capture impossible"));
}

#include "test_lien_assistant.moc"

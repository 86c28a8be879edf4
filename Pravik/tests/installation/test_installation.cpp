// `cmake --install --prefix P` into a temporary folder (its name with a space
// and an accent, as users' folders have): every path the installed files give
// points into P, the desktop entries and the AppStream metadata pass the
// desktop's validators, every icon an entry names exists at every size, the
// licences of what the programs carry are there, and the programs answer
// --help and --version without a display.
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <iostream>

#include "Pravik/icones/Icones.h"

namespace {

// A code of -1 stands for a program that did not start, did not finish in time or crashed.
struct Sortie {
    int code = -1;
    QString texte;  // standard output and error together
};

// Runs a program to its end and gives what it printed. The arguments go as a list with no shell
// between, so spaces and accents in paths need no quoting.
Sortie lancer(const QString& programme, const QStringList& arguments,
              const QProcessEnvironment& environnement = QProcessEnvironment::systemEnvironment())
{
    QProcess p;
    p.setProcessEnvironment(environnement);
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(programme, arguments);
    // False when the program cannot start as well as after two minutes. The default result then
    // has code -1 and no text, and the QProcess destructor kills a program still running.
    if (!p.waitForFinished(120000))
        return {};
    // exitCode() means something only after a normal exit, so a crash is turned into -1 and cannot
    // pass for a success.
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, QString::fromUtf8(p.readAll())};
}

// A file that cannot be opened reads as empty, the same as one with nothing in it.
QByteArray lire(const QString& chemin)
{
    QFile f(chemin);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Goes down through subfolders. With no patterns every regular file matches, and a folder that
// does not exist gives an empty list, which is why callers check the count before looping.
QStringList fichiers(const QString& dossier, const QStringList& motifs = {})
{
    QStringList liste;
    QDirIterator it(dossier, motifs, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        liste.append(it.next());
    return liste;
}

// The values of `cle` in a desktop entry or a bus ".service" file.
QStringList valeurs(const QString& fichier, const QString& cle)
{
    QStringList liste;
    // The key must open the line and be followed by "=": "Exec" does not pick up "TryExec=", nor
    // "Icon" a translated "Icon[fr]=".
    for (const QString& ligne : QString::fromUtf8(lire(fichier)).split(u'\n'))
        if (ligne.startsWith(cle + u'='))
            liste.append(ligne.mid(cle.size() + 1));
    return liste;
}

// The program an Exec line starts, its quotes taken off.
QString programme(const QString& exec)
{
    // The first branch takes a quoted path with its spaces, the second the first word: `"/a
    // b/bin/x" --y` gives `/a b/bin/x`, and `/bin/x --y` gives `/bin/x`. The backslash before the
    // closing quote matters, since a parenthesis followed directly by a quote would end the raw
    // string.
    const QRegularExpressionMatch m = QRegularExpression(QStringLiteral(R"(^"([^"]*)\"|^(\S+))")).match(exec);
    return m.captured(1).isEmpty() ? m.captured(2) : m.captured(1);
}

// Installs once for all the tests, which only read the result. The state is static because
// GoogleTest makes a new fixture object for each test.
class Installation : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // Held by pointer so that the end of the suite decides when it goes: deleting it removes
        // the folder and everything installed in it.
        racine_ = new QTemporaryDir;
        prefixe_ = racine_->filePath(QStringLiteral("préfixe installé"));
        const Sortie s = lancer(QStringLiteral(PRAVIK_CMAKE),
                                {QStringLiteral("--install"), QStringLiteral(PRAVIK_BUILD_DIR), QStringLiteral("--prefix"), prefixe_});
        // The outcome is kept rather than asserted here, so that SetUp fails each test, and the
        // installer's output is printed to show why.
        installe_ = s.code == 0;
        if (!installe_)
            std::cerr << s.texte.toStdString();
    }
    static void TearDownTestSuite() { delete racine_; }
    void SetUp() override { ASSERT_TRUE(installe_); }

    static QString chemin(const QString& relatif) { return prefixe_ + u'/' + relatif; }
    static QStringList entrees() { return fichiers(chemin(QStringLiteral("share/applications")), {QStringLiteral("*.desktop")}); }

    static inline QTemporaryDir* racine_ = nullptr;
    static inline QString prefixe_;
    static inline bool installe_ = false;
};

TEST_F(Installation, LesCheminsMenentDansLePrefixe)
{
    // The two bus services are listed by hand and the desktop entries found on disk. Their paths
    // are made relative because chemin() puts the prefix in front again.
    QStringList lances = QStringList{QStringLiteral("share/dbus-1/services/fr.tulza.pravik.service"),
                                     QStringLiteral("share/dbus-1/services/fr.tulza.pravik.capture.service")};
    for (const QString& e : entrees())
        lances.append(QDir(prefixe_).relativeFilePath(e));
    ASSERT_EQ(lances.size(), 4);
    for (const QString& fichier : lances) {
        const QStringList execs = valeurs(chemin(fichier), QStringLiteral("Exec"));
        // Exactly one Exec line is required before execs[0] is read.
        ASSERT_EQ(execs.size(), 1) << fichier.toStdString();
        const QString p = programme(execs[0]);
        EXPECT_TRUE(p.startsWith(prefixe_ + QStringLiteral("/bin/"))) << fichier.toStdString() << ": " << p.toStdString();
        EXPECT_TRUE(QFileInfo(p).isExecutable()) << p.toStdString();
    }
    // No text installed names the build, the sources or another prefix
    // (the programs themselves carry their sources' names for debuggers).
    for (const QString& f : fichiers(prefixe_)) {
        const QByteArray contenu = lire(f);
        // ELF programs and PNG images are skipped. The first literal is split because a hex escape
        // takes every hex digit after it: "\x7fELF" would swallow the E.
        if (contenu.startsWith("\x7f" "ELF") || contenu.startsWith("\x89PNG"))
            continue;
        // "/usr/local" is CMake's default prefix on Unix, which a path fixed at configure time
        // would still carry.
        for (const char* ailleurs : {PRAVIK_BUILD_DIR, PRAVIK_SOURCE_DIR, "/usr/local"})
            EXPECT_FALSE(contenu.contains(ailleurs)) << f.toStdString() << " : " << ailleurs;
    }
}

TEST_F(Installation, LesEntreesEtLesMetadonneesPassentLesValidateurs)
{
    ASSERT_EQ(entrees().size(), 2);
    for (const QString& entree : entrees()) {
        // The validator is found through PATH; if it is absent the code is -1 and the test fails.
        const Sortie s = lancer(QStringLiteral("desktop-file-validate"), {entree});
        EXPECT_EQ(s.code, 0) << s.texte.toStdString();
        // The text is searched too, since a warning can come with an exit code of 0.
        EXPECT_FALSE(s.texte.contains(QLatin1String("error")) || s.texte.contains(QLatin1String("warning")))
            << s.texte.toStdString();
    }
    const QStringList metadonnees = fichiers(chemin(QStringLiteral("share/metainfo")), {QStringLiteral("*.metainfo.xml")});
    ASSERT_EQ(metadonnees.size(), 2);
    for (const QString& m : metadonnees) {
        // "--no-net" keeps the result independent of the network.
        const Sortie s = lancer(QStringLiteral("appstreamcli"), {QStringLiteral("validate"), QStringLiteral("--no-net"), m});
        EXPECT_EQ(s.code, 0) << m.toStdString() << '\n' << s.texte.toStdString();
        // Each names the desktop entry that launches it, and that entry is installed.
        const QString lanceur = QRegularExpression(QStringLiteral(R"(<launchable type="desktop-id">([^<]+)<)"))
                                    .match(QString::fromUtf8(lire(m)))
                                    .captured(1);
        EXPECT_TRUE(QFileInfo::exists(chemin(QStringLiteral("share/applications/") + lanceur))) << m.toStdString();
    }
}

TEST_F(Installation, ChaqueIconeNommeeExisteATouteTaille)
{
    QStringList noms;
    for (const QString& entree : entrees())
        noms += valeurs(entree, QStringLiteral("Icon"));
    ASSERT_EQ(noms.size(), 2);
    for (const QString& nom : noms) {
        EXPECT_TRUE(QFileInfo::exists(chemin(QStringLiteral("share/icons/hicolor/scalable/apps/%1.svg").arg(nom))))
            << nom.toStdString();
        // The sizes come from the program's own list, so a size added there is expected here as
        // well.
        for (int cote : pravik::icones::cotesTheme()) {
            // arg(cote) fills both "%1" at once, as in "48x48". A missing or unreadable file gives
            // a null image of size 0 × 0, so the size check covers that case too.
            const QImage image(chemin(QStringLiteral("share/icons/hicolor/%1x%1/apps/%2.png").arg(cote).arg(nom)));
            EXPECT_EQ(image.size(), QSize(cote, cote)) << nom.toStdString() << ' ' << cote;
        }
    }
    EXPECT_TRUE(QFileInfo::exists(
        chemin(QStringLiteral("share/icons/hicolor/symbolic/apps/%1.svg").arg(pravik::icones::nomSymbolique()))));
}

TEST_F(Installation, LesLicencesDeCeQueLesProgrammesEmportent)
{
    const QString licences = chemin(QStringLiteral("share/doc/fr.tulza.pravik/licences/"));
    for (const char* f : {"polices/caveat.txt", "polices/instrument-sans.txt", "polices/instrument-serif.txt",
                          "polices/inter.txt", "polices/jetbrains-mono.txt", "polices/nunito.txt",
                          "polices/source-serif-4.txt", "icones/tabler.txt", "reseau/u2netp.txt", "reseau/NOTICE.txt"})
        EXPECT_GT(QFileInfo(licences + QLatin1String(f)).size(), 0) << f;
    EXPECT_TRUE(lire(licences + QStringLiteral("polices/inter.txt")).contains("SIL OPEN FONT LICENSE"));
}

// Help and version come on the standard output, with no display to open a
// window on.
TEST_F(Installation, AideEtVersionSansAffichage)
{
    // QT_QPA_PLATFORM goes as well: a test run set to "offscreen" would otherwise hide a program
    // that needs a display.
    QProcessEnvironment sansAffichage = QProcessEnvironment::systemEnvironment();
    for (const char* variable : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        sansAffichage.remove(QLatin1String(variable));
    const struct {
        const char* programme;
        const char* titre;
    } programmes[] = {{"pravik", "Pravik"}, {"pravik-capture", "Capture de Tulza Pravik"}};
    for (const auto& p : programmes) {
        // This local name hides the fixture's chemin() inside the loop.
        const QString chemin = prefixe_ + QStringLiteral("/bin/") + QLatin1String(p.programme);
        const Sortie aide = lancer(chemin, {QStringLiteral("--help")}, sansAffichage);
        EXPECT_EQ(aide.code, 0) << aide.texte.toStdString();
        // The text must open with the usage line. Since standard error is merged in, a warning
        // printed first would fail this. A no-break space comes before the colon.
        EXPECT_TRUE(aide.texte.startsWith(QStringLiteral("Utilisation\u00a0: ") + QLatin1String(p.programme)))
            << aide.texte.toStdString();
        EXPECT_TRUE(aide.texte.contains(QLatin1String("--version"))) << aide.texte.toStdString();
        const Sortie version = lancer(chemin, {QStringLiteral("--version")}, sansAffichage);
        EXPECT_EQ(version.code, 0);
        // Only the start is fixed: "Pravik 1.2" and "Pravik 1.2.3" both match. The title goes into
        // the pattern unescaped, so it must hold no special characters.
        EXPECT_TRUE(QRegularExpression(QStringLiteral("^%1 \\d+\\.\\d+").arg(QString::fromUtf8(p.titre)))
                        .match(version.texte)
                        .hasMatch())
            << version.texte.toStdString();
    }
}

}  // namespace

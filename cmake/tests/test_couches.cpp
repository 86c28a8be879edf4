// The layering check, run on a small tree planted in a temporary folder
// against the map of this build: an include that a layer must not make is
// refused in whatever form it is written, naming the file and the header,
// and the includes a layer may make pass in every form.
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// One include planted in the tree: the source that makes it, its line, and
// the header it names (planted empty), both from the root of the tree.
struct Inclusion {
    const char* fichier;
    const char* ligne;
    const char* entete;
};

struct Verdict {
    bool accepte = false;
    QString message;
};

void planter(const QDir& racine, const QString& chemin, const QByteArray& contenu)
{
    ASSERT_TRUE(racine.mkpath(QFileInfo(chemin).path())) << chemin.toStdString();
    QFile fichier(racine.filePath(chemin));
    ASSERT_TRUE(fichier.open(QIODevice::WriteOnly)) << chemin.toStdString();
    fichier.write(contenu);
}

// The check's verdict on a tree that holds only `inclusion`.
Verdict verifier(const Inclusion& inclusion)
{
    QTemporaryDir dossier;
    const QDir racine(dossier.path());
    planter(racine, QString::fromUtf8(inclusion.entete), {});
    planter(racine, QString::fromUtf8(inclusion.fichier), QByteArray(inclusion.ligne) + '\n');
    QProcess cmake;
    cmake.setProcessChannelMode(QProcess::MergedChannels);
    cmake.start(QStringLiteral(COMMANDE_CMAKE),
                {QStringLiteral("-DCARTE=" CARTE_COUCHES), QStringLiteral("-DRACINE=") + dossier.path(),
                 QStringLiteral("-P"), QStringLiteral(PRAVIK_SOURCE_DIR "/cmake/VerifierCouches.cmake")});
    // A generous bound: the check reads two files, a loaded machine may still be slow to start it.
    if (!cmake.waitForFinished(120000))
        return {false, QStringLiteral("cmake n’a pas fini en 120 s")};
    return {cmake.exitStatus() == QProcess::NormalExit && cmake.exitCode() == 0,
            QString::fromUtf8(cmake.readAll())};
}

TEST(Couches, RefuseUneInclusionContraireSousToutesSesFormes)
{
    const Inclusion refusees[] = {
        // The canvas reaching up to the window, relative and angled.
        {"Pravik/PravikToile/toile/VueToile.cpp", "#include \"../../fenetre/FenetreDocument.h\"",
         "Pravik/fenetre/FenetreDocument.h"},
        {"Pravik/PravikToile/toile/VueToile.cpp", "#include <Pravik/fenetre/FenetreDocument.h>",
         "Pravik/fenetre/FenetreDocument.h"},
        // A folder of a library above its own, the line spaced out.
        {"Pravik/PravikToile/outils/Outil.h", "  #  include \"../toile/VueToile.h\"", "Pravik/PravikToile/toile/VueToile.h"},
        // The documents reaching into the other program.
        {"Pravik/documents/DocumentPravik.cpp", "#include \"PravikCapture/Annotation/FenetreAnnotation.h\"",
         "PravikCapture/Annotation/FenetreAnnotation.h"},
        // Folders of the capture assistant reaching up.
        {"PravikCapture/Capture/Captureur.cpp", "#include \"../Annotation/FenetreAnnotation.h\"",
         "PravikCapture/Annotation/FenetreAnnotation.h"},
        {"PravikCapture/plateforme/Ecrans.h", "#include \"PravikCapture/Capture/Captureur.h\"",
         "PravikCapture/Capture/Captureur.h"},
        // The shared widgets reaching into a program, the engine into widgets.
        {"SoclevaUI/theme/Color.cpp", "#include \"Pravik/PravikToile/toile/VueToile.h\"", "Pravik/PravikToile/toile/VueToile.h"},
        {"engine/modele/Pravik.cpp", "#include <SoclevaUI/theme/Color.h>", "SoclevaUI/theme/Color.h"},
    };
    for (const Inclusion& cas : refusees) {
        SCOPED_TRACE(std::string(cas.fichier) + ": " + cas.ligne);
        const Verdict verdict = verifier(cas);
        EXPECT_FALSE(verdict.accepte);
        EXPECT_TRUE(verdict.message.contains(QStringLiteral("%1 (").arg(QString::fromUtf8(cas.fichier))) &&
                    verdict.message.contains(QStringLiteral("inclut %1 (").arg(QString::fromUtf8(cas.entete))))
            << verdict.message.toStdString();
    }
}

TEST(Couches, LaisseLesInclusionsPermisesSousToutesLeursFormes)
{
    const Inclusion permises[] = {
        {"Pravik/PravikToile/toile/VueToile.cpp", "#include \"VueToile.h\"", "Pravik/PravikToile/toile/VueToile.h"},
        {"Pravik/PravikToile/toile/VueToile.cpp", "#include \"../outils/Outil.h\"", "Pravik/PravikToile/outils/Outil.h"},
        {"Pravik/fenetre/FenetreDocument.cpp", "#include <Pravik/PravikToile/toile/VueToile.h>", "Pravik/PravikToile/toile/VueToile.h"},
        {"SoclevaVelmora/style/Velmora.h", "#include <SoclevaUI/theme/Color.h>", "SoclevaUI/theme/Color.h"},
        // Not a header of the tree.
        {"engine/modele/Pravik.cpp", "#include <QImage>", "engine/modele/Pravik.h"},
    };
    for (const Inclusion& cas : permises) {
        SCOPED_TRACE(std::string(cas.fichier) + ": " + cas.ligne);
        const Verdict verdict = verifier(cas);
        EXPECT_TRUE(verdict.accepte) << verdict.message.toStdString();
    }
}

}  // namespace

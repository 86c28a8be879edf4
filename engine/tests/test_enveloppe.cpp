#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "paquet/Enveloppe.h"

using namespace moteur;

namespace {

Enveloppe paquet(const QByteArray& marque)
{
    return Enveloppe::dossier({
        {"document.json", Enveloppe::fichier("{\"marque\": \"" + marque + "\"}")},
        {"calques", Enveloppe::dossier({{"A.png", Enveloppe::fichier(QByteArray(5000, 'a') + marque)},
                                        {"B.png", Enveloppe::fichier(QByteArray(7000, 'b') + marque)}})},
        {"images", Enveloppe::dossier({})},
        {"apercu.png", Enveloppe::fichier("apercu" + marque)},
    });
}

QByteArray octets(const Enveloppe& e, std::initializer_list<QString> chemin)
{
    const Enveloppe* courant = &e;
    for (const QString& nom : chemin)
        courant = &courant->entrees()->at(nom);
    return *courant->contenu();
}

QStringList entreesDe(const QString& dossier)
{
    return QDir(dossier).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
}

}  // namespace

TEST(Enveloppe, WritesAndReadsAPackage)
{
    QTemporaryDir tmp;
    const QString chemin = tmp.filePath("dessin.pravik");
    ASSERT_FALSE(paquet("1").ecrire(chemin));
    const auto lu = Enveloppe::lire(chemin);
    ASSERT_TRUE(lu);
    EXPECT_EQ(octets(*lu, {"calques", "B.png"}), QByteArray(7000, 'b') + "1");
    EXPECT_TRUE(lu->entrees()->at("images").entrees()->empty());
    EXPECT_EQ(entreesDe(tmp.path()), QStringList{"dessin.pravik"});  // no temporary left behind

    // Saving again replaces the whole package; nothing of the old one stays.
    ASSERT_FALSE(Enveloppe::dossier({{"document.json", Enveloppe::fichier("x")}}).ecrire(chemin));
    EXPECT_EQ(entreesDe(chemin), QStringList{"document.json"});
    EXPECT_EQ(entreesDe(tmp.path()), QStringList{"dessin.pravik"});
}

TEST(Enveloppe, AFailedSaveLeavesThePreviousPackageWhole)
{
    QTemporaryDir tmp;
    const QString chemin = tmp.filePath("dessin.pravik");
    ASSERT_FALSE(paquet("ancien").ecrire(chemin));
    int fichiers = 0;
    const auto erreur = paquet("nouveau").ecrire(chemin, [&](const QString&) { return ++fichiers <= 2; });
    ASSERT_TRUE(erreur);
    EXPECT_EQ(erreur->code, ErreurFichier::Code::ecritureInconnue);
    EXPECT_FALSE(erreur->message.isEmpty());
    const auto lu = Enveloppe::lire(chemin);
    ASSERT_TRUE(lu);
    EXPECT_EQ(octets(*lu, {"document.json"}), "{\"marque\": \"ancien\"}");
    EXPECT_EQ(octets(*lu, {"calques", "A.png"}), QByteArray(5000, 'a') + "ancien");
    EXPECT_EQ(entreesDe(tmp.path()), QStringList{"dessin.pravik"});
}

TEST(Enveloppe, ReadingRefusesLinksOversizedFilesAndWritingUnsafeNames)
{
    QTemporaryDir tmp;
    const QString chemin = tmp.filePath("p.pravik");
    ASSERT_FALSE(paquet("1").ecrire(chemin));
    QFile::link("/etc/passwd", chemin + "/images/lien.png");
    auto lu = Enveloppe::lire(chemin);
    ASSERT_FALSE(lu);
    EXPECT_EQ(lu.erreur().code, ErreurFichier::Code::lectureCorrompue);
    QFile::remove(chemin + "/images/lien.png");

    Enveloppe::Limites petites;
    petites.octetsParFichier = 6000;
    lu = Enveloppe::lire(chemin, petites);
    ASSERT_FALSE(lu);
    EXPECT_EQ(lu.erreur().code, ErreurFichier::Code::lectureTropGrande);

    EXPECT_FALSE(Enveloppe::lire(tmp.filePath("absent")));
    EXPECT_TRUE(Enveloppe::dossier({{"../evasion", Enveloppe::fichier("x")}}).ecrire(tmp.filePath("q")));
    EXPECT_FALSE(QFile::exists(tmp.filePath("evasion")));
    EXPECT_FALSE(QFile::exists(tmp.filePath("q")));

    // A plain file goes through a save file.
    ASSERT_FALSE(Enveloppe::fichier("simple").ecrire(tmp.filePath("f.png")));
    EXPECT_EQ(*Enveloppe::lire(tmp.filePath("f.png"))->contenu(), "simple");
}

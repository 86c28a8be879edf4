#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cerrno>
#include <fcntl.h>
#include <functional>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "engine/fichiers/CauseFichier.h"
#include "engine/paquet/Enveloppe.h"
#include "engine/tests/Processus.h"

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

// The mark of the package at `chemin` (from its "document.json"), after
// checking that its layers carry the same one; empty when it cannot be read.
QByteArray marque(const QString& chemin)
{
    const auto lu = Enveloppe::lire(chemin);
    if (!lu)
        return {};
    const QByteArray document = octets(lu->enveloppe, {"document.json"});
    const QByteArray m = document.mid(12, document.size() - 14);
    EXPECT_EQ(octets(lu->enveloppe, {"calques", "A.png"}), QByteArray(5000, 'a') + m);
    return m;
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
    ASSERT_TRUE(paquet("1").ecrire(chemin));
    const auto lu = Enveloppe::lire(chemin);
    ASSERT_TRUE(lu);
    EXPECT_EQ(octets(lu->enveloppe, {"calques", "B.png"}), QByteArray(7000, 'b') + "1");
    EXPECT_TRUE(lu->enveloppe.entrees()->at("images").entrees()->empty());
    EXPECT_TRUE(lu->avertissements.isEmpty());
    EXPECT_EQ(entreesDe(tmp.path()), QStringList{"dessin.pravik"});  // no temporary left behind

    // Saving again replaces the whole package; nothing of the old one stays.
    ASSERT_TRUE(Enveloppe::dossier({{"document.json", Enveloppe::fichier("x")}}).ecrire(chemin));
    EXPECT_EQ(entreesDe(chemin), QStringList{"document.json"});
    EXPECT_EQ(entreesDe(tmp.path()), QStringList{"dessin.pravik"});
}

TEST(Enveloppe, AFailedSaveLeavesThePreviousPackageWhole)
{
    QTemporaryDir tmp;
    const QString chemin = tmp.filePath("dessin.pravik");
    ASSERT_TRUE(paquet("ancien").ecrire(chemin));
    int fichiers = 0;
    const auto ecrit = paquet("nouveau").ecrire(chemin, [&](Enveloppe::Etape etape, const QString&) {
        return etape == Enveloppe::Etape::fichier && ++fichiers > 2 ? EIO : 0;
    });
    ASSERT_FALSE(ecrit);
    EXPECT_EQ(ecrit.erreur().code, ErreurFichier::Code::ecritureInconnue);
    EXPECT_FALSE(ecrit.erreur().message.isEmpty());
    EXPECT_EQ(marque(chemin), "ancien");
    EXPECT_EQ(entreesDe(tmp.path()), QStringList{"dessin.pravik"});
}

// A package refused for one file too large says which part of the drawing
// it is, never the name of a file inside it.
TEST(Enveloppe, AnOversizedFileIsToldAsWhatItHolds)
{
    const QByteArray gros(7000, 'x');
    const struct {
        Enveloppe paquet;
        QString raison;
    } cas[] = {
        {Enveloppe::dossier({{"calques", Enveloppe::dossier({{"F5A6.png", Enveloppe::fichier(gros)}})}}),
         QStringLiteral("un de ses calques occupe 6,84\u00a0ko (un calque en occupe au plus 5,86\u00a0ko)")},
        {Enveloppe::dossier({{"images", Enveloppe::dossier({{"F5A6.png", Enveloppe::fichier(gros)}})}}),
         QStringLiteral("une de ses images occupe 6,84\u00a0ko (une image en occupe au plus 5,86\u00a0ko)")},
        {Enveloppe::dossier({{"apercu.png", Enveloppe::fichier(gros)}}),
         QStringLiteral("son aperçu occupe 6,84\u00a0ko (un aperçu en occupe au plus 5,86\u00a0ko)")},
        {Enveloppe::dossier({{"document.json", Enveloppe::fichier(gros)}}),
         QStringLiteral("un de ses fichiers occupe 6,84\u00a0ko (un fichier en occupe au plus 5,86\u00a0ko)")},
    };
    Enveloppe::Limites petites;
    petites.octetsParFichier = 6000;
    for (const auto& c : cas) {
        QTemporaryDir tmp;
        const QString chemin = tmp.filePath("Plan.pravik");
        ASSERT_TRUE(c.paquet.ecrire(chemin));
        const auto lu = Enveloppe::lire(chemin, petites);
        ASSERT_FALSE(lu);
        EXPECT_EQ(lu.erreur().code, ErreurFichier::Code::lectureTropGrande);
        EXPECT_EQ(lu.erreur().message,
                  QStringLiteral("«\u00a0Plan.pravik\u00a0» est trop volumineux pour être ouvert\u00a0: %1.").arg(c.raison));
    }
}

TEST(Enveloppe, ReadingRefusesOversizedFilesAndWritingUnsafeNames)
{
    QTemporaryDir tmp;
    const QString chemin = tmp.filePath("p.pravik");
    ASSERT_TRUE(paquet("1").ecrire(chemin));

    Enveloppe::Limites petites;
    petites.octetsParFichier = 6000;
    const auto lu = Enveloppe::lire(chemin, petites);
    ASSERT_FALSE(lu);
    EXPECT_EQ(lu.erreur().code, ErreurFichier::Code::lectureTropGrande);

    EXPECT_FALSE(Enveloppe::lire(tmp.filePath("absent")));
    EXPECT_FALSE(Enveloppe::dossier({{"../evasion", Enveloppe::fichier("x")}}).ecrire(tmp.filePath("q")));
    EXPECT_FALSE(QFile::exists(tmp.filePath("evasion")));
    EXPECT_FALSE(QFile::exists(tmp.filePath("q")));

    // A plain file goes through a save file.
    ASSERT_TRUE(Enveloppe::fichier("simple").ecrire(tmp.filePath("f.png")));
    EXPECT_EQ(*Enveloppe::lire(tmp.filePath("f.png"))->enveloppe.contenu(), "simple");
}

// A folder or a file larger than a document can be is refused from the
// sizes on disk: not a byte of it is read (the files here are sparse, 3 GB of
// nothing on disk, which reading would still bring into memory).
TEST(Enveloppe, ReadingRefusesWhatIsTooLargeBeforeReadingAnything)
{
    QTemporaryDir tmp;
    const QString dossier = tmp.filePath("gros.pravik");
    ASSERT_TRUE(paquet("1").ecrire(dossier));
    const qint64 troisGo = qint64(3) << 30;
    const auto creux = [&](const QString& chemin, qint64 taille) {
        QFile f(chemin);
        return f.open(QIODevice::WriteOnly) && f.resize(taille);
    };
    // Three files each below the limit of a file, above that of a package together.
    for (const char* nom : {"images/a.png", "images/b.png", "images/c.png"})
        ASSERT_TRUE(creux(dossier + '/' + nom, troisGo / 3));
    ASSERT_TRUE(creux(tmp.filePath("video.png"), troisGo));

    const qint64 avant = memoireMaximale();
    for (const QString& chemin : {dossier, tmp.filePath("video.png")}) {
        const auto lu = Enveloppe::lire(chemin);
        ASSERT_FALSE(lu) << chemin.toStdString();
        EXPECT_EQ(lu.erreur().code, ErreurFichier::Code::lectureTropGrande);
        EXPECT_TRUE(lu.erreur().message.contains(QFileInfo(chemin).fileName())) << lu.erreur().message.toStdString();
    }
    EXPECT_LT(memoireMaximale() - avant, qint64(50) << 20);
}

// Every cause is French, whatever the system's language, and the system's
// own words stay out of the message.
TEST(CauseFichier, LesErreursDuSystemeSeDisentEnFrancais)
{
    struct Cas {
        int code;
        Acces acces;
        const char* cause;
    };
    const Cas cas[] = {
        {ENOSPC, Acces::ecriture, "le disque est plein"},
        {EACCES, Acces::ecriture, "vous n’avez pas le droit d’écrire ici"},
        {EACCES, Acces::lecture, "vous n’avez pas le droit de le lire"},
        {EROFS, Acces::ecriture, "le disque est en lecture seule"},
        {ENOENT, Acces::lecture, "le fichier est introuvable"},
        {EDOM, Acces::lecture, "erreur du système n° 33"},
    };
    for (const Cas& c : cas)
        EXPECT_EQ(causeFichier(c.code, c.acces, QStringLiteral("/x")), QString::fromUtf8(c.cause)) << c.code;

    // From a Qt file, which keeps only the system's text.
    QTemporaryDir tmp;
    QFile absent(tmp.filePath("absent/f.png"));
    ASSERT_FALSE(absent.open(QIODevice::ReadOnly));
    EXPECT_EQ(causeFichier(absent, Acces::lecture), QStringLiteral("le fichier est introuvable"));

    // A save into a folder that is gone ends in French too.
    const auto ecrit = Enveloppe::fichier("x").ecrire(tmp.filePath("absent/doc.png"));
    ASSERT_FALSE(ecrit);
    EXPECT_TRUE(ecrit.erreur().message.endsWith(QStringLiteral("le dossier est introuvable.")))
        << ecrit.erreur().message.toStdString();
}

TEST(CauseFichier, LesNomsLongsSontAbregesSansCouperUnCaractere)
{
    EXPECT_EQ(nomAffichable(QStringLiteral("court.png")), QStringLiteral("court.png"));
    const QString long_ = QString(100000, QLatin1Char('a')) + QStringLiteral(".png");
    const QString abrege = nomAffichable(long_);
    EXPECT_LT(abrege.size(), 100);
    EXPECT_TRUE(abrege.startsWith(QStringLiteral("aaaa")));
    EXPECT_TRUE(abrege.endsWith(QStringLiteral("a.png")));
    EXPECT_TRUE(abrege.contains(QStringLiteral("…")));
    // Emoji are pairs of UTF-16 units: the cut keeps them whole.
    QString emojis;
    for (int i = 0; i < 100; ++i)
        emojis += QString::fromUtf8("\U0001F600");
    EXPECT_TRUE(nomAffichable(emojis).isValidUtf16());
}

TEST(Enveloppe, SavingThroughALinkReplacesTheRealPackageAndKeepsTheLink)
{
    QTemporaryDir tmp;
    QDir(tmp.path()).mkpath("reel");
    QDir(tmp.path()).mkpath("dehors");
    const QString reel = tmp.filePath("reel/dessin.pravik"), lien = tmp.filePath("lien.pravik");
    ASSERT_TRUE(paquet("ancien").ecrire(reel));
    ASSERT_TRUE(QFile::link(reel, lien));
    // A link the user put inside the package leads to a folder of theirs.
    QFile garde(tmp.filePath("dehors/garde.txt"));
    ASSERT_TRUE(garde.open(QIODevice::WriteOnly));
    garde.close();
    ASSERT_TRUE(QFile::link(tmp.filePath("dehors"), reel + "/images/dehors"));

    const auto ecrit = paquet("nouveau").ecrire(lien);
    ASSERT_TRUE(ecrit) << ecrit.erreur().message.toStdString();
    EXPECT_TRUE(QFileInfo(lien).isSymLink());
    EXPECT_EQ(marque(reel), "nouveau");
    EXPECT_EQ(marque(lien), "nouveau");
    EXPECT_TRUE(QFile::exists(tmp.filePath("dehors/garde.txt")));
    EXPECT_EQ(entreesDe(tmp.filePath("reel")), QStringList{"dessin.pravik"});
    EXPECT_EQ(entreesDe(tmp.path()), (QStringList{"dehors", "lien.pravik", "reel"}));
}

TEST(Enveloppe, AReadOnlyPreviousPackageIsRemovedAfterTheSwap)
{
    QTemporaryDir tmp;
    const QString chemin = tmp.filePath("dessin.pravik");
    ASSERT_TRUE(paquet("ancien").ecrire(chemin));
    const auto lectureSeule = QFile::ReadOwner | QFile::ExeOwner;
    ASSERT_TRUE(QFile::setPermissions(chemin + "/calques", lectureSeule));
    ASSERT_TRUE(QFile::setPermissions(chemin, lectureSeule));

    const auto ecrit = paquet("nouveau").ecrire(chemin);
    ASSERT_TRUE(ecrit) << ecrit.erreur().message.toStdString();
    EXPECT_TRUE(ecrit->isEmpty()) << ecrit->join('\n').toStdString();
    EXPECT_EQ(marque(chemin), "nouveau");
    EXPECT_EQ(entreesDe(tmp.path()), QStringList{"dessin.pravik"});
}

// An opening while a save clears away the swapped-out package (a thumbnail
// being made, another window) leaves that package to the save: both removing
// it at once made the save report a copy it could not remove.
TEST(Enveloppe, AnOpeningDuringASaveLeavesTheSwappedOutPackageToTheSave)
{
    QTemporaryDir tmp;
    const QString chemin = tmp.filePath("dessin.pravik");
    ASSERT_TRUE(paquet("ancien").ecrire(chemin));

    bool gardePendantLOuverture = false;
    const auto ecrit = paquet("nouveau").ecrire(chemin, [&](Enveloppe::Etape etape, const QString& cible) {
        if (etape == Enveloppe::Etape::suppression) {
            EXPECT_TRUE(Enveloppe::lire(chemin));
            gardePendantLOuverture = QFileInfo::exists(cible);
        }
        return 0;
    });
    ASSERT_TRUE(ecrit) << ecrit.erreur().message.toStdString();
    EXPECT_TRUE(ecrit->isEmpty()) << ecrit->join('\n').toStdString();
    EXPECT_TRUE(gardePendantLOuverture);
    EXPECT_EQ(marque(chemin), "nouveau");
    EXPECT_EQ(entreesDe(tmp.path()), QStringList{"dessin.pravik"});
}

TEST(Enveloppe, LeftoversOfEarlierSavesAreReportedThenRemoved)
{
    QTemporaryDir tmp;
    const QString chemin = tmp.filePath("dessin.pravik");
    ASSERT_TRUE(paquet("1").ecrire(chemin));

    // The previous package cannot be removed after the swap: the save
    // happened, and says what it left.
    const auto ecrit = paquet("2").ecrire(chemin, [](Enveloppe::Etape etape, const QString&) {
        return etape == Enveloppe::Etape::suppression ? EACCES : 0;
    });
    ASSERT_TRUE(ecrit);
    ASSERT_EQ(ecrit->size(), 1);
    EXPECT_TRUE(ecrit->first().contains("dessin.pravik")) << ecrit->first().toStdString();
    EXPECT_EQ(marque(chemin), "2");  // opening removes the copy
    EXPECT_EQ(entreesDe(tmp.path()), QStringList{"dessin.pravik"});

    // What a killed save leaves: a partial folder, and one aside. The next
    // save removes them, but not the folder of a save still running.
    const auto reste = [&](const QString& nom) {
        QDir(tmp.path()).mkpath(nom + "/calques");
        QFile f(tmp.filePath(nom + "/calques/A.png"));
        f.open(QIODevice::WriteOnly);
    };
    reste(".dessin.pravik.enregistrement-a1B2c3");
    reste(".dessin.pravik.enregistrement-d4E5f6.ancien");
    reste(".dessin.pravik.enregistrement-EnCours");
    reste(".autre.pravik.enregistrement-g7H8i9");
    const int enCours = ::open(QFile::encodeName(tmp.filePath(".dessin.pravik.enregistrement-EnCours")).constData(),
                               O_RDONLY | O_DIRECTORY);
    ASSERT_EQ(::flock(enCours, LOCK_EX), 0);
    ASSERT_TRUE(paquet("3").ecrire(chemin));
    EXPECT_EQ(entreesDe(tmp.path()), (QStringList{".autre.pravik.enregistrement-g7H8i9",
                                                  ".dessin.pravik.enregistrement-EnCours", "dessin.pravik"}));
    ::close(enCours);
    EXPECT_EQ(marque(chemin), "3");
    EXPECT_EQ(entreesDe(tmp.path()), (QStringList{".autre.pravik.enregistrement-g7H8i9", "dessin.pravik"}));
}

// File systems that cannot exchange two folders: the old package is moved
// aside, the new one moved in. Each failure leaves the document findable.
TEST(Enveloppe, SavingWithoutAnAtomicExchange)
{
    struct Cas {
        const char* nom;
        std::function<int(Enveloppe::Etape, const QString&)> echec;  // besides the exchange
        const char* marqueApres;     // what the path holds after the save, empty: nothing
        const char* marqueOuverte;   // what opening it then gives
    };
    const auto renommage = [](auto condition) {
        return [condition](Enveloppe::Etape etape, const QString& de) {
            return etape == Enveloppe::Etape::renommage && condition(de) ? EIO : 0;
        };
    };
    const auto nouveau = [](const QString& de) { return de.contains(".enregistrement-") && !de.endsWith(".ancien"); };
    const Cas cas[] = {
        {"réussi", {}, "nouveau", "nouveau"},
        {"nouveau refusé, ancien remis", renommage(nouveau), "ancien", "ancien"},
        {"nouveau refusé, ancien resté à part",
         renommage([](const QString& de) { return de.contains(".enregistrement-"); }), "", "ancien"},
        {"dossier non synchronisé", [](Enveloppe::Etape etape, const QString& chemin) {
             return etape == Enveloppe::Etape::synchronisationDossier && !chemin.contains(".pravik") ? EIO : 0;
         }, "nouveau", "nouveau"},
    };
    for (const Cas& c : cas) {
        QTemporaryDir tmp;
        const QString chemin = tmp.filePath("dessin.pravik");
        ASSERT_TRUE(paquet("ancien").ecrire(chemin));
        const auto ecrit = paquet("nouveau").ecrire(chemin, [&](Enveloppe::Etape etape, const QString& de) {
            if (etape == Enveloppe::Etape::echange)
                return EINVAL;
            return c.echec ? c.echec(etape, de) : 0;
        });
        EXPECT_EQ(bool(ecrit), !c.echec) << c.nom;
        if (!ecrit && !*c.marqueApres)
            EXPECT_TRUE(ecrit.erreur().message.contains("prochaine ouverture")) << c.nom;
        EXPECT_EQ(QFileInfo::exists(chemin), bool(*c.marqueApres)) << c.nom;
        if (*c.marqueApres) {
            EXPECT_EQ(entreesDe(tmp.path()), QStringList{"dessin.pravik"}) << c.nom;
            EXPECT_EQ(marque(chemin), c.marqueApres) << c.nom;
            continue;
        }
        const auto lu = Enveloppe::lire(chemin);
        ASSERT_TRUE(lu) << c.nom;
        EXPECT_EQ(lu->avertissements.size(), 1) << c.nom;
        EXPECT_EQ(marque(chemin), c.marqueOuverte) << c.nom;
        EXPECT_EQ(entreesDe(tmp.path()), QStringList{"dessin.pravik"}) << c.nom;
    }
}

TEST(Enveloppe, LinksAndPipesInsideAPackageAreLeftOutAndSaidSo)
{
    QTemporaryDir tmp;
    const QString chemin = tmp.filePath("p.pravik");
    ASSERT_TRUE(paquet("1").ecrire(chemin));
    ASSERT_TRUE(QFile::link("/etc/passwd", chemin + "/images/lien.png"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(chemin + "/calques/C.png").constData(), 0644), 0);

    const auto lu = Enveloppe::lire(chemin);
    ASSERT_TRUE(lu) << lu.erreur().message.toStdString();
    EXPECT_TRUE(lu->enveloppe.entrees()->at("images").entrees()->empty());
    EXPECT_EQ(lu->enveloppe.entrees()->at("calques").entrees()->size(), 2u);
    EXPECT_EQ(octets(lu->enveloppe, {"calques", "A.png"}), QByteArray(5000, 'a') + "1");
    ASSERT_EQ(lu->avertissements.size(), 2);
    EXPECT_TRUE(lu->avertissements[0].contains("calques/C.png")) << lu->avertissements[0].toStdString();
    EXPECT_TRUE(lu->avertissements[1].contains("images/lien.png")) << lu->avertissements[1].toStdString();

    // The package itself may be reached through a link.
    ASSERT_TRUE(QFile::link(chemin, tmp.filePath("lien.pravik")));
    EXPECT_EQ(marque(tmp.filePath("lien.pravik")), "1");
}

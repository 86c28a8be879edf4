// Reading the text of a capture: the patterns of personal data (with ICU's
// semantics), the zones they give, reading order, and Tesseract on a
// rendered mail.
#include "HorlogeManuelle.h"
#include "engine/tests/AffiniteRestreinte.h"
#include "PravikCapture/Texte/LectureTexte.h"
#include "PravikCapture/Texte/MotifIcu.h"
#include "PravikCapture/Texte/ReconnaisseurTesseract.h"
#include "mocks/LigneFactice.h"
#include "engine/modele/Pravik.h"
#include "engine/socle/Parallele.h"
#include "engine/polices/PolicesEmbarquees.h"

#include <QPainter>
#include <QRandomGenerator>
#include <QTemporaryFile>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <future>

#include <unistd.h>

namespace {

// Every text the pattern finds in `texte`.
QStringList trouves(const QString& motif, const QString& texte)
{
    QStringList resultat;
    const auto rx = capture::MotifIcu::compiler(motif);
    if (!rx)
        return {QStringLiteral("<no pattern>")};
    for (const capture::MotifIcu::Trouve& t : rx->trouver(texte))
        resultat << texte.mid(t.debut, t.longueur);
    return resultat;
}

}  // namespace

TEST(MotifsSensibles, FindWhatIcuFinds)
{
    enum { mail, tel, carte };
    struct Cas {
        int motif;
        const char* texte;
        QStringList attendu;
    };
    const Cas cas[] = {
        {mail, "écrire à jean.du_pont%+x-y@mail-1.exemple.fr.", {"jean.du_pont%+x-y@mail-1.exemple.fr"}},
        {mail, "jean@localhost", {}},
        {mail, "JEAN@EXEMPLE.FR", {"JEAN@EXEMPLE.FR"}},
        {mail, "rené@exemple.fr", {}},                    // é is no ASCII letter: nothing before the @
        {mail, "jean@exemple.\u212Ar", {}},               // the Kelvin sign is no K without case folding
        {tel, "05 40 28 19 73", {"05 40 28 19 73"}},
        {tel, "05.40.28.19.73", {"05.40.28.19.73"}},
        {tel, "0540281973", {"0540281973"}},
        {tel, "+33 5 40 28 19 73", {"+33 5 40 28 19 73"}},
        {tel, "+335 40 28 19 73", {"+335 40 28 19 73"}},
        {tel, "01 47 58 23", {}},
        {tel, "05\u00A040\u00A028\u00A019\u00A073", {"05\u00A040\u00A028\u00A019\u00A073"}},  // no-break spaces
        {tel, "+33\u202F5 40 28 19 73", {"+33\u202F5 40 28 19 73"}},
        {tel, "05 \uFF14\uFF10 28 19 73", {"05 \uFF14\uFF10 28 19 73"}},  // full-width digits for \d
        {tel, "\uFF10\uFF15 40 28 19 73", {}},                            // but not for the 0
        {tel, "05\u000B40\u008528 19 73", {"05\u000B40\u008528 19 73"}},  // a vertical tab and a next line are spaces
        {tel, "05\u180E40 28 19 73", {}},                 // nor the Mongolian vowel separator
        {carte, "4111 1111 1111 1111", {"4111 1111 1111 1111"}},
        {carte, "4111-1111-1111-1111", {"4111-1111-1111-1111"}},
        {carte, "411111111111", {}},
        {carte, "4111111  111111", {}},                   // two separators: two short runs
        {carte, "x4111111111111111", {}},
        {carte, "é4111111111111111", {}},                 // a letter outside ASCII is a word character
        {carte, "e\u03014111111111111111", {}},           // and so is a combining mark
        {carte, "x\u200C4111111111111111", {}},           // and a zero-width non-joiner
        {carte, "n°4111111111111111", {"4111111111111111"}},
        {carte, "4111111111111111\u00B2", {"4111111111111111"}},  // a superscript two is not
        {carte, "4111111111111111\u2460", {"4111111111111111"}},  // nor a circled digit
        {carte, "\u0664\u0661\u0661\u0661\u0661\u0661\u0661\u0661\u0661\u0661\u0661\u0661\u0661",
         {"\u0664\u0661\u0661\u0661\u0661\u0661\u0661\u0661\u0661\u0661\u0661\u0661\u0661"}},  // Arabic-Indic digits
        {carte, "0540281973", {}},
    };
    for (const Cas& c : cas)
        EXPECT_EQ(trouves(capture::motifsSensibles()[c.motif], QString::fromUtf8(c.texte)).join(u'|').toStdString(),
                  c.attendu.join(u'|').toStdString())
            << c.texte;
}

TEST(MotifsSensibles, APatternThatDoesNotCompileIsNone)
{
    EXPECT_FALSE(capture::MotifIcu::compiler(QStringLiteral("(\\d")));
}

TEST(ZonesSensibles, CoverTheWordsOfEachMatchGrownByTheMargin)
{
    // Line order, then pattern order, then match order; overlaps kept.
    const std::vector<capture::LigneLue> lignes = {
        ligneFactice(QStringLiteral("Tél 0540281973123 fin"), 100),
        ligneFactice(QStringLiteral("a@b.fr ou 05 40 28 19 73 et c@d.com"), 40),
        ligneFactice(QStringLiteral("rien ici"), 0),
    };
    const std::vector<QRectF> zones = capture::zonesSensibles(lignes, 3);
    const std::vector<QRectF> attendu = {
        QRectF(40, 100, 130, 20).adjusted(-3, -3, 3, 3),   // the telephone number inside the digit run
        QRectF(40, 100, 130, 20).adjusted(-3, -3, 3, 3),   // the digit run as a card number
        QRectF(0, 40, 60, 20).adjusted(-3, -3, 3, 3),      // a@b.fr
        QRectF(280, 40, 70, 20).adjusted(-3, -3, 3, 3),    // c@d.com
        QRectF(100, 40, 140, 20).adjusted(-3, -3, 3, 3),   // 05 … 73 over five words
    };
    EXPECT_EQ(zones, attendu);
}

TEST(ZonesSensibles, ANumberSplitOverTwoLinesIsNotFound)
{
    const std::vector<capture::LigneLue> lignes = {ligneFactice(QStringLiteral("05 40 28"), 20),
                                          ligneFactice(QStringLiteral("19 73"), 0)};
    EXPECT_TRUE(capture::zonesSensibles(lignes, 3).empty());
    EXPECT_FALSE(capture::LigneLue().boiteDe(0, 1));
}

TEST(OrdreDeLecture, FromTheTopDownByBottomEdgeKeepingTiesInOrder)
{
    // A heading over two columns: the columns' lines interleave by height.
    std::vector<capture::LigneLue> lignes = {
        ligneFactice(QStringLiteral("gauche1"), 80), ligneFactice(QStringLiteral("gauche2"), 40),
        ligneFactice(QStringLiteral("droite1"), 82), ligneFactice(QStringLiteral("droite2"), 40),
        ligneFactice(QStringLiteral("Titre"), 120),
    };
    EXPECT_EQ(capture::texteLu(lignes), QStringLiteral("Titre\ndroite1\ngauche1\ngauche2\ndroite2"));
    EXPECT_EQ(capture::texteLu({}), QString());
}

namespace {

struct Ecrit {
    QString texte;
    QRectF ou;  // its ink, in drawing pixels, y up
};

struct Ligne {
    const char* police;
    int taille;
    const char* texte;
    const char* secret;  // the part to hide, if any
};

// Lines of dark text on white, a baseline every `pas` pixels, at least 900
// pixels wide; where each secret's ink lies goes to `ecrits`.
QImage page(const std::vector<Ligne>& lignes, int pas, std::vector<Ecrit>& ecrits)
{
    moteur::enregistrerPolices();
    const auto police = [](const Ligne& l) {
        QFont f(QString::fromLatin1(l.police));
        f.setPixelSize(l.taille);
        return f;
    };
    double largeur = 900;
    for (const Ligne& l : lignes)
        largeur = std::max(largeur, 80 + QFontMetricsF(police(l)).horizontalAdvance(QString::fromUtf8(l.texte)));
    QImage image(int(largeur), pas * int(lignes.size() + 1), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setPen(QColor(30, 30, 40));
    int base = pas - 10;
    for (const Ligne& l : lignes) {
        p.setFont(police(l));
        const QString texte = QString::fromUtf8(l.texte);
        p.drawText(40, base, texte);
        if (l.secret) {
            const QFontMetricsF m(police(l));
            const QString secret = QString::fromUtf8(l.secret);
            const double x = 40 + m.horizontalAdvance(texte.left(texte.indexOf(secret)));
            const QRectF r = m.tightBoundingRect(secret).translated(x, base);  // the ink of its glyphs
            ecrits.push_back({secret, QRectF(r.x(), image.height() - r.bottom(), r.width(), r.height())});
        }
        base += pas;
    }
    return image;
}

// A mail as a capture shows it: sender and greeting in a sans serif, the
// body in a serif of another size.
QImage mail(std::vector<Ecrit>& ecrits)
{
    return page({{"Inter", 26, "De : Claire Martin", nullptr},
                 {"Inter", 26, "Écrivez-moi à claire.martin@exemple.fr", "claire.martin@exemple.fr"},
                 {"Source Serif 4", 21, "Ou appelez le 06 12 34 56 78 avant midi.", "06 12 34 56 78"},
                 {"Source Serif 4", 21, "Ma carte : 4111 1111 1111 1111 pour la commande.", "4111 1111 1111 1111"},
                 {"Source Serif 4", 21, "Merci et à bientôt.", nullptr}},
                70, ecrits);
}

// The mail's three secrets alone, each on its line, `taille` pixels high.
QImage secrets(int taille, std::vector<Ecrit>& ecrits)
{
    return page({{"Inter", taille, "claire.martin@exemple.fr", "claire.martin@exemple.fr"},
                 {"Source Serif 4", taille, "06 12 34 56 78", "06 12 34 56 78"},
                 {"Source Serif 4", taille, "4111 1111 1111 1111", "4111 1111 1111 1111"}},
                taille * 9 / 5, ecrits);
}

// The threads of the test process, once the engine's workers (kept for the
// program's life) are all started; not those of Qt's pool, which come and go
// as it pleases (they end after a while idle).
std::ptrdiff_t filsDuProcessus()
{
    moteur::enParallele(moteur::coeursDisponibles(), [](int, int) {}, 1);
    std::ptrdiff_t fils = 0;
    for (const auto& tache : std::filesystem::directory_iterator("/proc/self/task")) {
        std::ifstream nom(tache.path() / "comm");
        std::string texte;
        std::getline(nom, texte);
        fils += texte != "Thread (pooled)";
    }
    return fils;
}

// A capture of a page in columns: a heading `ecart` pixels above the columns'
// first line (the blank between the heading's ink and theirs), then
// `colonnes` columns of `lignes` lines of ordinary words.
QImage colonnes(int colonnes, int lignes, int ecart)
{
    moteur::enregistrerPolices();
    static const char* const mots[] = {"le", "projet", "avance", "selon", "le", "calendrier", "prévu", "et", "les",
                                       "équipes", "ont", "livré", "the", "release", "is", "ready", "for", "review",
                                       "next", "week", "budget", "réunion", "client", "mardi", "notes", "commande"};
    QImage image(60 + colonnes * 520, 120 + ecart + lignes * 25, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setPen(QColor(40, 40, 48));
    QFont titre(QStringLiteral("Source Serif 4"));
    titre.setPixelSize(30);
    p.setFont(titre);
    p.drawText(40, 60, QStringLiteral("Compte rendu de la réunion — Weekly notes"));  // its ink ends 7 px lower
    QRandomGenerator hasard(7);  // the same page at every run
    QFont corps(QStringLiteral("Inter"));
    corps.setPixelSize(16);
    p.setFont(corps);
    for (int colonne = 0; colonne < colonnes; ++colonne)
        for (int ligne = 0; ligne < lignes; ++ligne) {
            QString texte;
            while (texte.size() < 46)
                texte += QString::fromUtf8(mots[hasard.bounded(int(std::size(mots)))]) + QLatin1Char(' ');
            // The first line's ink (12 px above its baseline) `ecart` below the heading's.
            p.drawText(40 + colonne * 520, 67 + ecart + 12 + ligne * 25, texte.trimmed());
        }
    return image;
}

// The words of `lignes`, line by line, with their boxes.
std::string motsEtBoites(const std::vector<capture::LigneLue>& lignes)
{
    std::string texte;
    for (const capture::LigneLue& ligne : lignes) {
        for (const capture::MotLu& mot : ligne.mots())
            texte += QStringLiteral("%1 [%2,%3 %4x%5] ")
                         .arg(mot.texte)
                         .arg(mot.boite.x())
                         .arg(mot.boite.y())
                         .arg(mot.boite.width())
                         .arg(mot.boite.height())
                         .toStdString();
        texte += '\n';
    }
    return texte;
}

}  // namespace

TEST(Tesseract, FindsTheThreeSecretsOfAMailAndReadsItInOrder)
{
    std::vector<Ecrit> secrets;
    const QImage image = mail(secrets);
    capture::ReconnaisseurTesseract tesseract;
    const std::ptrdiff_t filsAvant = filsDuProcessus();
    const std::vector<capture::LigneLue> lignes = tesseract.lire(image);
    // Each thread that reads runs the engine alone: no team of spinning threads is left behind.
    EXPECT_EQ(filsDuProcessus(), filsAvant);

    const std::vector<QRectF> zones = capture::zonesSensibles(lignes, 3);
    ASSERT_EQ(zones.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        // Over the whole secret, and not much more than it.
        EXPECT_TRUE(zones[i].contains(secrets[i].ou.adjusted(1, 1, -1, -1)))
            << secrets[i].texte.toStdString() << " " << zones[i].x() << "," << zones[i].y() << " " << zones[i].width()
            << "x" << zones[i].height() << " vs " << secrets[i].ou.x() << "," << secrets[i].ou.y() << " "
            << secrets[i].ou.width() << "x" << secrets[i].ou.height();
        EXPECT_LT(zones[i].width(), secrets[i].ou.width() + 12) << secrets[i].texte.toStdString();
        EXPECT_LT(zones[i].height(), secrets[i].ou.height() + 12) << secrets[i].texte.toStdString();
    }
    EXPECT_EQ(capture::texteLu(lignes).toStdString(), QStringLiteral("De : Claire Martin\nÉcrivez-moi à claire.martin@exemple.fr\n"
                                              "Ou appelez le 06 12 34 56 78 avant midi.\n"
                                              "Ma carte : 4111 1111 1111 1111 pour la commande.\n"
                                              "Merci et à bientôt.").toStdString());
}

// A blur box over each match, whatever the size of its text, leaves nothing
// that reads back: digits 100 pixels high stay legible under a blur of
// 10 pixels. The rest of the mail stays legible.
TEST(Tesseract, TheBlurBoxesLeaveNothingToReadBack)
{
    capture::ReconnaisseurTesseract tesseract;
    std::vector<Ecrit> ecrits;
    struct Page {
        const char* nom;
        QImage image;
        const char* lisible;  // what must still read after, if anything
    };
    const Page pages[] = {
        {"mail", mail(ecrits), "Claire Martin"},
        {"50 px", secrets(50, ecrits), nullptr},
        {"100 px", secrets(100, ecrits), nullptr},
        {"200 px", secrets(200, ecrits), nullptr},
    };
    for (const auto& [nom, image, lisible] : pages) {
        moteur::Pravik dessin(image, 1);
        const std::vector<QRectF> zones = capture::zonesSensibles(tesseract.lire(dessin.imageSousMasques()), 3);
        ASSERT_EQ(zones.size(), 3u) << nom;  // all three read before they are hidden
        for (const QRectF& zone : zones) {
            const auto boite = moteur::Objet::creer(moteur::Genre::flou, zone.topLeft(), zone.bottomRight(),
                                                    moteur::Teinte::noir(), 4, 24);
            dessin.elements.insert(dessin.elements.begin() + std::ptrdiff_t(dessin.indexPourAjouter(boite)), boite);
        }
        const std::vector<capture::LigneLue> relues = tesseract.lire(dessin.aplatir());
        const QString texte = capture::texteLu(relues);
        EXPECT_TRUE(capture::zonesSensibles(relues, 0).empty()) << nom << ": " << texte.toStdString();
        for (const char* bribe : {"exemple", "12 34", "1111"})
            EXPECT_FALSE(texte.contains(QString::fromLatin1(bribe))) << nom << ": " << texte.toStdString();
        if (lisible)
            EXPECT_TRUE(texte.contains(QString::fromLatin1(lisible))) << nom << ": " << texte.toStdString();
    }
}

// A page reads the same at every reading, on one core as on many: at its
// first (the regions' engines load as it is read), at the next, and on one
// core, where one engine reads the regions after the page's. Pages that
// cannot be cut are read whole; these pages read by regions as they read
// whole: the same words, boxes and order.
TEST(Tesseract, APageReadsTheSameAtEveryReadingOnOneCoreAsOnMany)
{
    std::vector<Ecrit> ecrits;
    struct Page {
        const char* nom;
        QImage image;
        bool decoupee;  // whether it is read by regions
    };
    const Page pages[] = {
        {"mail", mail(ecrits), false},
        {"secrets, 50 px", secrets(50, ecrits), false},
        {"two columns", colonnes(2, 12, 30), true},
        {"three columns under a heading close above", colonnes(3, 10, 10), true},
        {"heading touching the columns", colonnes(2, 6, 2), false},
    };
    for (const auto& [nom, image, decoupee] : pages) {
        capture::ReconnaisseurTesseract tesseract;
        const std::ptrdiff_t filsAvant = filsDuProcessus();
        const std::string premiere = motsEtBoites(tesseract.lire(image));
        EXPECT_EQ(tesseract.regionsLues().size() >= 2, decoupee) << nom << ": " << tesseract.regionsLues().size();
        EXPECT_EQ(motsEtBoites(tesseract.lire(image)), premiere) << nom << ", next";
        {
            const AffiniteRestreinte un(1);
            EXPECT_EQ(motsEtBoites(tesseract.lire(image)), premiere) << nom << ", on one core";
        }
        // Every region read on the engine's threads, each on that thread alone:
        // no team of spinning threads is left behind.
        EXPECT_EQ(filsDuProcessus(), filsAvant) << nom;
        EXPECT_FALSE(premiere.empty()) << nom;
        EXPECT_EQ(motsEtBoites(tesseract.lireEnEntier(image)), premiere) << nom;
    }
}

// The engines that read regions are given back after a minute with no
// reading, by the interface's clock; the page's stays loaded, and the next
// page reads as before, loading again the engines it needs.
TEST(Tesseract, GivesBackTheRegionsEnginesOnceIdleKeepingThePagesOne)
{
    HorlogeManuelle temps;
    socleva::ManualClock& horloge = temps.horloge;
    capture::ReconnaisseurTesseract tesseract;
    const QImage image = colonnes(3, 6, 30);
    const std::string lus = motsEtBoites(tesseract.lire(image));
    const std::size_t regions = tesseract.regionsLues().size();
    ASSERT_GE(regions, 2u);
    // At most one per region (the page's reads one), at least one beside the page's.
    const int charges = tesseract.moteursCharges();
    EXPECT_GE(charges, 2);
    EXPECT_LE(charges, int(regions));

    horloge.advance(capture::ReconnaisseurTesseract::gardeMoteurs - 1);
    tesseract.lire(image);  // waits a minute again
    horloge.advance(2);
    EXPECT_GE(tesseract.moteursCharges(), 2);
    horloge.advance(capture::ReconnaisseurTesseract::gardeMoteurs);
    EXPECT_EQ(tesseract.moteursCharges(), 1);

    EXPECT_EQ(motsEtBoites(tesseract.lire(image)), lus);
    EXPECT_EQ(tesseract.regionsLues().size(), regions);
    EXPECT_GE(tesseract.moteursCharges(), 2);
}

// Small blocks wait for a free engine rather than have one loaded for them:
// a heading over three columns is read by three engines at most, the page's
// among them, at the first reading (whose engines load as its regions are
// read) as at the next.
TEST(Tesseract, ASmallBlockHasNoEngineLoadedForIt)
{
    capture::ReconnaisseurTesseract tesseract;
    const QImage image = colonnes(3, 12, 30);
    const std::string lus = motsEtBoites(tesseract.lire(image));
    ASSERT_EQ(tesseract.regionsLues().size(), 4u);
    EXPECT_LE(tesseract.moteursCharges(), 3);
    EXPECT_EQ(motsEtBoites(tesseract.lire(image)), lus);
    EXPECT_LE(tesseract.moteursCharges(), 3);
}

// Readied ahead, as the assistant readies it once a first annotation panel is
// up, the recogniser reads its very first page by regions, as it reads the
// page whole; its regions' engines are given back as after a reading.
TEST(Tesseract, AReadiedRecogniserReadsItsFirstPageByRegions)
{
    HorlogeManuelle temps;
    capture::ReconnaisseurTesseract tesseract;
    tesseract.preparer();
    EXPECT_EQ(tesseract.moteursCharges(), 1 + capture::ReconnaisseurTesseract::moteursPrepares);
    const QImage image = colonnes(3, 6, 30);
    const std::string lus = motsEtBoites(tesseract.lire(image));
    EXPECT_EQ(tesseract.regionsLues().size(), 4u);  // the heading and three columns
    EXPECT_EQ(lus, motsEtBoites(tesseract.lireEnEntier(image)));
    temps.horloge.advance(capture::ReconnaisseurTesseract::gardeMoteurs);
    EXPECT_EQ(tesseract.moteursCharges(), 1);
}

// The page's engine loaded alone, as the assistant loads it once a panel
// opens, is the only one loaded; the first page still reads by regions.
TEST(Tesseract, ThePagesEngineLoadedAloneReadsTheFirstPageByRegions)
{
    HorlogeManuelle temps;
    capture::ReconnaisseurTesseract tesseract;
    tesseract.chargerPage();
    EXPECT_EQ(tesseract.moteursCharges(), 1);
    const QImage image = colonnes(3, 6, 30);
    const std::string lus = motsEtBoites(tesseract.lire(image));
    EXPECT_EQ(tesseract.regionsLues().size(), 4u);
    EXPECT_EQ(lus, motsEtBoites(tesseract.lireEnEntier(image)));
}

// What the assistant readies after the shared recogniser (subject lifting)
// starts once its engines are loaded, not beside their loading.
TEST(Tesseract, WhatFollowsTheSharedPreparationFindsItsEnginesLoaded)
{
    HorlogeManuelle temps;
    std::promise<int> charges;
    capture::ReconnaisseurTesseract::preparerPartage(
        [&charges] { charges.set_value(capture::ReconnaisseurTesseract::partage()->moteursCharges()); });
    std::future<int> lu = charges.get_future();
    ASSERT_EQ(lu.wait_for(std::chrono::minutes(2)), std::future_status::ready);
    EXPECT_EQ(lu.get(), 1 + capture::ReconnaisseurTesseract::moteursPrepares);
}

// Tesseract says on the standard error whatever it had to guess: told the
// picture's resolution, at 100 % as at 200 %, it guesses nothing, in the
// page or in its regions.
TEST(Tesseract, AReadingWritesNothingOnTheStandardError)
{
    capture::ReconnaisseurTesseract tesseract;
    std::vector<Ecrit> ecrits;
    const QImage pages[] = {mail(ecrits), colonnes(2, 12, 30)};
    tesseract.lire(pages[0]);  // what loading the engine may say is not a reading's
    std::fflush(stderr);
    QTemporaryFile journal;
    ASSERT_TRUE(journal.open());
    const int erreurs = ::dup(STDERR_FILENO);
    ASSERT_GE(::dup2(journal.handle(), STDERR_FILENO), 0);
    for (const QImage& page : pages)
        for (const double echelle : {1.0, 2.0}) {
            QImage image = page;
            image.setDotsPerMeterX(qRound(96 * echelle / 0.0254));
            image.setDotsPerMeterY(qRound(96 * echelle / 0.0254));
            tesseract.lire(image);
        }
    std::fflush(stderr);
    ::dup2(erreurs, STDERR_FILENO);
    ::close(erreurs);
    // The file was written through the standard error's descriptor, which shares its offset.
    ASSERT_TRUE(journal.seek(0));
    EXPECT_EQ(journal.readAll().toStdString(), "");
    EXPECT_FALSE(tesseract.regionsLues().empty());  // the columns were read by regions
}

TEST(Tesseract, ABlankOrEmptyPictureReadsNothing)
{
    capture::ReconnaisseurTesseract tesseract;
    QImage blanc(300, 200, QImage::Format_ARGB32_Premultiplied);
    blanc.fill(Qt::white);
    EXPECT_TRUE(tesseract.lire(blanc).empty());
    EXPECT_TRUE(tesseract.lire(QImage()).empty());
    // A language that is not installed: nothing, no failure.
    EXPECT_TRUE(capture::ReconnaisseurTesseract(QStringLiteral("xyz")).lire(blanc).empty());
}

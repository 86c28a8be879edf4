// Document windows taking the tool requests meant for their file, on the
// interface clock: 0.35 s after coming on screen, 0.1 s after a request.
#include <QApplication>
#include <QImageWriter>
#include <QTemporaryDir>
#include <qtestsupport_core.h>
#include <gtest/gtest.h>

#include "PreferencesTemporaires.h"
#include "Pravik/documents/DocumentPravik.h"
#include "Pravik/documents/Editeur.h"
#include "Pravik/fenetre/FenetreDocument.h"
#include "SoclevaUI/notices/NoticeToast.h"
#include "SoclevaUI/notices/Notices.h"
#include "Pravik/PravikToile/outils/Atelier.h"
#include "engine/raster/Raster.h"
#include "Pravik/requetes/AccueilOutilDemande.h"
#include "Pravik/requetes/RecepteurRequetes.h"
#include "SoclevaUI/temps/Clock.h"

using namespace pravik;

namespace {

// Sends tool requests to the process-wide receiver and checks which document window takes them,
// and what becomes of its tool, settings column and toast. A request made by demander waits in the
// receiver until a window opened by ouvrir runs its check, which falls due on the fixture's manual
// clock, so each test picks the moment by advancing it. Notices and requests are shared by the
// whole process: the fixture empties the first before a test and the second after it. The last
// tests work without a window, on a document's path and on an editor alone.
std::vector<socleva::Notice> prendreNotices()
{
    std::vector<socleva::Notice> notices;
    while (auto n = socleva::Notices::shared().next())
        notices.push_back(*n);
    return notices;
}

// The notice the window's toast shows, once it shows one: only the window
// in front takes notices.
std::optional<socleva::Notice> noticeMontree(FenetreDocument& fenetre)
{
    const auto* toast = fenetre.findChild<socleva::NoticeToast*>();
    (void)QTest::qWaitFor([toast] { return toast->current().has_value(); }, 20000);
    return toast->current();
}

class Accueil : public testing::Test {
protected:
    Accueil()
    {
        socleva::Clock::install(&horloge);
        // Drops notices an earlier test left in the shared queue; a toast could show them ahead of
        // the expected one.
        prendreNotices();
    }
    ~Accueil() override
    {
        // Windows go first, while the clock is still installed and before the advance below could
        // run a check still waiting in one of them.
        fenetres.clear();
        // Ages whatever is left past its life, so that the empty take on the next line drops it;
        // UneFenetreFermeeAvantSaVerificationLaisseLaDemande ends with one request still waiting.
        horloge.advance(RecepteurRequetes::delai);
        RecepteurRequetes::partage().prendreDemande(std::nullopt);
        // horloge is destroyed with the fixture, so the process must not keep a pointer to it.
        socleva::Clock::install(nullptr);
    }

    QString photo(const QString& nom)
    {
        const QString chemin = dossier.filePath(nom);
        QImage image = moteur::contexteBitmap(40, 30);
        image.fill(Qt::white);
        EXPECT_TRUE(QImageWriter(chemin, "png").write(image));
        return chemin;
    }
    // A window of the photo at `chemin`, on screen, its right column hidden.
    FenetreDocument& ouvrir(const QString& chemin)
    {
        auto ouvert = DocumentPravik::ouvrir(chemin);
        EXPECT_TRUE(ouvert);
        // Held through unique_ptr so the returned reference stays valid when a second window makes
        // the vector grow.
        auto& fenetre = *fenetres.emplace_back(std::make_unique<FenetreDocument>(std::move(ouvert->document)));
        // The vector owns the window; deletion by Qt on close would free it twice.
        fenetre.setAttribute(Qt::WA_DeleteOnClose, false);
        fenetre.editeur().atelier().setColonneVisible(false);
        fenetre.show();
        return fenetre;
    }
    void demander(const QString& nom, const QString& chemin)
    {
        // Encoding keeps characters such as & or # in a path from cutting the link short, and the
        // two-argument arg() fills both markers in one pass.
        RecepteurRequetes::partage().recevoir(QStringLiteral("tulza-pravik://outil?nom=%1&fichier=%2")
                                                  .arg(nom, QString::fromUtf8(QUrl::toPercentEncoding(chemin))));
    }

    PreferencesTemporaires preferences;
    QTemporaryDir dossier;
    socleva::ManualClock horloge;
    std::vector<std::unique_ptr<FenetreDocument>> fenetres;
};

TEST_F(Accueil, UneDemandeArriveeAvantLaFenetreSAppliqueQuandElleParait)
{
    const QString vacances = photo(QStringLiteral("Vacances.png"));
    demander(QStringLiteral("recadrer"), vacances);
    // The request is 5 s old when the window appears and 5.35 s old when it is checked, well
    // within its 30 s.
    horloge.advance(5);
    FenetreDocument& fenetre = ouvrir(vacances);
    Atelier& atelier = fenetre.editeur().atelier();

    horloge.advance(0.34);
    EXPECT_EQ(atelier.outil(), Outil::pinceau);
    horloge.advance(0.01);
    EXPECT_EQ(atelier.outil(), Outil::zone);
    EXPECT_TRUE(atelier.colonneVisible());
    const auto notice = noticeMontree(fenetre);
    ASSERT_TRUE(notice);
    EXPECT_EQ(notice->kind, socleva::Notice::Kind::info);
    EXPECT_EQ(notice->title, QStringLiteral("Tracez la zone à garder"));
    EXPECT_EQ(notice->detail, QStringLiteral("Puis «\u00a0Recadrer\u00a0» ou Ctrl+Maj+K."));
    EXPECT_EQ(RecepteurRequetes::partage().enAttente(), 0);
}

// The window of the file comes in front of the one the user was in, and
// the hint shows in it, not in the other.
TEST_F(Accueil, SeuleLaFenetreDuFichierDemandePrendLaDemandeEtPasseDevant)
{
    const QString vacances = photo(QStringLiteral("Vacances.png"));
    FenetreDocument& cible = ouvrir(vacances);
    FenetreDocument& devant = ouvrir(photo(QStringLiteral("Autre.png")));
    Atelier& atelier = cible.editeur().atelier();
    Atelier& autre = devant.editeur().atelier();
    // Lets both windows' 0.35 s checks pass with nothing waiting, so what follows can only come
    // from the check 0.1 s after the request.
    horloge.advance(1);
    devant.activateWindow();
    ASSERT_TRUE(QTest::qWaitFor([&] { return devant.isActiveWindow(); }, 20000));

    // Another spelling of the same path: "." and "sous/.." cancel out, leaving Vacances.png in the
    // folder, though no sous folder was made.
    demander(QStringLiteral("masquer"), dossier.path() + QStringLiteral("/./sous/../Vacances.png"));
    horloge.advance(0.1);
    EXPECT_EQ(atelier.outil(), Outil::flou);
    EXPECT_TRUE(atelier.colonneVisible());
    EXPECT_EQ(autre.outil(), Outil::pinceau);
    EXPECT_FALSE(autre.colonneVisible());
    const auto notice = noticeMontree(cible);
    EXPECT_TRUE(cible.isActiveWindow());
    ASSERT_TRUE(notice);
    EXPECT_EQ(notice->title, QStringLiteral("Passez le flou sur ce qu'il faut cacher"));
    EXPECT_EQ(notice->detail, std::nullopt);
    EXPECT_FALSE(devant.findChild<socleva::NoticeToast*>()->current());
}

TEST_F(Accueil, UneDemandeTropVieilleNeSAppliquePas)
{
    const QString vacances = photo(QStringLiteral("Vacances.png"));
    demander(QStringLiteral("annoter"), vacances);
    // At the check the request is 31.35 s old, past its 30 s.
    horloge.advance(31);
    Atelier& atelier = ouvrir(vacances).editeur().atelier();
    horloge.advance(0.35);
    EXPECT_EQ(atelier.outil(), Outil::pinceau);
    EXPECT_EQ(RecepteurRequetes::partage().enAttente(), 0);
}

TEST_F(Accueil, UneFenetreFermeeAvantSaVerificationLaisseLaDemande)
{
    // The check would apply to a window no longer seen, and its notice would
    // show in another window: it goes with the window.
    const QString vacances = photo(QStringLiteral("Vacances.png"));
    demander(QStringLiteral("recadrer"), vacances);
    ouvrir(vacances);
    fenetres.clear();
    horloge.advance(0.35);
    EXPECT_TRUE(prendreNotices().empty());
    EXPECT_EQ(RecepteurRequetes::partage().enAttente(), 1);
}

TEST_F(Accueil, UnDocumentEnregistreRepondPourSonPaquetPlusPourSaPhoto)
{
    const QString vacances = photo(QStringLiteral("Vacances.png"));
    auto ouvert = DocumentPravik::ouvrir(vacances);
    ASSERT_TRUE(ouvert);
    DocumentPravik& document = *ouvert->document;
    EXPECT_EQ(AccueilOutilDemande::fichier(document), vacances);
    const QString paquet = dossier.filePath(QStringLiteral("Vacances.pravik"));
    document.setFichier(paquet);
    EXPECT_EQ(AccueilOutilDemande::fichier(document), paquet);
    EXPECT_EQ(AccueilOutilDemande::fichier(DocumentPravik()), std::nullopt);
}

struct Application {
    const char* nom;
    Outil outil;
    bool colonne;
    std::optional<FeuilleReglage> feuille;
};

class AppliquerOutil : public testing::TestWithParam<Application> {};

TEST_P(AppliquerOutil, ChangeLAtelierCommeLeNomLeDit)
{
    PreferencesTemporaires preferences;
    moteur::Pravik dessin(100, 80, moteur::Fond::blanc, 1);
    Editeur editeur(dessin);
    Atelier& atelier = editeur.atelier();
    // No row has a name that chooses texte, so finding texte afterwards means the tool was left
    // alone.
    atelier.setOutil(Outil::texte);
    atelier.setColonneVisible(false);
    appliquerOutil(QString::fromUtf8(GetParam().nom), editeur);
    EXPECT_EQ(atelier.outil(), GetParam().outil);
    EXPECT_EQ(atelier.colonneVisible(), GetParam().colonne);
    EXPECT_EQ(atelier.feuille(), GetParam().feuille);
    // A known name may have queued a hint in the shared notices; it must not reach the next test.
    prendreNotices();
}

// Names are matched exactly: "recadrer" picks the zone tool in the window tests, but "Recadrer"
// changes nothing, like the unknown "gomme" and the empty name. "lumiere" opens its settings sheet
// and leaves tool and column as they were.
INSTANTIATE_TEST_SUITE_P(Noms, AppliquerOutil,
                         testing::Values(Application{"annoter", Outil::fleche, true, std::nullopt},
                                         Application{"lumiere", Outil::texte, false, FeuilleReglage::lumiere},
                                         Application{"Recadrer", Outil::texte, false, std::nullopt},
                                         Application{"gomme", Outil::texte, false, std::nullopt},
                                         Application{"", Outil::texte, false, std::nullopt}));

}  // namespace

// The whole-drawing command: one step holding a snapshot, undone and redone
// for ever under its name, the text being typed committed first, the canvas
// refitted and its zone dropped.
#include <gtest/gtest.h>

#include <QPainterPath>

#include "Banc.h"
#include "Pravik/PravikToile/annulation/Annulations.h"
#include "SoclevaVelmora/style/Velmora.h"
#include "Pravik/PravikToile/toile/DefilementToile.h"

using namespace pravik;
using moteur::Genre;
using moteur::Objet;

namespace {

struct BancCommande : Banc {
    BancCommande(std::int64_t largeur, std::int64_t hauteur) : Banc(largeur, hauteur)
    {
        defilement = std::make_unique<DefilementToile>(creer(), socleva::Velmora::nuage());
        defilement->resize(800, 600);
        defilement->show();
        toile->historique().setAnnulations(&annulations);
    }
    ~BancCommande() { toile.release(); }  // the scroll view owns the canvas

    void zone(const QRectF& r)
    {
        QPainterPath chemin;
        chemin.addRect(r);
        toile->zone().definirMasque(moteur::Masque::forme(chemin, pravik.taille()));
    }
    QSize taille() const { return {int(pravik.largeur()), int(pravik.hauteur())}; }

    Annulations annulations;  // outlives the canvas, which unregisters from it
    std::unique_ptr<DefilementToile> defilement;
};

}  // namespace

// A crop to a fractional zone rectangle rounds it outwards; undo and redo
// alternate between the two sizes under the one name, each refitting the sheet.
TEST(CommandeDessin, CropIsOneStepUndoneAndRedoneWithTheSheet)
{
    BancCommande banc(1000, 800);
    VueToile& toile = *banc.toile;
    banc.calque();  // rebuilt by the crop
    banc.poser(Genre::cadre, {50, 40}, {90, 60}, 6);
    toile.objets().synchroniserCalques();
    const Photo depart = photo(banc.pravik);
    const moteur::Rectangle rect(10.2, 20.7, 100.5, 50);
    banc.zone(rect.versQRectF());
    ASSERT_TRUE(banc.atelier.zoneChoisie());

    toile.historique().commandeDessinEntier("Recadrer", [&](moteur::Pravik& p) { p.recadrer(rect); });
    finDuTour();
    EXPECT_EQ(banc.taille(), QSize(101, 51));
    EXPECT_FALSE(banc.atelier.zoneChoisie());
    EXPECT_FALSE(toile.zone().masque());
    EXPECT_EQ(toile.objets().papier()->cadre(), moteur::Rectangle(0, 0, 101, 51));
    EXPECT_EQ(banc.annulations.nomAnnulation(), "Recadrer");
    const Photo recadre = photo(banc.pravik);

    for (int tour = 0; tour < 2; ++tour) {
        banc.annulations.annuler();
        EXPECT_TRUE(photo(banc.pravik) == depart);
        EXPECT_EQ(toile.objets().papier()->cadre(), moteur::Rectangle(0, 0, 1000, 800));
        EXPECT_EQ(banc.annulations.nomRetablissement(), "Recadrer");
        banc.annulations.retablir();
        EXPECT_TRUE(photo(banc.pravik) == recadre);
        EXPECT_EQ(banc.annulations.nomAnnulation(), "Recadrer");
    }
    EXPECT_EQ(banc.enfants(), banc.attendus());
}

// A text being typed when the command runs is committed as its own step
// below it, even within the same turn of the event loop.
TEST(CommandeDessin, TextBeingTypedIsCommittedAsTheStepBelow)
{
    BancCommande banc(1000, 800);
    VueToile& toile = *banc.toile;
    toile.texte().editerTexte(Objet::creer(Genre::texte, {200, 200}, {200, 200}, moteur::Teinte::noir(), 1, 32), true);
    ASSERT_TRUE(toile.texte().champ());
    toile.texte().champ()->setPlainText("Salut");

    toile.historique().commandeDessinEntier("Pivoter", [](moteur::Pravik& p) { p.pivoter(moteur::Rotation::gauche); });
    finDuTour();
    EXPECT_FALSE(toile.texte().champ());
    EXPECT_EQ(banc.taille(), QSize(800, 1000));
    ASSERT_EQ(banc.pravik.objets().size(), 1u);
    EXPECT_EQ(banc.pravik.objets().front().texte, "Salut");

    banc.annulations.annuler();
    EXPECT_EQ(banc.taille(), QSize(1000, 800));
    EXPECT_EQ(banc.pravik.objets().size(), 1u);  // the rotation only
    EXPECT_EQ(banc.annulations.nomAnnulation(), "Texte");
    banc.annulations.annuler();
    EXPECT_TRUE(banc.pravik.objets().empty());
}

// Whatever the operation does, even nothing, the command registers its step
// and refits; a zone drawn after it is dropped by its undo; without an undo
// history the change stands alone.
TEST(CommandeDessin, StepRegisteredAndZoneDroppedEvenWhenNothingChanges)
{
    BancCommande banc(300, 200);
    VueToile& toile = *banc.toile;
    int modifications = 0;
    toile.historique().surModification = [&] { ++modifications; };
    banc.zone(QRectF(10, 10, 50, 50));

    toile.historique().commandeDessinEntier("Réglage automatique", [](moteur::Pravik&) {});
    finDuTour();
    EXPECT_EQ(banc.annulations.nomAnnulation(), "Réglage automatique");
    EXPECT_FALSE(banc.atelier.zoneChoisie());
    EXPECT_EQ(modifications, 1);

    banc.zone(QRectF(20, 20, 50, 50));
    banc.annulations.annuler();
    EXPECT_FALSE(banc.atelier.zoneChoisie());

    toile.historique().setAnnulations(nullptr);
    banc.annulations.vider();
    toile.historique().commandeDessinEntier("Retourner",
                                            [](moteur::Pravik& p) { p.pivoter(moteur::Rotation::droite); });
    EXPECT_EQ(banc.taille(), QSize(200, 300));
    EXPECT_EQ(toile.objets().papier()->cadre(), moteur::Rectangle(0, 0, 200, 300));
    EXPECT_FALSE(banc.annulations.peutAnnuler());
}

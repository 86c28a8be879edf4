// The views of the tools follow the catalogue, row by row: the settings
// column shows the cards a tool's row names, the palette offers every tool,
// and the capture strip offers the tools the catalogue places on it, at their
// places, themselves checked against the order the strip must show.
#include "InterfaceTest.h"
#include "ToileFactice.h"

#include "Pravik/PravikToile/catalogue/Catalogue.h"
#include "Pravik/PravikToile/colonne/CarteReglage.h"
#include "Pravik/PravikToile/colonne/ColonneOutil.h"
#include "Pravik/PravikToile/outils/Atelier.h"
#include "Pravik/PravikToile/vues/BoutonOutil.h"
#include "Pravik/PravikToile/vues/PaletteOutils.h"
#include "PravikCapture/Annotation/BandeOutils.h"

#include <QTest>

#include <algorithm>

using namespace pravik;

namespace {

void cliquer(BoutonOutil* bouton)
{
    QTest::mouseClick(bouton, Qt::LeftButton, {}, bouton->cadreCapsule().center().toPoint());
}

class VuesDuCatalogue : public InterfaceTest {
protected:
    void SetUp() override
    {
        InterfaceTest::SetUp();
        for (QWidget* vue : std::initializer_list<QWidget*>{&colonne, &palette, &bande}) {
            vue->show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(vue));
        }
    }

    QStringList cartesMontrees() const
    {
        QStringList noms;
        for (const CarteReglage* carte : colonne.cartes())
            noms << carte->objectName();
        return noms;
    }

    Atelier atelier;
    ToileFactice toile{atelier};
    ColonneOutil colonne{atelier, [] { return 1.0; }};
    PaletteOutils palette{atelier};
    capture::BandeOutils bande{atelier};
};

}  // namespace

TEST_P(VuesDuCatalogue, ChaqueVueSuitLesLignesDuCatalogue)
{
    std::size_t dansLaBande = 0;
    for (Outil o : tousLesOutils) {
        const FicheOutil& ligne = fiche(o);
        SCOPED_TRACE(ligne.brut);

        ASSERT_TRUE(palette.bouton(o));
        cliquer(palette.bouton(o));
        EXPECT_EQ(nomBrut(atelier.outil()), nomBrut(o));

        QStringList cartes;
        for (Carte carte : ligne.cartes.liste())
            cartes << nomBrut(carte);
        EXPECT_EQ(cartesMontrees(), cartes);

        const std::vector<BoutonOutil*>& boutons = bande.boutons();
        if (!ligne.placeAnnotation) {
            EXPECT_EQ(std::ranges::find(boutons, o, &BoutonOutil::outil), boutons.end());
            continue;
        }
        ++dansLaBande;
        const auto place = std::size_t(*ligne.placeAnnotation);
        ASSERT_LT(place, boutons.size());
        EXPECT_EQ(nomBrut(boutons[place]->outil()), nomBrut(o));
        atelier.choisirOutil(o == Outil::selection ? Outil::pinceau : Outil::selection);
        cliquer(boutons[place]);
        EXPECT_EQ(nomBrut(atelier.outil()), nomBrut(o));
    }
    EXPECT_EQ(bande.boutons().size(), dansLaBande);
}

// The capture strip shows, left to right, the thirteen annotation tools in
// this order, whatever places the catalogue gives them.
TEST_P(VuesDuCatalogue, LaBandeDeCaptureMontreSesOutilsDeGaucheADroite)
{
    const Outil attendus[] = {Outil::selection, Outil::fleche,     Outil::cadre,  Outil::ellipse, Outil::ligne,
                              Outil::texte,     Outil::surligneur, Outil::numero, Outil::tampon,  Outil::pinceau,
                              Outil::flou,      Outil::pixels,     Outil::cache};
    std::vector<BoutonOutil*> boutons = bande.boutons();
    std::ranges::sort(boutons, {}, [&](const BoutonOutil* b) { return b->mapTo(&bande, QPoint()).x(); });
    QStringList montres, ordre;
    for (const BoutonOutil* b : boutons)
        montres << nomBrut(b->outil());
    for (Outil o : attendus)
        ordre << nomBrut(o);
    EXPECT_EQ(montres, ordre);
}

INSTANTIATE_TEST_SUITE_P(, VuesDuCatalogue, ::testing::Values(false), appearance);

/*
 * Clicks colour swatches and the free-colour dialog, then checks what reaches the current colour,
 * the selected objects and the painted pixels. One Atelier holds the current colour. The view is
 * built on it, and a ToileFactice on the same Atelier records steps and holds the selected
 * objects, so one click can be followed from the button to both. The dialog is a single shared
 * instance, so the tests also check which opener it serves.
 */
#include "InterfaceTest.h"
#include "ToileFactice.h"

#include "Pravik/PravikToile/outils/Atelier.h"
#include "Pravik/PravikToile/outils/Nuancier.h"
#include "Pravik/PravikToile/vues/ChoixCouleurLibre.h"
#include "Pravik/PravikToile/vues/NuancierVertical.h"
#include "Pravik/PravikToile/vues/Pastille.h"

#include <QTest>

#include <memory>

using namespace pravik;
using moteur::Genre;
using moteur::Objet;

namespace {

class Nuancier : public InterfaceTest {
protected:
    void SetUp() override
    {
        InterfaceTest::SetUp();
        vue.setAutoFillBackground(true);
        vue.show();
        // A fatal failure in SetUp makes GoogleTest skip the test body, so nothing clicks or reads
        // pixels on a window that never appeared.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&vue));
    }
    // Aims at the centre because a Pastille ignores clicks outside its circle, such as one in its
    // corner.
    void cliquer(QAbstractButton* b) { QTest::mouseClick(b, Qt::LeftButton, {}, b->rect().center()); }
    std::vector<bool> choisies() const
    {
        std::vector<bool> v;
        for (pravik::Pastille* p : vue.pastilles())
            v.push_back(p->choisie());
        return v;
    }
    static Objet cadre() { return Objet::creer(Genre::cadre, {0, 0}, {9, 9}, nuancier()[0], 6, 32); }

    // Comes first because the two members below are built from it; reverse destruction also makes
    // it outlive them.
    Atelier atelier;
    ToileFactice toile{atelier};
    pravik::NuancierVertical vue{atelier};
};

}  // namespace

TEST_P(Nuancier, UnePastilleChoisitSaCouleur)
{
    ASSERT_EQ(vue.pastilles().size(), 10u);
    EXPECT_EQ(choisies(), (std::vector<bool>{true, false, false, false, false, false, false, false, false, false}));

    cliquer(vue.pastilles()[2]);  // nothing selected: the colour only
    EXPECT_EQ(atelier.couleur(), nuancier()[2]);
    EXPECT_TRUE(toile.etapes.isEmpty());
    EXPECT_TRUE(vue.pastilles()[2]->choisie());
    EXPECT_FALSE(vue.pastilles()[0]->choisie());

    // Two objects recoloured by one click must leave a single step, not one per object.
    toile.choisir({cadre(), cadre()});
    cliquer(vue.pastilles()[6]);
    EXPECT_EQ(toile.etapes, QStringList{"Couleur"});
    EXPECT_EQ(toile.objets[0].couleur, nuancier()[6]);
    EXPECT_EQ(toile.objets[1].couleur, nuancier()[6]);

    atelier.choisirCouleur(nuancier()[6].avec(0.5));  // equal to no preset
    EXPECT_EQ(choisies(), std::vector<bool>(10, false));
}

// The grid: rows of three 20-point swatches, 4 apart, under the 40-point
// current colour, 10 below it.
TEST_P(Nuancier, DispositionEtCouleursAffichees)
{
    EXPECT_EQ(vue.boutonCouleur()->size(), QSize(40, 40));
    const QPoint haut = vue.boutonCouleur()->geometry().bottomLeft() + QPoint(0, 1);
    const QRect p0 = vue.pastilles()[0]->geometry();
    EXPECT_EQ(p0.top() - haut.y(), 10);
    // QRect::right() is left + width - 1, hence the extra 1 in each gap. With 20-point swatches
    // and 4-point gaps a row measures 3 * 20 + 2 * 4 = 68, and index 9 opens the fourth row.
    EXPECT_EQ(vue.pastilles()[1]->geometry().left() - p0.right() - 1, 4);
    EXPECT_EQ(vue.pastilles()[3]->geometry().top() - p0.bottom() - 1, 4);
    EXPECT_EQ(vue.pastilles()[9]->geometry().left(), p0.left());
    EXPECT_EQ(vue.pastilles()[2]->geometry().right() - p0.left() + 1, 68);

    for (pravik::Pastille* p : vue.pastilles())
        EXPECT_TRUE(memeCouleur(pixel(&vue, p, {10, 10}), p->teinte().versSrgb()));
    atelier.choisirCouleur(nuancier()[7]);
    EXPECT_TRUE(memeCouleur(pixel(&vue, vue.boutonCouleur(), {20, 20}), nuancier()[7].versSrgb()));
}

TEST_P(Nuancier, LePanneauLibreOuvreSurLaCouleurEtRecolore)
{
    atelier.choisirCouleur(nuancier()[5]);
    toile.choisir({cadre()});
    cliquer(vue.boutonCouleur());
    QColorDialog* panneau = pravik::ChoixCouleurLibre::partage().panneau();
    ASSERT_NE(panneau, nullptr);
    EXPECT_TRUE(panneau->isVisible());
    EXPECT_FALSE(panneau->testOption(QColorDialog::ShowAlphaChannel));
    EXPECT_TRUE(memeCouleur(panneau->currentColor(), nuancier()[5].versSrgb(), 1));
    EXPECT_TRUE(toile.etapes.isEmpty());  // opening is not a change

    const QColor violet(120, 40, 200);
    // The colour is taken as it changes in the open dialog, without waiting for it to be accepted.
    panneau->setCurrentColor(violet);
    EXPECT_EQ(atelier.couleur(), moteur::Teinte::depuis(violet));
    EXPECT_EQ(toile.etapes, QStringList{"Couleur"});
    EXPECT_EQ(toile.objets[0].couleur, moteur::Teinte::depuis(violet));
}

// The panel serves the last opener only, and forgets an opener whose window
// is gone, so that it neither keeps its document alive nor changes it.
TEST_P(Nuancier, LePanneauSertLeDernierOuvrantTantQuIlVit)
{
    auto autre = std::make_unique<Atelier>();
    auto autreVue = std::make_unique<pravik::NuancierVertical>(*autre);
    cliquer(vue.boutonCouleur());
    cliquer(autreVue->boutonCouleur());
    QColorDialog* panneau = pravik::ChoixCouleurLibre::partage().panneau();
    panneau->setCurrentColor(QColor(10, 200, 30));
    EXPECT_EQ(autre->couleur(), moteur::Teinte::depuis(QColor(10, 200, 30)));
    EXPECT_EQ(atelier.couleur(), nuancier()[0]);

    // The view goes before the Atelier it was built on. A later change in the panel must not fall
    // back to the first opener, whose colour stays at preset 0.
    autreVue.reset();
    autre.reset();
    EXPECT_FALSE(pravik::ChoixCouleurLibre::partage().aUneAction());
    panneau->setCurrentColor(QColor(200, 10, 30));
    EXPECT_EQ(atelier.couleur(), nuancier()[0]);
}

INSTANTIATE_TEST_SUITE_P(Apparences, Nuancier, ::testing::Bool(), appearance);

/*
 * Tests what choosing a tool or a colour does beyond storing it, with a fake canvas that records
 * the calls and undo steps it receives. The canvas is tied to the Atelier it is built with, and
 * the Atelier must also work without one, or after its canvas is gone. Further tests cover when
 * the Atelier is in stamp mode and how the colour and stamp lists are laid out.
 */
#include "PreferencesTemporaires.h"
#include "ToileFactice.h"
#include "Pravik/PravikToile/outils/Atelier.h"
#include "Pravik/PravikToile/outils/Nuancier.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

#include <memory>

using namespace pravik;
using moteur::Genre;
using moteur::Objet;

namespace {

// The objects start with the first palette colour, so a test can tell a recoloured one from one
// left alone.
Objet objet(Genre genre, const QString& texte = {})
{
    Objet o = Objet::creer(genre, {0, 0}, {20, 10}, nuancier()[0], 6, 32);
    o.texte = texte;
    return o;
}

// The order of the members matters: the settings place comes before the Atelier that uses it, and
// the Atelier before the canvas that refers to it. Destruction runs the other way round.
class Choix : public ::testing::Test {
protected:
    PreferencesTemporaires preferences;
    Atelier atelier;
    ToileFactice toile{atelier};
};

}  // namespace

TEST_F(Choix, LesAutresOutilsGardentLaSelection)
{
    toile.choisir({objet(Genre::cadre), objet(Genre::ligne)});
    QSignalSpy annonces(&atelier, &Atelier::outilChanged);
    // Two of the three choices change the tool, first to the arrow and then to selection, hence
    // two signals; the repeated one still reaches the canvas, hence three calls.
    for (Outil o : {Outil::fleche, Outil::selection, Outil::selection}) {
        atelier.choisirOutil(o);
        EXPECT_EQ(atelier.outil(), o);
        EXPECT_EQ(toile.appels.last(), QStringLiteral("outilChange"));
    }
    EXPECT_EQ(annonces.count(), 2);  // the same tool twice: told to the canvas, not announced
    EXPECT_EQ(toile.appels.count(), 3);
    EXPECT_EQ(atelier.nombreChoisis(), 2);
    EXPECT_EQ(toile.idsSelection().size(), 2);
}

TEST_F(Choix, LaCouleurRecoloreLaSelectionEnUneEtape)
{
    atelier.choisirCouleur(nuancier()[2]);  // nothing selected: the colour only
    EXPECT_EQ(atelier.couleur(), nuancier()[2]);
    EXPECT_TRUE(toile.etapes.isEmpty());

    toile.choisir({objet(Genre::cadre), objet(Genre::ellipse)});
    // Added straight to the canvas's objects, past `choisir`, so it stays out of the selection and
    // must keep its first colour.
    toile.objets.push_back(objet(Genre::ligne));  // not selected
    atelier.choisirCouleur(nuancier()[6]);
    // Two objects recoloured, yet a single undo step.
    EXPECT_EQ(toile.etapes, QStringList{"Couleur"});
    EXPECT_EQ(toile.objets[0].couleur, nuancier()[6]);
    EXPECT_EQ(toile.objets[1].couleur, nuancier()[6]);
    EXPECT_EQ(toile.objets[2].couleur, nuancier()[0]);
}

TEST_F(Choix, SansToileSeulementLeModele)
{
    Atelier seul;
    seul.choisirOutil(Outil::gomme);
    seul.choisirCouleur(nuancier()[4]);
    EXPECT_EQ(seul.outil(), Outil::gomme);
    EXPECT_EQ(seul.couleur(), nuancier()[4]);
}

TEST_F(Choix, LeLienVersLaToileEstFaible)
{
    Atelier a;
    {
        ToileFactice t{a};
        EXPECT_EQ(a.vue(), &t);
    }
    // The canvas ended with the inner block while `a` lives on, and the link has gone back to null
    // by itself.
    EXPECT_EQ(a.vue(), nullptr);
    a.choisirOutil(Outil::pinceau);  // no dangling canvas reached
}

// A selected object decides alone, and the current tool counts only when nothing is selected: a
// rectangle selected under the stamp tool gives false. The object counts as a stamp only if it is
// of the text kind and its text equals a stamp exactly, so a star without U+FE0F or a check mark
// with a trailing space does not match.
TEST_F(Choix, ModeTampon)
{
    struct Cas {
        const char* nom;
        Outil outil;
        std::optional<Objet> choisi;
        bool tamponChoisi;
        bool modeTampon;
    } cas[] = {
        {"tampon, rien", Outil::tampon, std::nullopt, false, true},
        {"pinceau, rien", Outil::pinceau, std::nullopt, false, false},
        {"pouce choisi", Outil::ligne, objet(Genre::texte, QStringLiteral(u"\U0001F44D")), true, true},
        {"étoile sans FE0F", Outil::tampon, objet(Genre::texte, QStringLiteral(u"\u2B50")), false, false},
        {"étoile avec FE0F", Outil::cadre, objet(Genre::texte, QStringLiteral(u"\u2B50\uFE0F")), true, true},
        {"coche et espace", Outil::tampon, objet(Genre::texte, QStringLiteral(u"\u2705 ")), false, false},
        {"rectangle", Outil::tampon, objet(Genre::cadre), false, false},
        {"cadre au texte d'un tampon", Outil::tampon, objet(Genre::cadre, QStringLiteral(u"\u2705")), false, false},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        atelier.setOutil(c.outil);
        atelier.setSelection(c.choisi);
        EXPECT_EQ(atelier.tamponChoisi().has_value(), c.tamponChoisi);
        EXPECT_EQ(atelier.modeTampon(), c.modeTampon);
    }
}

TEST(Nuanciers, ListesEtTampons)
{
    // The extended list is not the short one with more at the end: the short list's entry 1 sits
    // at 3, its entry 9 at 4 and its entry 6 at 10.
    EXPECT_EQ(nuancierEtendu()[0], nuancier()[0]);
    EXPECT_EQ(nuancierEtendu()[3], nuancier()[1]);
    EXPECT_EQ(nuancierEtendu()[4], nuancier()[9]);
    EXPECT_EQ(nuancierEtendu()[10], nuancier()[6]);
    // sRGB entries are stored as their Display P3 equivalents: the red is less saturated in P3.
    const moteur::Teinte rouge = nuancier()[2];
    EXPECT_LT(rouge.r, 0.93);
    EXPECT_GT(rouge.v, 0.23);
    EXPECT_EQ(rouge.a, 1);
    EXPECT_EQ(tampons().size(), 12u);
    EXPECT_EQ(tampons()[2], QStringLiteral(u"\u2B50\uFE0F"));
    // Compared as code points, since this character takes two UTF-16 units in a QString. The
    // single element also shows that no U+FE0F follows, unlike the star above.
    EXPECT_EQ(tampons()[4].toUcs4(), QList<uint>{0x1F44D});
}

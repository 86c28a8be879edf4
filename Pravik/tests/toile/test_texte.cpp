// Text typed in place on the canvas: the field over the text, real key events
// into it, and what each commit leaves in the drawing and its history.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>
#include <QTest>

#include "Banc.h"
#include "Pravik/PravikToile/annulation/Annulations.h"
#include "engine/polices/Police.h"
#include "engine/rendu/Texte.h"
#include "SoclevaVelmora/style/Velmora.h"
#include "Pravik/PravikToile/toile/DefilementToile.h"

using namespace pravik;
using moteur::Genre;
using moteur::Objet;

namespace {

// A 600 by 400 drawing in a scroll view, with an undo history.
struct BancTexte : Banc {
    BancTexte() : Banc(600, 400)
    {
        defilement = std::make_unique<DefilementToile>(creer(), socleva::Velmora::nuage());
        defilement->resize(1000, 800);
        defilement->show();
        toile->historique().setAnnulations(&annulations);
    }
    ~BancTexte() { toile.release(); }  // the scroll view owns the canvas

    void presser(QPointF p, int clics = 1)
    {
        const QPointF local = toile->versEcran().map(p);
        QMouseEvent e(clics == 2 ? QEvent::MouseButtonDblClick : QEvent::MouseButtonPress, local,
                      toile->mapToGlobal(local), Qt::LeftButton, Qt::LeftButton, {});
        QApplication::sendEvent(toile.get(), &e);
        QMouseEvent r(QEvent::MouseButtonRelease, local, toile->mapToGlobal(local), Qt::LeftButton, Qt::NoButton, {});
        QApplication::sendEvent(toile.get(), &r);
        finDuTour();
    }
    void doubleCliquer(QPointF p)
    {
        presser(p);
        presser(p, 2);
    }
    // Typed as the keyboard sends it, one key event per character (an emoji
    // comes as one event carrying its surrogate pair).
    void taper(const QString& texte)
    {
        ASSERT_TRUE(toile->texte().champ());
        for (const char32_t& c : texte.toStdU32String()) {
            const QString caractere = QString::fromUcs4(&c, 1);
            if (caractere == "\n")
                QTest::keyClick(toile->texte().champ(), Qt::Key_Return, Qt::ShiftModifier);
            else
                QTest::sendKeyEvent(QTest::Click, toile->texte().champ(), Qt::Key_unknown, caractere, Qt::NoModifier);
        }
    }
    void valider()
    {
        QTest::keyClick(toile->texte().champ(), Qt::Key_Return);
        finDuTour();
    }
    Objet poserTexte(QPointF a, const QString& texte, double taille = 32)
    {
        auto o = Objet::creer(Genre::texte, a, a, moteur::Teinte::noir(), 1, taille);
        o.texte = texte;
        pravik.elements.emplace_back(o);
        toile->objets().synchroniserCalques();
        return o;
    }
    bool calqueCache(const QUuid& id) const { return toile->objets().calquesObjets().at(id)->couche()->cachee(); }

    Annulations annulations;  // outlives the canvas, which unregisters from it
    std::unique_ptr<DefilementToile> defilement;
};

}  // namespace

// Typing with the text tool: accents, an emoji and a second line go in as
// typed, the tool letters among them choose no tool, and the spaces and the
// final line break around the words are dropped at the commit.
TEST(TexteToile, NewTextTypedWithRealKeysIsOneUndoableStep)
{
    BancTexte banc;
    VueToile& toile = *banc.toile;
    const Objet cadre = banc.poser(Genre::cadre, {20, 20}, {60, 60});
    toile.objets().synchroniserCalques();
    toile.edition().definirIdsSelection({cadre.id});
    toile.edition().mettreAJourSelection();
    banc.atelier.setOutil(Outil::texte);
    banc.atelier.setTaillePolice(40);
    banc.atelier.setGras(true);

    banc.presser({100, 300});
    ASSERT_TRUE(toile.texte().champ());
    EXPECT_FALSE(toile.texte().idEnEdition());
    EXPECT_TRUE(toile.edition().idsSelection().isEmpty());  // the press on nothing let go of the frame
    banc.taper(QStringLiteral("  Été à Noël 🎄\nvite b  \n"));
    EXPECT_EQ(banc.atelier.outil(), Outil::texte);
    EXPECT_EQ(toile.texte().champ()->toPlainText(), QStringLiteral("  Été à Noël 🎄\nvite b  \n"));
    EXPECT_EQ(banc.pravik.objets().size(), 1u);  // nothing in the drawing while typing

    banc.valider();
    EXPECT_FALSE(toile.texte().champ());
    ASSERT_EQ(banc.pravik.objets().size(), 2u);
    const Objet texte = banc.pravik.objets().back();
    EXPECT_EQ(texte.texte, QStringLiteral("Été à Noël 🎄\nvite b"));
    EXPECT_EQ(texte.a, QPointF(100, 300));
    EXPECT_EQ(texte.taillePolice, 40);
    EXPECT_EQ(texte.gras, true);
    EXPECT_TRUE(toile.edition().idsSelection().isEmpty());  // a new text is not chosen
    EXPECT_EQ(banc.annulations.nomAnnulation(), "Texte");

    banc.annulations.annuler();
    EXPECT_EQ(banc.pravik.objets().size(), 1u);
    banc.annulations.retablir();
    EXPECT_EQ(banc.pravik.objets().back().texte, texte.texte);
}

// What each commit leaves: the drawing, the step registered, the layer shown
// again and the choice.
TEST(TexteToile, CommitOutcomes)
{
    struct Cas {
        const char* quoi;
        bool existant;
        QString tape;  // replaces the text
        int objets;    // in the drawing after the commit
        const char* etape;
        bool choisi;
    };
    const Cas cas[] = {
        {"new text of spaces only", false, "   \n ", 0, "", false},
        {"new text", false, "Salut", 1, "Texte", false},
        {"existing text emptied", true, "  ", 0, "Supprimer", false},
        {"existing text unchanged", true, "Bonjour", 1, "", true},
        {"existing text changed", true, "Bonsoir", 1, "Texte", true},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.quoi);
        BancTexte banc;
        VueToile& toile = *banc.toile;
        std::optional<Objet> existant;
        if (c.existant) {
            existant = banc.poserTexte({200, 200}, "Bonjour");
            toile.texte().editerTexte(*existant, false);
            EXPECT_TRUE(banc.calqueCache(existant->id));  // only the field shows the text
        } else {
            toile.texte().editerTexte(Objet::creer(Genre::texte, {200, 200}, {200, 200}, moteur::Teinte::noir(), 1, 32), true);
        }
        toile.texte().champ()->setPlainText(c.tape);
        toile.texte().terminerEdition();
        finDuTour();

        EXPECT_FALSE(toile.texte().champ());
        EXPECT_FALSE(toile.texte().brouillon());
        EXPECT_EQ(int(banc.pravik.objets().size()), c.objets);
        EXPECT_EQ(banc.annulations.nomAnnulation(), c.etape);
        EXPECT_EQ(toile.edition().idsSelection().size(), c.choisi ? 1 : 0);
        if (c.objets == 1) {
            EXPECT_EQ(banc.pravik.objets().front().texte, c.tape.trimmed());
            EXPECT_FALSE(banc.calqueCache(banc.pravik.objets().front().id));
        }
        if (c.existant && c.objets == 0) {
            banc.annulations.annuler();  // the deleted text comes back
            ASSERT_EQ(banc.pravik.objets().size(), 1u);
            EXPECT_EQ(banc.pravik.objets().front(), *existant);
        }
    }
}

// Undo and redo while typing: the text is committed first and is the step
// undone; redo brings it back rather than wiping it.
TEST(TexteToile, UndoAndRedoWhileTypingCommitFirst)
{
    BancTexte banc;
    VueToile& toile = *banc.toile;
    const Objet o = banc.poserTexte({100, 200}, "Avant");
    banc.atelier.setOutil(Outil::selection);
    banc.doubleCliquer({110, 190});
    ASSERT_TRUE(toile.texte().champ());
    EXPECT_EQ(toile.texte().idEnEdition(), o.id);
    toile.texte().champ()->selectAll();
    banc.taper(QStringLiteral("Après"));

    banc.annulations.annuler();
    EXPECT_FALSE(toile.texte().champ());
    EXPECT_EQ(banc.pravik.objet(o.id)->texte, "Avant");
    EXPECT_FALSE(banc.calqueCache(o.id));
    banc.annulations.retablir();
    EXPECT_EQ(banc.pravik.objet(o.id)->texte, "Après");

    // Redo while typing a new text: the commit forgets what could be redone.
    banc.annulations.annuler();
    banc.atelier.setOutil(Outil::texte);
    banc.presser({300, 100});
    banc.taper("Neuf");
    banc.annulations.retablir();
    EXPECT_FALSE(toile.texte().champ());
    EXPECT_EQ(banc.pravik.objets().back().texte, "Neuf");
    EXPECT_EQ(banc.pravik.objet(o.id)->texte, "Avant");
}

// Another edit or a press on the canvas commits the open field first.
TEST(TexteToile, PressOrOtherEditCommitsFirst)
{
    BancTexte banc;
    VueToile& toile = *banc.toile;
    const Objet un = banc.poserTexte({100, 300}, "Un");
    const Objet deux = banc.poserTexte({100, 150}, "Deux");
    banc.atelier.setOutil(Outil::selection);
    banc.doubleCliquer({105, 290});
    toile.texte().champ()->selectAll();
    banc.taper("Uno");
    banc.doubleCliquer({105, 140});
    EXPECT_EQ(banc.pravik.objet(un.id)->texte, "Uno");
    EXPECT_EQ(toile.texte().idEnEdition(), deux.id);
    EXPECT_FALSE(banc.calqueCache(un.id));
    EXPECT_TRUE(banc.calqueCache(deux.id));

    toile.texte().champ()->selectAll();
    banc.taper("Dos");
    banc.atelier.setOutil(Outil::cadre);
    banc.presser({400, 50});
    EXPECT_FALSE(toile.texte().champ());
    EXPECT_EQ(banc.pravik.objet(deux.id)->texte, "Dos");
}

// The field's font and width from the object's size; a bubble text without a
// weight of its own shows bold, as it is drawn.
TEST(TexteToile, FieldSizeFromTheText)
{
    BancTexte banc;
    VueToile& toile = *banc.toile;
    Objet petit = banc.poserTexte({100, 300}, "Petit", 8);
    petit.plein = true;
    banc.pravik.remplacer(petit);
    toile.texte().editerTexte(petit, false);
    const double g = banc.defilement->grossissement();
    const QFont police = toile.texte().champ()->font();
    EXPECT_NEAR(QFontInfo(police).pixelSize(), 12 * g, 1);
    EXPECT_TRUE(police.bold());

    const auto largeurDessin = [&] { return toile.texte().champ()->width() / g; };
    const double contenu = moteur::Rendu::mesurer("Petit", moteur::police(moteur::Police::systeme, 12, true, false)).width() + 8;
    EXPECT_NEAR(largeurDessin(), std::max(96.0, contenu + 48), 1.5);
    banc.taper("s");
    const double apres = moteur::Rendu::mesurer("Petits", moteur::police(moteur::Police::systeme, 12, true, false)).width() + 8;
    EXPECT_NEAR(largeurDessin(), std::max(64.0, apres + 16), 1.5);
}

// The field's text starts where the text is drawn, at every zoom.
TEST(TexteToile, FieldSitsOverTheTextAtEveryZoom)
{
    BancTexte banc;
    VueToile& toile = *banc.toile;
    const Objet o = banc.poserTexte({150, 250}, "Bonjour", 32);
    toile.texte().editerTexte(o, false);
    for (const double zoom : {0.5, 1.0, 2.0, 3.0}) {
        SCOPED_TRACE(zoom);
        banc.defilement->zoomer(zoom, false, true);
        ChampTexte* champ = toile.texte().champ();
        const QPointF ancre = toile.versEcran().map(o.a);
        const QPoint debut = champ->viewport()->mapTo(&toile, champ->cursorRect(QTextCursor(champ->document())).topLeft());
        EXPECT_NEAR(debut.x(), ancre.x(), 1.5);
        EXPECT_NEAR(debut.y(), ancre.y(), 1.5);
        // As tall as the rendered line at this zoom.
        const double ligne = moteur::Rendu::mesurer("Bonjour", moteur::police(moteur::Police::systeme, 32, false, false)).height();
        EXPECT_NEAR(champ->cursorRect().height(), ligne * zoom, 2 + zoom);
    }
}

// The field shows the text as the sheet will: near-black on the white sheet
// even when the interface around is dark, and nothing of its own behind it.
TEST(TexteToile, TheFieldShowsTheTextOnTheSheetWhateverTheInterface)
{
    BancTexte banc;
    QPalette sombre = banc.defilement->palette();
    sombre.setColor(QPalette::Base, QColor(24, 24, 28));
    sombre.setColor(QPalette::Text, QColor(235, 235, 235));
    sombre.setColor(QPalette::PlaceholderText, QColor(200, 200, 200));
    banc.defilement->setPalette(sombre);
    VueToile& toile = *banc.toile;
    toile.texte().editerTexte(Objet::creer(Genre::texte, {100, 300}, {100, 300}, moteur::Teinte::noir(), 1, 48), true);
    banc.taper("Mot");
    ChampTexte* champ = toile.texte().champ();
    ASSERT_TRUE(champ);
    const QImage vu = toile.grab(champ->geometry()).toImage();
    // Past the text, inside the border: the sheet's white.
    const QColor fond = vu.pixelColor(vu.width() - 8, vu.height() / 2);
    EXPECT_GE(fond.lightness(), 245) << fond.name().toStdString();
    // The letters, in the object's near-black.
    int sombres = 0;
    for (int x = 0; x < vu.width() / 2; ++x)
        sombres += vu.pixelColor(x, vu.height() / 2).lightness() < 80;
    EXPECT_GT(sombres, 0);
}

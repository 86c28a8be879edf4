// The pointer on the canvas, driven with synthetic mouse events as the window
// system sends them: which gesture each press starts, what its drags and its
// release or cancel leave, and the objects made, moved and reshaped.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>
#include <QTest>
#include <limits>

#include "BancGestes.h"
#include "Pravik/PravikToile/annulation/Annulations.h"
#include "Pravik/PravikToile/catalogue/Catalogue.h"
#include "Pravik/PravikToile/gestes/DeplacementObjets.h"
#include "Pravik/PravikToile/gestes/ManiementNumero.h"
#include "SoclevaVelmora/style/Velmora.h"
#include "Pravik/PravikToile/toile/DefilementToile.h"

namespace moteur {
// Failures name the kind and geometry of an object.
void PrintTo(const Objet& o, std::ostream* os)
{
    *os << nomBrut(o.genre).toStdString() << " (" << o.a.x() << ", " << o.a.y() << ") -> (" << o.b.x() << ", "
        << o.b.y() << ")";
    // The control point is optional and a straight segment has none, so it is tested before being
    // read.
    if (o.controle)
        *os << " bent through (" << o.controle->x() << ", " << o.controle->y() << ")";
}
}  // namespace moteur

using namespace pravik;
using moteur::Genre;
using moteur::Objet;
using moteur::Rectangle;

namespace {

QPointF milieu(const Rectangle& r) { return {r.milieuX(), r.milieuY()}; }

// The names follow the order of the alternatives of Geste, since index() picks the entry: 0 gives
// "aucun", 9 gives "elastique". An alternative added or moved there needs the same change here, or
// the tests compare the wrong names.
const char* nomGeste(const Geste& g)
{
    static const char* const noms[] = {"aucun", "peinture", "creation", "deplacement", "redimension",
                                       "main",  "zone",     "correction", "lasso",     "elastique"};
    return noms[g.index()];
}

}  // namespace

// Every press from the tool, the modifiers and what lies under the pointer;
// then a drag; then the release, or Escape before it.
TEST(GestesToile, PressDragAndReleaseOrCancelPerToolAndModifiers)
{
    // One row is one full press, drag and release. The gesture is named after the press and again
    // after the drag, and the last three fields describe what is left once the button is up.
    struct Cas {
        const char* quoi;
        Outil outil;
        Qt::KeyboardModifiers touches;
        bool cadreChoisi;
        bool espace;
        QPointF presse, glisse;
        bool annule;
        const char* apresPresse;
        const char* apresGlisse;
        const char* etape;  // undo step registered, "" for none
        // Counted against the three objects placed before the press, so a duplicate or a new shape
        // gives 1.
        int objetsEnPlus;
        int choisis;
    };
    // Points of the drawing, where y runs up: (200, 160) is the top right corner of the frame
    // placed below, and (100, 115) lies on its left side. The empty spot is below the frame and
    // away from the line at y 300 and the number at (500, 100).
    const QPointF vide(300, 60), surCadre(100, 115), poigneeHautDroite(200, 160), surNumero(500, 100);
    const auto shift = Qt::ShiftModifier, alt = Qt::AltModifier;
    const Qt::KeyboardModifiers aucune;
    // The counts follow from the geometry. The first band covers x 150 to 300 and y 60 to 120,
    // which meets the frame alone: 1 chosen. The Shift band reaches y 320 and meets the line,
    // which joins the chosen frame: 2. A move or a reshape is named "Déplacer" with the selection
    // tool and "Modifier" with an object tool.
    const Cas cas[] = {
        {"band over the frame", Outil::selection, aucune, false, false, vide, {150, 120}, false, "elastique",
         "elastique", "", 0, 1},
        {"band, Escape", Outil::selection, aucune, false, false, vide, {150, 120}, true, "elastique", "elastique",
         "", 0, 0},
        {"Shift band adds the line to the chosen frame", Outil::selection, shift, true, false, vide, {350, 320},
         false, "elastique", "elastique", "", 0, 2},
        {"empty spot without Shift empties the choice", Outil::selection, aucune, true, false, vide, vide, false,
         "elastique", "elastique", "", 0, 0},
        {"press on the frame moves it", Outil::selection, aucune, false, false, surCadre, {120, 140}, false,
         "deplacement", "deplacement", "Déplacer", 0, 1},
        {"move, Escape", Outil::selection, aucune, false, false, surCadre, {120, 140}, true, "deplacement",
         "deplacement", "", 0, 1},
        {"Alt-drag duplicates", Outil::selection, alt, false, false, surCadre, {120, 140}, false, "deplacement",
         "deplacement", "Dupliquer", 1, 1},
        {"Ctrl+Alt-drag duplicates", Outil::selection, alt | Qt::ControlModifier, false, false, surCadre,
         {120, 140}, false, "deplacement", "deplacement", "Dupliquer", 1, 1},
        {"Alt-drag, Escape", Outil::selection, alt, false, false, surCadre, {120, 140}, true, "deplacement",
         "deplacement", "", 0, 0},
        {"Shift-press adds to the choice", Outil::selection, shift, false, false, surCadre, {120, 140}, false,
         "aucun", "aucun", "", 0, 1},
        {"Shift-press on the chosen frame lets it go", Outil::selection, shift, true, false, surCadre, {120, 140},
         false, "aucun", "aucun", "", 0, 0},
        {"handle of the chosen frame", Outil::selection, aucune, true, false, poigneeHautDroite, {230, 180}, false,
         "redimension", "redimension", "Déplacer", 0, 1},
        {"handle with an object tool", Outil::ellipse, aucune, true, false, poigneeHautDroite, {230, 180}, false,
         "redimension", "redimension", "Modifier", 0, 1},
        {"handle, Escape", Outil::selection, aucune, true, false, poigneeHautDroite, {230, 180}, true,
         "redimension", "redimension", "", 0, 1},
        {"frame tool on nothing draws", Outil::cadre, aucune, true, false, vide, {350, 100}, false, "creation",
         "creation", "Rectangle", 1, 0},
        {"new frame, Escape", Outil::cadre, aucune, false, false, vide, {350, 100}, true, "creation", "creation",
         "", 0, 0},
        {"a click draws nothing", Outil::ligne, aucune, false, false, vide, {301, 61}, false, "creation",
         "creation", "", 0, 0},
        {"frame tool on the frame moves it", Outil::cadre, aucune, false, false, surCadre, {120, 140}, false,
         "deplacement", "deplacement", "Modifier", 0, 1},
        {"line tool on the frame draws a line", Outil::ligne, aucune, false, false, surCadre, {150, 200}, false,
         "creation", "creation", "Trait", 1, 0},
        {"number tool adds at the press", Outil::numero, aucune, false, false, vide, {320, 80}, false, "aucun",
         "aucun", "Numéro", 1, 0},
        {"number tool on a number moves it", Outil::numero, aucune, false, false, surNumero, {520, 110}, false,
         "deplacement", "deplacement", "Modifier", 0, 1},
        {"stamp tool adds at the press", Outil::tampon, aucune, false, false, vide, {320, 80}, false, "aucun",
         "aucun", "Tampon", 1, 0},
        {"space bar held pans whatever the tool", Outil::cadre, aucune, false, true, surCadre, {120, 140}, false,
         "main", "main", "", 0, 0},
        {"pan, Escape", Outil::selection, aucune, false, true, vide, {120, 140}, true, "main", "main", "", 0, 0},
        {"colour picker starts nothing", Outil::pipette, aucune, false, false, surCadre, {120, 140}, false,
         "aucun", "aucun", "", 0, 0},
    };
    // Each row gets a new bench, so its undo stack starts empty and the step name read at the end
    // can come from this row alone.
    for (const auto& c : cas) {
        BancGestes banc;
        const auto cadre = banc.poser(Genre::cadre, {100, 100}, {200, 160});
        banc.poser(Genre::ligne, {300, 300}, {400, 300});
        auto numero = banc.poser(Genre::numero, {500, 100}, {500, 100});
        numero.numero = 1;
        // The number is set on a copy, so the copy has to be written back into the drawing.
        banc.pravik.remplacer(numero);
        VueToile& toile = *banc.toile;
        // The objects went straight into the drawing, without the canvas's editing calls, so its
        // layers are brought in line with them before any press.
        toile.objets().synchroniserCalques();
        if (c.cadreChoisi) {
            toile.edition().definirIdsSelection({cadre.id});
            toile.edition().mettreAJourSelection();
        }
        banc.atelier.setOutil(c.outil);
        if (c.espace)
            QTest::keyPress(&toile, Qt::Key_Space);
        banc.touches = c.touches;
        // The objects and the scroll origin are recorded after the setup and before the press, as
        // the reference for the rows that must leave nothing behind.
        const auto depart = banc.pravik.objets();
        const QPointF origine = banc.defilement->origine();

        banc.presser(c.presse);
        EXPECT_STREQ(nomGeste(toile.gestes().geste()), c.apresPresse) << c.quoi;
        banc.glisser(c.glisse);
        EXPECT_STREQ(nomGeste(toile.gestes().geste()), c.apresGlisse) << c.quoi;
        // Escape comes while the button is still down, so the gesture has to end at once and
        // ignore both the further move and the release that follow.
        if (c.annule) {
            QTest::keyClick(&toile, Qt::Key_Escape);
            EXPECT_STREQ(nomGeste(toile.gestes().geste()), "aucun") << c.quoi;
            banc.glisser(c.glisse + QPointF(30, 30));  // the rest of the drag does nothing
        }
        banc.relacher(c.glisse);

        EXPECT_STREQ(nomGeste(toile.gestes().geste()), "aucun") << c.quoi;
        // annulerGeste() reports whether there was a gesture to cancel. False here confirms that
        // the release or Escape left none.
        EXPECT_FALSE(toile.gestes().annulerGeste()) << c.quoi;
        EXPECT_EQ(banc.annulations.nomAnnulation(), QString::fromUtf8(c.etape)) << c.quoi;
        // The size is converted to a signed number before the subtraction, so a lost object shows
        // as -1 and not as a huge unsigned value.
        EXPECT_EQ(int(banc.pravik.objets().size()) - 3, c.objetsEnPlus) << c.quoi;
        EXPECT_EQ(toile.edition().idsSelection().size(), c.choisis) << c.quoi;
        // The preview layer must be empty again, or the shape being drawn would stay on screen
        // beside the finished object or after Escape.
        EXPECT_TRUE(toile.objets().apercu()->enfants().empty()) << c.quoi;
        // A row without a step must also leave the objects equal to those before the press, so a
        // change made without an undo step is caught.
        if (!*c.etape)
            EXPECT_EQ(banc.pravik.objets(), depart) << c.quoi;
        // A cancelled pan has already scrolled the view, so Escape has to put the origin back.
        if (c.annule)
            EXPECT_EQ(banc.defilement->origine(), origine) << c.quoi;
    }
}

namespace {

// The drawing the user means: the same objects placed by the engine's own
// rules, to compare with what the pointer made.
struct Modele {
    // The sheet has to match the one of the bench in size and background, because verifier
    // compares the flattened pixels of both.
    moteur::Pravik pravik{600, 400, moteur::Fond::blanc, 1};
    void ajouter(const Objet& o)
    {
        // The engine chooses the place in the stack, which need not be the top. Appending instead
        // could give another order, and with it other pixels and an unequal list of objects.
        pravik.elements.insert(pravik.elements.begin() + std::ptrdiff_t(pravik.indexPourAjouter(o)),
                               moteur::Element(o));
    }
};

// An object pulled by handle h by d: the ends or the bend of a segment; the
// sides of any other box, the handles counter-clockwise from the bottom left.
Objet tire(const Objet& s, int h, QPointF d)
{
    Objet o = s;
    // A segment has three handles: 0 moves a, 1 moves b, and the last bends the curve so that its
    // middle goes where the handle was pulled.
    if (moteur::estSegment(s.genre)) {
        if (h == 0)
            o.a += d;
        else if (h == 1)
            o.b += d;
        else
            o.courber(s.milieu() + d);
        return o;
    }
    //                            L  R  B  T
    static const bool bouge[8][4] = {{1, 0, 1, 0}, {0, 0, 1, 0}, {0, 1, 1, 0}, {0, 1, 0, 0},
                                     {0, 1, 0, 1}, {0, 0, 0, 1}, {1, 0, 0, 1}, {1, 0, 0, 0}};
    const Rectangle r = moteur::Rendu::zoneBrute(s);
    // A 1 in the row means that this side follows the pointer. Handle 4, the top right corner, has
    // {0, 1, 0, 1}: pulled by (6, 4), a box of x 20 to 110 and y 220 to 300 becomes x 20 to 116
    // and y 220 to 304.
    const auto& m = bouge[h];
    o.ajuster(Rectangle::entre({r.minX() + m[0] * d.x(), r.minY() + m[2] * d.y()},
                               {r.maxX() + m[1] * d.x(), r.maxY() + m[3] * d.y()}));
    return o;
}

}  // namespace

// One object of each kind drawn, each reshaped by every handle, three moved;
// then everything undone and redone: after every step the drawing is the one
// meant, element by element and pixel by pixel.
TEST(GestesToile, DrawReshapeMoveUndoAllRedoAll)
{
    BancGestes banc;
    VueToile& toile = *banc.toile;
    // The settings are made once for all the tools. Which of them each tool takes up is spelled
    // out where the expected object is built.
    banc.atelier.setCouleur(moteur::Teinte::rouge());
    banc.atelier.setEpaisseur(5);
    banc.atelier.setPlein(true);
    banc.atelier.setPointilles(true);
    banc.atelier.setDeuxPointes(true);
    Modele modele;
    // photos[0] is the empty drawing and verifier adds one photo per step, so photos[i] is the
    // drawing after i steps. The undo and redo loops at the end rely on this.
    std::vector<Photo> photos{photo(banc.pravik)};
    // Call it after the model has received the same change, and once for each undo step: a step
    // left out would shift every later photo against the undo stack.
    const auto verifier = [&](const QString& etape) {
        EXPECT_EQ(banc.annulations.nomAnnulation(), etape);
        EXPECT_EQ(banc.pravik.objets(), modele.pravik.objets()) << etape.toStdString();
        photos.push_back(photo(banc.pravik));
        EXPECT_TRUE(photos.back().pixels == modele.pravik.aplatir()) << etape.toStdString();
    };

    struct Trace {
        Outil outil;
        QPointF a, b;
    };
    // The shapes stand clear of one another, so that the clicks and pulls further down reach the
    // one meant.
    const Trace traces[] = {
        {Outil::ligne, {20, 350}, {120, 380}},    {Outil::fleche, {160, 350}, {260, 380}},
        {Outil::cadre, {20, 220}, {110, 300}},    {Outil::ellipse, {150, 220}, {240, 300}},
        {Outil::surligneur, {280, 220}, {370, 300}}, {Outil::flou, {410, 220}, {500, 300}},
        {Outil::pixels, {20, 60}, {110, 140}},    {Outil::cache, {150, 60}, {240, 140}},
    };
    std::vector<QUuid> dessines;
    for (const auto& t : traces) {
        banc.atelier.setOutil(t.outil);
        const auto avant = banc.pravik.objets();
        banc.tirer(t.a, t.b);
        Objet o = Objet::creer(*genre(t.outil), t.a, t.b, moteur::Teinte::rouge(), 5, 24);
        // The canvas gives the new object its id, so it is copied into the expected one. The
        // comparison then covers the remaining fields.
        o.id = banc.nouveau(avant);
        // This leans on the order of Outil: line, arrow, frame and ellipse take the dashes and
        // must come no later than ellipse, while the other tools of the table must come after it.
        if (t.outil <= Outil::ellipse)
            o.pointilles = true;
        if (t.outil == Outil::fleche)
            o.deuxPointes = true;
        if (t.outil == Outil::cadre || t.outil == Outil::ellipse)
            o.plein = true;
        // The highlighter is expected in yellow although red is the current colour.
        if (t.outil == Outil::surligneur)
            o.couleur = moteur::Teinte::jaune();
        modele.ajouter(o);
        dessines.push_back(o.id);
        verifier(nom(t.outil));
    }

    // Added at the press: a step number and a stamp centred on the click.
    banc.atelier.setOutil(Outil::numero);
    banc.cliquer({320, 100});
    // The thickness expected here is 4, not the 5 chosen above, so this setting does not reach a
    // step number. The same holds for the stamp.
    Objet numero = Objet::creer(Genre::numero, {320, 100}, {320, 100}, moteur::Teinte::rouge(), 4, 32);
    numero.id = banc.dernier().id;
    numero.numero = 1;
    modele.ajouter(numero);
    verifier("Numéro");
    banc.atelier.setOutil(Outil::tampon);
    banc.cliquer({450, 100});
    Objet tampon = Objet::creer(Genre::texte, {450, 100}, {450, 100}, moteur::Teinte::rouge(), 4, 64);
    tampon.id = banc.dernier().id;
    tampon.texte = banc.atelier.tampon();
    const Rectangle boite = moteur::Rendu::zoneBrute(tampon);
    // The text box hangs to the right of and below its point a, so it goes left by half its width
    // and up by half its height. A box of 64 by 80 would move by (-32, 40).
    tampon.deplacer(-boite.largeur / 2, boite.hauteur / 2);
    // Checks the expected object itself, so a wrong model is told apart from a wrong canvas.
    EXPECT_EQ(milieu(moteur::Rendu::zoneBrute(tampon)), QPointF(450, 100));
    modele.ajouter(tampon);
    verifier("Tampon");

    // Each drawn object chosen by a click, then pulled by every handle.
    banc.atelier.setOutil(Outil::selection);
    // A pull of (6, 4) is about 7.2 long. That is more than the 4 within which the middle of a
    // segment stays straight, so the last handle does bend the line and the arrow.
    const QPointF d(6, 4);
    for (const QUuid& id : dessines) {
        // On the outline: the bend of a segment, the bottom middle of a box.
        const auto poignees = EditionToile::pointsPoignees(*banc.pravik.objet(id));
        // Three handles mean a segment, whose index 2 is the bend. For a box, index 1 also suits
        // the ellipse, whose outline does not pass through the corners.
        banc.cliquer(poignees[poignees.size() == 3 ? 2 : 1]);
        // The pulls below need the handles of this object. If another one were chosen, each later
        // comparison would fail as well, so the test stops here.
        ASSERT_EQ(toile.edition().idsSelection(), QList<QUuid>{id});
        const int n = int(poignees.size());
        for (int h = 0; h < n; ++h) {
            // Read again on every turn, since the previous pull moved the object and its handles.
            // It is a copy, because the pull then changes the drawing.
            const Objet avant = *banc.pravik.objet(id);
            const QPointF poignee = EditionToile::pointsPoignees(avant)[std::size_t(h)];
            banc.tirer(poignee, poignee + d);
            modele.pravik.remplacer(tire(avant, h, d));
            verifier("Déplacer");
        }
    }

    // Moved: a box by its outline, the number and the stamp by their middles.
    for (const QUuid& id : {dessines[2], numero.id, tampon.id}) {
        const Objet avant = *banc.pravik.objet(id);
        // The corner a would be a handle if the frame were the chosen object. The last one chosen
        // above is another shape, so this press moves the frame instead of reshaping it.
        const QPointF prise = avant.genre == Genre::cadre ? avant.a : milieu(moteur::Rendu::zoneBrute(avant));
        banc.tirer(prise, prise + QPointF(15, -10));
        Objet apres = avant;
        apres.deplacer(15, -10);
        modele.pravik.remplacer(apres);
        verifier("Déplacer");
    }

    // The index is tested before it is lowered, so the unsigned value does not wrap inside the
    // loop. With 3 photos it starts at 2 and the body sees 1, then 0: one undo for each step.
    for (std::size_t i = photos.size() - 1; i-- > 0;) {
        banc.annulations.annuler();
        ASSERT_TRUE(photo(banc.pravik) == photos[i]) << "undo to step " << i;
    }
    EXPECT_FALSE(banc.annulations.peutAnnuler());
    // The redo starts at 1, since photo 0 is the state the undos have just reached. The photos are
    // the same ones, so a redo must restore the exact pixels and not merely similar objects.
    for (std::size_t i = 1; i < photos.size(); ++i) {
        banc.annulations.retablir();
        ASSERT_TRUE(photo(banc.pravik) == photos[i]) << "redo of step " << i;
    }
    EXPECT_FALSE(banc.annulations.peutRetablir());
}

TEST(GestesToile, NewObjectsFollowShiftAndAreDroppedBelowThreeScreenPoints)
{
    struct Seuil {
        double zoom, longueur;
        bool ajoute;
    };
    // The length on screen is the zoom times the length and must exceed 3. At zoom 0.5, 6 gives
    // exactly 3 and is dropped while 6.125 gives 3.0625 and is kept; at zoom 4, 0.75 gives 3 and
    // 0.8125 gives 3.25.
    for (const Seuil s : {Seuil{0.5, 6, false}, {0.5, 6.125, true}, {4, 0.75, false}, {4, 0.8125, true}}) {
        BancGestes banc;
        banc.defilement->zoomer(s.zoom, false, true);
        banc.atelier.setOutil(Outil::cadre);
        banc.tirer({300, 200}, {300 + s.longueur, 200});
        EXPECT_EQ(banc.pravik.objets().size(), std::size_t(s.ajoute)) << s.zoom << " " << s.longueur;
        EXPECT_EQ(banc.annulations.nomAnnulation(), s.ajoute ? "Rectangle" : "");
    }

    BancGestes banc;
    banc.touches = Qt::ShiftModifier;
    // Draws from (100, 100) with Shift held and returns where the end landed, relative to that
    // start.
    const auto fin = [&](Outil outil, QPointF vers) {
        banc.atelier.setOutil(outil);
        banc.tirer({100, 100}, QPointF(100, 100) + vers);
        return banc.dernier().b - QPointF(100, 100);
    };
    // The length of the drag is kept: the square root of 10² + 3² is 10.44, all of it on the
    // horizontal.
    const QPointF horizontale = fin(Outil::fleche, {10, 3});  // 16.7° snaps to 0°
    EXPECT_NEAR(horizontale.x(), 10.44, 0.005);
    EXPECT_NEAR(horizontale.y(), 0, 1e-9);
    // The drag is at 35° and 12.21 long, so on the diagonal each coordinate is about 8.63.
    const QPointF biais = fin(Outil::ligne, {10, 7});  // onto the 45° diagonal
    EXPECT_NEAR(biais.x(), 12.21 / std::sqrt(2), 0.005);
    EXPECT_NEAR(biais.y(), biais.x(), 1e-9);
    // The longer side sets the size and each axis keeps its own direction: (10, -3) gives 10 to
    // the right and 10 down.
    EXPECT_EQ(fin(Outil::cadre, {10, -3}), QPointF(10, -10));  // a square
    EXPECT_EQ(fin(Outil::ellipse, {-4, 9}), QPointF(-9, 9));  // a circle
}

TEST(GestesToile, StepNumbersFollowTheLargest)
{
    BancGestes banc;
    // A drawing without any number starts at 1.
    EXPECT_EQ(ManiementNumero::numeroSuivant(banc.pravik), 1);
    for (std::int64_t n : {1, 2, 5}) {
        auto o = banc.poser(Genre::numero, {50.0 * double(n), 50}, {50.0 * double(n), 50});
        o.numero = n;
        banc.pravik.remplacer(o);
    }
    banc.toile->objets().synchroniserCalques();
    banc.atelier.setOutil(Outil::numero);
    // Away from the three numbers placed above, since a press on one of them would move it and add
    // nothing.
    banc.cliquer({400, 300});
    EXPECT_EQ(banc.dernier().numero, 6);  // gaps are not filled

    // The largest number there can be has no next: it is given again.
    auto plus = banc.dernier();
    plus.numero = std::numeric_limits<std::int64_t>::max();
    banc.pravik.remplacer(plus);
    // One more would overflow the signed 64-bit range.
    EXPECT_EQ(ManiementNumero::numeroSuivant(banc.pravik), std::numeric_limits<std::int64_t>::max());
}

TEST(GestesToile, ReshapingByAHandle)
{
    const auto cadre = Objet::creer(Genre::cadre, {0, 0}, {100, 50}, moteur::Teinte::noir(), 2, 24);
    auto image = Objet::creer(Genre::image, {0, 0}, {100, 50}, moteur::Teinte::noir(), 2, 24);
    struct Cas {
        const char* quoi;
        // A reference, so the two objects must stay alive as long as the table does.
        const Objet& objet;
        int poignee;
        QPointF d;
        bool maj;
        Rectangle attendu;
    };
    // With proportions kept, the larger stretch wins: (50, 10) on a box of 100 by 50 asks for 1.5
    // and 1.2, hence 150 by 75. Handle 7, the left side, pulled by -100 doubles the width and so
    // the height, with the top right corner (100, 50) held still: y runs from -50 to 50. For an
    // image, Shift works the other way round on the corners but not on the sides.
    const Cas cas[] = {
        {"corner, Shift keeps proportions", cadre, 4, {50, 10}, true, {0, 0, 150, 75}},
        {"corner, free", cadre, 4, {50, 10}, false, {0, 0, 150, 60}},
        {"past the opposite side flips", cadre, 0, {150, 0}, false, {100, 0, 50, 50}},
        {"side, Shift keeps proportions from the opposite corner", cadre, 7, {-100, 0}, true, {-100, -50, 200, 100}},
        {"image corner keeps proportions", image, 0, {-100, 0}, false, {-100, -50, 200, 100}},
        {"image corner with Shift stretches", image, 2, {100, 0}, true, {0, 0, 200, 50}},
        {"image side stretches", image, 5, {0, 50}, false, {0, 0, 100, 100}},
        {"image side with Shift keeps proportions", image, 3, {100, 0}, true, {0, -50, 200, 100}},
    };
    // The pull starts at (7, 7), off every handle, to show that the result depends on the distance
    // travelled and not on where the pointer began.
    for (const auto& c : cas)
        EXPECT_EQ(moteur::Rendu::zoneBrute(DeplacementObjets::redimensionner(c.objet, c.poignee, {7, 7}, QPointF(7, 7) + c.d,
                                                                     c.maj)),
                  c.attendu)
            << c.quoi;

    // Segments: the ends move; the middle bends, unless it stays within 4 of the chord's middle.
    const auto ligne = Objet::creer(Genre::ligne, {0, 0}, {100, 0}, moteur::Teinte::noir(), 2, 24);
    // Shift is on here and the end still lands on the exact point: unlike the drawing of a new
    // segment, reshaping one does not snap its angle.
    EXPECT_EQ(DeplacementObjets::redimensionner(ligne, 0, {0, 0}, {5, 5}, true).a, QPointF(5, 5));
    EXPECT_EQ(DeplacementObjets::redimensionner(ligne, 1, {100, 0}, {90, 20}, false).b, QPointF(90, 20));
    // The offset (2, 3) is about 3.6 long, under 4, so the segment gets no control point.
    EXPECT_FALSE(DeplacementObjets::redimensionner(ligne, 2, {50, 0}, {52, 3}, false).controle);
    EXPECT_EQ(DeplacementObjets::redimensionner(ligne, 2, {50, 0}, {50, 30}, false).milieu(), QPointF(50, 30));
}

TEST(GestesToile, PressesOnObjects)
{
    BancGestes banc;
    VueToile& toile = *banc.toile;
    const auto a = banc.poser(Genre::cadre, {50, 50}, {100, 100});
    const auto b = banc.poser(Genre::cadre, {150, 50}, {200, 100});
    const auto c = banc.poser(Genre::cadre, {250, 50}, {300, 100});
    auto texte = Objet::creer(Genre::texte, {400, 300}, {400, 300}, moteur::Teinte::noir(), 1, 32);
    texte.texte = "Bonjour";
    banc.pravik.elements.emplace_back(texte);
    toile.objets().synchroniserCalques();
    banc.atelier.setOutil(Outil::selection);

    // A press and release without moving registers nothing.
    banc.cliquer(a.a);
    EXPECT_EQ(toile.edition().idsSelection(), QList<QUuid>{a.id});
    EXPECT_FALSE(banc.annulations.peutAnnuler());

    // Pressing one of three chosen objects moves all three, as one step.
    toile.edition().definirIdsSelection({a.id, b.id, c.id});
    toile.edition().mettreAJourSelection();
    // b.a is a corner of b. With b alone chosen a press there would take a handle, but with three
    // objects chosen it moves the group.
    banc.tirer(b.a, b.a + QPointF(10, 20));
    for (const auto& o : {a, b, c})
        EXPECT_EQ(banc.pravik.objet(o.id)->a, o.a + QPointF(10, 20));
    EXPECT_EQ(banc.annulations.nomAnnulation(), "Déplacer");
    banc.annulations.annuler();
    // c was not the object pressed, so its return shows that the single undo covers the whole
    // group.
    EXPECT_EQ(banc.pravik.objet(c.id)->a, c.a);

    // The choice is emptied first, so that the Alt-press concerns the object under the pointer and
    // not the group of three.
    toile.edition().definirIdsSelection({});
    toile.edition().mettreAJourSelection();
    // Alt-press and release in place: a duplicate right on top, chosen, one step.
    banc.touches = Qt::AltModifier;
    banc.cliquer(a.a);
    const auto objets = banc.pravik.objets();
    // Three frames, the text and the duplicate. The reads of objets[1] below depend on it being
    // there.
    ASSERT_EQ(objets.size(), 5u);
    // The duplicate sits just after its original in the order, not at the top of the drawing.
    EXPECT_EQ(objets[1].a, a.a);
    EXPECT_NE(objets[1].id, a.id);
    EXPECT_EQ(toile.edition().idsSelection(), QList<QUuid>{objets[1].id});
    EXPECT_EQ(banc.annulations.nomAnnulation(), "Dupliquer");
    banc.annulations.annuler();
    EXPECT_EQ(banc.pravik.objets().size(), 4u);
    banc.touches = {};

    // A double-click on a text does not move it; with the arrow tool it starts an arrow.
    banc.doubleCliquer({410, 290});
    EXPECT_STREQ(nomGeste(toile.gestes().geste()), "aucun");
    banc.atelier.setOutil(Outil::fleche);
    banc.doubleCliquer({410, 290});
    EXPECT_STREQ(nomGeste(toile.gestes().geste()), "creation");
    // Ends the arrow that the double-click started, so the test does not finish in the middle of a
    // gesture.
    banc.relacher({410, 290});
}

TEST(GestesToile, ShiftBandAddsAndLetsGoButKeepsTheEarlierChoice)
{
    BancGestes banc;
    VueToile& toile = *banc.toile;
    const auto a = banc.poser(Genre::cadre, {50, 50}, {100, 100});
    const auto b = banc.poser(Genre::cadre, {150, 50}, {200, 100});
    const auto c = banc.poser(Genre::ligne, {250, 80}, {300, 80});  // flat: touching counts
    toile.objets().synchroniserCalques();
    banc.atelier.setOutil(Outil::selection);
    // b is chosen before the band starts, and the band then passes over it: being touched must not
    // let it go.
    toile.edition().definirIdsSelection({b.id});
    toile.edition().mettreAJourSelection();

    banc.touches = Qt::ShiftModifier;
    banc.presser({20, 20});
    banc.glisser({260, 90});
    // The earlier choice comes first, then the objects the band touches in their order in the
    // drawing. The band covers x 20 to 260 and y 20 to 90, so it reaches the line, which starts at
    // x 250.
    EXPECT_EQ(toile.edition().idsSelection(), (QList<QUuid>{b.id, a.id, c.id}));
    const QPainterPath& contour = toile.objets().contourSelection()->forme()->chemin;  // the band drawn last
    // A rectangle added to a QPainterPath takes five elements, the last one closing it on the
    // first. Counted from the end, the fifth is therefore the corner where the band began and the
    // third is the opposite one.
    EXPECT_EQ(QPointF(contour.elementAt(contour.elementCount() - 5)), QPointF(20, 20));
    EXPECT_EQ(QPointF(contour.elementAt(contour.elementCount() - 3)), QPointF(260, 90));
    banc.glisser({60, 60});  // back: c and then a no longer touched, b stays
    EXPECT_EQ(toile.edition().idsSelection(), (QList<QUuid>{b.id, a.id}));
    banc.glisser({30, 30});
    EXPECT_EQ(toile.edition().idsSelection(), QList<QUuid>{b.id});
    banc.relacher({30, 30});
    EXPECT_FALSE(banc.annulations.peutAnnuler());
}

TEST(GestesToile, TheSpaceBarPansTheViewByThePointer)
{
    // At zoom 2 this drawing is far larger than the view, so there is room to scroll in both
    // directions.
    BancGestes banc(3000, 2000);
    banc.defilement->zoomer(2, false, true);
    banc.atelier.setOutil(Outil::pinceau);
    QTest::keyPress(banc.toile.get(), Qt::Key_Space);
    const QPointF origine = banc.defilement->origine();
    const QPointF ecran(500, 400);
    // The events are given in points of the view, because the drawing slides during a pan and a
    // point of the drawing would not stay at the same place on screen.
    const auto envoyer = [&](QEvent::Type type, QPointF local, Qt::MouseButton bouton, Qt::MouseButtons boutons) {
        QMouseEvent e(type, local, banc.toile->mapToGlobal(local), bouton, boutons, {});
        QApplication::sendEvent(banc.toile.get(), &e);
    };
    envoyer(QEvent::MouseButtonPress, ecran, Qt::LeftButton, Qt::LeftButton);
    EXPECT_EQ(banc.toile->cursor().shape(), Qt::ClosedHandCursor);
    // 100 points right and 40 down at zoom 2: the drawing follows the pointer.
    envoyer(QEvent::MouseMove, ecran + QPointF(100, 40), Qt::NoButton, Qt::LeftButton);
    // On the drawing the move is half as long: 100 / 2 = 50 and 40 / 2 = 20. Dragging right shows
    // more of the left, so x falls; dragging down shows more of the top, and since y runs up, y
    // grows.
    EXPECT_EQ(banc.defilement->origine(), origine + QPointF(-50, 20));
    envoyer(QEvent::MouseButtonRelease, ecran + QPointF(100, 40), Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(banc.toile->cursor().shape(), Qt::OpenHandCursor);
    // Let go of the space bar during a pan: its end shows the tool's cursor.
    envoyer(QEvent::MouseButtonPress, ecran, Qt::LeftButton, Qt::LeftButton);
    QTest::keyRelease(banc.toile.get(), Qt::Key_Space);
    envoyer(QEvent::MouseButtonRelease, ecran, Qt::LeftButton, Qt::NoButton);
    EXPECT_NE(banc.toile->cursor().shape(), Qt::OpenHandCursor);
    EXPECT_TRUE(banc.pravik.elements.empty());  // the brush did not paint
}

TEST(GestesToile, TheColourPickerTakesTheColourSeenAndRecoloursTheChoice)
{
    BancGestes banc;
    VueToile& toile = *banc.toile;
    auto fond = banc.poser(Genre::cache, {0, 0}, {100, 100});
    fond.couleur = moteur::Teinte(0.2, 0.4, 0.6, 1);
    banc.pravik.remplacer(fond);
    const auto cadre = banc.poser(Genre::cadre, {300, 300}, {350, 350});
    toile.objets().synchroniserCalques();
    banc.atelier.setOutil(Outil::pipette);
    // The expected colour is read from the drawing as it appears at the point clicked, not from
    // the value given to the object.
    const auto vue = *banc.pravik.couleurVisible({50, 50});

    // Nothing chosen: only the current colour changes.
    banc.cliquer({50, 50});
    EXPECT_EQ(banc.atelier.couleur(), vue);
    EXPECT_FALSE(banc.annulations.peutAnnuler());
    // Outside the drawing: nothing.
    banc.atelier.setCouleur(moteur::Teinte::rouge());
    banc.cliquer({-20, 50});
    EXPECT_EQ(banc.atelier.couleur(), moteur::Teinte::rouge());

    // With a chosen object: recoloured as "Couleur"; picks less than 1.2 s
    // apart make one step, a later one another.
    toile.edition().definirIdsSelection({cadre.id});
    toile.edition().mettreAJourSelection();
    banc.cliquer({50, 50});
    EXPECT_EQ(banc.pravik.objet(cadre.id)->couleur, vue);
    EXPECT_EQ(banc.annulations.nomAnnulation(), "Couleur");
    banc.horloge.advance(1);
    banc.cliquer({450, 350});  // the white sheet
    banc.horloge.advance(1.2);
    banc.cliquer({50, 50});
    // The picks fall at 0, 1 and 2.2 s. The first two are 1 s apart and make one step; the third
    // comes 1.2 s later, which is no longer less than the limit, and makes its own. The first undo
    // thus returns to the white of the second pick, and the next one to the original colour.
    banc.annulations.annuler();
    EXPECT_EQ(banc.pravik.objet(cadre.id)->couleur, moteur::Teinte(1, 1, 1, 1));
    banc.annulations.annuler();
    EXPECT_EQ(banc.pravik.objet(cadre.id)->couleur, cadre.couleur);
    EXPECT_FALSE(banc.annulations.peutAnnuler());
}

TEST(GestesToile, AMovedLayerKeepsItsPictureUnlessItShowsWhatIsBeneath)
{
    BancGestes banc;
    VueToile& toile = *banc.toile;
    const auto cadre = banc.poser(Genre::cadre, {50, 50}, {100, 100});
    const auto flou = banc.poser(Genre::flou, {200, 50}, {260, 100});
    toile.objets().synchroniserCalques();
    banc.atelier.setOutil(Outil::selection);
    const auto& calques = toile.objets().calquesObjets();
    // The cache key of a Qt image changes when its content is replaced or altered, so an equal key
    // means that the layer was moved without being painted again.
    const auto image = [&](const Objet& o) { return calques.at(o.id)->couche()->contenu().cacheKey(); };
    const auto avantCadre = image(cadre), avantFlou = image(flou);
    banc.tirer(cadre.a, cadre.a + QPointF(30, 10));
    // The blur is pressed inside its box and moved up by 45. It shows what lies beneath it, so its
    // picture has to be made again at the new place.
    banc.tirer({230, 75}, {230, 120});
    EXPECT_EQ(image(cadre), avantCadre);
    EXPECT_NE(image(flou), avantFlou);
    // Keeping the picture is not enough: the layer must also have followed the object to its new
    // area.
    EXPECT_EQ(toile.objets().calquesObjets().at(cadre.id)->couche()->cadre(),
              moteur::Rendu::zone(*banc.pravik.objet(cadre.id)));
}

// Qt merges the pointer moves queued while the program is busy unless told
// not to: while any canvas shows it is told not to, and its own setting comes
// back once the last canvas is hidden or gone.
TEST(GestesToile, EveryPointerPositionIsKeptWhileACanvasShows)
{
    const auto fusionne = [] { return QCoreApplication::testAttribute(Qt::AA_CompressHighFrequencyEvents); };
    // The setting belongs to the whole program, so it is put to a known value before any canvas
    // exists. This is the value expected back at the end.
    QCoreApplication::setAttribute(Qt::AA_CompressHighFrequencyEvents, true);
    Banc banc;
    VueToile& premiere = banc.creer();
    // Held by a pointer so that it can be destroyed during the test while the first canvas lives
    // on.
    auto seconde = std::make_unique<VueToile>(banc.pravik, banc.atelier);
    EXPECT_TRUE(fusionne()) << "aucune toile ne se montre encore";
    premiere.show();
    seconde->show();
    EXPECT_FALSE(fusionne());
    premiere.hide();
    EXPECT_FALSE(fusionne()) << "une toile se montre encore";
    premiere.show();
    // Destroyed while still shown, without being hidden first. It must stop counting all the same,
    // or the setting would not come back when the first canvas is hidden.
    seconde.reset();
    EXPECT_FALSE(fusionne()) << "une toile se montre encore";
    premiere.hide();
    EXPECT_TRUE(fusionne());
}

/*
 * Checks how the canvas outlines chosen objects, places their handles and finds what lies under a
 * point. Most tests put objects in a drawing, build the canvas over it, then set the chosen
 * identifiers. A refresh turns those identifiers into outline and handle shapes and publishes the
 * first object and the count to the workshop object. Hit tests read the same choice and drawing.
 * The zoom is shared state: outline sizes and hit distances are fixed in screen points, so in
 * drawing units they are divided by it.
 */
#include <gtest/gtest.h>

#include "Banc.h"

using namespace pravik;
using moteur::Genre;
using moteur::Objet;

namespace {

// The number of closed sub-paths (rectangles, circles) of a shape.
int figures(const moteur::Couche& couche)
{
    const QPainterPath& chemin = couche.forme()->chemin;
    int n = 0;
    // A rectangle or an ellipse added to a QPainterPath starts with exactly one move, so counting
    // moves counts figures however many lines or curves follow. An empty path gives 0.
    for (int i = 0; i < chemin.elementCount(); ++i)
        n += chemin.elementAt(i).isMoveTo();
    return n;
}

}  // namespace

TEST(SelectionToile, HandlesAreNumberedCounterClockwiseFromTheBottomLeft)
{
    // The corners are given in reverse, yet handle 0 is at (10, 10): numbering follows the
    // normalised box, not the order of drawing. Even numbers are corners, odd ones the middles of
    // sides, and y grows upwards.
    const auto cadre = Objet::creer(Genre::cadre, {30, 20}, {10, 10}, moteur::Teinte::noir(), 3, 32);
    EXPECT_EQ(EditionToile::pointsPoignees(cadre),
              (std::vector<QPointF>{{10, 10}, {20, 10}, {30, 10}, {30, 15}, {30, 20}, {20, 20}, {10, 20}, {10, 15}}));
    auto ligne = Objet::creer(Genre::ligne, {0, 0}, {100, 0}, moteur::Teinte::noir(), 3, 32);
    EXPECT_EQ(EditionToile::pointsPoignees(ligne), (std::vector<QPointF>{{0, 0}, {100, 0}, {50, 0}}));
    ligne.controle = QPointF(50, 80);  // the third handle lies on the curve, not on the control point
    // A quadratic curve at its middle is a quarter of each end plus half the control point: y =
    // 0.25 * 0 + 0.5 * 80 + 0.25 * 0 = 40.
    EXPECT_EQ(EditionToile::pointsPoignees(ligne)[2], QPointF(50, 40));
    EXPECT_TRUE(EditionToile::pointsPoignees(Objet::creer(Genre::texte, {}, {}, {}, 1, 32)).empty());
    EXPECT_TRUE(EditionToile::pointsPoignees(Objet::creer(Genre::numero, {}, {}, {}, 1, 32)).empty());
}

TEST(SelectionToile, OutlineHandlesAndPublicationFollowTheChoice)
{
    Banc banc;
    const auto ligne = banc.poser(Genre::ligne, {10, 10}, {100, 10});
    const auto cadre = banc.poser(Genre::cadre, {10, 20}, {30, 60});
    auto texte = moteur::Objet::creer(Genre::texte, {50, 200}, {50, 200}, moteur::Teinte::noir(), 1, 32);
    texte.texte = "Bonjour";
    banc.pravik.elements.emplace_back(texte);
    VueToile& toile = banc.creer();

    // Nothing chosen.
    EXPECT_TRUE(toile.objets().contourSelection()->forme()->chemin.isEmpty());
    EXPECT_TRUE(toile.objets().poignees()->forme()->chemin.isEmpty());
    EXPECT_FALSE(banc.atelier.selection());
    EXPECT_EQ(banc.atelier.nombreChoisis(), 0);

    // One line: no rectangle, three handles.
    toile.edition().definirIdsSelection({ligne.id});
    // Setting the identifiers is followed by this call, which brings the outline, the handles and
    // the published choice up to date before they are read.
    toile.edition().mettreAJourSelection();
    EXPECT_TRUE(toile.objets().contourSelection()->forme()->chemin.isEmpty());
    EXPECT_EQ(figures(*toile.objets().poignees()), 3);
    EXPECT_EQ(banc.atelier.selection(), ligne);

    // One text: a rectangle 3 screen points outside its zone, no handles.
    toile.edition().definirIdsSelection({texte.id});
    toile.edition().mettreAJourSelection();
    EXPECT_EQ(figures(*toile.objets().contourSelection()), 1);
    EXPECT_EQ(figures(*toile.objets().poignees()), 0);
    EXPECT_EQ(toile.edition().poigneeSous(QPointF(50, 200)), std::nullopt);

    // At zoom 2, one frame: sizes halve in drawing units.
    toile.objets().setZoom(2);
    toile.edition().definirIdsSelection({cadre.id});
    toile.edition().mettreAJourSelection();
    const auto& contour = *toile.objets().contourSelection()->forme();
    // Screen sizes divided by the zoom of 2: a stroke of 1.5 gives 0.75, and dashes of 5 and 4
    // give 2.5 and 2.
    EXPECT_EQ(contour.trait->largeur, 0.75);
    EXPECT_EQ(contour.trait->tirets, (std::vector<double>{2.5, 2}));
    // The margin of 3 screen points is 1.5 here: 10 - 1.5 = 8.5 and 20 - 1.5 = 18.5, while the 20
    // by 40 frame grows by 3 each way.
    EXPECT_EQ(contour.chemin.boundingRect(), QRectF(8.5, 18.5, 23, 43));
    EXPECT_EQ(figures(*toile.objets().poignees()), 8);
    // Handles are centred on the frame itself, not on its outline. Each reaches 4.5 / 2 = 2.25
    // beyond its centre, so the left edge is 10 - 2.25 = 7.75 and the width 20 + 4.5 = 24.5.
    EXPECT_EQ(toile.objets().poignees()->forme()->chemin.boundingRect(), QRectF(7.75, 17.75, 24.5, 44.5));

    // Shift-adding keeps the first as the one shown and counts one more; two
    // chosen show two outlines and no handles.
    toile.edition().basculerChoix(ligne.id);
    EXPECT_EQ(banc.atelier.selection(), cadre);
    EXPECT_EQ(banc.atelier.nombreChoisis(), 2);
    EXPECT_EQ(figures(*toile.objets().contourSelection()), 2);
    EXPECT_EQ(figures(*toile.objets().poignees()), 0);
    // This point is the frame's own corner, handle 0 were the frame chosen alone.
    EXPECT_EQ(toile.edition().poigneeSous(QPointF(10, 20)), std::nullopt);
    // Toggling the first off and on moves it to the end.
    toile.edition().basculerChoix(cadre.id);
    toile.edition().basculerChoix(cadre.id);
    EXPECT_EQ(toile.edition().idsSelection(), (QList<QUuid>{ligne.id, cadre.id}));
    EXPECT_EQ(banc.atelier.selection(), ligne);

    // An identifier whose object is gone (not yet pruned) adds nothing and is not counted.
    banc.pravik.elements.erase(banc.pravik.elements.begin());
    toile.edition().mettreAJourSelection();
    EXPECT_EQ(banc.atelier.nombreChoisis(), 1);
    EXPECT_EQ(figures(*toile.objets().contourSelection()), 1);
}

TEST(SelectionToile, HandleHitsAreWithinEightScreenPointsLowestNumberFirst)
{
    Banc banc;
    const auto petit = banc.poser(Genre::cadre, {100, 100}, {104, 104});
    VueToile& toile = banc.creer();
    toile.edition().definirIdsSelection({petit.id});
    toile.edition().mettreAJourSelection();
    struct Cas {
        double zoom;
        QPointF point;
        std::optional<int> poignee;
    };
    // Distance is straight-line, not per axis: (109, 109) is about 7.1 from handle 4 at (104, 104)
    // but 8.6 from handle 3 at (104, 102), which a per-axis test would have accepted first. The
    // limit is inclusive and equals 8 / zoom.
    const Cas cas[] = {
        {1, {100, 100}, 0},      // overlapping handles: the lowest number
        {1, {109, 109}, 4},      // near the far corner only
        {1, {92, 100}, 0},       // exactly 8 points away
        {1, {91.9, 100}, std::nullopt},
        {2, {96, 100}, 0},       // 4 drawing units at zoom 2
        {2, {95.9, 100}, std::nullopt},
        {0.5, {84.1, 100}, 0},   // 16 units at zoom 0.5
    };
    for (const auto& c : cas) {
        toile.objets().setZoom(c.zoom);
        EXPECT_EQ(toile.edition().poigneeSous(c.point), c.poignee) << "zoom " << c.zoom << " at " << c.point.x();
    }
}

TEST(SelectionToile, TheTopmostObjectUnderThePointIsFound)
{
    Banc banc;
    // Order of placing is order of stacking: the filled frame lies lowest and the text, added
    // last, is the topmost object.
    const auto plein = banc.poser(Genre::cadre, {0, 0}, {200, 200}, 2, true);
    const auto vide = banc.poser(Genre::cadre, {50, 50}, {150, 150}, 2, false);
    const auto ligne = banc.poser(Genre::ligne, {0, 100}, {200, 100}, 2);
    auto texte = moteur::Objet::creer(Genre::texte, {40, 60}, {40, 60}, moteur::Teinte::noir(), 1, 32);
    texte.texte = "Texte";
    banc.pravik.elements.emplace_back(texte);
    banc.calque();  // a paint layer on top hides nothing
    VueToile& toile = banc.creer();

    struct Cas {
        const char* quoi;
        double zoom;
        QPointF point;
        // Left empty, an object of whatever kind may answer.
        std::optional<Genre> genre;
        std::optional<QUuid> attendu;
    };
    // A line is hit within 6 / zoom plus its thickness of 2. That gives 8 at zoom 1, 3.5 at zoom 4
    // (so 3.6 misses) and 14 at zoom 0.5 (so 13.9 hits). Only the tolerance scales; the thickness
    // is already in drawing units.
    const Cas cas[] = {
        {"on the line, over both frames: the topmost", 1, {120, 100}, {}, ligne.id},
        {"thin line: within tolerance plus thickness", 1, {120, 107.9}, {}, ligne.id},
        {"just beyond it: the filled frame beneath", 1, {120, 108.1}, {}, plein.id},
        {"inside the unfilled frame, far from its border", 1, {100, 130}, {}, plein.id},
        {"on the unfilled frame's border", 1, {100, 150}, {}, vide.id},
        {"a kind asked for passes over others on top", 1, {52, 100}, Genre::cadre, vide.id},
        {"the text over the frame's border", 1, {45, 55}, {}, texte.id},
        {"the frame under the text", 1, {45, 55}, Genre::cadre, vide.id},
        {"tolerance shrinks with zoom", 4, {120, 103.6}, {}, plein.id},
        {"tolerance grows when zoomed out", 0.5, {120, 113.9}, {}, ligne.id},
        {"outside everything", 1, {300, 290}, {}, std::nullopt},
    };
    for (const auto& c : cas) {
        toile.objets().setZoom(c.zoom);
        const auto trouve = toile.edition().objetSous(c.point, c.genre);
        EXPECT_EQ(trouve ? std::optional<QUuid>(trouve->id) : std::nullopt, c.attendu) << c.quoi;
    }
    // The same border point finds this frame in the table above, so only the kind asked for makes
    // it fail here.
    EXPECT_FALSE(EditionToile::objetTouche(vide, Genre::ellipse, QPointF(100, 150), 6));
}

// The keys of the canvas, sent as a user types them to the real widget: the
// arrows nudge the chosen objects, Delete removes them, Escape lets them go,
// a tool's letter chooses it, the space bar holds the hand; every other key
// goes on to the parent widget.
#include <gtest/gtest.h>

#include <QKeyEvent>
#include <QTest>

#include "Banc.h"
#include "Pravik/PravikToile/annulation/Annulations.h"

using namespace pravik;
using moteur::Genre;
using moteur::Objet;

namespace {

// The canvas's parent: records the keys that the canvas passed on, the
// modifier keys themselves aside.
class Temoin : public QWidget {
public:
    std::vector<int> recues;

protected:
    void keyPressEvent(QKeyEvent* evenement) override
    {
        const int touche = evenement->key();
        if (touche != Qt::Key_Shift && touche != Qt::Key_Control && touche != Qt::Key_Alt && touche != Qt::Key_Meta)
            recues.push_back(touche);
    }
};

// A canvas on a 400 by 300 drawing, inside a parent that sees the keys passed on.
struct BancClavier : Banc {
    BancClavier()
    {
        cadre = poser(Genre::cadre, {20, 20}, {80, 60});
        ellipse = poser(Genre::ellipse, {150, 40}, {220, 100});
        for (int n = 1; n <= 3; ++n) {
            Objet o = Objet::creer(Genre::numero, {40.0 + 60 * n, 200}, {40.0 + 60 * n, 200}, moteur::Teinte::noir(),
                                   4, 32);
            o.numero = n;
            pravik.elements.emplace_back(o);
            numeros.push_back(o);
        }
        vue = &creer();
        vue->historique().setAnnulations(&annulations);
        vue->setParent(&temoin);
        vue->resize(400, 300);
        vue->placer({0, 0}, 1);
    }
    ~BancClavier() { toile.reset(); }  // before its parent goes

    void choisir(const QList<QUuid>& ids)
    {
        vue->edition().definirIdsSelection(ids);
        vue->edition().mettreAJourSelection();
    }
    void taper(Qt::Key touche, Qt::KeyboardModifiers modificateurs = Qt::NoModifier)
    {
        QTest::keyClick(vue, touche, modificateurs);
    }
    // A key held down: the window system repeats its press.
    void repeter(Qt::Key touche)
    {
        QKeyEvent repetition(QEvent::KeyPress, touche, Qt::NoModifier, QString(), true);
        QApplication::sendEvent(vue, &repetition);
    }
    int etapes()
    {
        int n = 0;
        for (; annulations.peutAnnuler(); ++n)
            annulations.annuler();
        return n;
    }

    Annulations annulations;
    Objet cadre, ellipse;
    std::vector<Objet> numeros;
    Temoin temoin;
    VueToile* vue = nullptr;
};

Objet place(Objet o, QPointF a, QPointF b)
{
    o.a = a;
    o.b = b;
    return o;
}

Objet numero(Objet o, int n)
{
    o.numero = n;
    return o;
}

// The drawing that holds exactly `objets`, bottom first.
Photo attendu(const std::vector<Objet>& objets)
{
    moteur::Pravik p(400, 300, moteur::Fond::blanc, 1);
    for (const Objet& o : objets)
        p.elements.emplace_back(o);
    return photo(p);
}

}  // namespace

TEST(ClavierToile, ATypedSessionIsUndoneAndRedoneStepByStep)
{
    BancClavier banc;
    const Objet& c = banc.cadre;
    const auto& n = banc.numeros;
    struct Etape {
        const char* nom;  // the undo step it makes; none: no step
        std::function<void()> taper;
        std::vector<Objet> apres;
    };
    const std::vector<Etape> etapes{
        {"Déplacer",
         [&] {
             banc.choisir({c.id});
             for (int i = 0; i < 3; ++i) {
                 banc.taper(Qt::Key_Right);
                 banc.horloge.advance(0.2);
             }
         },
         {place(c, {23, 20}, {83, 60}), banc.ellipse, n[0], n[1], n[2]}},
        {"Déplacer",
         [&] {
             banc.horloge.advance(1.5);  // a new series
             banc.taper(Qt::Key_Up, Qt::ShiftModifier);
             banc.taper(Qt::Key_Up, Qt::ShiftModifier);
             banc.taper(Qt::Key_Down, Qt::AltModifier);  // another modifier: one pixel
             banc.taper(Qt::Key_Left, Qt::ControlModifier);
         },
         {place(c, {22, 39}, {82, 79}), banc.ellipse, n[0], n[1], n[2]}},
        {"Supprimer",
         [&] {
             banc.choisir({banc.ellipse.id, n[1].id});
             banc.taper(Qt::Key_Delete);
         },
         {place(c, {22, 39}, {82, 79}), n[0], numero(n[2], 2)}},
        {"Supprimer",
         [&] {
             banc.choisir({n[0].id});
             banc.taper(Qt::Key_Backspace);
         },
         {place(c, {22, 39}, {82, 79}), numero(n[2], 1)}},
        {nullptr,
         [&] {
             banc.choisir({c.id});
             banc.taper(Qt::Key_Escape);
             EXPECT_TRUE(banc.vue->edition().idsSelection().isEmpty());
             EXPECT_EQ(banc.atelier.nombreChoisis(), 0);
             banc.taper(Qt::Key_R);
             EXPECT_EQ(banc.atelier.outil(), Outil::cadre);
             banc.taper(Qt::Key_V);
             EXPECT_EQ(banc.atelier.outil(), Outil::selection);
         },
         {place(c, {22, 39}, {82, 79}), numero(n[2], 1)}},
    };

    std::vector<Photo> photos{attendu({c, banc.ellipse, n[0], n[1], n[2]})};
    ASSERT_TRUE(photo(banc.pravik) == photos[0]);
    std::vector<const char*> noms;
    for (const auto& etape : etapes) {
        const bool avant = banc.annulations.peutAnnuler();
        const QString nomAvant = banc.annulations.nomAnnulation();
        etape.taper();
        finDuTour();
        photos.push_back(attendu(etape.apres));
        EXPECT_TRUE(photo(banc.pravik) == photos.back()) << "after " << photos.size() - 1 << " steps";
        EXPECT_EQ(banc.enfants(), banc.attendus());
        if (etape.nom) {
            EXPECT_EQ(banc.annulations.nomAnnulation(), etape.nom);
            noms.push_back(etape.nom);
        } else {
            EXPECT_EQ(banc.annulations.peutAnnuler(), avant);
            EXPECT_EQ(banc.annulations.nomAnnulation(), nomAvant);
        }
    }
    // Each undo goes back one typed step, and each redo forth again; the
    // last typing made no step and is not among them.
    const std::vector<Photo> marques(photos.begin(), photos.begin() + std::ptrdiff_t(noms.size() + 1));
    for (std::size_t i = noms.size(); i-- > 0;) {
        banc.annulations.annuler();
        EXPECT_TRUE(photo(banc.pravik) == marques[i]) << "undo of " << noms[i];
        EXPECT_EQ(banc.enfants(), banc.attendus());
    }
    EXPECT_FALSE(banc.annulations.peutAnnuler());
    for (std::size_t i = 0; i < noms.size(); ++i) {
        banc.annulations.retablir();
        EXPECT_TRUE(photo(banc.pravik) == marques[i + 1]) << "redo of " << noms[i];
    }
    EXPECT_TRUE(banc.temoin.recues.empty());
}

TEST(ClavierToile, NudgesMergeWhileEachFollowsThePreviousWithinTheMergeDelay)
{
    struct Cas {
        const char* quoi;
        std::vector<double> ecarts;  // seconds before each nudge after the first
        int etapes;
    };
    const Cas cas[] = {
        {"quick repeats", {0.03, 0.03, 0.03}, 1},
        {"each 1.1 s after the previous, 2.2 s in all", {1.1, 1.1}, 1},
        {"just under the delay", {1.199}, 1},
        {"exactly the delay", {1.2}, 2},
        {"a pause in the middle", {0.1, 1.5, 0.1}, 2},
    };
    for (const auto& k : cas) {
        BancClavier banc;
        banc.choisir({banc.cadre.id});
        const Photo depart = photo(banc.pravik);
        banc.taper(Qt::Key_Up);
        for (double ecart : k.ecarts) {
            banc.horloge.advance(ecart);
            finDuTour();
            banc.repeter(Qt::Key_Up);
        }
        finDuTour();
        const double dy = 1.0 + double(k.ecarts.size());
        EXPECT_EQ(banc.pravik.objet(banc.cadre.id)->a, QPointF(20, 20 + dy)) << k.quoi;
        EXPECT_EQ(banc.etapes(), k.etapes) << k.quoi;
        EXPECT_TRUE(photo(banc.pravik) == depart) << k.quoi;
    }

    // An undo ends the series: the next nudge is a step of its own.
    BancClavier banc;
    banc.choisir({banc.cadre.id});
    banc.taper(Qt::Key_Up);
    finDuTour();
    banc.annulations.annuler();
    banc.horloge.advance(0.1);
    banc.taper(Qt::Key_Up);
    finDuTour();
    banc.annulations.annuler();
    EXPECT_EQ(banc.pravik.objet(banc.cadre.id)->a, QPointF(20, 20));
}

TEST(ClavierToile, KeysTheCanvasDoesNotTakeGoOnToItsParent)
{
    BancClavier banc;
    const Photo depart = photo(banc.pravik);
    // Nothing chosen: the arrows, Delete and Escape are not the canvas's.
    for (Qt::Key touche : {Qt::Key_Left, Qt::Key_Up, Qt::Key_Delete, Qt::Key_Backspace, Qt::Key_Escape})
        banc.taper(touche);
    EXPECT_EQ(banc.temoin.recues,
              (std::vector<int>{Qt::Key_Left, Qt::Key_Up, Qt::Key_Delete, Qt::Key_Backspace, Qt::Key_Escape}));
    EXPECT_TRUE(photo(banc.pravik) == depart);

    // A letter with a modifier, or one that is no tool's, goes on too.
    banc.temoin.recues.clear();
    banc.atelier.choisirOutil(Outil::selection);
    banc.taper(Qt::Key_B, Qt::ShiftModifier);
    banc.taper(Qt::Key_B, Qt::ControlModifier);
    banc.taper(Qt::Key_B, Qt::AltModifier);
    banc.taper(Qt::Key_B, Qt::MetaModifier);
    banc.taper(Qt::Key_X);
    banc.taper(Qt::Key_F5);
    EXPECT_EQ(banc.temoin.recues, (std::vector<int>{Qt::Key_B, Qt::Key_B, Qt::Key_B, Qt::Key_B, Qt::Key_X, Qt::Key_F5}));
    EXPECT_EQ(banc.atelier.outil(), Outil::selection);
    EXPECT_FALSE(banc.annulations.peutAnnuler());
}

TEST(ClavierToile, EachToolLetterChoosesItsTool)
{
    BancClavier banc;
    const std::pair<Qt::Key, Outil> lettres[] = {
        {Qt::Key_V, Outil::selection}, {Qt::Key_M, Outil::zone},       {Qt::Key_Q, Outil::lasso},
        {Qt::Key_W, Outil::baguette},  {Qt::Key_B, Outil::pinceau},    {Qt::Key_E, Outil::gomme},
        {Qt::Key_G, Outil::pot},       {Qt::Key_I, Outil::pipette},    {Qt::Key_J, Outil::correcteur},
        {Qt::Key_L, Outil::ligne},     {Qt::Key_A, Outil::fleche},     {Qt::Key_R, Outil::cadre},
        {Qt::Key_O, Outil::ellipse},   {Qt::Key_T, Outil::texte},      {Qt::Key_H, Outil::surligneur},
        {Qt::Key_N, Outil::numero},    {Qt::Key_S, Outil::tampon},     {Qt::Key_F, Outil::flou},
        {Qt::Key_P, Outil::pixels},    {Qt::Key_K, Outil::cache},
    };
    for (const auto& [touche, outil] : lettres) {
        banc.taper(touche);
        EXPECT_EQ(banc.atelier.outil(), outil) << QKeySequence(touche).toString().toStdString();
    }
    EXPECT_TRUE(banc.temoin.recues.empty());

    // Caps Lock types the letter in upper case, without Shift: still the brush.
    QTest::sendKeyEvent(QTest::Click, banc.vue, Qt::Key_B, QStringLiteral("B"), Qt::NoModifier);
    EXPECT_EQ(banc.atelier.outil(), Outil::pinceau);

    // A paint tool lets the chosen objects go; an object tool keeps them.
    banc.choisir({banc.cadre.id});
    banc.taper(Qt::Key_R);
    EXPECT_EQ(banc.vue->edition().idsSelection(), QList<QUuid>{banc.cadre.id});
    banc.taper(Qt::Key_E);
    EXPECT_TRUE(banc.vue->edition().idsSelection().isEmpty());
    EXPECT_EQ(banc.atelier.nombreChoisis(), 0);
}

TEST(ClavierToile, DeletingNoNumberLeavesTheNumbersAsTheyAre)
{
    BancClavier banc;
    // Numbers 1, 3 and 4: a gap that only the deletion of a number closes.
    for (auto [i, n] : {std::pair{1, 3}, {2, 4}})
        banc.pravik.remplacer(numero(banc.numeros[std::size_t(i)], n));
    banc.choisir({banc.cadre.id});
    banc.taper(Qt::Key_Delete);
    EXPECT_FALSE(banc.pravik.objet(banc.cadre.id));
    for (auto [i, n] : {std::pair{0, 1}, {1, 3}, {2, 4}})
        EXPECT_EQ(banc.pravik.objet(banc.numeros[std::size_t(i)].id)->numero, n);
}

TEST(ClavierToile, TheCursorFollowsTheToolTheZoomAndTheSpaceBar)
{
    BancClavier banc;
    VueToile& toile = *banc.vue;
    const auto anneau = [&] {
        return toile.cursor().shape() == Qt::BitmapCursor ? toile.cursor().pixmap().deviceIndependentSize().width()
                                                          : 0.0;
    };
    // Hovering moves the system's pointer: the window must be on screen.
    banc.temoin.resize(500, 300);
    banc.temoin.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&banc.temoin));
    const auto survoler = [&](QPoint point) { QTest::mouseMove(&toile, point); };
    banc.atelier.setTaillePinceau(4);
    banc.taper(Qt::Key_B);
    survoler({200, 150});  // over the drawing
    EXPECT_EQ(toile.cursor().shape(), Qt::CrossCursor);  // a ring of 4 points is too small
    toile.objets().setZoom(2);
    EXPECT_EQ(anneau(), 12);  // 8 points, 4 more for the image

    // Around the drawing, the arrow.
    toile.resize(500, 300);
    survoler({450, 150});
    EXPECT_EQ(toile.cursor().shape(), Qt::ArrowCursor);
    survoler({200, 150});
    EXPECT_EQ(anneau(), 12);

    // The ring follows the brush size at once.
    banc.atelier.setTaillePinceau(10);
    EXPECT_EQ(anneau(), 24);

    // The space bar: the open hand while held, repeats change nothing, and
    // the ring again, rebuilt, at its release.
    banc.atelier.setTaillePinceau(8);
    QTest::keyPress(&toile, Qt::Key_Space);
    EXPECT_TRUE(toile.gestes().espace());
    EXPECT_EQ(toile.cursor().shape(), Qt::OpenHandCursor);
    QKeyEvent relacheRepetee(QEvent::KeyRelease, Qt::Key_Space, Qt::NoModifier, QString(), true);
    QApplication::sendEvent(&toile, &relacheRepetee);
    banc.repeter(Qt::Key_Space);
    survoler({202, 150});
    EXPECT_TRUE(toile.gestes().espace());
    EXPECT_EQ(toile.cursor().shape(), Qt::OpenHandCursor);
    QTest::keyRelease(&toile, Qt::Key_Space);
    EXPECT_FALSE(toile.gestes().espace());
    EXPECT_EQ(anneau(), 20);

    // A tool chosen by its letter shows its cursor at once.
    banc.taper(Qt::Key_T);
    EXPECT_EQ(toile.cursor().shape(), Qt::IBeamCursor);
    banc.taper(Qt::Key_V);
    EXPECT_EQ(toile.cursor().shape(), Qt::ArrowCursor);
    banc.taper(Qt::Key_L);
    EXPECT_EQ(toile.cursor().shape(), Qt::CrossCursor);
    EXPECT_TRUE(banc.temoin.recues.empty());
}

TEST(ClavierToile, LosingTheFocusLetsGoOfTheSpaceBar)
{
    BancClavier banc;
    banc.temoin.show();
    banc.vue->setFocus();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&banc.temoin));
    QTest::keyPress(banc.vue, Qt::Key_Space);
    ASSERT_TRUE(banc.vue->gestes().espace());
    banc.vue->clearFocus();
    EXPECT_FALSE(banc.vue->gestes().espace());
    EXPECT_NE(banc.vue->cursor().shape(), Qt::OpenHandCursor);
}

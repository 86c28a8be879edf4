// The menu bar of every window: each item with its text and shortcut, acting
// on the document window in front when it is chosen, whichever window's bar
// holds it.
#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QMenuBar>
#include <QMimeData>
#include <QPainterPath>
#include <QtTest/QTest>
#include <gtest/gtest.h>

#include <array>
#include <functional>

#include "InterfaceTest.h"
#include "engine/calques/CalquePeinture.h"
#include "TrouverItem.h"
#include "Pravik/accueil/Accueil.h"
#include "Pravik/documents/DocumentPravik.h"
#include "Pravik/documents/Editeur.h"
#include "Pravik/fenetre/BarreMenus.h"
#include "Pravik/fenetre/FenetreDocument.h"
#include "Pravik/menus/CommandesApp.h"
#include "Pravik/PravikToile/outils/Atelier.h"
#include "engine/raster/Raster.h"
#include "Pravik/PravikToile/toile/DefilementToile.h"
#include "Pravik/PravikToile/toile/VueToile.h"

using namespace pravik;

namespace {

// One expected entry, found by menu and title. An empty `touches` is a claim too: it is compared
// with the action's shortcut, so such an item must have none.
struct Item {
    const char* menu;
    const char* titre;
    QKeySequence touches;
};

// Every item, in its menu, with its text and shortcut; the document's usual
// commands take the desktop's standard keys, and Save As its own on every
// desktop (Qt knows it only on a few).
std::vector<Item> items()
{
    // These titles are the ones shown with nothing chosen, the layers hidden and the column
    // visible. An object chosen turns "Copier l'image" into "Copier", and a hidden column turns
    // "Masquer la colonne" into "Afficher la colonne", so a test that looks items up from here
    // must first put the front window in that state.
    return {
        {"Fichier", "Nouveau…", QKeySequence(QKeySequence::New)},
        {"Fichier", "Nouveau (même taille)", QKeySequence(QStringLiteral("Ctrl+Alt+N"))},
        {"Fichier", "Ouvrir…", QKeySequence(QKeySequence::Open)},
        {"Fichier", "Nouvelle capture (Ctrl+Maj+2)", QKeySequence()},
        {"Fichier", "Fermer", QKeySequence(QKeySequence::Close)},
        {"Fichier", "Enregistrer", QKeySequence(QKeySequence::Save)},
        {"Fichier", "Enregistrer sous…", QKeySequence(QStringLiteral("Ctrl+Shift+S"))},
        {"Fichier", "Revenir à la version enregistrée", QKeySequence()},
        {"Fichier", "Exporter en image…", QKeySequence(QStringLiteral("Ctrl+Shift+E"))},
        {"Fichier", "Imprimer…", QKeySequence(QStringLiteral("Ctrl+P"))},
        {"Fichier", "Capture Ctrl+Maj+2 toujours prête", QKeySequence()},
        {"Fichier", "Quitter", QKeySequence(QKeySequence::Quit)},
        {"Édition", "Couper", QKeySequence(QStringLiteral("Ctrl+X"))},
        {"Édition", "Copier l'image", QKeySequence(QStringLiteral("Ctrl+C"))},
        {"Édition", "Coller", QKeySequence(QStringLiteral("Ctrl+V"))},
        {"Édition", "Supprimer", QKeySequence(QKeySequence::Delete)},
        {"Disposition", "Dupliquer", QKeySequence(QStringLiteral("Ctrl+J"))},
        {"Disposition", "Choisir tous les objets", QKeySequence(QStringLiteral("Ctrl+Alt+A"))},
        {"Disposition", "Mettre au premier plan", QKeySequence(QStringLiteral("Ctrl+Shift+]"))},
        {"Disposition", "Avancer", QKeySequence(QStringLiteral("Ctrl+]"))},
        {"Disposition", "Reculer", QKeySequence(QStringLiteral("Ctrl+["))},
        {"Disposition", "Mettre à l'arrière-plan", QKeySequence(QStringLiteral("Ctrl+Shift+["))},
        {"Affichage", "Zoom avant", QKeySequence(QStringLiteral("Ctrl++"))},
        {"Affichage", "Zoom arrière", QKeySequence(QStringLiteral("Ctrl+-"))},
        {"Affichage", "Taille réelle", QKeySequence(QStringLiteral("Ctrl+0"))},
        {"Affichage", "Taille de la fenêtre", QKeySequence(QStringLiteral("Ctrl+9"))},
        {"Affichage", "Afficher les calques", QKeySequence(QStringLiteral("Ctrl+Shift+L"))},
        {"Affichage", "Masquer la colonne", QKeySequence(QStringLiteral("F9"))},
        {"Aide", "Rechercher les mises à jour…", QKeySequence()},
    };
}

QAction* trouver(QMenuBar* barre, const QString& menu, const QString& titre) { return trouverItem(barre, menu, titre); }

// Two document windows, each with two overlapping frames and the lower one chosen. Having two lets
// a test choose an item in one window's bar and then check both drawings: the one that had to
// change and the one that had to stay as it was.
class Menus : public ::testing::Test {
protected:
    // Runs once, before `SetUp` builds the first window, so that `installerCommandes` is already
    // registered when a `FenetreDocument` is made.
    static void SetUpTestSuite()
    {
        preparerInterface();
        pravik::definirBarreMenus(&pravik::installerCommandes);
    }
    // Can be run again within a test: assigning to `fenetres` destroys the previous windows and
    // puts fresh ones in their place. `LesCommandesAgissentSurLaFenetreDeDevant` relies on this to
    // start each of its cases anew.
    void SetUp() override
    {
        socleva::Appearance::shared().setReduceMotion(true);
        for (auto& f : fenetres) {
            f = std::make_unique<FenetreDocument>(std::make_unique<DocumentPravik>());
            // The `unique_ptr` owns the window. If closing it also deleted it, it would be deleted
            // a second time when the array lets go of it.
            f->setAttribute(Qt::WA_DeleteOnClose, false);
            f->show();
            // Two objects, the lower one chosen.
            VueToile& vue = f->editeur().vue();
            // The frames go from (100, 100) to (300, 300) and from (150, 100) to (350, 300). The
            // first one added lies underneath.
            for (int i = 0; i < 2; ++i)
                vue.edition().ajouterObjet(
                    moteur::Objet::creer(moteur::Genre::cadre, QPointF(100 + 50 * i, 100), QPointF(300 + 50 * i, 300),
                                         moteur::Teinte::noir(), 4, 32),
                    QStringLiteral("Cadre"));
            vue.edition().definirIdsSelection({objets(*f).front()});
            vue.edition().mettreAJourSelection();
        }
        // An ASSERT returns only from the function it stands in, which is why it is used in
        // functions that return void.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(fenetres[1].get()));
    }

    // The ids in drawing order, from the bottom up: `front()` is the lowest object and `back()`
    // the topmost. Elements that hold no object are passed over, so the sizes compared in the
    // tests count objects alone.
    static QList<QUuid> objets(const FenetreDocument& f)
    {
        QList<QUuid> ids;
        for (const auto& e : f.editeur().pravik().elements)
            if (const auto* o = e.objet())
                ids.append(o->id);
        return ids;
    }
    // Commands act on the window in front and shortcuts need an active window, so tests call this
    // before triggering an item or sending a key. Activation is up to the desktop and may take a
    // moment, hence the wait. A failure here is recorded but does not stop the calling test.
    void activer(QWidget* fenetre)
    {
        fenetre->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(fenetre));
    }
    // `fenetre` says whose bar is searched, not which drawing the item will act on: that is the
    // window in front.
    QAction* item(int fenetre, const QString& menu, const QString& titre)
    {
        return trouver(fenetres[fenetre]->menuBar(), menu, titre);
    }

    // Declared before the windows, so it is built before them and outlives them: members are
    // destroyed in reverse order.
    PreferencesTemporaires preferences;
    std::array<std::unique_ptr<FenetreDocument>, 2> fenetres;
};

}  // namespace

TEST_F(Menus, ChaqueItemEstDansChaqueFenetreAvecSonTexteEtSonRaccourci)
{
    // Nothing chosen: the copy item names the whole image.
    for (auto& f : fenetres) {
        // Both windows are cleared because the titles follow the window in front, and this test
        // does not choose which one that is.
        f->editeur().vue().edition().definirIdsSelection({});
        f->editeur().vue().edition().mettreAJourSelection();
    }
    for (int f = 0; f < 2; ++f)
        for (const Item& i : items()) {
            QAction* a = item(f, QString::fromUtf8(i.menu), QString::fromUtf8(i.titre));
            // Stops the test at a missing item, since the next line reads through the pointer.
            ASSERT_TRUE(a) << i.menu << " › " << i.titre;
            EXPECT_EQ(a->shortcut(), i.touches) << i.titre;
        }
}

TEST_F(Menus, LesCommandesAgissentSurLaFenetreDeDevant)
{
    // `fait` is asked of both windows after the command: it must hold for the front one and not
    // for the other. A new case therefore needs a condition that is false in the state `SetUp`
    // leaves, such as three objects where there were two.
    struct Cas {
        const char* menu;
        const char* titre;
        std::function<bool(const FenetreDocument&)> fait;
    };
    const std::vector<Cas> cas = {
        {"Disposition", "Dupliquer", [](const FenetreDocument& f) { return objets(f).size() == 3; }},
        {"Disposition", "Choisir tous les objets",
         [](const FenetreDocument& f) { return f.editeur().atelier().nombreChoisis() == 2; }},
        {"Disposition", "Mettre au premier plan",
         [](const FenetreDocument& f) {
             // The lower object is the chosen one, so at first the last id is the other frame's.
             // The two match only once the chosen object has moved to the top.
             return objets(f).back() == f.editeur().vue().edition().idsSelection().front();
         }},
        {"Édition", "Supprimer", [](const FenetreDocument& f) { return objets(f).size() == 1; }},
        {"Affichage", "Zoom avant", [](const FenetreDocument& f) { return f.editeur().defilement().grossissement() > 1; }},
        {"Affichage", "Afficher les calques",
         [](const FenetreDocument& f) { return f.editeur().atelier().calquesVisibles(); }},
        {"Affichage", "Masquer la colonne",
         [](const FenetreDocument& f) { return !f.editeur().atelier().colonneVisible(); }},
    };
    for (const Cas& c : cas) {
        // Each case needs untouched windows. Without this, "Supprimer" would start from the three
        // objects that "Dupliquer" left and never come down to the single one it expects.
        SetUp();
        // Both zooms start at exactly 1, so a value above 1 can only come from the zoom command.
        for (auto& f : fenetres)
            f->editeur().defilement().zoomer(1, false, true);
        activer(fenetres[0].get());
        // Chosen from the other window's bar: the window in front is acted on.
        QAction* a = item(1, QString::fromUtf8(c.menu), QString::fromUtf8(c.titre));
        ASSERT_TRUE(a && a->isEnabled()) << c.titre;
        a->trigger();
        EXPECT_TRUE(c.fait(*fenetres[0])) << c.titre;
        EXPECT_FALSE(c.fait(*fenetres[1])) << c.titre;
    }
}

// The copy lies 20 to the right of the chosen object and 20 lower (the
// drawing's y axis points up), just above it, chosen, one undo step.
TEST_F(Menus, DupliquerDecaleLaCopieDe20ADroiteEtDe20EnBas)
{
    FenetreDocument& f = *fenetres[0];
    activer(&f);
    const QUuid original = objets(f).front();
    item(0, QStringLiteral("Disposition"), QStringLiteral("Dupliquer"))->trigger();
    const QList<QUuid> ids = objets(f);
    // Two frames and the copy. From the bottom: the original, its copy just above it, then the
    // second frame, which is why the copy is looked for at `ids[1]`.
    ASSERT_EQ(ids.size(), 3);
    EXPECT_EQ(ids[0], original);
    EXPECT_EQ(f.editeur().vue().edition().idsSelection(), QList<QUuid>{ids[1]});
    const moteur::Objet* copie = nullptr;
    for (const auto& e : f.editeur().pravik().elements)
        if (e.objet() && e.objet()->id == ids[1])
            copie = e.objet();
    ASSERT_TRUE(copie);
    // The original runs from (100, 100) to (300, 300). Adding 20 to x and taking 20 from y gives
    // (120, 80) and (320, 280); both corners are checked, so the size has to be kept as well.
    EXPECT_EQ(copie->a, QPointF(120, 80));
    EXPECT_EQ(copie->b, QPointF(320, 280));
    EXPECT_EQ(f.annulations().nomAnnulation(), QStringLiteral("Dupliquer"));
}

// Ctrl+= zooms in as Ctrl++ does: + lies above = on most keyboards.
TEST_F(Menus, LeZoomAvantRepondACtrlPlusEtACtrlEgal)
{
    FenetreDocument& f = *fenetres[0];
    activer(&f);
    for (const Qt::Key touche : {Qt::Key_Plus, Qt::Key_Equal}) {
        // Back to 1 before each key; otherwise the zoom left by the first key would make the
        // second one pass even if it did nothing.
        f.editeur().defilement().zoomer(1, false, true);
        QTest::keyClick(&f, touche, Qt::ControlModifier);
        EXPECT_GT(f.editeur().defilement().grossissement(), 1) << QKeySequence(touche).toString().toStdString();
    }
}

namespace {

// Each of `actions` but the separators has its access key (an underlined
// letter), and no two the same.
void verifierLettres(const QList<QAction*>& actions, const QString& ou)
{
    QList<QKeySequence> lettres;
    for (const QAction* action : actions) {
        // A separator has no title and so no letter; it would fail the first check below.
        if (action->isSeparator())
            continue;
        // `mnemonic` turns the letter after the `&` of a title into a key sequence, so "&Fichier"
        // gives Alt+F, and gives an empty one when there is no such letter.
        const QKeySequence lettre = QKeySequence::mnemonic(action->text());
        const std::string item = (ou + QStringLiteral(" › ") + action->text()).toStdString();
        EXPECT_FALSE(lettre.isEmpty()) << item;
        EXPECT_FALSE(lettres.contains(lettre)) << item;
        lettres.append(lettre);
    }
}

// The same in each menu of `barre`.
void verifierLettresDesItems(const QMenuBar* barre, const QString& fenetre)
{
    // Each entry of the bar must open a menu: its `menu()` is used without a test for null.
    for (const QAction* menu : barre->actions())
        verifierLettres(menu->menu()->actions(), fenetre + QStringLiteral(" › ") + menu->text());
}

}  // namespace

// Alt and a letter open one menu of the bar, never two.
TEST_F(Menus, ChaqueMenuASaLettre)
{
    verifierLettres(fenetres[0]->menuBar()->actions(), QStringLiteral("barre"));
}

// In an open menu, a letter chooses one item: every item has its own, in a
// document window whichever way its changing titles read, and in the home
// window.
TEST_F(Menus, ChaqueItemASaLettreDansSonMenu)
{
    // The titles read below are those for the window in front. It stays in front for the second
    // pass, where changing its state is enough to change them.
    activer(fenetres[0].get());
    verifierLettresDesItems(fenetres[0]->menuBar(), QStringLiteral("dessin"));
    // Nothing chosen, the layers shown, the column hidden: the other titles.
    fenetres[0]->editeur().vue().edition().definirIdsSelection({});
    fenetres[0]->editeur().vue().edition().mettreAJourSelection();
    fenetres[0]->editeur().atelier().setCalquesVisibles(true);
    fenetres[0]->editeur().atelier().setColonneVisible(false);
    verifierLettresDesItems(fenetres[0]->menuBar(), QStringLiteral("dessin, autres titres"));

    Accueil accueil;
    // The bar is found by type among the window's children, and the check below must stay ahead of
    // its use.
    const QMenuBar* barre = accueil.findChild<QMenuBar*>();
    ASSERT_TRUE(barre);
    verifierLettresDesItems(barre, QStringLiteral("accueil"));
}

// The two windows are put in opposite states: window 0 has an object chosen, the layers shown and
// the column hidden; window 1 has nothing chosen, the layers hidden and the column visible. Titles
// are then read from the bar of the window that is not in front, so they cannot simply reflect the
// window that holds the bar.
TEST_F(Menus, LesTitresSuiventLaFenetreDeDevant)
{
    Atelier& a = fenetres[0]->editeur().atelier();
    a.setCalquesVisibles(true);
    a.setColonneVisible(false);
    fenetres[1]->editeur().vue().edition().definirIdsSelection({});
    fenetres[1]->editeur().vue().edition().mettreAJourSelection();

    activer(fenetres[0].get());
    EXPECT_TRUE(item(1, QStringLiteral("Édition"), QStringLiteral("Copier")));
    EXPECT_TRUE(item(1, QStringLiteral("Affichage"), QStringLiteral("Afficher les réglages de l'outil")));
    EXPECT_TRUE(item(1, QStringLiteral("Affichage"), QStringLiteral("Afficher la colonne")));
    activer(fenetres[1].get());
    EXPECT_TRUE(item(0, QStringLiteral("Édition"), QStringLiteral("Copier l'image")));
    EXPECT_TRUE(item(0, QStringLiteral("Affichage"), QStringLiteral("Afficher les calques")));
    EXPECT_TRUE(item(0, QStringLiteral("Affichage"), QStringLiteral("Masquer la colonne")));
    // Window 0 still has its object chosen, but window 1 is in front with nothing chosen, and that
    // is what counts.
    EXPECT_FALSE(item(0, QStringLiteral("Disposition"), QStringLiteral("Dupliquer"))->isEnabled());
}

// Another window in front (the home window): what needs a drawing is off,
// the rest stays on and does nothing.
TEST_F(Menus, SansDocumentDevantCeQuiDemandeUnDessinEstDesactive)
{
    QWidget accueil;
    // Declared after its parent, so destroyed first, which takes it off the parent's list of
    // children. In the other order the parent would try to delete an object that lives on the
    // stack.
    QMenuBar barre(&accueil);
    installerCommandes(&barre, &accueil);
    accueil.show();
    activer(&accueil);
    for (const char* titre : {"Exporter en image…", "Imprimer…", "Supprimer", "Dupliquer", "Mettre au premier plan",
                              "Avancer", "Reculer", "Mettre à l'arrière-plan"}) {
        // Guards the list above: a title that matches nothing in `items()` would otherwise be
        // skipped without a single check.
        bool trouve = false;
        for (const Item& i : items())
            if (QString::fromUtf8(i.titre) == QString::fromUtf8(titre)) {
                QAction* a = trouver(&barre, QString::fromUtf8(i.menu), QString::fromUtf8(titre));
                ASSERT_TRUE(a) << titre;
                EXPECT_FALSE(a->isEnabled()) << titre;
                trouve = true;
            }
        EXPECT_TRUE(trouve) << titre;
    }
    for (const char* titre : {"Couper", "Copier l'image", "Coller", "Choisir tous les objets", "Zoom avant"}) {
        QAction* a = nullptr;
        for (const Item& i : items())
            if (QString::fromUtf8(i.titre) == QString::fromUtf8(titre))
                a = trouver(&barre, QString::fromUtf8(i.menu), QString::fromUtf8(titre));
        ASSERT_TRUE(a) << titre;
        EXPECT_TRUE(a->isEnabled()) << titre;
        a->trigger();
    }
    // Cut, paste and "Choisir tous les objets" were all triggered above. Two objects with one
    // chosen is the state from `SetUp`, so none of them reached the document window behind.
    EXPECT_EQ(objets(*fenetres[0]).size(), 2);
    EXPECT_EQ(fenetres[0]->editeur().atelier().nombreChoisis(), 1);
}

TEST_F(Menus, LesRaccourcisAgissentDansLaFenetre)
{
    activer(fenetres[1].get());
    // Both bars carry these shortcuts, and the active window decides which one answers. Ctrl+J
    // takes window 1 from two objects to three, while window 0 must keep its two.
    QTest::keyClick(fenetres[1].get(), Qt::Key_J, Qt::ControlModifier);
    QTest::keyClick(fenetres[1].get(), Qt::Key_L, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(objets(*fenetres[1]).size(), 3);
    EXPECT_TRUE(fenetres[1]->editeur().atelier().calquesVisibles());
    EXPECT_EQ(objets(*fenetres[0]).size(), 2);
}

TEST_F(Menus, CopierSansRienDeChoisiMetLImageEntiere)
{
    fenetres[0]->editeur().vue().edition().definirIdsSelection({});
    fenetres[0]->editeur().vue().edition().mettreAJourSelection();
    // Emptied first, so that the image read below can only come from this copy.
    QApplication::clipboard()->clear();
    activer(fenetres[0].get());
    item(0, QStringLiteral("Édition"), QStringLiteral("Copier l'image"))->trigger();
    const QImage image = QApplication::clipboard()->image();
    // The whole drawing at its own size in pixels, whatever the window's size or zoom.
    EXPECT_EQ(image.size(), QSize(1600, 1000));
}

// With a pixel zone and no object chosen, copy takes the zone's pixels and
// cut also clears them, as one step.
TEST_F(Menus, CopierEtCouperPrennentLaZoneQuandRienNEstChoisi)
{
    VueToile& vue = fenetres[0]->editeur().vue();
    vue.edition().definirIdsSelection({});
    vue.edition().mettreAJourSelection();
    QPainterPath carre;
    carre.addRect(100, 100, 50, 40);
    // The mask covers the whole 1600 by 1000 drawing, with only the rectangle chosen in it. The
    // copy is cut down to that rectangle, hence the 50 by 40 image expected below.
    vue.zone().definirMasque(moteur::Masque::forme(carre, QSizeF(1600, 1000)));
    activer(fenetres[0].get());

    QApplication::clipboard()->clear();
    item(0, QStringLiteral("Édition"), QStringLiteral("Copier la sélection"))->trigger();
    EXPECT_EQ(QApplication::clipboard()->image().size(), QSize(50, 40));

    // Emptied again, otherwise the image left by the copy would satisfy the check on the cut.
    QApplication::clipboard()->clear();
    item(0, QStringLiteral("Édition"), QStringLiteral("Couper"))->trigger();
    EXPECT_EQ(QApplication::clipboard()->image().size(), QSize(50, 40));
    EXPECT_EQ(fenetres[0]->annulations().nomAnnulation(), QStringLiteral("Couper"));
}

// What the program copies it pastes back, through its own clipboard: a zone
// into another document window, the whole image into its own.
TEST_F(Menus, CeQuiEstCopieSeColleDansUneAutreFenetreEtLaMeme)
{
    // The picture of the topmost object, where a paste lands. If that object is not an image the
    // result is a null `QImage`, of size 0 by 0, which fails the size checks. There must be at
    // least one object, so the counts are asserted before it is called.
    const auto derniereImage = [](const FenetreDocument& f) {
        const moteur::Pravik& p = f.editeur().pravik();
        const auto objets = p.objets();
        return objets.back().genre == moteur::Genre::image ? p.images.value(*objets.back().image) : QImage();
    };
    VueToile& source = fenetres[0]->editeur().vue();
    source.edition().definirIdsSelection({});
    source.edition().mettreAJourSelection();
    // Paint under the zone: a zone copies the paint, not the frames.
    QImage peinture = moteur::contexteBitmap(30, 20);
    peinture.fill(Qt::red);
    source.calques().nouveauCalque();
    // The paint goes on the last layer, the one just added.
    fenetres[0]->editeur().pravik().calques().back()->poser(peinture, moteur::Rectangle(100, 110, 30, 20),
                                                           moteur::ModeFusion::copie);
    QPainterPath carre;
    // The zone spans 90 to 140 across and 90 to 130 in height; the paint spans 100 to 130 and 110
    // to 130. The zone thus holds all the paint with an empty margin, and the copy must take its
    // size from the zone, not from the paint.
    carre.addRect(90, 90, 50, 40);
    source.zone().definirMasque(moteur::Masque::forme(carre, QSizeF(1600, 1000)));
    // The expected pixels, taken straight from the drawing without the menu or the clipboard, to
    // compare with what is pasted.
    const QImage zone = *fenetres[0]->editeur().pravik().image(*source.zone().masque());
    activer(fenetres[0].get());
    item(0, QStringLiteral("Édition"), QStringLiteral("Copier la sélection"))->trigger();

    // Paste goes to the window in front, so the target must be activated first, even though the
    // item comes from its own bar.
    activer(fenetres[1].get());
    item(1, QStringLiteral("Édition"), QStringLiteral("Coller"))->trigger();
    ASSERT_EQ(objets(*fenetres[1]).size(), 3);
    const QImage collee = derniereImage(*fenetres[1]);
    EXPECT_EQ(collee.size(), zone.size());
    // On the paint, 20 in from the zone's edges.
    EXPECT_EQ(moteur::lirePixel(collee, 20, 25).a, 255);
    // The opacity check just above gives this one its meaning: two empty pixels would also be
    // equal.
    EXPECT_EQ(moteur::lirePixel(collee, 20, 25), moteur::lirePixel(zone, 20, 25));
    EXPECT_EQ(fenetres[1]->annulations().nomAnnulation(), QStringLiteral("Image"));

    // With an object still chosen, the item would copy that object and not carry the title looked
    // up next.
    fenetres[1]->editeur().vue().edition().definirIdsSelection({});
    fenetres[1]->editeur().vue().edition().mettreAJourSelection();
    item(1, QStringLiteral("Édition"), QStringLiteral("Copier l'image"))->trigger();
    item(1, QStringLiteral("Édition"), QStringLiteral("Coller"))->trigger();
    // The second paste adds to the first: two frames, the zone, then the whole image.
    ASSERT_EQ(objets(*fenetres[1]).size(), 4);
    EXPECT_EQ(derniereImage(*fenetres[1]).size(), QSize(1600, 1000));
    // Other programs read it as PNG.
    EXPECT_TRUE(QApplication::clipboard()->mimeData()->hasFormat(QStringLiteral("image/png")));
}

// A text field being edited takes cut, copy and paste, whatever the drawing
// has chosen; "Supprimer" still deletes the chosen objects.
TEST_F(Menus, UnChampTexteEnEditionPrendLePressePapiers)
{
    // Owned by the central widget and destroyed with the window, so the test must not delete it.
    auto* champ = new QLineEdit(QStringLiteral("Bonjour"), fenetres[0]->centralWidget());
    champ->show();
    activer(fenetres[0].get());
    champ->setFocus();
    champ->selectAll();
    // Focus can arrive after `setFocus` returns, and the clipboard commands depend on the field
    // having it.
    ASSERT_TRUE(QTest::qWaitFor([&] { return champ->hasFocus(); }));

    QApplication::clipboard()->clear();
    // The title is "Copier" because the drawing has an object chosen, yet it is the field's text
    // that is copied: the title follows the drawing and the action follows the focus.
    item(0, QStringLiteral("Édition"), QStringLiteral("Copier"))->trigger();
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("Bonjour"));
    item(0, QStringLiteral("Édition"), QStringLiteral("Couper"))->trigger();
    EXPECT_TRUE(champ->text().isEmpty());
    item(0, QStringLiteral("Édition"), QStringLiteral("Coller"))->trigger();
    EXPECT_EQ(champ->text(), QStringLiteral("Bonjour"));
    // The cut and the paste went to the text, so the drawing keeps both objects although one of
    // them is chosen.
    EXPECT_EQ(objets(*fenetres[0]).size(), 2);

    // The field still has the focus, but this command goes to the drawing: one object of two is
    // left and the text does not change.
    item(0, QStringLiteral("Édition"), QStringLiteral("Supprimer"))->trigger();
    EXPECT_EQ(objets(*fenetres[0]).size(), 1);
    EXPECT_EQ(champ->text(), QStringLiteral("Bonjour"));
}

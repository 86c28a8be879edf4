// The Image menu, the Edit menu's zone items and the zone action bar, driven
// through the real menu actions, keys and buttons of a document window.
#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QMenuBar>
#include <QPainter>
#include <QtTest/QTest>
#include <gtest/gtest.h>

#include "InterfaceTest.h"
#include "SegmenteurFactice.h"
#include "TrouverItem.h"
#include "Pravik/PravikToile/annulation/Annulations.h"
#include "SoclevaUI/buttons/Button.h"
#include "Pravik/documents/DocumentPravik.h"
#include "Pravik/documents/Editeur.h"
#include "Pravik/fenetre/ActionsZone.h"
#include "Pravik/fenetre/BarreMenus.h"
#include "Pravik/fenetre/FenetreDocument.h"
#include "Pravik/menus/CommandesApp.h"
#include "SoclevaUI/notices/Notices.h"
#include "Pravik/PravikToile/outils/Atelier.h"
#include "Pravik/PravikToile/toile/VueToile.h"

using namespace pravik;

namespace {

// Width and height differ, so a quarter turn shows in the size.
constexpr int largeur = 480, hauteur = 320;

// A photo-like picture: a sky gradient, a lit ball, sensor grain.
QImage photoGeneree()
{
    QImage image(largeur, hauteur, QImage::Format_ARGB32_Premultiplied);
    QPainter p(&image);
    QLinearGradient ciel(0, 0, 0, hauteur);
    ciel.setColorAt(0, QColor(70, 130, 210));
    ciel.setColorAt(1, QColor(230, 200, 150));
    p.fillRect(image.rect(), ciel);
    QRadialGradient balle(QPointF(220, 140), 90);
    balle.setColorAt(0, QColor(250, 90, 60));
    balle.setColorAt(1, QColor(120, 20, 10));
    p.setPen(Qt::NoPen);
    p.setBrush(balle);
    p.drawEllipse(QPointF(240, 160), 80, 80);
    // The painter lets go of the image before its pixels are read and written directly.
    p.end();
    // A fixed seed gives the same grain, hence the same picture, on every run.
    std::uint32_t graine = 7;
    for (int y = 0; y < hauteur; ++y)
        for (int x = 0; x < largeur; x += 3) {
            graine = graine * 1664525u + 1013904223u;
            // The top four bits give 0 to 15, so the grain shifts a pixel by -8 to 7, the same for
            // its three channels; clamping keeps each within 0 to 255.
            const int d = int(graine >> 28) - 8;
            const QRgb c = image.pixel(x, y);
            const auto g = [d](int v) { return std::clamp(v + d, 0, 255); };
            image.setPixel(x, y, qRgb(g(qRed(c)), g(qGreen(c)), g(qBlue(c))));
        }
    return image;
}

// What the drawing holds, compared byte for byte: size, background, every
// layer's pixels and the flattened sheet.
struct Etat {
    QSize taille;
    moteur::Fond fond;
    std::vector<QImage> calques;
    QImage aplati;
    // QImage compares by content, so two snapshots are equal when their pixels are, even if they
    // share no memory.
    bool operator==(const Etat&) const = default;
};

Etat etat(const moteur::Pravik& p)
{
    Etat e{QSize(int(p.largeur()), int(p.hauteur())), p.fond, {}, p.aplatir()};
    // Copying a QImage shares its pixels until one side is written to, so a later change to the
    // layer leaves the snapshot as it was.
    for (const auto& c : p.calques())
        e.calques.push_back(c->image());
    return e;
}

// Gives each test a fresh, active document window holding the generated photo as a paint layer and
// a black frame above it, with an empty undo history.
class MenuImage : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        preparerInterface();
        pravik::definirBarreMenus(&pravik::installerCommandes);
    }
    void SetUp() override
    {
        socleva::Appearance::shared().setReduceMotion(true);
        // Read before the window's toast takes them.
        QObject::connect(&socleva::Notices::shared(), &socleva::Notices::pendingChanged, &garde, [this] {
            if (!socleva::Notices::shared().pending().isEmpty())
                notices << socleva::Notices::shared().pending().last().title;
        });
        fenetre = std::make_unique<FenetreDocument>(std::make_unique<DocumentPravik>());
        // The unique_ptr owns the window; deletion on close would free it a second time.
        fenetre->setAttribute(Qt::WA_DeleteOnClose, false);
        moteur::Pravik& p = pravik();
        // The drawing is filled directly rather than through commands, so the tests start with
        // nothing to undo. The size is set first, to match the layer's.
        p.changerTaille(largeur, hauteur);
        p.elements.emplace_back(moteur::CalquePeinture::creer(QUuid::createUuid(), largeur, hauteur, photoGeneree()));
        p.elements.emplace_back(moteur::Objet::creer(moteur::Genre::cadre, QPointF(40, 40), QPointF(160, 120),
                                                     moteur::Teinte::noir(), 6, 32));
        vue().objets().adapterTaille();
        vue().detourage().setSegmenteur(segmenteur);
        fenetre->show();
        fenetre->activateWindow();
        // Shortcuts reach only an active window.
        ASSERT_TRUE(QTest::qWaitForWindowActive(fenetre.get()));
    }

    Editeur& editeur() const { return fenetre->editeur(); }
    VueToile& vue() const { return editeur().vue(); }
    // This hides the namespace as a plain name inside the class, but `pravik::` still works there,
    // because lookup before "::" ignores functions.
    moteur::Pravik& pravik() const { return editeur().pravik(); }
    Annulations& annulations() const { return fenetre->annulations(); }
    Atelier& atelier() const { return editeur().atelier(); }

    QAction* item(const QString& menu, const QString& titre) const
    {
        return trouverItem(fenetre->menuBar(), menu, titre);
    }
    // Triggers an item and returns once its effect is complete. A failed ASSERT leaves this helper
    // only, not the test that called it.
    void choisir(const QString& menu, const QString& titre)
    {
        QAction* a = item(menu, titre);
        ASSERT_TRUE(a && a->isEnabled()) << titre.toStdString();
        a->trigger();
        // Finding the subject can go on after trigger() returns, so the wait lasts until it is
        // over, 20 seconds at most. Other commands pass straight through.
        ASSERT_TRUE(QTest::qWaitFor([this] { return !vue().detourage().detourageEnCours(); }, 20000));
        QCoreApplication::sendPostedEvents();  // the turn's undo group ends
    }
    // Sets the zone directly, with no tool or pointer involved.
    void zone(const QRectF& r)
    {
        QPainterPath chemin;
        chemin.addRect(r);
        vue().zone().definirMasque(moteur::Masque::forme(chemin, pravik().taille()));
    }

    // Context of the connection to the shared notices: it goes with the test, so a later notice
    // cannot call into a destroyed fixture.
    QObject garde;
    QStringList notices;
    PreferencesTemporaires preferences;
    std::shared_ptr<SegmenteurFactice> segmenteur = std::make_shared<SegmenteurFactice>();
    // Declared last, so destroyed first, while the segmenter, the preferences and the notice list
    // still exist.
    std::unique_ptr<FenetreDocument> fenetre;
};

}  // namespace

// Every command that changes the drawing, one after the other: one step under
// its name, undone to the very pixels from before and redone to those after.
TEST_F(MenuImage, ChaqueCommandeSAnnuleEtSeRetablitAuPixelPres)
{
    struct Cas {
        const char* titre;
        const char* etape;
        QSize taille;  // after the command
    };
    // The cases form a chain: each starts from the drawing the one before left, so their order
    // sets the sizes. The crop grows outwards to whole pixels: x from 60.4 to 360.6 becomes 60 to
    // 361, 301 wide, and y from 50.5 to 250.5 becomes 50 to 251, 201 high. The left turn swaps the
    // two and the right turn swaps them back.
    const Cas cas[] = {
        {"Recadrer à la sélection", "Recadrer", QSize(301, 201)},
        {"Pivoter à gauche", "Pivoter", QSize(201, 301)},
        {"Pivoter à droite", "Pivoter", QSize(301, 201)},
        {"Faire un demi-tour", "Pivoter", QSize(301, 201)},
        {"Retourner horizontalement", "Retourner", QSize(301, 201)},
        {"Retourner verticalement", "Retourner", QSize(301, 201)},
        {"Réglage automatique", "Réglage automatique", QSize(301, 201)},
        {"Supprimer l'arrière-plan", "Supprimer l'arrière-plan", QSize(301, 201)},
        {"Fond blanc", "Fond", QSize(301, 201)},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.titre);
        if (QString::fromUtf8(c.titre) == "Recadrer à la sélection")
            zone(QRectF(60.4, 50.5, 300.2, 200));
        const Etat avant = etat(pravik());
        choisir("Image", QString::fromUtf8(c.titre));
        const Etat apres = etat(pravik());
        EXPECT_EQ(apres.taille, c.taille);
        EXPECT_EQ(annulations().nomAnnulation(), QString::fromUtf8(c.etape));
        // The crop uses up its zone, and no later command may leave one behind.
        EXPECT_FALSE(atelier().zoneChoisie());
        // The automatic adjustment is the one command allowed to leave the picture as it is.
        if (QString::fromUtf8(c.titre) != "Réglage automatique")
            EXPECT_FALSE(apres == avant);

        annulations().annuler();
        EXPECT_TRUE(etat(pravik()) == avant);
        // Redoing also puts the drawing back where the next case expects it.
        annulations().retablir();
        EXPECT_TRUE(etat(pravik()) == apres);
    }
    // The last redo leaves the white background in place; no notice means the subject was found.
    EXPECT_EQ(pravik().fond, moteur::Fond::blanc);
    EXPECT_TRUE(notices.isEmpty());
}

// "Recadrer à la sélection" follows the zone, with no drawing in front too;
// every other item stays on and does nothing there.
TEST_F(MenuImage, RecadrerSuitLaZone)
{
    // The same action is read again after each change, so its state has to follow the zone by
    // itself.
    QAction* recadrer = item("Image", "Recadrer à la sélection");
    EXPECT_FALSE(recadrer->isEnabled());
    zone(QRectF(10, 10, 100, 100));
    EXPECT_TRUE(recadrer->isEnabled());
    QTest::keyClick(fenetre.get(), Qt::Key_L, Qt::ControlModifier | Qt::AltModifier);  // "Pivoter à gauche"
    EXPECT_EQ(pravik().taille(), QSizeF(hauteur, largeur));
    // The turn drops the zone, and the item goes off with it.
    EXPECT_FALSE(recadrer->isEnabled());

    // A second window with the same menus but no document, while the document window stays open
    // behind it.
    QWidget accueil;
    QMenuBar barre(&accueil);
    installerCommandes(&barre, &accueil);
    accueil.show();
    accueil.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&accueil));
    const Etat avant = etat(pravik());
    const QAction* recadrerIci = trouverItem(&barre, QStringLiteral("Image"), QStringLiteral("Recadrer à la sélection"));
    for (QAction* m : barre.actions())
        if (m->text().remove(QLatin1Char('&')) == "Image")
            for (QAction* a : m->menu()->actions()) {
                if (a->isSeparator())
                    continue;
                EXPECT_EQ(a->isEnabled(), a != recadrerIci) << a->text().toStdString();
                // trigger() does nothing on a disabled action, so the crop item needs no
                // exception.
                a->trigger();
            }
    // The items must not reach the drawing of the window behind either.
    EXPECT_TRUE(etat(pravik()) == avant);
    EXPECT_FALSE(atelier().feuille());
}

TEST_F(MenuImage, LesFeuillesSOuvrentParLeMenu)
{
    const std::pair<const char*, FeuilleReglage> cas[] = {
        {"Taille de l'image…", FeuilleReglage::tailleImage},
        {"Taille de la feuille…", FeuilleReglage::tailleFeuille},
        {"Lumière et couleurs…", FeuilleReglage::lumiere},
    };
    for (const auto& [titre, feuille] : cas) {
        // Closes the sheet the previous case opened, so that the one found next comes from this
        // item.
        atelier().setFeuille(std::nullopt);
        choisir("Image", QString::fromUtf8(titre));
        EXPECT_EQ(atelier().feuille(), feuille) << titre;
    }
    // Opening a sheet changes nothing in the drawing, so it leaves no step.
    EXPECT_FALSE(annulations().peutAnnuler());
}

// The subject becomes the zone, no undo step; none found: a notice, and the
// former zone stays.
TEST_F(MenuImage, DetourerLeSujet)
{
    annulations().vider();
    choisir("Image", "Détourer le sujet");
    ASSERT_TRUE(vue().zone().masque());
    const moteur::Rectangle sujet = vue().zone().masque()->zone;  // the disc, to its antialiased edge
    // The ball is centred on (240, 160) with radius 80, so its box starts at (160, 80) and is 160
    // on each side. Antialiasing may move an edge by a pixel.
    for (const auto& [valeur, attendu] : {std::pair{sujet.x, 160.0}, {sujet.y, 80.0}, {sujet.largeur, 160.0},
                                          {sujet.hauteur, 160.0}})
        EXPECT_NEAR(valeur, attendu, 1);
    EXPECT_FALSE(annulations().peutAnnuler());

    // This segmenter finds no subject, so both commands below have to give up.
    vue().detourage().setSegmenteur(std::make_shared<SegmenteurFactice>(false));
    zone(QRectF(10, 10, 50, 50));
    const Etat avant = etat(pravik());
    choisir("Image", "Détourer le sujet");
    choisir("Image", "Supprimer l'arrière-plan");
    // One notice for each command that failed, with the same words.
    EXPECT_EQ(notices, QStringList({"Aucun sujet trouvé dans l'image", "Aucun sujet trouvé dans l'image"}));
    ASSERT_TRUE(vue().zone().masque());
    EXPECT_EQ(vue().zone().masque()->zone, moteur::Rectangle(10, 10, 50, 50));
    EXPECT_TRUE(etat(pravik()) == avant);
    EXPECT_FALSE(annulations().peutAnnuler());
}

// The zone items by their keys; with no zone there is nothing to deselect
// or invert (inverting nothing would choose the whole sheet).
TEST_F(MenuImage, SelectionParLesTouches)
{
    annulations().vider();
    QAction* deselectionner = item("Édition", "Désélectionner");
    QAction* inverser = item("Édition", "Inverser la sélection");
    EXPECT_FALSE(deselectionner->isEnabled());
    EXPECT_FALSE(inverser->isEnabled());
    const auto touche = [this](Qt::Key k, Qt::KeyboardModifiers m) { QTest::keyClick(fenetre.get(), k, m); };

    touche(Qt::Key_A, Qt::ControlModifier);
    ASSERT_TRUE(vue().zone().masque());
    EXPECT_EQ(vue().zone().masque()->zone, moteur::Rectangle(0, 0, largeur, hauteur));
    EXPECT_TRUE(deselectionner->isEnabled());
    EXPECT_TRUE(inverser->isEnabled());

    zone(QRectF(10, 20, 30, 40));
    const QImage depart = vue().zone().masque()->image;
    touche(Qt::Key_I, Qt::ControlModifier | Qt::ShiftModifier);
    // Everything around the small zone is now chosen, so the bounds are the whole sheet.
    EXPECT_EQ(vue().zone().masque()->zone, moteur::Rectangle(0, 0, largeur, hauteur));
    touche(Qt::Key_I, Qt::ControlModifier | Qt::ShiftModifier);
    // Inverting twice must give the very same mask image, not only the same bounds.
    EXPECT_EQ(vue().zone().masque()->image, depart);

    // The inverse of the whole sheet is nothing: the mask is removed rather than kept empty, and
    // the item goes off.
    touche(Qt::Key_A, Qt::ControlModifier);
    touche(Qt::Key_I, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_FALSE(vue().zone().masque());
    EXPECT_FALSE(inverser->isEnabled());
    // With no zone the key must do nothing; taken as an inversion, it would choose the whole
    // sheet.
    touche(Qt::Key_I, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_FALSE(vue().zone().masque());

    touche(Qt::Key_A, Qt::ControlModifier);
    touche(Qt::Key_D, Qt::ControlModifier);
    EXPECT_FALSE(vue().zone().masque());
    EXPECT_FALSE(atelier().zoneChoisie());
    EXPECT_FALSE(deselectionner->isEnabled());
    // Choosing, inverting and deselecting are not undo steps.
    EXPECT_FALSE(annulations().peutAnnuler());
}

TEST_F(MenuImage, ToutSelectionnerDansUnChampTexte)
{
    auto* champ = new QLineEdit(QStringLiteral("Bonjour"), fenetre->centralWidget());
    champ->show();
    champ->setFocus();
    // Focus can arrive after setFocus() returns, and the menu item acts according to it.
    ASSERT_TRUE(QTest::qWaitFor([&] { return champ->hasFocus(); }));
    // The item is triggered directly because a QLineEdit handles Ctrl+A itself, which would leave
    // the menu's own path untested.
    item("Édition", "Tout sélectionner")->trigger();
    EXPECT_EQ(champ->selectedText(), QStringLiteral("Bonjour"));
    EXPECT_FALSE(vue().zone().masque());
}

// The bar shows in the settings column with a zone tool and a zone; each
// button acts on the zone, and "Recadrer" gives what the menu gives.
TEST_F(MenuImage, LaBarreDeZone)
{
    // Gives the visible bar, or null when there is none. It is searched for again at each call, so
    // no pointer is kept across a change of tool or zone.
    const auto barre = [this]() -> ActionsZone* {
        for (auto* b : fenetre->findChildren<ActionsZone*>())
            if (b->isVisible())
                return b;
        return nullptr;
    };
    // Clicks the button with this title, then delivers the posted events so that the undo group
    // closes and each click counts as its own step. An unknown title fails the test.
    const auto cliquer = [&](const char* titre) {
        ActionsZone* b = barre();
        ASSERT_TRUE(b) << titre;
        for (auto* bouton : b->findChildren<socleva::Button*>())
            if (bouton->label().title == QString::fromUtf8(titre)) {
                QTest::mouseClick(bouton, Qt::LeftButton);
                QCoreApplication::sendPostedEvents();
                return;
            }
        FAIL() << titre;
    };
    // A zone alone is not enough: the bar stays hidden with the brush and comes with the lasso.
    atelier().setOutil(Outil::pinceau);
    zone(QRectF(100, 60, 200, 150));
    EXPECT_FALSE(barre());
    atelier().setOutil(Outil::lasso);
    ASSERT_TRUE(QTest::qWaitFor([&] { return barre() != nullptr; }));
    annulations().vider();

    // Emptied first, so the image found next can only come from "Copier".
    QApplication::clipboard()->clear();
    cliquer("Copier");
    EXPECT_EQ(QApplication::clipboard()->image().size(), QSize(200, 150));
    EXPECT_FALSE(annulations().peutAnnuler());
    const Etat avant = etat(pravik());
    cliquer("Couper");
    EXPECT_EQ(annulations().nomAnnulation(), "Couper");
    annulations().annuler();
    EXPECT_TRUE(etat(pravik()) == avant);
    // Undoing the cut brings back the zone as well as the pixels, so the bar can be used again.
    EXPECT_TRUE(atelier().zoneChoisie());

    cliquer("Effacer");
    const Etat efface = etat(pravik());
    // Erasing an empty zone changes no pixel but still makes a step: after one undo the next step
    // is again "Effacer la zone", and only the second undo brings the pixels back.
    cliquer("Effacer");
    EXPECT_TRUE(etat(pravik()) == efface);
    annulations().annuler();
    EXPECT_EQ(annulations().nomAnnulation(), "Effacer la zone");
    annulations().annuler();
    EXPECT_TRUE(etat(pravik()) == avant);

    cliquer("Inverser");
    EXPECT_EQ(vue().zone().masque()->zone, moteur::Rectangle(0, 0, largeur, hauteur));
    cliquer("Inverser");
    EXPECT_EQ(vue().zone().masque()->zone, moteur::Rectangle(100, 60, 200, 150));

    choisir("Image", "Recadrer à la sélection");
    const Etat parMenu = etat(pravik());
    // Back to the picture before the crop, with the same zone set again, so both ways of cropping
    // start alike.
    annulations().annuler();
    zone(QRectF(100, 60, 200, 150));
    ASSERT_TRUE(QTest::qWaitFor([&] { return barre() != nullptr; }));
    cliquer("Recadrer");
    EXPECT_TRUE(etat(pravik()) == parMenu);
    EXPECT_EQ(annulations().nomAnnulation(), "Recadrer");
    // The crop leaves no zone, so the bar goes away although the lasso is still chosen.
    EXPECT_TRUE(QTest::qWaitFor([&] { return barre() == nullptr; }));
}

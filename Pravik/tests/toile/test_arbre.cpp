#include <gtest/gtest.h>

#include "Banc.h"
#include "design-tokens/Tokens.h"
#include "Pravik/PravikToile/annulation/Annulations.h"
#include "engine/socle/FilePrincipale.h"
#include "engine/socle/Parallele.h"
#include "engine/raster/Raster.h"
#include "engine/rendu/Filtres.h"

using namespace pravik;
using moteur::Genre;
using moteur::Rectangle;

TEST(ArbreToile, CreationBuildsTheSevenLayersAtTheDrawingSizeAndShowsObjectsAtOnce)
{
    Banc banc(1, 1);
    VueToile& toile = banc.creer();
    const ObjetsToile& objets = toile.objets();
    const auto& enfants = objets.racine()->enfants();
    const std::vector<moteur::Couche*> ordre{objets.papier().get(),           objets.contenu().get(),
                                             objets.apercu().get(),           objets.contourSelection().get(),
                                             objets.poignees().get(),         objets.fourmisBlanches().get(),
                                             objets.fourmisNoires().get()};
    ASSERT_EQ(enfants.size(), 7u);
    for (std::size_t i = 0; i < 7; ++i) {
        EXPECT_EQ(enfants[i].get(), ordre[i]);
        EXPECT_EQ(enfants[i]->cadre(), Rectangle(0, 0, 1, 1));
    }
    EXPECT_EQ(banc.atelier.vue(), &toile.edition());

    Banc avecObjets;
    const auto fleche = avecObjets.poser(Genre::fleche, {10, 10}, {100, 50});
    VueToile& autre = avecObjets.creer();
    ASSERT_EQ(autre.objets().calquesObjets().size(), 1u);
    const auto& calque = *autre.objets().calquesObjets().at(fleche.id);
    EXPECT_EQ(calque.couche()->cadre(), moteur::Rendu::zone(fleche));
    // Made before any window: twice the zoom of 1.
    EXPECT_EQ(calque.couche()->echelleContenu(), 2);
    EXPECT_EQ(calque.couche()->contenu().width(), int(2 * calque.couche()->cadre().largeur));
}

TEST(ArbreToile, ElementLayersFollowTheElementListThroughEditsAndUndo)
{
    Banc banc;
    auto bas = banc.calque();
    const auto fleche = banc.poser(Genre::fleche, {10, 10}, {100, 50});
    auto haut = banc.calque();
    Annulations annulations;
    VueToile& toile = banc.creer();
    toile.historique().setAnnulations(&annulations);
    // Paint layer, arrow layer, paint layer, bottom to top.
    ASSERT_EQ(banc.enfants(), banc.attendus());
    EXPECT_EQ(banc.enfants().front(), bas->calque().get());

    const auto cadre = moteur::Objet::creer(Genre::cadre, {20, 20}, {60, 80}, moteur::Teinte::noir(), 3, 32);
    const auto flou = moteur::Objet::creer(Genre::flou, {0, 0}, {50, 50}, moteur::Teinte::noir(), 3, 32);
    struct Etape {
        const char* quoi;
        std::function<void()> faire;
    };
    const std::vector<Etape> etapes{
        {"add a frame on top", [&] { toile.edition().ajouterObjet(cadre, "Rectangle"); }},
        {"add a blur box: above the top paint layer",
         [&] {
             toile.edition().ajouterObjet(flou, "Flou");
             EXPECT_EQ(banc.pravik.elements[3].id(), flou.id);
         }},
        {"move the arrow to the front",
         [&] {
             toile.edition().definirIdsSelection({fleche.id});
             toile.edition().changerOrdre(Ordre::premierPlan);
         }},
        {"recolour the frame",
         [&] {
             toile.edition().definirIdsSelection({cadre.id});
             toile.edition().modifierCouleurSelection("Couleur", moteur::Teinte::blanc());
         }},
        {"delete the arrow",
         [&] {
             toile.edition().definirIdsSelection({fleche.id});
             toile.edition().supprimerSelection();
         }},
    };
    // The element list at each step; the tree is checked against it (an
    // object's node made again after an undo is a new node).
    const auto ids = [&] {
        std::vector<QUuid> liste;
        for (const auto& e : banc.pravik.elements)
            liste.push_back(e.id());
        return liste;
    };
    std::vector<std::vector<QUuid>> etats{ids()};
    for (const auto& etape : etapes) {
        etape.faire();
        QCoreApplication::sendPostedEvents();  // each step its own turn
        SCOPED_TRACE(etape.quoi);
        EXPECT_EQ(banc.enfants(), banc.attendus());
        EXPECT_EQ(toile.objets().calquesObjets().size(), banc.pravik.objets().size());
        for (const auto& objet : banc.pravik.objets())
            EXPECT_EQ(toile.objets().calquesObjets().at(objet.id)->couche()->cadre(), moteur::Rendu::zone(objet));
        etats.push_back(ids());
    }

    // Undo everything, then redo everything: the tree follows every step.
    for (std::size_t i = etapes.size(); i-- > 0;) {
        annulations.annuler();
        EXPECT_EQ(banc.enfants(), banc.attendus()) << "undo of: " << etapes[i].quoi;
        EXPECT_EQ(ids(), etats[i]) << "undo of: " << etapes[i].quoi;
    }
    for (std::size_t i = 0; i < etapes.size(); ++i) {
        annulations.retablir();
        EXPECT_EQ(banc.enfants(), banc.attendus()) << "redo of: " << etapes[i].quoi;
        EXPECT_EQ(ids(), etats[i + 1]) << "redo of: " << etapes[i].quoi;
    }

    // Hiding a paint layer hides its node, which stays in place.
    haut->setVisible(false);
    EXPECT_TRUE(haut->calque()->cachee());
    toile.objets().synchroniserCalques();
    EXPECT_EQ(banc.enfants(), banc.attendus());
}

TEST(ArbreToile, SynchronisingPrunesTheChoiceAndTheActiveLayerAndCountsVersions)
{
    Banc banc;
    auto calque = banc.calque();
    const auto a = banc.poser(Genre::cadre, {10, 10}, {50, 50});
    const auto b = banc.poser(Genre::ellipse, {60, 10}, {90, 50});
    const auto c = banc.poser(Genre::ligne, {0, 0}, {90, 90});
    VueToile& toile = banc.creer();
    banc.atelier.setCalqueActif(calque->id());
    toile.edition().definirIdsSelection({c.id, a.id, b.id});

    // Twice without a change: nothing redrawn, the version still counted twice.
    const auto cle = toile.objets().calquesObjets().at(a.id)->couche()->contenu().cacheKey();
    const int version = banc.atelier.version();
    toile.objets().synchroniserCalques();
    toile.objets().synchroniserCalques();
    EXPECT_EQ(banc.atelier.version(), version + 2);
    EXPECT_EQ(toile.objets().calquesObjets().at(a.id)->couche()->contenu().cacheKey(), cle);

    // A chosen object that leaves the list goes from the choice, the rest keep their order.
    banc.pravik.elements.erase(banc.pravik.elements.begin() + 2);  // b
    banc.pravik.elements.erase(banc.pravik.elements.begin());      // the paint layer
    toile.objets().synchroniserCalques();
    EXPECT_EQ(toile.edition().idsSelection(), (QList<QUuid>{c.id, a.id}));
    EXPECT_EQ(toile.objets().calquesObjets().count(b.id), 0u);
    EXPECT_FALSE(banc.atelier.calqueActif());
    EXPECT_EQ(banc.atelier.nombreChoisis(), 2);

    // Any foreign node placed in the element layer goes at the next synchronisation.
    toile.objets().contenu()->ajouter(moteur::Couche::creer());
    toile.objets().synchroniserCalques();
    EXPECT_EQ(banc.enfants(), banc.attendus());
}

TEST(ArbreToile, ZoomRestylesTheSheetAndOverlaysAndReRasterisesOnceAQuarterSecondLater)
{
    Banc banc(64, 64, moteur::Fond::transparent);
    const auto cadre = banc.poser(Genre::cadre, {10, 10}, {30, 30});
    VueToile& toile = banc.creer();
    const auto& calque = *toile.objets().calquesObjets().at(cadre.id);

    toile.objets().setZoom(1.00005);  // too small a change
    EXPECT_EQ(toile.objets().zoom(), 1);
    EXPECT_EQ(banc.atelier.zoom(), 1);
    toile.objets().setZoom(1.0002);
    EXPECT_EQ(banc.atelier.zoom(), 1.0002);

    // Zoom 4: checker squares of 8 screen points are 2 drawing units; the border 0.25.
    toile.objets().setZoom(4);
    EXPECT_EQ(toile.objets().papier()->forme()->trait->largeur, 0.25);
    QImage papier = toile.objets().papier()->rendreEnImage(64, 64);
    EXPECT_EQ(moteur::lirePixel(papier, 2, 2), (moteur::Pixel{204, 204, 204, 255}));  // grey square
    EXPECT_EQ(moteur::lirePixel(papier, 4, 2).r, 255);                            // the next one white
    EXPECT_EQ(moteur::lirePixel(papier, 4, 4).r, 204);
    EXPECT_EQ(toile.objets().fourmisNoires()->forme()->trait->tirets, (std::vector<double>{1, 1}));

    // Three changes within 0.2 s: one pass, 0.25 s after the first, at the zoom then current.
    EXPECT_EQ(calque.couche()->echelleContenu(), 2);  // not at once
    banc.horloge.advance(0.1);
    toile.objets().setZoom(2);
    banc.horloge.advance(0.1);
    toile.objets().setZoom(3);
    banc.horloge.advance(0.04);
    EXPECT_EQ(calque.couche()->echelleContenu(), 2);
    banc.horloge.advance(0.02);
    EXPECT_EQ(calque.couche()->echelleContenu(), 6);  // no window: twice the zoom
    // Rendered on a background thread: the picture it had shows until then.
    EXPECT_EQ(calque.couche()->contenu().width(), int(2 * calque.couche()->cadre().largeur));
    moteur::attendreArrierePlan();
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(calque.couche()->contenu().width(), int(6 * calque.couche()->cadre().largeur));
    EXPECT_EQ(banc.horloge.pending(), 0u);

    // A zoom of 0 divides by 0.01.
    toile.objets().setZoom(0);
    EXPECT_EQ(toile.objets().papier()->forme()->trait->largeur, 100);
}

TEST(ArbreToile, ContentsScaleRule)
{
    struct Cas {
        double zoom;
        std::optional<double> fenetre;
        double cote;
        double echelle;
    };
    const Cas cas[] = {
        {0.25, 2.0, 100, 1},      {3, 2.0, 100, 6},        {16, 2.0, 100, 8},
        {16, 2.0, 2000, 4.096},   {16, 2.0, 40000, 0.25},  {3, std::nullopt, 100, 6},
        {1, std::nullopt, 100, 2}, {0.1, std::nullopt, 1, 1}, {std::nan(""), 2.0, 100, 1},
    };
    for (const auto& c : cas)
        EXPECT_DOUBLE_EQ(ObjetsToile::echelleContenu(c.zoom, c.fenetre, c.cote), c.echelle)
            << "zoom " << c.zoom << " side " << c.cote;
}

namespace {

// A drawing of yellow and blue stripes, so that both filters change what they
// cover, with a blur box and a pixelate box (a capture of scale 2).
struct BancEffets : Banc {
    BancEffets() : Banc(200, 100, moteur::Fond::blanc, 2)
    {
        QImage rayures = moteur::contexteBitmap(200, 100);
        for (int y = 0; y < 100; ++y)
            for (int x = 0; x < 200; ++x)
                moteur::ecrirePixel(rayures, x, y,
                                    x / 3 % 2 ? moteur::Pixel{0, 0, 255, 255} : moteur::Pixel{255, 255, 0, 255});
        peinture->poser(rayures, Rectangle(0, 0, 200, 100), moteur::ModeFusion::normal);
    }

    // What the box's node would hold with `ressources`.
    QImage rendu(const moteur::Objet& boite, const moteur::Ressources& ressources) const
    {
        const CalqueObjet& calque = *toile->objets().calquesObjets().at(boite.id);
        return calque.rendu(calque.couche()->echelleContenu(), ressources);
    }
    // Whether the box's node shows it as the drawing now makes it.
    bool montreSaSource(const moteur::Objet& boite) const
    {
        const auto& calques = toile->objets().calquesObjets();
        return calques.at(boite.id)->couche()->contenu() == rendu(boite, pravik.ressourcesDe(boite));
    }

    moteur::CalquePtr peinture = calque();
    moteur::Objet flou = poser(Genre::flou, {10, 10}, {90, 70});
    moteur::Objet blocs = poser(Genre::pixels, {120, 20}, {190, 90});
};

}  // namespace

// Each blur or pixelate box shows what lies beneath it exactly as a blur or
// pixelation of the whole picture would, made only under that box, once its
// source is ready (made on a worker thread; the box shows as not prepared
// until then); the source is kept while the box stays put and made anew once
// the box moves or the pixels beneath change.
TEST(ArbreToile, EffectBoxesShowTheWholePictureFilteredAndKeepTheirSourceUntilMovedOrRepainted)
{
    BancEffets banc;
    const auto& [flou, blocs] = std::pair{banc.flou, banc.blocs};
    VueToile& toile = banc.creer();
    const moteur::Ressources aucune{QSizeF(200, 100), {}, std::nullopt, std::nullopt};
    for (const auto& boite : {flou, blocs})
        EXPECT_EQ(toile.objets().calquesObjets().at(boite.id)->couche()->contenu(), banc.rendu(boite, aucune));
    ASSERT_TRUE(attendreQue([&] { return toile.objets().effets().prets(); }));

    const QImage base = banc.pravik.imageSousMasques();
    const moteur::Ressources entieres{QSizeF(200, 100), {}, moteur::Rendu::flouter(base, 20),
                                      moteur::Rendu::pixeliser(base, 14)};
    for (const auto& boite : {flou, blocs}) {
        EXPECT_EQ(toile.objets().calquesObjets().at(boite.id)->couche()->contenu(), banc.rendu(boite, entieres))
            << moteur::nomBrut(boite.genre).toStdString();
        const auto r = toile.objets().effets().calculerRessources(boite);
        ASSERT_TRUE(r.zoneEffets);
        EXPECT_LT(r.zoneEffets->largeur, 100);  // not the whole picture
        EXPECT_EQ(r.floue.has_value(), boite.genre == Genre::flou);
        EXPECT_EQ(r.pixelisee.has_value(), boite.genre == Genre::pixels);
    }

    EffetsToile& effets = toile.objets().effets();
    const auto cle = [&](const moteur::Objet& boite) { return effets.calculerRessources(boite).floue->cacheKey(); };
    const qint64 premiere = cle(flou);
    EXPECT_EQ(cle(flou), premiere);  // kept while the box stays put
    auto deplace = flou;
    deplace.deplacer(30, 0);
    toile.edition().mettreAJourObjet(deplace);
    EXPECT_FALSE(toile.objets().effets().prets());
    EXPECT_EQ(toile.objets().calquesObjets().at(flou.id)->couche()->contenu(), banc.rendu(deplace, aucune));
    ASSERT_TRUE(attendreQue([&] { return toile.objets().effets().prets(); }));
    EXPECT_NE(cle(deplace), premiere);
    EXPECT_EQ(effets.calculerRessources(deplace).zoneEffets->x, 39);  // the moved box's area, grown by a pixel
    // Made taller than 40 points, it blurs by a quarter of its height, past the usual 10 points.
    auto haute = deplace;
    haute.b.setY(95);
    toile.edition().mettreAJourObjet(haute);
    ASSERT_TRUE(attendreQue([&] { return toile.objets().effets().prets(); }));
    const moteur::Ressources plusFloues{QSizeF(200, 100), {}, moteur::Rendu::flouter(base, 85.0 / 4), std::nullopt};
    EXPECT_EQ(toile.objets().calquesObjets().at(flou.id)->couche()->contenu(), banc.rendu(haute, plusFloues));

    // Paint under the blur box: once the sources are dropped, the box shows the new pixels.
    const QImage avant = toile.objets().calquesObjets().at(flou.id)->couche()->contenu();
    QImage rouge = moteur::contexteBitmap(200, 100);
    rouge.fill(QColor(255, 0, 0));
    banc.peinture->poser(rouge, Rectangle(0, 0, 200, 100), moteur::ModeFusion::normal);
    EXPECT_EQ(toile.objets().calquesObjets().at(flou.id)->couche()->contenu(), avant);
    toile.objets().rafraichirEffets();
    ASSERT_TRUE(attendreQue([&] { return toile.objets().effets().prets(); }));
    const QImage apres = toile.objets().calquesObjets().at(flou.id)->couche()->contenu();
    const auto centre = moteur::lirePixel(apres, apres.width() / 2, apres.height() / 2);
    EXPECT_NEAR(centre.r, 255, 2);
    EXPECT_NEAR(centre.v, 0, 2);
}

// A box's source arrives through the main queue (here one run by hand) after
// whatever happened to the box meanwhile: only the answer to the box's last
// request is taken, and one for a box or a canvas gone changes nothing.
TEST(ArbreToile, ABoxChangedWhileItsSourceIsMadeEndsUpShowingItsLastState)
{
    const std::pair<const char*, std::function<void(BancEffets&)>> changements[] = {
        {"moved", [](BancEffets& b) {
             auto deplace = b.flou;
             deplace.deplacer(60, 0);
             b.toile->edition().mettreAJourObjet(deplace);
         }},
        {"moved twice, back where it was", [](BancEffets& b) {
             auto deplace = b.flou;
             deplace.deplacer(60, 0);
             b.toile->edition().mettreAJourObjet(deplace);
             b.toile->edition().mettreAJourObjet(b.flou);
         }},
        {"the pixels under it repainted", [](BancEffets& b) {
             QImage rouge = moteur::contexteBitmap(200, 100);
             rouge.fill(QColor(255, 0, 0));
             b.peinture->poser(rouge, Rectangle(0, 0, 200, 100), moteur::ModeFusion::normal);
             b.toile->objets().rafraichirEffets();
         }},
        {"deleted", [](BancEffets& b) {
             b.toile->edition().definirIdsSelection({b.flou.id});
             b.toile->edition().supprimerSelection();
         }},
        {"its canvas closed", [](BancEffets& b) { b.toile.reset(); }},
    };
    // The queue run by hand is in force for one change, however its check
    // ends; no worker still making a source can post to it once it is gone.
    struct FileEnVigueur {
        FileEnVigueur() { moteur::installerFilePrincipale(&file); }
        ~FileEnVigueur()
        {
            moteur::attendreArrierePlan();
            moteur::installerFilePrincipale(nullptr);
        }
        moteur::FileManuelle file;
    };
    for (const auto& [quoi, changer] : changements) {
        SCOPED_TRACE(quoi);
        FileEnVigueur enVigueur;
        moteur::FileManuelle& file = enVigueur.file;
        BancEffets banc;
        banc.creer();
        // Both boxes' first answers wait in the queue.
        ASSERT_TRUE(attendreQue([&] { return file.enAttente() == 2; }));
        changer(banc);
        // Answers are taken as they come, until none is awaited.
        ASSERT_TRUE(attendreQue([&] {
            file.executerTout();
            return !banc.toile || banc.toile->objets().effets().prets();
        }));
        if (banc.toile) {
            for (const auto& element : banc.pravik.elements)
                if (const moteur::Objet* boite = element.objet())
                    EXPECT_TRUE(banc.montreSaSource(*boite)) << moteur::nomBrut(boite->genre).toStdString();
            EXPECT_EQ(banc.toile->objets().calquesObjets().size(), banc.pravik.elements.size() - 1);
        }
        // A request replaced once its filter had begun still answers: it
        // must reach this queue while it exists, and change nothing.
        moteur::attendreArrierePlan();
        file.executerTout();
        if (banc.toile)
            EXPECT_TRUE(banc.toile->objets().effets().prets());
    }
}
// The widget shows the drawing in the screen's colours and the selection's
// outline and handles over it in the accent colour as the interface gives it
// (sRGB); once the selection goes, the drawing beneath is as it was.
TEST(ArbreToile, TheWidgetShowsTheSelectionInTheAccentColourOverTheDrawing)
{
    Banc banc;
    const auto cadre = banc.poser(Genre::cadre, {100, 100}, {300, 200}, 6);
    VueToile& toile = banc.creer();
    toile.resize(400, 300);
    toile.placer({0, 0}, 1);
    const auto& a = Tokens::brand().accent;
    const QColor accent = QColor::fromRgbF(float(a.r), float(a.g), float(a.b));
    const auto pixelsAccent = [&](const QImage& image) {
        int n = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const QColor c = image.pixelColor(x, y);
                n += std::abs(c.red() - accent.red()) <= 2 && std::abs(c.green() - accent.green()) <= 2 &&
                     std::abs(c.blue() - accent.blue()) <= 2;
            }
        return n;
    };

    const QImage avant = toile.grab().toImage();
    EXPECT_EQ(avant.pixelColor(20, 20), QColor(Qt::white));  // the sheet
    EXPECT_EQ(pixelsAccent(avant), 0);

    toile.edition().definirIdsSelection({cadre.id});
    toile.edition().mettreAJourSelection();
    EXPECT_GT(pixelsAccent(toile.grab().toImage()), 100);

    toile.edition().definirIdsSelection({});
    toile.edition().mettreAJourSelection();
    EXPECT_EQ(toile.grab().toImage(), avant);
}

#include <QPainter>
#include <QSemaphore>
#include <QThreadPool>
#include <gtest/gtest.h>

#include "Feuilles.h"
#include "HorlogeManuelle.h"
#include "Pravik/PravikToile/annulation/Annulations.h"
#include "Pravik/feuilles/LumiereCouleurs.h"
#include "engine/raster/Raster.h"
#include "Pravik/PravikToile/colonne/CurseurReglage.h"
#include "engine/reglages/Reglages.h"

using namespace pravik;

namespace {

QImage uni(int largeur, int hauteur, QColor couleur)
{
    QImage image = moteur::contexteBitmap(largeur, hauteur);
    image.fill(couleur);
    return image;
}

// Which of red, green and blue clearly leads in a colour seen on screen
// (the canvas converts the drawing's colours for the screen).
char dominante(const QColor& c)
{
    if (c.green() > c.red() + 60 && c.green() > c.blue() + 60)
        return 'g';
    if (c.blue() > c.red() + 60 && c.blue() > c.green() + 60)
        return 'b';
    return '?';
}

bool cachee(const moteur::CalquePtr& calque) { return calque->calque()->cachee(); }

// Runs what the workers left for the main thread, then the rest of the event
// loop's work, without waiting for time to pass.
void viderLesFiles()
{
    QThreadPool::globalInstance()->waitForDone();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
    QCoreApplication::processEvents();
}

}  // namespace

// The preview stands in for every paint layer and placed image, just above
// the topmost paint layer, under the other objects; taking it away shows each
// paint layer by its own visibility again. The drawing never changes.
TEST_F(Feuilles, LApercuRemplaceLaPeintureEtLesImagesSousLesAutresObjets)
{
    ouvrirDocument(uni(40, 30, Qt::blue));
    VueToile& vue = editeur().vue();
    vue.calques().nouveauCalque();
    const moteur::CalquePtr masque = pravik().calques().back();
    vue.calques().basculerVisibiliteCalque(masque);
    vue.images().insererImage(uni(6, 6, Qt::yellow), QPointF(35, 25));
    vue.edition().definirIdsSelection({});  // no handles over the picture
    vue.edition().mettreAJourSelection();
    vue.edition().ajouterObjet(
        moteur::Objet::creer(moteur::Genre::cadre, {2, 2}, {12, 12}, moteur::Teinte::noir(), 2, 24),
                     QStringLiteral("Cadre"));
    const QImage dessin = pravik().aplatir();
    const auto couche = [&vue](moteur::Genre genre) {
        for (const auto& [id, calque] : vue.objets().calquesObjets())
            if (calque->objet().genre == genre)
                return calque->couche();
        return std::shared_ptr<moteur::Couche>();
    };

    vue.objets().definirApercu(uni(40, 30, Qt::green));
    ASSERT_TRUE(vue.objets().apercuAffiche());
    for (const auto& calque : pravik().calques())
        EXPECT_TRUE(cachee(calque));
    EXPECT_TRUE(couche(moteur::Genre::image)->cachee());
    EXPECT_FALSE(couche(moteur::Genre::cadre)->cachee());
    const auto& enfants = vue.objets().contenu()->enfants();
    const auto position = [&enfants](const std::shared_ptr<moteur::Couche>& c) {
        return std::find(enfants.begin(), enfants.end(), c) - enfants.begin();
    };
    EXPECT_EQ(position(vue.objets().calqueApercu()), position(masque->calque()) + 1);
    EXPECT_LT(position(vue.objets().calqueApercu()), position(couche(moteur::Genre::cadre)));
    // On screen: the preview where the paint was, the frame still over it.
    vue.repaint();
    EXPECT_EQ(dominante(pixel(fenetre, &vue, vue.versEcran().map(QPointF(20, 15)))), 'g');
    EXPECT_EQ(dominante(pixel(fenetre, &vue, vue.versEcran().map(QPointF(35, 25)))), 'g');

    // A new picture replaces the first in the same place; the tree is rebuilt around it.
    vue.objets().definirApercu(uni(40, 30, Qt::red));
    vue.objets().synchroniserCalques();
    EXPECT_EQ(std::count(enfants.begin(), enfants.end(), vue.objets().calqueApercu()), 1);
    EXPECT_EQ(position(vue.objets().calqueApercu()), position(masque->calque()) + 1);
    EXPECT_TRUE(couche(moteur::Genre::image)->cachee());

    vue.objets().definirApercu(std::nullopt);
    EXPECT_FALSE(vue.objets().apercuAffiche());
    EXPECT_FALSE(cachee(pravik().calques().front()));
    EXPECT_TRUE(cachee(masque));
    EXPECT_FALSE(couche(moteur::Genre::image)->cachee());
    EXPECT_EQ(pravik().aplatir(), dessin);
    vue.repaint();
    EXPECT_EQ(dominante(pixel(fenetre, &vue, vue.versEcran().map(QPointF(20, 15)))), 'b');
}

// The sliders' values read ×100, rounded half away from zero.
TEST_F(Feuilles, LesValeursDesCurseurs)
{
    ouvrirDocument(uni(8, 8, Qt::gray));
    auto& sheet = ouvrir<LumiereCouleurs>(FeuilleReglage::lumiere);
    const struct {
        double valeur;
        const char* texte;
    } cas[] = {{-1, "-100"}, {0.5, "50"}, {0.125, "13"}, {-0.125, "-13"}, {-0.001, "0"}, {1, "100"}};
    for (const auto& c : cas) {
        sheet.setLumiere(c.valeur);
        EXPECT_EQ(sheet.lignes()[0]->texteValeur(), QString::fromLatin1(c.texte)) << c.valeur;
    }
}

// The preview follows 50 ms after the last change: a value left for less than
// that is never computed, the latest one is; back to zero takes it away, and
// "Appliquer" then changes nothing and registers no step.
TEST_F(Feuilles, LApercuSuitLeDernierChangementApres50ms)
{
    HorlogeManuelle temps;
    ouvrirDocument(uni(64, 48, QColor(120, 80, 40)));
    const QImage dessin = pravik().aplatir();
    auto& sheet = ouvrir<LumiereCouleurs>(FeuilleReglage::lumiere);
    ASSERT_TRUE(sheet.base());
    VueToile& vue = editeur().vue();
    pravik::Curseur* lumiere = sheet.lignes()[0]->curseur();

    QTest::keyClick(lumiere, Qt::Key_Right);
    EXPECT_EQ(sheet.lignes()[0]->texteValeur(), QStringLiteral("2"));
    temps.horloge.advance(0.04);
    QTest::keyClick(lumiere, Qt::Key_Right);
    temps.horloge.advance(0.049);
    viderLesFiles();
    EXPECT_FALSE(vue.objets().apercuAffiche());  // the first value was left too soon

    temps.horloge.advance(0.002);
    ASSERT_TRUE(attendreQue([&vue] { return vue.objets().apercuAffiche(); }));
    const QImage attendu =
        moteur::reglages::appliquer(moteur::reglages::reglage(sheet.lumiere(), 0, 0), *sheet.base());
    EXPECT_EQ(vue.objets().calqueApercu()->contenu(), attendu);
    EXPECT_TRUE(cachee(pravik().calques().front()));

    cliquer(bouton(feuille(), QStringLiteral("Remettre à zéro")));
    EXPECT_EQ(sheet.lumiere(), 0);
    EXPECT_EQ(sheet.lignes()[0]->texteValeur(), QStringLiteral("0"));
    EXPECT_EQ(lumiere->value(), pravik::Curseur::pas / 2);
    EXPECT_TRUE(vue.objets().apercuAffiche());
    temps.horloge.advance(0.05);
    EXPECT_TRUE(attendreQue([&vue] { return !vue.objets().apercuAffiche(); }));

    cliquer(bouton(feuille(), QStringLiteral("Appliquer")));
    EXPECT_TRUE(attendreQue([this] { return fermee(); }));
    EXPECT_FALSE(fenetre->annulations().peutAnnuler());
    EXPECT_EQ(pravik().aplatir(), dessin);
}

// On a white sheet half painted, the preview shows what applying gives: the
// paint darker, the sheet around it as white as before.
TEST_F(Feuilles, LApercuMontreCeQueDonneraAppliquer)
{
    HorlogeManuelle temps;
    ouvrirDocument(64, 48);
    VueToile& vue = editeur().vue();
    vue.calques().nouveauCalque();
    pravik().calques().back()->poser(uni(32, 48, QColor(120, 80, 40)), moteur::Rectangle(0, 0, 32, 48),
                                     moteur::ModeFusion::copie);
    vue.objets().synchroniserCalques();
    auto& sheet = ouvrir<LumiereCouleurs>(FeuilleReglage::lumiere);
    sheet.setLumiere(-0.5);
    temps.horloge.advance(0.05);
    ASSERT_TRUE(attendreQue([&vue] { return vue.objets().apercuAffiche(); }));
    // The canvas lays the preview over the white sheet.
    QImage montre = moteur::contexteBitmap(64, 48);
    montre.fill(Qt::white);
    QPainter(&montre).drawImage(0, 0, vue.objets().calqueApercu()->contenu());

    cliquer(bouton(feuille(), QStringLiteral("Appliquer")));
    ASSERT_TRUE(attendreQue([this] { return fermee(); }));
    const QImage applique = pravik().aplatir();
    for (const QPoint p : {QPoint(10, 20), QPoint(50, 20)}) {
        const moteur::Pixel vu = moteur::lirePixel(montre, p.x(), p.y()), fait = moteur::lirePixel(applique, p.x(), p.y());
        EXPECT_LE(std::abs(vu.r - fait.r) + std::abs(vu.v - fait.v) + std::abs(vu.b - fait.b), 3) << p.x();
    }
    EXPECT_LT(moteur::lirePixel(applique, 10, 20).r, 110);  // the paint did darken
}

// A preview still being computed when the sheet goes, or computed and not
// yet handed to the canvas, never reaches it, however the sheet goes; only
// "Appliquer" changes the drawing.
TEST_F(Feuilles, UnCalculEnCoursALaFermetureNArriveJamais)
{
    HorlogeManuelle temps;
    const struct {
        const char* nom;
        std::function<void(FeuilleReglageVue*)> fermer;
        bool applique;
    } cas[] = {
        {"Échap", [](FeuilleReglageVue* f) { QTest::keyClick(f, Qt::Key_Escape); }, false},
        {"Annuler", [](FeuilleReglageVue* f) { cliquer(bouton(f, QStringLiteral("Annuler"))); }, false},
        {"gestionnaire de fenêtres", [](FeuilleReglageVue* f) { f->close(); }, false},
        {"champ vidé", [](FeuilleReglageVue*) {}, false},
        {"Entrée", [](FeuilleReglageVue* f) { QTest::keyClick(f, Qt::Key_Return); }, true},
    };
    QThreadPool& pool = *QThreadPool::globalInstance();
    const int fils = pool.maxThreadCount();
    for (bool calculFini : {false, true})
        for (const auto& c : cas) {
            SCOPED_TRACE(std::string(c.nom) + (calculFini ? ", calcul fini" : ", calcul en attente"));
            ouvrirDocument(uni(64, 48, QColor(120, 80, 40)));
            const QImage dessin = pravik().aplatir();
            auto& sheet = ouvrir<LumiereCouleurs>(FeuilleReglage::lumiere);

            // Either the only worker is held, so that the computation waits
            // its turn, or the computation ends before the sheet goes and
            // its result waits for the main thread.
            pool.setMaxThreadCount(1);
            QSemaphore feu;
            if (!calculFini)
                pool.start([&feu] { feu.acquire(); });
            sheet.setCouleurs(0.8);
            temps.horloge.advance(LumiereCouleurs::attente);
            if (calculFini)
                pool.waitForDone();
            c.fermer(feuille());
            atelier().setFeuille(std::nullopt);
            feu.release();
            viderLesFiles();
            pool.setMaxThreadCount(fils);

            EXPECT_TRUE(fermee());
            EXPECT_FALSE(editeur().vue().objets().apercuAffiche());
            EXPECT_FALSE(cachee(pravik().calques().front()));
            EXPECT_EQ(fenetre->annulations().peutAnnuler(), c.applique);
            EXPECT_EQ(pravik().aplatir() == dessin, !c.applique);
            delete fenetre;
        }
}

/*
 * Opens documents from known pictures, works their adjustment sheets mostly by clicks and keys,
 * and compares the drawing, the undo list and the sheet's own state with what is expected. A test
 * puts a sheet up, acts on its content, leaves it, and waits until fermee() holds before it reads
 * the drawing, since closing is not assumed to be immediate. The two helpers at the top serve
 * those comparisons: one makes a picture whose pixels vary with their position, the other finds
 * where a picture landed on a white sheet. Tests that loop over documents delete fenetre at the
 * end of each turn, so that every case starts with its own window and undo list.
 */
#include <QPainter>
#include <QSemaphore>
#include <QThreadPool>
#include <gtest/gtest.h>

#include "Feuilles.h"
#include "HorlogeManuelle.h"
#include "Pravik/PravikToile/annulation/Annulations.h"
#include "Pravik/feuilles/LumiereCouleurs.h"
#include "Pravik/feuilles/TailleFeuille.h"
#include "Pravik/feuilles/TailleImage.h"
#include "engine/raster/Raster.h"
#include "Pravik/PravikToile/colonne/CurseurReglage.h"
#include "Pravik/PravikToile/colonne/InterrupteurReglage.h"
#include "engine/reglages/Reglages.h"

using namespace pravik;

namespace {

// A small picture with something in every part, for pixel comparisons.
QImage tableau(int largeur, int hauteur)
{
    QImage image = moteur::contexteBitmap(largeur, hauteur);
    QPainter p(&image);
    // Red follows the column and green the row, so a shifted, flipped or cropped copy does not
    // compare equal. In a 40 × 30 picture, red goes from 0 to 248 (39 × 255 / 40) and green from 0
    // to 246.
    for (int y = 0; y < hauteur; ++y)
        for (int x = 0; x < largeur; ++x)
            p.fillRect(x, y, 1, 1, QColor(x * 255 / largeur, y * 255 / hauteur, 90));
    return image;
}

// The rectangle covered by anything but the white sheet in a flattened drawing (top-down).
QRect etendue(const QImage& image)
{
    // Starts null, and uniting a null rectangle with another gives the other, so the first
    // coloured pixel sets the origin. An entirely white image returns a null rectangle. Only the
    // outer bounds are kept: white holes inside them go unnoticed.
    QRect r;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (!proche(image.pixelColor(x, y), Qt::white, 8))
                r |= QRect(x, y, 1, 1);
    return r;
}

}  // namespace

// However a sheet is left, the field is empty and no sheet remains; asking
// for the same sheet again shows a new one, in its initial state.
TEST_F(Feuilles, ToutesLesSortiesVidentLeChampEtLaFeuilleRevientNeuve)
{
    // One document serves every pass. The exits that apply therefore act on it too, which is why
    // the sizes below are compared with the drawing's current ones and not with 40 × 30.
    ouvrirDocument(tableau(40, 30));
    const std::function<void(FeuilleReglageVue*)> sorties[] = {
        [](FeuilleReglageVue* f) { cliquer(bouton(f, QStringLiteral("Annuler"))); },
        [](FeuilleReglageVue* f) { QTest::keyClick(f, Qt::Key_Escape); },
        [](FeuilleReglageVue* f) { cliquer(bouton(f, QStringLiteral("Appliquer"))); },
        [](FeuilleReglageVue* f) { QTest::keyClick(f, Qt::Key_Return); },
        [](FeuilleReglageVue* f) { f->close(); },  // the window manager
    };
    for (FeuilleReglage reglage : {FeuilleReglage::tailleImage, FeuilleReglage::tailleFeuille, FeuilleReglage::lumiere})
        for (const auto& sortir : sorties) {
            SCOPED_TRACE(nomBrut(reglage).toStdString());
            atelier().setFeuille(reglage);
            // An assertion and not an expectation: the lines below dereference feuille().
            ASSERT_TRUE(attendreQue([this] { return feuille() && feuille()->isVisible(); }));
            EXPECT_EQ(feuille()->width(), 420);
            EXPECT_EQ(feuille()->contenu()->width(), 420 - 2 * 24);
            EXPECT_EQ(feuille()->windowModality(), Qt::WindowModal);
            // Something changed in the sheet, never kept.
            if (auto* image = qobject_cast<TailleImage*>(feuille()->contenu())) {
                // The previous pass switched this link off, so finding it on again shows that the
                // state was not carried over.
                EXPECT_TRUE(image->proportions());
                EXPECT_EQ(image->largeur(), pravik().largeur());
                EXPECT_EQ(image->hauteur(), pravik().hauteur());
                cliquer(image->interrupteur()->interrupteur());
                EXPECT_FALSE(image->proportions());
            } else if (auto* taille = qobject_cast<TailleFeuille*>(feuille()->contenu())) {
                // The anchor is a column and a row counted from 0: (1, 1) is the centre, and the
                // first cell gives (0, 0).
                EXPECT_EQ(taille->ancrage(), QPoint(1, 1));
                cliquer(taille->cellules()[0]);
                EXPECT_EQ(taille->ancrage(), QPoint(0, 0));
            } else {
                auto* lumiere = qobject_cast<LumiereCouleurs*>(feuille()->contenu());
                for (auto* ligne : lumiere->lignes())
                    EXPECT_EQ(ligne->texteValeur(), QStringLiteral("0"));
                // One key press is enough to leave the initial 0, and contraste() tells that the
                // second row is the one that moved.
                QTest::keyClick(lumiere->lignes()[1]->curseur(), Qt::Key_Right);
                EXPECT_GT(lumiere->contraste(), 0);
            }
            sortir(feuille());
            EXPECT_TRUE(attendreQue([this] { return fermee(); }));
        }
}

// The proportional link, the presets and the toggle, driven as a user does.
TEST_F(Feuilles, LienDesProportionsEtPourcentages)
{
    // A click on the link needs no number, hence the default value.
    struct Geste {
        char quoi;  // 'L' width typed, 'H' height typed, 'P' the link clicked, '%' a preset
        int valeur = 0;
    };
    // Typing 10 as the width of a 1000 × 333 picture expects 9 × 3: the height 3.33 rounds to 3,
    // and 3 leads back to a width of 9.009, rounded to 9. Presets start from the document's size,
    // not from the last result, so 50 % twice still gives 500 × 250. The last case keeps 18000 ×
    // 6000, because the sheet does not limit a side before it applies.
    const struct {
        const char* nom;
        QSize dessin;
        std::vector<Geste> gestes;
        QSize attendu;
    } cas[] = {
        {"ouverture", {1000, 500}, {}, {1000, 500}},
        {"25 %", {1000, 500}, {{'%', 25}}, {250, 125}},
        {"200 %", {1000, 500}, {{'%', 200}}, {2000, 1000}},
        {"50 % deux fois", {1000, 500}, {{'%', 50}, {'%', 50}}, {500, 250}},
        {"aller-retour arrondi", {1000, 333}, {{'L', 10}}, {9, 3}},
        {"largeur 0, paysage", {1000, 500}, {{'L', 0}}, {2, 1}},
        {"largeur 0, portrait", {500, 1000}, {{'L', 0}}, {1, 2}},
        {"la dernière saisie décide", {1000, 500}, {{'L', 800}, {'H', 100}}, {200, 100}},
        {"sans lien", {1000, 500}, {{'P'}, {'L', 700}, {'H', 300}}, {700, 300}},
        {"relier ne recalcule rien", {1000, 500}, {{'P'}, {'L', 700}, {'P'}}, {700, 500}},
        {"relié à nouveau, la saisie suivante", {1000, 500}, {{'P'}, {'L', 700}, {'P'}, {'H', 100}}, {200, 100}},
        {"préréglage sans lien", {1000, 500}, {{'P'}, {'%', 50}}, {500, 250}},
        {"au-delà de la limite", {9000, 3000}, {{'%', 200}}, {18000, 6000}},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        ouvrirDocument(c.dessin.width(), c.dessin.height());
        auto& feuilleImage = ouvrir<TailleImage>(FeuilleReglage::tailleImage);
        for (const Geste& g : c.gestes) {
            switch (g.quoi) {
            case 'L': taper(feuilleImage.champLargeur(), QString::number(g.valeur)); break;
            case 'H': taper(feuilleImage.champHauteur(), QString::number(g.valeur)); break;
            case 'P': cliquer(feuilleImage.interrupteur()->interrupteur()); break;
            // The preset is found by its caption, 25 giving "25 %", so the captions in the sheet
            // and this pattern must agree.
            default: cliquer(bouton(feuille(), QStringLiteral("%1 %").arg(g.valeur)));
            }
        }
        // The sheet's state and the two fields are checked separately, since typing in one field
        // must also refresh the other.
        EXPECT_EQ(QSize(int(feuilleImage.largeur()), int(feuilleImage.hauteur())), c.attendu);
        EXPECT_EQ(feuilleImage.champLargeur()->valeur(), c.attendu.width());
        EXPECT_EQ(feuilleImage.champHauteur()->valeur(), c.attendu.height());
        QTest::keyClick(feuille(), Qt::Key_Escape);
        EXPECT_TRUE(attendreQue([this] { return fermee(); }));
        // Leaving by Escape must drop all of the gestures: the drawing keeps its size and nothing
        // can be undone.
        EXPECT_EQ(QSize(int(pravik().largeur()), int(pravik().hauteur())), c.dessin);
        EXPECT_FALSE(fenetre->annulations().peutAnnuler());
        delete fenetre;
    }
}

// Each of the nine anchors, clicked, then Return: a 10 × 6 picture on a sheet
// grown to 14 × 10 keeps its size and lands where the anchor says, and the
// chosen cell alone shows the accent colour.
TEST_F(Feuilles, LesNeufAncrages)
{
    QImage rouge = moteur::contexteBitmap(10, 6);
    rouge.fill(Qt::red);
    for (int position = 1; position <= 9; ++position) {
        SCOPED_TRACE(position);
        // Positions run row by row from 1: position 6 gives column 5 % 3 = 2 and row 5 / 3 = 1.
        const int colonne = (position - 1) % 3, rangee = (position - 1) / 3;
        ouvrirDocument(rouge);
        auto& sheet = ouvrir<TailleFeuille>(FeuilleReglage::tailleFeuille);
        taper(sheet.champLargeur(), QStringLiteral("14"));
        taper(sheet.champHauteur(), QStringLiteral("10"));
        CelluleAncrage* cellule = sheet.cellules()[position - 1];
        EXPECT_EQ(cellule->accessibleName(), QStringLiteral("Position %1").arg(position));
        cliquer(cellule);
        EXPECT_EQ(sheet.ancrage(), QPoint(colonne, rangee));
        const QColor accent = socleva::Color::brandAccent().resolve();
        for (CelluleAncrage* autre : sheet.cellules()) {
            // The state and the painting are checked apart: a cell could be chosen without being
            // repainted, or keep the accent after losing the choice. The same inner point is
            // sampled in each cell.
            EXPECT_EQ(autre->choisie(), autre == cellule);
            EXPECT_EQ(proche(pixel(feuille(), autre, QPointF(13, 13)), accent, 6), autre == cellule);
        }
        QTest::keyClick(feuille(), Qt::Key_Return);
        EXPECT_TRUE(attendreQue([this] { return fermee(); }));
        ASSERT_EQ(QSize(int(pravik().largeur()), int(pravik().hauteur())), QSize(14, 10));
        // The sheet gains 4 pixels each way, so one anchor step moves the picture by 2. Position 6
        // puts it at (4, 2), against the right edge and halfway down.
        EXPECT_EQ(etendue(pravik().aplatir()), QRect(colonne * 2, rangee * 2, 10, 6));
        EXPECT_EQ(fenetre->annulations().nomAnnulation(), QStringLiteral("Taille de la feuille"));
        delete fenetre;
    }
}

// Applying is one undo step under the sheet's name, even when it changes no
// size; undo gives back the very pixels, redo the adjusted ones. Sides out of
// 1…16 000 are applied at the nearest limit.
TEST_F(Feuilles, AppliquerFaitUnPasQueLAnnulationDefaitExactement)
{
    // Each function receives the general content type and casts it down without a check, so it
    // must match the sheet named in its own case.
    const struct {
        FeuilleReglage reglage;
        std::function<void(ContenuFeuille&)> regler;
        QString nom;
        QSize taille;
    } cas[] = {
        {FeuilleReglage::tailleImage, [](ContenuFeuille&) {}, QStringLiteral("Taille de l'image"), {40, 30}},
        {FeuilleReglage::tailleImage,
         [](ContenuFeuille& f) {
             auto& t = static_cast<TailleImage&>(f);
             // With the link off, each side is out of range by its own typed value and not by one
             // derived from the other.
             cliquer(t.interrupteur()->interrupteur());
             taper(t.champLargeur(), QStringLiteral("0"));
             taper(t.champHauteur(), QStringLiteral("-5"));
         },
         QStringLiteral("Taille de l'image"), {1, 1}},
        {FeuilleReglage::tailleImage,
         [](ContenuFeuille& f) { taper(static_cast<TailleImage&>(f).champLargeur(), QStringLiteral("80")); },
         QStringLiteral("Taille de l'image"), {80, 60}},
        {FeuilleReglage::tailleFeuille, [](ContenuFeuille&) {}, QStringLiteral("Taille de la feuille"), {40, 30}},
        {FeuilleReglage::lumiere,
         [](ContenuFeuille& f) { static_cast<LumiereCouleurs&>(f).setCouleurs(-1); },
         QStringLiteral("Lumière et couleurs"), {40, 30}},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom.toStdString());
        ouvrirDocument(tableau(40, 30));
        // Taken before the sheet opens, so that undo is compared with the untouched drawing.
        const QImage avant = pravik().aplatir();
        c.regler(ouvrir<ContenuFeuille>(c.reglage));
        QTest::keyClick(feuille(), Qt::Key_Return);
        ASSERT_TRUE(attendreQue([this] { return fermee(); }));
        EXPECT_EQ(QSize(int(pravik().largeur()), int(pravik().hauteur())), c.taille);
        const QImage apres = pravik().aplatir();
        EXPECT_EQ(fenetre->annulations().nomAnnulation(), c.nom);
        fenetre->annulations().annuler();
        // Image equality is exact, with no tolerance: rescaling back to the old size would not
        // pass.
        EXPECT_EQ(pravik().aplatir(), avant);
        // Nothing left to undo after a single undo: applying recorded exactly one step.
        EXPECT_FALSE(fenetre->annulations().peutAnnuler());
        fenetre->annulations().retablir();
        EXPECT_EQ(pravik().aplatir(), apres);
        delete fenetre;
    }
}

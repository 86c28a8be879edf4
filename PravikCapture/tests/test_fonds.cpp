// Capture backgrounds: the coloured layer and its margin, the change of
// colour, the removal, each as one step of the panel's own history, and the
// menu that offers them.
#include "AnnotationTest.h"

#include "PravikCapture/Annotation/BoutonFond.h"
#include "PravikCapture/Annotation/ContenuAnnotation.h"
#include "PravikCapture/Annotation/FondsCapture.h"
#include "engine/raster/Raster.h"
#include "SoclevaUI/theme/Color.h"
#include "SoclevaUI/theme/QtPalette.h"
#include "Pravik/PravikToile/toile/ChampTexte.h"
#include "Pravik/PravikToile/toile/DefilementToile.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>

using moteur::Genre;
using moteur::Objet;

namespace {

// The five backgrounds as the screen shows them in the drawing's Display P3:
// each sRGB colour matched to P3 by the standard matrices (D65 on both sides).
struct Attendu {
    QString nom;
    int r, v, b;
};
const Attendu pixelsDesFonds[] = {
    {QStringLiteral("Rose pâle"), 248, 225, 237},  {QStringLiteral("Bleu ciel"), 220, 234, 253},
    {QStringLiteral("Vert d'eau"), 224, 244, 233}, {QStringLiteral("Gris clair"), 237, 237, 239},
    {QStringLiteral("Sombre"), 35, 33, 40},
};

void attendrePixel(const QImage& image, int x, int y, const Attendu& a)
{
    const moteur::Pixel p = moteur::lirePixel(image, x, y);
    EXPECT_NEAR(p.r, a.r, 1) << a.nom.toStdString() << " at " << x << "," << y;
    EXPECT_NEAR(p.v, a.v, 1) << a.nom.toStdString() << " at " << x << "," << y;
    EXPECT_NEAR(p.b, a.b, 1) << a.nom.toStdString() << " at " << x << "," << y;
    EXPECT_EQ(p.a, 255);
}

// The background layers of the drawing, bottom first, by name.
QStringList fonds(const moteur::Pravik& pravik)
{
    QStringList noms;
    for (const moteur::Element& e : pravik.elements)
        if (e.calque() && e.calque()->nom().startsWith(QStringLiteral("Fond")))
            noms << e.calque()->nom();
    return noms;
}

const capture::CouleurDeFond& couleur(const QString& nom)
{
    return *std::find_if(capture::couleursDeFond().begin(), capture::couleursDeFond().end(),
                         [&](const capture::CouleurDeFond& c) { return c.nom == nom; });
}

}  // namespace

TEST(FondsCapture, TheMarginIs56PointsInWholePixels)
{
    const std::pair<double, std::int64_t> cas[] = {{1, 56}, {2, 112}, {1.5, 84}, {1.25, 70}, {1.1, 61}};
    for (const auto& [echelle, marge] : cas)
        EXPECT_EQ(capture::margeDeFond(echelle), marge) << echelle;
}

TEST(FondsCapture, TheCurrentBackgroundIsReadFromTheLayerName)
{
    moteur::Pravik p(captureUnie(20, 10), 1);
    EXPECT_EQ(capture::nomDuFond(p), std::nullopt);
    capture::poserSurFond(p, false, couleur(QStringLiteral("Vert d'eau")).couleur, QStringLiteral("Vert d'eau"));
    EXPECT_EQ(capture::nomDuFond(p), QStringLiteral("Vert d'eau"));
    p.elements.front().calque()->setNom(QStringLiteral("Fond"));
    EXPECT_EQ(capture::nomDuFond(p), QString());
    // Any paint layer whose name starts so counts, and only paint layers.
    p.elements.front().calque()->setNom(QStringLiteral("Fondu"));
    EXPECT_EQ(capture::nomDuFond(p), QString());
    p.elements.front().calque()->setNom(QStringLiteral("Calque"));
    EXPECT_EQ(capture::nomDuFond(p), std::nullopt);
}

// A capture of 800 × 600 at scale 2 on "Bleu ciel": a margin of 112 pixels of
// the colour all round, the capture and its arrow moved with the content.
TEST_F(Annotation, ABackgroundGrowsTheSheetByItsMarginAndFillsIt)
{
    const auto f = ouvrir(captureUnie(800, 600, QColor(40, 120, 200)), {}, 2);
    const Objet fleche = flecher(*f);
    const QImage avant = f->pravik().aplatir();
    f->defilement().zoomer(3, false, true);
    ASSERT_FALSE(f->defilement().suitLaFenetre());

    f->changerFond(couleur(QStringLiteral("Bleu ciel")));
    const moteur::Pravik& p = f->pravik();
    ASSERT_EQ(p.largeur(), 1024);
    ASSERT_EQ(p.hauteur(), 824);
    ASSERT_EQ(fonds(p), QStringList{QStringLiteral("Fond — Bleu ciel")});
    const moteur::CalquePtr fond = p.elements.front().calque();
    ASSERT_TRUE(fond);
    EXPECT_EQ(fond->largeur(), 1024);
    EXPECT_EQ(fond->hauteur(), 824);
    EXPECT_EQ(fond->opacite(), 1);
    EXPECT_TRUE(fond->visible());
    EXPECT_EQ(p.objet(fleche.id)->a, fleche.a + QPointF(112, 112));
    EXPECT_EQ(p.objet(fleche.id)->b, fleche.b + QPointF(112, 112));

    const QImage apres = p.aplatir();
    const Attendu& bleu = pixelsDesFonds[1];
    for (const QPoint coin : {QPoint(0, 0), QPoint(111, 400), QPoint(1023, 823), QPoint(500, 823)})
        attendrePixel(apres, coin.x(), coin.y(), bleu);
    // The capture itself, arrow included, sits unchanged inside the margin.
    EXPECT_EQ(moteur::extraire(apres, 112, 112, 800, 600), avant);

    EXPECT_EQ(f->annulations().nomAnnulation(), QStringLiteral("Sur un fond"));
    EXPECT_EQ(f->fondActuel(), QStringLiteral("Bleu ciel"));
    EXPECT_TRUE(f->defilement().suitLaFenetre());
    EXPECT_EQ(f->contenu().taille().text(), QStringLiteral("1024 × 824 px"));
}

// Every colour in turn on one capture: the one background layer is replaced
// in place, the sheet keeps its size and the zoom the user chose; undo and
// redo give back the very same pixels.
TEST_F(Annotation, EachColourReplacesTheOneBackgroundAndUndoesExactly)
{
    const auto f = ouvrir(captureUnie(120, 80), {}, 1);
    flecher(*f);
    f->changerFond(capture::couleursDeFond()[4]);
    f->defilement().zoomer(2, false, true);

    for (const Attendu& a : pixelsDesFonds) {
        const QImage avant = f->pravik().aplatir();
        f->changerFond(couleur(a.nom));
        const moteur::Pravik& p = f->pravik();
        EXPECT_EQ(p.largeur(), 232);
        EXPECT_EQ(p.hauteur(), 192);
        EXPECT_EQ(fonds(p), QStringList{QStringLiteral("Fond — ") + a.nom});
        EXPECT_TRUE(p.elements.front().calque());
        EXPECT_EQ(f->annulations().nomAnnulation(), QStringLiteral("Changer le fond"));
        EXPECT_FALSE(f->defilement().suitLaFenetre()) << a.nom.toStdString();
        const QImage apres = p.aplatir();
        attendrePixel(apres, 3, 3, a);
        attendrePixel(apres, 231, 100, a);

        f->annulations().annuler();
        EXPECT_EQ(f->pravik().aplatir(), avant) << a.nom.toStdString();
        f->annulations().retablir();
        EXPECT_EQ(f->pravik().aplatir(), apres) << a.nom.toStdString();
    }
}

// "Sans fond" gives back the capture's size and pixels, annotations in place;
// undo brings the background back as it was. Without a background it does
// nothing at all.
TEST_F(Annotation, RemovingTheBackgroundRestoresTheCaptureAndUndoesExactly)
{
    const auto f = ouvrir(captureUnie(300, 200), {}, 1.5);
    f->sansFond();
    EXPECT_FALSE(f->annulations().peutAnnuler());

    const Objet fleche = flecher(*f);
    const QImage sansFond = f->pravik().aplatir();
    f->changerFond(capture::couleursDeFond()[0]);
    ASSERT_EQ(f->pravik().largeur(), 300 + 2 * 84);
    const QImage avecFond = f->pravik().aplatir();
    f->defilement().zoomer(2, false, true);

    f->sansFond();
    EXPECT_EQ(f->annulations().nomAnnulation(), QStringLiteral("Sans fond"));
    EXPECT_TRUE(f->defilement().suitLaFenetre());
    EXPECT_TRUE(fonds(f->pravik()).isEmpty());
    EXPECT_EQ(f->pravik().objet(fleche.id)->a, fleche.a);
    EXPECT_EQ(f->pravik().aplatir(), sansFond);
    EXPECT_EQ(f->fondActuel(), std::nullopt);

    f->defilement().zoomer(2, false, true);
    f->annulations().annuler();
    EXPECT_EQ(f->pravik().aplatir(), avecFond);
    EXPECT_EQ(f->fondActuel(), QStringLiteral("Rose pâle"));
    EXPECT_FALSE(f->defilement().suitLaFenetre());  // undo leaves the zoom alone
    EXPECT_EQ(f->annulations().nomRetablissement(), QStringLiteral("Sans fond"));
    f->annulations().retablir();
    EXPECT_EQ(f->pravik().aplatir(), sansFond);
    f->annulations().annuler();
    f->annulations().annuler();
    EXPECT_EQ(f->pravik().aplatir(), sansFond);
    EXPECT_EQ(f->pravik().largeur(), 300);
}

// A blur box keeps to the same pixels of the capture through a background,
// its removal and their undoing; undoing past its creation takes it away with
// the background and margin back in place.
TEST_F(Annotation, BlurBoxesFollowTheContentThroughBackgrounds)
{
    const auto f = ouvrir(captureUnie(200, 100), {}, 1);
    const auto flou = Objet::creer(Genre::flou, {20, 20}, {80, 60}, moteur::Teinte::noir(), 1, 16);
    f->vue().edition().ajouterObjet(flou, QStringLiteral("Flou"));
    f->changerFond(capture::couleursDeFond()[1]);
    EXPECT_EQ(f->pravik().objet(flou.id)->a, QPointF(76, 76));
    f->annulations().annuler();
    EXPECT_EQ(f->pravik().objet(flou.id)->a, QPointF(20, 20));
    f->annulations().retablir();

    const auto second = Objet::creer(Genre::flou, {100, 100}, {150, 130}, moteur::Teinte::noir(), 1, 16);
    f->vue().edition().ajouterObjet(second, QStringLiteral("Flou"));
    const QImage avecFlous = f->pravik().aplatir();
    f->sansFond();
    EXPECT_EQ(f->pravik().objet(second.id)->a, QPointF(44, 44));
    f->annulations().annuler();
    EXPECT_EQ(f->pravik().aplatir(), avecFlous);
    f->annulations().annuler();
    EXPECT_FALSE(f->pravik().objet(second.id));
    EXPECT_EQ(f->fondActuel(), QStringLiteral("Bleu ciel"));
    EXPECT_EQ(f->pravik().largeur(), 312);
}

// A text being typed is committed first; the two steps make one, so one undo
// takes back both.
TEST_F(Annotation, ABackgroundCommitsTheTextBeingTypedInTheSameStep)
{
    const auto f = ouvrir(captureUnie(200, 100), {}, 1);
    f->vue().texte().editerTexte(Objet::creer(Genre::texte, {50, 50}, {50, 50}, moteur::Teinte::noir(), 1, 16), true);
    ASSERT_TRUE(f->vue().texte().champ());
    f->vue().texte().champ()->setPlainText(QStringLiteral("Ici"));
    f->changerFond(capture::couleursDeFond()[2]);
    ASSERT_EQ(f->pravik().objets().size(), 1u);
    EXPECT_EQ(f->pravik().objets().front().texte, QStringLiteral("Ici"));
    EXPECT_EQ(f->pravik().objets().front().a, QPointF(106, 106));

    f->annulations().annuler();
    EXPECT_TRUE(f->pravik().objets().empty());
    EXPECT_EQ(f->fondActuel(), std::nullopt);
    EXPECT_FALSE(f->annulations().peutAnnuler());
}

// The actions on the capture in place, in their order, then the busy sign and the message.
TEST_F(Annotation, TheFirstGroupEndsWithTheBackgroundMenuAndThePin)
{
    const auto f = ouvrir();
    QHBoxLayout& groupe = f->contenu().premierGroupe();
    QStringList noms;
    for (int i = 0; i < groupe.count(); ++i)
        noms << groupe.itemAt(i)->widget()->objectName();
    const QStringList attendus = {QStringLiteral("Masquer les infos"), QStringLiteral("Copier le texte"),
                                  QStringLiteral("Sur un fond"), QStringLiteral("Épingler")};
    ASSERT_EQ(noms.size(), 6);
    EXPECT_EQ(noms.mid(0, 4), attendus);
    EXPECT_EQ(groupe.itemAt(4)->widget(), &f->contenu().indicateurOccupe());
    EXPECT_EQ(groupe.itemAt(5)->widget(), &f->contenu().ligneMessage());
}

// On the light menu and on the dark one, each swatch of the background menu
// shows its edge, the palest as the darkest: where the menu shows the rim,
// it stands out at 3:1 at least from the menu.
TEST_F(Annotation, TheBackgroundSwatchesShowTheirEdgeOnLightAndDarkMenus)
{
    const auto f = ouvrir();
    const QPalette palette = QApplication::palette();
    for (const bool sombre : {false, true}) {
        QApplication::setPalette(socleva::qtWidgetsPalette(sombre));
        const auto menu = capture::MenuSurBouton::menu(capture::BoutonFond::menu(*f, f->fondActuel()));
        const QColor fond = menu->palette().color(QPalette::Window);
        for (int i = 0; i < 5; ++i) {
            const QIcon icone = menu->actions()[2 + i]->icon();
            const QImage image = icone.pixmap(QSize(14, 14), 1.0).toImage().convertToFormat(QImage::Format_ARGB32);
            ASSERT_EQ(image.size(), QSize(14, 14));
            // The top of the disc, where the rim lies over the menu.
            const QColor bord = image.pixelColor(7, 0);
            const double a = bord.alphaF();
            const QColor vu = QColor::fromRgbF(float(bord.redF() * a + fond.redF() * (1 - a)),
                                               float(bord.greenF() * a + fond.greenF() * (1 - a)),
                                               float(bord.blueF() * a + fond.blueF() * (1 - a)));
            EXPECT_GE(socleva::Color::contrastRatio(vu, fond), 3.0)
                << pixelsDesFonds[i].nom.toStdString() << (sombre ? ", dark" : ", light");
        }
    }
    QApplication::setPalette(palette);
}

// The button reads the present background, also after undo; its menu ticks
// it and offers "Sans fond" only when there is one.
TEST_F(Annotation, TheBackgroundMenuFollowsThePresentBackground)
{
    const auto f = ouvrir();
    auto& bouton = static_cast<capture::BoutonFond&>(f->contenu().bouton(QStringLiteral("Sur un fond")));
    EXPECT_EQ(bouton.text(), QStringLiteral("Sur un fond"));

    auto menu = capture::MenuSurBouton::menu(capture::BoutonFond::menu(*f, f->fondActuel()));
    QList<QAction*> items = menu->actions();
    ASSERT_EQ(items.size(), 7);
    EXPECT_EQ(items[0]->text(), QStringLiteral("Sans fond"));
    EXPECT_TRUE(items[0]->isChecked());
    EXPECT_FALSE(items[0]->isEnabled());
    EXPECT_TRUE(items[1]->isSeparator());
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(items[2 + i]->text(), pixelsDesFonds[i].nom);
        EXPECT_FALSE(items[2 + i]->isChecked());
        EXPECT_TRUE(items[2 + i]->isEnabled());
        EXPECT_FALSE(items[2 + i]->icon().isNull());
    }

    items[3]->trigger();
    EXPECT_EQ(f->fondActuel(), QStringLiteral("Bleu ciel"));
    EXPECT_EQ(bouton.text(), QStringLiteral("Fond\u00a0: Bleu ciel"));
    menu = capture::MenuSurBouton::menu(capture::BoutonFond::menu(*f, f->fondActuel()));
    items = menu->actions();
    EXPECT_FALSE(items[0]->isChecked());
    EXPECT_TRUE(items[0]->isEnabled());
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(items[2 + i]->isChecked(), i == 1);

    f->annulations().annuler();
    EXPECT_EQ(bouton.text(), QStringLiteral("Sur un fond"));
    f->annulations().retablir();
    EXPECT_EQ(bouton.text(), QStringLiteral("Fond\u00a0: Bleu ciel"));
    menu->actions()[0]->trigger();
    EXPECT_EQ(bouton.text(), QStringLiteral("Sur un fond"));
    EXPECT_EQ(f->pravik().largeur(), 400);
}

/*
 * Checks how objects become pixels, paths, boxes and hits. The golden tests build objects, draw
 * them through rendre on a white or given background and hand the picture to comparerAuGolden. The
 * other tests compare pixels, path points, bounds and hits with numbers worked out by hand or with
 * a second drawing. In engine images y grows upwards, so a text hangs down from its anchor, the
 * top left corner. Blurred, pixelated and placed pictures are prepared first and reach the drawing
 * through Ressources.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QPainterPath>
#include <cmath>

#include "EcartImages.h"
#include "engine/affichage/Peintre.h"
#include "engine/raster/Raster.h"
#include "engine/rendu/Bornes.h"
#include "engine/rendu/Chemins.h"
#include "engine/rendu/Filtres.h"
#include "engine/rendu/Rendu.h"
#include "engine/rendu/Texte.h"

using namespace moteur;

namespace {

Objet objet(Genre g, QPointF a, QPointF b, Teinte couleur = Teinte::rouge(), double epaisseur = 4, double taille = 24)
{
    return Objet::creer(g, a, b, couleur, epaisseur, taille);
}

Objet texte(const QString& contenu, QPointF a, double taille = 20)
{
    Objet o = objet(Genre::texte, a, a, Teinte::noir(), 1, taille);
    o.texte = contenu;
    return o;
}

// The picture the effect goldens show through their boxes: colour bands, a
// dark bar and a white diagonal, so blur and blocks are easy to judge by eye.
QImage motifDessous(int l, int h)
{
    QImage image = contexteBitmap(l, h);
    Peintre p(image);
    p.remplirRect(Rectangle(0, 0, l, h), Qt::white);  // opaque, seams between bands included
    const QColor bandes[] = {QColor(230, 60, 50), QColor(250, 200, 40), QColor(60, 170, 90), QColor(40, 110, 220)};
    for (int i = 0; i < 4; ++i)
        p.remplirRect(Rectangle(i * l / 4.0, 0, l / 4.0, h), bandes[i]);
    p.remplirRect(Rectangle(0, h * 0.45, l, h * 0.1), QColor(20, 20, 25));
    StyleTrait trait;
    trait.couleur = Qt::white;
    trait.largeur = 5;
    QPainterPath diagonale(QPointF(0, 0));
    diagonale.lineTo(l, h);
    p.tracer(diagonale, trait);
    return image;
}

QImage rendre(const std::vector<Objet>& objets, const Ressources& ressources = {}, QImage fond = {})
{
    // Without a background the page is white, 160 by 100; a given one is copied and brings its own
    // size. The block ends the first Peintre before the second opens on the same image.
    QImage image = fond.isNull() ? contexteBitmap(160, 100) : fond.copy();
    if (fond.isNull()) {
        Peintre p(image);
        p.remplirRect(Rectangle(0, 0, image.width(), image.height()), Qt::white);
    }
    Peintre p(image);
    Rendu::tracer(objets, p, ressources);
    return image;
}

// Compares with the committed golden image (2/255 per channel); a missing
// golden fails. Run by hand with --ecrire-goldens (the `ecrire_goldens_rendu`
// target), the test writes the golden instead and counts as skipped, never as
// passed: a new picture is looked at before it is committed.
void comparerAuGolden(const QImage& image, const QString& nom)
{
    const QString chemin = QStringLiteral(PRAVIK_SOURCE_DIR "/engine/tests/goldens/%1.png").arg(nom);
    // ASSERT_ and GTEST_SKIP leave only this function, not the calling test, so callers make it
    // their last step.
    if (QCoreApplication::arguments().contains(QStringLiteral("--ecrire-goldens"))) {
        QDir().mkpath(QFileInfo(chemin).path());
        ASSERT_TRUE(image.save(chemin)) << chemin.toStdString();
        GTEST_SKIP() << "golden écrit : " << chemin.toStdString();
    }
    QImage golden(chemin);
    ASSERT_FALSE(golden.isNull()) << "golden absent : " << chemin.toStdString();
    golden = golden.convertToFormat(formatMoteur);  // raw values: no colour conversion
    ASSERT_EQ(golden.size(), image.size());
    EXPECT_LE(ecartMax(image, golden), 2) << nom.toStdString();
}

// A curve appears here as its control points followed by its end, so an index counts path
// elements, not corners of the shape.
std::vector<QPointF> sommets(const QPainterPath& chemin)
{
    std::vector<QPointF> points;
    for (int i = 0; i < chemin.elementCount(); ++i)
        points.emplace_back(chemin.elementAt(i).x, chemin.elementAt(i).y);
    return points;
}

void attendrePoint(QPointF p, QPointF attendu)
{
    EXPECT_NEAR(p.x(), attendu.x(), 1e-9);
    EXPECT_NEAR(p.y(), attendu.y(), 1e-9);
}

}  // namespace

// ------------------------------------------------------------- goldens per kind

TEST(RenduGolden, Lignes)
{
    Objet droite = objet(Genre::ligne, {10, 15}, {150, 15}, Teinte::noir(), 6);
    Objet courbe = objet(Genre::ligne, {10, 40}, {150, 40});
    // The curve does not pass through its control point: its middle lies at 0.25 × 40 + 0.5 × 90 +
    // 0.25 × 40 = 65.
    courbe.controle = QPointF(80, 90);
    Objet tirets = objet(Genre::ligne, {10, 85}, {150, 60}, {0.2, 0.4, 0.9, 1}, 3);
    tirets.pointilles = true;
    comparerAuGolden(rendre({droite, courbe, tirets}), "ligne");
}

TEST(RenduGolden, Fleches)
{
    Objet simple = objet(Genre::fleche, {10, 10}, {150, 20}, Teinte::rouge(), 4);
    Objet deux = objet(Genre::fleche, {10, 40}, {150, 40}, Teinte::noir(), 3);
    deux.deuxPointes = true;
    Objet courbe = objet(Genre::fleche, {10, 60}, {150, 60}, {0.2, 0.4, 0.9, 1}, 3);
    courbe.controle = QPointF(80, 100);
    Objet tirets = objet(Genre::fleche, {20, 95}, {90, 75}, {0.1, 0.6, 0.3, 1}, 2);
    tirets.pointilles = true;
    Objet fine = objet(Genre::fleche, {100, 95}, {150, 80}, Teinte::noir(), 0.3);
    comparerAuGolden(rendre({simple, deux, courbe, tirets, fine}), "fleche");
}

TEST(RenduGolden, Cadres)
{
    Objet contour = objet(Genre::cadre, {10, 10}, {70, 50}, Teinte::rouge(), 4);
    Objet plein = objet(Genre::cadre, {90, 10}, {150, 50}, {0.2, 0.4, 0.9, 1}, 4);
    plein.plein = true;
    Objet tirets = objet(Genre::cadre, {10, 60}, {70, 90}, Teinte::noir(), 2);
    tirets.pointilles = true;
    Objet etroit = objet(Genre::cadre, {100, 60}, {103, 90}, Teinte::noir(), 6);  // thinner than its stroke
    comparerAuGolden(rendre({contour, plein, tirets, etroit}), "cadre");
}

TEST(RenduGolden, Ellipses)
{
    Objet contour = objet(Genre::ellipse, {10, 10}, {70, 60}, Teinte::rouge(), 4);
    Objet plein = objet(Genre::ellipse, {90, 10}, {150, 90}, {0.2, 0.4, 0.9, 0.6}, 4);
    plein.plein = true;
    Objet tirets = objet(Genre::ellipse, {10, 65}, {80, 95}, Teinte::noir(), 2);
    tirets.pointilles = true;
    comparerAuGolden(rendre({contour, plein, tirets}), "ellipse");
}

TEST(RenduGolden, Surligneur)
{
    Objet barre = objet(Genre::cadre, {20, 40}, {140, 60}, Teinte::noir(), 1);
    barre.plein = true;
    Objet marque = objet(Genre::surligneur, {10, 30}, {150, 75}, Teinte::jaune());
    Objet mince = objet(Genre::surligneur, {60, 5}, {62, 25}, Teinte::jaune());  // narrower than its corners
    comparerAuGolden(rendre({barre, marque, mince}), "surligneur");
}

TEST(RenduGolden, TextesDansChaqueFamille)
{
    std::vector<Objet> textes;
    double y = 196;
    // One row per family, going down from y = 196 in steps of 36, with the regular text at x = 6
    // and the bold italic at 256. The copy is taken after police is set, so both share the family.
    // Further families need room in the 200 high background.
    for (Police police : toutesLesPolices) {
        Objet t = texte(QStringLiteral("É %1 g").arg(nom(police)), {6, y});
        t.police = police;
        textes.push_back(t);
        Objet grasItalique = t;
        grasItalique.a.rx() += 250;
        grasItalique.gras = true;
        grasItalique.italique = true;
        grasItalique.texte = QStringLiteral("gras italique");
        textes.push_back(grasItalique);
        y -= 36;
    }
    QImage fond = contexteBitmap(420, 200);
    {
        Peintre p(fond);
        p.remplirRect(Rectangle(0, 0, 420, 200), Qt::white);
    }
    comparerAuGolden(rendre(textes, {}, fond), "texte_familles");
}

TEST(RenduGolden, TexteBulleHaloEtTampon)
{
    QImage fond = contexteBitmap(240, 120);
    {
        Peintre p(fond);
        p.remplirRect(Rectangle(0, 0, 240, 120), QColor(60, 110, 200));
    }
    Objet bulle = texte(QStringLiteral("Bulle\ndeux lignes"), {8, 112});
    bulle.plein = true;
    bulle.couleur = Teinte::rouge();
    bulle.contour = true;  // ignored on a bubble
    Objet halo = texte(QStringLiteral("Halo"), {130, 112}, 28);
    halo.contour = true;
    Objet tampon = texte(QStringLiteral("✅ ⭐"), {130, 60}, 32);
    comparerAuGolden(rendre({bulle, halo, tampon}, {}, fond), "texte_bulle_halo_tampon");
}

TEST(RenduGolden, Numeros)
{
    Objet sept = objet(Genre::numero, {40, 50}, {40, 50}, Teinte::rouge());
    sept.numero = 7;
    Objet grand = objet(Genre::numero, {115, 50}, {115, 50}, {0.2, 0.4, 0.9, 1}, 1, 30);
    grand.numero = -12;
    comparerAuGolden(rendre({sept, grand}), "numero");
}

TEST(RenduGolden, Crayon)
{
    Objet trait = objet(Genre::crayon, {}, {}, {0.2, 0.4, 0.9, 1}, 5);
    trait.points = {{10, 20}, {40, 80}, {70, 30}, {100, 85}, {130, 20}, {150, 50}};
    Objet court = objet(Genre::crayon, {}, {}, Teinte::noir(), 3);
    court.points = {{20, 90}, {60, 92}, {70, 70}};
    comparerAuGolden(rendre({trait, court}), "crayon");
}

TEST(RenduGolden, EffetsFlouPixelsCache)
{
    const QImage dessous = motifDessous(160, 100);
    Ressources ressources;
    // Both filtered pictures are made from the untouched background that the objects are then
    // drawn on, and taille states the drawing size they cover. This lets each box show the
    // filtered version of what lies right beneath it.
    ressources.taille = QSizeF(160, 100);
    ressources.floue = Rendu::flouter(dessous, 10);
    ressources.pixelisee = Rendu::pixeliser(dessous, 7);
    const Objet flou = objet(Genre::flou, {0, 0}, {70, 60});  // at the drawing's corner
    const Objet pixels = objet(Genre::pixels, {80, 10}, {155, 90});
    const Objet petit = objet(Genre::flou, {20, 70}, {40, 90});
    const Objet cache = objet(Genre::cache, {45, 68}, {75, 95});
    comparerAuGolden(rendre({flou, pixels, petit, cache}, ressources, dessous), "effets");
}

TEST(RenduGolden, ImageDroite)
{
    // An asymmetric picture: red band at the top of its memory, a blue square
    // at the bottom left, so a mirrored or upside-down drawing shows.
    QImage photo(40, 30, QImage::Format_RGB32);
    photo.fill(QColor(240, 240, 240));
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 40; ++x)
            photo.setPixelColor(x, y, QColor(220, 40, 40));
    for (int y = 20; y < 30; ++y)
        for (int x = 0; x < 10; ++x)
            photo.setPixelColor(x, y, QColor(40, 60, 220));
    Ressources ressources;
    const QUuid id = QUuid::createUuid();
    // The identifier is new on each run but only links the object to its bitmap, so the picture
    // stays the same. The 40 by 30 photo fills an 80 by 60 box, twice its size.
    ressources.images.insert(id, imageMoteur(photo));
    Objet image = objet(Genre::image, {20, 10}, {100, 70});
    image.image = id;
    Objet absente = objet(Genre::image, {110, 10}, {150, 50});
    absente.image = QUuid::createUuid();  // missing bitmap: draws nothing
    comparerAuGolden(rendre({image, absente}, ressources), "image");
}

// ------------------------------------------------------------- drawing rules

TEST(Rendu, PlainArrowOutline)
{
    // The corners go from the tail along one side to the tip and back along the other. The
    // half-width grows from 0.45 × 2 = 0.9 at the tail to 0.9 × 2 = 1.8 at the neck, so the shaft
    // is a taper.
    const auto p = sommets(Rendu::fleche({0, 0}, {100, 0}, 2));
    ASSERT_EQ(p.size(), 8u);  // seven corners and the closing point
    attendrePoint(p[0], {0, 0.9});          // tail 1.8 wide
    attendrePoint(p[1], {89, 1.8});         // head base at 100 - 11
    attendrePoint(p[2], {89, 6.82});        // half-width 0.62 × 11
    attendrePoint(p[3], {100, 0});
    attendrePoint(p[4], {89, -6.82});
    attendrePoint(p[6], {0, -0.9});
    // A short arrow limits its head to 0.45 of the length: 0.45 × 10 = 4.5 puts the base at 5.5.
    // The usual 11 would be longer than the arrow itself.
    attendrePoint(sommets(Rendu::fleche({0, 0}, {10, 0}, 2))[2], {5.5, 0.62 * 4.5});  // head 4.5 long
}

TEST(Rendu, ObjectArrowHeadsAndNecks)
{
    Objet f = objet(Genre::fleche, {0, 0}, {100, 0}, Teinte::noir(), 2);
    f.deuxPointes = true;
    const auto chemins = Rendu::cheminsFleche(f);
    const auto fut = sommets(chemins.fut);
    // The shaft stops 0.7 × 11 = 7.7 from each tip, inside the heads. Its square ends stay covered
    // there; run up to the tips, they would blunt the points.
    attendrePoint(fut.front(), {7.7, 0});
    attendrePoint(fut.back(), {92.3, 0});
    const auto pointes = sommets(chemins.pointes);
    attendrePoint(pointes[0], {100, 0});
    attendrePoint(pointes[1], {89, 6.82});

    // The limit here is 0.4 of the length, against 0.45 for the one-piece outline of
    // Rendu::fleche, so expected numbers do not carry over.
    Objet court = objet(Genre::fleche, {0, 0}, {10, 0}, Teinte::noir(), 2);
    attendrePoint(sommets(Rendu::cheminsFleche(court).pointes)[1], {6, 2.48});  // L = 0.4 × 10

    Objet courbe = objet(Genre::fleche, {0, 0}, {100, 0}, Teinte::noir(), 2);
    courbe.controle = QPointF(100, 100);  // the head comes down the curve's end
    // The end tangent runs from the control point (100, 100) to the tip (100, 0), straight down.
    // The head's base is therefore 11 above the tip, with its first corner 6.82 to the right, at
    // (106.82, 11).
    const auto tete = sommets(Rendu::cheminsFleche(courbe).pointes);
    EXPECT_NEAR(tete[1].x(), 100 + 6.82, 1e-9);
    EXPECT_NEAR(tete[1].y(), 11, 1e-9);
}

TEST(Rendu, ThinStrokesAreDrawnAsThicknessOne)
{
    for (Genre g : {Genre::fleche, Genre::ligne, Genre::cadre}) {
        Objet mince = objet(g, {20, 20}, {140, 80}, Teinte::noir(), 0.3);
        Objet un = mince;
        un.epaisseur = 1;
        EXPECT_EQ(ecartMax(rendre({mince}), rendre({un})), 0) << nomBrut(g).toStdString();
    }
}

TEST(Rendu, SolidStraightArrowIsOnePolygonOtherwiseShaftAndHeads)
{
    const Objet simple = objet(Genre::fleche, {10, 50}, {150, 50}, Teinte::noir(), 4);
    QImage polygone = contexteBitmap(160, 100);
    {
        Peintre p(polygone);
        p.remplirRect(Rectangle(0, 0, 160, 100), Qt::white);
        // The expected picture fills the outline directly, and the object must match it to the
        // byte. Drawing shaft and head apart would lose the taper of the shaft.
        p.remplir(Rendu::fleche(simple.a, simple.b, 4), Teinte::noir().versQColor());
    }
    EXPECT_EQ(ecartMax(rendre({simple}), polygone), 0);
    // Dashed: the shaft has gaps, the butt-ended dashes leave white between them.
    Objet tirets = simple;
    tirets.pointilles = true;
    const QImage image = rendre({tirets});
    int blancs = 0;
    // Row 50 follows the arrow's axis, and the scan ends 30 pixels before the tip to leave out the
    // head. Red at 255 means untouched page, as the stroke is black.
    for (int x = 12; x < 120; ++x)
        blancs += lirePixel(image, x, 50).r == 255;
    EXPECT_GT(blancs, 20);
}

TEST(Rendu, HighlighterMultiplies)
{
    Objet barre = objet(Genre::cadre, {0, 0}, {80, 100}, {0, 0, 0, 1});
    barre.plein = true;
    const Objet marque = objet(Genre::surligneur, {10, 10}, {150, 90}, {1, 1, 0, 1});
    // At x = 40 the marker lies over the bar, at x = 120 over the white page alone. There red
    // stays at 255 while blue keeps 1 - 0.45 of its value, 255 × 0.55 = 140.25, hence a margin
    // instead of an exact byte.
    const QImage image = rendre({barre, marque});
    EXPECT_EQ(lirePixel(image, 40, 50), (Pixel{0, 0, 0, 255}));  // black stays black
    const Pixel surBlanc = lirePixel(image, 120, 50);  // white × (yellow at 0.45)
    EXPECT_EQ(surBlanc.r, 255);
    EXPECT_NEAR(surBlanc.b, 255 * 0.55, 1.5);
}

TEST(Rendu, TextLayout)
{
    const Objet vide = texte(QString(), {10, 50});
    const auto mise = Rendu::miseEnPage(vide);
    const auto espace = Rendu::TexteMesure(QStringLiteral(" "), police(Police::systeme, 20, false, false)).taille();
    // An empty text is measured as a single space, so its box keeps a width and a full line
    // height.
    EXPECT_EQ(mise.cadre.largeur, std::ceil(espace.width()));
    EXPECT_EQ(mise.cadre.hauteur, std::ceil(espace.height()));
    EXPECT_GT(mise.cadre.hauteur, 20);
    // The text's own top stays at the anchor, 50, and rounding the height up adds the excess above
    // it. A height of 23.4, for example, gives a box 24 high that ends at 50.6.
    EXPECT_NEAR(mise.cadre.maxY(), 50 + std::ceil(espace.height()) - espace.height(), 1e-9);
    EXPECT_EQ(mise.cadre.x, 10);

    // A bubble adds 0.45·s on each side; two lines are twice as high as one.
    Objet bulle = texte(QStringLiteral("a\nb"), {10, 50});
    bulle.plein = true;
    const auto deux = Rendu::miseEnPage(bulle);
    const auto une = Rendu::TexteMesure(QStringLiteral("a"), police(Police::systeme, 20, true, false)).taille();
    const QSizeF lignes = Rendu::mesurer(deux.texte, deux.attributs.police);
    EXPECT_EQ(lignes, Rendu::TexteMesure(deux.texte, deux.attributs.police).taille());
    EXPECT_NEAR(lignes.height(), 2 * une.height(), 1e-6);
    // The padding is 0.45 × 20 = 9 on each side, 18 in all, added after the text width is rounded
    // up. The writing starts 9 inside the box's lower left corner.
    EXPECT_NEAR(deux.cadre.largeur, std::ceil(lignes.width()) + 18, 1e-9);
    EXPECT_EQ(deux.origine, QPointF(deux.cadre.x + 9, deux.cadre.y + 9));
    EXPECT_EQ(Rendu::attributsTexte(bulle, Qt::white).police.weight(), QFont::Bold);  // bold follows plein
    EXPECT_EQ(deux.attributs.couleur, QColor(Qt::white));
}

TEST(Rendu, FilledTextIgnoresOutline)
{
    Objet bulle = texte(QStringLiteral("Note"), {10, 80});
    bulle.plein = true;
    Objet avecContour = bulle;
    avecContour.contour = true;
    EXPECT_EQ(ecartMax(rendre({bulle}), rendre({avecContour})), 0);
}

TEST(Rendu, StepNumberDisc)
{
    Objet sept = objet(Genre::numero, {80, 50}, {80, 50}, {0, 0, 1, 1});
    sept.numero = 7;
    const QImage image = rendre({sept});
    // The radius is 21.6, or 0.9 times the default size 24. The two pixel centres lie about 20.5
    // and 23.5 from the middle, one on each side of the edge, and the first is also clear of the
    // digit.
    EXPECT_EQ(lirePixel(image, 80 + 20, 50), (Pixel{0, 0, 255, 255}));
    EXPECT_EQ(lirePixel(image, 80 + 23, 50), (Pixel{255, 255, 255, 255}));
    EXPECT_EQ(Rendu::zoneBrute(sept), Rectangle(80 - 21.6, 50 - 21.6, 43.2, 43.2));
}

TEST(Rendu, EffectBoxesGoFirstAndRoundTheirCorners)
{
    Objet blanc = texte(QStringLiteral("Secret"), {20, 70});
    blanc.couleur = Teinte::blanc();
    const std::vector<Objet> liste = {blanc, objet(Genre::cache, {10, 10}, {150, 90})};
    // ordre returns indexes in drawing order: the box, second in the list, is drawn first and so
    // covers the background but not the text.
    EXPECT_EQ(Rendu::ordre(liste), (std::vector<std::size_t>{1, 0}));
    const QImage image = rendre(liste);
    int clairs = 0;  // the text stays visible over the redaction box
    // The scanned area lies wholly within the dark box, so light pixels can come only from the
    // writing and not from the white page.
    for (int x = 20; x < 100; ++x)
        for (int y = 50; y < 70; ++y)
            clairs += lirePixel(image, x, y).r > 100;
    EXPECT_GT(clairs, 0);

    // Corner radius 8 at 32 and above; a quarter of the smaller side below.
    Ressources sans;
    for (auto [cote, rayon] : {std::pair{40.0, 8.0}, std::pair{20.0, 5.0}}) {
        const QImage boite = rendre({objet(Genre::flou, {0, 0}, {cote, cote})}, sans);
        // Grey fill (no prepared picture) inside, white corner outside the arc.
        EXPECT_LT(lirePixel(boite, int(cote / 2), int(cote / 2)).r, 230);
        // This pixel is wholly outside the arc: with radius 5, its nearest corner (1, 1) is 4 × √2
        // = 5.66 from the arc's centre (5, 5). The pixel at (rayon, 0) is where the straight edge
        // begins, so it must already be tinted.
        EXPECT_EQ(lirePixel(boite, 0, 0).r, 255);
        EXPECT_LT(lirePixel(boite, int(rayon), 0).r, 255);
    }
}

TEST(Rendu, PencilPath)
{
    // The middle point only steers the curve, which starts at (0, 0), bends towards (10, 10) and
    // ends halfway to the next point, at (15, 5). A straight line then reaches the last point, so
    // the stroke ends exactly where its points do.
    const auto chemin = Rendu::cheminLisse({{0, 0}, {10, 10}, {20, 0}});
    // Qt keeps a quadratic as a cubic: move, curve (3 points), line.
    ASSERT_EQ(chemin.elementCount(), 5);
    attendrePoint(sommets(chemin)[3], {15, 5});   // midpoint of p1 and p2
    attendrePoint(sommets(chemin)[4], {20, 0});
    EXPECT_EQ(chemin.elementAt(4).type, QPainterPath::LineToElement);
    EXPECT_EQ(Rendu::cheminLisse({{1, 1}}).elementCount(), 1);
    Objet un = objet(Genre::crayon, {}, {});
    un.points = {{50, 50}};
    EXPECT_EQ(ecartMax(rendre({un}), rendre({})), 0);  // fewer than two points: nothing
}

// ------------------------------------------------------------- filters

TEST(Filtres, PixelationAveragesEveryBlockFromItsOwnPixels)
{
    // 10 by 10, side 4: blocks from the bottom left, the last ones 2 deep.
    QImage image = contexteBitmap(10, 10);
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 10; ++x)
            ecrirePixel(image, x, y, {std::uint8_t(x * 20), std::uint8_t(y * 20), 100, 255});
    const QImage blocs = Rendu::pixeliser(image, 4);
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 10; ++x) {
            const int bx = x / 4, by = y / 4;
            // fx and fy are exclusive ends, cut to the image. Values rise by 20 per pixel, so a
            // block's mean is that of its first and last pixels. For x = 9 the block is 8 to 9 and
            // the mean 8.5 × 20 = 170; dividing its sum by a full side of 4 would give 85.
            const int fx = std::min(10, bx * 4 + 4), fy = std::min(10, by * 4 + 4);
            const double mx = (bx * 4 + fx - 1) / 2.0 * 20, my = (by * 4 + fy - 1) / 2.0 * 20;
            const Pixel p = lirePixel(blocs, x, y);
            EXPECT_EQ(p.a, 255) << x << "," << y;  // edge blocks are never transparent
            EXPECT_NEAR(p.r, mx, 0.51) << x << "," << y;
            EXPECT_NEAR(p.v, my, 0.51) << x << "," << y;
        }
    // A fractional side (7 × 1.5) works on pixel centres and stays opaque.
    const QImage fraction = Rendu::pixeliser(motifDessous(53, 31), 10.5);
    for (int y = 0; y < 31; ++y)
        for (int x = 0; x < 53; ++x)
            ASSERT_EQ(lirePixel(fraction, x, y).a, 255);
}

TEST(Filtres, BlurKeepsUniformColourToTheEdgesAndFollowsAGaussian)
{
    QImage uni = contexteBitmap(37, 23);
    uni.fill(qRgba(40, 90, 160, 255));
    // With sigma 10, each pixel of this small image is close enough to an edge for the blur to
    // reach past it. A difference of zero shows that the outside neither darkens the border nor
    // makes it transparent.
    EXPECT_EQ(ecartMax(Rendu::flouter(uni, 10), uni), 0);

    // A vertical step: the blurred profile is the Gaussian's integral.
    const int l = 200, sigma = 10;
    QImage marche = contexteBitmap(l, 4);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < l; ++x)
            ecrirePixel(marche, x, y, x < l / 2 ? Pixel{0, 0, 0, 255} : Pixel{255, 255, 255, 255});
    const QImage floue = Rendu::flouter(marche, sigma);
    ASSERT_EQ(floue.size(), marche.size());
    for (int x = 0; x < l; ++x) {
        // Adding 0.5 takes the pixel's centre: x = 99 is half a pixel before the step and expects
        // about 122, x = 100 about 133. The margin of 4 leaves room for rounding and for an
        // approximate Gaussian.
        const double attendu = 255 * 0.5 * (1 + std::erf((x + 0.5 - l / 2.0) / (sigma * std::sqrt(2.0))));
        EXPECT_NEAR(lirePixel(floue, x, 2).r, attendu, 4) << x;
    }
}

// ------------------------------------------------------------- bounds and hits

TEST(Bornes, RawBoundsAndRefreshRectangles)
{
    Objet courbe = objet(Genre::ligne, {0, 0}, {100, 0});
    courbe.controle = QPointF(50, 100);
    const Rectangle r = Rendu::zoneBrute(courbe);
    EXPECT_NEAR(r.largeur, 100, 1e-9);
    EXPECT_NEAR(r.hauteur, 50, 1e-9);  // the curve's apex, not its control point

    Objet crayon = objet(Genre::crayon, {}, {});
    EXPECT_EQ(Rendu::zoneBrute(crayon), Rectangle(0, 0, 0, 0));
    crayon.points = {{5, 7}, {-3, 2}, {10, 4}};
    EXPECT_EQ(Rendu::zoneBrute(crayon), Rectangle(-3, 2, 13, 5));
    EXPECT_EQ(Rendu::zoneBrute(objet(Genre::fleche, {30, 40}, {10, 10})), Rectangle(10, 10, 20, 30));

    struct Cas { Genre genre; double epaisseur; Rectangle boite; Rectangle attendu; };
    // Frames and ellipses grow by half the thickness plus 2, then their edges are rounded
    // outwards. Thickness 4 adds 4; thickness 1 adds 2.5, so in y the fourth case goes from 8.2 →
    // 8 to 33.2 → 34, a height of 26. Arrows need more for their heads: 12 on each side at
    // thickness 3.
    const Cas cas[] = {
        {Genre::fleche, 3, {10, 10, 50, 20}, {-2, -2, 74, 44}},
        {Genre::cadre, 4, {10, 10, 50, 20}, {6, 6, 58, 28}},
        {Genre::ellipse, 0, {10, 10, 50, 20}, {8, 8, 54, 24}},
        {Genre::cadre, 1, {10.2, 10.7, 50, 20}, {7, 8, 56, 26}},  // 7.7 → 7, 63.2 → 64
        {Genre::fleche, 0.3, {10, 10, 50, 20}, {6, 6, 58, 28}},   // drawn as 1: heads reach 3.41 out
    };
    for (const Cas& c : cas) {
        const Objet o = objet(c.genre, {c.boite.x, c.boite.y}, {c.boite.maxX(), c.boite.maxY()},
                              Teinte::noir(), c.epaisseur);
        EXPECT_EQ(Rendu::zone(o), c.attendu) << nomBrut(c.genre).toStdString() << " " << c.epaisseur;
    }
}

TEST(Bornes, ThinArrowHeadsStayInsideTheirRefreshRectangle)
{
    for (double e : {0.1, 0.3, 1.0, 3.0}) {
        const Objet f = objet(Genre::fleche, {40, 40}, {120, 60}, Teinte::noir(), e);
        // The image starts transparent, so any non-zero alpha is paint from the arrow, faint
        // smoothed edges included. A pixel outside the zone would not be covered by a refresh
        // limited to it.
        QImage image = contexteBitmap(160, 100);
        {
            Peintre p(image);
            Rendu::tracer(f, p, {});
        }
        const Rectangle z = Rendu::zone(f);
        for (int y = 0; y < 100; ++y)
            for (int x = 0; x < 160; ++x)
                if (lirePixel(image, x, y).a)
                    ASSERT_TRUE(z.contient(QPointF(x + 0.5, y + 0.5))) << e << " : " << x << "," << y;
    }
}

TEST(Bornes, HitTesting)
{
    const Objet ligne = objet(Genre::ligne, {0, 0}, {100, 0}, Teinte::noir(), 2);
    const Objet point = objet(Genre::ligne, {50, 50}, {50, 50}, Teinte::noir(), 2);
    const Objet fleche = objet(Genre::fleche, {0, 0}, {100, 0}, Teinte::noir(), 2);
    Objet cadre = objet(Genre::cadre, {0, 0}, {200, 100}, Teinte::noir(), 2);
    Objet cadrePlein = cadre;
    cadrePlein.plein = true;
    Objet ellipse = objet(Genre::ellipse, {0, 0}, {200, 100}, Teinte::noir(), 2);
    Objet ellipsePleine = ellipse;
    ellipsePleine.plein = true;
    Objet crayon = objet(Genre::crayon, {}, {}, Teinte::noir(), 2);
    crayon.points = {{0, 0}, {50, 0}};
    const Objet crayonVide = objet(Genre::crayon, {}, {}, Teinte::noir(), 2);
    Objet court = texte(QStringLiteral("un mot\nune ligne plus longue"), {0, 100});
    const Rectangle cadreTexte = Rendu::zoneBrute(court);

    // The table refers to the objects without copying them, so they must stay alive until the loop
    // ends.
    struct Cas { const char* nom; const Objet& objet; QPointF p; bool touche; };
    // A line of thickness 2 is hit at a distance strictly below 4 + 2 = 6. Past its end, (104, 4)
    // is 5.66 from the end point and hits, (105, 4) is 6.40 away and misses. The arrow allows 2
    // more, while the text box uses the tolerance alone. The pencil is measured to its points, not
    // to the segments between them: (25, 0) is 25 from both, (49, 5) only 5.10 from the second.
    const Cas cas[] = {
        {"ligne à 5,99", ligne, {50, 5.99}, true},
        {"ligne à 6", ligne, {50, 6}, false},
        {"au-delà du bout, mesuré au bout", ligne, {104, 4}, true},
        {"au-delà du bout, trop loin", ligne, {105, 4}, false},
        {"ligne dégénérée", point, {55.9, 50}, true},
        {"ligne dégénérée, loin", point, {56, 50}, false},
        {"flèche : échantillon + 2", fleche, {50, 7.99}, true},
        {"flèche : au-delà", fleche, {50, 8.1}, false},
        {"milieu d'un cadre vide", cadre, {100, 50}, false},
        {"bord d'un cadre vide", cadre, {100, 97}, true},
        {"milieu d'un cadre plein", cadrePlein, {100, 50}, true},
        {"milieu d'une ellipse vide", ellipse, {100, 50}, false},
        {"bord d'une ellipse vide", ellipse, {100, 97}, true},
        {"milieu d'une ellipse pleine", ellipsePleine, {100, 50}, true},
        {"entre deux points du crayon", crayon, {25, 0}, false},
        {"près d'un point du crayon", crayon, {49, 5}, true},
        {"crayon sans points", crayonVide, {0, 0}, false},
        {"fin blanche d'une ligne courte", court, {cadreTexte.maxX() - 1, cadreTexte.maxY() - 2}, true},
        {"texte, dans la tolérance", court, {cadreTexte.maxX() + 3.9, cadreTexte.y}, true},
        {"texte, hors tolérance", court, {cadreTexte.maxX() + 4, cadreTexte.y}, false},
    };
    for (const Cas& c : cas)
        EXPECT_EQ(Rendu::touche(c.objet, c.p, 4), c.touche) << c.nom;
}

TEST(Bornes, SamplesAndProportionalResize)
{
    Objet courbe = objet(Genre::ligne, {0, 0}, {100, 0});
    courbe.controle = QPointF(50, 100);
    // Four steps give five points, both ends included. Index 2 is the middle of the curve, at half
    // the height of the control point.
    const auto points = Rendu::echantillons(courbe, 4);
    ASSERT_EQ(points.size(), 5u);
    attendrePoint(points.front(), {0, 0});
    attendrePoint(points[2], {50, 50});
    attendrePoint(points.back(), {100, 0});

    Objet verticale = objet(Genre::ligne, {5, 0}, {5, 10});
    // The line has no width, so there is no horizontal ratio to scale by. Both ends take the
    // target's left edge, x = 100, while y from 0 to 10 is stretched to 100 to 120.
    verticale.ajuster(Rectangle(100, 100, 40, 20));
    EXPECT_EQ(verticale.a, QPointF(100, 100));
    EXPECT_EQ(verticale.b, QPointF(100, 120));

    Objet cadre = objet(Genre::cadre, {10, 10}, {30, 20});
    // A negative size describes a box that extends left and down from (40, 40). It is put in order
    // first, as (0, 0) to (40, 40), so the frame is not turned over.
    cadre.ajuster(Rectangle(40, 40, -40, -40));
    EXPECT_EQ(cadre.a, QPointF(0, 0));
    EXPECT_EQ(cadre.b, QPointF(40, 40));

    Objet crayon = objet(Genre::crayon, {}, {});
    crayon.points = {{0, 0}, {10, 5}, {20, 10}};
    crayon.ajuster(Rectangle(0, 0, 10, 20));
    EXPECT_EQ(crayon.points[1], QPointF(5, 10));

    Objet t = texte(QStringLiteral("Texte"), {10, 50});
    const double taille = t.taillePolice;
    // The target is the text's own box moved by (30, 5). The anchor must follow by that amount,
    // and the unchanged box height must leave the font size exactly as it was.
    t.ajuster(Rendu::zoneBrute(t).decale(30, 5));
    EXPECT_NEAR(t.a.x(), 40, 1e-9);
    EXPECT_NEAR(t.a.y(), 55, 1e-9);
    EXPECT_EQ(t.taillePolice, taille);

    Objet seul = objet(Genre::crayon, {}, {});
    seul.points = {{3, 3}};
    const Objet avant = seul;
    // A single point has a box with neither width nor height, which gives no ratio on either axis.
    // The object is left as it was, without even being moved.
    seul.ajuster(Rectangle(0, 0, 50, 50));
    EXPECT_EQ(seul, avant);
}

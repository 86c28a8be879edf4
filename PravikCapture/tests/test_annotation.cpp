// The annotation panel of a capture, on Qt's offscreen platform: its size and
// settings, its header and tool strip, its own undo history, and its outputs
// to the clipboard, to a chosen file and to a dragged file.
#include "PravikCapture/Annotation/BandeOutils.h"
#include "Pravik/PravikToile/catalogue/Catalogue.h"
#include "PravikCapture/Annotation/ChoixTampon.h"
#include "PravikCapture/Annotation/ContenuAnnotation.h"
#include "PravikCapture/Annotation/DossierCaptures.h"
#include "PravikCapture/Annotation/FondsCapture.h"
#include "PravikCapture/Annotation/FenetreAnnotation.h"
#include "PravikCapture/Annotation/PanneauxOuverts.h"
#include "PravikCapture/Annotation/RangeeAdaptable.h"
#include "AnnotationTest.h"
#include "HorlogeManuelle.h"
#include "InterfaceTest.h"
#include "mocks/Bureau.h"
#include "engine/fichiers/CodecImage.h"
#include "engine/rendu/Bornes.h"
#include "Pravik/PravikToile/outils/Nuancier.h"
#include "Pravik/PravikToile/toile/VueToile.h"
#include "Pravik/PravikToile/vues/BoutonOutil.h"
#include "SoclevaVelmora/style/Velmora.h"
#include "Pravik/PravikToile/vues/Pastille.h"

#include <QApplication>
#include <functional>
#include <QClipboard>
#include <QColorSpace>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QFileDialog>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include "Pravik/PravikToile/toile/ChampTexte.h"

#include <sys/stat.h>

using moteur::Genre;
using moteur::Objet;
using pravik::Outil;

namespace {

// The expected sizes fit a picture scaled by f plus 48 points of width and 210 of height. In the
// first case f = (0.8 × 875 − 130) / 1000 = 0.57, so 1500 × 0.57 + 48 = 903 and 1000 × 0.57 + 210
// = 780. In the third, f = 0.8 × 1440 / 5000 = 0.2304 gives a width of 1152 + 48 = 1200, while the
// height, 115.2 + 210, stays under the minimum of 500. In the last, 0.8 × 160 − 130 is negative,
// and the minimums hold.
TEST(TailleAnnotation, ThePictureShowsAtMostAtItsSizeAndAt80PercentOfTheScreen)
{
    // `points` is the picture's size, `visible` the part of the screen a panel may use, and
    // `attendu` the content size expected from the two.
    struct Cas {
        QSizeF points;
        QRectF visible;
        QSizeF attendu;
    };
    const QRectF ecran(0, 0, 1440, 875);
    const Cas cas[] = {
        {{1500, 1000}, ecran, {903, 780}},   // f = 0.57, from the height
        {{100, 50}, ecran, {760, 500}},      // both minimums
        {{5000, 500}, ecran, {1200, 500}},   // f = 0.2304, from the width
        {{800, 600}, QRectF(0, 0, 1440, 160), {760, 500}},  // a screen too low: f below 0
    };
    for (const Cas& c : cas) {
        const QSizeF t = capture::FenetreAnnotation::tailleContenu(c.points, c.visible);
        // The scale is a fraction, so the sizes are compared within 0.01. Both messages carry the
        // picture's width, which differs from case to case and so names the failing one.
        EXPECT_NEAR(t.width(), c.attendu.width(), 0.01) << c.points.width();
        EXPECT_NEAR(t.height(), c.attendu.height(), 0.01) << c.points.width();
    }
}

// With nothing hidden the suffix disappears altogether. Otherwise the count is inserted as it is,
// and "(s)" stays the same whatever the number.
TEST(TailleAnnotation, TheSizeLineCountsTheHiddenItems)
{
    EXPECT_EQ(capture::ContenuAnnotation::texteTaille(1200, 800, 0), QStringLiteral("1200 × 800 px"));
    EXPECT_EQ(capture::ContenuAnnotation::texteTaille(1200, 800, 3), QStringLiteral("1200 × 800 px · 3 info(s) masquée(s)"));
    EXPECT_EQ(capture::ContenuAnnotation::texteTaille(1200, 800, 5), QStringLiteral("1200 × 800 px · 5 info(s) masquée(s)"));
}

TEST(TailleAnnotation, TheCaptureNameTellsTheMomentToTheSecond)
{
    // The name holds the current time, so its shape is matched rather than its value. The anchors
    // ^ and $ refuse anything before or after, and the time is written with dots, as in 14.05.09.
    const QString nom = capture::FenetreAnnotation::nomDeCapture();
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^Capture du \\d{4}-\\d\\d-\\d\\d à \\d\\d\\.\\d\\d\\.\\d\\d$"))
                    .match(nom)
                    .hasMatch())
        << nom.toStdString();
}

TEST_F(Annotation, ANewPanelIsSetForAnnotatingAtTheCapturedScale)
{
    // Half transparent: the drawing is still on white.
    const auto f = ouvrir(captureUnie(1200, 800, QColor(0, 0, 0, 0)), {}, 2);
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Capture"));
    EXPECT_EQ(f->titre(), QStringLiteral("Zone de l'écran"));
    EXPECT_EQ(f->pravik().fond, moteur::Fond::blanc);
    EXPECT_EQ(f->pravik().echelle, 2);
    EXPECT_GE(f->width(), 760);
    EXPECT_GE(f->height(), 500);

    // These are the settings a user starts drawing with, read before anything in the panel has
    // been touched.
    const pravik::Atelier& a = f->atelier();
    EXPECT_EQ(a.outil(), Outil::fleche);
    EXPECT_EQ(a.couleur(), pravik::nuancier()[2]);
    EXPECT_EQ(a.epaisseur(), 7);
    EXPECT_EQ(a.taillePolice(), 32);
    EXPECT_EQ(a.taillePinceau(), 8);
    EXPECT_FALSE(a.plein());
    EXPECT_TRUE(a.bulle());
    // Compares addresses: the canvas must record its steps in the very stack the panel exposes, or
    // undoing through `annulations()` would miss what was drawn.
    EXPECT_EQ(f->vue().historique().annulations(), &f->annulations());

    // Header: the title as given, the size line, 13 tools with the arrow on,
    // no stamp picker, six swatches with red chosen.
    const capture::ContenuAnnotation& c = f->contenu();
    EXPECT_EQ(c.titre().text(), QStringLiteral("Zone de l'écran"));
    EXPECT_EQ(c.taille().text(), QStringLiteral("1200 × 800 px"));
    const capture::BandeOutils& bande = c.bande();
    // Stops the test when the count is wrong, as does the check on the swatches below, whose loop
    // indexes six entries without looking at the size again.
    ASSERT_EQ(bande.boutons().size(), 13u);
    for (const pravik::BoutonOutil* b : bande.boutons())
        EXPECT_EQ(b->actif(), b->outil() == Outil::fleche) << pravik::nomBrut(b->outil()).toStdString();
    EXPECT_FALSE(bande.choixTamponAffiche());
    EXPECT_TRUE(bande.nuancesAffichees());
    ASSERT_EQ(bande.pastilles().size(), 6u);
    // A swatch's position is not its index in `nuancier()`: the chosen colour is entry 2 of the
    // palette but sits at position 1 in the strip. Other tests here rely on the same gap, position
    // 4 being palette entry 6.
    for (std::size_t i = 0; i < 6; ++i)
        EXPECT_EQ(bande.pastilles()[i]->choisie(), i == 1);

    // A title given at opening replaces the default one in the header, while the window's own
    // title remains "Capture".
    const auto titre = ouvrir(captureUnie(200, 100), QStringLiteral("Terminal — bash"));
    EXPECT_EQ(titre->contenu().titre().text(), QStringLiteral("Terminal — bash"));
    EXPECT_EQ(titre->windowTitle(), QStringLiteral("Capture"));
}

TEST_F(Annotation, TheStampPickerAndTheSwatchesFollowTheToolAndTheChoice)
{
    const auto f = ouvrir();
    capture::BandeOutils& bande = f->contenu().bande();
    // Finds the strip's button for a tool. The tool must be one the strip shows, since the
    // iterator found is dereferenced directly.
    const auto boutonOutil = [&](Outil o) {
        return *std::find_if(bande.boutons().begin(), bande.boutons().end(), [o](auto* b) { return b->outil() == o; });
    };

    // The stamp tool from the strip: the picker, no swatches.
    QTest::mouseClick(boutonOutil(Outil::tampon), Qt::LeftButton);
    EXPECT_EQ(f->atelier().outil(), Outil::tampon);
    EXPECT_TRUE(bande.choixTamponAffiche());
    EXPECT_FALSE(bande.nuancesAffichees());
    // With nothing chosen on the canvas, the picker shows the symbol held by the tool itself.
    EXPECT_EQ(bande.choixTampon()->symbole(), f->atelier().tampon());

    // With an arrow chosen, both (colour applies to the arrow).
    const Objet fleche = flecher(*f);
    // The chosen ids are set first and the selection updated after; the strip is read once both
    // are done. The stamp tool is still on, which is why the picker stays while the swatches come
    // back for the arrow.
    f->vue().edition().definirIdsSelection({fleche.id});
    f->vue().edition().mettreAJourSelection();
    EXPECT_TRUE(bande.choixTamponAffiche());
    EXPECT_TRUE(bande.nuancesAffichees());

    // A stamp chosen with the selection tool: its symbol, no swatches.
    auto tampon = Objet::creer(Genre::texte, {50, 50}, {50, 50}, moteur::Teinte::noir(), 1, 32);
    // A stamp is an ordinary text object whose text is one of `tampons()`. Here that symbol is
    // what makes the strip treat it as a stamp and hide the swatches.
    tampon.texte = pravik::tampons()[6];
    f->vue().edition().ajouterObjet(tampon, QStringLiteral("Tampon"));
    // Leaving the stamp tool matters: from here the picker can be showing because of the chosen
    // object alone, and not because of the tool.
    QTest::mouseClick(boutonOutil(Outil::selection), Qt::LeftButton);
    f->vue().edition().definirIdsSelection({tampon.id});
    f->vue().edition().mettreAJourSelection();
    EXPECT_TRUE(bande.choixTamponAffiche());
    EXPECT_FALSE(bande.nuancesAffichees());
    // The picker must follow the chosen object, entry 6, rather than the symbol the stamp tool
    // would place next.
    EXPECT_EQ(bande.choixTampon()->symbole(), pravik::tampons()[6]);
}

// The menu's entries are in the order of `tampons()`, so action 9 stands for symbol 9. The same
// menu has two effects, depending on whether a stamp is chosen on the canvas.
TEST_F(Annotation, TheStampMenuChangesTheChosenStampAsOneStep)
{
    const auto f = ouvrir();
    pravik::Atelier& a = f->atelier();
    const QString feu = pravik::tampons()[9];

    // No stamp chosen: only the tool's symbol changes.
    auto menu = capture::MenuSurBouton::menu(capture::ChoixTampon::menu(a, a.tampon()));
    // Guards the fixed indices used below, up to 9.
    ASSERT_EQ(menu->actions().size(), 12);
    EXPECT_TRUE(menu->actions()[0]->isChecked());
    menu->actions()[9]->trigger();
    EXPECT_EQ(a.tampon(), feu);
    // Changing the symbol of the tool touches no object, so it must leave nothing to undo.
    EXPECT_FALSE(f->annulations().peutAnnuler());

    auto tampon = Objet::creer(Genre::texte, {50, 50}, {50, 50}, moteur::Teinte::noir(), 1, 32);
    tampon.texte = pravik::tampons()[0];
    f->vue().edition().ajouterObjet(tampon, QStringLiteral("Tampon"));
    f->vue().edition().definirIdsSelection({tampon.id});
    f->vue().edition().mettreAJourSelection();
    // The menu is built again from the strip's symbol. The tool now holds symbol 9 and the chosen
    // stamp symbol 0, so a check mark on action 0 proves that the chosen stamp decides.
    menu = capture::MenuSurBouton::menu(capture::ChoixTampon::menu(a, f->contenu().bande().symboleTampon()));
    EXPECT_TRUE(menu->actions()[0]->isChecked());
    menu->actions()[9]->trigger();
    EXPECT_EQ(f->pravik().objet(tampon.id)->texte, feu);
    EXPECT_EQ(f->annulations().nomAnnulation(), QStringLiteral("Tampon"));
    // Adding the stamp was given the name "Tampon" too, so the name alone does not tell the two
    // steps apart. After one undo the stamp must still exist with its first symbol: the change was
    // a step of its own, separate from the adding.
    f->annulations().annuler();
    EXPECT_EQ(f->pravik().objet(tampon.id)->texte, pravik::tampons()[0]);

    // The symbols show in colour, as on the capture: the heart red, the warning sign yellow.
    menu->resize(menu->sizeHint());
    const QImage image = menu->grab().toImage().convertToFormat(QImage::Format_RGB32);
    // Counts the pixels of entry `i` that satisfy `teinte`. Menu geometry is in logical units and
    // the grabbed image in device pixels, hence the factor: at a ratio of 2, a row starting at 24
    // is read from pixel row 48. `bottom()` and `right()` are the last row and column inside a
    // QRect, so both loops include them.
    const auto compter = [&](int i, const std::function<bool(QColor)>& teinte) {
        const QRect ligne = menu->actionGeometry(menu->actions()[i]);
        const QRect zone(ligne.topLeft() * image.devicePixelRatio(), ligne.size() * image.devicePixelRatio());
        int n = 0;
        for (int y = zone.top(); y <= zone.bottom(); ++y)
            for (int x = zone.left(); x <= zone.right(); ++x)
                n += teinte(image.pixelColor(x, y));
        return n;
    };
    // A black, grey or white pixel passes neither test: black and dark grey lack the red, white
    // has too much green for the heart and too much blue for the sign. Symbols drawn in the plain
    // text colour would therefore count 0, well short of 20.
    EXPECT_GT(compter(3, [](QColor c) { return c.red() > 170 && c.green() < 90 && c.blue() < 110; }), 20);
    EXPECT_GT(compter(6, [](QColor c) { return c.red() > 200 && c.green() > 150 && c.blue() < 90; }), 20);
}

TEST_F(Annotation, ASwatchRecoloursTheChosenArrowsAsOneStep)
{
    const auto f = ouvrir();
    const Objet une = flecher(*f);
    const Objet deux = flecher(*f);
    f->vue().edition().definirIdsSelection({une.id, deux.id});
    f->vue().edition().mettreAJourSelection();
    // Position 4 in the strip, which carries palette entry 6.
    pravik::Pastille* bleu = f->contenu().bande().pastilles()[4];
    QTest::mouseClick(bleu, Qt::LeftButton);
    EXPECT_EQ(f->pravik().objet(une.id)->couleur, pravik::nuancier()[6]);
    EXPECT_EQ(f->pravik().objet(deux.id)->couleur, pravik::nuancier()[6]);
    EXPECT_TRUE(bleu->choisie());
    EXPECT_EQ(f->annulations().nomAnnulation(), QStringLiteral("Couleur"));
    // A single undo has to bring both arrows back to their first colour; one step per arrow would
    // leave one of them recoloured.
    f->annulations().annuler();
    EXPECT_EQ(f->pravik().objet(une.id)->couleur, pravik::nuancier()[2]);
    EXPECT_EQ(f->pravik().objet(deux.id)->couleur, pravik::nuancier()[2]);
}

TEST_F(Annotation, UndoInOnePanelLeavesTheOtherAlone)
{
    const auto premier = ouvrir();
    const auto second = ouvrir();
    const Objet a = flecher(*premier);
    const Objet b = flecher(*second);
    premier->activateWindow();
    // Key sequences reach their shortcuts in the active window, so the test waits until the first
    // panel really is active before sending Undo.
    ASSERT_TRUE(QTest::qWaitForWindowActive(premier.get()));
    QTest::keySequence(&premier->vue(), QKeySequence(QKeySequence::Undo));
    EXPECT_FALSE(premier->pravik().objet(a.id));
    EXPECT_TRUE(second->pravik().objet(b.id));
    // The second panel must keep its arrow and also the step that would undo it.
    EXPECT_TRUE(second->annulations().peutAnnuler());
    QTest::keySequence(&premier->vue(), QKeySequence(QKeySequence::Redo));
    EXPECT_TRUE(premier->pravik().objet(a.id));
}

// The clipboard receives the flattened drawing as PNG, in sRGB, at its pixel
// size; the panel closes.
TEST_F(Annotation, CtrlCCopiesTheAnnotatedCaptureAndCloses)
{
    const auto f = ouvrir(captureUnie(400, 300, QColor(40, 120, 200)), {}, 2);
    flecher(*f);
    QTest::keyClick(&f->vue(), Qt::Key_C, Qt::ControlModifier);
    // Closing hides the panel without destroying it: `f` still owns it, so its drawing can be
    // flattened below for comparison.
    EXPECT_FALSE(f->isVisible());

    const QMimeData* donnees = QApplication::clipboard()->mimeData();
    ASSERT_TRUE(donnees && donnees->hasFormat(QStringLiteral("image/png")));
    // Decodes the bytes offered as image/png instead of asking the clipboard for an image, so what
    // is checked is the PNG that another program would receive.
    const QImage png = QImage::fromData(donnees->data(QStringLiteral("image/png")), "PNG");
    ASSERT_EQ(png.size(), QSize(400, 300));
    const QImage attendu = f->pravik().aplatir().convertedToColorSpace(QColorSpace(QColorSpace::SRgb));
    // The capture's own colour comes back as it was on the screen; the arrow is there.
    EXPECT_EQ(png.pixelColor(390, 10), QColor(40, 120, 200));
    // The drawing counts y from the bottom and an image counts rows from the top: height 50 in the
    // drawing is row 300 − 50 = 250 here.
    EXPECT_EQ(png.convertToFormat(QImage::Format_ARGB32).pixel(80, 300 - 50),
              attendu.convertToFormat(QImage::Format_ARGB32).pixel(80, 300 - 50));
    // Shows that the arrow does cover the pixel compared above. Without this, two bare captures
    // would agree there just as well.
    EXPECT_NE(png.pixel(80, 300 - 50), png.pixel(390, 10));
}

// Where nothing was drawn, what leaves the panel holds the screen's very
// pixels, also on a background, where the capture lies within the margin.
// What was drawn comes out in sRGB as the drawing shows it.
TEST_F(Annotation, OutputsHoldTheScreensPixelsWhereNothingWasDrawn)
{
    // The screen's picture is the reference for untouched pixels, and the flattened drawing in
    // sRGB the reference for the rest.
    const QImage ecran = imageBariolee(400, 300);
    for (const bool surUnFond : {false, true}) {
        const auto f = ouvrir(ecran);
        if (surUnFond)
            f->changerFond(capture::couleursDeFond()[1]);
        const Objet fleche = flecher(*f);
        const auto chemin = f->fichierAGlisser();
        ASSERT_TRUE(chemin);
        const QImage sortie = QImage(*chemin).convertToFormat(QImage::Format_RGB32);
        const QImage dessin = f->pravik().aplatir().convertedToColorSpace(QColorSpace(QColorSpace::SRgb))
                                  .convertToFormat(QImage::Format_RGB32);
        ASSERT_EQ(sortie.size(), dessin.size());
        // On a background the output is larger than the capture, which then starts at (marge,
        // marge). With a margin of 40, output pixel (40, 40) would be compared with screen pixel
        // (0, 0).
        const int marge = surUnFond ? int(capture::margeDeFond(1)) : 0;
        const QRect capture(marge, marge, ecran.width(), ecran.height());
        // The arrow's box, rows counted from the top as in the picture.
        const QRectF boite = moteur::Rendu::zone(fleche).entier().versQRectF();
        // Turns the box upside down, from y counted upwards to rows counted downwards. In an
        // output 300 high, a box from y = 40 to y = 60 begins at row 300 − 60 = 240 and is 20 rows
        // high.
        const QRect dessinee(int(boite.x()), sortie.height() - int(boite.bottom()), int(boite.width()),
                             int(boite.height()));
        // In order: untouched pixels that differ from the screen, other pixels that differ from
        // the flattened drawing, and pixels of the capture that the arrow changed.
        int ecartsALEcran = 0, ecartsAuDessin = 0, dessines = 0;
        for (int y = 0; y < sortie.height(); ++y)
            for (int x = 0; x < sortie.width(); ++x) {
                const QPoint p(x, y);
                const QRgb vu = sortie.pixel(p);
                // A pixel equal to the screen's is right wherever it lies, even inside the arrow's
                // box, which also holds bare ground. The test on `capture` comes first so that the
                // screen is never read outside its own bounds.
                if (capture.contains(p) && vu == ecran.pixel(p - capture.topLeft()))
                    continue;
                // What differs from the screen is excused inside the arrow's box alone. In the
                // margin, or in that box, the pixel must match the flattened drawing instead.
                if (capture.contains(p) && !dessinee.contains(p)) {
                    ++ecartsALEcran;
                } else {
                    ecartsAuDessin += vu != dessin.pixel(p);
                    dessines += capture.contains(p);
                }
            }
        EXPECT_EQ(ecartsALEcran, 0) << "sur un fond : " << surUnFond;
        EXPECT_EQ(ecartsAuDessin, 0) << "sur un fond : " << surUnFond;
        // Without an arrow in the output the two counts above could both be 0, so enough changed
        // pixels are required as well.
        EXPECT_GT(dessines, 300) << "sur un fond : " << surUnFond;
    }
}

// How many pixels of `copie` differ from `ecran`, the colour of a plain capture.
int pixelsDessines(const QImage& copie, QColor ecran)
{
    // The comparison is exact, so softened edges count as drawn. A null image has no rows and
    // gives 0, which the lower bounds of the callers turn into a failure.
    int n = 0;
    for (int y = 0; y < copie.height(); ++y)
        for (int x = 0; x < copie.width(); ++x)
            n += copie.pixelColor(x, y) != ecran;
    return n;
}

// A text still being typed is part of what leaves the panel.
TEST_F(Annotation, CopyingCommitsTheTextBeingTyped)
{
    const auto f = ouvrir(captureUnie(400, 300, QColor(40, 120, 200)), {}, 2);
    f->vue().texte().editerTexte(moteur::Objet::creer(moteur::Genre::texte, {100, 150}, {100, 150},
                                              moteur::Teinte::noir(), 1, 32),
                         true);
    // Typing must be under way before the copy, or the test would say nothing about committing;
    // the field is also dereferenced next.
    ASSERT_TRUE(f->vue().texte().champ());
    f->vue().texte().champ()->setPlainText(QStringLiteral("Ici"));
    // Called while the field is still open: nothing in the test ends the typing first, so the copy
    // itself has to.
    f->copierImage();

    const auto objets = f->pravik().objets();
    ASSERT_EQ(objets.size(), 1u);
    EXPECT_EQ(objets.front().texte, QStringLiteral("Ici"));
    // The text, and the screen's own colour around it.
    const int dessines = pixelsDessines(QApplication::clipboard()->image(), QColor(40, 120, 200));
    EXPECT_GT(dessines, 20);
    // The bound is 400 × 300 / 20 = 6000 pixels, 5 % of the picture. A slight shift of the
    // capture's colour would make nearly all 120,000 pixels differ and go far beyond it.
    EXPECT_LT(dessines, 400 * 300 / 20);
}

// Ctrl+C while a label is being typed, with nothing selected in its field:
// the label is committed and the capture copied with it, as the copy button does.
TEST_F(Annotation, CtrlCWhileTypingALabelCopiesTheCaptureWithTheLabel)
{
    const auto f = ouvrir(captureUnie(400, 300, QColor(40, 120, 200)), {}, 2);
    // Leaves plain text on the clipboard, so that the PNG found later must come from this Ctrl+C
    // and not from an earlier copy.
    QApplication::clipboard()->setText(QStringLiteral("avant"));
    f->vue().texte().editerTexte(moteur::Objet::creer(moteur::Genre::texte, {100, 150}, {100, 150},
                                              moteur::Teinte::noir(), 1, 32),
                         true);
    pravik::ChampTexte* champ = f->vue().texte().champ();
    ASSERT_TRUE(champ);
    ASSERT_TRUE(champ->hasFocus());
    QTest::keyClicks(champ, QStringLiteral("Ici"));
    // The keys go to the text field and not to the canvas, as they do when the user is typing. The
    // field has to let the shortcut through to the panel, since it has no selected text to copy.
    QTest::keyClick(champ, Qt::Key_C, Qt::ControlModifier);

    EXPECT_FALSE(f->isVisible());
    const auto objets = f->pravik().objets();
    ASSERT_EQ(objets.size(), 1u);
    EXPECT_EQ(objets.front().texte, QStringLiteral("Ici"));
    const QMimeData* donnees = QApplication::clipboard()->mimeData();
    ASSERT_TRUE(donnees && donnees->hasFormat(QStringLiteral("image/png")));
    const int dessines = pixelsDessines(QImage::fromData(donnees->data(QStringLiteral("image/png")), "PNG"),
                                        QColor(40, 120, 200));
    EXPECT_GT(dessines, 20);
    EXPECT_LT(dessines, 400 * 300 / 20);
}

// On the dark strip the near-black swatch keeps a rim that shows.
TEST_F(Annotation, TheNearBlackSwatchStandsOutOnTheDarkStrip)
{
    // The appearance is shared by the whole process. It is set before the panel opens and put back
    // once the pixels have been counted, so that later tests find the light one.
    socleva::Appearance::shared().setDark(true);
    const auto f = ouvrir();
    capture::BandeOutils& bande = f->contenu().bande();
    pravik::Pastille* noir = bande.pastilles()[0];
    ASSERT_EQ(noir->teinte(), pravik::nuancier()[0]);
    const QImage image = bande.grab().toImage().convertToFormat(QImage::Format_RGB32);
    const double dpr = image.devicePixelRatio();
    // Places the swatch in the grabbed strip: its corner is converted to the strip's coordinates,
    // then scaled to device pixels.
    const QRect zone(QPoint(noir->mapTo(&bande, QPoint(0, 0)) * dpr), noir->size() * dpr);
    // Resolved while the dark appearance is still on, so this is the grey level of the dark paper.
    // If it were 30, pixels from 91 upwards would count as light.
    const int fond = qGray(socleva::Velmora::papier().resolve().rgb());
    int clairs = 0;
    for (int y = zone.top(); y <= zone.bottom(); ++y)
        for (int x = zone.left(); x <= zone.right(); ++x)
            clairs += qGray(image.pixel(x, y)) > fond + 60;
    socleva::Appearance::shared().setDark(false);
    EXPECT_GT(clairs, 20);
}

TEST_F(Annotation, EscapeAsksBeforeLosingAnnotations)
{
    // Nothing drawn: Escape closes at once.
    const auto vierge = ouvrir();
    QTest::keyClick(&vierge->vue(), Qt::Key_Escape);
    EXPECT_FALSE(vierge->isVisible());

    // The canvas takes the first Escape to let go of the chosen arrow.
    const auto f = ouvrir();
    const Objet fleche = flecher(*f);
    f->vue().edition().definirIdsSelection({fleche.id});
    f->vue().edition().mettreAJourSelection();
    QTest::keyClick(&f->vue(), Qt::Key_Escape);
    // The first Escape is used up by the canvas: the selection is empty, and no question has
    // appeared yet.
    EXPECT_TRUE(f->vue().edition().idsSelection().isEmpty());
    EXPECT_FALSE(f->findChild<QMessageBox*>(QStringLiteral("abandon")));
    // Announces the coming dialog ahead of the key press that opens it; the tests here do so
    // before each dialog they expect.
    GardeModales::attendreUneModale();
    QTest::keyClick(&f->vue(), Qt::Key_Escape);
    auto* question = f->findChild<QMessageBox*>(QStringLiteral("abandon"));
    ASSERT_TRUE(question);
    EXPECT_TRUE(f->isVisible());
    // Finds a button by its label in the box `question` points to at the time of the call. The
    // pointer is captured by reference, so the same lambda serves the second box once `question`
    // is assigned again.
    const auto bouton = [&](const QString& texte) {
        for (QAbstractButton* b : question->buttons())
            if (b->text() == texte)
                return b;
        return static_cast<QAbstractButton*>(nullptr);
    };
    // Keeping them, then closing for good.
    QTest::mouseClick(bouton(QStringLiteral("Annuler")), Qt::LeftButton);
    // Waits until the answered box is really gone; otherwise the search by name further down could
    // find this one instead of the new one.
    ASSERT_TRUE(attendre([&] { return !f->findChild<QMessageBox*>(QStringLiteral("abandon")); }));
    EXPECT_TRUE(f->isVisible());
    GardeModales::attendreUneModale();
    // The header's close button must ask the same question as Escape.
    QTest::mouseClick(&f->contenu().bouton(QStringLiteral("Fermer")), Qt::LeftButton);
    question = f->findChild<QMessageBox*>(QStringLiteral("abandon"));
    ASSERT_TRUE(question);
    QTest::mouseClick(bouton(QStringLiteral("Fermer")), Qt::LeftButton);
    ASSERT_TRUE(attendre([&] { return !f->isVisible(); }));

    // A label still being typed is an annotation too: it goes into the
    // drawing, and the question comes.
    const auto etiquette = ouvrir();
    etiquette->vue().texte().editerTexte(
        Objet::creer(Genre::texte, {100, 150}, {100, 150}, moteur::Teinte::noir(), 1, 32), true);
    ASSERT_TRUE(etiquette->vue().texte().champ());
    QTest::keyClicks(etiquette->vue().texte().champ(), QStringLiteral("Ici"));
    GardeModales::attendreUneModale();
    QTest::mouseClick(&etiquette->contenu().bouton(QStringLiteral("Fermer")), Qt::LeftButton);
    EXPECT_TRUE(etiquette->findChild<QMessageBox*>(QStringLiteral("abandon")));
    EXPECT_TRUE(etiquette->isVisible());
    // The label has become an object although the question is still unanswered, so it is kept if
    // the user decides to stay.
    ASSERT_EQ(etiquette->pravik().objets().size(), 1u);
    EXPECT_EQ(etiquette->pravik().objets().front().texte, QStringLiteral("Ici"));
}

TEST_F(Annotation, SavingWritesThePngOrSaysWhyAndStaysOpen)
{
    QTemporaryDir dossier;
    // Plays the user's part: Ctrl+S, a check of the suggested name, then the choice of `chemin`.
    // It returns without waiting for the outcome, which each caller awaits in its own way.
    const auto enregistrerVers = [&](capture::FenetreAnnotation& f, const QString& chemin) {
        GardeModales::attendreUneModale();
        QTest::keyClick(&f.vue(), Qt::Key_S, Qt::ControlModifier);
        auto* dialogue = f.findChild<QFileDialog*>();
        EXPECT_TRUE(dialogue);
        if (!dialogue)
            return;
        // The first 20 characters stop inside the date: "Capture du " takes 11 and the next 9
        // reach the first digit of the day. The time is left out, so a second passing between the
        // two names does no harm.
        EXPECT_TRUE(dialogue->selectedFiles().value(0).contains(capture::FenetreAnnotation::nomDeCapture().left(20)))
            << dialogue->selectedFiles().value(0).toStdString();
        dialogue->selectFile(chemin);
        // `accept` is protected in QFileDialog, so it is invoked by name through the meta-object.
        QMetaObject::invokeMethod(dialogue, "accept");
    };

    const auto f = ouvrir();
    flecher(*f);
    const QString chemin = dossier.filePath(QStringLiteral("annotee.png"));
    enregistrerVers(*f, chemin);
    // The file is read after the panel has closed, which is the sign that saving succeeded.
    ASSERT_TRUE(attendre([&] { return !f->isVisible(); }));
    const QImage ecrite(chemin);
    ASSERT_EQ(ecrite.size(), QSize(400, 300));
    EXPECT_EQ(ecrite.convertToFormat(QImage::Format_ARGB32).pixel(80, 250),
              f->pravik().aplatir().convertedToColorSpace(QColorSpace(QColorSpace::SRgb)).convertToFormat(QImage::Format_ARGB32).pixel(80, 250));

    // A place where nothing may be written, not even by root.
    const QString interdit = QStringLiteral("/proc/annotee.png");
    const auto echec = ouvrir();
    flecher(*echec);
    // Two dialogs follow one another here: the helper announces the file dialog, and this call the
    // alert after it.
    GardeModales::attendreUneModale();  // the alert saying why
    enregistrerVers(*echec, interdit);
    QMessageBox* alerte = nullptr;
    // The condition assigns `alerte` as it searches, so the pointer is set once the wait succeeds
    // and can be used below.
    ASSERT_TRUE(attendre([&] { return (alerte = echec->findChild<QMessageBox*>(QStringLiteral("echec"))); }));
    EXPECT_TRUE(echec->isVisible());
    EXPECT_FALSE(QFile::exists(interdit));
    // The cause is French; the system's English stays in the log.
    for (const char* anglais : {"denied", "No such", "file system", "not permitted"})
        EXPECT_FALSE(alerte->text().contains(QLatin1String(anglais))) << alerte->text().toStdString();
}

TEST_F(Annotation, DraggedFilesAreNewPrivateFilesEvenWithinOneSecond)
{
    const auto f = ouvrir();
    flecher(*f);
    // Capture names are precise to the second, so two requests in a row would collide if the name
    // alone told the files apart.
    const auto premier = f->fichierAGlisser();
    const auto second = f->fichierAGlisser();
    ASSERT_TRUE(premier && second);
    EXPECT_NE(*premier, *second);
    // Dragging may be repeated, so unlike copying or saving it leaves the panel open.
    EXPECT_TRUE(f->isVisible());
    for (const QString& chemin : {*premier, *second}) {
        EXPECT_TRUE(chemin.startsWith(session_.path())) << chemin.toStdString();
        EXPECT_EQ(QImage(chemin).size(), QSize(400, 300));
    }
    struct stat etat {};
    // Looks at the folder holding the file, not at the file. The mask 0777 keeps the permission
    // bits, and 0700 means that the owner alone may list or enter it.
    ASSERT_EQ(::stat(QFile::encodeName(QFileInfo(*premier).path()).constData(), &etat), 0);
    EXPECT_EQ(etat.st_mode & 0777, 0700u);
}

// A folder that someone else could read, or a link in its place, is never used.
TEST_F(Annotation, TheFolderOfOutgoingFilesMustBePrivate)
{
    const QString lieu = session_.filePath(QStringLiteral("pravik-capture"));
    ASSERT_TRUE(QDir().mkdir(lieu));
    ::chmod(QFile::encodeName(lieu).constData(), 0755);
    // Mode 0755 lets the group and others read, so no folder is given, and writing a file fails
    // with it.
    EXPECT_FALSE(capture::dossierCaptures::dossier());
    EXPECT_FALSE(capture::dossierCaptures::ecrireFichier(QStringLiteral("x"), QStringLiteral("png"), "octets"));
    // Removing a folder this way works if it is empty, so this also shows that the refused write
    // left nothing inside.
    ASSERT_TRUE(QDir().rmdir(lieu));

    QTemporaryDir ailleurs;
    // The link leads to a temporary folder that is itself private, so the refusal can come from
    // the link and not from the target's permissions.
    ASSERT_TRUE(QFile::link(ailleurs.path(), lieu));
    EXPECT_FALSE(capture::dossierCaptures::dossier());
    ASSERT_TRUE(QFile::remove(lieu));

    // Once nothing stands in the way, the very same path is accepted: the refusals were about what
    // was there, not about the place.
    auto bon = capture::dossierCaptures::dossier();
    ASSERT_TRUE(bon);
    EXPECT_EQ(*bon, lieu);
}

TEST_F(Annotation, ANarrowPanelStacksItsHeader)
{
    const auto f = ouvrir(captureUnie(400, 300), QStringLiteral("Un titre de fenêtre vraiment très long pour l’en-tête"));
    f->resize(1800, 700);
    // Starts from the wide layout, so that the narrow one awaited below is a real change and not
    // the panel's first state.
    ASSERT_TRUE(attendre([&] { return f->contenu().entete().large() && f->contenu().barreActions().large(); }));
    // The smallest size the panel takes, the 760 × 500 of the size tests.
    f->resize(760, 500);
    ASSERT_TRUE(attendre([&] { return !f->contenu().entete().large(); }));
    EXPECT_EQ(f->width(), 760);  // a long title does not widen the panel
    // The title is never cut: the block keeps its natural width.
    EXPECT_GE(f->contenu().titre().width(), f->contenu().titre().sizeHint().width());
}

// At the panel's narrowest, a long status wraps rather than being cut, and
// the actions before it keep their whole width.
TEST_F(Annotation, AtItsNarrowestThePanelShowsTheWholeStatus)
{
    HorlogeManuelle temps;  // the statuses stay until the test is done
    const auto f = ouvrir();
    f->resize(f->minimumSize());
    capture::ContenuAnnotation& contenu = f->contenu();
    const QLabel& ligne = contenu.ligneMessage();
    // The status shares this parent with the action buttons, whose widths are checked against it
    // below.
    const QWidget& groupe = *ligne.parentWidget();
    for (const char* texte : {"Ouverture dans Tulza Pravik…", "Ouverture dans Tulza Pravik en cours, patientez…",
                              "La capture a changé pendant la lecture\u00a0: rien n'a été masqué"}) {
        contenu.afficher(QString::fromUtf8(texte));
        // Asked again until the layout has settled. The line must carry the new text, lie within
        // the panel and be hidden nowhere; its width must meet its minimum, and its height must
        // hold all the lines that the text wraps into at that width.
        const auto entiere = [&] {
            const QRect dansLePanneau(ligne.mapTo(f.get(), QPoint(0, 0)), ligne.size());
            return ligne.text() == QString::fromUtf8(texte) && f->rect().contains(dansLePanneau) &&
                   ligne.visibleRegion() == QRegion(ligne.rect()) && ligne.width() >= ligne.minimumSizeHint().width() &&
                   ligne.height() >= ligne.heightForWidth(ligne.width());
        };
        EXPECT_TRUE(attendre(entiere)) << texte << " : " << ligne.width() << " × " << ligne.height();
        for (const QAbstractButton* bouton : groupe.findChildren<QAbstractButton*>())
            EXPECT_GE(bouton->width(), bouton->sizeHint().width()) << bouton->text().toStdString();
    }
    // Even the longest status must not have pushed the panel wider than its minimum.
    EXPECT_EQ(f->width(), 760);
}

// Panels stay open side by side; a closed one is let go when the next opens.
TEST_F(Annotation, ClosedPanelsAreLetGoWhenTheNextOneOpens)
{
    capture::PanneauxOuverts panneaux;
    // `panneaux` owns the windows and these pointers merely borrow them, so `premier` must not be
    // used after the third opening.
    capture::FenetreAnnotation* premier = panneaux.ouvrir(captureUnie(200, 100), {}, 1);
    capture::FenetreAnnotation* second = panneaux.ouvrir(captureUnie(200, 100), QStringLiteral("Deux"), 1);
    EXPECT_TRUE(premier->isVisible() && second->isVisible());
    EXPECT_EQ(panneaux.fenetres().size(), 2u);
    premier->close();
    // Closing does not shorten the list at once; the closed panel stays in it until the next call
    // to `ouvrir`.
    EXPECT_EQ(panneaux.fenetres().size(), 2u);
    capture::FenetreAnnotation* troisieme = panneaux.ouvrir(captureUnie(200, 100), {}, 1);
    // Two and not three: the closed panel left as the new one came in, and those remaining keep
    // their order of opening.
    ASSERT_EQ(panneaux.fenetres().size(), 2u);
    EXPECT_EQ(panneaux.fenetres()[0].get(), second);
    EXPECT_EQ(panneaux.fenetres()[1].get(), troisieme);
    EXPECT_TRUE(QTest::qWaitForWindowActive(troisieme));
    // The canvas has the keyboard as soon as the panel is active, so Ctrl+C or Escape works
    // without a click first.
    EXPECT_EQ(QApplication::focusWidget(), &troisieme->vue());
}

}  // namespace

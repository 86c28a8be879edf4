// The annotation panel's readings of the capture's text, with a fake
// recogniser: redaction as one undo step, text copy, the busy state and the
// status message.
#include "PravikCapture/Annotation/ContenuAnnotation.h"
#include "PravikCapture/Annotation/FenetreAnnotation.h"
#include "InterfaceTest.h"
#include "mocks/LigneFactice.h"
#include "mocks/ReconnaisseurFactice.h"
#include "Pravik/PravikToile/outils/Nuancier.h"
#include "SoclevaUI/temps/Clock.h"
#include "Pravik/PravikToile/toile/VueToile.h"

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QHBoxLayout>
#include <QLabel>
#include <QTest>
#include <gtest/gtest.h>

using moteur::Genre;
using moteur::Objet;

namespace {

// A line read from x = 20.
capture::LigneLue ligne(const QString& texte, double y) { return ligneFactice(texte, y, 20); }

// Returns copies in the order the drawing holds them, so a result stays valid after an undo.
std::vector<Objet> flous(const capture::FenetreAnnotation& f)
{
    std::vector<Objet> resultat;
    for (const Objet& o : f.pravik().objets())
        if (o.genre == Genre::flou)
            resultat.push_back(o);
    return resultat;
}

// The panel is opened on a blank white capture, 600×400 pixels at scale 2. Whatever text a test
// finds comes from the lines it gives the fake recogniser.
class Lecture : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        socleva::BundledFonts::registerFonts();
        socleva::VelmoraPolices::inscrire();
        socleva::Appearance::shared().setReduceMotion(true);
    }
    void SetUp() override
    {
        QImage image(600, 400, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::white);
        f = std::make_unique<capture::FenetreAnnotation>(image, QString(), 2);
        // The window and the fixture share the recogniser, so a test can change its lines between
        // two readings.
        f->setReconnaisseur(lecteur);
        f->show();
    }
    // Finds the button by its label. A click on a disabled Qt button does nothing, so the presses
    // made during a reading rely on the buttons staying enabled.
    void cliquer(const char* bouton) { f->contenu().bouton(QString::fromUtf8(bouton)).click(); }
    // QTRY_VERIFY keeps the event loop running while it waits, so a result that comes back through
    // the loop can arrive; a blocking wait would hold it up.
    void attendreFin() { QTRY_VERIFY_WITH_TIMEOUT(!f->lectureEnCours(), 10000); }

    GardeModales garde_;
    pravik::PreferencesTemporaires preferences_;
    std::shared_ptr<ReconnaisseurFactice> lecteur = std::make_shared<ReconnaisseurFactice>();
    // Declared last and so destroyed first: the window goes while its recogniser, the preferences
    // and the guard still exist.
    std::unique_ptr<capture::FenetreAnnotation> f;
};

TEST_F(Lecture, RedactionCoversEachFindUnderTheAnnotationsAsOneUndoStep)
{
    const auto fleche = Objet::creer(Genre::fleche, {10, 10}, {150, 90}, pravik::nuancier()[2], 6, 32);
    // Added through the edition, so the arrow is an undo step of its own, beneath the redaction's.
    f->vue().edition().ajouterObjet(fleche, QStringLiteral("Flèche"));
    lecteur->lignes = {ligne(QStringLiteral("écrire à a@b.fr"), 300), ligne(QStringLiteral("rien"), 200),
                       ligne(QStringLiteral("05 40 28 19 73 ou 4111 1111 1111 1111"), 100)};

    cliquer("Masquer les infos");
    attendreFin();
    EXPECT_EQ(f->contenu().message(), QStringLiteral("3 infos masquées"));
    EXPECT_TRUE(f->contenu().taille().text().endsWith(QStringLiteral("· 3 info(s) masquée(s)")));
    // Margin of 3 points at scale 2; the boxes in the order found, above the
    // capture and under the arrow.
    const std::vector<Objet> boites = flous(*f);
    ASSERT_EQ(boites.size(), 3u);
    const QRectF attendues[] = {QRectF(110, 300, 60, 20), QRectF(20, 100, 140, 20), QRectF(200, 100, 190, 20)};
    for (std::size_t i = 0; i < 3; ++i) {
        // With the margin of 6 pixels the first box runs from (104, 294) to (176, 326).
        EXPECT_EQ(boites[i].a, attendues[i].topLeft() - QPointF(6, 6)) << i;
        EXPECT_EQ(boites[i].b, attendues[i].bottomRight() + QPointF(6, 6)) << i;
        EXPECT_EQ(boites[i].couleur, moteur::Teinte::noir());
        // The thickness and the font size are the redaction's own, not the arrow's 6 and 32.
        EXPECT_EQ(boites[i].epaisseur, 4);
        EXPECT_EQ(boites[i].taillePolice, 24);
        EXPECT_EQ(f->pravik().index(boites[i].id), i + 1);
    }
    // The arrow was there first, and the three boxes slipped in beneath it moved it up to 4.
    EXPECT_EQ(f->pravik().index(fleche.id), 4u);

    EXPECT_EQ(f->annulations().nomAnnulation(), QStringLiteral("Masquer les infos"));
    f->annulations().annuler();
    EXPECT_TRUE(flous(*f).empty());
    // One undo took the three boxes together and left the arrow, whose step is older.
    EXPECT_EQ(f->pravik().objets().size(), 1u);
    f->annulations().retablir();
    EXPECT_EQ(flous(*f).size(), 3u);

    // The recogniser reads beneath the boxes: a second run covers the same places again.
    cliquer("Masquer les infos");
    attendreFin();
    EXPECT_EQ(flous(*f).size(), 6u);
    EXPECT_TRUE(f->contenu().taille().text().endsWith(QStringLiteral("· 6 info(s) masquée(s)")));
}

TEST_F(Lecture, RedactionSaysHowManyItFoundAndFindingNothingRegistersNothing)
{
    // One find is told in the singular.
    lecteur->lignes = {ligne(QStringLiteral("a@b.fr"), 100)};
    cliquer("Masquer les infos");
    attendreFin();
    EXPECT_EQ(f->contenu().message(), QStringLiteral("1 info masquée"));
    // Empties the undo stack, which the check after the next run depends on.
    f->annulations().annuler();

    // Four pairs of digits, one short of the phone number masked in the test above.
    lecteur->lignes = {ligne(QStringLiteral("Bonjour 01 47 58 23"), 100)};
    cliquer("Masquer les infos");
    attendreFin();
    EXPECT_EQ(f->contenu().message(), QStringLiteral("Aucune info à masquer trouvée"));
    EXPECT_FALSE(f->annulations().peutAnnuler());
    // The undo took the box away but did not lower the count, and a run without finds adds nothing
    // to it.
    EXPECT_TRUE(f->contenu().taille().text().endsWith(QStringLiteral("· 1 info(s) masquée(s)")));
}

// However long the reading, its status stays with the busy sign until the
// result; a second press says that a reading is under way.
TEST_F(Lecture, WhileReadingThePanelAnswersAndARedactionForAChangedDrawingIsDropped)
{
    // Time moves only through advance(), so the delays can be checked to the fraction of a second
    // without waiting.
    socleva::ManualClock horloge;
    socleva::Clock::install(&horloge);
    lecteur->lignes = {ligne(QStringLiteral("a@b.fr"), 100)};
    // Holds the reading back until liberer(), so that the panel can be examined while it is busy.
    lecteur->retenir();
    // Shown at 0 s, so its clearing falls due at 3 s, in the middle of the reading that starts at
    // 1 s.
    f->contenu().afficher(QStringLiteral("avant"));
    horloge.advance(1);
    cliquer("Masquer les infos");
    EXPECT_TRUE(f->lectureEnCours());
    EXPECT_EQ(f->contenu().message(), QStringLiteral("Lecture du texte…"));
    EXPECT_TRUE(f->contenu().indicateurOccupe().isVisible());
    // The clock now reads 3.5 s.
    horloge.advance(2.5);  // the earlier message's clearing
    cliquer("Masquer les infos");  // refused: one reading at a time
    cliquer("Copier le texte");
    EXPECT_EQ(f->contenu().message(), QStringLiteral("Lecture du texte en cours, patientez…"));
    horloge.advance(30);
    EXPECT_EQ(f->contenu().message(), QStringLiteral("Lecture du texte en cours, patientez…"));
    EXPECT_TRUE(f->contenu().ligneMessage().isVisible());
    EXPECT_TRUE(f->contenu().indicateurOccupe().isVisible());
    // The user draws meanwhile: the zones may no longer fit the drawing.
    f->vue().edition().ajouterObjet(Objet::creer(Genre::cadre, {10, 10}, {50, 50}, pravik::nuancier()[2], 6, 32),
                                    QStringLiteral("Cadre"));
    // Released after the frame has been added: a result delivered earlier would meet an unchanged
    // drawing and be applied.
    lecteur->liberer();
    attendreFin();
    // The refused presses did not reach the recogniser.
    EXPECT_EQ(lecteur->lectures, 1);
    EXPECT_TRUE(flous(*f).empty());
    // The user's frame is still the latest step, so the dropped redaction left nothing to undo.
    EXPECT_EQ(f->annulations().nomAnnulation(), QStringLiteral("Cadre"));
    EXPECT_EQ(f->contenu().message(), QStringLiteral("La capture a changé pendant la lecture\u00a0: rien n'a été masqué"));
    EXPECT_FALSE(f->contenu().indicateurOccupe().isVisible());
    // With the reading over, the message clears after the usual three seconds again.
    horloge.advance(3);
    EXPECT_FALSE(f->contenu().message());
    // The clock is a local of this test, so it is uninstalled before it goes out of scope.
    socleva::Clock::install(nullptr);
}

TEST_F(Lecture, CopyPutsTheLinesInReadingOrderAndLeavesTheClipboardAloneWhenThereIsNoText)
{
    // A known content, to tell a clipboard left alone from one that was emptied. The fake
    // recogniser has no lines yet.
    QApplication::clipboard()->setText(QStringLiteral("avant"));
    cliquer("Copier le texte");
    attendreFin();
    EXPECT_EQ(f->contenu().message(), QStringLiteral("Aucun texte trouvé"));
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("avant"));

    // Given bottom line first. Here y grows upwards, so the line at 300 stands above the one at 10
    // and comes first in the copy.
    lecteur->lignes = {ligne(QStringLiteral("bas"), 10), ligne(QStringLiteral("haut"), 300)};
    cliquer("Copier le texte");
    attendreFin();
    EXPECT_EQ(f->contenu().message(), QStringLiteral("Texte copié"));
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("haut\nbas"));
    EXPECT_FALSE(f->annulations().peutAnnuler());
}

TEST_F(Lecture, EachMessageSchedulesItsOwnClearingThreeSecondsLater)
{
    socleva::ManualClock horloge;
    socleva::Clock::install(&horloge);
    capture::ContenuAnnotation& c = f->contenu();
    // The text actions come first, the message last.
    const int n = c.premierGroupe().count();
    // Stops the test before itemAt() could return null for a missing item, which the checks below
    // would dereference.
    ASSERT_GE(n, 3);
    EXPECT_EQ(c.premierGroupe().itemAt(0)->widget(), &c.bouton(QStringLiteral("Masquer les infos")));
    EXPECT_EQ(c.premierGroupe().itemAt(1)->widget(), &c.bouton(QStringLiteral("Copier le texte")));
    EXPECT_EQ(c.premierGroupe().itemAt(n - 1)->widget(), &c.ligneMessage());
    EXPECT_FALSE(c.ligneMessage().isVisible());

    // The clock from here: "un" at 0 s is due to clear at 3 s, "deux" at 2 s is due at 5 s. At
    // 2.99 s "deux" still shows, and at 3.01 s the clearing of "un" removes it.
    c.afficher(QStringLiteral("un"));
    EXPECT_TRUE(c.ligneMessage().isVisible());
    horloge.advance(2);
    c.afficher(QStringLiteral("deux"));
    EXPECT_EQ(c.ligneMessage().text(), QStringLiteral("deux"));
    horloge.advance(0.99);
    EXPECT_EQ(c.message(), QStringLiteral("deux"));
    horloge.advance(0.02);  // the first message's clearing
    EXPECT_FALSE(c.message());
    c.afficher(QStringLiteral("trois"));
    // At 5.01 s, one second before the clearing of "trois" itself would come at 6.01 s.
    horloge.advance(2);  // the second message's clearing clears the third
    EXPECT_FALSE(c.message());
    socleva::Clock::install(nullptr);
}

}  // namespace

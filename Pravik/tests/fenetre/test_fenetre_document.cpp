#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QPointer>
#include <QScrollBar>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <QtTest/QTest>
#include <gtest/gtest.h>

#include "AvecFenetre.h"
#include "InterfaceTest.h"
#include "annulation/Annulations.h"
#include "documents/ControleurDocuments.h"
#include "documents/DocumentPravik.h"
#include "toile/DefilementToile.h"
#include "documents/Editeur.h"
#include "fenetre/BarreHaut.h"
#include "fenetre/FenetreDocument.h"
#include "fenetre/Zoom.h"
#include "buttons/Button.h"
#include "outils/Atelier.h"
#include "vues/PaletteOutils.h"
#include "toile/VueToile.h"

using namespace pravik;

namespace {

// Answers the next alert with `bouton` as soon as it is shown.
void repondre(QMessageBox::StandardButton bouton)
{
    auto* attente = new QTimer(qApp);
    QObject::connect(attente, &QTimer::timeout, attente, [attente, bouton] {
        if (auto* alerte = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            attente->deleteLater();
            attente->stop();
            alerte->button(bouton)->click();
        }
    });
    attente->start(10);
}

class Fenetre : public AvecFenetre {
protected:

    FenetreDocument& nouvelle()
    {
        fenetre = new FenetreDocument(std::make_unique<DocumentPravik>());
        fenetre->show();
        return *fenetre;
    }
    // One undoable change of the drawing.
    void modifier() { fenetre->editeur().definirFond(moteur::Fond::transparent); }
    QString chemin(const char* nom) const { return dossier.filePath(QString::fromLatin1(nom)); }

    PreferencesTemporaires preferences;
    QTemporaryDir dossier;
};

}  // namespace

TEST_F(Fenetre, UnNouveauDocumentSansTitreEtSonBadge)
{
    FenetreDocument& f = nouvelle();
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Sans titre[*]"));
    EXPECT_FALSE(f.isWindowModified());
    EXPECT_EQ(f.badge()->text(), QStringLiteral("1600 × 1000 px · fond blanc"));
    EXPECT_EQ(f.minimumSize(), QSize(760, 560));
    modifier();
    EXPECT_EQ(f.badge()->text(), QStringLiteral("1600 × 1000 px · fond transparent"));
}

TEST_F(Fenetre, LEtatModifieVaEtVientAvecLEnregistrement)
{
    FenetreDocument& f = nouvelle();
    modifier();
    EXPECT_TRUE(f.modifie());
    EXPECT_TRUE(f.isWindowModified());

    f.enregistrerVers(chemin("Plan.pravik"));
    QTRY_VERIFY_WITH_TIMEOUT(!f.enregistrementEnCours(), 30000);
    EXPECT_FALSE(f.modifie());
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Plan[*]"));
    EXPECT_EQ(f.document().fichier(), chemin("Plan.pravik"));
    EXPECT_TRUE(QFileInfo(chemin("Plan.pravik/document.json")).isFile());
    EXPECT_EQ(ControleurDocuments::partage().recents().value(0), QFileInfo(chemin("Plan.pravik")).canonicalFilePath());

    auto relu = DocumentPravik::ouvrir(chemin("Plan.pravik"));
    ASSERT_TRUE(relu);
    EXPECT_EQ(relu->document->pravik().fond, moteur::Fond::transparent);
}

// What is drawn while the package is written is not in it: the document
// stays changed.
TEST_F(Fenetre, UnChangementPendantLEnregistrementResteAEnregistrer)
{
    FenetreDocument& f = nouvelle();
    f.enregistrerVers(chemin("a.pravik"));
    modifier();
    QTRY_VERIFY_WITH_TIMEOUT(!f.enregistrementEnCours(), 30000);
    EXPECT_TRUE(f.modifie());
    auto relu = DocumentPravik::ouvrir(chemin("a.pravik"));
    ASSERT_TRUE(relu);
    EXPECT_EQ(relu->document->pravik().fond, moteur::Fond::blanc);
}

// A stroke painted while the package is written stays out of the file and in
// the drawing.
TEST_F(Fenetre, UnTraitPendantLEnregistrementResteDansLeDessinEtHorsDuFichier)
{
    FenetreDocument& f = nouvelle();
    const auto calque = f.document().pravik().calquePourPeindre().calque;
    f.editeur().vue().synchroniserCalques();
    const QImage avant = calque->image();

    f.enregistrerVers(chemin("c.pravik"));
    calque->debutTrait({100, 100}, 1, moteur::Pinceau{});
    calque->ajouterAuTrait({900, 600}, 1);
    calque->finTrait();
    QTRY_VERIFY_WITH_TIMEOUT(!f.enregistrementEnCours(), 30000);

    auto relu = DocumentPravik::ouvrir(chemin("c.pravik"));
    ASSERT_TRUE(relu);
    ASSERT_EQ(relu->document->pravik().calques().size(), 1u);
    EXPECT_EQ(relu->document->pravik().calques()[0]->image(), avant);
    EXPECT_NE(calque->image(), avant);
}

TEST_F(Fenetre, UnEnregistrementRateLeDitEtLeDocumentResteModifie)
{
    FenetreDocument& f = nouvelle();
    modifier();
    bool reussi = true;
    QObject::connect(&f, &FenetreDocument::enregistrementTermine, [&](bool r) { reussi = r; });
    // A file stands where the package's folder would need a folder.
    QFile(chemin("fichier")).open(QIODevice::WriteOnly);
    repondre(QMessageBox::Ok);
    f.enregistrerVers(chemin("fichier/d.pravik"));
    QTRY_VERIFY_WITH_TIMEOUT(!f.enregistrementEnCours() && !QApplication::activeModalWidget(), 30000);
    EXPECT_FALSE(reussi);
    EXPECT_TRUE(f.modifie());
    EXPECT_TRUE(f.document().fichier().isEmpty());
}

TEST_F(Fenetre, FermerUnDocumentModifieDemande)
{
    nouvelle();
    modifier();
    repondre(QMessageBox::Cancel);
    EXPECT_FALSE(fenetre->close());
    ASSERT_TRUE(fenetre);
    EXPECT_TRUE(fenetre->isVisible());

    repondre(QMessageBox::Discard);
    EXPECT_TRUE(fenetre->close());
    QTRY_VERIFY_WITH_TIMEOUT(!fenetre, 10000);
}

TEST_F(Fenetre, FermerApresEnregistrerNeDemandeRien)
{
    nouvelle();
    modifier();
    fenetre->enregistrerVers(chemin("b.pravik"));
    QTRY_VERIFY_WITH_TIMEOUT(!fenetre->enregistrementEnCours(), 30000);
    EXPECT_TRUE(fenetre->close());
    QTRY_VERIFY_WITH_TIMEOUT(!fenetre, 10000);
}

// A file a window already shows, asked for again from that very window
// (Ctrl+O), brings that window forward: never a second window on the file,
// whose save would overwrite the other's.
TEST_F(Fenetre, OuvrirUnFichierDejaOuvertMontreSaFenetre)
{
    nouvelle();
    modifier();
    fenetre->enregistrerVers(chemin("d.pravik"));
    QTRY_VERIFY_WITH_TIMEOUT(!fenetre->enregistrementEnCours(), 30000);
    auto& controleur = ControleurDocuments::partage();
    EXPECT_EQ(controleur.ouvrir(chemin("d.pravik"), fenetre), fenetre.data());
    EXPECT_EQ(controleur.fenetres().size(), 1);
}

// At the smallest size every tool and swatch stays in reach: the palette
// scrolls, its scroll bar beside the cards, not over them.
TEST_F(Fenetre, ALaPlusPetiteTailleLaPaletteDefileSansRienCouper)
{
    FenetreDocument& f = nouvelle();
    f.resize(f.minimumSize());
    auto* palette = f.findChild<PaletteOutils*>();
    ASSERT_TRUE(palette);
    ASSERT_TRUE(QTest::qWaitFor([&] { return palette->verticalScrollBar()->isVisible(); }, 20000));
    palette->verticalScrollBar()->setValue(palette->verticalScrollBar()->maximum());
    QApplication::processEvents();
    const QWidget* nuancier = palette->carteNuancier();
    const QRect vu = QRect(nuancier->mapTo(palette->viewport(), QPoint()), nuancier->size());
    EXPECT_TRUE(palette->viewport()->rect().contains(vu)) << vu.x() << "," << vu.y() << " " << vu.width() << "×"
                                                           << vu.height();
}

TEST_F(Fenetre, LesOngletsChoisissentLaColonneEtLaMontrent)
{
    FenetreDocument& f = nouvelle();
    Atelier& atelier = f.editeur().atelier();
    atelier.setColonneVisible(false);
    f.barre().choisirOnglet(BarreHaut::Onglet::calques);
    EXPECT_TRUE(atelier.calquesVisibles());
    EXPECT_TRUE(atelier.colonneVisible());
    EXPECT_EQ(f.barre().ongletChoisi(), BarreHaut::Onglet::calques);
    f.barre().choisirOnglet(BarreHaut::Onglet::outil);
    EXPECT_FALSE(atelier.calquesVisibles());
    EXPECT_TRUE(atelier.colonneVisible());
}

TEST_F(Fenetre, LEtiquetteDuZoomSuitLAtelier)
{
    FenetreDocument& f = nouvelle();
    f.editeur().atelier().setZoom(0.333);
    EXPECT_EQ(f.barre().zoom()->menu()->text(), QStringLiteral("33 %"));
    EXPECT_EQ(f.barre().zoom()->menu()->menu()->actions().size(), 7);
}

TEST_F(Fenetre, LeBoutonAnnulerDefaitEtNeFaitRienQuandIlNYARien)
{
    FenetreDocument& f = nouvelle();
    QTest::mouseClick(f.barre().boutonAnnuler(), Qt::LeftButton);
    EXPECT_EQ(f.document().pravik().fond, moteur::Fond::blanc);
    modifier();
    f.annulations().fermerGroupe();
    QTest::mouseClick(f.barre().boutonAnnuler(), Qt::LeftButton);
    EXPECT_EQ(f.document().pravik().fond, moteur::Fond::blanc);
    QTest::mouseClick(f.barre().boutonRetablir(), Qt::LeftButton);
    EXPECT_EQ(f.document().pravik().fond, moteur::Fond::transparent);
}

// The page and what inherits its palette (the zoom menu's text) follow the
// appearance, including a change while the window is open.
TEST_F(Fenetre, LaPageEtLeZoomSuiventLApparence)
{
    socleva::Appearance::shared().setDark(false);
    FenetreDocument& f = nouvelle();
    for (const bool sombre : {false, true}) {
        socleva::Appearance::shared().setDark(sombre);
        const QImage image = f.grab().toImage();
        const QPoint marge = f.centralWidget()->mapTo(&f, QPoint(3, f.centralWidget()->height() / 2));
        EXPECT_TRUE(memeCouleur(image.pixelColor(marge), Velmora::neige().resolve())) << "sombre " << sombre;
        EXPECT_EQ(f.barre().zoom()->menu()->palette().color(QPalette::ButtonText), Velmora::encre().resolve());
        // The canvas's scroll bars are drawn in the page's tone, not the style's light grey.
        const auto* defilement = f.findChild<pravik::DefilementToile*>();
        ASSERT_TRUE(defilement);
        const auto barres = defilement->findChildren<QScrollBar*>(Qt::FindDirectChildrenOnly);
        ASSERT_EQ(barres.size(), 2);
        for (const QScrollBar* barre : barres)
            EXPECT_EQ(barre->palette().color(QPalette::Button).lightness() < 128, sombre) << "sombre " << sombre;
    }
    socleva::Appearance::shared().setDark(false);
}

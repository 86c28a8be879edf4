#include <QAbstractButton>
#include <functional>
#include <optional>
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPointer>
#include <QScrollBar>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <QWindow>
#include <QtTest/QTest>
#include <gtest/gtest.h>

#include "AvecFenetre.h"
#include "DialogueFichier.h"
#include "HorlogeManuelle.h"
#include "InterfaceTest.h"
#include "Pravik/PravikToile/annulation/Annulations.h"
#include "SoclevaUI/buttons/Button.h"
#include "Pravik/documents/DocumentPravik.h"
#include "Pravik/documents/Editeur.h"
#include "Pravik/fenetre/BarreHaut.h"
#include "Pravik/fenetre/BarreMenus.h"
#include "Pravik/fenetre/ColonneDroite.h"
#include "Pravik/fenetre/ControleurDocuments.h"
#include "Pravik/fenetre/FenetreDocument.h"
#include "Pravik/fenetre/Zoom.h"
#include "Pravik/menus/CommandesApp.h"
#include "SoclevaUI/focus/FocusRing.h"
#include "Pravik/PravikToile/outils/Atelier.h"
#include "Pravik/panneauCalques/PanneauCalques.h"
#include "Pravik/PravikToile/catalogue/Catalogue.h"
#include "Pravik/PravikToile/colonne/ColonneOutil.h"
#include "Pravik/PravikToile/colonne/CurseurReglage.h"
#include "Pravik/PravikToile/colonne/StylePret.h"
#include "SoclevaUI/tabs/TabBar.h"
#include "Pravik/PravikToile/toile/DefilementToile.h"
#include "Pravik/PravikToile/toile/VueToile.h"
#include "Pravik/PravikToile/vues/BoutonOutil.h"
#include "Pravik/PravikToile/vues/GroupeClavier.h"
#include "Pravik/PravikToile/vues/PaletteOutils.h"
#include "Pravik/PravikToile/vues/Pastille.h"

using namespace pravik;

namespace {

// Answers the next alert with `bouton` as soon as it is shown; its text
// goes to `texte` when one is given.
void repondre(QMessageBox::StandardButton bouton, QString* texte = nullptr)
{
    GardeModales::attendreUneModale();
    auto* attente = new QTimer(qApp);
    QObject::connect(attente, &QTimer::timeout, attente, [attente, bouton, texte] {
        if (auto* alerte = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            attente->deleteLater();
            attente->stop();
            if (texte)
                *texte = alerte->text();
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

// Undoing back to the drawing last saved (or opened) leaves the document
// unchanged; redoing, or undoing past it, changes it again.
TEST_F(Fenetre, AnnulerJusquALEnregistreRendLeDocumentIntact)
{
    FenetreDocument& f = nouvelle();
    modifier();
    f.annulations().annuler();
    EXPECT_FALSE(f.modifie());
    EXPECT_FALSE(f.isWindowModified());
    f.annulations().retablir();
    EXPECT_TRUE(f.isWindowModified());

    f.enregistrerVers(chemin("Plan.pravik"));
    QTRY_VERIFY_WITH_TIMEOUT(!f.enregistrementEnCours(), 30000);
    f.editeur().definirFond(moteur::Fond::blanc);
    EXPECT_TRUE(f.isWindowModified());
    f.annulations().annuler();
    EXPECT_FALSE(f.modifie());
    EXPECT_FALSE(f.isWindowModified());
    f.annulations().annuler();  // before the drawing saved
    EXPECT_TRUE(f.modifie());
    f.annulations().retablir();
    EXPECT_FALSE(f.modifie());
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
    f.editeur().vue().objets().synchroniserCalques();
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

namespace {

// Saving as a user does, from the keyboard of a window in front whose menu
// bar holds the program's commands.
class EnregistrementClavier : public Fenetre {
protected:
    void SetUp() override
    {
        Fenetre::SetUp();
        definirBarreMenus(&installerCommandes);
    }
    void TearDown() override
    {
        Fenetre::TearDown();
        definirBarreMenus(nullptr);
    }
    // A window on the package at `paquet` (a white sheet of `largeur` by
    // `hauteur`), in front.
    FenetreDocument& ouvrir(const QString& paquet, int largeur = 40, int hauteur = 30)
    {
        EXPECT_TRUE(DocumentPravik::ecrire(moteur::Pravik(largeur, hauteur, moteur::Fond::blanc, 1.0).instantane(), paquet));
        auto ouvert = DocumentPravik::ouvrir(paquet);
        EXPECT_TRUE(ouvert);
        fenetre = new FenetreDocument(std::move(ouvert->document));
        fenetre->show();
        EXPECT_TRUE(QTest::qWaitFor([this] { return !fenetre->chargement(); }, 30000));
        fenetre->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(fenetre));
        return *fenetre;
    }
    // The same, changed once.
    FenetreDocument& ouvrirModifie(const QString& paquet)
    {
        ouvrir(paquet);
        modifier();
        return *fenetre;
    }
    // Waits for the save asked by the keys to end (or for the test to have
    // failed on the way); whether it was written.
    bool enregistre(FenetreDocument& f, const std::function<void()>& touches)
    {
        std::optional<bool> reussi;
        QObject::connect(&f, &FenetreDocument::enregistrementTermine, [&](bool r) { reussi = r; });
        touches();
        static_cast<void>(QTest::qWaitFor([&] { return reussi.has_value() || HasFailure(); }, 30000));
        return reussi.value_or(false);
    }
    // The sheet's background in the package read back; none when it does not read.
    static std::optional<moteur::Fond> fondLu(const QString& paquet)
    {
        auto relu = DocumentPravik::ouvrir(paquet);
        return relu ? std::optional(relu->document->pravik().fond) : std::nullopt;
    }
};

}  // namespace

// Ctrl+S writes the change into the document's own package, asking nothing;
// the window then calls the document clean.
TEST_F(EnregistrementClavier, CtrlSEcritLePaquetDuDocument)
{
    FenetreDocument& f = ouvrirModifie(chemin("Plan.pravik"));
    EXPECT_TRUE(enregistre(f, [&] { QTest::keyClick(&f, Qt::Key_S, Qt::ControlModifier); }));
    EXPECT_EQ(fondLu(chemin("Plan.pravik")), moteur::Fond::transparent);
    EXPECT_FALSE(f.modifie());
    EXPECT_FALSE(f.isWindowModified());
}

// Ctrl+Maj+S asks where (the name typed), writes there and leaves the first
// package as it was; the window now names the new one.
TEST_F(EnregistrementClavier, EnregistrerSousEcritLaOuLeDialogueLeDit)
{
    FenetreDocument& f = ouvrirModifie(chemin("Plan.pravik"));
    pendantLeDialogue([&](QFileDialog& d) {
        auto* nom = d.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        if (!nom || !d.isActiveWindow())
            return false;
        // Typed over the proposed name, in the document's folder.
        nom->setFocus();
        nom->selectAll();
        QTest::keyClicks(nom, QStringLiteral("Copie"));
        QTest::keyClick(nom, Qt::Key_Return);
        return true;
    });
    EXPECT_TRUE(enregistre(f, [&] { QTest::keyClick(&f, Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier); }));
    EXPECT_EQ(fondLu(chemin("Copie.pravik")), moteur::Fond::transparent);
    EXPECT_EQ(fondLu(chemin("Plan.pravik")), moteur::Fond::blanc);
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Copie[*]"));
    EXPECT_FALSE(f.modifie());
}

namespace {

// The texts of the drawing's text objects.
QStringList textes(const moteur::Pravik& pravik)
{
    QStringList t;
    for (const moteur::Objet& o : pravik.objets())
        if (o.genre == moteur::Genre::texte)
            t << o.texte;
    return t;
}

// How many pixels of `image` are darker than the white sheet.
int pixelsSombres(const QImage& image)
{
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            n += qGray(image.pixel(x, y)) < 128;
    return n;
}

}  // namespace

// A text still being typed, or a stroke whose button is still held, is part
// of the document: the title shows a text's change from its first
// character, and every way out puts what is in progress into the drawing
// first. The doors that close ask then about it as about any change
// (answered Annuler here), saving writes it, the export shows it, and after
// the export or the print the document is still to save.
TEST_F(EnregistrementClavier, CeQuiEstEnCoursSurvitAChaqueSortie)
{
    const QString tape = QStringLiteral("Compte rendu du jeudi");
    const QString png = chemin("Compte rendu.png");
    // An item of the File menu, by the key this desktop gives it, else chosen.
    const auto item = [](const QString& titre) {
        return [titre](FenetreDocument& f) {
            for (QAction* a : f.menuBar()->findChildren<QAction*>()) {
                if (QString(a->text()).remove(QLatin1Char('&')) != titre)
                    continue;
                if (a->shortcut().isEmpty())
                    a->trigger();
                else
                    QTest::keySequence(QApplication::focusWidget(), a->shortcut());
                return;
            }
            ADD_FAILURE() << "pas d’item " << titre.toStdString();
        };
    };
    enum class Suite { question, enregistre, aEnregistrer };
    struct Porte {
        const char* nom;
        Suite suite;
        std::function<void(FenetreDocument&)> passer;
    };
    const Porte portes[] = {
        {"fermeture par le gestionnaire de fenêtres", Suite::question,
         [](FenetreDocument& f) { f.windowHandle()->close(); }},
        {"Fermer", Suite::question, item(QStringLiteral("Fermer"))},
        {"Quitter", Suite::question, item(QStringLiteral("Quitter"))},
        {"Enregistrer", Suite::enregistre,
         [&](FenetreDocument& f) { EXPECT_TRUE(enregistre(f, [&] { item(QStringLiteral("Enregistrer"))(f); })); }},
        {"Exporter", Suite::aEnregistrer,
         [&](FenetreDocument& f) {
             pendantLeDialogue([&](QFileDialog& d) {
                 auto* nom = d.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
                 if (!nom || !d.isActiveWindow())
                     return false;
                 nom->setText(png);
                 QTest::keyClick(nom, Qt::Key_Return);
                 return true;
             });
             item(QStringLiteral("Exporter en image…"))(f);
             EXPECT_GT(pixelsSombres(QImage(png)), 200);  // black on the white sheet
         }},
        {"Imprimer", Suite::aEnregistrer,
         [&](FenetreDocument& f) {
             GardeModales::attendreUneModale();
             QTimer::singleShot(0, qApp, [] {
                 if (auto* dialogue = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
                     dialogue->reject();
             });
             item(QStringLiteral("Imprimer…"))(f);
         }},
    };
    // What is in progress when the door is passed, and whether a drawing
    // holds it.
    struct EnCours {
        const char* nom;
        std::function<void(FenetreDocument&)> commencer;
        std::function<bool(const moteur::Pravik&)> present;
    };
    const EnCours enCours[] = {
        {"texte en cours de frappe",
         [&](FenetreDocument& f) {
             VueToile& vue = f.editeur().vue();
             vue.texte().editerTexte(
                 moteur::Objet::creer(moteur::Genre::texte, {20, 150}, {20, 150}, moteur::Teinte::noir(), 1, 32), true);
             ASSERT_TRUE(vue.texte().champ());
             QTest::keyClicks(vue.texte().champ(), tape.left(1));
             EXPECT_TRUE(f.isWindowModified());
             QTest::keyClicks(vue.texte().champ(), tape.mid(1));
         },
         [&](const moteur::Pravik& p) { return textes(p) == QStringList{tape}; }},
        {"trait au bouton encore enfoncé",
         [](FenetreDocument& f) {
             VueToile& vue = f.editeur().vue();
             f.editeur().atelier().setOutil(Outil::pinceau);
             const auto envoyer = [&vue](QEvent::Type type, QPointF point, Qt::MouseButton bouton) {
                 const QPointF ecran = vue.versEcran().map(point);
                 QMouseEvent e(type, ecran, vue.mapToGlobal(ecran), bouton, Qt::LeftButton, Qt::NoModifier);
                 QApplication::sendEvent(&vue, &e);
             };
             envoyer(QEvent::MouseButtonPress, {100, 100}, Qt::LeftButton);
             for (const QPointF p : {QPointF(250, 130), QPointF(400, 70), QPointF(500, 100)})
                 envoyer(QEvent::MouseMove, p, Qt::NoButton);
         },
         [](const moteur::Pravik& p) { return pixelsSombres(p.aplatir()) > 1000; }},
    };
    for (const EnCours& c : enCours) {
        for (const Porte& porte : portes) {
            const std::string nom = std::string(c.nom) + ", " + porte.nom;
            const QString paquet = chemin("Jeudi.pravik");
            FenetreDocument& f = ouvrir(paquet, 600, 200);
            c.commencer(f);

            QString question;
            if (porte.suite == Suite::question)
                repondre(QMessageBox::Cancel, &question);
            porte.passer(f);

            EXPECT_FALSE(f.editeur().vue().texte().champ()) << nom;
            EXPECT_TRUE(c.present(f.editeur().pravik())) << nom;
            ASSERT_TRUE(fenetre && f.isVisible()) << nom;
            EXPECT_EQ(question.contains(QStringLiteral("Enregistrer les modifications")), porte.suite == Suite::question)
                << nom;
            // Written by the save alone; after any other door it is still to save.
            const bool ecrit = porte.suite == Suite::enregistre;
            auto relu = DocumentPravik::ouvrir(paquet);
            ASSERT_TRUE(relu) << nom;
            EXPECT_EQ(c.present(relu->document->pravik()), ecrit) << nom;
            EXPECT_EQ(f.isWindowModified(), !ecrit) << nom;
            f.setAttribute(Qt::WA_DeleteOnClose, false);
            delete fenetre;
            QDir(paquet).removeRecursively();
            QFile::remove(png);
        }
    }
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

// At the smallest size the palette scrolls down to its last swatch with no
// scroll bar, its column 102 wide; and the Tab key leaves it where it stood,
// whichever button it marked (the group is taller than the column).
TEST_F(Fenetre, ALaPlusPetiteTailleLaPaletteDefileSansBarreNiSaut)
{
    FenetreDocument& f = nouvelle();
    f.resize(f.minimumSize());
    f.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
    auto* palette = f.findChild<pravik::PaletteOutils*>();
    ASSERT_TRUE(palette);
    QScrollBar* defilement = palette->verticalScrollBar();
    ASSERT_TRUE(QTest::qWaitFor([&] { return defilement->maximum() > 0; }, 20000));
    EXPECT_FALSE(defilement->isVisible());
    EXPECT_EQ(palette->width(), 102);
    defilement->setValue(defilement->maximum());
    QApplication::processEvents();
    const QWidget* nuancier = palette->carteNuancier();
    const QRect vu = QRect(nuancier->mapTo(palette->viewport(), QPoint()), nuancier->size());
    EXPECT_TRUE(palette->viewport()->rect().contains(vu)) << vu.x() << "," << vu.y() << " " << vu.width() << "×"
                                                           << vu.height();

    VueToile& toile = f.editeur().vue();
    // Home marks the first tool, at the top; End the last swatch, at the bottom.
    for (const auto& [touche, enBas] : {std::pair(Qt::Key_Home, false), std::pair(Qt::Key_End, true)}) {
        SCOPED_TRACE(touche);
        toile.setFocus();
        QTest::keyClick(&toile, Qt::Key_Tab, Qt::ShiftModifier);
        ASSERT_EQ(QApplication::focusWidget(), palette->widget());
        QTest::keyClick(palette->widget(), touche);
        QApplication::processEvents();
        const int avant = defilement->value();
        EXPECT_EQ(avant > defilement->maximum() / 2, enBas) << avant;
        QTest::keyClick(palette->widget(), Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), &toile);
        QApplication::processEvents();
        EXPECT_EQ(defilement->value(), avant);
    }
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
        EXPECT_TRUE(memeCouleur(image.pixelColor(marge), socleva::Velmora::neige().resolve())) << "sombre " << sombre;
        EXPECT_EQ(f.barre().zoom()->menu()->palette().color(QPalette::ButtonText), socleva::Velmora::encre().resolve());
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

namespace {

// The first shown widget of type W in the window for which `critere` holds.
template <typename W>
W* premier(QWidget& fenetre, const std::function<bool(W*)>& critere = [](W*) { return true; })
{
    for (W* w : fenetre.findChildren<W*>())
        if (w->isVisible() && critere(w))
            return w;
    return nullptr;
}

}  // namespace

// A click on any kind of control leaves the keyboard with the canvas, or
// gives it back from where the Tab key had put it: a tool letter then
// chooses the tool, and Delete deletes the chosen object.
TEST_F(Fenetre, LeClavierResteALaToileApresUnClicSurChaqueControle)
{
    FenetreDocument& f = nouvelle();
    f.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
    VueToile& toile = f.editeur().vue();
    Atelier& atelier = f.editeur().atelier();
    const moteur::Objet cadre =
        moteur::Objet::creer(moteur::Genre::cadre, {100, 100}, {300, 250}, moteur::Teinte::noir(), 4, 32);
    toile.edition().ajouterObjet(cadre, QStringLiteral("Rectangle"));
    const auto choisir = [&] {
        atelier.choisirOutil(Outil::selection);
        toile.edition().definirIdsSelection({cadre.id});
        toile.edition().mettreAJourSelection();
    };

    struct Cas {
        const char* nom;
        std::function<QWidget*()> trouver;
        QPoint point;  // where it is clicked; the middle when null
    };
    auto* palette = f.findChild<pravik::PaletteOutils*>();
    ASSERT_TRUE(palette);
    const Cas cas[] = {
        {"outil", [&] { return static_cast<QWidget*>(palette->bouton(Outil::pinceau)); }, {}},
        {"pastille", [&] { return static_cast<QWidget*>(premier<pravik::Pastille>(*palette)); }, {}},
        {"style prêt", [&] { return static_cast<QWidget*>(premier<pravik::BoutonStylePret>(f)); }, {}},
        {"curseur", [&] { return static_cast<QWidget*>(premier<pravik::Curseur>(f)); }, {}},
        {"bouton de la barre",
         [&] {
             return static_cast<QWidget*>(premier<socleva::Button>(
                 f, [](socleva::Button* b) { return b->accessibleName() == QStringLiteral("Zoom avant"); }));
         },
         {}},
        {"onglet", [&] { return static_cast<QWidget*>(premier<socleva::TabBar>(f)); }, {10, 10}},
    };
    for (const Cas& c : cas)
        for (const bool parTab : {false, true}) {
            SCOPED_TRACE(c.nom);
            SCOPED_TRACE(parTab ? "clavier dans la palette" : "clavier à la toile");
            choisir();
            if (parTab) {
                QTest::keyClick(&toile, Qt::Key_Tab, Qt::ShiftModifier);
                ASSERT_EQ(QApplication::focusWidget(), palette->widget());
            }
            QWidget* controle = c.trouver();
            ASSERT_TRUE(controle);
            QTest::mouseClick(controle, Qt::LeftButton, {}, c.point.isNull() ? controle->rect().center() : c.point);
            EXPECT_EQ(QApplication::focusWidget(), &toile);

            QTest::keyClick(QApplication::focusWidget(), Qt::Key_E);
            EXPECT_EQ(atelier.outil(), Outil::gomme);
            choisir();
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Delete);
            EXPECT_TRUE(f.editeur().pravik().objets().empty());
            toile.edition().ajouterObjet(cadre, QStringLiteral("Rectangle"));  // back for the next control
        }
}

// The palette is one stop of the Tab key: Left and Right go through its
// buttons in reading order, Up and Down along their column (over the
// separators, down to the swatches), Space and Return choose. The stop shows
// a ring that a click never shows, and takes up where the last click was.
TEST_F(Fenetre, LaPaletteSeParcourtAuClavierAvecUnAnneau)
{
    FenetreDocument& f = nouvelle();
    f.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
    Atelier& atelier = f.editeur().atelier();
    auto* palette = f.findChild<pravik::PaletteOutils*>();
    ASSERT_TRUE(palette);
    QWidget* groupe = palette->widget();
    const auto* clavier = groupe->findChild<pravik::GroupeClavier*>();
    ASSERT_TRUE(clavier);
    QWidget* couleurEnCours = premier<QAbstractButton>(
        f, [](QAbstractButton* b) { return b->accessibleName() == QStringLiteral("Couleur en cours"); });
    ASSERT_TRUE(couleurEnCours);
    atelier.choisirOutil(Outil::selection);
    const QImage avant = palette->grab().toImage();

    const struct {
        Outil clique;
        std::vector<Qt::Key> fleches;
        QWidget* marque;
        Qt::Key choix;
    } cas[] = {
        {Outil::selection, {}, palette->bouton(Outil::selection), Qt::Key_Space},
        {Outil::zone, {Qt::Key_Down}, palette->bouton(Outil::baguette), Qt::Key_Return},
        {Outil::selection, {Qt::Key_Down, Qt::Key_Down}, palette->bouton(Outil::pinceau), Qt::Key_Space},
        // Past the fifth tool of its group, alone on the left.
        {Outil::pipette, {Qt::Key_Down}, palette->bouton(Outil::fleche), Qt::Key_Return},
        {Outil::lasso, {Qt::Key_Up, Qt::Key_Up}, palette->bouton(Outil::selection), Qt::Key_Return},
        {Outil::pinceau, {Qt::Key_Right, Qt::Key_Right}, palette->bouton(Outil::pot), Qt::Key_Return},
        {Outil::ligne, {Qt::Key_Left}, palette->bouton(Outil::correcteur), Qt::Key_Return},
        {Outil::cache, {Qt::Key_Down}, couleurEnCours, Qt::Key_unknown},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(nomBrut(c.clique).toStdString());
        // A click gives the keyboard back to the sheet; Shift+Tab from there
        // reaches the palette, just before it, on the tool clicked.
        QTest::mouseClick(palette->bouton(c.clique), Qt::LeftButton, {},
                          palette->bouton(c.clique)->cadreCapsule().center().toPoint());
        ASSERT_EQ(QApplication::focusWidget(), &f.editeur().vue());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::ShiftModifier);
        ASSERT_EQ(QApplication::focusWidget(), groupe);
        EXPECT_TRUE(socleva::FocusRing::visibleOn(groupe));
        EXPECT_NE(palette->grab().toImage(), avant);
        for (const Qt::Key fleche : c.fleches)
            QTest::keyClick(groupe, fleche);
        EXPECT_EQ(clavier->courant(), c.marque);
        EXPECT_EQ(atelier.outil(), c.clique);  // moving only marks
        if (const auto* outil = qobject_cast<pravik::BoutonOutil*>(c.marque)) {
            QTest::keyClick(groupe, c.choix);
            EXPECT_EQ(atelier.outil(), outil->outil());
        }
    }
}

// A Tab walk through the window: it reaches the toolbar, the palette, the
// settings column or the layers panel, and every stop looks other than it
// does without the keyboard on it.
TEST_F(Fenetre, ChaqueArretDeTabulationMontreUnAnneau)
{
    socleva::FocusRing::install();  // as the program does at its start
    FenetreDocument& f = nouvelle();
    f.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
    f.editeur().atelier().choisirOutil(Outil::fleche);  // the column shows sliders and swatches
    VueToile& toile = f.editeur().vue();
    for (const bool calques : {false, true}) {
        SCOPED_TRACE(calques ? "calques" : "outil");
        f.editeur().atelier().setCalquesVisibles(calques);
        // The column's pages cross-fade: the walk starts once the page left is gone.
        const ColonneDroite* colonne = f.findChild<ColonneDroite*>();
        ASSERT_TRUE(colonne);
        QTRY_VERIFY_WITH_TIMEOUT(!colonne->pageSortante(), 30000);
        toile.setFocus(Qt::MouseFocusReason);
        struct Arret {
            QPointer<QWidget> widget;
            QImage vu;
        };
        std::vector<Arret> arrets;
        for (int i = 0; i < 300; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QWidget* ici = QApplication::focusWidget();
            if (ici == &toile)
                break;
            const QRect zone(ici->mapTo(&f, QPoint()), ici->size());
            arrets.push_back({ici, f.grab(zone).toImage()});
        }
        ASSERT_EQ(QApplication::focusWidget(), &toile);
        const auto atteint = [&](const std::function<bool(QWidget*)>& critere) {
            return std::any_of(arrets.begin(), arrets.end(), [&](const Arret& a) { return a.widget && critere(a.widget); });
        };
        EXPECT_TRUE(atteint([](QWidget* w) { return w->accessibleName() == QStringLiteral("Annuler"); }));
        EXPECT_TRUE(atteint([&](QWidget* w) { return w == f.findChild<pravik::PaletteOutils*>()->widget(); }));
        if (calques)
            EXPECT_TRUE(atteint([](QWidget* w) { return w->accessibleName() == QStringLiteral("Nouveau calque"); }));
        else
            EXPECT_TRUE(atteint([](QWidget* w) { return qobject_cast<pravik::Curseur*>(w) != nullptr; }));

        // Without the keyboard on them, every stop looks otherwise.
        toile.setFocus(Qt::MouseFocusReason);
        QCoreApplication::processEvents();
        for (const Arret& a : arrets) {
            ASSERT_TRUE(a.widget);
            SCOPED_TRACE(a.widget->metaObject()->className());
            SCOPED_TRACE(a.widget->accessibleName().toStdString());
            EXPECT_NE(f.grab(QRect(a.widget->mapTo(&f, QPoint()), a.widget->size())).toImage(), a.vu);
        }
    }
}

// The Tab key never reaches a page of the right column that is not shown:
// not the one leaving while the pages cross-fade, nor the one left behind,
// nor those of a column slid away. Space there would act unseen.
TEST_F(Fenetre, LaTabulationIgnoreLesPagesCachees)
{
    HorlogeManuelle temps;
    socleva::Appearance::shared().setReduceMotion(false);
    FenetreDocument& f = nouvelle();
    f.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
    Atelier& atelier = f.editeur().atelier();
    atelier.choisirOutil(Outil::fleche);  // the tool page shows presets, a slider and swatches
    VueToile& toile = f.editeur().vue();
    const QWidget* outil = f.findChild<ColonneOutil*>();
    const QWidget* calques = f.findChild<PanneauCalques*>();
    ASSERT_TRUE(outil && calques);
    // How many stops of a turn of the Tab key from the canvas lie in `page`.
    const auto arretsDans = [&](const QWidget* page) {
        toile.setFocus(Qt::MouseFocusReason);
        int dedans = 0;
        for (int i = 0; i < 300; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            if (QApplication::focusWidget() == &toile)
                break;
            dedans += page->isAncestorOf(QApplication::focusWidget());
        }
        EXPECT_EQ(QApplication::focusWidget(), &toile);
        return dedans;
    };
    ASSERT_GT(arretsDans(outil), 0);

    atelier.setCalquesVisibles(true);
    temps.horloge.advance(0.05);  // both pages on screen, the tools fading out
    EXPECT_EQ(arretsDans(outil), 0);
    EXPECT_GT(arretsDans(calques), 0);
    temps.horloge.advance(2);
    EXPECT_EQ(arretsDans(outil), 0);

    atelier.setCalquesVisibles(false);
    temps.horloge.advance(0.05);
    EXPECT_EQ(arretsDans(calques), 0);
    atelier.setColonneVisible(false);
    temps.horloge.advance(2);
    EXPECT_EQ(arretsDans(outil), 0);
}

// When the Tab key brings the keyboard back to the canvas, a ring along the
// inside of its edge shows it, rounded as the card's corners are; a press on
// it, as any click, takes it away.
TEST_F(Fenetre, LaToileMontreQuElleTientLeClavier)
{
    socleva::FocusRing::install();  // as the program does at its start
    FenetreDocument& f = nouvelle();
    f.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
    VueToile& toile = f.editeur().vue();
    // Points of the ring: the middle of the leading side, and where the
    // card's corner turns halfway (clipped away were the ring any tighter).
    const std::vector<QPointF> points{{1, toile.height() / 2.0}, {5, 5}};
    const auto marque = [&] {
        return std::all_of(points.begin(), points.end(), [&](QPointF p) {
            return memeCouleur(pixel(&f, &toile, p), socleva::Color::focusRing().resolve());
        });
    };
    ASSERT_EQ(QApplication::focusWidget(), &toile);
    EXPECT_FALSE(marque());  // it has the keyboard from the start, unmarked

    QTest::keyClick(&toile, Qt::Key_Tab);
    ASSERT_NE(QApplication::focusWidget(), &toile);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::ShiftModifier);
    ASSERT_EQ(QApplication::focusWidget(), &toile);
    EXPECT_TRUE(marque());

    QTest::mouseClick(&toile, Qt::LeftButton, {}, QPoint(5, 5));  // beside the sheet
    EXPECT_EQ(QApplication::focusWidget(), &toile);
    EXPECT_FALSE(marque());
}

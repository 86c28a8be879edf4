#include "Accueil.h"

#include "InterfaceTest.h"
#include "TrouverItem.h"
#include "Pravik/accueil/Accueil.h"
#include "Pravik/accueil/FormatFeuille.h"
#include "Pravik/accueil/VignetteRecente.h"
#include "SoclevaUI/buttons/Button.h"
#include "Pravik/documents/CheminOctets.h"
#include "Pravik/documents/DocumentPravik.h"
#include "Pravik/documents/ProchaineFeuille.h"
#include "engine/modele/Pravik.h"
#include "engine/raster/Raster.h"
#include "Pravik/PravikToile/colonne/InterrupteurReglage.h"
#include "Pravik/PravikToile/vues/Apparition.h"
#include "Pravik/PravikToile/vues/MascottePalette.h"

#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>
#include <QScrollArea>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest/QTest>

#include <filesystem>

using namespace pravik;

namespace {

QString ecrirePaquet(const QString& chemin)
{
    const moteur::Pravik dessin(640, 400, moteur::Fond::blanc, 1.0);
    auto paquet = moteur::Pravik::paquet(dessin.instantane());
    EXPECT_TRUE(paquet && paquet->ecrire(chemin));
    return chemin;
}

// "Dessin 1.pravik" … "Dessin `n`.pravik" written in `dossier`, the first the most recent.
QStringList dessins(const QTemporaryDir& dossier, int n)
{
    QStringList chemins;
    for (int i = 1; i <= n; ++i)
        chemins << ecrirePaquet(dossier.filePath(QStringLiteral("Dessin %1.pravik").arg(i)));
    return chemins;
}

void noterRecents(const QStringList& plusRecentsDabord)
{
    for (auto it = plusRecentsDabord.rbegin(); it != plusRecentsDabord.rend(); ++it)
        ControleurDocuments::partage().noterRecent(*it);
}

QStringList titres(const Accueil& accueil)
{
    QStringList liste;
    for (const VignetteRecente* v : accueil.vignettes())
        liste << v->label().title;
    return liste;
}

Accueil* montrer()
{
    auto* accueil = Accueil::ouvrir();
    QApplication::processEvents();
    return accueil;
}

// The clipboard holds an image for as long as it lives.
struct ImageCopiee {
    explicit ImageCopiee(QSize taille)
    {
        image = QImage(taille, QImage::Format_ARGB32);
        image.fill(QColor(250, 180, 20));
        QGuiApplication::clipboard()->setImage(image);
    }
    ~ImageCopiee() { QGuiApplication::clipboard()->clear(); }
    QImage image;
};

}  // namespace

TEST_F(AccueilTest, LaFenetreEst560DeLargeEtSesCartesDansLOrdre)
{
    Accueil* accueil = montrer();
    EXPECT_EQ(accueil->windowTitle(), QStringLiteral("Bienvenue"));
    EXPECT_EQ(accueil->width(), 560);
    QStringList cartes;
    for (const socleva::Button* b : accueil->cartesFormats())
        cartes << b->label().title;
    EXPECT_EQ(cartes, (QStringList{"Écran", "Paysage", "Portrait", "Carré", "A4", "Réseaux sociaux"}));
    // Two rows of three, each card as wide as its column.
    EXPECT_EQ(accueil->cartesFormats()[0]->y(), accueil->cartesFormats()[2]->y());
    EXPECT_GT(accueil->cartesFormats()[3]->y(), accueil->cartesFormats()[0]->y());
    EXPECT_NEAR(accueil->cartesFormats()[0]->width(), (512 - 20) / 3.0, 1);
    EXPECT_GE(accueil->cartesFormats()[0]->height(), 60);
    // Opening again brings the same window forward.
    EXPECT_EQ(Accueil::ouvrir(), accueil);
}

// The program's commands are in the home window's own menu bar, with their
// keys: it may be the only window open.
TEST_F(AccueilTest, LaFenetreALesMenusDuProgramme)
{
    Accueil* accueil = montrer();
    const auto* barre = accueil->findChild<QMenuBar*>();
    ASSERT_TRUE(barre);
    EXPECT_TRUE(barre->isVisible());
    const std::pair<const char*, QKeySequence> fichier[] = {{"Nouveau…", QKeySequence::New},
                                                            {"Ouvrir…", QKeySequence::Open},
                                                            {"Quitter", QKeySequence::Quit}};
    for (const auto& [titre, touches] : fichier) {
        QAction* a = trouverItem(barre, QStringLiteral("Fichier"), QString::fromUtf8(titre));
        ASSERT_TRUE(a) << titre;
        EXPECT_TRUE(a->isEnabled()) << titre;
        EXPECT_EQ(a->shortcut(), QKeySequence(touches)) << titre;
    }
    EXPECT_TRUE(trouverItem(barre, QStringLiteral("Aide"), QStringLiteral("Rechercher les mises à jour…")));
    // Above the page, which keeps its height: nothing of it is cut.
    EXPECT_GT(accueil->boutonNouvelleFeuille()->mapTo(accueil, QPoint()).y(), barre->geometry().bottom());
    const QWidget* fin = accueil->cartesFormats().back();
    EXPECT_LE(fin->mapTo(accueil, QPoint(0, fin->height())).y(), accueil->height());
}

// A preset card makes its sheet, with the switch's background, and the home
// window goes.
TEST_F(AccueilTest, UnFormatFaitSaFeuilleEtFermeLAccueil)
{
    QPointer<Accueil> accueil = montrer();
    accueil->interrupteur()->click();
    accueil->cartesFormats()[3]->click();
    const auto fenetres = ControleurDocuments::partage().fenetres();
    ASSERT_EQ(fenetres.size(), 1);
    const moteur::Pravik& p = fenetres[0]->document().pravik();
    EXPECT_EQ(p.largeur(), 2048);
    EXPECT_EQ(p.hauteur(), 2048);
    EXPECT_EQ(p.fond, moteur::Fond::transparent);
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(accueil.isNull());
}

// The preset cards are one stop of the Tab key: Left and Right go through
// them in reading order, Up and Down along their column; Return, as Space,
// makes the sheet of the card marked, never the custom one.
TEST_F(AccueilTest, LesFormatsSeChoisissentAuClavier)
{
    const struct {
        std::vector<Qt::Key> touches;
        std::size_t carte;
    } cas[] = {
        {{Qt::Key_Return}, 0},
        {{Qt::Key_Space}, 0},
        {{Qt::Key_Down, Qt::Key_Return}, 3},
        {{Qt::Key_Right, Qt::Key_Down, Qt::Key_Space}, 4},
        {{Qt::Key_Right, Qt::Key_Right, Qt::Key_Right, Qt::Key_Return}, 3},
        {{Qt::Key_End, Qt::Key_Up, Qt::Key_Up, Qt::Key_Return}, 2},  // the column's top holds
        {{Qt::Key_Down, Qt::Key_Down, Qt::Key_Return}, 3},           // and its foot
    };
    const std::vector<FormatFeuille> formats = FormatFeuille::formats();
    for (const auto& c : cas) {
        SCOPED_TRACE(c.carte);
        Accueil* accueil = montrer();
        accueil->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(accueil));
        // Tab from the switch above them reaches the cards.
        accueil->interrupteur()->setFocus(Qt::TabFocusReason);
        QTest::keyClick(accueil->interrupteur(), Qt::Key_Tab);
        for (const Qt::Key touche : c.touches)
            QTest::keyClick(QApplication::focusWidget(), touche);
        const auto fenetres = ControleurDocuments::partage().fenetres();
        ASSERT_EQ(fenetres.size(), 1);
        const moteur::Pravik& p = fenetres[0]->document().pravik();
        EXPECT_EQ(p.largeur(), formats[c.carte].largeur);
        EXPECT_EQ(p.hauteur(), formats[c.carte].hauteur);
        fenetres[0]->close();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// A side typed as no whole number is left as it was: its field shows the
// former value again, and the reason shows under the row, the window grown
// for it, until either field is typed in. The sheet made then has the sides
// the fields show.
TEST_F(AccueilTest, UnCoteQuiNEstPasUnNombreGardeSaValeurEtDitPourquoi)
{
    const QString raisonLargeur = QStringLiteral("La largeur «\u00a0abc\u00a0» n’est pas un nombre entier de pixels\u00a0: elle reste à 800.");
    const struct {
        const char* nom;
        bool largeur;  // the field typed in, else the height's
        const char* texte;
        const char* montre;  // what the field shows once left
        QString raison;      // under the row once the field is left
    } etapes[] = {
        {"largeur valable", true, "800", "800", {}},
        {"lettres", true, "abc", "800", raisonLargeur},
        // Typing in the other field makes the reason stale: it goes.
        {"hauteur hors bornes", false, "16001", "16001", {}},
        {"virgule", false, "12,5", "16\u202f001", QStringLiteral("La hauteur «\u00a012,5\u00a0» n’est pas un nombre entier de pixels\u00a0: elle reste à 16\u202f001.")},
        {"vide", true, "", "800", QStringLiteral("La largeur manque\u00a0: elle reste à 800.")},
        // Typing in the field itself too.
        {"corrigee", true, "640", "640", {}},
    };
    QPointer<Accueil> accueil = montrer();
    accueil->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(accueil));
    const int hauteurSansMessage = accueil->height();
    for (const auto& e : etapes) {
        SCOPED_TRACE(e.nom);
        QLineEdit* champ = e.largeur ? accueil->champLargeur() : accueil->champHauteur();
        champ->setFocus(Qt::TabFocusReason);
        champ->selectAll();
        QTest::keyClick(champ, Qt::Key_Backspace);
        QTest::keyClicks(champ, QString::fromUtf8(e.texte));
        EXPECT_FALSE(accueil->message()->isVisibleTo(accueil));
        QTest::keyClick(champ, Qt::Key_Tab);
        EXPECT_FALSE(champ->hasFocus());
        EXPECT_EQ(champ->text(), QString::fromUtf8(e.montre));
        EXPECT_EQ(accueil->message()->isVisibleTo(accueil), !e.raison.isEmpty());
        if (!e.raison.isEmpty()) {
            EXPECT_EQ(accueil->message()->text(), e.raison);
            EXPECT_GE(accueil->height(), hauteurSansMessage + accueil->message()->height());
        }
        EXPECT_TRUE(ControleurDocuments::partage().fenetres().isEmpty());
    }
    // Text typed and not yet left is read by Return as by Tab: the height
    // goes back to what it was.
    accueil->champHauteur()->setFocus(Qt::TabFocusReason);
    accueil->champHauteur()->selectAll();
    QTest::keyClicks(accueil->champHauteur(), QStringLiteral("douze"));
    QTest::keyClick(accueil->champHauteur(), Qt::Key_Return);
    const auto fenetres = ControleurDocuments::partage().fenetres();
    ASSERT_EQ(fenetres.size(), 1);
    EXPECT_EQ(fenetres[0]->document().pravik().largeur(), 640);
    EXPECT_EQ(fenetres[0]->document().pravik().hauteur(), 16000);
    EXPECT_TRUE(!accueil || !accueil->isVisible());  // closed with its sheet made
}

// Return makes a sheet of the typed size, brought within 1…16 000.
TEST_F(AccueilTest, LaTailleSurMesureEstBorneeALaCreation)
{
    QPointer<Accueil> accueil;
    const struct {
        const char* largeur;
        const char* hauteur;
        std::int64_t largeurFaite, hauteurFaite;
    } faites[] = {
        {"800", "600", 800, 600},
        {"0", "-5", 1, 1},
        {"20000", "16001", 16000, 16000},
    };
    for (const auto& f : faites) {
        accueil = montrer();  // the home window goes with each sheet made
        accueil->champLargeur()->setText(QString::fromUtf8(f.largeur));
        accueil->champHauteur()->setText(QString::fromUtf8(f.hauteur));
        QTest::keyClick(accueil->champHauteur(), Qt::Key_Return);
        const auto fenetres = ControleurDocuments::partage().fenetres();
        ASSERT_EQ(fenetres.size(), 1) << f.largeur << " × " << f.hauteur;
        const moteur::Pravik& p = fenetres[0]->document().pravik();
        EXPECT_EQ(p.largeur(), f.largeurFaite);
        EXPECT_EQ(p.hauteur(), f.hauteurFaite);
        EXPECT_EQ(p.fond, moteur::Fond::blanc);
        fenetres[0]->close();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// The custom size is written as the sheets' pixel fields write it, its
// digits grouped the French way, and read back whatever space groups them.
TEST_F(AccueilTest, LaTailleSurMesureSEcritEnChiffresGroupes)
{
    Accueil* accueil = montrer();
    EXPECT_EQ(accueil->champLargeur()->text(), QStringLiteral("1\u202f600"));
    EXPECT_EQ(accueil->champHauteur()->text(), QStringLiteral("1\u202f000"));
    accueil->champLargeur()->setText(QStringLiteral("4\u00a0000"));
    accueil->champHauteur()->setText(QStringLiteral("2 500"));
    QTest::keyClick(accueil->champHauteur(), Qt::Key_Return);
    ASSERT_EQ(ControleurDocuments::partage().fenetres().size(), 1);
    const moteur::Pravik& p = ControleurDocuments::partage().fenetres()[0]->document().pravik();
    EXPECT_EQ(p.largeur(), 4000);
    EXPECT_EQ(p.hauteur(), 2500);
}

TEST_F(AccueilTest, LesRecentsMontrentLesQuatrePremiersQuiExistent)
{
    QTemporaryDir dossier;
    QStringList recents = dessins(dossier, 6);
    recents.insert(1, dossier.filePath(QStringLiteral("Parti.pravik")));
    noterRecents(recents);
    QGuiApplication::clipboard()->clear();

    Accueil* accueil = montrer();
    EXPECT_EQ(titres(*accueil), (QStringList{"Dessin 1", "Dessin 2", "Dessin 3", "Dessin 4"}));
    EXPECT_EQ(accueil->recents().size(), 6);
}

// With four recent documents, and the refusal of a paragraph pasted into the
// width field said under the custom size once the field is left, the page is taller than the
// screen: the window, grown while shown, stays within its screen's free area,
// its frame counted in; the page scrolls beside a scroll bar, keeps its
// width, and each tile, name and date included, can be brought into view.
TEST_F(AccueilTest, AvecQuatreRecentsLaFenetreTientDansLEcranEtLaPageDefile)
{
    QTemporaryDir dossier;
    noterRecents(dessins(dossier, 4));
    QGuiApplication::clipboard()->clear();

    Accueil* accueil = montrer();
    accueil->champLargeur()->setFocus(Qt::TabFocusReason);
    accueil->champLargeur()->setText(QStringLiteral("abc ").repeated(100));
    QTest::keyClick(accueil->champLargeur(), Qt::Key_Tab);
    ASSERT_TRUE(accueil->message()->isVisible());
    QApplication::processEvents();

    const QRect libre = accueil->screen()->availableGeometry();
    const QSize cadre(16, 48);  // what is kept for the window manager's title bar and borders
    EXPECT_LE(accueil->height() + cadre.height(), libre.height());
    EXPECT_TRUE(libre.contains(accueil->frameGeometry()));
    auto* defilement = accueil->findChild<QScrollArea*>();
    ASSERT_TRUE(defilement);
    const QWidget* page = defilement->widget();
    ASSERT_GT(page->height(), defilement->viewport()->height()) << "la page tient : rien à faire défiler";
    EXPECT_EQ(page->width(), Accueil::largeurFenetre);
    EXPECT_EQ(defilement->viewport()->width(), Accueil::largeurFenetre);
    ASSERT_EQ(accueil->vignettes().size(), 4);
    for (VignetteRecente* tuile : accueil->vignettes()) {
        defilement->ensureWidgetVisible(tuile, 0, 0);
        const QRect vue(tuile->mapTo(defilement->viewport(), QPoint()), tuile->size());
        EXPECT_TRUE(defilement->viewport()->rect().contains(vue)) << tuile->label().title.toStdString();
    }
}

TEST_F(AccueilTest, LImageCopieeVientEnPremierEtFaitUneFeuille)
{
    QTemporaryDir dossier;
    noterRecents(dessins(dossier, 5));
    ImageCopiee copiee(QSize(320, 240));

    QPointer<Accueil> accueil = montrer();
    EXPECT_TRUE(accueil->imageCollee());
    EXPECT_EQ(titres(*accueil), (QStringList{"Image copiée", "Dessin 1", "Dessin 2", "Dessin 3"}));
    accueil->interrupteur()->click();
    accueil->vignettes()[0]->click();
    ASSERT_EQ(ControleurDocuments::partage().fenetres().size(), 1);
    const moteur::Pravik& p = ControleurDocuments::partage().fenetres()[0]->document().pravik();
    EXPECT_EQ(p.largeur(), 320);
    EXPECT_EQ(p.hauteur(), 240);
    ASSERT_EQ(p.calques().size(), 1u);
    EXPECT_FALSE(prochaineFeuille().transparent);
}

TEST_F(AccueilTest, SansRecentNiImagePasDeSectionRecents)
{
    QGuiApplication::clipboard()->clear();
    Accueil* accueil = montrer();
    EXPECT_TRUE(accueil->vignettes().isEmpty());
    for (const QLabel* l : accueil->findChildren<QLabel*>())
        EXPECT_NE(l->text(), QStringLiteral("Récents"));

    // With only an image copied, the title and the paste card alone.
    accueil->close();
    ImageCopiee copiee(QSize(10, 10));
    Accueil* autre = montrer();
    EXPECT_EQ(titres(*autre), QStringList{"Image copiée"});
}

// A recent document that cannot be opened says why; the home window stays,
// and the entry can be taken off the list.
TEST_F(AccueilTest, UnRecentAbimeLeDitEtPeutEtreRetire)
{
    QTemporaryDir dossier;
    const QString abime = dossier.filePath(QStringLiteral("Abimé.pravik"));
    QDir().mkpath(abime);
    QFile json(abime + QStringLiteral("/document.json"));
    ASSERT_TRUE(json.open(QIODevice::WriteOnly));
    json.write("{ pas du json");
    json.close();
    const QString bon = ecrirePaquet(dossier.filePath(QStringLiteral("Bon.pravik")));
    noterRecents({abime, bon});
    QGuiApplication::clipboard()->clear();

    QPointer<Accueil> accueil = montrer();
    EXPECT_EQ(accueil->rouvrirDocument(abime), nullptr);
    auto* alerte = accueil->findChild<QMessageBox*>();
    ASSERT_NE(alerte, nullptr);
    EXPECT_EQ(alerte->windowTitle(), QStringLiteral("Ouverture impossible"));
    EXPECT_FALSE(alerte->text().isEmpty());
    EXPECT_TRUE(ControleurDocuments::partage().fenetres().isEmpty());
    for (QAbstractButton* b : alerte->buttons())
        if (b->text() == QStringLiteral("&Retirer des récents"))
            b->click();
    QTRY_COMPARE_WITH_TIMEOUT(titres(*accueil), QStringList{"Bon"}, 10000);
    EXPECT_EQ(ControleurDocuments::partage().recents(), QStringList{QFileInfo(bon).canonicalFilePath()});

    // A sound one opens, and the home window goes.
    accueil->vignettes()[0]->click();
    EXPECT_EQ(ControleurDocuments::partage().fenetres().size(), 1);
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(accueil.isNull());
}

// Noting returns before the settings file is written: the list reads at once
// in its new order, and reaches the file of the settings in use when it was
// noted, even when the settings move to another file before it is written.
TEST_F(AccueilTest, LesRecentsSeLisentAussitotEtArriventDansLeurFichier)
{
    QTemporaryDir dossier;
    QStringList paquets;
    for (const char* nom : {"A.pravik", "B.pravik", "C.pravik"})
        paquets << QFileInfo(ecrirePaquet(dossier.filePath(QString::fromUtf8(nom)))).canonicalFilePath();
    const auto dansLeFichier = [](const QString& fichier) {
        QStringList chemins;
        for (const QString& uri : QSettings(fichier, QSettings::IniFormat).value(QStringLiteral("documentsRecents")).toStringList())
            chemins << cheminDepuisUri(uri);
        return chemins;
    };
    const QString premier = QSettings().fileName();
    auto& controleur = ControleurDocuments::partage();
    noterRecents(paquets);
    controleur.noterRecent(paquets[2]);
    const QStringList attendus{paquets[2], paquets[0], paquets[1]};
    EXPECT_EQ(controleur.recents(), attendus);
    {
        PreferencesTemporaires autres;
        EXPECT_TRUE(controleur.recents().isEmpty());
        controleur.noterRecent(paquets[1]);
        EXPECT_EQ(controleur.recents(), QStringList{paquets[1]});
        controleur.attendreRecents();
        EXPECT_EQ(dansLeFichier(QSettings().fileName()), QStringList{paquets[1]});
    }
    PreferencesTemporaires::utiliser(preferences.dossier());
    EXPECT_EQ(dansLeFichier(premier), attendus);
    EXPECT_EQ(controleur.recents(), attendus);
}

// Each document is kept by the bytes of its name: one whose name is not
// UTF-8 goes into the settings file as its URI, comes back from that file as
// a restarted program reads it, shows as the file manager shows it and opens
// from its tile. A list written as plain paths by an earlier version is read
// as it was, and kept when the next document is noted.
TEST_F(AccueilTest, LesRecentsGardentLesOctetsDuNomEtLisentLAncienneListe)
{
    QTemporaryDir dossier;
    const QByteArray racine = QFile::encodeName(QFileInfo(dossier.path()).canonicalFilePath());
    // Names QTemporaryDir cannot remove: it has them as text.
    const auto nettoyage = qScopeGuard([&] { std::filesystem::remove_all(racine.toStdString()); });
    const QString latin1 = ecrirePaquet(cheminDepuisOctets(racine + "/caf\xe9 \xff.pravik"));
    const QStringList anciens{ecrirePaquet(QFile::decodeName(racine + "/Été.pravik")),
                              ecrirePaquet(QFile::decodeName(racine + "/Plan, 2.pravik"))};
    QSettings().setValue(QStringLiteral("documentsRecents"), anciens);
    QSettings().sync();
    auto& controleur = ControleurDocuments::partage();
    EXPECT_EQ(controleur.recents(), anciens);

    controleur.noterRecent(latin1);
    controleur.attendreRecents();
    const QStringList attendus{latin1, anciens[0], anciens[1]};
    const QStringList ecrits = QSettings().value(QStringLiteral("documentsRecents")).toStringList();
    ASSERT_EQ(ecrits.size(), 3);
    EXPECT_TRUE(ecrits[0].startsWith(QStringLiteral("file:///"))) << ecrits[0].toStdString();
    EXPECT_TRUE(ecrits[0].endsWith(QStringLiteral("/caf%E9%20%FF.pravik"))) << ecrits[0].toStdString();
    {
        // The same file under a name never read: parsed from its bytes.
        const QString fichier = QSettings().fileName();
        PreferencesTemporaires relance;
        ASSERT_TRUE(QDir().mkpath(QFileInfo(QSettings().fileName()).path()));
        ASSERT_TRUE(QFile::copy(fichier, QSettings().fileName()));
        EXPECT_EQ(controleur.recents(), attendus);

        QGuiApplication::clipboard()->clear();
        QPointer<Accueil> accueil = montrer();
        EXPECT_EQ(titres(*accueil), (QStringList{QStringLiteral("caf\uFFFD \uFFFD"), "Été", "Plan, 2"}));
        accueil->vignettes()[0]->click();
        ASSERT_EQ(controleur.fenetres().size(), 1);
        EXPECT_EQ(octetsDuChemin(controleur.fenetres()[0]->document().fichier()), racine + "/caf\xe9 \xff.pravik");
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(accueil.isNull());
        // Noted again on opening, once.
        controleur.attendreRecents();
        EXPECT_EQ(controleur.recents(), attendus);
    }
    PreferencesTemporaires::utiliser(preferences.dossier());
}

// Without reduced motion, the mascot comes in 0.15 s after the window shows
// and shows joy 0.65 s after; pressed cards shrink to 0.97.
TEST_F(AccueilTest, LaMascotteEntreEtSeRejouitLesCartesSEnfoncent)
{
    socleva::Appearance::shared().setReduceMotion(false);
    HorlogeManuelle temps;
    Accueil* accueil = montrer();
    EXPECT_FALSE(accueil->apparu());
    EXPECT_EQ(accueil->entreeMascotte()->progression(), 0);
    temps.horloge.advance(0.149);
    EXPECT_FALSE(accueil->apparu());
    temps.horloge.advance(0.002);
    EXPECT_TRUE(accueil->apparu());
    temps.horloge.advance(0.1);
    EXPECT_GT(accueil->entreeMascotte()->progression(), 0.2);
    EXPECT_EQ(accueil->joie(), 0);
    temps.horloge.advance(0.4);
    EXPECT_EQ(accueil->joie(), 1);
    EXPECT_EQ(accueil->mascotte()->joy(), 1);
    temps.horloge.advance(2);
    EXPECT_DOUBLE_EQ(accueil->entreeMascotte()->progression(), 1);

    socleva::Button* carte = accueil->cartesFormats()[1];
    QTest::mousePress(carte, Qt::LeftButton, {}, carte->rect().center());
    temps.horloge.advance(2);
    EXPECT_NEAR(carte->currentScale(), 0.97, 1e-6);
    QTest::mouseRelease(carte, Qt::LeftButton, {}, carte->rect().center());
    temps.horloge.advance(2);
    EXPECT_NEAR(carte->currentScale(), 1, 1e-6);
}

TEST_F(AccueilTest, AvecMoinsDeMouvementLaMascotteEstLaDEmblee)
{
    HorlogeManuelle temps;
    Accueil* accueil = montrer();
    EXPECT_EQ(accueil->entreeMascotte()->progression(), 1);
    socleva::Button* carte = accueil->cartesFormats()[1];
    QTest::mousePress(carte, Qt::LeftButton, {}, carte->rect().center());
    temps.horloge.advance(1);
    EXPECT_EQ(carte->currentScale(), 1);
    QTest::mouseRelease(carte, Qt::LeftButton, {}, carte->rect().center());
}

// Colours as given: the page, the presets' badges, a tile's white picture area.
class AccueilCouleurs : public InterfaceTest {};

TEST_P(AccueilCouleurs, LesCouleursSuiventLApparence)
{
    QTemporaryDir dossier;
    ControleurDocuments::partage().noterRecent(ecrirePaquet(dossier.filePath(QStringLiteral("Un.pravik"))));
    QGuiApplication::clipboard()->clear();
    Accueil* accueil = montrer();
    EXPECT_TRUE(memeCouleur(pixel(accueil, accueil, QPointF(4, accueil->height() - 4)),
                            socleva::Color::canvas().resolve()));
    // Each preset's badge in its pastel, a deep one in the dark (read at the
    // badge's corner, clear of its symbol).
    const struct {
        QRgb clair, sombre;
    } pastels[] = {{0xE1ECFB, 0x22304A}, {0xE3F2DF, 0x22362C}, {0xECE6F6, 0x2E2944},
                   {0xFBE7D6, 0x3A2C26}, {0xEEEEEE, 0x262B36}, {0xFBE1EC, 0x3A2433}};
    ASSERT_EQ(accueil->cartesFormats().size(), std::size(pastels));
    for (std::size_t i = 0; i < std::size(pastels); ++i) {
        socleva::Button* carte = accueil->cartesFormats()[i];
        EXPECT_TRUE(memeCouleur(pixel(accueil, carte, QPointF(12 + 8, carte->height() / 2.0 - 14)),
                                QColor(sombre() ? pastels[i].sombre : pastels[i].clair)))
            << carte->accessibleName().toStdString();
    }
    socleva::Button* paysage = accueil->cartesFormats()[1];
    EXPECT_TRUE(memeCouleur(pixel(accueil, paysage, QPointF(paysage->width() - 6, paysage->height() / 2.0)),
                            socleva::Velmora::papier().resolve()));
    VignetteRecente* tuile = accueil->vignettes()[0];
    EXPECT_TRUE(memeCouleur(pixel(accueil, tuile, QPointF(8 + 6, 8 + 35)), QColor(Qt::white), 4));
    accueil->close();
}

INSTANTIATE_TEST_SUITE_P(Apparences, AccueilCouleurs, ::testing::Bool(), appearance);

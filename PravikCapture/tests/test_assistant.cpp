// The assistant with fakes of the desktop: its launch, its tray menu, the
// triggers of a capture and what becomes of a capture.
#include "PravikCapture/Capture/PanneauSelection.h"
#include "PravikCapture/Capture/VueSelection.h"
#include "Pravik/icones/Icones.h"
#include "PravikCapture/main/Assistant.h"
#include "PravikCapture/main/Historique.h"
#include "GardeModales.h"
#include "mocks/DonneesJetables.h"
#include "mocks/Faux.h"
#include "SoclevaUI/hints/HintPanel.h"
#include "SoclevaUI/temps/Clock.h"
#include "design-tokens/Tokens.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QPainter>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Flattens the menu to one list, a separator as "—", so that a single comparison checks the
// wording, the order and the place of the separators. A shortcut shown in an item stays in its
// text after a tab.
QStringList textes(const QMenu& menu)
{
    QStringList t;
    for (const QAction* a : menu.actions())
        t << (a->isSeparator() ? QStringLiteral("—") : a->text());
    return t;
}

// Finds an item by how its text begins, so "Refaire" is enough for "Refaire la dernière zone". The
// first match in menu order wins, and null comes back when nothing matches.
QAction* action(const QMenu& menu, const QString& debut)
{
    for (QAction* a : menu.actions()) {
        if (a->text().startsWith(debut))
            return a;
    }
    return nullptr;
}

// The log lines written while it lives.
class Journal {
public:
    // Qt has one message handler for the whole process: the one in place is kept here and put back
    // by the destructor. Meanwhile nothing is passed on to it, so messages only land in the list.
    Journal() { precedent_ = qInstallMessageHandler(&Journal::noter); }
    ~Journal() { qInstallMessageHandler(precedent_); }
    // Static because Qt takes a plain function as handler, with no object attached. The list
    // therefore outlives the Journal, and a test that counts lines has to clear it first.
    static QStringList& lignes()
    {
        static QStringList l;
        return l;
    }

private:
    static void noter(QtMsgType, const QMessageLogContext&, const QString& m) { lignes() << m; }
    QtMessageHandler precedent_;
};

// Runs a real Assistant on fakes of the shortcut, the tray, the outside request and the screens. A
// test sets up the fakes, calls lancer(), fires a trigger through a fake or the menu, waits for
// the picker or the signal, then reads what the fakes counted. Members are destroyed in reverse
// order, so the assistant, declared last, goes before the fakes and the data it works with.
class AssistantTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        // The assistant goes first, while the fakes still exist. The hook below is static and
        // would otherwise carry over into the next test.
        assistant_.reset();
        capture::Captureur::surRaccourci = nullptr;
    }

    capture::Assistant& lancer()
    {
        // A second call in the same test replaces the assistant: the new one is constructed before
        // the old one is destroyed, but launched only after that.
        assistant_ = std::make_unique<capture::Assistant>(capture::Plateforme{raccourci, plateau, demande, ecrans});
        assistant_->lancer();
        return *assistant_;
    }
    // Needs lancer() first: there is no captureur before the assistant exists.
    capture::Captureur& captureur() { return assistant_->captureur(); }
    // The picker of the capture on screen, once it is there.
    capture::VueSelection* selecteur()
    {
        // The list is empty before a capture is on screen and again once it ends, so null means
        // "no picker". Tests poll this after a trigger, since the picker does not come within the
        // call.
        if (captureur().panneaux().empty())
            return nullptr;
        return captureur().panneaux().front()->vue();
    }

    GardeModales garde_;
    FauxRaccourci raccourci;
    FauxPlateau plateau;
    FausseDemande demande;
    FauxEcrans ecrans;

private:
    DonneesJetables donnees_;
    std::unique_ptr<capture::Assistant> assistant_;
};

TEST_F(AssistantTest, LeLancementMetLeMenuEnPlaceSansOuvrirDeFenetre)
{
    capture::Assistant& a = lancer();
    EXPECT_EQ(textes(a.menu()), (QStringList{
                                    QStringLiteral("Capturer une zone\tCtrl+Maj+2"),
                                    QStringLiteral("Capturer dans 3 secondes"),
                                    QStringLiteral("Capturer dans 5 secondes"),
                                    QStringLiteral("Refaire la dernière zone"),
                                    QStringLiteral("Captures récentes"),
                                    QStringLiteral("—"),
                                    QStringLiteral("Ouvrir Tulza Pravik"),
                                    QStringLiteral("—"),
                                    QStringLiteral("Quitter la capture de Tulza Pravik"),
                                }));
    EXPECT_NE(action(a.menu(), QStringLiteral("Captures récentes"))->menu(), nullptr);
    // The same object, not a copy: triggering an item of a.menu() in these tests is triggering the
    // tray's own item.
    EXPECT_EQ(plateau.menu, &a.menu());
    EXPECT_EQ(plateau.infobulle, QStringLiteral("Capture de Tulza Pravik (Ctrl+Maj+2)"));
    EXPECT_FALSE(plateau.icone.isNull());
    // Trays that look icons up by name draw the symbolic one in their colours.
    EXPECT_EQ(plateau.icone.name(), pravik::icones::nomSymbolique());
    EXPECT_EQ(Tokens::brand().name, "Framboise");
    EXPECT_EQ(raccourci.inscriptions, 1);
    // Hidden top-level widgets are allowed, the menu being one itself; only a visible one fails.
    for (QWidget* w : QApplication::topLevelWidgets())
        EXPECT_FALSE(w->isVisible()) << w->windowTitle().toStdString();
    EXPECT_EQ(ecrans.photographies, 0);
}

TEST_F(AssistantTest, UnRaccourciIndisponibleEstJournaliseUneFoisEtSignaleDansLeMenuAvecSaRaison)
{
    struct Cas {
        int statut;
        QString journal, menu;
    };
    const Cas cas[] = {
        {10, QStringLiteral("Raccourci Ctrl+Maj+2 déjà pris (10)"),
         QStringLiteral("Raccourci Ctrl+Maj+2 indisponible\u00a0: déjà pris par un autre programme")},
        {capture::raccourciSansAffichage, QStringLiteral("Raccourci Ctrl+Maj+2 indisponible sur ce bureau"),
         QStringLiteral("Raccourci Ctrl+Maj+2 indisponible\u00a0: pas sur ce bureau")},
    };
    Journal journal;
    for (const Cas& c : cas) {
        // Set before the launch, because that is when the assistant registers the shortcut and
        // logs a refusal.
        raccourci.statut = c.statut;
        Journal::lignes().clear();
        capture::Assistant& a = lancer();
        // The filter leaves out unrelated messages; equality with a list of one line also fails if
        // the refusal is logged twice.
        EXPECT_EQ(Journal::lignes().filter(QStringLiteral("Raccourci")), QStringList{c.journal});

        const QStringList t = textes(a.menu());
        // Without its shortcut the item loses the "\tCtrl+Maj+2" part that it has after a normal
        // launch.
        EXPECT_EQ(t[0], QStringLiteral("Capturer une zone"));
        QAction* indisponible = action(a.menu(), c.menu);
        ASSERT_NE(indisponible, nullptr) << c.statut;
        EXPECT_FALSE(indisponible->isEnabled());

        // The menu still captures.
        a.menu().actions().first()->trigger();
        ASSERT_TRUE(QTest::qWaitFor([&] { return selecteur() != nullptr; }, 10000));
        // Closes the picker before the next case replaces the assistant.
        QTest::keyClick(selecteur(), Qt::Key_Escape);
    }
}

TEST_F(AssistantTest, LaPremiereCaptureMontreLePanneauPrepareSansEnFaireUnAutre)
{
    lancer();
    captureur().preparer();
    QCoreApplication::processEvents();  // the panels are made in a turn of their own
    // The count includes hidden windows, so the prepared panel is already in it. A panel created
    // by the shortcut would raise the count even if the prepared one stayed hidden.
    const auto fenetres = QApplication::topLevelWidgets().size();
    raccourci.presse();
    ASSERT_TRUE(QTest::qWaitFor([&] { return selecteur() != nullptr && selecteur()->isVisible(); }, 10000));
    EXPECT_EQ(QApplication::topLevelWidgets().size(), fenetres);
    QTest::keyClick(selecteur(), Qt::Key_Escape);
}

TEST_F(AssistantTest, RaccourciDemandeEtMenuLancentUneCaptureEtUneSeule)
{
    capture::Assistant& a = lancer();
    raccourci.presse();
    ASSERT_TRUE(QTest::qWaitFor([&] { return selecteur() != nullptr && selecteur()->isVisible(); }, 10000));
    EXPECT_TRUE(captureur().panneaux().front()->isVisible());

    // While the picker is on screen, every trigger is ignored.
    raccourci.presse();
    demande.capturer();
    a.menu().actions().first()->trigger();
    // Gives anything the three triggers may have queued a chance to run; without it the counts
    // below could pass too early.
    QCoreApplication::processEvents();
    EXPECT_EQ(ecrans.photographies, 1);
    EXPECT_EQ(captureur().panneaux().size(), 1u);

    QSignalSpy annotations(&a, &capture::Assistant::annotationDemandee);
    QTest::keyClick(selecteur(), Qt::Key_Escape);
    EXPECT_TRUE(captureur().panneaux().empty());
    EXPECT_EQ(annotations.count(), 0);

    // Ready for the next one: the request of another program.
    demande.capturer();
    ASSERT_TRUE(QTest::qWaitFor([&] { return selecteur() != nullptr; }, 10000));
    EXPECT_EQ(ecrans.photographies, 2);
}

TEST_F(AssistantTest, UneZoneEstRangeeParmiLesRecentesAvantQueSonPanneauSoitDemande)
{
    capture::Assistant& a = lancer();
    // Filled inside the signal's handler, so it holds the history as it was at that moment.
    // Reading the history after the drag would not prove that the file came first.
    QStringList fichiersAuSignal;
    QImage recue;
    // A marker text: an empty title at the end then means that the signal came with an empty one,
    // not that it never came.
    QString titre = QStringLiteral("non appelé");
    QObject::connect(&a, &capture::Assistant::annotationDemandee, [&](const QImage& i, const QString& t, double) {
        recue = i;
        titre = t;
        for (const auto& c : capture::Historique::captures())
            fichiersAuSignal << c.url;
    });
    // Before any zone, "Refaire la dernière zone" is an ordinary capture.
    action(a.menu(), QStringLiteral("Refaire"))->trigger();
    ASSERT_TRUE(QTest::qWaitFor([&] { return selecteur() != nullptr; }, 10000));
    capture::VueSelection* vue = selecteur();
    QTest::mousePress(vue, Qt::LeftButton, {}, QPoint(10, 10));
    // Built by hand to say that the left button is held during the move: no button caused the
    // event, but the left one is among those down. That makes it a drag between the press and the
    // release.
    QMouseEvent glisse(QEvent::MouseMove, QPointF(110, 60), vue->mapToGlobal(QPointF(110, 60)), Qt::NoButton,
                       Qt::LeftButton, {});
    QCoreApplication::sendEvent(vue, &glisse);
    QTest::mouseRelease(vue, Qt::LeftButton, {}, QPoint(110, 60));

    EXPECT_TRUE(captureur().panneaux().empty());
    const double s = QGuiApplication::primaryScreen()->devicePixelRatio();
    // From (10, 10) to (110, 60) is 100 × 50 points; on a screen of ratio 2 the picture is 200 ×
    // 100 pixels.
    EXPECT_EQ(recue.size(), QSize(100, 50) * s);
    EXPECT_EQ(recue.pixelColor(0, 0), QColor(200, 100, 50));
    EXPECT_TRUE(titre.isEmpty());
    ASSERT_EQ(fichiersAuSignal.size(), 1);
    EXPECT_EQ(QImage(fichiersAuSignal[0]).size(), recue.size());

    // "Refaire la dernière zone": the same zone from a new photo, without the picker.
    ecrans.image.fill(QColor(10, 20, 30));
    action(a.menu(), QStringLiteral("Refaire"))->trigger();
    // The first picture had (200, 100, 50) at this pixel, so the wait can only end on a picture
    // taken from the refilled screen.
    ASSERT_TRUE(QTest::qWaitFor([&] { return recue.pixelColor(0, 0) == QColor(10, 20, 30); }, 10000));
    EXPECT_EQ(recue.size(), QSize(100, 50) * s);
    EXPECT_TRUE(captureur().panneaux().empty());
    EXPECT_EQ(ecrans.demandes.back(), capture::identifiantEcran(QGuiApplication::primaryScreen()));
}

TEST_F(AssistantTest, UneFenetreChoisieEstCaptureeSeuleOuSaDisparitionEstDite)
{
    capture::Assistant& a = lancer();
    QStringList messages;
    captureur().erreur = [&](const QString& m) { messages << m; };
    QSignalSpy annotations(&a, &capture::Assistant::annotationDemandee);
    // The title given to a capture comes from the third field, "Éditeur", not from the window's
    // own title. The second window leaves that field empty and gets "Une fenêtre".
    const capture::FenetreVisible editeur{QRect(40, 30, 200, 100), QStringLiteral("Éditeur — notes"), QStringLiteral("Éditeur"), 7};
    const capture::FenetreVisible sansNom{QRect(400, 300, 200, 100), QStringLiteral("notes"), QString(), 0};
    ecrans.fenetres = {editeur, sansNom};

    // One full capture by window: Space switches the picker to windows, and the click takes the
    // one under `p`. (50, 50) falls in the first rectangle, (450, 350) in the second.
    auto choisir = [&](QPoint p) {
        a.capturer();
        ASSERT_TRUE(QTest::qWaitFor([&] { return selecteur() != nullptr; }, 10000));
        QTest::keyClick(selecteur(), Qt::Key_Space);
        QTest::mouseClick(selecteur(), Qt::LeftButton, {}, p);
    };
    choisir(QPoint(50, 50));
    ASSERT_EQ(annotations.count(), 1);
    const double s = QGuiApplication::primaryScreen()->devicePixelRatio();
    EXPECT_EQ(annotations[0][0].value<QImage>().size(), QSize(200, 100) * s);
    EXPECT_EQ(annotations[0][1].toString(), QStringLiteral("Fenêtre de Éditeur"));
    EXPECT_EQ(ecrans.captures, 1);

    // Gone since the photo: a message, no panel, and the title still says which.
    choisir(QPoint(450, 350));
    EXPECT_EQ(annotations.count(), 1);
    EXPECT_EQ(messages, QStringList{QStringLiteral("Capture impossible\u00a0: la fenêtre a été fermée.")});
    EXPECT_EQ(captureur().dernierTitre, QStringLiteral("Une fenêtre"));
    // The second window was asked for as well: two attempts, but still one annotation.
    EXPECT_EQ(ecrans.captures, 2);
    EXPECT_TRUE(captureur().panneaux().empty());
}

TEST_F(AssistantTest, LesCapturesRecentesSontRelistéesAChaqueOuverture)
{
    capture::Assistant& a = lancer();
    QMenu* recentes = action(a.menu(), QStringLiteral("Captures récentes"))->menu();
    // Emitted by hand: the submenu fills itself on this signal, so it can be checked without being
    // shown.
    emit recentes->aboutToShow();
    ASSERT_EQ(recentes->actions().size(), 1);
    EXPECT_EQ(recentes->actions()[0]->text(), QStringLiteral("Aucune capture"));
    EXPECT_FALSE(recentes->actions()[0]->isEnabled());

    QImage image(8, 6, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::red);
    for (int i = 0; i < 22; ++i)
        capture::Historique::ajouter(image, 1.5, QDateTime(QDate(2026, 12, 13), QTime(10, i, 0)));
    emit recentes->aboutToShow();
    // The 22 captures run from 10:00 to 10:21; the list stops at the limit and starts with the
    // newest. The "Aucune capture" item is gone, so a relisting replaces the items instead of
    // adding to them.
    ASSERT_EQ(recentes->actions().size(), capture::Historique::limite);
    EXPECT_EQ(recentes->actions()[0]->text(), QStringLiteral("13 décembre à 10:21:00"));
    EXPECT_FALSE(recentes->actions()[0]->icon().isNull());

    QSignalSpy annotations(&a, &capture::Assistant::annotationDemandee);
    recentes->actions()[1]->trigger();
    ASSERT_EQ(annotations.count(), 1);
    EXPECT_EQ(annotations[0][0].value<QImage>().size(), QSize(8, 6));
    EXPECT_EQ(annotations[0][1].toString(), QStringLiteral("13 décembre à 10:20:00"));
    EXPECT_DOUBLE_EQ(annotations[0][2].toDouble(), 1.5);

    // A file deleted from outside: its item does nothing (and never opens its neighbour).
    QFile::remove(capture::Historique::captures()[0].url);
    // The submenu has not been relisted since the file went, so this item still stands for the
    // missing capture.
    recentes->actions()[0]->trigger();
    EXPECT_EQ(annotations.count(), 1);
}

TEST_F(AssistantTest, UneCaptureDiffereeCompteLesSecondesPuisPhotographie)
{
    socleva::ManualClock horloge;
    // Installed before the launch, so the countdown runs on this clock and moves only when the
    // test advances it.
    socleva::Clock::install(&horloge);
    capture::Assistant& a = lancer();
    action(a.menu(), QStringLiteral("Capturer dans 5 secondes"))->trigger();
    const capture::Decompte& d = captureur().decompte();
    // "5" shows at once, before any time passes; each second then takes one off, and the fifth
    // hides the countdown.
    for (int n = 5; n >= 1; --n) {
        EXPECT_TRUE(d.isVisible());
        EXPECT_EQ(d.etiquette().text(), QString::number(n));
        horloge.advance(1);
    }
    EXPECT_FALSE(d.isVisible());
    // The photo waits a little after the countdown has gone: at 5.1 s there is none yet, and at
    // 5.15 s it is due.
    horloge.advance(0.1);
    QCoreApplication::processEvents();
    EXPECT_EQ(ecrans.photographies, 0);
    horloge.advance(0.05);
    ASSERT_TRUE(QTest::qWaitFor([&] { return ecrans.photographies == 1; }, 10000));
    // The clock is a local of this test, while the assistant lives on until TearDown: it must be
    // uninstalled before it goes out of scope.
    socleva::Clock::install(nullptr);
}

// A hint left on the screen when a capture starts is not in the picture:
// the displays are photographed once it has gone, for a new zone as for
// "Refaire la dernière zone".
TEST_F(AssistantTest, LaBulleDAideNEstPasDansLaCapture)
{
    // The photo shows every window of the process shown at that moment.
    ecrans.dessus = [](QImage& photo) {
        QPainter p(&photo);
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible())
                p.drawImage(w->geometry().topLeft(), w->grab().toImage());
    };
    capture::Assistant& a = lancer();
    QImage recue;
    QObject::connect(&a, &capture::Assistant::annotationDemandee,
                     [&](const QImage& i, const QString&, double) { recue = i; });
    const int proprietaire = 0;
    // The bubble's place on the screen, once it shows.
    const auto montrerBulle = [&] {
        socleva::HintPanel& bulle = socleva::HintPanel::shared();
        bulle.show(new QLabel(QStringLiteral("Capturer une zone")), QRect(300, 200, 40, 20), true, &proprietaire,
                   nullptr);
        EXPECT_TRUE(bulle.isShown());
        return bulle.window()->geometry();
    };
    // The pixels of `image` within `cadre` that are not the plain screen's.
    const auto etrangers = [&](const QImage& image, QRect cadre) {
        // QRect's bottom() and right() are the last row and column inside it, hence the `<=`. Each
        // differing pixel adds 1.
        int n = 0;
        for (int y = cadre.top(); y <= cadre.bottom(); ++y)
            for (int x = cadre.left(); x <= cadre.right(); ++x)
                n += image.pixelColor(x, y) != ecrans.image.pixelColor(x, y);
        return n;
    };

    const QRect cadre = montrerBulle();
    // A check of the test itself: if the bubble could not be seen in a photo, the zeros expected
    // below would prove nothing.
    QImage vu = ecrans.image;
    ecrans.dessus(vu);
    ASSERT_GT(etrangers(vu, cadre), 0);  // the fake display shows the bubble

    raccourci.presse();
    ASSERT_TRUE(QTest::qWaitFor([&] { return selecteur() != nullptr && selecteur()->isVisible(); }, 10000));
    QTest::mouseClick(selecteur(), Qt::LeftButton, {}, QPoint(10, 10));  // a click takes the whole screen
    ASSERT_TRUE(QTest::qWaitFor([&] { return !recue.isNull(); }, 10000));
    // `cadre` is in screen coordinates and serves as pixel coordinates in the picture, which holds
    // only if the picture is the whole screen at the same size.
    ASSERT_EQ(recue.size(), ecrans.image.size());
    EXPECT_EQ(etrangers(recue, cadre), 0);

    // Emptied so that the next wait cannot end on the first picture.
    recue = QImage();
    montrerBulle();
    // The last zone was the whole screen, so `cadre` still points at the bubble's place in this
    // picture.
    action(a.menu(), QStringLiteral("Refaire"))->trigger();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !recue.isNull(); }, 10000));
    EXPECT_EQ(etrangers(recue, cadre), 0);
}

TEST_F(AssistantTest, UnePhotoRateeEstSignaleeEtLaCaptureSuivanteReste)
{
    lancer();
    QStringList messages;
    captureur().erreur = [&](const QString& m) { messages << m; };
    ecrans.echec = QStringLiteral("l’écran est parti.");
    captureur().capturer();
    // The fake's reason is appended to the fixed beginning of the message. Comparing the whole
    // list means that one message, and no other, has come.
    ASSERT_TRUE(QTest::qWaitFor([&] { return messages == QStringList{QStringLiteral("Capture impossible\u00a0: l’écran est parti.")}; }, 10000));
    EXPECT_TRUE(captureur().panneaux().empty());

    ecrans.echec.clear();
    captureur().capturer();
    // The picker coming up shows that the failed photo did not leave the captureur busy, a state
    // in which new triggers are ignored.
    ASSERT_TRUE(QTest::qWaitFor([&] { return selecteur() != nullptr; }, 10000));
}

}  // namespace

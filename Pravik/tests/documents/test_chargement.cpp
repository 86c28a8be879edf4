// A package opened in a window with its preview first: the window shows the
// preview at once, its layers come from a worker, and nothing the user does
// meanwhile reaches a drawing whose layers are not read yet. A photo opens
// the same way, a sheet of its header's sides standing for its pixels.
#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMenuBar>
#include <QMessageBox>
#include <QPointer>
#include <QTemporaryDir>
#include <QtTest/QTest>
#include <gtest/gtest.h>

#include <algorithm>

#include "AvecFenetre.h"
#include "Attente.h"
#include "PreferencesTemporaires.h"
#include "Pravik/PravikToile/annulation/Annulations.h"
#include "engine/calques/CalquePeinture.h"
#include "Pravik/documents/ChargementDocument.h"
#include "Pravik/fenetre/ControleurDocuments.h"
#include "Pravik/documents/DocumentPravik.h"
#include "Pravik/documents/Editeur.h"
#include "Pravik/documents/RecentsBureau.h"
#include "Pravik/fenetre/FenetreDocument.h"
#include "engine/objets/Objet.h"
#include "Pravik/PravikToile/outils/Atelier.h"
#include "engine/affichage/Peintre.h"
#include "engine/raster/Raster.h"
#include "Pravik/PravikToile/toile/VueToile.h"

using namespace pravik;

namespace {

// Two painted layers under an arrow and a blur box, larger than its preview.
std::unique_ptr<moteur::Pravik> dessinTest()
{
    using namespace moteur;
    auto d = std::make_unique<Pravik>(1200, 800, Fond::blanc, 1.0);
    const QColor couleurs[] = {QColor(200, 40, 30), QColor(30, 90, 220, 160)};
    for (int i = 0; i < 2; ++i) {
        QImage image = contexteBitmap(1200, 800);
        Peintre(image).remplirEllipse(Rectangle(100 + 400 * i, 100, 600, 500), couleurs[i]);
        d->elements.emplace_back(CalquePeinture::creer(QUuid::createUuid(), 1200, 800, image));
    }
    d->elements.emplace_back(Objet::creer(Genre::fleche, {100, 100}, {900, 600}, Teinte::rouge(), 6, 32));
    d->elements.emplace_back(Objet::creer(Genre::flou, {300, 200}, {700, 500}, Teinte::noir(), 0, 0));
    return d;
}

// Counts the canvas's paints, while `fenetre` loads with its drawing
// already in, that did not show the preview alone.
class PeinturesPendantLeChargement : public QObject {
public:
    explicit PeinturesPendantLeChargement(FenetreDocument& fenetre) : fenetre_(fenetre)
    {
        fenetre.editeur().vue().installEventFilter(this);
    }
    int sansApercu = 0;

protected:
    bool eventFilter(QObject*, QEvent* evenement) override
    {
        const moteur::Pravik& pravik = fenetre_.document().pravik();
        if (evenement->type() != QEvent::Paint || !fenetre_.chargement() || pravik.elements.empty())
            return false;
        const auto calques = pravik.calques();
        if (!fenetre_.editeur().vue().objets().apercuAffiche()
            || !std::ranges::all_of(calques, [](const auto& c) { return c->calque()->cachee(); }))
            ++sansApercu;
        return false;
    }

private:
    FenetreDocument& fenetre_;
};

class Chargement : public AvecFenetre {
protected:
    void SetUp() override
    {
        AvecFenetre::SetUp();
        paquet = dossier.filePath(QStringLiteral("Plan.pravik"));
        ASSERT_TRUE(DocumentPravik::ecrire(dessinTest()->instantane(), paquet));
    }

    // The window of the package, as a user opens it; the event loop has not
    // turned since, so its layers cannot have come in yet.
    void ouvrir()
    {
        auto ouverte = ControleurDocuments::partage().essayerOuvrir(paquet);
        ASSERT_TRUE(ouverte) << ouverte.erreur().message.toStdString();
        fenetre = *ouverte;
        ASSERT_NE(fenetre->chargement(), nullptr);
    }

    bool charge() { return attendreQue([this] { return fenetre && !fenetre->chargement(); }); }

    // The same package read before returning, as it always was.
    QImage aplatiLuDUnCoup(const QString& chemin) const
    {
        auto lu = DocumentPravik::ouvrir(chemin);
        return lu ? lu->document->pravik().aplatir() : QImage();
    }

    PreferencesTemporaires preferences;
    QTemporaryDir dossier;
    QString paquet;
};

TEST_F(Chargement, LApercuSAfficheAussitotPuisLeDessinLuEgaleCeluiLuDUnCoup)
{
    ouvrir();
    VueToile& vue = fenetre->editeur().vue();
    EXPECT_TRUE(vue.objets().apercuAffiche());
    const QImage& contenu = vue.objets().calqueApercu()->contenu();
    EXPECT_LE(std::max(contenu.width(), contenu.height()), 512);
    EXPECT_EQ(vue.objets().calqueApercu()->cadre(), moteur::Rectangle(0, 0, 1200, 800));
    EXPECT_TRUE(fenetre->document().pravik().elements.empty());

    // The drawing comes in before its objects are rendered: until they are,
    // every paint shows the preview whole, no paint layer through it; once
    // the window says the loading is over, every object shows its picture.
    PeinturesPendantLeChargement peintures(*fenetre);
    bool objetsRendusALaFin = false;
    QObject::connect(fenetre->chargement(), &ChargementDocument::termine, [&] {
        objetsRendusALaFin = !vue.objets().apercuAffiche() && !vue.objets().calquesObjets().empty()
                             && std::ranges::none_of(vue.objets().calquesObjets(), [](const auto& paire) {
                                    return paire.second->couche()->contenu().isNull();
                                });
    });
    ASSERT_TRUE(charge());
    EXPECT_TRUE(objetsRendusALaFin);
    EXPECT_EQ(peintures.sansApercu, 0);
    EXPECT_FALSE(vue.objets().apercuAffiche());
    EXPECT_EQ(fenetre->document().pravik().elements.size(), 4u);
    EXPECT_EQ(fenetre->document().pravik().aplatir(), aplatiLuDUnCoup(paquet));
    EXPECT_TRUE(fenetre->centralWidget()->isEnabled());
    EXPECT_FALSE(fenetre->modifie());
}

// A stroke on the canvas, a paste from the menu's shortcut and the undo of
// nothing during the load: none acts, the drawing comes in whole and
// unchanged, and the history stays empty.
TEST_F(Chargement, RienNAgitSurLeDessinPendantLeChargement)
{
    QApplication::clipboard()->setImage(moteur::contexteBitmap(40, 40));
    ouvrir();
    fenetre->show();
    VueToile& vue = fenetre->editeur().vue();
    fenetre->editeur().atelier().setOutil(Outil::pinceau);
    const QPoint milieu = vue.rect().center();
    QTest::mousePress(&vue, Qt::LeftButton, {}, milieu);
    QTest::mouseMove(&vue, milieu + QPoint(40, 30));
    QTest::mouseRelease(&vue, Qt::LeftButton, {}, milieu + QPoint(40, 30));
    QTest::keyClick(fenetre, Qt::Key_V, Qt::ControlModifier);
    QTest::keyClick(fenetre, Qt::Key_Delete);
    EXPECT_TRUE(fenetre->document().pravik().elements.empty());

    ASSERT_TRUE(charge());
    EXPECT_EQ(fenetre->document().pravik().elements.size(), 4u);
    EXPECT_EQ(fenetre->document().pravik().aplatir(), aplatiLuDUnCoup(paquet));
    EXPECT_FALSE(fenetre->annulations().peutAnnuler());
    EXPECT_FALSE(fenetre->modifie());
}

// A save asked during the load waits for the layers: the copy holds the
// whole drawing, never the empty one that stands for it meanwhile.
TEST_F(Chargement, UnEnregistrementPendantLeChargementEcritLeDessinEntier)
{
    ouvrir();
    const QString copie = dossier.filePath(QStringLiteral("Copie.pravik"));
    fenetre->enregistrerVers(copie);
    EXPECT_TRUE(fenetre->enregistrementEnCours());
    ASSERT_TRUE(attendreQue([this] { return !fenetre->enregistrementEnCours(); }));
    EXPECT_EQ(aplatiLuDUnCoup(copie), aplatiLuDUnCoup(paquet));
}

// Closed before its layers came in, the window goes at once; the package
// is left as it was.
TEST_F(Chargement, UneFenetreFermeePendantLeChargementLaisseLePaquetIntact)
{
    const QImage avant = aplatiLuDUnCoup(paquet);
    ouvrir();
    EXPECT_TRUE(fenetre->close());
    ASSERT_TRUE(attendreQue([this] { return fenetre.isNull(); }));
    EXPECT_EQ(aplatiLuDUnCoup(paquet), avant);
}

// A package without a preview opens whole, as before; one whose layer file
// cannot be read is refused with the opening's error, and no window opens.
TEST_F(Chargement, SansApercuLePaquetSOuvreEntierEtUnCalqueIllisibleEstRefuse)
{
    ASSERT_TRUE(QFile::remove(paquet + QStringLiteral("/apercu.png")));
    auto ouverte = ControleurDocuments::partage().essayerOuvrir(paquet);
    ASSERT_TRUE(ouverte);
    fenetre = *ouverte;
    EXPECT_EQ(fenetre->chargement(), nullptr);
    EXPECT_EQ(fenetre->document().pravik().elements.size(), 4u);
    fenetre->close();
    ASSERT_TRUE(attendreQue([this] { return fenetre.isNull(); }));

    const QString gros = dossier.filePath(QStringLiteral("Gros.pravik"));
    ASSERT_TRUE(DocumentPravik::ecrire(dessinTest()->instantane(), gros));
    const QStringList calques = QDir(gros + QStringLiteral("/calques")).entryList(QDir::Files);
    ASSERT_FALSE(calques.isEmpty());
    {
        // Larger than any layer file may be (a sparse file).
        QFile f(gros + QStringLiteral("/calques/") + calques.first());
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.resize(qint64(3) << 30));
    }
    const auto attendu = DocumentPravik::ouvrir(gros);
    ASSERT_FALSE(attendu);
    const int avant = ControleurDocuments::partage().fenetres().size();
    const auto refuse = ControleurDocuments::partage().essayerOuvrir(gros);
    ASSERT_FALSE(refuse);
    EXPECT_EQ(refuse.erreur().message, attendu.erreur().message);
    EXPECT_TRUE(refuse.erreur().message.contains(QStringLiteral("trop volumineux")));
    EXPECT_EQ(ControleurDocuments::partage().fenetres().size(), avant);
}

// A photo's window, as a user opens it from outside, before the event loop
// turns: its pixels cannot have come in yet.
class ChargementPhoto : public AvecFenetre {
protected:
    void ouvrir(const QString& chemin)
    {
        auto ouverte = ControleurDocuments::partage().essayerOuvrir(chemin);
        ASSERT_TRUE(ouverte) << ouverte.erreur().message.toStdString();
        fenetre = *ouverte;
    }

    QString ecrire(const QString& nom, const QByteArray& octets) const
    {
        const QString chemin = dossier.filePath(nom);
        QFile f(chemin);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(octets);
        return chemin;
    }

    PreferencesTemporaires preferences;
    QTemporaryDir dossier;
};

// Colours that vary in both directions, so that a turn or a lost row shows.
QImage photoTest(int largeur, int hauteur, bool transparente)
{
    QImage image(largeur, hauteur, QImage::Format_ARGB32);
    for (int y = 0; y < hauteur; ++y) {
        auto* ligne = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < largeur; ++x)
            ligne[x] = qRgba(x * 255 / largeur, y * 255 / hauteur, 90, transparente && x < largeur / 2 ? 0 : 255);
    }
    return image;
}

QByteArray encoder(const QImage& image, const char* format)
{
    QByteArray octets;
    QBuffer tampon(&octets);
    tampon.open(QIODevice::WriteOnly);
    image.save(&tampon, format);
    return octets;
}

// The JPEG with an Exif orientation of 6 (turned a quarter clockwise to be
// seen upright): its header announces the sides as stored.
QByteArray tourne(QByteArray jpeg)
{
    static const char exif[] = "\xff\xe1\x00\x22" "Exif\0\0" "MM\x00\x2a\x00\x00\x00\x08"
                               "\x00\x01" "\x01\x12\x00\x03\x00\x00\x00\x01\x00\x06\x00\x00" "\x00\x00\x00\x00";
    return jpeg.insert(2, QByteArray(exif, sizeof exif - 1));
}

// The window shows at once a sheet of the sides the header gives, controls
// greyed, no pixel in the drawing; the decoded photo then comes in as it
// does read whole: its background (transparent or white) known only then,
// its sides turned by its orientation.
TEST_F(ChargementPhoto, LaFenetreSOuvreAvantLesPixelsPuisLaPhotoEntreCommeLueDUnCoup)
{
    struct Cas {
        const char* nom;
        QByteArray octets;
        QSize annoncee, finale;
        moteur::Fond fond;
    };
    const Cas cas[] = {
        {"Plage.png", encoder(photoTest(300, 200, false), "PNG"), {300, 200}, {300, 200}, moteur::Fond::blanc},
        {"Calque.png", encoder(photoTest(300, 200, true), "PNG"), {300, 200}, {300, 200}, moteur::Fond::transparent},
        {"Portrait.jpg", tourne(encoder(photoTest(300, 200, false), "JPEG")), {300, 200}, {200, 300}, moteur::Fond::blanc},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        const QString chemin = ecrire(QString::fromLatin1(c.nom), c.octets);
        ouvrir(chemin);
        ASSERT_TRUE(fenetre);
        ASSERT_NE(fenetre->chargement(), nullptr);
        EXPECT_TRUE(fenetre->isVisible());
        EXPECT_FALSE(fenetre->centralWidget()->isEnabled());
        const moteur::Pravik& dessin = fenetre->document().pravik();
        EXPECT_EQ(QSize(int(dessin.largeur()), int(dessin.hauteur())), c.annoncee);
        EXPECT_TRUE(dessin.elements.empty());
        EXPECT_TRUE(fenetre->document().estPhoto());
        EXPECT_TRUE(fenetre->document().fichier().isEmpty());  // never written over

        ASSERT_TRUE(attendreQue([this] { return !fenetre->chargement(); }));
        const auto entiere = DocumentPravik::ouvrir(chemin);
        ASSERT_TRUE(entiere);
        EXPECT_EQ(QSize(int(dessin.largeur()), int(dessin.hauteur())), c.finale);
        EXPECT_EQ(dessin.fond, c.fond);
        EXPECT_EQ(dessin.elements.size(), 1u);
        EXPECT_EQ(dessin.aplatir(), entiere->document->pravik().aplatir());
        VueToile& vue = fenetre->editeur().vue();
        EXPECT_EQ(vue.objets().racine()->cadre(), moteur::Rectangle(0, 0, c.finale.width(), c.finale.height()));
        EXPECT_TRUE(fenetre->centralWidget()->isEnabled());
        EXPECT_EQ(fenetre->badge()->text(), FenetreDocument::texteBadge(c.finale.width(), c.finale.height(),
                                                                         c.fond == moteur::Fond::transparent));
        EXPECT_FALSE(fenetre->modifie());
        // Opened: now a recent document.
        ControleurDocuments::partage().attendreRecents();
        EXPECT_EQ(ControleurDocuments::partage().recents().value(0), QFileInfo(chemin).canonicalFilePath());
        fenetre->close();
        ASSERT_TRUE(attendreQue([this] { return fenetre.isNull(); }));
    }
}

// A large JPEG is first read reduced, at a fraction of the decoding's work,
// and that sketch stands for the photo, upright, the sheet turned with it;
// then the photo comes in as read whole. A PNG has no such quick reading:
// nothing is decoded twice.
TEST_F(ChargementPhoto, UneGrandePhotoJpegSEsquisseDAbordALEndroit)
{
    const QString png = ecrire(QStringLiteral("Grande.png"), encoder(photoTest(3200, 2000, false), "PNG"));
    auto ouverte = DocumentPravik::ouvrir(png, DocumentPravik::Lecture::apercuDabord);
    ASSERT_TRUE(ouverte);
    ASSERT_TRUE(ouverte->document->aDecoder());
    EXPECT_FALSE(ouverte->document->aDecoder()->esquisser());

    const QString chemin = ecrire(QStringLiteral("Grande.jpg"), tourne(encoder(photoTest(3200, 2000, false), "JPEG")));
    ouverte = DocumentPravik::ouvrir(chemin, DocumentPravik::Lecture::apercuDabord);
    ASSERT_TRUE(ouverte);
    const auto esquisse = ouverte->document->aDecoder()->esquisser();
    ASSERT_TRUE(esquisse);
    // Upright (turned a quarter clockwise) and reduced, its sides in the photo's ratio.
    EXPECT_LE(esquisse->height(), 1600);
    EXPECT_NEAR(double(esquisse->width()) / esquisse->height(), 2000.0 / 3200.0, 0.01);
    // The stored top-left corner (black in red and green) is now top right.
    const QColor coin = esquisse->pixelColor(esquisse->width() - 2, 1).toRgb();
    EXPECT_LT(coin.red() + coin.green(), 40) << coin.name().toStdString();
    const QColor oppose = esquisse->pixelColor(1, esquisse->height() - 2).toRgb();
    EXPECT_GT(oppose.red() + oppose.green(), 400) << oppose.name().toStdString();

    ouvrir(chemin);
    ASSERT_TRUE(fenetre);
    const moteur::Pravik& dessin = fenetre->document().pravik();
    EXPECT_EQ(QSize(int(dessin.largeur()), int(dessin.hauteur())), QSize(3200, 2000));
    fenetre->document().montrerEsquisse(*esquisse);
    EXPECT_EQ(QSize(int(dessin.largeur()), int(dessin.hauteur())), QSize(2000, 3200));
    VueToile& vue = fenetre->editeur().vue();
    EXPECT_TRUE(vue.objets().apercuAffiche());
    EXPECT_EQ(vue.objets().racine()->cadre(), moteur::Rectangle(0, 0, 2000, 3200));

    ASSERT_TRUE(attendreQue([this] { return !fenetre->chargement(); }));
    EXPECT_FALSE(vue.objets().apercuAffiche());
    EXPECT_EQ(QSize(int(dessin.largeur()), int(dessin.hauteur())), QSize(2000, 3200));
    const auto entiere = DocumentPravik::ouvrir(chemin);
    ASSERT_TRUE(entiere);
    EXPECT_EQ(dessin.aplatir(), entiere->document->pravik().aplatir());
}

// A photo whose header reads but whose pixels do not: its window, open
// meanwhile, goes, and the openings' alert names the file.
TEST_F(ChargementPhoto, UnePhotoAbimeeApresSonEnTeteFermeSaFenetreEtLeDit)
{
    QByteArray octets = encoder(photoTest(300, 200, false), "PNG");
    const qsizetype donnees = octets.indexOf("IDAT") + 4;
    for (qsizetype i = donnees + 8; i < donnees + 40; ++i)
        octets[i] = char(~octets[i]);
    const QString chemin = ecrire(QStringLiteral("Abîmée.png"), octets);

    ouvrir(chemin);
    ASSERT_TRUE(fenetre);
    ASSERT_NE(fenetre->chargement(), nullptr);
    ASSERT_TRUE(attendreQue([this] { return fenetre.isNull(); }));
    EXPECT_TRUE(ControleurDocuments::partage().fenetres().isEmpty());
    QMessageBox* alerte = nullptr;
    ASSERT_TRUE(attendreQue([&] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* boite = qobject_cast<QMessageBox*>(w); boite && boite->isVisible())
                alerte = boite;
        return alerte != nullptr;
    }));
    EXPECT_EQ(alerte->windowTitle(), QStringLiteral("Ouverture impossible"));
    EXPECT_TRUE(alerte->text().contains(QStringLiteral("Abîmée.png"))) << alerte->text().toStdString();
    alerte->close();
    // It did not open: neither the program's recent documents nor the desktop's list it.
    ControleurDocuments::partage().attendreRecents();
    EXPECT_TRUE(ControleurDocuments::partage().recents().isEmpty());
    EXPECT_FALSE(QFile::exists(recentsBureau::fichier()));
}

}  // namespace

// The chosen objects through the clipboard, and pictures brought in by paste
// and by drop: what lands in the drawing, where, and what the clipboard holds
// for other programs.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QDropEvent>
#include <QMimeData>
#include <QTemporaryDir>
#include <QUrl>

#include "Banc.h"
#include "Pravik/PravikToile/annulation/Annulations.h"
#include "engine/fichiers/CodecImage.h"
#include "SoclevaUI/notices/Notices.h"
#include "engine/rendu/Bornes.h"
#include "Pravik/PravikToile/toile/PaquetObjets.h"

using namespace pravik;
using moteur::Genre;
using moteur::Objet;

namespace {

struct BancPresse : Banc {
    explicit BancPresse(std::int64_t largeur = 600, std::int64_t hauteur = 400) : Banc(largeur, hauteur)
    {
        creer();
        toile->historique().setAnnulations(&annulations);
    }
    Objet numero(std::int64_t n, QPointF a)
    {
        Objet o = poser(Genre::numero, a, a);
        o.numero = n;
        pravik.remplacer(o);
        return o;
    }
    Annulations annulations;
};

QImage uni(int largeur, int hauteur, QColor couleur)
{
    QImage image(largeur, hauteur, QImage::Format_ARGB32);
    image.fill(couleur);
    return image;
}

QByteArray png(const QImage& image) { return *moteur::CodecImage::png(image); }

}  // namespace

// Pasted over the objects it was copied from, a paste lands 20 right and 20
// lower, chosen, with the selection tool; pasting again lands there again.
// Other programs get a PNG cropped to the objects on transparency.
TEST(PressePapiersToile, CopyAndPasteInTheSameDrawing)
{
    BancPresse banc;
    const Objet cadre = banc.poser(Genre::cadre, {100, 100}, {200, 150}, 4, true);
    const Objet ligne = banc.poser(Genre::ligne, {300, 300}, {350, 320});
    banc.choisir({ligne.id, cadre.id});
    banc.atelier.setOutil(Outil::cadre);
    ASSERT_TRUE(banc.toile->pressePapiers().copier());
    EXPECT_FALSE(banc.annulations.peutAnnuler());

    const QMimeData* donnees = QApplication::clipboard()->mimeData();
    ASSERT_TRUE(donnees->hasFormat(PaquetObjets::typeObjets()));
    const auto image = moteur::CodecImage::image(donnees->data("image/png"));
    ASSERT_TRUE(image);
    const auto zone = moteur::Rendu::zone(cadre).reunion(moteur::Rendu::zone(ligne)).entier();
    EXPECT_EQ(image->size(), QSize(int(zone.largeur), int(zone.hauteur)));
    EXPECT_EQ(qAlpha(image->pixel(image->width() - 1, 0)), 0);  // nothing drawn in the top-right corner
    // The filled frame in the bottom-left part of the picture, opaque.
    const QPointF dansCadre = QPointF(150, 125) - QPointF(zone.minX(), zone.minY());
    EXPECT_EQ(qAlpha(image->pixel(int(dansCadre.x()), image->height() - 1 - int(dansCadre.y()))), 255);

    for (int fois = 0; fois < 2; ++fois) {
        SCOPED_TRACE(fois);
        ASSERT_TRUE(banc.toile->pressePapiers().coller());
        const auto ids = banc.toile->edition().idsSelection();
        ASSERT_EQ(ids.size(), 2);
        EXPECT_EQ(banc.pravik.objet(ids[0])->a, ligne.a + QPointF(20, -20));
        EXPECT_EQ(banc.pravik.objet(ids[1])->a, cadre.a + QPointF(20, -20));
        EXPECT_EQ(banc.atelier.outil(), Outil::selection);
        EXPECT_EQ(banc.annulations.nomAnnulation(), "Coller");
        finDuTour();
    }
    EXPECT_EQ(banc.pravik.objets().size(), 6u);
    banc.annulations.annuler();
    EXPECT_EQ(banc.pravik.objets().size(), 4u);
}

// Into another drawing: no offset where nothing coincides; an image object
// brings its picture as a new entry; step numbers continue the sequence.
TEST(PressePapiersToile, PasteIntoAnotherDrawing)
{
    BancPresse source;
    Objet photo = source.poser(Genre::image, {10, 10}, {50, 30});
    const QUuid idImage = QUuid::createUuid();
    const QImage rouge = *moteur::CodecImage::image(png(uni(40, 20, Qt::red)));  // in the engine's space
    source.pravik.images.insert(idImage, rouge);
    photo.image = idImage;
    source.pravik.remplacer(photo);
    const Objet deux = source.numero(2, {100, 100});
    const Objet cinq = source.numero(5, {200, 100});
    source.choisir({photo.id, deux.id, cinq.id});
    ASSERT_TRUE(source.toile->pressePapiers().copier());

    BancPresse cible;
    cible.numero(3, {300, 300});
    cible.toile->objets().synchroniserCalques();
    ASSERT_TRUE(cible.toile->pressePapiers().coller());
    const auto ids = cible.toile->edition().idsSelection();
    ASSERT_EQ(ids.size(), 3);
    const Objet image = *cible.pravik.objet(ids[0]);
    EXPECT_EQ(image.a, photo.a);
    ASSERT_TRUE(image.image);
    EXPECT_NE(*image.image, idImage);
    EXPECT_EQ(cible.pravik.images.value(*image.image).pixel(5, 5), rouge.pixel(5, 5));
    EXPECT_EQ(cible.pravik.objet(ids[1])->numero, 4);
    EXPECT_EQ(cible.pravik.objet(ids[2])->numero, 5);
    cible.annulations.annuler();
    EXPECT_EQ(cible.pravik.objets().size(), 1u);
}

// Nothing of this program on the clipboard: the paste says so and changes nothing.
TEST(PressePapiersToile, PasteWithoutARecordChangesNothing)
{
    BancPresse banc;
    for (const QByteArray& octets : {QByteArray(), QByteArray("{\"objets\":[]}"), QByteArray("{\"objets\":[],\"images\":{}}"),
                                     QByteArray("pas du json")}) {
        SCOPED_TRACE(octets.toStdString());
        auto* donnees = new QMimeData;
        if (!octets.isEmpty())
            donnees->setData(PaquetObjets::typeObjets(), octets);
        donnees->setData("image/png", png(uni(4, 4, Qt::blue)));
        QApplication::clipboard()->setMimeData(donnees);
        EXPECT_FALSE(banc.toile->pressePapiers().coller());
        EXPECT_TRUE(banc.pravik.objets().empty());
        EXPECT_FALSE(banc.annulations.peutAnnuler());
    }
    banc.choisir({});
    EXPECT_FALSE(banc.toile->pressePapiers().copier());  // nothing chosen: the clipboard is left alone
    EXPECT_TRUE(QApplication::clipboard()->mimeData()->hasFormat("image/png"));
}

// A picture is fitted within 80 % of the drawing and never enlarged, centred
// on the point given or on the drawing.
TEST(ImagesToile, PlacedFittedAndChosen)
{
    struct Cas {
        QSize taille;
        std::optional<QPointF> point;
        QPointF a, b;
    };
    const Cas cas[] = {
        {{2000, 1000}, std::nullopt, {100, 200}, {900, 600}},
        {{100, 50}, std::nullopt, {450, 375}, {550, 425}},
        {{100, 50}, QPointF(990, 10), {940, -15}, {1040, 35}},  // partly outside: left there
    };
    for (const Cas& c : cas) {
        BancPresse banc(1000, 800);
        banc.toile->images().insererImage(uni(c.taille.width(), c.taille.height(), Qt::green), c.point);
        ASSERT_EQ(banc.pravik.objets().size(), 1u);
        const Objet o = banc.pravik.objets().front();
        EXPECT_EQ(o.genre, Genre::image);
        EXPECT_EQ(o.a, c.a);
        EXPECT_EQ(o.b, c.b);
        EXPECT_EQ(banc.pravik.images.value(*o.image).size(), c.taille);  // full resolution kept
        EXPECT_EQ(banc.toile->edition().idsSelection(), QList<QUuid>{o.id});
        EXPECT_EQ(banc.annulations.nomAnnulation(), "Image");
    }
}

// Image files first, each its own picture; picture data only when no file
// gave one; a file that cannot be read is told and skipped; a drag is judged
// without reading anything.
TEST(ImagesToile, ReadFromFilesOrData)
{
    QTemporaryDir dossier;
    const QString rouge = dossier.filePath("rouge.png"), casse = dossier.filePath("casse.png"),
                  note = dossier.filePath("note.txt"), absent = dossier.filePath("absent.jpg");
    uni(3, 2, Qt::red).save(rouge);
    QFile(casse).open(QIODevice::WriteOnly);
    QFile f(note);
    f.open(QIODevice::WriteOnly);
    f.write("du texte");
    f.close();
    const QByteArray donneeBleue = png(uni(5, 5, Qt::blue));

    const auto mime = [](QStringList fichiers, QByteArray image) {
        auto* d = new QMimeData;
        QList<QUrl> urls;
        for (const QString& c : fichiers)
            urls.append(QUrl::fromLocalFile(c));
        d->setUrls(urls);
        if (!image.isEmpty())
            d->setData("image/png", image);
        return std::unique_ptr<QMimeData>(d);
    };
    auto& notices = socleva::Notices::shared();
    while (notices.next()) {
    }
    EXPECT_EQ(ImagesToile::lireImages(*mime({rouge}, donneeBleue)).at(0).size(), QSize(3, 2));
    const auto repli = ImagesToile::lireImages(*mime({casse, absent}, donneeBleue));
    ASSERT_EQ(repli.size(), 1u);
    EXPECT_EQ(repli[0].size(), QSize(5, 5));
    EXPECT_EQ(notices.pending().size(), 2);  // one notice per unreadable picture file
    while (notices.next()) {
    }
    EXPECT_FALSE(ImagesToile::offreImages(*mime({note}, {})));
    EXPECT_TRUE(ImagesToile::lireImages(*mime({note}, {})).empty());
    EXPECT_TRUE(ImagesToile::offreImages(*mime({absent}, {})));  // by its name, unread
    EXPECT_TRUE(notices.pending().isEmpty());

    // Three files dropped at once: three objects on the drop point, the last chosen.
    BancPresse banc;
    const auto trois = mime({rouge, rouge, rouge}, {});
    const QPointF ecran = banc.toile->versEcran().map(QPointF(200, 150));
    QDragEnterEvent entree(ecran.toPoint(), Qt::CopyAction, trois.get(), Qt::LeftButton, {});
    QApplication::sendEvent(banc.toile.get(), &entree);
    EXPECT_TRUE(entree.isAccepted());
    QDropEvent depot(ecran, Qt::CopyAction, trois.get(), Qt::LeftButton, {});
    QApplication::sendEvent(banc.toile.get(), &depot);
    EXPECT_TRUE(depot.isAccepted());
    const auto objets = banc.pravik.objets();
    ASSERT_EQ(objets.size(), 3u);
    for (const Objet& o : objets)
        EXPECT_EQ(moteur::Rendu::zoneBrute(o).milieuX(), 200);
    EXPECT_EQ(banc.toile->edition().idsSelection(), QList<QUuid>{objets.back().id});
}

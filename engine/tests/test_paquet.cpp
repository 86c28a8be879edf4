/*
 * Saves drawings into packages and opens them again, checking what survives, what damage is
 * tolerated, which errors are reported and how much work an opening may take. A drawing is
 * snapshotted and turned into an in-memory tree: "document.json", the preview "apercu.png", and
 * the folders "calques" and "images". Opening runs the other way, at once through Pravik::lire or
 * in two steps through OuverturePaquet. Helpers copy that tree and replace, add or remove entries,
 * or build one by hand, so a test can damage a single part. The memory test runs its openings in
 * child processes, since the limit they set cannot be lifted afterwards.
 */
#include <gtest/gtest.h>

#include <QBuffer>
#include <QImageWriter>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <random>
#include <sys/resource.h>

#include "engine/fichiers/CodecImage.h"
#include "engine/fichiers/EcrivainPng.h"
#include "engine/modele/Pravik.h"
#include "engine/paquet/OuverturePaquet.h"
#include "engine/raster/Raster.h"

using namespace moteur;

namespace {

QImage bruit(int l, int h, unsigned graine)
{
    // std::mt19937 gives the same sequence on all platforms, so a size and a seed determine the
    // picture and a failure can be reproduced.
    std::mt19937 alea(graine);
    QImage image = contexteBitmap(l, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < l; ++x) {
            // A pixel is forced fully transparent about one time in four. The colours are then
            // drawn from 0 to alpha, as premultiplied pixels require: alpha 0 leaves only 0. The
            // sum a + 1 is computed as int, so alpha 255 gives 256 and not a modulo by zero.
            const auto a = std::uint8_t(alea() % 4 == 0 ? 0 : alea() % 256);
            ecrirePixel(image, x, y, {std::uint8_t(alea() % (a + 1)), std::uint8_t(alea() % (a + 1)),
                                      std::uint8_t(alea() % (a + 1)), a});
        }
    return image;
}

// Three layers (one hidden, one at half opacity, one unnamed), one object of
// every kind and an image object, plus a bitmap nobody uses.
std::unique_ptr<Pravik> dessinComplet()
{
    // Element order matters to the tests that index into it: 0 is the half-opaque layer, 1 the
    // hidden one, 2 the unnamed one, and objects follow from 3 in the order of tousLesGenres.
    auto d = std::make_unique<Pravik>(300, 200, Fond::transparent, 2);
    const char* noms[] = {"Fond", "Cache", ""};
    for (int i = 0; i < 3; ++i) {
        auto c = CalquePeinture::creer(QUuid::createUuid(), 300, 200, bruit(300, 200, unsigned(i)));
        c->setNom(noms[i]);
        c->setVisible(i != 1);
        c->setOpacite(i == 0 ? 0.5 : 1);
        d->elements.emplace_back(c);
    }
    // Referenced by the image object alone. The second bitmap below has no reference, which lets
    // the round trip check that it is dropped.
    const QUuid idImage = QUuid::createUuid();
    d->images.insert(idImage, bruit(20, 10, 9));
    d->images.insert(QUuid::createUuid(), bruit(4, 4, 10));
    for (Genre g : tousLesGenres) {
        Objet o = Objet::creer(g, {10, 20}, {110, 90}, Teinte::rouge(), 3, 24);
        o.texte = "Étape « 1 »";
        o.numero = 7;
        o.points = {{1, 2}, {3, 5}, {8, 13}};
        if (g == Genre::image)
            o.image = idImage;
        if (g == Genre::fleche) {
            o.controle = QPointF(60, 140);
            o.deuxPointes = true;
        }
        d->elements.emplace_back(o);
    }
    return d;
}

Enveloppe sauver(const Pravik& d)
{
    // The package is built from a snapshot and stays in memory; nothing reaches the disk until
    // ecrire is called on it.
    auto paquet = Pravik::paquet(d.instantane());
    EXPECT_TRUE(paquet) << (paquet ? "" : paquet.erreur().message.toStdString());
    return *paquet;
}

QJsonObject entete(const Enveloppe& p)
{
    return QJsonDocument::fromJson(*p.entrees()->at("document.json").contenu()).object();
}

// The package with "document.json" replaced.
Enveloppe avecEntete(const Enveloppe& p, const QJsonObject& json)
{
    // Works on a copy of the entries, so the package passed in stays usable for further variants.
    // insert_or_assign is needed because a plain insert would keep the existing header.
    auto entrees = *p.entrees();
    entrees.insert_or_assign("document.json", Enveloppe::fichier(QJsonDocument(json).toJson()));
    return Enveloppe::dossier(entrees);
}

Enveloppe avecEntree(const Enveloppe& p, const QString& dossier, const QString& nom, std::optional<Enveloppe> entree)
{
    // The folder is a nested value, so the change is made from the inside out: copy the folder,
    // alter it, put it back in a copy of the root. Passing nullopt removes the entry. The folder
    // must already exist, since at() throws for an unknown name.
    auto entrees = *p.entrees();
    auto sous = *entrees.at(dossier).entrees();
    if (entree)
        sous.insert_or_assign(nom, *entree);
    else
        sous.erase(nom);
    entrees.insert_or_assign(dossier, Enveloppe::dossier(sous));
    return Enveloppe::dossier(entrees);
}

}  // namespace

TEST(Paquet, RoundTripKeepsEverything)
{
    const auto d = dessinComplet();
    const Enveloppe p = sauver(*d);
    // One file per paint layer; objects live in "document.json" only.
    EXPECT_EQ(p.entrees()->at("calques").entrees()->size(), 3u);
    EXPECT_EQ(p.entrees()->at("images").entrees()->size(), 1u);  // the unused bitmap is left out
    const QJsonObject json = entete(p);
    EXPECT_EQ(json["version"].toInt(), 1);
    // The third layer has an empty name, so its "nom" key is left out. Opacity and visibility are
    // written even though this layer has the values a reader would assume without them.
    const QJsonObject sansNom = json["elements"].toArray()[2].toObject();
    EXPECT_FALSE(sansNom.contains("nom"));
    EXPECT_TRUE(sansNom.contains("opacite") && sansNom.contains("visible"));

    const auto lu = Pravik::lire(p);
    ASSERT_TRUE(lu) << lu.erreur().message.toStdString();
    const Pravik& r = **lu;
    EXPECT_EQ(r.largeur(), 300);
    EXPECT_EQ(r.hauteur(), 200);
    EXPECT_EQ(r.fond, Fond::transparent);
    EXPECT_EQ(r.echelle, 2);
    // Fatal on mismatch, because the loop indexes both lists with the same i.
    ASSERT_EQ(r.elements.size(), d->elements.size());
    for (std::size_t i = 0; i < r.elements.size(); ++i) {
        EXPECT_EQ(r.elements[i].id(), d->elements[i].id());
        // An element holds either an object or a paint layer; objet() is null for a layer, which
        // selects the branch.
        if (const Objet* o = d->elements[i].objet()) {
            ASSERT_TRUE(r.elements[i].objet());
            EXPECT_EQ(*r.elements[i].objet(), *o) << nomBrut(o->genre).toStdString();
        } else {
            const auto a = d->elements[i].calque(), b = r.elements[i].calque();
            ASSERT_TRUE(b);
            EXPECT_EQ(b->nom(), a->nom());
            EXPECT_EQ(b->opacite(), a->opacite());
            EXPECT_EQ(b->visible(), a->visible());
            EXPECT_EQ(b->image(), a->image()) << "layer " << i;  // byte-identical pixels
        }
    }
    // The source drawing held two bitmaps; the unreferenced one did not survive the save.
    EXPECT_EQ(r.images.size(), 1);
}

TEST(Paquet, PreviewIsAtMost512)
{
    struct Cas { int l, h; QSize attendu; };
    // The longer side is brought down to 512 and the other follows: 600 × 512 / 1000 = 307.2 gives
    // 307. For 4000 × 1 the height would be 0.128, so it is held at 1 pixel. A sheet that already
    // fits is not enlarged.
    for (const Cas& c : {Cas{1000, 600, {512, 307}}, Cas{300, 200, {300, 200}}, Cas{4000, 1, {512, 1}}}) {
        Pravik d(c.l, c.h, Fond::blanc, 1);
        d.elements.emplace_back(Objet::creer(Genre::ellipse, {0, 0}, {c.l * 0.8, c.h * 0.8}, Teinte::rouge(), 3, 0));
        const QImage apercu = d.instantane().apercu();
        EXPECT_EQ(apercu.size(), c.attendu);
        if (c.attendu == QSize(c.l, c.h))  // small enough: the flatten itself
            EXPECT_EQ(apercu, d.aplatir());
    }
    // It shows what the sheet shows, annotations included.
    Pravik annote(100, 100, Fond::blanc, 1);
    annote.elements.emplace_back(Objet::creer(Genre::cadre, {10, 10}, {90, 90}, Teinte::rouge(), 8, 0));
    // The pixel sits on the frame's left edge, half way down. White paper would have green at 255,
    // so a low green value shows the frame was drawn.
    const Pixel bord = lirePixel(annote.instantane().apercu(), 10, 50);
    EXPECT_GT(bord.r, 200);
    EXPECT_LT(bord.v, 120);

    const Enveloppe p = sauver(Pravik(10, 10, Fond::blanc, 1));
    const auto apercu = CodecImage::image(*p.entrees()->at("apercu.png").contenu());
    ASSERT_TRUE(apercu);
    EXPECT_EQ(lirePixel(*apercu, 3, 3), (Pixel{255, 255, 255, 255}));
    // A drawing without layers still gets its "calques" folder; at() would throw otherwise.
    EXPECT_TRUE(p.entrees()->at("calques").entrees()->empty());
    EXPECT_EQ(entete(p)["elements"].toArray().size(), 0);
}

// Opened in two steps, a package shows the preview it stores, and only when
// it is one a save could have made; the drawing decoded afterwards is the
// one read at once.
TEST(Paquet, OpeningInTwoStepsGivesThePreviewThenTheSameDrawing)
{
    const auto d = dessinComplet();
    const Enveloppe p = sauver(*d);
    // The first step gives the stored preview and an outline of the drawing; layers are decoded
    // only when decoder() is called.
    auto ouverture = OuverturePaquet::preparer(p);
    ASSERT_TRUE(ouverture) << ouverture.erreur().message.toStdString();
    ASSERT_TRUE((*ouverture)->apercu());
    EXPECT_EQ(*(*ouverture)->apercu(), *CodecImage::image(*p.entrees()->at("apercu.png").contenu()));
    // The outline carries size, background and scale but no elements, enough to show an empty
    // sheet of the right shape.
    const auto esquisse = (*ouverture)->esquisse();
    EXPECT_EQ(esquisse->largeur(), 300);
    EXPECT_EQ(esquisse->fond, Fond::transparent);
    EXPECT_EQ(esquisse->echelle, 2);
    EXPECT_TRUE(esquisse->elements.empty());
    auto decode = (*ouverture)->decoder();
    ASSERT_TRUE(decode);
    // Compares flattened pixels, so element order, opacity and visibility count as well as the
    // layers' content.
    EXPECT_EQ((*decode)->aplatir(), (*Pravik::lire(p))->aplatir());

    struct Cas { const char* quoi; std::optional<QByteArray> apercu; };
    // A width of 513 is one pixel past the 512 limit, the smallest excess that must be refused.
    const Cas cas[] = {
        {"missing", std::nullopt},
        {"larger than a save makes", *CodecImage::png(contexteBitmap(513, 10))},
        {"not a picture", QByteArray("pas une image")},
    };
    for (const Cas& c : cas) {
        Enveloppe::Entrees entrees = *p.entrees();
        if (c.apercu)
            entrees.insert_or_assign("apercu.png", Enveloppe::fichier(*c.apercu));
        else
            entrees.erase("apercu.png");
        // A bad preview does not fail the opening: preparation succeeds and simply offers no
        // preview.
        auto sans = OuverturePaquet::preparer(Enveloppe::dossier(entrees));
        ASSERT_TRUE(sans) << c.quoi;
        EXPECT_FALSE((*sans)->apercu()) << c.quoi;
    }
}

TEST(Paquet, ToleratedDamage)
{
    const auto d = dessinComplet();
    const Enveloppe p = sauver(*d);
    // Layer files are named by the layer's id in text form, so this gives the file of the hidden
    // layer.
    const QString idCache = texteUuid(d->elements[1].id());

    // A missing layer file gives an empty layer that keeps its record.
    auto lu = Pravik::lire(avecEntree(p, "calques", idCache + ".png", std::nullopt));
    ASSERT_TRUE(lu);
    const auto cache = (*lu)->elements[1].calque();
    EXPECT_EQ(cache->nom(), "Cache");
    EXPECT_FALSE(cache->visible());
    // A default Pixel is fully transparent, whereas the saved layer was filled with noise.
    EXPECT_EQ(lirePixel(cache->image(), 5, 5), Pixel{});

    // A layer record without "opacite" or "visible" gets the defaults.
    {
        QJsonObject json = entete(p);
        QJsonArray elements = json["elements"].toArray();
        // These are the two layers whose settings differ from the defaults, one at half opacity
        // and one hidden, so the values checked below cannot be leftovers from the save.
        for (int i : {0, 1}) {
            QJsonObject record = elements[i].toObject();
            record.remove("opacite");
            record.remove("visible");
            // QJson containers hand out copies, so the record has to be put back into the array,
            // and the array into the header.
            elements[i] = record;
        }
        json["elements"] = elements;
        const auto sansReglages = Pravik::lire(avecEntete(p, json));
        ASSERT_TRUE(sansReglages);
        for (int i : {0, 1}) {
            EXPECT_EQ((*sansReglages)->elements[std::size_t(i)].calque()->opacite(), 1.0) << i;
            EXPECT_TRUE((*sansReglages)->elements[std::size_t(i)].calque()->visible()) << i;
        }
    }

    // Strangers in "images": a text file ignored, a JPEG named by a UUID read.
    QBuffer jpeg;
    jpeg.open(QIODevice::WriteOnly);
    QImage photo(8, 8, QImage::Format_RGB32);
    photo.fill(Qt::gray);
    QImageWriter(&jpeg, "jpeg").write(photo);
    const QUuid idJpeg = QUuid::createUuid();
    Enveloppe etrange = avecEntree(p, "images", "notes.txt", Enveloppe::fichier("bonjour"));
    etrange = avecEntree(etrange, "images", texteUuid(idJpeg) + ".jpg", Enveloppe::fichier(jpeg.data()));
    // The nil UUID is a valid name and its picture is loaded, but a name in braces is not
    // accepted, although QUuid would parse it.
    etrange = avecEntree(etrange, "images", texteUuid(QUuid()) + ".jpg", Enveloppe::fichier(jpeg.data()));  // nil
    etrange = avecEntree(etrange, "images", "{" + texteUuid(QUuid::createUuid()) + "}.jpg", Enveloppe::fichier(jpeg.data()));
    QJsonObject json = entete(p);
    // An unknown version number does not stop the reading.
    json["version"] = 42;
    QJsonArray elements = json["elements"].toArray();
    // Elements 3 and 4 are the first two objects. An odd "type" is forgiven as long as the object
    // itself is there; without its "objet" the record is skipped and the others still load.
    QJsonObject autre = elements[3].toObject();
    autre["type"] = "autre chose";  // keeps its object
    elements[3] = autre;
    QJsonObject sansObjet = elements[4].toObject();
    sansObjet.remove("objet");  // dropped
    elements[4] = sansObjet;
    json["elements"] = elements;
    lu = Pravik::lire(avecEntete(etrange, json));
    ASSERT_TRUE(lu) << lu.erreur().message.toStdString();
    // Only element 4 is lost, and it comes after element 3, so index 3 still refers to the same
    // object.
    EXPECT_EQ((*lu)->elements.size(), d->elements.size() - 1);
    EXPECT_TRUE((*lu)->elements[3].objet());
    EXPECT_TRUE((*lu)->images.contains(idJpeg));
    EXPECT_TRUE((*lu)->images.contains(QUuid()));
    // The three are the image saved with the drawing, the JPEG with its own UUID and the nil one.
    EXPECT_EQ((*lu)->images.size(), 3);  // not the one with braces
}

TEST(Paquet, CorruptAndInvalidPackagesFailWithAReason)
{
    const Enveloppe p = sauver(*dessinComplet());
    const auto sansDocument = [&] {
        auto e = *p.entrees();
        e.erase("document.json");
        return Enveloppe::dossier(e);
    }();
    // Returns a variant with one header key changed, or removed when the value is Undefined; the
    // base package is left as it was.
    const auto modifie = [&](const char* cle, QJsonValue valeur) {
        QJsonObject json = entete(p);
        if (valeur.isUndefined())
            json.remove(cle);
        else
            json[cle] = valeur;
        return avecEntete(p, json);
    };
    struct Cas { const char* nom; Enveloppe paquet; ErreurFichier::Code code; };
    // Three families of failure: a package without a usable header file, or with a size of zero or
    // less, is corrupt; unparsable JSON or a field that is absent or of the wrong kind is a data
    // error; an excessive size has its own code. The width of 4000000000 is beyond a 32-bit int
    // (at most 2147483647), so it must be judged before being narrowed.
    const Cas cas[] = {
        {"pas de document.json", sansDocument, ErreurFichier::Code::lectureCorrompue},
        {"fichier simple", Enveloppe::fichier("x"), ErreurFichier::Code::lectureCorrompue},
        {"dossier vide", Enveloppe::dossier({}), ErreurFichier::Code::lectureCorrompue},
        {"pas du JSON", [&] {
             auto e = *p.entrees();
             e.insert_or_assign("document.json", Enveloppe::fichier("{ pas du json"));
             return Enveloppe::dossier(e);
         }(), ErreurFichier::Code::lectureDonnees},
        {"fond inconnu", modifie("fond", "gris"), ErreurFichier::Code::lectureDonnees},
        {"largeur absente", modifie("largeur", QJsonValue::Undefined), ErreurFichier::Code::lectureDonnees},
        {"hauteur en texte", modifie("hauteur", "200"), ErreurFichier::Code::lectureDonnees},
        {"largeur nulle", modifie("largeur", 0), ErreurFichier::Code::lectureCorrompue},
        {"hauteur négative", modifie("hauteur", -5), ErreurFichier::Code::lectureCorrompue},
        {"taille absurde", modifie("largeur", 4000000000.0), ErreurFichier::Code::lectureTropGrande},
    };
    for (const Cas& c : cas) {
        const auto lu = Pravik::lire(c.paquet);
        ASSERT_FALSE(lu) << c.nom;
        EXPECT_EQ(lu.erreur().code, c.code) << c.nom;
        EXPECT_FALSE(lu.erreur().message.isEmpty());
    }
    const auto fond = Pravik::lire(modifie("fond", "gris"));
    EXPECT_TRUE(fond.erreur().message.contains("fond")) << fond.erreur().message.toStdString();
    // Sizes are the document's, in French number form, and the document is
    // named when its file name is given.
    const auto taille = Pravik::lire(modifie("largeur", 70000), {}, "plan à 100 %1.pravik");
    EXPECT_EQ(taille.erreur().message, QStringLiteral("Le document «\u00a0plan à 100 %1.pravik\u00a0» est trop grand pour être "
                                                      "ouvert\u00a0: 70\u202F000 × 200 pixels (au plus 65\u202F535 pixels "
                                                      "de côté et 268,4 millions de pixels)."));
    // Without a file name the message speaks of the document in general terms, and it quotes the
    // impossible height as stored.
    EXPECT_EQ(Pravik::lire(modifie("hauteur", -5)).erreur().message,
              QStringLiteral("Ce document Pravik annonce des dimensions impossibles (300 × -5)."));

    // Unlike a bad size, a scale of zero or less is not fatal: it is replaced by 1, where the
    // saved value was 2.
    for (double echelle : {0.0, -2.0}) {
        const auto lu = Pravik::lire(modifie("echelle", echelle));
        ASSERT_TRUE(lu);
        EXPECT_EQ((*lu)->echelle, 1);
    }
}

TEST(Paquet, UndecodableLayerFileIsWrittenBackUnchanged)
{
    const auto d = dessinComplet();
    const Enveloppe p = sauver(*d);
    const QString nom = texteUuid(d->elements[2].id()) + ".png";
    // Starts with the PNG signature but has no chunks after it, so the file is recognisable and
    // still cannot be decoded.
    const QByteArray abime = "\x89PNG\r\n\x1a\n tronqué";
    const auto lu = Pravik::lire(avecEntree(p, "calques", nom, Enveloppe::fichier(abime)));
    ASSERT_TRUE(lu);
    // The layer carries its unreadable bytes along, and saving writes those back instead of an
    // encoding of the empty layer, so opening and saving does not destroy the user's data.
    const Enveloppe resauve = sauver(**lu);
    EXPECT_EQ(*resauve.entrees()->at("calques").entrees()->at(nom).contenu(), abime);

    // Once painted on, the layer is saved as painted.
    auto calque = (*lu)->elements[2].calque();
    // A finished stroke gives the layer content of its own, so from then on the kept bytes must no
    // longer be written in its place.
    calque->debutTrait({5, 5}, 1, Pinceau{});
    calque->finTrait();
    const Enveloppe peint = sauver(**lu);
    EXPECT_NE(*peint.entrees()->at("calques").entrees()->at(nom).contenu(), abime);
}

TEST(Paquet, NonFiniteNumbersCannotBeSaved)
{
    Pravik d(10, 10, Fond::blanc, 1);
    // The infinite coordinate is refused when the object is turned into JSON, and that makes the
    // whole save fail rather than leaving the object out.
    d.elements.emplace_back(Objet::creer(Genre::ligne, {0, 0}, {qInf(), 1}, Teinte::noir(), 1, 1));
    const auto p = Pravik::paquet(d.instantane());
    ASSERT_FALSE(p);
    EXPECT_EQ(p.erreur().code, ErreurFichier::Code::ecritureInconnue);
}

// Layer files are encoded from the tiles row by row: across tile rows and
// columns, partial edge tiles included, each must hold exactly what the
// PNG of the whole layer holds.
TEST(Paquet, LayerFilesHoldTheWholeLayerRowByRow)
{
    // Tiles are 256 pixels a side. 1 × 1 is a single partial tile; 300 × 520 takes 2 columns and 3
    // rows with edges of 44 and 8 pixels; 512 × 257 fills 2 columns exactly and leaves a last row
    // of tiles 1 pixel high.
    for (const QSize taille : {QSize(1, 1), QSize(300, 520), QSize(512, 257)}) {
        SCOPED_TRACE(taille.width());
        Pravik d(taille.width(), taille.height(), Fond::transparent, 1);
        const auto calque = CalquePeinture::creer(QUuid::createUuid(), taille.width(), taille.height(),
                                                  bruit(taille.width(), taille.height(), 3));
        d.elements.emplace_back(calque);
        // Kept in a local because the file pointer below points into this package.
        const Enveloppe p = sauver(d);
        const auto* fichier = p.entrees()->at("calques").entrees()->at(texteUuid(calque->id()) + ".png").contenu();
        ASSERT_TRUE(fichier);
        // Compares the encoded bytes, not just the pixels: encoding from tiles must give the very
        // file that encoding the whole image gives.
        EXPECT_EQ(*fichier, *CodecImage::png(calque->image()));
    }
}

namespace {

// Every value a premultiplied pixel can hold, over and over.
QImage toutesLesValeurs(int largeur, int hauteur)
{
    QImage image = contexteBitmap(largeur, hauteur);
    for (int y = 0; y < hauteur; ++y)
        for (int x = 0; x < largeur; ++x) {
            // Here c runs through 0..255 while a moves up by one every 256 pixels, so a full cycle
            // takes 65536 pixels. Taking the minimum with a keeps the colours premultiplied: for k
            // = 25800, a = 100 and c = 200, giving red 100, green 55, blue 50, alpha 100.
            const int k = y * largeur + x, a = k / 256 % 256, c = k % 256;
            ecrirePixel(image, x, y, {std::uint8_t(std::min(a, c)), std::uint8_t(std::min(a, 255 - c)),
                                      std::uint8_t(a / 2), std::uint8_t(a)});
        }
    return image;
}

}  // namespace

// Layer files are read a row at a time straight into the tiles: across tile
// rows and columns, partial edge tiles included, every premultiplied value
// must come back exactly as it was saved.
TEST(Paquet, LayersOpenExactlyAsSaved)
{
    for (const QSize taille : {QSize(1, 1), QSize(300, 520), QSize(512, 257)}) {
        SCOPED_TRACE(taille.width());
        Pravik d(taille.width(), taille.height(), Fond::transparent, 1);
        const QImage original = toutesLesValeurs(taille.width(), taille.height());
        d.elements.emplace_back(CalquePeinture::creer(QUuid::createUuid(), taille.width(), taille.height(), original));
        const auto lu = Pravik::lire(sauver(d));
        ASSERT_TRUE(lu) << lu.erreur().message.toStdString();
        // Exact equality rules out any trip through unpremultiplied colours that rounds, which
        // would show first at low alpha.
        EXPECT_EQ((*lu)->elements[0].calque()->image(), original);
    }
}

TEST(Paquet, SavedToDiskAndOpenedAgain)
{
    QTemporaryDir tmp;
    // The temporary folder and its content are deleted when tmp goes out of scope.
    const QString chemin = tmp.filePath("dessin.pravik");
    const auto d = dessinComplet();
    ASSERT_TRUE(sauver(*d).ecrire(chemin));
    const auto disque = Enveloppe::lire(chemin);
    ASSERT_TRUE(disque);
    const auto lu = Pravik::lire(disque->enveloppe);
    ASSERT_TRUE(lu);
    // The count is enough here: the content is compared in the in-memory round trip, and this test
    // adds the passage through the disk.
    EXPECT_EQ((*lu)->elements.size(), d->elements.size());
}

namespace {

// A package written by hand: `calques` paint layers (layer i named by the
// UUID whose first field is i + 1, its file in `fichiers` when given),
// `objets` lines, and the bitmaps of `images`.
Enveloppe paquetBrut(int largeur, int hauteur, int calques, Enveloppe::Entrees fichiers = {}, int objets = 0,
                     Enveloppe::Entrees images = {})
{
    // Going around the saving code allows packages it would not produce, such as layers that are
    // declared but have no file.
    QJsonArray elements;
    // Numbering from 1 keeps the first layer from getting the nil UUID, and the fixed ids let
    // callers compute file names in advance. The records hold no name, opacity or visibility, so
    // the defaults apply.
    for (int i = 0; i < calques; ++i)
        elements.append(QJsonObject{{"type", "peinture"}, {"id", texteUuid(QUuid(uint(i + 1), 0, 0, 0, 0, 0, 0, 0, 0, 0, 0))}});
    for (int i = 0; i < objets; ++i)
        elements.append(QJsonObject{{"type", "objet"},
                                    {"id", texteUuid(QUuid::createUuid())},
                                    {"objet", *Objet::creer(Genre::ligne, {0, 0}, {5, 5}, Teinte::noir(), 1, 1).versJson()}});
    const QJsonObject entete{{"version", 1}, {"largeur", largeur}, {"hauteur", hauteur}, {"fond", "blanc"},
                             {"echelle", 1}, {"elements", elements}};
    return Enveloppe::dossier({{"document.json", Enveloppe::fichier(QJsonDocument(entete).toJson())},
                               {"calques", Enveloppe::dossier(std::move(fichiers))},
                               {"images", Enveloppe::dossier(std::move(images))}});
}

// A package of `nombre` records that are not even records: only counting
// them before any is read can refuse it as too large.
Enveloppe paquetDeVides(int nombre)
{
    // Starts from a valid empty package and swaps the element list, so the number of records is
    // the only thing that can make it too large.
    Enveloppe paquet = paquetBrut(16, 16, 0);
    QJsonObject entete = QJsonDocument::fromJson(*paquet.entrees()->at("document.json").contenu()).object();
    QJsonArray vides;
    for (int i = 0; i < nombre; ++i)
        vides.append(QJsonObject{});
    entete["elements"] = vides;
    auto entrees = *paquet.entrees();
    entrees.insert_or_assign("document.json", Enveloppe::fichier(QJsonDocument(entete).toJson()));
    return Enveloppe::dossier(std::move(entrees));
}

// One flat colour compresses to very little, so the file is small in bytes while its pixel count
// is large.
QByteArray pngUni(int largeur, int hauteur)
{
    QImage image(largeur, hauteur, QImage::Format_ARGB32);
    image.fill(Qt::red);
    return *CodecImage::png(image);
}

}  // namespace

TEST(Paquet, TheWorkOfOpeningIsBoundedBeforeAnythingIsMade)
{
    // A layer file is decoded no larger than its drawing: one far larger is
    // kept as unreadable bytes, the layer empty.
    const QByteArray geant = pngUni(2048, 2048);
    // Must match the id that paquetBrut gives its first layer, or the file would not be tied to
    // it.
    const QString premier = texteUuid(QUuid(1u, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0)) + ".png";
    const auto lu = Pravik::lire(paquetBrut(64, 64, 1, {{premier, Enveloppe::fichier(geant)}}));
    ASSERT_TRUE(lu) << lu.erreur().message.toStdString();
    const auto calque = (*lu)->elements[0].calque();
    EXPECT_EQ(lirePixel(calque->image(), 5, 5), Pixel{});
    // The original bytes are kept unchanged, so a later save can write them back.
    EXPECT_EQ(calque->octetsIllisibles(), geant);

    struct Cas {
        const char* nom;
        Enveloppe paquet;
        LimitesDecodage limites;
        bool ouvert;
    };
    // Sets the total pixel budget alone; the other limits keep their defaults.
    const auto enTout = [](std::int64_t pixels) { return LimitesDecodage{.pixelsEnTout = pixels}; };
    // Limits are inclusive. 4 << 20 is 4194304 pixels, exactly four layers of 1024², even with no
    // file behind them. A 64² layer counts as a full 256² tile, 65536 pixels, so 64 of them reach
    // the same total and the 65th exceeds it. Images share the budget: one of 1024² fills 1 << 20
    // alone, and the 256² layer tips it over. For the element count, layers and objects add up: 2
    // + 8 = 10 passes, 2 + 9 does not.
    const Cas cas[] = {
        {"4 calques de 1024², au plus 4 Mpx", paquetBrut(1024, 1024, 4), enTout(4 << 20), true},
        {"5 calques de 1024², au plus 4 Mpx", paquetBrut(1024, 1024, 5), enTout(4 << 20), false},
        // A small drawing's layer still takes a whole tile of bookkeeping.
        {"64 calques de 64², au plus 4 Mpx", paquetBrut(64, 64, 64), enTout(4 << 20), true},
        {"65 calques de 64², au plus 4 Mpx", paquetBrut(64, 64, 65), enTout(4 << 20), false},
        {"20 000 calques de 64²", paquetBrut(64, 64, 20000), {}, false},
        {"une image de 1024² en plus", paquetBrut(256, 256, 1, {}, 0,
                                                  {{texteUuid(QUuid::createUuid()) + ".png",
                                                    Enveloppe::fichier(pngUni(1024, 1024))}}),
         enTout(1 << 20), false},
        {"10 éléments, au plus 10", paquetBrut(16, 16, 2, {}, 8), {.elementsMax = 10}, true},
        {"11 éléments, au plus 10", paquetBrut(16, 16, 2, {}, 9), {.elementsMax = 10}, false},
        {"100 000 enregistrements, aucun lisible", paquetDeVides(100000), {}, false},
    };
    for (const Cas& c : cas) {
        const auto r = Pravik::lire(c.paquet, c.limites);
        EXPECT_EQ(bool(r), c.ouvert) << c.nom;
        // All refusals share one code and one opening phrase, whichever limit was hit.
        if (!r) {
            EXPECT_EQ(r.erreur().code, ErreurFichier::Code::lectureTropGrande) << c.nom;
            EXPECT_TRUE(r.erreur().message.startsWith("Ce document Pravik est trop volumineux")) << c.nom;
        }
    }
}

namespace {

// Encodes with Qt's own writer, which gives PNG files laid out differently from the engine's.
QByteArray pngQt(const QImage& image)
{
    QBuffer tampon;
    tampon.open(QIODevice::WriteOnly);
    QImageWriter(&tampon, "png").write(image);
    return tampon.data();
}

// The PNG with one byte of its last image chunk changed: the chunks before
// it read well, that one fails its checksum.
QByteArray abimeALaFin(QByteArray png)
{
    // The chunk type takes 4 bytes, so offset 8 lands on the fifth byte of the chunk's data. XOR
    // with a non-zero value is certain to change it, and the checksum no longer matches. The array
    // is taken by value, so the caller's copy stays intact.
    const qsizetype dernier = png.lastIndexOf("IDAT");
    png[dernier + 8] = char(png[dernier + 8] ^ 0x5a);
    return png;
}

}  // namespace

// A layer file in any other form than the engine writes opens as its picture
// decoded whole (converted to the drawing's colours, scaled to its size); a
// damaged one leaves the layer empty and its bytes kept, even when the
// reading into tiles got part way through it. The layers around it, read
// into their tiles meanwhile, open whole.
TEST(Paquet, LayerFilesOfOtherFormsOpenAsTheirPicture)
{
    // Larger than one tile both ways, with partial tiles 44 pixels wide and 14 high, so reading
    // crosses tile edges.
    constexpr int L = 300, H = 270;
    const QImage dessin = bruit(L, H, 5);
    QImage sansProfil = dessin;
    sansProfil.setColorSpace(QColorSpace());
    QBuffer jpeg;
    jpeg.open(QIODevice::WriteOnly);
    QImageWriter(&jpeg, "jpeg").write(dessin);
    const QByteArray engine = *CodecImage::png(dessin);
    // With at least three image chunks, damage to the last one strikes after earlier rows have
    // already been decoded.
    ASSERT_GT(engine.count("IDAT"), 2);
    struct Cas {
        const char* nom;
        QByteArray octets;
    };
    const Cas cas[] = {
        {"écrit par Qt, avec filtres", pngQt(dessin)},
        {"en sRGB", pngQt(dessin.convertedToColorSpace(QColorSpace::SRgb))},
        {"sans profil", pngQt(sansProfil)},
        {"16 bits", pngQt(dessin.convertToFormat(QImage::Format_RGBA64))},
        {"sans alpha", pngQt(dessin.convertToFormat(QImage::Format_RGB32))},
        {"d'une autre taille", *CodecImage::png(bruit(150, 100, 6))},
        {"JPEG", jpeg.data()},
        {"abîmé vers la fin", abimeALaFin(engine)},
    };
    // Builds the same names as paquetBrut, whose layers are numbered from 1.
    const auto nom = [](uint i) { return texteUuid(QUuid(i, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0)) + ".png"; };
    const QImage voisin = bruit(L, H, 7);
    const QByteArray fichierVoisin = *CodecImage::png(voisin);
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        // The layer under test sits between two intact ones, so a fault that spills over into a
        // neighbour's tiles shows up.
        const auto lu = Pravik::lire(paquetBrut(L, H, 3, {{nom(1), Enveloppe::fichier(fichierVoisin)},
                                                          {nom(2), Enveloppe::fichier(c.octets)},
                                                          {nom(3), Enveloppe::fichier(fichierVoisin)}}));
        ASSERT_TRUE(lu) << lu.erreur().message.toStdString();
        const auto calque = (*lu)->elements[1].calque();
        const auto image = CodecImage::image(c.octets);
        // The expected layer comes from decoding the whole file at once and letting creer fit it
        // to the sheet. Comparing with the source drawing would not work, since JPEG and the
        // colour conversions lose precision. For the damaged file the decoding fails and nullopt
        // gives the empty layer.
        const auto attendu = CalquePeinture::creer(QUuid(), L, H, image ? std::optional(*image) : std::nullopt);
        EXPECT_EQ(calque->image(), attendu->image());
        // Bytes are kept exactly when the file could not be decoded; a readable file in another
        // form leaves none behind.
        EXPECT_EQ(calque->octetsIllisibles().has_value(), !image);
        for (const std::size_t autre : {0, 2})
            EXPECT_EQ((*lu)->elements[autre].calque()->image(), CalquePeinture::creer(QUuid(), L, H, voisin)->image());
    }
}

// Opens the package with 1 GiB of address space more than the process
// already maps, and ends the process: 0 when the opening failed for memory.
[[noreturn]] void ouvrirAvecPeuDeMemoire(const Enveloppe& paquet)
{
    // The first field of statm is the total mapped size in pages, so multiplying by the page size
    // gives bytes. Measuring first makes the allowance independent of what the process has already
    // loaded.
    QFile statm("/proc/self/statm");
    statm.open(QIODevice::ReadOnly);
    const rlim_t deja = rlim_t(statm.readAll().split(' ').first().toLongLong()) * rlim_t(::getpagesize());
    // Soft and hard limits are both set, so an ordinary process cannot raise the limit again. This
    // must therefore run in a child process.
    const rlimit limite{deja + (rlim_t(1) << 30), deja + (rlim_t(1) << 30)};
    ::setrlimit(RLIMIT_AS, &limite);
    // The pixel budget is raised to 2^40 because going over it gives the same error code as
    // running out of memory. With the default, the test could pass without an allocation having
    // failed.
    const auto lu = Pravik::lire(paquet, {.pixelsEnTout = std::int64_t(1) << 40});
    // Leaves at once, without running destructors or exit handlers while memory is scarce. The
    // status is 0 only for the expected error; a successful opening or another error gives 1.
    std::_Exit(!lu && lu.erreur().code == ErreurFichier::Code::lectureTropGrande ? 0 : 1);
}

TEST(Paquet, RunningOutOfMemoryFailsTheOpeningOnly)
{
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "the sanitizers reserve more address space than the limit leaves";
#else
    // Eight layers of 8192² need 2 GiB, whether empty or read from files.
    const Enveloppe vides = paquetBrut(8192, 8192, 8);
    // EXPECT_EXIT runs the call in a child process and checks its exit status, so the
    // address-space limit does not affect this process or later tests.
    EXPECT_EXIT(ouvrirAvecPeuDeMemoire(vides), ::testing::ExitedWithCode(0), "");
    // Rows are supplied one at a time by the callback, so this process does not have to hold the
    // 256 MiB picture. All four channels are set to 200, a valid premultiplied value that
    // compresses well.
    const auto uni = ecrirePng({8192, 8192, espaceTravail().iccProfile(), [](int, uchar* rgba) {
                                    std::fill_n(rgba, 8192 * 4, uchar(200));
                                    return true;
                                }},
                               CompressionPng::rapide);
    ASSERT_TRUE(uni);
    Enveloppe::Entrees fichiers;
    // All eight layers get the same encoded file under their own names, which makes the decoding
    // path allocate as much as the empty layers do.
    for (unsigned i = 0; i < 8; ++i)
        fichiers.emplace(texteUuid(QUuid(i + 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0)) + ".png", Enveloppe::fichier(*uni));
    const Enveloppe lus = paquetBrut(8192, 8192, 8, fichiers);
    EXPECT_EXIT(ouvrirAvecPeuDeMemoire(lus), ::testing::ExitedWithCode(0), "");
#endif
}

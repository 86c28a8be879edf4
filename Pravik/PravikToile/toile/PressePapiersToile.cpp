/*
 * Puts the chosen objects on the clipboard in up to two forms and pastes them back as new
 * elements. A copy gathers the objects, encodes the pictures they use and serialises both, then
 * adds a drawn image of the group when one can be made. A paste reads the record alone, inserts
 * the objects one by one under fresh identifiers, then registers a single undo step before it
 * refreshes layers, tool and selection. The record is checked before the drawing is touched, so a
 * refused paste changes nothing.
 */
#include "Pravik/PravikToile/toile/PressePapiersToile.h"

#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <algorithm>
#include <new>
#include <set>

#include "engine/fichiers/CodecImage.h"
#include "engine/json/Json.h"
#include "Pravik/PravikToile/outils/Atelier.h"
#include "engine/raster/Raster.h"
#include "engine/rendu/Bornes.h"
#include "engine/rendu/Rendu.h"
#include "Pravik/PravikToile/toile/PaquetObjets.h"
#include "Pravik/PravikToile/gestes/ManiementNumero.h"
#include "Pravik/PravikToile/toile/VueToile.h"

namespace pravik {

using moteur::Objet;
using moteur::Rectangle;

namespace {

// A paste over the objects it was copied from lands this far right and down.
constexpr double decalageCollage = 20;

}  // namespace

PressePapiersToile::PressePapiersToile(VueToile& vue) : vue_(vue) {}

bool PressePapiersToile::copier()
{
    const moteur::Pravik& pravik = vue_.pravik();
    PaquetObjets paquet;
    for (const QUuid& id : vue_.edition().idsSelection())
        if (auto objet = pravik.objet(id))
            paquet.objets.push_back(std::move(*objet));
    if (paquet.objets.empty())
        return false;
    for (const Objet& o : paquet.objets) {
        if (!o.image || !pravik.images.contains(*o.image))
            continue;
        const QString cle = moteur::texteUuid(*o.image);
        // Several objects may show the same picture; it is encoded once.
        if (paquet.images.contains(cle))
            continue;
        if (auto png = moteur::CodecImage::png(pravik.images.value(*o.image)))
            paquet.images.insert(cle, *png);
    }
    // One object that cannot be written cancels the copy. The clipboard is set only at the end, so
    // it keeps its former contents then.
    const auto json = paquet.versJson();
    if (!json)
        return false;
    // The clipboard takes ownership of this object in setMimeData, so it is not deleted here.
    auto* donnees = new QMimeData;
    donnees->setData(PaquetObjets::typeObjets(), *json);
    if (const auto image = imageDeLaSelection(paquet.objets))
        if (auto png = moteur::CodecImage::png(*image))
            donnees->setData(QStringLiteral("image/png"), *png);
    QApplication::clipboard()->setMimeData(donnees);
    return true;
}

std::optional<QImage> PressePapiersToile::imageDeLaSelection(const std::vector<Objet>& objets) const
{
    Rectangle union_ = Rectangle::nul();
    for (const Objet& o : objets)
        union_ = union_.reunion(moteur::Rendu::zone(o));
    union_ = union_.entier();
    if (union_.estNul() || union_.largeur < 1 || union_.hauteur < 1)
        return std::nullopt;
    // Objects spread far apart would need a picture too large to make: the
    // record alone goes to the clipboard then.
    if (moteur::LimitesDecodage().refuser(std::int64_t(union_.largeur), std::int64_t(union_.hauteur)))
        return std::nullopt;
    // A size within the limits can still fail to allocate; the copy then goes on without the PNG.
    try {
        QImage image = moteur::contexteBitmap(std::int64_t(union_.largeur), std::int64_t(union_.hauteur));
        moteur::Peintre peintre(image);
        // Brings the corner with the smallest x and y to the origin: objects spanning x 100 to 160
        // and y 40 to 70 are drawn into a picture of 60 by 30.
        peintre.translater(-union_.minX(), -union_.minY());
        moteur::Rendu::tracer(objets, peintre, vue_.pravik().ressources());
        return image;
    } catch (const std::bad_alloc&) {
        return std::nullopt;
    }
}

bool PressePapiersToile::coller()
{
    moteur::Pravik& pravik = vue_.pravik();
    const QMimeData* donnees = QApplication::clipboard()->mimeData();
    if (!donnees || !donnees->hasFormat(PaquetObjets::typeObjets()))
        return false;
    auto paquet = PaquetObjets::depuisJson(donnees->data(PaquetObjets::typeObjets()));
    if (!paquet || paquet->objets.empty())
        return false;
    // Taken before the first insertion, because the undo step needs the list without the pasted
    // objects.
    auto avant = pravik.elements;

    // Pasted over the very objects it was copied from, the paste is offset so
    // that it shows.
    std::set<std::tuple<double, double, double, double>> bornes;
    const auto cle = [](const Rectangle& r) { return std::tuple(r.x, r.y, r.largeur, r.hauteur); };
    for (const Objet& o : pravik.objets())
        bornes.insert(cle(moteur::Rendu::zoneBrute(o)));
    // A single object with exactly equal bounds is enough, and it shifts the whole group, which
    // keeps the objects' places relative to each other.
    const bool decaler = std::any_of(paquet->objets.begin(), paquet->objets.end(), [&](const Objet& o) {
        return bornes.count(cle(moteur::Rendu::zoneBrute(o))) > 0;
    });

    QList<QUuid> nouveaux;
    for (Objet o : paquet->objets) {
        o.id = QUuid::createUuid();
        // The y axis points up, so the negative value moves down. The shift starts from the copied
        // position: an anchor at (100, 100) lands at (120, 80).
        if (decaler)
            o.deplacer(decalageCollage, -decalageCollage);
        if (o.image) {
            const auto octets = paquet->images.constFind(moteur::texteUuid(*o.image));
            // If the record holds no picture for the object, or it does not decode, the object
            // keeps the image identifier it was copied with.
            if (octets != paquet->images.constEnd()) {
                if (auto image = moteur::CodecImage::image(*octets)) {
                    const QUuid idImage = QUuid::createUuid();
                    pravik.images.insert(idImage, *image);
                    o.image = idImage;
                }
            }
        }
        // Asked for inside the loop, when the objects pasted before this one are already in the
        // drawing.
        if (o.genre == moteur::Genre::numero)
            o.numero = ManiementNumero::numeroSuivant(pravik);
        // The index is worked out again for each object, since the previous insertion lengthened
        // the list.
        pravik.elements.insert(pravik.elements.begin() + std::ptrdiff_t(pravik.indexPourAjouter(o)),
                                moteur::Element(o));
        nouveaux.push_back(o.id);
    }
    vue_.historique().enregistrerAnnulation(QStringLiteral("Coller"), std::move(avant), {});
    vue_.objets().synchroniserCalques();
    vue_.objets().rafraichirEffets();
    vue_.atelier().choisirOutil(Outil::selection);
    vue_.edition().definirIdsSelection(nouveaux);
    vue_.edition().mettreAJourSelection();
    vue_.historique().appelerSurModification();
    return true;
}

}  // namespace pravik

// The .pravik package (NomsPaquet.h) made from a drawing and read into one.
#include <QFileInfo>
#include <QJsonArray>
#include <algorithm>
#include <new>
#include <set>

#include "engine/fichiers/CodecImage.h"
#include "engine/fichiers/LecteurPng.h"
#include "engine/modele/Pravik.h"
#include "engine/paquet/NomsPaquet.h"
#include "engine/paquet/OuverturePaquet.h"
#include "engine/socle/Parallele.h"
#include "engine/raster/Raster.h"

namespace moteur {

namespace {

const QString typePeinture = QStringLiteral("peinture");
const QString typeObjet = QStringLiteral("objet");

// How the messages name the document: by its file name when the caller
// gives it.
struct Designation {
    QString nom;
    QString sujet() const
    {
        return nom.isEmpty() ? QStringLiteral("Ce document Pravik") : QStringLiteral("Le document «\u00a0%1\u00a0»").arg(nom);
    }
    QString complement() const
    {
        return nom.isEmpty() ? QStringLiteral("ce document") : QStringLiteral("le document «\u00a0%1\u00a0»").arg(nom);
    }

    ErreurFichier erreur(ErreurFichier::Code code, const QString& texte, const QString& raison) const
    {
        return {code, texte.arg(sujet(), raison)};
    }
    ErreurFichier corrompu(const QString& raison) const
    {
        return erreur(ErreurFichier::Code::lectureCorrompue, QStringLiteral("%1 est endommagé\u00a0: %2."), raison);
    }
    ErreurFichier memoireEpuisee() const
    {
        return {ErreurFichier::Code::lectureTropGrande, QStringLiteral("La mémoire manque pour ouvrir %1.").arg(complement())};
    }
    ErreurFichier tropVolumineux(const QString& raison) const
    {
        return erreur(ErreurFichier::Code::lectureTropGrande,
                      QStringLiteral("%1 est trop volumineux pour être ouvert\u00a0: %2."), raison);
    }
};

const Enveloppe::Entrees& entreesDe(const Enveloppe::Entrees& paquet, const QString& nom)
{
    static const Enveloppe::Entrees vide;
    const auto it = paquet.find(nom);
    if (it == paquet.end() || !it->second.entrees())
        return vide;
    return *it->second.entrees();
}

// What a paint layer of the drawing holds in memory, whatever its file: the
// drawing's size in whole tiles.
std::int64_t pixelsDuCalque(std::int64_t largeur, std::int64_t hauteur)
{
    const auto tuiles = [](std::int64_t cote) { return (cote + CalquePeinture::cote - 1) / CalquePeinture::cote; };
    return tuiles(largeur) * tuiles(hauteur) * CalquePeinture::cote * CalquePeinture::cote;
}

// A layer's rows read straight from its tiles, for its file: the layer is
// never copied whole, which for a large drawing would add its full size to
// the memory and the time a save takes.
LignesPng lignesDuCalque(CalquePeinture& calque)
{
    const int W = int(calque.largeur()), H = int(calque.hauteur());
    if (W == 0 || H == 0)
        return lignesDe(calque.image());
    auto morceaux = std::make_shared<const std::vector<CalquePeinture::Morceau>>(calque.morceaux());
    const int colonnes = (W + CalquePeinture::cote - 1) / CalquePeinture::cote;
    return {W, H, espaceTravail().iccProfile(), [=](int ligne, uchar* rgba) {
                // File rows run top down, drawing rows bottom up.
                const int y = H - 1 - ligne;
                const auto premier = std::size_t(y / CalquePeinture::cote) * std::size_t(colonnes);
                for (std::size_t c = premier; c < premier + std::size_t(colonnes); ++c) {
                    const auto& [tuile, rect] = (*morceaux)[c];
                    const int x = int(rect.x), rangee = tuile.height() - 1 - (y - int(rect.y));
                    versRgba(tuile.constScanLine(rangee), std::min(tuile.width(), W - x), rgba + std::size_t(x) * 4);
                }
                return true;
            }};
}

// A file to decode and the limits it is decoded under. A paint layer's file
// names its layer, which it is read straight into where it can be.
struct AFaire {
    const QByteArray* octets;
    LimitesDecodage limites;
    std::optional<QUuid> calque;
};

// A file decoded: a layer read into its tiles, or else the picture decoded
// whole; neither where it does not decode.
struct Decode {
    CalquePtr calque;
    std::optional<QImage> image;
};

// A file decoded a step at a time, so that the files of a package share
// the cores however many they are. A layer file is read straight into the
// layer's tiles, a row of tiles per step, so that no picture of the whole
// layer is ever held. Any other file, and a layer file of another form than
// the engine writes or found damaged part way, is decoded whole in one step.
class Decodage {
public:
    Decodage(const AFaire& fichier, std::int64_t largeur, std::int64_t hauteur) : fichier_(fichier)
    {
        if (!fichier.calque)
            return;
        chargement_.emplace(*fichier.calque, largeur, hauteur);
        // Memory running out is told to libpng as a refused row, and thrown
        // again once it has let go: no exception may cross its frames.
        lecture_.emplace(*fichier.octets,
                         LignesPng{int(largeur), int(hauteur), espaceTravail().iccProfile(), [this](int y, uchar* rgba) {
                             try {
                                 chargement_->ligne(y, rgba);
                                 return true;
                             } catch (const std::bad_alloc&) {
                                 memoireEpuisee_ = true;
                                 return false;
                             }
                         }});
    }
    Decodage(const Decodage&) = delete;
    Decodage& operator=(const Decodage&) = delete;

    // The next step; whether steps are left.
    bool avancer()
    {
        if (lecture_) {
            // File rows run top down, tile rows bottom up: the first step
            // ends at the top row of tiles' bottom.
            const int hauteur = int(chargement_->calque()->hauteur()), lues = lecture_->lignesLues();
            const auto etat = lecture_->lire(lues == 0 ? (hauteur - 1) % CalquePeinture::cote + 1 : CalquePeinture::cote);
            if (memoireEpuisee_)
                throw std::bad_alloc();
            if (etat == LecturePng::Etat::enCours)
                return true;
            if (etat == LecturePng::Etat::finie)
                resultat_.calque = chargement_->calque();
            // The tiles of a layer read in part go before its picture is
            // decoded whole.
            lecture_.reset();
            chargement_.reset();
            if (resultat_.calque)
                return false;
        }
        if (auto image = CodecImage::image(*fichier_.octets, fichier_.limites))
            resultat_.image = std::move(*image);
        return false;
    }

    Decode& resultat() { return resultat_; }

private:
    const AFaire& fichier_;
    std::optional<CalquePeinture::Chargement> chargement_;
    std::optional<LecturePng> lecture_;
    bool memoireEpuisee_ = false;
    Decode resultat_;
};

// Each file decoded, all side by side, layer files into layers of the
// drawing's size where they can be.
std::vector<Decode> decoderFichiers(const std::vector<AFaire>& fichiers, std::int64_t largeur, std::int64_t hauteur)
{
    std::vector<std::unique_ptr<Decodage>> decodages;
    for (const AFaire& f : fichiers)
        decodages.push_back(std::make_unique<Decodage>(f, largeur, hauteur));
    entrelacer(int(decodages.size()), [&](int i) { return decodages[std::size_t(i)]->avancer(); });
    std::vector<Decode> decodes;
    for (const auto& d : decodages)
        decodes.push_back(std::move(d->resultat()));
    return decodes;
}

// Qt's own allocations (a tile cut from a decoded layer) give null images
// when memory runs out, where ours throw.
bool tuilesAllouees(const CalquePeinture& calque)
{
    const auto& tuiles = calque.tuiles();
    return std::none_of(tuiles.begin(), tuiles.end(), [](const Tuile& t) { return t.ctx.isNull(); });
}

// What the header tells of the files to decode, checked against the limits.
ResultatFichier<OuverturePaquet::Plan> planifier(const Enveloppe& paquet, const LimitesDecodage& limites,
                                                 const Designation& designation);

}  // namespace

// The header of a package checked, and its files in the order they are
// decoded: layer files in stack order, then bitmaps.
struct OuverturePaquet::Plan {
    EnTete entete;
    std::vector<AFaire> fichiers;
    std::vector<std::optional<std::size_t>> fichierDuCalque;  // by element
    std::vector<std::pair<QUuid, std::size_t>> fichierDuBitmap;
};

namespace {

ResultatFichier<OuverturePaquet::Plan> planifier(const Enveloppe& paquet, const LimitesDecodage& limites,
                                                 const Designation& designation)
{
    const auto* entrees = paquet.entrees();
    if (!entrees || entrees->empty())
        return designation.corrompu(QStringLiteral("ce n’est pas un dossier de document"));
    const auto document = entrees->find(nomsPaquet::document);
    if (document == entrees->end() || !document->second.contenu())
        return designation.corrompu(QStringLiteral("«\u00a0document.json\u00a0» manque"));
    const auto illisible = [&](const ErreurJson& erreur) {
        return designation.erreur(ErreurFichier::Code::lectureDonnees, QStringLiteral("%1 est illisible\u00a0: %2."),
                                  erreur.texte());
    };
    const auto racine = EnTete::racineJson(*document->second.contenu());
    if (!racine)
        return illisible(racine.erreur());
    // Sizes and counts come from the file: the whole work of opening it is
    // bounded before any record is built or any pixel allocated.
    if (const std::int64_t nombre = racine->value(QStringLiteral("elements")).toArray().size();
        nombre > limites.elementsMax)
        return designation.tropVolumineux(
            QStringLiteral("%1 éléments (au plus %2)").arg(enFrancais(nombre), enFrancais(limites.elementsMax)));
    auto entete = EnTete::depuisJson(*racine);
    if (!entete)
        return illisible(entete.erreur());
    OuverturePaquet::Plan plan{std::move(*entete), {}, {}, {}};
    const EnTete& t = plan.entete;
    if (const auto refus = limites.refuserDocument(t.largeur, t.hauteur, designation.sujet()))
        return *refus;

    // A layer file is decoded no larger than the drawing it goes into.
    LimitesDecodage limitesCalque;
    limitesCalque.coteMax = int(std::max(t.largeur, t.hauteur));
    limitesCalque.pixelsMax = t.largeur * t.hauteur;
    const auto& calques = entreesDe(*entrees, nomsPaquet::calques);
    std::int64_t pixels = 0;
    for (const ElementFichier& f : t.elements) {
        const bool peinture = f.type == typePeinture;
        const auto it = peinture ? calques.find(texteUuid(f.id) + ".png") : calques.end();
        plan.fichierDuCalque.push_back(it != calques.end() && it->second.contenu()
                                           ? std::optional(plan.fichiers.size()) : std::nullopt);
        if (plan.fichierDuCalque.back())
            plan.fichiers.push_back({it->second.contenu(), limitesCalque, f.id});
        if (peinture)
            pixels += pixelsDuCalque(t.largeur, t.hauteur);
    }
    for (const auto& [nom, entree] : entreesDe(*entrees, nomsPaquet::images)) {
        const auto id = uuidDepuis(QFileInfo(nom).completeBaseName());
        const auto taille = id && entree.contenu() ? CodecImage::taille(*entree.contenu()) : std::nullopt;
        if (!taille || limites.refuser(taille->width(), taille->height()))
            continue;
        // Decoded no larger than its header announces.
        LimitesDecodage limitesBitmap = limites;
        limitesBitmap.pixelsMax = std::int64_t(taille->width()) * taille->height();
        pixels += limitesBitmap.pixelsMax;
        plan.fichierDuBitmap.emplace_back(*id, plan.fichiers.size());
        plan.fichiers.push_back({entree.contenu(), limitesBitmap, std::nullopt});
    }
    if (pixels > limites.pixelsEnTout)
        return designation.tropVolumineux(QStringLiteral("ses calques et ses images occuperaient %1 millions de pixels "
                                                     "(au plus %2 millions)")
                                          .arg(millionsEnFrancais(pixels), millionsEnFrancais(limites.pixelsEnTout)));
    return plan;
}

// The preview a package stores, when it is one: never larger than the
// preview a save makes, whatever its file announces.
std::optional<QImage> apercuDe(const Enveloppe& paquet)
{
    constexpr int coteApercu = 512;
    const auto it = paquet.entrees()->find(nomsPaquet::apercu);
    if (it == paquet.entrees()->end() || !it->second.contenu())
        return std::nullopt;
    const QByteArray& octets = *it->second.contenu();
    const auto taille = CodecImage::taille(octets);
    if (!taille || taille->isEmpty() || std::max(taille->width(), taille->height()) > coteApercu)
        return std::nullopt;
    LimitesDecodage limites;
    limites.coteMax = coteApercu;
    limites.pixelsMax = std::int64_t(coteApercu) * coteApercu;
    auto image = CodecImage::image(octets, limites);
    return image ? std::optional(std::move(*image)) : std::nullopt;
}

}  // namespace

std::shared_ptr<const Pravik> Pravik::copieFigee() const
{
    auto copie = std::make_shared<Pravik>(largeur_, hauteur_, fond, echelle);
    copie->images = images;
    copie->elements.reserve(elements.size());
    for (const Element& e : elements) {
        if (const CalquePtr calque = e.calque())
            copie->elements.emplace_back(calque->copie());
        else
            copie->elements.push_back(e);
    }
    return copie;
}

Instantane Pravik::instantane() const
{
    Instantane s{{1, largeur_, hauteur_, fond, echelle, {}}, copieFigee()};
    for (const Element& e : elements) {
        if (const CalquePtr calque = e.calque())
            s.entete.elements.push_back({typePeinture, calque->id(),
                                         calque->nom().isEmpty() ? std::nullopt : std::optional(calque->nom()),
                                         calque->opacite(), calque->visible(), std::nullopt});
        else
            s.entete.elements.push_back({typeObjet, e.id(), std::nullopt, std::nullopt, std::nullopt, *e.objet()});
    }
    return s;
}

QImage Instantane::apercu() const
{
    const double W = double(dessin->largeur()), H = double(dessin->hauteur());
    const double s = std::min(1.0, 512.0 / std::max(W, H));
    return dessin->aplatir(QSize(std::max(1, int(W * s)), std::max(1, int(H * s))));
}

ResultatFichier<Enveloppe> Pravik::paquet(const Instantane& s)
{
    const auto json = s.entete.versJson();
    if (!json)
        return ErreurFichier{ErreurFichier::Code::ecritureInconnue,
                             QStringLiteral("Le document ne peut pas être enregistré\u00a0: %1.").arg(json.erreur().texte())};
    // Layers whose file could not be decoded when the package was opened, and
    // that nobody painted on since, go back as the bytes they were.
    std::vector<CalquePtr> peints;
    std::vector<QUuid> ids;
    Enveloppe::Entrees intacts;
    for (const CalquePtr& calque : s.dessin->calques()) {
        if (calque->octetsIllisibles()) {
            intacts.insert_or_assign(texteUuid(calque->id()) + ".png", Enveloppe::fichier(*calque->octetsIllisibles()));
        } else {
            peints.push_back(calque);
            ids.push_back(calque->id());
        }
    }
    // The preview is made while the layers encode.
    std::optional<ResultatFichier<Enveloppe>> encodes;
    std::optional<ResultatFichier<QByteArray>> apercu;
    enParallele(2, [&](int debut, int fin) {
        for (int tache = debut; tache < fin; ++tache) {
            if (tache == 0)
                encodes = CodecImage::dossierPNG(ids, [&](std::size_t i) { return lignesDuCalque(*peints[i]); });
            else
                apercu = CodecImage::png(s.apercu());
        }
    }, 1);
    if (!*encodes)
        return encodes->erreur();
    if (!*apercu)
        return apercu->erreur();
    Enveloppe::Entrees calques = std::move(*(*encodes)->entrees());
    calques.merge(intacts);
    // Only the bitmaps that some object shows.
    QHash<QUuid, QImage> utilisees;
    for (const Objet& o : s.dessin->objets())
        if (o.image && s.dessin->images.contains(*o.image))
            utilisees.insert(*o.image, s.dessin->images.value(*o.image));
    auto images = CodecImage::dossierPNG(utilisees);
    if (!images)
        return images.erreur();
    return Enveloppe::dossier({
        {nomsPaquet::document, Enveloppe::fichier(*json)},
        {nomsPaquet::calques, Enveloppe::dossier(std::move(calques))},
        {nomsPaquet::images, std::move(*images)},
        {nomsPaquet::apercu, Enveloppe::fichier(std::move(**apercu))},
    });
}

OuverturePaquet::OuverturePaquet(Enveloppe paquet, QString nom) : paquet_(std::move(paquet)), nom_(std::move(nom)) {}

OuverturePaquet::~OuverturePaquet() = default;

ResultatFichier<std::shared_ptr<const OuverturePaquet>> OuverturePaquet::preparer(Enveloppe paquet,
                                                                                   const LimitesDecodage& limites,
                                                                                   const QString& nom)
{
    const Designation designation{nom};
    try {
        // Made in place first: the plan points into the package's entries.
        std::shared_ptr<OuverturePaquet> ouverture(new OuverturePaquet(std::move(paquet), nom));
        auto plan = planifier(ouverture->paquet_, limites, designation);
        if (!plan)
            return plan.erreur();
        ouverture->plan_ = std::make_unique<Plan>(std::move(*plan));
        ouverture->apercu_ = apercuDe(ouverture->paquet_);
        return std::shared_ptr<const OuverturePaquet>(std::move(ouverture));
    } catch (const std::bad_alloc&) {
        return designation.memoireEpuisee();
    }
}

std::unique_ptr<Pravik> OuverturePaquet::esquisse() const
{
    const EnTete& t = plan_->entete;
    return std::make_unique<Pravik>(t.largeur, t.hauteur, t.fond,
                                    std::isfinite(t.echelle) && t.echelle > 0 ? t.echelle : 1.0);
}

ResultatFichier<std::unique_ptr<Pravik>> OuverturePaquet::decoder() const
{
    // Memory running out while this document opens ends its opening, not the
    // program with every other document open in it.
    try {
        return decoderTout();
    } catch (const std::bad_alloc&) {
        return Designation{nom_}.memoireEpuisee();
    }
}

ResultatFichier<std::unique_ptr<Pravik>> OuverturePaquet::decoderTout() const
{
    const EnTete& t = plan_->entete;
    const auto& fichiers = plan_->fichiers;
    auto dessin = esquisse();
    auto decodes = decoderFichiers(fichiers, t.largeur, t.hauteur);
    for (const auto& [id, i] : plan_->fichierDuBitmap)
        if (decodes[i].image)
            dessin->images.insert(id, *decodes[i].image);
    for (std::size_t e = 0; e < t.elements.size(); ++e) {
        const ElementFichier& f = t.elements[e];
        if (f.type == typePeinture) {
            const auto i = plan_->fichierDuCalque[e];
            Decode sansFichier;
            Decode& d = i ? decodes[*i] : sansFichier;
            const bool illisible = i && !d.calque && !d.image;
            auto calque = d.calque ? std::move(d.calque) : CalquePeinture::creer(f.id, t.largeur, t.hauteur, d.image);
            d.image.reset();  // its tiles hold the pixels now: the decoded picture goes
            if (!tuilesAllouees(*calque))
                throw std::bad_alloc();
            if (illisible)
                calque->garderOctetsIllisibles(*fichiers[*i].octets);  // written back as it was
            calque->setNom(f.nom.value_or(QString()));
            calque->setOpacite(f.opacite.value_or(1.0));
            calque->setVisible(f.visible.value_or(true));
            dessin->elements.emplace_back(std::move(calque));
        } else if (f.objet) {
            dessin->elements.emplace_back(*f.objet);
        }
    }
    return dessin;
}

ResultatFichier<std::unique_ptr<Pravik>> Pravik::lire(const Enveloppe& paquet, const LimitesDecodage& limites,
                                                     const QString& nom)
{
    auto ouverture = OuverturePaquet::preparer(paquet, limites, nom);
    if (!ouverture)
        return ouverture.erreur();
    return (*ouverture)->decoder();
}

}  // namespace moteur

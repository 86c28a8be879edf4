/*
 * Turns a preset, typed sides or a picture into a new document. The creer functions go through
 * demander, which fills the shared request of prochaineFeuille() and then calls nouveauMemeTaille.
 * That call passes no arguments, so the request has to be complete before it. lireCote stays
 * apart: it reads text and words the refusal, without touching the request.
 */
#include "Pravik/accueil/NouvelleFeuille.h"

#include "Pravik/accueil/FormatFeuille.h"
#include "Pravik/documents/ProchaineFeuille.h"
#include "Pravik/fenetre/ControleurDocuments.h"
#include "Pravik/PravikToile/vues/NombrePixels.h"
#include "engine/raster/Raster.h"

namespace pravik {

namespace {

FenetreDocument* demander(double largeur, double hauteur, bool transparent, std::optional<QImage> image)
{
    ProchaineFeuille& demande = prochaineFeuille();
    demande.largeur = largeur;
    demande.hauteur = hauteur;
    demande.transparent = transparent;
    // Assigned even when empty, so that a picture left in an earlier request cannot end up in a
    // blank sheet.
    demande.image = std::move(image);
    return nouveauMemeTaille();
}

}  // namespace

CoteSaisie lireCote(const QString& texte, const QString& nom, std::int64_t ancienne)
{
    if (const auto valeur = lirePixels(texte))
        return {*valeur, {}};
    const QString reste = QStringLiteral("elle reste à %1.").arg(ecrirePixels(ancienne));
    // Text made only of spaces counts as missing, not as a wrong number.
    if (texte.trimmed().isEmpty())
        return {ancienne, QStringLiteral("%1 manque\u00a0: %2").arg(nom, reste)};
    return {ancienne, QStringLiteral("%1 «\u00a0%2\u00a0» n’est pas un nombre entier de pixels\u00a0: %3")
                          .arg(nom, texte.trimmed(), reste)};
}

FenetreDocument* creerFeuille(const FormatFeuille& format, bool transparent)
{
    return demander(double(format.largeur), double(format.hauteur), transparent, std::nullopt);
}

FenetreDocument* creerFeuilleSurMesure(std::int64_t largeur, std::int64_t hauteur, bool transparent)
{
    // Out-of-range sides are brought to the nearest bound instead of refused: 0 becomes 1, and 20
    // 000 becomes 16 000.
    const auto borne = [](std::int64_t cote) { return double(std::clamp(cote, coteFeuilleMin, coteFeuilleMax)); };
    return demander(borne(largeur), borne(hauteur), transparent, std::nullopt);
}

FenetreDocument* creerFeuilleDepuisImage(const QImage& image)
{
    if (image.isNull())
        return nullptr;
    // The engine works in its own format and colour space: an image pasted
    // from another program is converted once, here.
    const QImage bitmap = moteur::imageMoteur(image);
    return demander(bitmap.width(), bitmap.height(), false, bitmap);
}

FenetreDocument* nouveauMemeTaille()
{
    return ControleurDocuments::partage().nouveau();
}

}  // namespace pravik

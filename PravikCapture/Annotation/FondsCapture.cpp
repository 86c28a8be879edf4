/*
 * Adds, swaps and removes a coloured paint layer at the bottom of a drawing and resizes the sheet
 * around it. The layer's name is the sole record that a background exists, so replacement, removal
 * and both queries find it through the same name test. Growing and shrinking compute the margin
 * separately, so the sheet returns to its size only if the drawing's scale is unchanged between
 * them.
 */
#include "PravikCapture/Annotation/FondsCapture.h"

#include <QStringList>
#include <QUuid>

#include <algorithm>
#include <cmath>

#include "engine/couleurs/Teinte.h"
#include "engine/modele/Pravik.h"
#include "engine/raster/Raster.h"

namespace capture {

namespace {

const QString prefixe = QStringLiteral("Fond");
const QString separateur = QStringLiteral(" — ");

bool estUnFond(const moteur::Element& element)
{
    // Null for an element that holds no paint layer; such an element does not count as a
    // background.
    const moteur::CalquePtr calque = element.calque();
    return calque && calque->nom().startsWith(prefixe);
}

// Grows (signe 1) or shrinks (signe -1) the sheet by the margin on every side,
// the content staying in the middle.
void changerMarge(moteur::Pravik& pravik, int signe)
{
    // At scale 2 the margin is 112, so a sheet 800 wide grows to 1024, and shrinking takes the
    // same 224 off again.
    const std::int64_t m = margeDeFond(pravik.echelle);
    pravik.changerFeuille(pravik.largeur() + signe * 2 * m, pravik.hauteur() + signe * 2 * m, {0.5, 0.5});
}

}  // namespace

const std::vector<CouleurDeFond>& couleursDeFond()
{
    static const std::vector<CouleurDeFond> couleurs = {
        {QStringLiteral("Rose pâle"), QColor::fromRgbF(0.99f, 0.88f, 0.93f)},
        {QStringLiteral("Bleu ciel"), QColor::fromRgbF(0.85f, 0.92f, 1.0f)},
        {QStringLiteral("Vert d'eau"), QColor::fromRgbF(0.86f, 0.96f, 0.91f)},
        {QStringLiteral("Gris clair"), QColor::fromRgbF(0.93f, 0.93f, 0.94f)},
        {QStringLiteral("Sombre"), QColor::fromRgbF(0.14f, 0.13f, 0.16f)},
    };
    return couleurs;
}

// Truncation drops the fraction: scale 1.33 gives 74.48, hence 74.
std::int64_t margeDeFond(double echelle) { return std::int64_t(std::trunc(echelle * 56)); }

void poserSurFond(moteur::Pravik& pravik, bool agrandir, const QColor& couleur, const QString& nom)
{
    // The sheet must grow first, because the layer below takes its size from the drawing.
    if (agrandir)
        changerMarge(pravik, 1);
    QImage image = moteur::contexteBitmap(pravik.largeur(), pravik.hauteur());
    image.fill(moteur::Teinte::depuis(couleur).versQColor());
    auto calque = moteur::CalquePeinture::creer(QUuid::createUuid(), pravik.largeur(), pravik.hauteur(), image);
    calque->setNom(prefixe + separateur + nom);

    auto& elements = pravik.elements;
    // Overwriting the element keeps its place in the stack.
    const auto present = std::find_if(elements.begin(), elements.end(), estUnFond);
    if (present != elements.end())
        *present = moteur::Element(std::move(calque));
    else
        elements.insert(elements.begin(), moteur::Element(std::move(calque)));
}

void retirerFond(moteur::Pravik& pravik)
{
    // The sheet shrinks even if no layer was removed, so callers check aUnFond first.
    std::erase_if(pravik.elements, estUnFond);
    changerMarge(pravik, -1);
}

bool aUnFond(const moteur::Pravik& pravik)
{
    return std::any_of(pravik.elements.begin(), pravik.elements.end(), estUnFond);
}

std::optional<QString> nomDuFond(const moteur::Pravik& pravik)
{
    const auto fond = std::find_if(pravik.elements.begin(), pravik.elements.end(), estUnFond);
    if (fond == pravik.elements.end())
        return std::nullopt;
    // estUnFond has already established that the layer is not null.
    const QStringList parties = fond->calque()->nom().split(separateur);
    return parties.size() < 2 ? QString() : parties[1];
}

}  // namespace capture

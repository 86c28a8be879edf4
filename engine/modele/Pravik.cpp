/*
 * Builds a drawing and keeps its stack of elements: finding, placing and replacing them. objet()
 * and remplacer() find their element through index(), a linear scan from the bottom, and the
 * position it gives holds only until the stack is reordered or shortened. A drawing made from a
 * picture chooses its background by sampling the picture's alpha.
 */
#include "engine/modele/Pravik.h"

#include "engine/affichage/Peintre.h"
#include "engine/raster/Raster.h"

namespace moteur {

Pravik::Pravik(std::int64_t largeur, std::int64_t hauteur, Fond fond_, double echelle_)
    : fond(fond_), echelle(echelle_), largeur_(largeur), hauteur_(hauteur)
{
}

Pravik::Pravik(const QImage& image, double echelle_)
    : Pravik(image.width(), image.height(), aDeLaTransparence(image) ? Fond::transparent : Fond::blanc, echelle_)
{
    // The delegated constructor has already set largeur_ and hauteur_, which the layer needs.
    elements.emplace_back(CalquePeinture::creer(QUuid::createUuid(), largeur_, hauteur_, image));
}

std::vector<Objet> Pravik::objets() const
{
    std::vector<Objet> resultat;
    for (const Element& e : elements)
        if (const Objet* o = e.objet())
            resultat.push_back(*o);
    return resultat;
}

std::vector<CalquePtr> Pravik::calques() const
{
    std::vector<CalquePtr> resultat;
    for (const Element& e : elements)
        if (CalquePtr c = e.calque())
            resultat.push_back(std::move(c));
    return resultat;
}

std::optional<std::size_t> Pravik::index(const QUuid& id) const
{
    for (std::size_t i = 0; i < elements.size(); ++i)
        if (elements[i].id() == id)
            return i;
    return std::nullopt;
}

std::optional<Objet> Pravik::objet(const QUuid& id) const
{
    const auto i = index(id);
    if (!i || !elements[*i].objet())
        return std::nullopt;
    return *elements[*i].objet();
}

std::size_t Pravik::indexPourAjouter(const Objet& nouveau) const
{
    if (!estMasque(nouveau.genre))
        return elements.size();
    // With layer, annotation, image, annotation from the bottom, i = 4 meets an annotation and i =
    // 3 the image, so 3 is returned: the box goes between the last two.
    for (std::size_t i = elements.size(); i > 0; --i) {
        const Objet* dessous = elements[i - 1].objet();
        if (!dessous || estMasque(dessous->genre) || dessous->genre == Genre::image)
            return i;
    }
    return 0;
}

// An identifier not in the stack is ignored; nothing is added.
void Pravik::remplacer(const Objet& objet)
{
    if (const auto i = index(objet.id))
        elements[*i] = Element(objet);
}

Pravik::CalqueAPeindre Pravik::calquePourPeindre()
{
    if (!elements.empty())
        if (CalquePtr haut = elements.back().calque())
            return {haut, false};
    CalquePtr nouveau = CalquePeinture::vierge(QUuid::createUuid(), largeur_, hauteur_);
    elements.emplace_back(nouveau);
    return {nouveau, true};
}

bool aDeLaTransparence(const QImage& image)
{
    if (image.isNull() || !image.hasAlphaChannel())
        return false;
    constexpr int cote = 64;
    QImage echantillon = contexteBitmap(cote, cote);
    {
        // The inner block destroys the painter before the sample's pixels are read.
        Peintre p(echantillon);
        p.dessinerImage(image, Rectangle(0, 0, cote, cote));
    }
    for (int y = 0; y < cote; ++y)
        for (int x = 0; x < cote; ++x)
            if (lirePixel(echantillon, x, y).a < 250)
                return true;
    return false;
}

}  // namespace moteur

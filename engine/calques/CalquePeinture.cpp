#include "calques/CalquePeinture.h"

#include <algorithm>
#include <cmath>

#include "raster/Raster.h"

namespace moteur {

CalquePeinture::CalquePeinture(const QUuid& id, std::int64_t largeur, std::int64_t hauteur)
    : id_(id), largeur_(std::max<std::int64_t>(largeur, 0)), hauteur_(std::max<std::int64_t>(hauteur, 0)),
      colonnes_(int((largeur_ + cote - 1) / cote))
{
}

std::shared_ptr<CalquePeinture> CalquePeinture::creer(const QUuid& id, std::int64_t largeur, std::int64_t hauteur,
                                                      const std::optional<QImage>& image)
{
    std::shared_ptr<CalquePeinture> calque(new CalquePeinture(id, largeur, hauteur));
    const int W = int(calque->largeur_), H = int(calque->hauteur_);
    if (W == 0 || H == 0)
        return calque;

    QImage source;
    if (image && !image->isNull()) {
        source = imageMoteur(*image);
        if (source.width() != W || source.height() != H)
            source = source.scaled(W, H, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    }
    const int rangees = calque->rangees();
    calque->tuiles_.reserve(std::size_t(rangees) * std::size_t(calque->colonnes_));
    for (int r = 0; r < rangees; ++r) {
        for (int c = 0; c < calque->colonnes_; ++c) {
            const int x = c * cote, y = r * cote;
            const int w = std::min(cote, W - x), h = std::min(cote, H - y);
            Tuile tuile;
            tuile.rect = Rectangle(x, y, w, h);
            tuile.ctx = source.isNull() ? contexteBitmap(w, h) : extraire(source, x, y, w, h);
            calque->tuiles_.push_back(std::move(tuile));
        }
    }
    return calque;
}

void CalquePeinture::setOpacite(double opacite)
{
    opacite_ = opacite;
    if (calque_)
        calque_->setOpacite(float(opacite));
}

void CalquePeinture::setVisible(bool visible)
{
    visible_ = visible;
    if (calque_)
        calque_->setCachee(!visible);
}

const std::shared_ptr<Couche>& CalquePeinture::calque()
{
    if (calque_)
        return calque_;
    const Rectangle bornes(0, 0, double(largeur_), double(hauteur_));
    auto racine = Couche::creer();
    racine->setCadre(bornes);
    racine->setOpacite(float(opacite_));
    racine->setCachee(!visible_);
    calqueImage_ = Couche::creer();
    calqueTraits_ = Couche::creer();
    for (const auto& sous : {calqueImage_, calqueTraits_}) {
        sous->setCadre(bornes);
        racine->ajouter(sous);
    }
    for (auto& tuile : tuiles_) {
        tuile.calque = Couche::creer();
        tuile.calque->setCadre(tuile.rect);
        tuile.calque->setFiltreProche(true);
        tuile.calque->setContenu(tuile.ctx);
        calqueImage_->ajouter(tuile.calque);
    }
    calque_ = racine;
    return calque_;
}

void CalquePeinture::afficher(Tuile& tuile)
{
    if (tuile.calque)
        tuile.calque->setContenu(tuile.ctx);
}

std::vector<int> CalquePeinture::indicesTuiles(const Rectangle& dans) const
{
    const Rectangle r = dans.intersection(Rectangle(0, 0, double(largeur_), double(hauteur_)));
    if (r.estVide())
        return {};
    const auto colonne = [](double v) { return int(std::trunc(v)) / cote; };
    const int c0 = std::max(0, colonne(r.minX()));
    const int c1 = std::min(colonnes_ - 1, colonne(r.maxX()));
    const int r0 = std::max(0, colonne(r.minY()));
    const int r1 = std::min(rangees() - 1, colonne(r.maxY()));
    std::vector<int> indices;
    indices.reserve(std::size_t(r1 - r0 + 1) * std::size_t(c1 - c0 + 1));
    for (int rang = r0; rang <= r1; ++rang)
        for (int c = c0; c <= c1; ++c)
            indices.push_back(rang * colonnes_ + c);
    return indices;
}

RetouchePtr CalquePeinture::poser(const QImage& image, const Rectangle& zone, ModeFusion mode)
{
    auto retouche = Retouche::creer();
    const QImage source = imageMoteur(image);
    Lot lot;
    for (int i : indicesTuiles(zone.agrandi(1, 1))) {
        Tuile& tuile = tuiles_[std::size_t(i)];
        retouche->noter(i, tuile.ctx);
        {
            Peintre peintre(tuile.ctx);
            peintre.fusion(mode);
            peintre.dessinerImage(source, Rectangle(-tuile.rect.x, -tuile.rect.y, double(largeur_), double(hauteur_)));
        }
        afficher(tuile);
    }
    return retouche;
}

RetouchePtr CalquePeinture::restaurer(const Retouche& retouche)
{
    auto inverse = Retouche::creer();
    Lot lot;
    for (const auto& [i, image] : retouche.images()) {
        Tuile& tuile = tuiles_[std::size_t(i)];
        inverse->noter(i, tuile.ctx);
        // Copying replaces every pixel, transparency included: share the image.
        tuile.ctx = imageMoteur(image);
        afficher(tuile);
    }
    return inverse;
}

QImage CalquePeinture::image()
{
    QImage resultat = contexteBitmap(largeur_, hauteur_);
    for (const auto& tuile : tuiles_)
        copierDans(resultat, tuile.ctx, int(tuile.rect.x), int(tuile.rect.y));
    return resultat;
}

std::optional<Teinte> CalquePeinture::couleur(QPointF point)
{
    if (!std::isfinite(point.x()) || !std::isfinite(point.y()))
        return std::nullopt;
    const double tx = std::trunc(point.x()), ty = std::trunc(point.y());
    if (tx < 0 || ty < 0 || tx >= double(largeur_) || ty >= double(hauteur_))
        return std::nullopt;
    const int x = int(tx), y = int(ty);
    const Tuile& tuile = tuiles_[std::size_t((y / cote) * colonnes_ + x / cote)];
    return couleurDe(lirePixel(tuile.ctx, x - int(tuile.rect.x), y - int(tuile.rect.y)));
}

}  // namespace moteur

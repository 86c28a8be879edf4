#pragma once

#include "Pravik/accueil/CarteAppuyee.h"
#include "SoclevaUI/buttons/Button.h"

#include <QFutureWatcher>
#include <QImage>

#include <optional>

namespace pravik {

// How a tile of the "Récents" grid looks: a picture area 70 high (white, the
// picture scaled to fill it, or a "photo" placeholder), then a title on one
// line, cut in the middle, over a subtitle.
class StyleVignette final : public CarteAppuyee {
public:
    StyleVignette(std::optional<QImage> image, QString titre, QString sousTitre);

    const std::optional<QImage>& image() const { return image_; }
    QSizeF size(const socleva::ButtonLabel& label) const override;

    static constexpr double marge = 8;
    static constexpr double hauteurImage = 70;
    static constexpr double rayonImage = 11;

protected:
    void peindreContenu(QPainter& p, const QRectF& cadre) const override;

private:
    void peindreImage(QPainter& p, const QRectF& zone) const;

    std::optional<QImage> image_;
    QString titre_;
    QString sousTitre_;
};

// A tile of the "Récents" grid: a recent document (its thumbnail is made off
// the main thread once the tile exists, the placeholder showing until then),
// or the pasted image's card.
class VignetteRecente : public socleva::Button {
    Q_OBJECT
public:
    // A recent document: titled by its file name without extension, with the
    // day it was last changed.
    explicit VignetteRecente(const QString& chemin, QWidget* parent = nullptr);
    // A tile with no file, showing `image`.
    VignetteRecente(const QImage& image, const QString& nom, const QString& detail, QWidget* parent = nullptr);

    const QString& chemin() const { return chemin_; }
    const StyleVignette& style() const { return static_cast<const StyleVignette&>(buttonStyle()); }
    // The thumbnail's making is over (with or without a picture).
    bool apercuTermine() const { return apercuTermine_; }

signals:
    void apercuCharge();

private:
    void recevoirApercu();

    QString chemin_;
    QString titre_;
    QString sousTitre_;
    bool apercuTermine_ = false;
    QFutureWatcher<std::optional<QImage>> apercu_;
};

}  // namespace pravik

/*
 * Paints the tiles of recent documents and replaces the placeholder once the thumbnail is loaded.
 * A tile made from a path starts with a style that has no picture, runs chargerApercu on another
 * thread and receives the result in recevoirApercu, which installs a new style rather than
 * changing the old one. The tile keeps its title and subtitle so that the second style shows the
 * same text. A tile made from an image skips the loading.
 */
#include "Pravik/accueil/VignetteRecente.h"

#include "Pravik/accueil/Apercu.h"
#include "Pravik/documents/DocumentPravik.h"
#include "SoclevaVelmora/style/Velmora.h"
#include "SoclevaUI/theme/Surfaces.h"
#include "SoclevaUI/theme/Type.h"
#include "Pravik/PravikToile/vues/Symbole.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QtConcurrent>

namespace pravik {

namespace {

QFont policeTitre() { return socleva::brumelFont(12, 400); }
QFont policeSousTitre() { return socleva::brumelFont(11, 400); }
constexpr double ecart = 8;
constexpr double interligne = 1;
constexpr double retraitTexte = 2;

}  // namespace

StyleVignette::StyleVignette(std::optional<QImage> image, QString titre, QString sousTitre)
    : image_(std::move(image)), titre_(std::move(titre)), sousTitre_(std::move(sousTitre))
{
}

QSizeF StyleVignette::size(const socleva::ButtonLabel&) const
{
    const double texte = QFontMetricsF(policeTitre()).height() + interligne + QFontMetricsF(policeSousTitre()).height();
    // Neither side depends on the picture or on the length of the texts, which are fitted when
    // painting: 56 wide, and 94 plus the two text lines high.
    return {2 * marge + 40, 2 * marge + hauteurImage + ecart + texte};
}

void StyleVignette::peindreImage(QPainter& p, const QRectF& zone) const
{
    const QPainterPath forme = socleva::continuousRoundedRect(zone, rayonImage);
    p.save();
    p.setClipPath(forme);
    p.fillPath(forme, Qt::white);
    if (image_ && !image_->isNull()) {
        // Scaled to fill: the picture covers the area, the overflow is cut off.
        const QSizeF taille = QSizeF(image_->size()).scaled(zone.size(), Qt::KeepAspectRatioByExpanding);
        // A 440 × 280 picture in a 200 × 70 area is drawn at 200 × 127.3, centred, so about 28.6
        // is cut off above and below.
        p.drawImage(QRectF(zone.center() - QPointF(taille.width(), taille.height()) / 2, taille), *image_);
    } else {
        dessinerSymbole(p, QStringLiteral("photo"), zone.center(), 17, QColor(0, 0, 0, 64));
    }
    // Ends the clip before the border is stroked, so that the clip does not affect it.
    p.restore();
    socleva::strokeRoundedRectInside(p, zone, rayonImage, QColor::fromRgbF(0, 0, 0, 0.06));
}

void StyleVignette::peindreContenu(QPainter& p, const QRectF& cadre) const
{
    const QRectF contenu = cadre.adjusted(marge, marge, -marge, -marge);
    peindreImage(p, QRectF(contenu.topLeft(), QSizeF(contenu.width(), hauteurImage)));

    const QRectF texte = contenu.adjusted(retraitTexte, hauteurImage + ecart, -retraitTexte, 0);
    const QFontMetricsF mTitre(policeTitre()), mSous(policeSousTitre());
    p.setFont(policeTitre());
    p.setPen(socleva::Velmora::encre().resolve());
    p.drawText(QRectF(texte.topLeft(), QSizeF(texte.width(), mTitre.height())), Qt::AlignLeft | Qt::AlignTop,
               mTitre.elidedText(titre_, Qt::ElideMiddle, texte.width()));
    p.setFont(policeSousTitre());
    p.setPen(socleva::Velmora::ardoise().resolve());
    p.drawText(QRectF(texte.left(), texte.top() + mTitre.height() + interligne, texte.width(), mSous.height()),
               Qt::AlignLeft | Qt::AlignTop, mSous.elidedText(sousTitre_, Qt::ElideRight, texte.width()));
}

// The base class is built before the members, so its style and label are computed from `chemin`
// and cannot use titre_ or sousTitre_.
VignetteRecente::VignetteRecente(const QString& chemin, QWidget* parent)
    : socleva::Button(std::make_shared<StyleVignette>(std::nullopt, nomSansExtension(chemin),
                                                      texteDateRecent(chemin)),
                      {nomSansExtension(chemin), {}}, parent),
      chemin_(chemin), titre_(nomSansExtension(chemin)), sousTitre_(texteDateRecent(chemin))
{
    // Connected before setFuture, so that a load that ends at once is not missed.
    connect(&apercu_, &QFutureWatcher<std::optional<QImage>>::finished, this, &VignetteRecente::recevoirApercu);
    apercu_.setFuture(QtConcurrent::run(chargerApercu, chemin));
}

// With no load to wait for, apercuTermine() is true from the start and apercuCharge is not
// emitted; chemin() stays empty.
VignetteRecente::VignetteRecente(const QImage& image, const QString& nom, const QString& detail, QWidget* parent)
    : socleva::Button(std::make_shared<StyleVignette>(image, nom, detail), {nom, {}}, parent), titre_(nom),
      sousTitre_(detail), apercuTermine_(true)
{
}

void VignetteRecente::recevoirApercu()
{
    // The flag and the style are set before the signal, so its receivers see the final state.
    // Without a picture, the placeholder stays.
    apercuTermine_ = true;
    if (auto image = apercu_.result())
        setStyle(std::make_shared<StyleVignette>(std::move(image), titre_, sousTitre_));
    emit apercuCharge();
}

}  // namespace pravik

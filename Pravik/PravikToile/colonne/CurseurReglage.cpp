/*
 * Maps a real-valued setting onto a slider of whole steps and keeps a labelled row in line with
 * it. A drag runs from the position through valeurDe to the binding's write, and the text is then
 * read back from the binding. A refresh runs the other way, through positionDe, with the slider's
 * signals blocked so that reading does not write. The text comes from the setting and not from the
 * knob, so the two can differ outside the range.
 */
#include "Pravik/PravikToile/colonne/CurseurReglage.h"

#include "Pravik/PravikToile/colonne/TexteReglage.h"
#include "SoclevaVelmora/style/Velmora.h"
#include "SoclevaUI/theme/Color.h"
#include "SoclevaUI/theme/Surfaces.h"
#include "SoclevaUI/theme/Type.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QStyleOptionSlider>

#include <cmath>

namespace pravik {

Curseur::Curseur(double min, double max, QWidget* parent)
    : QSlider(Qt::Horizontal, parent), min_(min), max_(max), teinte_(socleva::Velmora::action())
{
    setRange(0, pas);
    // An arrow key moves a hundredth of the range and a page key a tenth: for a range of 1 to 21,
    // by 0.2 and 2.
    setSingleStep(pas / 100);
    setPageStep(pas / 10);
    setFixedHeight(20);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setCursor(Qt::PointingHandCursor);
}

double Curseur::valeurDe(int position) const
{
    if (position <= 0)
        return min_;
    if (position >= pas)
        return max_;
    // For a range of 1 to 21, position 250 gives 1 + 20 * 250 / 1000 = 6.
    return min_ + (max_ - min_) * position / pas;
}

int Curseur::positionDe(double valeur) const
{
    // Written as a negation so that NaN also lands on step 0. Past both tests the value lies
    // strictly between the ends, so max_ - min_ below cannot be zero.
    if (!(valeur > min_))
        return 0;
    if (!(valeur < max_))
        return pas;
    return int(std::lround((valeur - min_) / (max_ - min_) * pas));
}

void Curseur::setTeinte(socleva::Color teinte)
{
    teinte_ = teinte;
    update();
}

QRect Curseur::poignee() const
{
    QStyleOptionSlider option;
    initStyleOption(&option);
    return style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, this);
}

void Curseur::paintEvent(QPaintEvent*)
{
    const double rayon = 7;
    const QPointF centre(QRectF(poignee()).center().x(), height() / 2.0);

    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF piste(rayon, height() / 2.0 - 2, width() - 2 * rayon, 4);
    p.fillPath(socleva::capsule(piste), socleva::Velmora::encre().opacity(0.12).resolve());
    const QRectF rempli(piste.left(), piste.top(), std::max(0.0, centre.x() - piste.left()), piste.height());
    p.fillPath(socleva::capsule(rempli), teinte_.resolve());

    const QRectF bouton(centre - QPointF(rayon, rayon), QSizeF(2 * rayon, 2 * rayon));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 40));
    p.drawEllipse(bouton.translated(0, 0.5).adjusted(-0.5, -0.5, 0.5, 0.5));
    p.setBrush(Qt::white);
    p.drawEllipse(bouton);
}

CurseurReglage::CurseurReglage(const QString& libelle, Lien<double> lien, double min, double max, Affichage affichage,
                               QWidget* parent)
    : QWidget(parent),
      libelle_(libelle),
      lien_(std::move(lien)),
      affichage_(affichage),
      curseur_(new Curseur(min, max)),
      titre_(new TexteReglage(libelle, socleva::brumelFont(13, 400), socleva::Color::ink())),
      valeur_(new TexteReglage(QString(), socleva::brumelFont(13, 400), socleva::Velmora::ardoise()))
{
    dimensionner(72, 40);
    valeur_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    curseur_->setAccessibleName(libelle);

    auto* ligne = new QHBoxLayout(this);
    ligne->setContentsMargins(0, 0, 0, 0);
    ligne->setSpacing(10);
    ligne->addWidget(titre_, 0, Qt::AlignVCenter);
    ligne->addWidget(curseur_, 1, Qt::AlignVCenter);
    ligne->addWidget(valeur_, 0, Qt::AlignVCenter);

    rafraichir();
    connect(curseur_, &QSlider::valueChanged, this, &CurseurReglage::deplace);
}

void CurseurReglage::dimensionner(int libelle, int valeur)
{
    titre_->setFixedWidth(libelle);
    valeur_->setFixedWidth(valeur);
}

void CurseurReglage::deplace(int position)
{
    lien_.ecrire(curseur_->valeurDe(position));
    // Read back after the write, so the text shows what the setting now holds even if it differs
    // from the slider's value.
    valeur_->setText(texte(lien_.lire(), affichage_));
}

void CurseurReglage::rafraichir()
{
    const double valeur = lien_.lire();
    valeur_->setText(texte(valeur, affichage_));
    if (curseur_->isSliderDown())
        return;
    // Without the blocker, setValue would call deplace and write the rounded or clamped value
    // back: with a range of 1 to 21 and a setting of 30, the knob stops at the end and the setting
    // would drop to 21.
    const QSignalBlocker silence(curseur_);
    curseur_->setValue(curseur_->positionDe(valeur));
    curseur_->update();
}

QString CurseurReglage::texteValeur() const { return valeur_->text(); }

QString CurseurReglage::texte(double valeur, Affichage affichage)
{
    // A percentage is scaled before rounding: 0.256 becomes 25.6, then "26 %".
    const double montre = affichage == Affichage::pourcentage ? valeur * 100 : valeur;
    // Nothing the model holds comes near these bounds; they only keep the
    // conversion defined.
    if (!std::isfinite(montre) || std::abs(montre) > 9e18)
        return QStringLiteral("–");
    const QString nombre = QString::number(std::llround(montre));
    return affichage == Affichage::pourcentage ? nombre + QStringLiteral(" %") : nombre;
}

}  // namespace pravik

/*
 * Measures and paints a sheet preset's card, and builds the button that carries it. The height
 * follows from the text: cadreNom wraps the name for a given width, hauteurTexte adds the detail
 * line, and size makes the card's height from the sum. Painting runs the same helpers on the width
 * it receives, so the text fits as measured when that width is the one given to the constructor.
 */
#include "Pravik/accueil/CarteFormat.h"

#include "SoclevaUI/buttons/Button.h"
#include "SoclevaVelmora/style/Velmora.h"
#include "SoclevaUI/theme/Type.h"
#include "Pravik/PravikToile/vues/PastilleIcone.h"

#include <QFontMetricsF>
#include <QPainter>

namespace pravik {

namespace {

constexpr double marge = 12;
constexpr double pastille = 36;
constexpr double ecart = 12;
constexpr double interligne = 2;
constexpr double hauteurMin = 60;

QFont policeNom() { return socleva::brumelFont(13, 400); }
QFont policeDetail() { return socleva::brumelFont(11, 400); }

}  // namespace

CarteFormat::CarteFormat(FormatFeuille format, double largeur) : format_(std::move(format)), largeur_(largeur) {}

QRectF CarteFormat::cadreNom(double largeur) const
{
    const double x = marge + pastille + ecart;
    const QFontMetricsF m(policeNom());
    // On a card 200 wide the name starts at 60 and gets 200 - 60 - 12 = 128. The intersection
    // below cuts a longer name's height at two lines.
    const QRectF libre(x, 0, std::max(1.0, largeur - x - marge), 2 * m.lineSpacing());
    return m.boundingRect(libre, Qt::TextWordWrap, format_.nom).intersected(libre);
}

double CarteFormat::hauteurTexte(double largeur) const
{
    return cadreNom(largeur).height() + interligne + QFontMetricsF(policeDetail()).height();
}

QSizeF CarteFormat::size(const socleva::ButtonLabel&) const
{
    // The badge with its margins takes 2 * 12 + 36 = 60, so only text taller than 36 makes the
    // card grow.
    return {largeur_, std::max(hauteurMin, 2 * marge + std::max(pastille, hauteurTexte(largeur_)))};
}

void CarteFormat::peindreContenu(QPainter& p, const QRectF& cadre) const
{
    PastilleIcone::peindre(p, QRectF(cadre.left() + marge, cadre.center().y() - pastille / 2, pastille, pastille),
                           format_.symbole, format_.fond);
    const QRectF nom = cadreNom(cadre.width());
    const double haut = cadre.center().y() - hauteurTexte(cadre.width()) / 2;
    // The width, 72 less than the card's, must match cadreNom's, or the name would wrap elsewhere
    // than measured.
    const QRectF placeNom(cadre.left() + marge + pastille + ecart, haut, cadre.width() - marge * 2 - pastille - ecart,
                          nom.height());
    p.setFont(policeNom());
    p.setPen(socleva::Velmora::encre().resolve());
    p.drawText(placeNom, Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop, format_.nom);
    p.setFont(policeDetail());
    p.setPen(socleva::Velmora::ardoise().resolve());
    p.drawText(QRectF(placeNom.left(), placeNom.bottom() + interligne, placeNom.width(),
                      QFontMetricsF(policeDetail()).height()),
               Qt::AlignLeft | Qt::AlignTop, format_.detail);
}

socleva::Button* boutonFormat(const FormatFeuille& format, double largeur, QWidget* parent)
{
    auto* bouton = new socleva::Button(std::make_shared<CarteFormat>(format, largeur), {format.nom, {}}, parent);
    bouton->setAccessibleDescription(format.detail);
    return bouton;
}

}  // namespace pravik

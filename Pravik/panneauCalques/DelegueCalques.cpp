/*
 * Draws one row of the layers list from left to right: background, eye, kind symbol, name. The
 * row's content and whether it is chosen come from the model, not from Qt's selection state. Sizes
 * derive from the shared constants, which the list also uses to find rows under the pointer, so
 * painting and hit testing agree.
 */
#include "Pravik/panneauCalques/DelegueCalques.h"

#include "Pravik/panneauCalques/ModeleCalques.h"
#include "SoclevaVelmora/style/Velmora.h"
#include "SoclevaUI/theme/Icon.h"
#include "SoclevaUI/theme/Type.h"

#include <QPainter>
#include <QPainterPath>

namespace pravik {

DelegueCalques::DelegueCalques(const ModeleCalques& modele, QObject* parent)
    : QStyledItemDelegate(parent), modele_(modele)
{
}

QRect DelegueCalques::rectOeil(const QRect& ligne)
{
    // Centred in height, (32 - 16) / 2 = 8: a row at (0, 34) has its eye at (8, 42).
    return {ligne.left() + marge, ligne.top() + (hauteurLigne - icone) / 2, icone, icone};
}

QSize DelegueCalques::sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const
{
    // The 34 include the gap below the row.
    return {option.rect.width(), pas};
}

void DelegueCalques::paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const LigneCalque& ligne = modele_.ligne(index.row());
    // The item's rectangle is 34 high; keeping 32 leaves the gap unpainted.
    const QRect cadre(option.rect.left(), option.rect.top(), option.rect.width(), hauteurLigne);
    p->save();
    p->setRenderHint(QPainter::Antialiasing);
    if (modele_.estChoisie(index.row())) {
        QPainterPath fond;
        fond.addRoundedRect(QRectF(cadre), 16, 16);
        p->fillPath(fond, socleva::Velmora::nuage().resolve());
    }
    const QColor encre = socleva::Velmora::encre().resolve();
    QRect place = rectOeil(cadre);
    if (ligne.calque)
        dessinerIcone(*p, ligne.calque->visible() ? QStringLiteral("eye") : QStringLiteral("eye.slash"), place,
                      ligne.calque->visible() ? encre : socleva::Velmora::ardoise().resolve());
    // Done for objects too, whose eye is not drawn, so the second symbol keeps its column.
    place.translate(icone + ecart, 0);
    dessinerIcone(*p, ligne.calque ? QStringLiteral("paintbrush") : symboleGenre(ligne.objet->genre), place, encre);

    const QFont& police = socleva::brumelFont(13, 400);
    // QRect::right() is the last pixel inside, hence the + 1: in a row starting at 0 the symbol
    // covers 32 to 47 and the name starts at 56.
    const int gauche = place.right() + 1 + ecart;
    const QRect texte(gauche, cadre.top(), cadre.right() - marge - gauche, hauteurLigne);
    const QString nom = ligne.calque ? nomAffiche(ligne.calque->nom()) : nomObjet(*ligne.objet);
    p->setFont(police);
    p->setPen(encre);
    p->drawText(texte, Qt::AlignLeft | Qt::AlignVCenter,
                QFontMetrics(police).elidedText(nom, Qt::ElideRight, texte.width()));
    p->restore();
}

void DelegueCalques::dessinerIcone(QPainter& p, const QString& symbole, const QRect& cadre,
                                   const QColor& couleur) const
{
    const qreal echelle = p.device() ? p.device()->devicePixelRatioF() : 1;
    // The scale is part of the key because a screen with another pixel ratio needs its own
    // rendering.
    const QString cle = QStringLiteral("%1 %2 %3").arg(symbole, couleur.name(QColor::HexArgb)).arg(echelle);
    auto trouvee = icones_.find(cle);
    if (trouvee == icones_.end())
        trouvee = icones_.insert(
            cle, QPixmap::fromImage(socleva::Icon::symbol(symbole).render(cadre.size(), couleur, echelle)));
    p.drawPixmap(cadre.topLeft(), *trouvee);
}

}  // namespace pravik

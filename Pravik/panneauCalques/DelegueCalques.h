#pragma once

#include <QHash>
#include <QPixmap>
#include <QStyledItemDelegate>

namespace pravik {

class ModeleCalques;

// Paints the rows of the layers list. A row, 32 high with 2 between rows:
// 8 in from the sides, the eye of a paint layer (a blank as wide for an
// object, so the names line up), the brush or the object's kind, the name on
// one line; the chosen row on a soft rounded fill. Symbols are rendered once
// per name, colour and scale, never on each paint.
class DelegueCalques : public QStyledItemDelegate {
public:
    static constexpr int hauteurLigne = 32;
    static constexpr int espacement = 2;
    static constexpr int pas = hauteurLigne + espacement;
    static constexpr int marge = 8;
    static constexpr int icone = 16;
    static constexpr int ecart = 8;

    DelegueCalques(const ModeleCalques& modele, QObject* parent = nullptr);

    // Where a row's eye button lies, for the row's rectangle in the list.
    static QRect rectOeil(const QRect& ligne);

    void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    void dessinerIcone(QPainter& p, const QString& symbole, const QRect& cadre, const QColor& couleur) const;

    const ModeleCalques& modele_;
    mutable QHash<QString, QPixmap> icones_;
};

}  // namespace pravik

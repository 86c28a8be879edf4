/*
 * Builds the sheet that resizes the page around an anchor picked in a 3 × 3 grid of discs. A click
 * goes to choisirAncrage, which keeps the (column, row) pair and updates the cells. Applying turns
 * that pair into fractions and hands them, with the limited sides, to changerFeuille through the
 * base class's command. The cells are stored row by row, so the cell at (column, row) has the
 * index row × 3 + column.
 */
#include "Pravik/feuilles/TailleFeuille.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

#include "Pravik/documents/Editeur.h"
#include "Pravik/PravikToile/colonne/TexteReglage.h"
#include "SoclevaUI/theme/Appearance.h"
#include "SoclevaUI/theme/Color.h"
#include "SoclevaUI/theme/Surfaces.h"
#include "SoclevaUI/theme/Type.h"

namespace pravik {

namespace {

// The grid's block: a panel-coloured rounded rectangle of radius 16.
class BlocAncrage : public QWidget {
protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.fillPath(socleva::continuousRoundedRect(rect(), 16), socleva::Color::panel().resolve());
    }
};

}  // namespace

CelluleAncrage::CelluleAncrage(int colonne, int rangee, QWidget* parent) : QAbstractButton(parent)
{
    setFixedSize(26, 26);
    setCursor(Qt::PointingHandCursor);
    // Numbered from 1: column 2 of row 1 is "Position 6".
    setAccessibleName(QStringLiteral("Position %1").arg(rangee * 3 + colonne + 1));
    // The colour is resolved at each paint, so a repaint is enough to follow a change of
    // appearance.
    connect(&socleva::Appearance::shared(), &socleva::Appearance::changed, this, qOverload<>(&QWidget::update));
}

void CelluleAncrage::setChoisie(bool choisie)
{
    choisie_ = choisie;
    update();
}

void CelluleAncrage::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush((choisie_ ? socleva::Color::brandAccent() : socleva::Color::hairline()).resolve());
    // QRectF gives the true middle of the 26-point square, 13; the centre of an integer QRect
    // would be 12 and shift the disc.
    p.drawEllipse(QRectF(rect()).center(), 7, 7);
}

TailleFeuille::TailleFeuille(Editeur& editeur, QWidget* parent)
    : SaisieTaille(editeur, QStringLiteral("Taille de la feuille"),
                   QStringLiteral("Agrandit ou rogne la feuille, sans étirer le pravik."), parent)
{
    pile()->addWidget(grilleAncrage());
    pile()->addWidget(rangeeActions());
    // Has to follow grilleAncrage, which fills cellules_: before that there is no cell to mark.
    choisirAncrage(ancrage_.x(), ancrage_.y());
}

QWidget* TailleFeuille::grilleAncrage()
{
    auto* bloc = new BlocAncrage;
    auto* grille = new QGridLayout(bloc);
    grille->setContentsMargins(6, 6, 6, 6);
    grille->setSpacing(4);
    for (int rangee = 0; rangee < 3; ++rangee)
        for (int colonne = 0; colonne < 3; ++colonne) {
            auto* cellule = new CelluleAncrage(colonne, rangee);
            connect(cellule, &QAbstractButton::clicked, this,
                    [this, colonne, rangee] { choisirAncrage(colonne, rangee); });
            grille->addWidget(cellule, rangee, colonne, Qt::AlignCenter);
            // The order of appending matters: choisirAncrage finds a cell by its index in this
            // list.
            cellules_.append(cellule);
        }

    auto* rangee = new QWidget;
    auto* ligne = new QHBoxLayout(rangee);
    ligne->setContentsMargins(0, 0, 0, 0);
    ligne->setSpacing(16);
    auto* etiquette = new TexteReglage(QStringLiteral("Le pravik reste"), socleva::brumelFont(13, 400),
                                       socleva::Color::ink());
    etiquette->setFixedWidth(90);
    ligne->addWidget(etiquette, 0, Qt::AlignTop);
    ligne->addWidget(bloc, 0, Qt::AlignTop);
    ligne->addStretch(1);
    return rangee;
}

void TailleFeuille::choisirAncrage(int colonne, int rangee)
{
    ancrage_ = {colonne, rangee};
    // Every cell is set, so the former choice is cleared in the same pass: (2, 0) marks index 2
    // and unmarks the rest.
    for (int i = 0; i < cellules_.size(); ++i)
        cellules_[i]->setChoisie(i == rangee * 3 + colonne);
}

// Rows count downwards and the fraction upwards, hence the subtraction: (0, 0) gives (0, 1), (1,
// 1) gives (0.5, 0.5) and (2, 2) gives (1, 0).
QPointF TailleFeuille::fractions(QPoint ancrage) { return {ancrage.x() * 0.5, 1 - ancrage.y() * 0.5}; }

void TailleFeuille::appliquerTailleFeuille()
{
    const std::int64_t w = borner(largeur()), h = borner(hauteur());
    const QPointF point = fractions(ancrage_);
    // The operation holds copies of the sides and the point, so it does not depend on the sheet,
    // which closes afterwards.
    appliquerCommande(QStringLiteral("Taille de la feuille"),
                      [w, h, point](moteur::Pravik& p) { p.changerFeuille(w, h, point); });
}

}  // namespace pravik

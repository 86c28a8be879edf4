/*
 * Builds the toolbar's zoom control and works out the next zoom step in either direction. A click
 * reads the current magnification from the editor's scroll view, picks a target and hands it back
 * through zoomer. The label takes the return path: the scroll view is never asked for it, since
 * suivreZoom reads the Atelier's zoom whenever zoomChanged fires.
 */
#include "Pravik/fenetre/Zoom.h"

#include <QHBoxLayout>
#include <QMenu>
#include <QToolButton>
#include <cmath>

#include "SoclevaUI/buttons/Button.h"
#include "SoclevaUI/buttons/Styles.h"
#include "Pravik/documents/Editeur.h"
#include "SoclevaUI/hints/Hint.h"
#include "Pravik/PravikToile/outils/Atelier.h"
#include "SoclevaVelmora/style/Velmora.h"
#include "Pravik/PravikToile/toile/DefilementToile.h"
#include "Pravik/PravikToile/vues/BoutonIcone.h"

namespace pravik {

namespace {

// Slack for magnifications that land almost on a step, so that a click is not spent on a move too
// small to see.
constexpr double tolerance = 0.001;

}  // namespace

Zoom::Zoom(Editeur& editeur, QWidget* parent)
    : QWidget(parent), editeur_(editeur), moins_(boutonIcone(QStringLiteral("minus"), this)),
      menu_(new QToolButton(this)), plus_(boutonIcone(QStringLiteral("plus"), this))
{
    auto* rangee = new QHBoxLayout(this);
    rangee->setContentsMargins(0, 0, 0, 0);
    rangee->setSpacing(4);
    rangee->addWidget(moins_);
    rangee->addWidget(menu_);
    rangee->addWidget(plus_);

    menu_->setPopupMode(QToolButton::InstantPopup);
    menu_->setAutoRaise(true);
    menu_->setToolButtonStyle(Qt::ToolButtonTextOnly);
    auto* choix = new QMenu(menu_);
    choix->addAction(QStringLiteral("Taille de la fenêtre"),
                     [this] { editeur_.defilement().ajusterALaFenetre(true); });
    choix->addSeparator();
    for (double valeur : prereglagesZoom)
        choix->addAction(libellePourcentage(valeur),
                         [this, valeur] { editeur_.defilement().zoomer(valeur, true, true); });
    menu_->setMenu(choix);

    connect(moins_, &QAbstractButton::clicked, this, [this] { zoomArriere(editeur_); });
    connect(plus_, &QAbstractButton::clicked, this, [this] { zoomAvant(editeur_); });
    socleva::Hint::attach(moins_, QStringLiteral("Zoom arrière"), QStringLiteral("Voir le pravik plus petit."),
                          QStringLiteral("Ctrl+−"));
    socleva::Hint::attach(menu_, QStringLiteral("Zoom"),
                          QStringLiteral("Choisir le zoom, ou revenir à la taille de la fenêtre."));
    socleva::Hint::attach(plus_, QStringLiteral("Zoom avant"), QStringLiteral("Voir le pravik plus grand."),
                          QStringLiteral("Ctrl++"));

    connect(&editeur_.atelier(), &Atelier::zoomChanged, this, &Zoom::suivreZoom);
    // The signal tells only of later changes, so the label needs this first fill.
    suivreZoom();
}

double Zoom::palierArriere(double grossissement, double minimum)
{
    // Lowering the bar makes a zoom just above a step count as that step: from 0.6705, m is
    // 0.6695, 0.67 is passed over and the result is 0.5.
    const double m = grossissement - tolerance;
    double palier = paliersZoom.front();
    // The steps must stay in ascending order: the last one below m wins. From 0.7 that is 0.67.
    // With none below, the first step stands.
    for (double p : paliersZoom)
        if (p < m)
            palier = p;
    return std::max(palier, minimum);
}

double Zoom::palierAvant(double grossissement, double maximum)
{
    const double m = grossissement + tolerance;
    double palier = paliersZoom.back();
    // Walked from the largest down, so the last step kept is the smallest above m: from 0.67, m is
    // 0.671 and the walk ends on 1. Past the last step, 32 stands.
    for (auto p = paliersZoom.rbegin(); p != paliersZoom.rend(); ++p)
        if (*p > m)
            palier = *p;
    return std::min(palier, maximum);
}

QString Zoom::etiquetteZoom(double zoom)
{
    return QString::number(std::llround(zoom * 100)) + QStringLiteral(" %");
}

QString Zoom::libellePourcentage(double valeur)
{
    // Truncation loses nothing for the presets, as 0.25, 0.5, 1, 2 and 4 are exact in binary. A
    // step such as 0.67 could come out one lower, so free zooms go through etiquetteZoom.
    return QString::number(static_cast<long long>(valeur * 100)) + QStringLiteral(" %");
}

void Zoom::zoomArriere(Editeur& editeur)
{
    DefilementToile& d = editeur.defilement();
    d.zoomer(palierArriere(d.grossissement(), DefilementToile::grossissementMin), true, true);
}

void Zoom::zoomAvant(Editeur& editeur)
{
    DefilementToile& d = editeur.defilement();
    d.zoomer(palierAvant(d.grossissement(), DefilementToile::grossissementMax), true, true);
}

void Zoom::suivreZoom()
{
    menu_->setText(etiquetteZoom(editeur_.atelier().zoom()));
}

}  // namespace pravik

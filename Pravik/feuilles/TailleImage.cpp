/*
 * Builds the sheet that scales the whole drawing to a typed size or to a percentage of its present
 * one. While the proportions are linked, a change of one side makes the base class's setter call
 * the reaction here, which computes the other side from the drawing's own ratio. The exchange
 * stops when a side comes out unchanged. The drawing itself is resized only on applying.
 */
#include "Pravik/feuilles/TailleImage.h"

#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "SoclevaUI/buttons/Button.h"
#include "SoclevaUI/buttons/Styles.h"
#include "Pravik/documents/Editeur.h"
#include "Pravik/PravikToile/colonne/InterrupteurReglage.h"
#include "SoclevaUI/rows/ButtonRow.h"

namespace pravik {

TailleImage::TailleImage(Editeur& editeur, QWidget* parent)
    : SaisieTaille(editeur, QStringLiteral("Taille de l'image"),
                   QStringLiteral("Tout est agrandi ou réduit\u00a0: peinture, formes et textes."), parent),
      interrupteur_(new InterrupteurReglage(QStringLiteral("Garder les proportions"),
                                            {[this] { return proportions_; }, [this](bool v) { setProportions(v); }}))
{
    pile()->addWidget(interrupteur_);
    QList<QWidget*> boutons;
    for (int p : pourcentages) {
        prereglages_.append(boutonPourcentage(p));
        boutons.append(prereglages_.back());
    }
    pile()->addWidget(new socleva::ButtonRow(boutons));
    pile()->addWidget(rangeeActions());
}

socleva::Button* TailleImage::boutonPourcentage(int p)
{
    auto* bouton = new socleva::Button(socleva::ButtonStyles::pillGhost(), {QStringLiteral("%1 %").arg(p), {}});
    connect(bouton, &QAbstractButton::clicked, this, [this, p] { appliquerPourcentage(p); });
    return bouton;
}

void TailleImage::setProportions(bool lie)
{
    // The link acts from the next edit on: nothing is recomputed now.
    proportions_ = lie;
    // The link can also be set from outside the switch, which then has to show the new state.
    interrupteur_->rafraichir();
}

std::int64_t TailleImage::proportionnel(std::int64_t n, std::int64_t vers, std::int64_t depuis)
{
    // Working in double avoids an integer overflow in the product, and raising depuis to at least
    // 1 avoids a division by zero. With n = 400, vers = 600 and depuis = 800 the result is 300.
    const double r = std::round(double(n) * double(std::max<std::int64_t>(vers, 1))
                                / double(std::max<std::int64_t>(depuis, 1)));
    // Limited before the cast, because converting a double beyond the integer's range is
    // undefined. A side of 0 gives 1.
    return std::int64_t(std::clamp(r, 1.0, 1e12));
}

void TailleImage::ajusterHauteur(std::int64_t largeur)
{
    // The ratio always comes from the drawing, so edits never pile up rounding.
    if (proportions_)
        setHauteur(proportionnel(largeur, editeur().pravik().hauteur(), editeur().pravik().largeur()));
}

void TailleImage::ajusterLargeur(std::int64_t hauteur)
{
    if (proportions_)
        setLargeur(proportionnel(hauteur, editeur().pravik().largeur(), editeur().pravik().hauteur()));
}

void TailleImage::appliquerPourcentage(int p)
{
    const std::int64_t avantL = largeur(), avantH = hauteur();
    // Multiplying before dividing keeps the integer arithmetic meaningful: 801 × 50 / 100 is 400,
    // whereas 50 / 100 alone would be 0. As poser runs no reactions, the comparisons below run
    // them for a side that changed.
    poser(editeur().pravik().largeur() * p / 100, editeur().pravik().hauteur() * p / 100);
    if (largeur() != avantL)
        ajusterHauteur(largeur());
    if (hauteur() != avantH)
        ajusterLargeur(hauteur());
}

void TailleImage::appliquerTailleImage()
{
    // Each side is limited on its own, and only here: the fields keep what was typed.
    const std::int64_t w = borner(largeur()), h = borner(hauteur());
    appliquerCommande(QStringLiteral("Taille de l'image"), [w, h](moteur::Pravik& p) { p.changerTaille(w, h); });
}

}  // namespace pravik

/*
 * Lets three sliders adjust the drawing's light and colours, previewing on the canvas before
 * anything is changed. A change goes through recalculerApercu, a short delay, calculerApercu, a
 * worker thread and montrer. The counter behind demande_ ties these stages together: each carries
 * the number it was started with and gives up once a newer one exists. The document itself is
 * touched only by appliquerLumiere, as one history command.
 */
#include "Pravik/feuilles/LumiereCouleurs.h"

#include <QFuture>
#include <QHBoxLayout>
#include <QVBoxLayout>
#include <QtConcurrent>

#include "SoclevaUI/buttons/Button.h"
#include "SoclevaUI/buttons/Styles.h"
#include "Pravik/documents/Editeur.h"
#include "Pravik/PravikToile/colonne/CurseurReglage.h"
#include "engine/reglages/Reglages.h"
#include "SoclevaUI/temps/Clock.h"
#include "SoclevaUI/theme/Color.h"
#include "Pravik/PravikToile/toile/VueToile.h"

namespace pravik {

LumiereCouleurs::LumiereCouleurs(Editeur& editeur, QWidget* parent)
    : ContenuFeuille(editeur, parent), vue_(&editeur.vue())
{
    auto* pile = new QVBoxLayout(this);
    pile->setContentsMargins(0, 0, 0, 0);
    pile->setSpacing(16);
    pile->addWidget(titre(QStringLiteral("Lumière et couleurs")));
    const QString libelles[] = {QStringLiteral("Lumière"), QStringLiteral("Contraste"), QStringLiteral("Couleurs")};
    for (int i = 0; i < 3; ++i) {
        // The row shows and moves the value × 100: whole numbers, no sign for 0.
        lignes_[i] = new CurseurReglage(
            libelles[i], {[this, i] { return valeurs_[i] * 100; }, [this, i](double v) { changer(i, v / 100); }},
            -100, 100, Affichage::entier);
        lignes_[i]->dimensionner(90, 36);
        lignes_[i]->curseur()->setTeinte(socleva::Color::brandAccent());
        pile->addWidget(lignes_[i]);
    }

    auto* zero = new socleva::Button(socleva::ButtonStyles::pillGhost(), {QStringLiteral("Remettre à zéro"), {}});
    connect(zero, &QAbstractButton::clicked, this, &LumiereCouleurs::remettreAZero);
    const auto boutons = boutonsAnnulerAppliquer();
    auto* ligne = new QHBoxLayout;
    ligne->addWidget(zero);
    ligne->addStretch(1);
    ligne->addWidget(boutons[0]);
    ligne->addWidget(boutons[1]);
    pile->addLayout(ligne);
}

// A preview left on the canvas would outlive the sheet that can remove it.
LumiereCouleurs::~LumiereCouleurs() { effacerApercu(); }

void LumiereCouleurs::changer(int i, double valeur)
{
    // Setting the value already held neither redraws the row nor starts a new preview. A slider at
    // 35 arrives here as 0.35.
    if (valeurs_[i] == valeur)
        return;
    valeurs_[i] = valeur;
    lignes_[i]->rafraichir();
    recalculerApercu();
}

void LumiereCouleurs::remettreAZero()
{
    if (identite())
        return;
    valeurs_ = {0, 0, 0};
    for (auto* ligne : lignes_)
        ligne->rafraichir();
    recalculerApercu();
}

void LumiereCouleurs::showEvent(QShowEvent* evenement)
{
    ContenuFeuille::showEvent(evenement);
    // The base is rendered at the first showing only; later showings reuse it.
    if (!std::exchange(basePreparee_, true))
        preparerBase();
}

void LumiereCouleurs::hideEvent(QHideEvent* evenement)
{
    effacerApercu();
    ContenuFeuille::hideEvent(evenement);
}

void LumiereCouleurs::preparerBase()
{
    // Applying adjusts the paint layers and the pictures, never the sheet's
    // white: the preview is made of them alone, over the sheet as it is.
    const moteur::Pravik& p = editeur().pravik();
    // When no image comes back, base_ stays empty and calculerApercu does nothing, while applying
    // still works.
    if (auto image = p.image(moteur::Masque::tout(p.taille())))
        base_ = std::move(*image);
}

void LumiereCouleurs::recalculerApercu()
{
    // Taking a new number outdates every earlier request at once. If moves 1, 2 and 3 come within
    // the delay, the calls for 1 and 2 return at their first test and only 3 is filtered.
    const int demande = ++*demande_;
    socleva::Clock::current().after(attente, this,
                                    [this, demande, v = valeurs_] { calculerApercu(demande, v); });
}

void LumiereCouleurs::calculerApercu(int demande, std::array<double, 3> v)
{
    if (demande != *demande_ || !base_ || !vue_)
        return;
    // All three at zero means no adjustment, so the drawing itself is shown and no worker is
    // started.
    if (v == std::array<double, 3>{0, 0, 0}) {
        vue_->objets().definirApercu(std::nullopt);
        return;
    }
    // The filter runs on a worker: the pointer keeps moving the sliders meanwhile.
    const auto filtre = moteur::reglages::reglage(v[0], v[1], v[2]);
    // The worker gets copies and never touches the sheet, which may close meanwhile. It tests the
    // number once more before the costly filter, and a stale request yields a null image. Passing
    // `this` to then brings montrer back to the sheet's thread, and drops it if the sheet is gone.
    QtConcurrent::run([filtre, base = *base_, derniere = demande_, demande] {
        return demande == *derniere ? moteur::reglages::appliquer(filtre, base) : QImage();
    }).then(this, [this, demande](const QImage& image) { montrer(demande, image); });
}

void LumiereCouleurs::montrer(int demande, const QImage& image)
{
    // The request may have been outdated while the filter ran, or the sheet hidden; a late image
    // must not come back over the canvas.
    if (demande != *demande_ || !isVisible() || !vue_)
        return;
    vue_->objets().definirApercu(image.isNull() ? std::nullopt : std::optional<QImage>(image));
}

void LumiereCouleurs::effacerApercu()
{
    // Outdates delayed and running requests before clearing, otherwise one of them could put its
    // preview back afterwards.
    ++*demande_;
    if (vue_)
        vue_->objets().definirApercu(std::nullopt);
}

void LumiereCouleurs::annulerLumiere()
{
    effacerApercu();
    appelerFermer();
}

void LumiereCouleurs::appliquerLumiere()
{
    // The preview goes first, so that it does not cover the drawing once adjusted.
    effacerApercu();
    // With all sliders at zero the sheet just closes, leaving no empty step in the undo history.
    if (!identite()) {
        // The values are copied into the command, which therefore does not depend on the sheet
        // staying alive.
        const auto [l, c, s] = valeurs_;
        editeur().vue().historique().commandeDessinEntier(QStringLiteral("Lumière et couleurs"),
                                                          [l, c, s](moteur::Pravik& p) { p.regler(l, c, s); });
    }
    appelerFermer();
}

}  // namespace pravik

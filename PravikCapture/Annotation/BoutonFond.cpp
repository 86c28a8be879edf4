/*
 * Draws and runs the button that puts the capture on a coloured background. The name of the
 * present background is asked from the window whenever the label or the menu is built, so the
 * button keeps no copy of its own. Menu entries act on the window, while changes of the drawing's
 * version or of the canvas size lead to relire(), which renews the label.
 */
#include "PravikCapture/Annotation/BoutonFond.h"

#include <QPainter>

#include "PravikCapture/Annotation/FenetreAnnotation.h"
#include "SoclevaVelmora/boutons/BoutonPilule.h"
#include "SoclevaUI/hints/Hint.h"
#include "SoclevaVelmora/style/Velmora.h"
#include "SoclevaUI/theme/Type.h"
#include "Pravik/PravikToile/toile/VueToile.h"
#include "Pravik/PravikToile/vues/Symbole.h"

namespace capture {

namespace {

constexpr double ecart = 6, chevron = 10, marge = 20;

// The white pill of the panel with a chevron after its label.
class PiluleMenu final : public socleva::ButtonStyle {
public:
    // The plain pill's size plus 6 + 10 = 16 in width for the gap and the chevron.
    QSizeF size(const socleva::ButtonLabel& label) const override
    {
        return pilule_.size(label) + QSizeF(ecart + chevron, 0);
    }
    void paint(QPainter& p, const QRectF& cadre, const socleva::ButtonLabel& label,
               const socleva::ButtonState& etat) const override
    {
        // The empty label leaves just the pill's surface, stretched over the whole width; the text
        // follows in a frame 16 narrower, clear of the chevron.
        pilule_.paint(p, cadre, {}, etat);
        const QRectF texte = cadre.adjusted(0, 0, -(ecart + chevron), 0);
        socleva::paintLabel(p, texte, label, socleva::brumelFont(15, 500), pilule_.texte(false).resolve(), 16);
        // In a button 200 wide the text frame ends at 184, so the chevron is centred at 184 - 20 +
        // 6 + 5 = 175 and ends at 180, leaving the margin of 20 on its right.
        pravik::dessinerSymbole(p, QStringLiteral("chevron.down"),
                        QPointF(texte.right() - marge + ecart + chevron / 2, cadre.center().y()), chevron,
                        socleva::Velmora::ardoise().resolve());
    }
    double pressedScale() const override { return pilule_.pressedScale(); }

private:
    socleva::BoutonPilule pilule_{false, 36};
};

socleva::ButtonLabel etiquette(const std::optional<QString>& actuel)
{
    return {actuel ? QStringLiteral("Fond\u00a0: %1").arg(*actuel) : QStringLiteral("Sur un fond"),
            socleva::Icon::symbol(QStringLiteral("square.on.square"))};
}

}  // namespace

BoutonFond::BoutonFond(FenetreAnnotation& fenetre, QWidget* parent)
    : socleva::Button(std::make_shared<PiluleMenu>(), etiquette(fenetre.fondActuel()), parent), fenetre_(fenetre)
{
    // The object name stays the same whatever the label reads, so ContenuAnnotation::bouton() can
    // find the button by it.
    setObjectName(QStringLiteral("Sur un fond"));
    socleva::Hint::attach(this, QStringLiteral("Sur un fond"),
                          QStringLiteral("Pose la capture sur un fond coloré, avec une marge\u00a0: joli pour une capture de "
                                         "fenêtre. «\u00a0Sans fond\u00a0» le retire."));
    connect(&fenetre.atelier(), &pravik::Atelier::versionChanged, this, &BoutonFond::relire);
    connect(&fenetre.vue(), &pravik::VueToile::tailleChangee, this, &BoutonFond::relire);
    connect(this, &QAbstractButton::clicked, this,
            [this] { MenuSurBouton::partage().montrer(menu(fenetre_, fenetre_.fondActuel())); });
}

// A new label can change the width, so the layout is told to ask for the size again.
void BoutonFond::relire()
{
    setLabel(etiquette(fenetre_.fondActuel()));
    updateGeometry();
}

MenuSurBouton::Liste BoutonFond::menu(FenetreAnnotation& fenetre, const std::optional<QString>& actuel)
{
    // Each action keeps this pointer, so the window must outlive the menu.
    FenetreAnnotation* f = &fenetre;
    MenuSurBouton::Liste liste;
    liste.push_back(MenuSurBouton::Choix{QStringLiteral("Sans fond"), !actuel, actuel.has_value(), std::nullopt,
                                         [f] { f->sansFond(); }});
    // An empty entry stands for the separator.
    liste.push_back(std::nullopt);
    // An empty `actuel` equals no name, so without a background no colour is ticked.
    for (const CouleurDeFond& fond : couleursDeFond())
        liste.push_back(MenuSurBouton::Choix{fond.nom, actuel == fond.nom, true, fond.couleur,
                                             [f, fond] { f->changerFond(fond); }});
    return liste;
}

}  // namespace capture

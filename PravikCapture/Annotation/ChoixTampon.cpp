/*
 * Paints the picker and builds the menu that changes its symbol. The widget shows what
 * setSymbole() last gave it: choosing an entry writes to the Atelier and not to the widget, so the
 * owner has to hand the new symbol back, as BandeOutils does when the Atelier signals a change.
 */
#include "PravikCapture/Annotation/ChoixTampon.h"

#include <QPainter>

#include "SoclevaUI/hints/Hint.h"
#include "Pravik/PravikToile/outils/Atelier.h"
#include "Pravik/PravikToile/outils/Nuancier.h"
#include "engine/polices/Police.h"
#include "SoclevaVelmora/style/Velmora.h"
#include "SoclevaUI/theme/Surfaces.h"
#include "Pravik/PravikToile/vues/Symbole.h"

namespace capture {

namespace {

constexpr double largeurSymbole = 22;
constexpr double largeurChevron = 10;

}  // namespace

ChoixTampon::ChoixTampon(QWidget* parent) : QAbstractButton(parent)
{
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    socleva::Hint::attach(this, QStringLiteral("Symbole du tampon"),
                          QStringLiteral("Choisir le symbole posé\u00a0: coche, croix, étoile, cœur, attention…"));
}

void ChoixTampon::setSymbole(const QString& symbole)
{
    // BandeOutils calls this on each tool, selection or stamp change, often with the same symbol;
    // those calls cause no repaint.
    if (symbole == symbole_)
        return;
    symbole_ = symbole;
    setAccessibleName(symbole);
    update();
}

// 6 + 22 + 3 + 10 + 6 = 47 wide. paintEvent() places the symbol and the chevron with the same
// numbers, so change them together.
QSize ChoixTampon::sizeHint() const { return {int(6 + largeurSymbole + 3 + largeurChevron + 6), 32}; }

MenuSurBouton::Liste ChoixTampon::menu(pravik::Atelier& atelier, const QString& actuel)
{
    MenuSurBouton::Liste liste;
    for (const QString& symbole : pravik::tampons()) {
        // The symbol is copied into the action, but the Atelier is held by reference and must
        // outlive the menu.
        liste.push_back(MenuSurBouton::Choix{symbole, symbole == actuel, true, std::nullopt, [&atelier, symbole] {
                                                 atelier.setTampon(symbole);
                                                 // Without a chosen stamp or a view, only the tool's
                                                 // symbol changes.
                                                 if (atelier.tamponChoisi() && atelier.vue())
                                                     atelier.vue()->modifierTexteSelection(QStringLiteral("Tampon"), symbole);
                                             }});
    }
    return liste;
}

void ChoixTampon::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF cadre(rect());
    p.fillPath(socleva::capsule(cadre), socleva::Velmora::nuage().resolve());
    p.setFont(moteur::policeSymboles(17));
    p.setPen(socleva::Velmora::encre().resolve());
    p.drawText(QRectF(6, 0, largeurSymbole, cadre.height()), Qt::AlignCenter, symbole_);
    pravik::dessinerSymbole(p, QStringLiteral("chevron.down"), QPointF(6 + largeurSymbole + 3 + largeurChevron / 2, cadre.center().y()),
                    10, socleva::Velmora::ardoise().resolve());
}

bool ChoixTampon::hitButton(const QPoint& pos) const
{
    // Clicks in the corners outside the capsule are refused; the added 0.5 tests the centre of the
    // pixel instead of its top left corner.
    return socleva::capsule(QRectF(rect())).contains(QPointF(pos) + QPointF(0.5, 0.5));
}

}  // namespace capture

#include "PravikCapture/Annotation/MenuSurBouton.h"

#include <QCursor>
#include <QMenu>
#include <QPainter>

#include <cmath>

#include "engine/polices/Police.h"

namespace capture {

namespace {

// A 14-point disc of the colour with a rim of the menu's text colour at
// 55 %: it stands out at 3:1 or more from the light menu and from the dark
// one alike, around the palest swatch as around the darkest. Drawn at the
// screen's own pixel ratio, so the rim stays sharp at 150 % too.
QIcon pastille(const QColor& couleur, QColor bord, qreal ratio)
{
    const int cote = int(std::ceil(14 * ratio));
    QPixmap image(cote, cote);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(couleur);
    bord.setAlphaF(0.55f);
    p.setPen(QPen(bord, 1));
    p.drawEllipse(QRectF(0.5, 0.5, 13, 13));
    return QIcon(image);
}

}  // namespace

MenuSurBouton& MenuSurBouton::partage()
{
    static MenuSurBouton unique;
    return unique;
}

std::unique_ptr<QMenu> MenuSurBouton::menu(const Liste& liste)
{
    auto menu = std::make_unique<QMenu>();
    for (const auto& choix : liste) {
        if (!choix) {
            menu->addSeparator();
            continue;
        }
        QAction* item = menu->addAction(choix->titre);
        item->setCheckable(choix->coche);
        item->setChecked(choix->coche);
        item->setEnabled(choix->actif);
        if (choix->couleur)
            item->setIcon(pastille(*choix->couleur, menu->palette().color(QPalette::WindowText), menu->devicePixelRatioF()));
        // A stamp's symbol shows in colour, as on the capture.
        if (moteur::symbolesSeuls(choix->titre))
            item->setFont(moteur::policeSymboles(13));
        QObject::connect(item, &QAction::triggered, item, choix->action);
    }
    return menu;
}

void MenuSurBouton::montrer(const Liste& liste) { menu(liste)->exec(QCursor::pos()); }

}  // namespace capture

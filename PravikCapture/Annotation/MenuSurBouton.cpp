#include "PravikCapture/Annotation/MenuSurBouton.h"

#include <QCursor>
#include <QMenu>
#include <QPainter>

#include "engine/polices/Police.h"

namespace capture {

namespace {

// A 14-point disc of the colour with a faint black rim.
QIcon pastille(const QColor& couleur)
{
    QPixmap image(28, 28);
    image.setDevicePixelRatio(2);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(couleur);
    p.setPen(QPen(QColor(0, 0, 0, 38), 1));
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
            item->setIcon(pastille(*choix->couleur));
        // A stamp's symbol shows in colour, as on the capture.
        if (moteur::symbolesSeuls(choix->titre))
            item->setFont(moteur::policeSymboles(13));
        QObject::connect(item, &QAction::triggered, item, choix->action);
    }
    return menu;
}

void MenuSurBouton::montrer(const Liste& liste) { menu(liste)->exec(QCursor::pos()); }

}  // namespace capture

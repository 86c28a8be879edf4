#include "PravikCapture/plateforme/PlateauSysteme.h"

#include <QCursor>
#include <QMenu>

namespace capture {

void PlateauSysteme::installer(const QIcon& icone, const QString& infobulle, QMenu* menu)
{
    icone_.setIcon(icone);
    icone_.setToolTip(infobulle);
    icone_.setContextMenu(menu);
    // The tray icon is the assistant's only permanent interface: a left click
    // opens the same menu as a right click.
    QObject::connect(&icone_, &QSystemTrayIcon::activated, menu, [menu](QSystemTrayIcon::ActivationReason raison) {
        if (raison == QSystemTrayIcon::Trigger)
            menu->popup(QCursor::pos());
    });
    icone_.show();
}

}  // namespace capture

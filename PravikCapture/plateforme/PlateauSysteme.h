#pragma once

#include "PravikCapture/plateforme/Plateau.h"

#include <QSystemTrayIcon>

namespace capture {

// The tray through Qt's system tray icon (the freedesktop tray protocol on X11,
// StatusNotifierItem where the desktop offers it).
class PlateauSysteme final : public Plateau {
public:
    void installer(const QIcon& icone, const QString& infobulle, QMenu* menu) override;

private:
    QSystemTrayIcon icone_;
};

}  // namespace capture

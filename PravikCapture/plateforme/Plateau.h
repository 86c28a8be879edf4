#pragma once

#include <QIcon>
#include <QString>

class QMenu;

namespace capture {

// The assistant's place in the desktop's tray: an icon with a tooltip whose
// menu opens on a click of either button. Tests put a fake in its place.
class Plateau {
public:
    virtual ~Plateau() = default;
    // `menu` is not owned and must outlive the tray icon.
    virtual void installer(const QIcon& icone, const QString& infobulle, QMenu* menu) = 0;
};

}  // namespace capture

#include "PravikCapture/plateforme/PhotoEcran.h"

namespace capture {

std::optional<QString> identifiantEcran(const QScreen* ecran)
{
    if (!ecran)
        return std::nullopt;
    if (!ecran->name().isEmpty())
        return ecran->name();
    // A display the system does not name is known by where it stands.
    const QRect g = ecran->geometry();
    return QStringLiteral("%1,%2 %3×%4").arg(g.x()).arg(g.y()).arg(g.width()).arg(g.height());
}

}  // namespace capture

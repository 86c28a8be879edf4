#pragma once

#include <QString>

class QWidget;

namespace socleva {
class Button;
}

namespace pravik {

// An icon-only toolbar button showing the interface symbol `symbole`.
socleva::Button* boutonIcone(const QString& symbole, QWidget* parent);

}  // namespace pravik

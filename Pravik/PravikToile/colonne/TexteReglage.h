#pragma once

#include "SoclevaUI/theme/Color.h"

#include <QLabel>

namespace pravik {

// A text of the settings column in one of the interface's colours, following
// the light or dark appearance while it shows. `lignes` lets it wrap onto as
// many lines as the width given needs, never cut.
class TexteReglage : public QLabel {
    Q_OBJECT
public:
    TexteReglage(const QString& texte, const QFont& police, socleva::Color couleur, bool lignes = false,
                 QWidget* parent = nullptr);

private:
    void colorer();
    socleva::Color couleur_;
};

// A help line of a card: Inter 12, secondary ink, wrapped.
TexteReglage* aideReglage(const QString& phrase);

}  // namespace pravik

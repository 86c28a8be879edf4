/*
 * Shows a label whose colour is resolved again, through its palette, each time the appearance
 * changes.
 */
#include "Pravik/PravikToile/colonne/TexteReglage.h"

#include "SoclevaVelmora/style/Velmora.h"
#include "SoclevaUI/theme/Appearance.h"
#include "SoclevaUI/theme/Type.h"

namespace pravik {

TexteReglage::TexteReglage(const QString& texte, const QFont& police, socleva::Color couleur, bool lignes,
                           QWidget* parent)
    : QLabel(texte, parent), couleur_(std::move(couleur))
{
    setFont(police);
    setTextFormat(Qt::PlainText);
    setWordWrap(lignes);
    // With the Ignored policy a long sentence does not widen the column: it wraps to the width
    // given and asks for height instead.
    if (lignes)
        setSizePolicy(QSizePolicy::Ignored, QSizePolicy::MinimumExpanding);
    colorer();
    connect(&socleva::Appearance::shared(), &socleva::Appearance::changed, this, &TexteReglage::colorer);
}

// Keeps the unresolved colour in couleur_, as the resolved one holds for the current appearance
// alone.
void TexteReglage::colorer()
{
    QPalette pal = palette();
    pal.setColor(QPalette::WindowText, couleur_.resolve());
    setPalette(pal);
}

TexteReglage* aideReglage(const QString& phrase)
{
    return new TexteReglage(phrase, socleva::brumelFont(12, 400), socleva::Velmora::ardoise(), true);
}

}  // namespace pravik

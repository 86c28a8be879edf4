#pragma once

#include <QByteArray>
#include <QIcon>
#include <QImage>
#include <QList>
#include <QString>

#include "design-tokens/Tokens.h"

// The programs' icons, drawn from the brand's colours: the application icons
// that windows, launchers and the desktop's theme show, and the tray icon of
// the capture assistant. The build writes them into the icon theme
// (hicolor) from the same drawings that the programs give their windows.
namespace pravik::icones {

enum class Programme { pravik, capture };

// The name each icon bears in the desktop's theme (and the desktop entries).
QString nom(Programme programme);
// The capture assistant's tray icon as the desktop draws it, in its panel's colour.
QString nomSymbolique();

// The sizes at which the theme holds each application icon as a picture.
const QList<int>& cotesTheme();

// The application icon, 512 units across: the program's glyph in the brand's
// lightest tint on a rounded square shaded from its accent to its deep colour.
QByteArray svgApplication(Programme programme, const Tokens::BrandPalette& palette);
// The symbolic tray icon, 16 units across: the capture glyph alone, as filled
// shapes of one grey, which desktops recolour to the text of their panel.
QByteArray svgSymbolique();
// The tray icon that the program draws itself (trays that embed a window
// show the picture as given): the glyph in white on a rounded square of the brand's
// colour, dark enough for white and light enough for black (see couleurPlateau).
QByteArray svgPlateau(const Tokens::BrandPalette& palette);

// The brand's accent darkened towards its deep colour down to a relative
// luminance of 0.22: at least 3:1 against every panel from black to #333333
// and from #EEEEEE to white, and against the white glyph on it.
Tokens::RGB couleurPlateau(const Tokens::BrandPalette& palette);
// The contrast ratio of two opaque colours (WCAG's relative luminance).
double contraste(const Tokens::RGB& a, const Tokens::RGB& b);

// An SVG drawing rendered in a transparent square picture of `cote` pixels.
QImage rendre(const QByteArray& svg, int cote);

// The program's icon; the sides its windows are given are drawn on a worker
// from this call on, while the program readies its first window.
QIcon iconeApplication(Programme programme, const Tokens::BrandPalette& palette);
// Trays that look icons up by name (StatusNotifier hosts) are given the
// symbolic icon's name; the others draw svgPlateau.
QIcon iconePlateau(const Tokens::BrandPalette& palette);

}  // namespace pravik::icones

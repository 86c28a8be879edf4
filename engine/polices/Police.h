#pragma once

#include <QFont>
#include <QString>
#include <array>
#include <optional>

namespace moteur {

// The five font families of text objects; the raw name of each case is the
// one written in documents.
enum class Police { systeme, arrondie, empattements, manuscrite, machine };

inline constexpr std::array<Police, 5> toutesLesPolices = {Police::systeme, Police::arrondie, Police::empattements,
                                                            Police::manuscrite, Police::machine};

QString nomBrut(Police police);
std::optional<Police> policeDepuis(const QString& nom);
QString nom(Police police);  // the name the tool settings show

// The font of a text object, from the faces bundled with the engine (so that a
// text looks the same on every machine): `taille` is in drawing pixels, set as
// the point size that the engine's 72-dpi text layout reads as pixels. Italic
// only where the family has an italic face; otherwise the upright font.
// Needs a QGuiApplication; registers the bundled faces on first use.
QFont police(Police police, double taille, bool gras, bool italique);

// The semibold face of the plain family, used for the digits of step numbers.
QFont policeChiffres(double taille);

// A text made only of symbols, such as a stamp ("✅", "❤️"): no letter, digit,
// punctuation nor space, only symbols with their presentation selectors and
// joiners.
bool symbolesSeuls(const QString& texte);
// The font of such a text: the colour emoji face first. The text faces carry
// a few of these symbols in black and white (Inter has U+2764 and U+26A0), and
// Qt would take them from there whatever U+FE0F asks.
QFont policeSymboles(double taille);

}  // namespace moteur

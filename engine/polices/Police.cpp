#include "engine/polices/Police.h"

#include <QStringList>

#include <algorithm>

#include "engine/polices/PolicesEmbarquees.h"

namespace moteur {

namespace {

struct Famille {
    Police police;
    const char* brut;
    const char* affiche;
    const char* face;  // family name of the bundled files
    QFont::Weight maigre;
    bool aItalique;
};

// The plain family uses the medium weight when not bold, the others regular;
// every family has its bold.
constexpr std::array<Famille, 5> familles = {{
    {Police::systeme, "systeme", "Simple", "Inter", QFont::Medium, true},
    {Police::arrondie, "arrondie", "Arrondie", "Nunito", QFont::Medium, true},
    {Police::empattements, "empattements", "Classique", "Source Serif 4", QFont::Normal, true},
    {Police::manuscrite, "manuscrite", "Manuscrite", "Caveat", QFont::Normal, false},
    {Police::machine, "machine", "Machine à écrire", "JetBrains Mono", QFont::Normal, true},
}};

const Famille& famille(Police p) { return familles[std::size_t(p)]; }

QFont fonte(const char* face, double taille, QFont::Weight graisse, bool italique)
{
    enregistrerPolices();
    QFont f;
    // Stamps are texts made of emoji: they come from the colour emoji face.
    f.setFamilies({QString::fromUtf8(face), QStringLiteral("Noto Color Emoji")});
    f.setPointSizeF(taille);
    f.setWeight(graisse);
    f.setItalic(italique);
    // Outlines as drawn, whatever the machine's hinting and subpixel settings.
    f.setHintingPreference(QFont::PreferNoHinting);
    f.setStyleStrategy(QFont::StyleStrategy(QFont::PreferAntialias | QFont::NoSubpixelAntialias));
    return f;
}

}  // namespace

QString nomBrut(Police p) { return QString::fromUtf8(famille(p).brut); }

std::optional<Police> policeDepuis(const QString& texte)
{
    for (const Famille& f : familles)
        if (texte == QLatin1String(f.brut))
            return f.police;
    return std::nullopt;
}

QString nom(Police p) { return QString::fromUtf8(famille(p).affiche); }

QFont police(Police p, double taille, bool gras, bool italique)
{
    const Famille& f = famille(p);
    return fonte(f.face, taille, gras ? QFont::Bold : f.maigre, italique && f.aItalique);
}

QFont policeChiffres(double taille) { return fonte(famille(Police::systeme).face, taille, QFont::DemiBold, false); }

bool symbolesSeuls(const QString& texte)
{
    const QList<uint> points = texte.toUcs4();
    const auto symbole = [](uint c) {
        const bool lien = c == 0xFE0F || c == 0x200D || (c >= 0x1F3FB && c <= 0x1F3FF);  // selector, joiner, skin tone
        return lien || QChar::category(char32_t(c)) == QChar::Symbol_Other;
    };
    return !points.isEmpty() && std::all_of(points.begin(), points.end(), symbole);
}

QFont policeSymboles(double taille)
{
    QFont f = fonte(famille(Police::systeme).face, taille, famille(Police::systeme).maigre, false);
    f.setFamilies({QStringLiteral("Noto Color Emoji"), f.families().first()});
    return f;
}

}  // namespace moteur

/*
 * Holds the tools' fixed data in one table and answers the lookups from it: names, symbol,
 * shortcut, help and object kind are read from the row at the tool's enum value. The way back,
 * from a raw name to a tool or a sheet, compares against nomBrut, so both directions share one
 * spelling. Adding a tool means changing the enum, tousLesOutils and the table together, in the
 * same order.
 */
#include "Pravik/outils/Outil.h"

namespace pravik {

namespace {

using moteur::Genre;

// The literals are UTF-8. `nom` and `aide` carry accents and are decoded as such by their
// accessors; `brut`, `symbole` and `raccourci` stay within ASCII, which lets theirs read Latin-1.
struct Fiche {
    // Must differ from row to row, as outilDepuis returns the first match.
    const char* brut;
    const char* nom;
    const char* symbole;
    char raccourci;
    // Not a key back to the tool: "texte" and "tampon" both give Genre::texte.
    std::optional<Genre> genre;
    const char* aide;
};

// Indexed by Outil, in declaration order.
const std::array<Fiche, 20> fiches = {{
    {"selection", "Sélection", "cursorarrow", 'v', std::nullopt,
     "Choisir, déplacer et redimensionner les formes, flèches et textes. Alt ou Ctrl+Alt en glissant : dupliquer."},
    {"zone", "Sélection rectangle", "rectangle.dashed", 'm', std::nullopt,
     "Choisir une zone rectangulaire de la peinture, pour la déplacer, la copier ou l'effacer. Maj : un carré."},
    {"lasso", "Lasso", "lasso", 'q', std::nullopt, "Entourer à main levée une zone de la peinture."},
    {"baguette", "Baguette magique", "wand.and.stars", 'w', std::nullopt,
     "Choisir d'un clic une zone de même couleur. Maj : ajouter une autre zone."},
    {"pinceau", "Pinceau", "paintbrush.pointed", 'b', std::nullopt, "Peindre à main levée."},
    {"gomme", "Gomme", "eraser", 'e', std::nullopt, "Effacer la peinture (les formes et textes restent)."},
    {"pot", "Pot de peinture", "drop", 'g', std::nullopt, "Remplir une zone de couleur."},
    {"pipette", "Pipette", "eyedropper", 'i', std::nullopt, "Prendre une couleur dans le pravik."},
    {"correcteur", "Correcteur", "bandage", 'j', std::nullopt,
     "Effacer un petit détail d'une photo (tache, fil, petit texte) : peignez dessus."},
    {"ligne", "Trait", "line.diagonal", 'l', Genre::ligne,
     "Tracer un trait droit. Maj : à l'horizontale, à la verticale ou en biais."},
    {"fleche", "Flèche", "arrow.up.right", 'a', Genre::fleche,
     "Tracer une flèche. Maj : à l'horizontale, à la verticale ou en biais."},
    {"cadre", "Rectangle", "rectangle", 'r', Genre::cadre, "Tracer un rectangle. Maj : un carré."},
    {"ellipse", "Cercle", "circle", 'o', Genre::ellipse, "Tracer un cercle ou une ellipse. Maj : un cercle."},
    {"texte", "Texte", "textformat", 't', Genre::texte, "Écrire un texte. Double-clic sur un texte pour le modifier."},
    {"surligneur", "Surligneur", "highlighter", 'h', Genre::surligneur, "Surligner une zone en jaune."},
    {"numero", "Numéro d'étape", "1.circle", 'n', Genre::numero, "Poser des numéros 1, 2, 3… pour montrer des étapes."},
    {"tampon", "Tampon", "seal", 's', Genre::texte, "Poser un symbole : coche, croix, étoile, cœur, attention…"},
    {"flou", "Flou", "drop.halffull", 'f', Genre::flou, "Flouter une zone (e-mail, mot de passe, visage…)."},
    {"pixels", "Pixeliser", "squareshape.split.3x3", 'p', Genre::pixels, "Pixeliser une zone."},
    {"cache", "Cache", "rectangle.fill", 'k', Genre::cache, "Cacher une zone sous un aplat sombre."},
}};

// The enum value is the index, with no bounds check: Outil::pot is 6 and reads the seventh row. A
// row out of place would give a tool its neighbour's name, shortcut and help.
const Fiche& fiche(Outil outil) { return fiches[static_cast<std::size_t>(outil)]; }

}  // namespace

QString nomBrut(Outil outil) { return QString::fromLatin1(fiche(outil).brut); }

std::optional<Outil> outilDepuis(const QString& nom)
{
    // An empty or unknown name matches no row and falls through to nullopt.
    for (Outil o : tousLesOutils)
        if (nomBrut(o) == nom)
            return o;
    return std::nullopt;
}

QString nom(Outil outil) { return QString::fromUtf8(fiche(outil).nom); }
QString symbole(Outil outil) { return QString::fromLatin1(fiche(outil).symbole); }
QString aide(Outil outil) { return QString::fromUtf8(fiche(outil).aide); }
QString raccourci(Outil outil) { return QString(QLatin1Char(fiche(outil).raccourci)); }
std::optional<moteur::Genre> genre(Outil outil) { return fiche(outil).genre; }

QString nomBrut(FeuilleReglage feuille)
{
    // With no default case, a compiler that warns about switches can point out a sheet left out
    // here; the empty string below is for a value outside the enum.
    switch (feuille) {
    case FeuilleReglage::tailleImage: return QStringLiteral("tailleImage");
    case FeuilleReglage::tailleFeuille: return QStringLiteral("tailleFeuille");
    case FeuilleReglage::lumiere: return QStringLiteral("lumiere");
    }
    return {};
}

std::optional<FeuilleReglage> feuilleDepuis(const QString& nom)
{
    // This list is written by hand: a new sheet needs its place here too, or its name would not be
    // found again.
    for (FeuilleReglage f : {FeuilleReglage::tailleImage, FeuilleReglage::tailleFeuille, FeuilleReglage::lumiere})
        if (nomBrut(f) == nom)
            return f;
    return std::nullopt;
}

}  // namespace pravik

/*
 * Holds the drawing tools as a compile-time table, one row per tool, pairing what the interface
 * shows with a function that builds the tool's handling. The static assertions under the table
 * check rules the rest relies on, so a row that breaks one stops the build. The accessors that
 * start from a tool index the table directly through ligne. outilDepuis and cartesObjet go the
 * other way and search the rows.
 */
#include "Pravik/PravikToile/catalogue/Catalogue.h"

#include <algorithm>
#include <array>

#include "Pravik/PravikToile/gestes/ManiementBaguette.h"
#include "Pravik/PravikToile/gestes/ManiementCorrecteur.h"
#include "Pravik/PravikToile/gestes/ManiementCreation.h"
#include "Pravik/PravikToile/gestes/ManiementForme.h"
#include "Pravik/PravikToile/gestes/ManiementLasso.h"
#include "Pravik/PravikToile/gestes/ManiementNumero.h"
#include "Pravik/PravikToile/gestes/ManiementPinceau.h"
#include "Pravik/PravikToile/gestes/ManiementPipette.h"
#include "Pravik/PravikToile/gestes/ManiementPot.h"
#include "Pravik/PravikToile/gestes/ManiementRectangleZone.h"
#include "Pravik/PravikToile/gestes/ManiementSelection.h"
#include "Pravik/PravikToile/gestes/ManiementSurligneur.h"
#include "Pravik/PravikToile/gestes/ManiementTampon.h"
#include "Pravik/PravikToile/gestes/ManiementTexte.h"

namespace pravik {

namespace {

using moteur::Genre;

using Fabrique = std::unique_ptr<Maniement> (*)(ContexteToile&, const FicheOutil&);

// Gives each handling class a plain function of one common type, which a constexpr row can store.
// Rows may share a class, as the line, arrow, rectangle and ellipse do with ManiementForme; the
// row passed as `fiche` is then what differs between them.
template <class M>
std::unique_ptr<Maniement> fabriquer(ContexteToile& toile, const FicheOutil& fiche)
{
    return std::make_unique<M>(toile, fiche);
}

struct Ligne {
    FicheOutil fiche;
    Fabrique maniement;
};

// In the order of Outil. After the help sentence and the palette's group:
// the settings column's cards, whether the tool paints, and its place in the
// capture assistant's strip.
constexpr auto lignes = std::to_array<Ligne>({
    {{Outil::selection, "selection", "Sélection", "cursorarrow", 'v', std::nullopt,
      "Choisir, déplacer et redimensionner les formes, flèches et textes. Alt ou Ctrl+Alt en glissant\u00a0: dupliquer.", 0,
      {Carte::selection}, false, 0},
     &fabriquer<ManiementSelection>},
    {{Outil::zone, "zone", "Sélection rectangle", "rectangle.dashed", 'm', std::nullopt,
      "Choisir une zone rectangulaire de la peinture, pour la déplacer, la copier ou l'effacer. Maj\u00a0: un carré.", 0,
      {Carte::zone}, true, std::nullopt},
     &fabriquer<ManiementRectangleZone>},
    {{Outil::lasso, "lasso", "Lasso", "lasso", 'q', std::nullopt, "Entourer à main levée une zone de la peinture.", 0,
      {Carte::zone}, true, std::nullopt},
     &fabriquer<ManiementLasso>},
    {{Outil::baguette, "baguette", "Baguette magique", "wand.and.stars", 'w', std::nullopt,
      "Choisir d'un clic une zone de même couleur. Maj\u00a0: ajouter une autre zone.", 0,
      {Carte::zone}, true, std::nullopt},
     &fabriquer<ManiementBaguette>},
    {{Outil::pinceau, "pinceau", "Pinceau", "paintbrush.pointed", 'b', std::nullopt, "Peindre à main levée.", 1,
      {Carte::pinceau, Carte::couleur}, true, 9},
     &fabriquer<ManiementPinceau>},
    {{Outil::gomme, "gomme", "Gomme", "eraser", 'e', std::nullopt, "Effacer la peinture (les formes et textes restent).", 1,
      {Carte::gomme}, true, std::nullopt},
     &fabriquer<ManiementPinceau>},
    {{Outil::pot, "pot", "Pot de peinture", "drop", 'g', std::nullopt, "Remplir une zone de couleur.", 1,
      {Carte::remplissage, Carte::couleur}, true, std::nullopt},
     &fabriquer<ManiementPot>},
    {{Outil::pipette, "pipette", "Pipette", "eyedropper", 'i', std::nullopt, "Prendre une couleur dans le pravik.", 1,
      {Carte::pipette, Carte::couleur}, true, std::nullopt},
     &fabriquer<ManiementPipette>},
    {{Outil::correcteur, "correcteur", "Correcteur", "bandage", 'j', std::nullopt,
      "Effacer un petit détail d'une photo (tache, fil, petit texte)\u00a0: peignez dessus.", 1,
      {Carte::correcteur}, true, std::nullopt},
     &fabriquer<ManiementCorrecteur>},
    {{Outil::ligne, "ligne", "Trait", "line.diagonal", 'l', Genre::ligne,
      "Tracer un trait droit. Maj\u00a0: à l'horizontale, à la verticale ou en biais.", 2,
      {Carte::trait, Carte::couleur}, false, 4},
     &fabriquer<ManiementForme>},
    {{Outil::fleche, "fleche", "Flèche", "arrow.up.right", 'a', Genre::fleche,
      "Tracer une flèche. Maj\u00a0: à l'horizontale, à la verticale ou en biais.", 2,
      {Carte::trait, Carte::couleur}, false, 1},
     &fabriquer<ManiementForme>},
    {{Outil::cadre, "cadre", "Rectangle", "rectangle", 'r', Genre::cadre, "Tracer un rectangle. Maj\u00a0: un carré.", 2,
      {Carte::trait, Carte::couleur}, false, 2},
     &fabriquer<ManiementForme>},
    {{Outil::ellipse, "ellipse", "Cercle", "circle", 'o', Genre::ellipse, "Tracer un cercle ou une ellipse. Maj\u00a0: un cercle.", 2,
      {Carte::trait, Carte::couleur}, false, 3},
     &fabriquer<ManiementForme>},
    {{Outil::texte, "texte", "Texte", "textformat", 't', Genre::texte,
      "Écrire un texte. Double-clic sur un texte pour le modifier.", 2,
      {Carte::texte, Carte::couleur}, false, 5},
     &fabriquer<ManiementTexte>},
    {{Outil::surligneur, "surligneur", "Surligneur", "highlighter", 'h', Genre::surligneur, "Surligner une zone en jaune.", 3,
      {Carte::couleur}, false, 6},
     &fabriquer<ManiementSurligneur>},
    {{Outil::numero, "numero", "Numéro d'étape", "1.circle", 'n', Genre::numero,
      "Poser des numéros 1, 2, 3… pour montrer des étapes.", 3,
      {Carte::texte, Carte::couleur}, false, 7},
     &fabriquer<ManiementNumero>},
    {{Outil::tampon, "tampon", "Tampon", "seal", 's', Genre::texte,
      "Poser un symbole\u00a0: coche, croix, étoile, cœur, attention…", 3,
      {Carte::tampon, Carte::texte}, false, 8},
     &fabriquer<ManiementTampon>},
    {{Outil::flou, "flou", "Flou", "drop.halffull", 'f', Genre::flou, "Flouter une zone (e-mail, mot de passe, visage…).", 3,
      {Carte::cache}, false, 10},
     &fabriquer<ManiementCreation>},
    {{Outil::pixels, "pixels", "Pixeliser", "squareshape.split.3x3", 'p', Genre::pixels, "Pixeliser une zone.", 3,
      {Carte::cache}, false, 11},
     &fabriquer<ManiementCreation>},
    {{Outil::cache, "cache", "Cache", "rectangle.fill", 'k', Genre::cache, "Cacher une zone sous un aplat sombre.", 3,
      {Carte::cache, Carte::couleur}, false, 12},
     &fabriquer<ManiementCreation>},
});

// A tool's row is found at its rank in Outil.
static_assert([] {
    // Rank 4 holds the brush, so Outil::pinceau must have the value 4; moving a row without moving
    // its case stops the build. The loop sees only the rows: a case added at the end of Outil
    // needs its row too, or ligne would index past the table.
    for (std::size_t i = 0; i < lignes.size(); ++i)
        if (lignes[i].fiche.outil != static_cast<Outil>(i))
            return false;
    return true;
}());

// Each shortcut is a lower-case letter of its own.
static_assert([] {
    for (std::size_t i = 0; i < lignes.size(); ++i) {
        const char lettre = lignes[i].fiche.raccourci;
        if (lettre < 'a' || lettre > 'z')
            return false;
        // Starting at i + 1 compares each pair once, 190 pairs for the 20 rows, and never a row
        // with itself.
        for (std::size_t j = i + 1; j < lignes.size(); ++j)
            if (lignes[j].fiche.raccourci == lettre)
                return false;
    }
    return true;
}());

// The cards that set an object's stroke, text or hiding belong to tools that
// make objects: they show the kind in force.
static_assert(std::ranges::all_of(lignes, [](const Ligne& l) {
    const Cartes& c = l.fiche.cartes;
    // ColonneOutil::section dereferences the kind for these three cards without a test. The brush
    // has no kind and passes because it shows only its own card and the colour one.
    return l.fiche.genre || !(c.contient(Carte::trait) || c.contient(Carte::texte) || c.contient(Carte::cache));
}));

// The places in the capture strip run 0, 1, 2… each taken once.
static_assert([] {
    std::array<int, lignes.size()> prises{};
    std::size_t nombre = 0;
    for (const Ligne& l : lignes) {
        if (!l.fiche.placeAnnotation)
            continue;
        const int place = *l.fiche.placeAnnotation;
        // The range is tested before the counter is indexed. The counter is read, then raised, so
        // a second row with the same place finds 1 and is refused.
        if (place < 0 || place >= int(lignes.size()) || prises[std::size_t(place)]++ > 0)
            return false;
        ++nombre;
    }
    // With `nombre` distinct places, finding the first `nombre` counters at 1 proves there is no
    // gap. Here 13 rows have a place and fill 0 to 12; if the last took 13 instead, counter 12
    // would be 0 and the build would stop.
    return std::ranges::all_of(prises.begin(), prises.begin() + std::ptrdiff_t(nombre), [](int n) { return n == 1; });
}());

// A span needs the Outil values side by side, which the wider rows do not give, so they are copied
// at compile time into an array of their own.
constexpr auto outils = [] {
    std::array<Outil, lignes.size()> liste{};
    std::ranges::transform(lignes, liste.begin(), [](const Ligne& l) { return l.fiche.outil; });
    return liste;
}();

const Ligne& ligne(Outil outil) { return lignes[static_cast<std::size_t>(outil)]; }

}  // namespace

// Set at compile time, so static initialisers in other source files can read it whatever order
// they run in.
constinit const std::span<const Outil> tousLesOutils = outils;

const FicheOutil& fiche(Outil outil) { return ligne(outil).fiche; }

QString nomBrut(Outil outil) { return QString::fromLatin1(fiche(outil).brut); }

std::optional<Outil> outilDepuis(const QString& nom)
{
    // Compares raw names in table order; an empty or unknown name matches no row and gives none.
    for (Outil o : tousLesOutils)
        if (nomBrut(o) == nom)
            return o;
    return std::nullopt;
}

// The display texts hold accents and so are decoded as UTF-8; raw and symbol names are plain
// ASCII, for which Latin-1 is enough.
QString nom(Outil outil) { return QString::fromUtf8(fiche(outil).nom); }
QString symbole(Outil outil) { return QString::fromLatin1(fiche(outil).symbole); }
QString aide(Outil outil) { return QString::fromUtf8(fiche(outil).aide); }
QString raccourci(Outil outil) { return QString(QLatin1Char(fiche(outil).raccourci)); }
std::optional<moteur::Genre> genre(Outil outil) { return fiche(outil).genre; }

Cartes cartesObjet(moteur::Genre genre, bool tampon)
{
    // The text and stamp tools both make Genre::texte, and only the stamp's row has Carte::tampon.
    // For a stamp the text row is passed over and the later one gives the stamp and text cards; a
    // plain text stops at the text row, with the text and colour cards. A row without a kind
    // equals no `genre`, so it is never picked.
    for (const Ligne& l : lignes)
        if (l.fiche.genre == genre && l.fiche.cartes.contient(Carte::tampon) == tampon)
            return l.fiche.cartes;
    // Kinds no tool makes: a pencil stroke keeps its colour; an image has none.
    return genre == Genre::image ? Cartes() : Cartes{Carte::couleur};
}

std::unique_ptr<Maniement> creerManiement(Outil outil, ContexteToile& toile)
{
    // One row supplies both the maker and the sheet handed to it, so the two cannot disagree.
    const Ligne& l = ligne(outil);
    return l.maniement(toile, l.fiche);
}

}  // namespace pravik

/*
 * Turns the drawing's elements into rows for the layers panel and supplies the words and symbols
 * shown in them. lignesCalques makes a snapshot: object rows hold copies, so a change to an object
 * shows after the rows are built again. The other functions are lookups that keep no state of
 * their own.
 */
#include "Pravik/panneauCalques/LigneCalque.h"

#include "engine/modele/Pravik.h"
#include "Pravik/PravikToile/outils/Atelier.h"
#include "Pravik/PravikToile/colonne/EnteteColonne.h"

#include <QRegularExpression>

namespace pravik {

using moteur::Genre;

std::vector<LigneCalque> lignesCalques(const moteur::Pravik& pravik)
{
    std::vector<LigneCalque> lignes;
    lignes.reserve(pravik.elements.size());
    // The walk runs backwards because the last element is the top of the stack.
    for (auto e = pravik.elements.rbegin(); e != pravik.elements.rend(); ++e) {
        if (const moteur::Objet* objet = e->objet())
            lignes.push_back({objet->id, nullptr, *objet});
        else
            lignes.push_back({e->id(), e->calque(), std::nullopt});
    }
    return lignes;
}

std::optional<QUuid> identifiantChoisi(const Atelier& atelier)
{
    // The order matters: an active paint layer wins even when an object is also selected.
    if (atelier.calqueActif())
        return atelier.calqueActif();
    if (atelier.selection())
        return atelier.selection()->id;
    return std::nullopt;
}

QString nomAffiche(const QString& nom)
{
    if (nom.isEmpty())
        return QStringLiteral("Peinture");
    // Anchored, so the whole name must match: "Peinture 3 bis" stays as typed. Being static, the
    // pattern is built once.
    static const QRegularExpression numerote(
        QRegularExpression::anchoredPattern(QStringLiteral("Peinture ([+-]?[0-9]+)")));
    const QRegularExpressionMatch m = numerote.match(nom);
    bool nombre = false;
    // Going through the number normalises it: "Peinture 007" is listed as "Peinture 7". Digits too
    // many for 64 bits make the conversion fail, and the name is then returned unchanged.
    const qlonglong n = m.hasMatch() ? m.captured(1).toLongLong(&nombre) : 0;
    if (nombre)
        return QStringLiteral("Peinture %1").arg(n);
    return nom;
}

QString nomObjet(const moteur::Objet& objet)
{
    // A text or a step number is told apart by its content; other kinds share their kind's name.
    switch (objet.genre) {
    case Genre::texte: return objet.texte;
    case Genre::numero: return QStringLiteral("Numéro %1").arg(objet.numero);
    default: return nomGenre(objet.genre);
    }
}

QString symboleGenre(Genre genre)
{
    switch (genre) {
    case Genre::ligne: return QStringLiteral("line.diagonal");
    case Genre::fleche: return QStringLiteral("arrow.up.right");
    case Genre::cadre: return QStringLiteral("rectangle");
    case Genre::ellipse: return QStringLiteral("circle");
    case Genre::surligneur: return QStringLiteral("highlighter");
    case Genre::texte: return QStringLiteral("textformat");
    case Genre::numero: return QStringLiteral("1.circle");
    case Genre::crayon: return QStringLiteral("scribble");
    case Genre::flou: return QStringLiteral("drop.halffull");
    case Genre::pixels: return QStringLiteral("squareshape.split.3x3");
    case Genre::cache: return QStringLiteral("rectangle.fill");
    case Genre::image: return QStringLiteral("photo");
    }
    return {};
}

QString texteCompte(std::size_t n, const QString& singulier, const QString& pluriel)
{
    return QStringLiteral("%1 %2").arg(n).arg(n >= 2 ? pluriel : singulier);
}

}  // namespace pravik

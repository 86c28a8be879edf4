#include "Pravik/PravikToile/gestes/ManiementObjets.h"

#include "Pravik/PravikToile/gestes/ContexteToile.h"
#include "engine/modele/Pravik.h"

namespace pravik {

namespace {

// Alt-drag duplicates. Most window managers take Alt-drag to move windows, so
// Ctrl+Alt-drag, which they leave to the program, does the same.
bool duplique(const Pointeur& pointeur) { return pointeur.touches & Qt::AltModifier; }

}  // namespace

bool ManiementObjets::toucher(const Pointeur& pointeur, std::optional<moteur::Genre> genre)
{
    const QPointF p = pointeur.point;
    if (const auto poignee = toile_.edition().poigneeSous(p)) {
        if (const auto objet = toile_.pravik().objet(toile_.edition().idsSelection().front())) {
            deplacement_.saisirPoignee(*objet, *poignee, p);
            return true;
        }
    }
    const auto objet = toile_.edition().objetSous(p, genre);
    if (!objet)
        return false;
    if (pointeur.clics == 2 && objet->genre == moteur::Genre::texte) {
        toile_.texte().editerTexte(*objet, false);
        return true;
    }
    if (pointeur.maj()) {
        toile_.edition().basculerChoix(objet->id);
        return true;
    }
    commencerDeplacement(*objet, p, duplique(pointeur));
    return true;
}

void ManiementObjets::commencerDeplacement(const moteur::Objet& objet, QPointF p, bool copier)
{
    // A press on a chosen object moves the whole choice.
    if (!toile_.edition().idsSelection().contains(objet.id)) {
        toile_.edition().definirIdsSelection({objet.id});
        toile_.edition().mettreAJourSelection();
    }
    moteur::Pravik& pravik = toile_.pravik();
    auto avant = pravik.elements;
    if (copier) {
        // The copies move; what they were copied from stays in place.
        toile_.edition().definirIdsSelection(toile_.edition().dupliquer(false, 0, 0));
        toile_.edition().mettreAJourSelection();
    }
    std::map<QUuid, moteur::Objet> groupe;
    for (const QUuid& id : toile_.edition().idsSelection())
        if (auto o = pravik.objet(id))
            groupe.emplace(id, std::move(*o));
    if (groupe.size() == 1)
        toile_.objets().deplacerSeul(groupe.begin()->first);
    deplacement_.deplacer(objet, p, std::move(avant), std::move(groupe));
}

}  // namespace pravik

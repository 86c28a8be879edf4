/*
 * Holds the current tool, its settings and what the panels need to know of the selection, and
 * announces changes through signals. Three preferences are read from the settings store at
 * construction and written back by their setters; the other values start afresh with each Atelier.
 * choisirOutil and choisirCouleur go further than the plain setters: they also tell the canvas
 * given to definirVue, and without one they only change the value.
 */
#include "Pravik/PravikToile/outils/Atelier.h"

#include "Pravik/PravikToile/outils/Nuancier.h"

namespace pravik {

namespace {

// The names under which the preferences are stored: changing one makes the values already saved
// unreachable.
const QString cleLissage = QStringLiteral("lissagePinceau");
const QString cleCalques = QStringLiteral("calquesVisibles");
const QString cleColonne = QStringLiteral("colonneVisible");

// A Boolean preference as stored: a bool, or the text "true"/"false" that the
// settings file gives back once the program restarts. Anything else is none.
std::optional<bool> booleen(const QVariant& valeur)
{
    if (valeur.typeId() == QMetaType::Bool)
        return valeur.toBool();
    // QVariant::toBool would take a text such as "yes" for true, so only the two exact spellings
    // are accepted and the caller's default covers the rest.
    if (valeur.typeId() == QMetaType::QString) {
        const QString texte = valeur.toString();
        if (texte == QLatin1String("true"))
            return true;
        if (texte == QLatin1String("false"))
            return false;
    }
    return std::nullopt;
}

}  // namespace

// Both lists must hold at least one entry, since their first ones are the starting colour and
// stamp.
Atelier::Atelier(QObject* parent)
    : QObject(parent),
      couleur_(nuancier()[0]),
      tampon_(tampons()[0]),
      preferences_(QStringLiteral("Tulza"), QStringLiteral("Pravik"))
{
    // A stored text that is not a number reads as 0, which means no smoothing.
    lissage_ = preferences_.value(cleLissage, 0.0).toDouble();
    // With nothing usable stored, the layers start hidden and the column below starts shown.
    calquesVisibles_ = booleen(preferences_.value(cleCalques)).value_or(false);
    colonneVisible_ = booleen(preferences_.value(cleColonne)).value_or(true);
}

// Each setter hands changer its field, the new value and the signal that goes with that field; the
// three must match, or listeners would hear of the wrong setting.
void Atelier::setOutil(Outil valeur) { changer(outil_, valeur, &Atelier::outilChanged); }
void Atelier::setCouleur(const moteur::Teinte& valeur) { changer(couleur_, valeur, &Atelier::couleurChanged); }
void Atelier::setTaillePinceau(double valeur) { changer(taillePinceau_, valeur, &Atelier::taillePinceauChanged); }
void Atelier::setOpacite(double valeur) { changer(opacite_, valeur, &Atelier::opaciteChanged); }
void Atelier::setEpaisseur(double valeur) { changer(epaisseur_, valeur, &Atelier::epaisseurChanged); }
void Atelier::setPlein(bool valeur) { changer(plein_, valeur, &Atelier::pleinChanged); }
void Atelier::setBulle(bool valeur) { changer(bulle_, valeur, &Atelier::bulleChanged); }
void Atelier::setPolice(moteur::Police valeur) { changer(police_, valeur, &Atelier::policeChanged); }
void Atelier::setGras(bool valeur) { changer(gras_, valeur, &Atelier::grasChanged); }
void Atelier::setItalique(bool valeur) { changer(italique_, valeur, &Atelier::italiqueChanged); }
void Atelier::setContourTexte(bool valeur) { changer(contourTexte_, valeur, &Atelier::contourTexteChanged); }
void Atelier::setPointilles(bool valeur) { changer(pointilles_, valeur, &Atelier::pointillesChanged); }
void Atelier::setDeuxPointes(bool valeur) { changer(deuxPointes_, valeur, &Atelier::deuxPointesChanged); }
void Atelier::setTampon(const QString& valeur) { changer(tampon_, valeur, &Atelier::tamponChanged); }
void Atelier::setTaillePolice(double valeur) { changer(taillePolice_, valeur, &Atelier::taillePoliceChanged); }
void Atelier::setTolerance(double valeur) { changer(tolerance_, valeur, &Atelier::toleranceChanged); }
void Atelier::setSelection(const std::optional<moteur::Objet>& valeur) { changer(selection_, valeur, &Atelier::selectionChanged); }
void Atelier::setNombreChoisis(int valeur) { changer(nombreChoisis_, valeur, &Atelier::nombreChoisisChanged); }
void Atelier::setZoom(double valeur) { changer(zoom_, valeur, &Atelier::zoomChanged); }
void Atelier::setZoneChoisie(bool valeur) { changer(zoneChoisie_, valeur, &Atelier::zoneChoisieChanged); }
void Atelier::setCalqueActif(const std::optional<QUuid>& valeur) { changer(calqueActif_, valeur, &Atelier::calqueActifChanged); }
void Atelier::setVersion(int valeur) { changer(version_, valeur, &Atelier::versionChanged); }
void Atelier::setFeuille(std::optional<FeuilleReglage> valeur) { changer(feuille_, valeur, &Atelier::feuilleChanged); }

void Atelier::setLissage(double valeur)
{
    changer(lissage_, valeur, &Atelier::lissageChanged);
    // Stores the field rather than the argument, so that the preference follows what changer left
    // in it. This happens at each call, even with an equal value.
    preferences_.setValue(cleLissage, lissage_);
}

void Atelier::setCalquesVisibles(bool valeur)
{
    changer(calquesVisibles_, valeur, &Atelier::calquesVisiblesChanged);
    preferences_.setValue(cleCalques, calquesVisibles_);
}

void Atelier::setColonneVisible(bool valeur)
{
    changer(colonneVisible_, valeur, &Atelier::colonneVisibleChanged);
    preferences_.setValue(cleColonne, colonneVisible_);
}

// Null when no canvas is set, as qobject_cast passes null through; callers test the result before
// using it.
ToileOutils* Atelier::vue() const { return qobject_cast<ToileOutils*>(vue_.data()); }

void Atelier::definirVue(QObject* toile)
{
    // Null is accepted and detaches the canvas. The check exists only in builds with assertions;
    // elsewhere an object of another type is stored, and vue() then gives null for it.
    Q_ASSERT(!toile || qobject_cast<ToileOutils*>(toile));
    vue_ = toile;
}

void Atelier::choisirOutil(Outil outil)
{
    // The value is set before the canvas is told, so that outilChange finds the new tool already
    // in place.
    setOutil(outil);
    if (ToileOutils* toile = vue())
        toile->outilChange();
}

// For a colour chosen by the user: it becomes the current one and is also applied to the
// selection, under the name "Couleur". setCouleur alone leaves the selection as it is.
void Atelier::choisirCouleur(const moteur::Teinte& teinte)
{
    setCouleur(teinte);
    if (ToileOutils* toile = vue())
        toile->modifierCouleurSelection(QStringLiteral("Couleur"), teinte);
}

// A stamp is an ordinary text object recognised by its content, so a typed text that estTampon
// accepts counts as one too.
std::optional<moteur::Objet> Atelier::tamponChoisi() const
{
    if (selection_ && selection_->genre == moteur::Genre::texte && estTampon(selection_->texte))
        return selection_;
    return std::nullopt;
}

bool Atelier::modeTampon() const
{
    // The tool counts only when nothing is selected. With the stamp tool in hand and a rectangle
    // selected the answer is false; with a stamp selected it is true under whichever tool.
    if (!selection_)
        return outil_ == Outil::tampon;
    return tamponChoisi().has_value();
}

}  // namespace pravik

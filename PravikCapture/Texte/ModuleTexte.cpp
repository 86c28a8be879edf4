// Reads the text recognition module on first use.
#include "PravikCapture/Texte/MoteurTexte.h"
#include "engine/socle/Module.h"

namespace capture {

namespace {

// The module's entry, read once per process; nothing when it cannot be.
CreerMoteurTexte entreeModule()
{
    static const auto entree = reinterpret_cast<CreerMoteurTexte>(moteur::entreeDeModule(PRAVIK_MODULE_TEXTE_INSTALLE,
        PRAVIK_MODULE_TEXTE_CONSTRUCTION, PRAVIK_ENTREE_MOTEUR_TEXTE, "Reconnaissance de texte"));
    return entree;
}

}  // namespace

std::unique_ptr<MoteurTexte> nouveauMoteurTexte(const QString& langues)
{
    const CreerMoteurTexte creer = entreeModule();
    return std::unique_ptr<MoteurTexte>(creer ? creer(langues) : nullptr);
}

}  // namespace capture

// The adjustment sheets as they open over a 1600 × 1000 drawing: the image
// size (also with a size brought back within the limits), the sheet size with
// an anchor chosen, and light and colours with its sliders moved.
#include "Pages.h"

#include "Pravik/documents/DocumentPravik.h"
#include "Pravik/feuilles/ChampPixels.h"
#include "Pravik/feuilles/FeuilleReglageVue.h"
#include "Pravik/feuilles/LumiereCouleurs.h"
#include "Pravik/feuilles/TailleFeuille.h"
#include "Pravik/feuilles/TailleImage.h"

#include <QLineEdit>

#include <vector>

namespace {

// The sheets work on an editor; its document goes once the sheet and every
// widget in it are gone, while the application still runs.
pravik::FeuilleReglageVue* feuille(pravik::FeuilleReglage reglage)
{
    auto* document = new pravik::DocumentPravik;
    auto* vue = new pravik::FeuilleReglageVue(reglage, document->editeur(), nullptr);
    QObject::connect(vue, &QObject::destroyed, [document] { delete document; });
    vue->show();  // the size sheets load the drawing's size as they appear
    return vue;
}

template <class T>
T& contenu(pravik::FeuilleReglageVue* vue)
{
    return *qobject_cast<T*>(vue->contenu());
}

QWidget* tailleImageLimitee()
{
    auto* vue = feuille(pravik::FeuilleReglage::tailleImage);
    QLineEdit* saisie = contenu<pravik::TailleImage>(vue).champLargeur()->saisie();
    saisie->setText(QStringLiteral("99999999999"));
    emit saisie->editingFinished();
    return vue;
}

QWidget* tailleFeuille()
{
    auto* vue = feuille(pravik::FeuilleReglage::tailleFeuille);
    contenu<pravik::TailleFeuille>(vue).choisirAncrage(0, 0);
    return vue;
}

QWidget* lumiere()
{
    auto* vue = feuille(pravik::FeuilleReglage::lumiere);
    auto& sheet = contenu<pravik::LumiereCouleurs>(vue);
    sheet.setLumiere(0.25);
    sheet.setContraste(-0.5);
    sheet.setCouleurs(1);
    return vue;
}

}  // namespace

std::vector<PagePravik> pagesFeuilles()
{
    return {
        {"feuille-taille-image", [] { return feuille(pravik::FeuilleReglage::tailleImage); }},
        {"feuille-taille-image-limitee", tailleImageLimitee},
        {"feuille-taille-feuille", tailleFeuille},
        {"feuille-lumiere-couleurs", lumiere},
    };
}

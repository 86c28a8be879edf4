#include "Pravik/documents/ChargementDocument.h"

#include "Pravik/documents/DocumentPravik.h"
#include "engine/socle/Parallele.h"

namespace pravik {

ChargementDocument::ChargementDocument(DocumentPravik& document, QObject* parent)
    : QObject(parent), document_(document),
      resultat_(std::make_shared<std::optional<moteur::ResultatFichier<std::unique_ptr<moteur::Pravik>>>>())
{
    connect(&surveillance_, &QFutureWatcher<void>::finished, this, &ChargementDocument::recevoir);
    surveillance_.setFuture(moteur::enArrierePlan([decodage = document.aDecoder(), resultat = resultat_] {
        resultat->emplace(decodage->decoder());
    }, moteur::Attente::utilisateur));
}

ChargementDocument::~ChargementDocument() = default;

void ChargementDocument::recevoir()
{
    enCours_ = false;
    auto& decode = **resultat_;
    if (!decode) {
        emit echoue(decode.erreur().message);
        return;
    }
    document_.completer(std::move(*decode));
    resultat_.reset();
    emit termine();
}

}  // namespace pravik

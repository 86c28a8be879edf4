#include "Pravik/documents/ChargementDocument.h"

#include <QPromise>
#include <QThreadPool>

#include "Pravik/documents/DocumentPravik.h"
#include "engine/socle/Parallele.h"

namespace pravik {

ChargementDocument::ChargementDocument(DocumentPravik& document, QObject* parent)
    : QObject(parent), document_(document),
      resultat_(std::make_shared<std::optional<moteur::ResultatFichier<std::unique_ptr<moteur::Pravik>>>>())
{
    connect(&surveillance_, &QFutureWatcher<void>::finished, this, &ChargementDocument::recevoir);
    auto promesse = std::make_shared<QPromise<void>>();
    surveillance_.setFuture(promesse->future());
    promesse->start();
    moteur::fileTravaux().start([ouverture = document.aDecoder(), resultat = resultat_, promesse] {
        resultat->emplace(ouverture->decoder());
        promesse->finish();
    });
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

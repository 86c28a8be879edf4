/*
 * Decodes a document's content on a worker and brings the result back to the main thread. The
 * constructor starts the work, which may post a sketch before it fills the shared result. The
 * watcher's finished signal then runs recevoir(), which either completes the document or reports
 * the error.
 */
#include "Pravik/documents/ChargementDocument.h"

#include <QCoreApplication>
#include <QPointer>

#include "Pravik/documents/DocumentPravik.h"
#include "engine/socle/Parallele.h"

namespace pravik {

ChargementDocument::ChargementDocument(DocumentPravik& document, QObject* parent)
    : QObject(parent), document_(document),
      resultat_(std::make_shared<std::optional<moteur::ResultatFichier<std::unique_ptr<moteur::Pravik>>>>())
{
    // Connected before the future is set, so that even an immediate finish reaches recevoir().
    connect(&surveillance_, &QFutureWatcher<void>::finished, this, &ChargementDocument::recevoir);
    // The sketch comes first, on the main thread, where the pointer tells
    // whether the loading still stands (the window may have closed).
    QPointer<ChargementDocument> moi(this);
    // The worker holds its own share of the result and never touches `this` directly, so it can
    // outlive this object.
    surveillance_.setFuture(moteur::enArrierePlan([decodage = document.aDecoder(), resultat = resultat_, moi] {
        if (decodage->esquisser)
            if (auto esquisse = decodage->esquisser())
                QMetaObject::invokeMethod(qApp, [moi, esquisse = std::move(*esquisse)] {
                    // A sketch delivered after recevoir() has run is dropped, or it would cover
                    // the finished drawing.
                    if (moi && moi->enCours_)
                        moi->document_.montrerEsquisse(esquisse);
                }, Qt::QueuedConnection);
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
    document_.completer(std::move(*decode), [moi = QPointer(this)] {
        if (moi)
            emit moi->termine();
    });
    // `decode` refers into this result, so it is released only after the move above.
    resultat_.reset();
}

}  // namespace pravik

#pragma once

#include <QFutureWatcher>
#include <QObject>
#include <QString>
#include <memory>
#include <optional>

#include "engine/fichiers/ResultatFichier.h"
#include "engine/modele/Pravik.h"

namespace pravik {

class DocumentPravik;

// The pixels of a document opened before them (a package's files, a photo),
// decoded on a worker while the window shows what stands for them; once
// they are in, on the main thread, the document's drawing takes them and
// its canvas shows them.
// Nothing may act on the drawing meanwhile: the window keeps its controls
// from it until then.
class ChargementDocument : public QObject {
    Q_OBJECT
public:
    // Starts decoding what `document` has left to decode. Dropped before the
    // end, the decoding runs to its end on its worker and its result goes.
    ChargementDocument(DocumentPravik& document, QObject* parent = nullptr);
    ~ChargementDocument() override;

    bool enCours() const { return enCours_; }

signals:
    // The drawing is whole and the canvas shows it.
    void termine();
    // What the opening's alert says (a photo damaged past its header, memory
    // running out); the drawing stays empty.
    void echoue(const QString& message);

private:
    void recevoir();

    DocumentPravik& document_;
    bool enCours_ = true;
    // Written by the worker, read once it has finished.
    std::shared_ptr<std::optional<moteur::ResultatFichier<std::unique_ptr<moteur::Pravik>>>> resultat_;
    QFutureWatcher<void> surveillance_;
};

}  // namespace pravik

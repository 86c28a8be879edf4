#pragma once

#include <QImage>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

#include "engine/fichiers/ResultatFichier.h"
#include "engine/modele/Pravik.h"
#include "engine/paquet/Enveloppe.h"

namespace pravik {

class Editeur;

// One open document: exactly one drawing, never replaced, and where it lives
// on disk. Saving always writes a package; an image file is only ever read
// (a photo), and exports are the editor's business.
class DocumentPravik {
public:
    // The extension of a document package (a folder).
    static inline const QString extension = QStringLiteral("pravik");

    // A new untitled document from the pending new-sheet request.
    DocumentPravik();
    ~DocumentPravik();

    // When the pixels are decoded: before ouvrir() returns; or afterwards,
    // while the window shows what stands for them (see ChargementDocument):
    // a package that stores its preview shows it, a photo whose header gives
    // its sides shows a sheet of that size.
    enum class Lecture { complete, apercuDabord };

    // Reads a package folder or an image file. An image that cannot be read or
    // decoded fails with the corrupt-file error (past its header, once its
    // pixels are decoded, when they come afterwards); a package fails with
    // the engine's error. The result carries what the user should still hear.
    struct Ouvert;
    static moteur::ResultatFichier<Ouvert> ouvrir(const QString& chemin, Lecture lecture = Lecture::complete);
    // Reads a package into a new untitled document that is not bound to it:
    // what another program hands over, which it may delete afterwards.
    static moteur::ResultatFichier<Ouvert> ouvrirCopie(const QString& chemin);

    moteur::Pravik& pravik() const { return *pravik_; }
    // What is left to decode of a document opened before its pixels: the
    // picture that stands for the drawing meanwhile, if any, and the
    // decoding, which may run on any thread.
    struct Decodage {
        std::optional<QImage> apercu;
        std::function<moteur::ResultatFichier<std::unique_ptr<moteur::Pravik>>()> decoder;
        // A reduced picture of the drawing, upright, made on the worker in a
        // fraction of the decoding's time and shown until the pixels come
        // (see montrerEsquisse); none: nothing so quick to show.
        std::function<std::optional<QImage>()> esquisser = {};
    };
    // Opened with its pixels left to decode, until completer() is given
    // them. The drawing meanwhile has the size, background and scale the
    // file announces, and no element.
    const std::shared_ptr<const Decodage>& aDecoder() const { return aDecoder_; }
    // The drawing decoded: its sides, background, elements and pictures go
    // into the document's drawing, which stays the same object, and its
    // canvas shows them in place of what stood for them, then `installe` is
    // called (later, once the canvas has rendered its objects on a worker).
    void completer(std::unique_ptr<moteur::Pravik> decode, std::function<void()> installe);
    // The reduced picture made while decoding stands for the drawing. When
    // it is the sheet turned (a photo whose orientation turns it), the sheet
    // turns with it.
    void montrerEsquisse(const QImage& esquisse);
    // Read from an image file rather than from a package.
    bool estPhoto() const { return estPhoto_; }
    // The photo this document came from, kept once it is detached from it.
    const std::optional<QString>& source() const { return source_; }

    // Where the document is saved; empty for a new or detached document.
    const QString& fichier() const { return fichier_; }
    void setFichier(const QString& chemin);
    // The folder of its file, or of the photo it came from; empty for a new document.
    QString dossier() const;
    // The name shown in the window title: the file's name without extension,
    // "Sans titre" for a new document.
    const QString& nomAffiche() const { return nomAffiche_; }

    // Built on first use, then the same for the document's life.
    Editeur& editeur();

    // Saving runs in two steps: the snapshot of the live drawing on the main
    // thread, then making and writing the package from it on any thread.
    moteur::Instantane instantane() const { return pravik_->instantane(); }
    static moteur::ResultatFichier<moteur::Avertissements> ecrire(const moteur::Instantane& instantane,
                                                                  const QString& chemin);

private:
    // Keeps a photo's file from ever being written: as soon as it is read,
    // the document forgets the file (so saving asks for a new place and
    // writes a package), keeps its name for display and remembers the photo
    // in source().
    void protegerPhoto();

    DocumentPravik(std::unique_ptr<moteur::Pravik> pravik, bool estPhoto, const QString& fichier);

    std::unique_ptr<moteur::Pravik> pravik_;
    std::shared_ptr<const Decodage> aDecoder_;
    bool estPhoto_ = false;
    std::optional<QString> source_;
    QString fichier_;
    QString nomAffiche_;
    std::unique_ptr<Editeur> editeur_;
};

struct DocumentPravik::Ouvert {
    std::unique_ptr<DocumentPravik> document;
    moteur::Avertissements avertissements;
};

// The file name without its last extension, as the desktop shows it:
// "scan.2024.tiff" gives "scan.2024".
QString nomSansExtension(const QString& chemin);

// Whether a path names a document package rather than an image file.
bool estPaquet(const QString& chemin);

}  // namespace pravik

#pragma once

#include <QString>
#include <memory>

#include "engine/modele/Fond.h"
#include "engine/modele/Pravik.h"

class QWidget;

namespace pravik {

class Atelier;
class DefilementToile;
class VueToile;

// The editing side of one document: the drawing, the tool settings of its
// window, the canvas and its scroll view, and the whole-document operations
// that are not the canvas's (export, print, copy as image, background).
// No reference back to the document.
class Editeur {
public:
    explicit Editeur(moteur::Pravik& pravik);
    ~Editeur();

    moteur::Pravik& pravik() const { return pravik_; }
    Atelier& atelier() const { return *atelier_; }
    VueToile& vue() const { return *vue_; }
    DefilementToile& defilement() const { return *defilement_; }

    // Asks where to export (PNG, JPEG, HEIC, TIFF or PDF) in a dialog over
    // `fenetre`, starting in the document's folder, then writes there.
    void exporter(QWidget* fenetre);
    // The file name the export dialog proposes: the window's title, else
    // "Pravik", followed by ".png".
    static QString nomExportPropose(const QWidget* fenetre);
    // Writes the export; a failure is shown in an alert. Whether it succeeded.
    bool ecrireExport(const QString& chemin);
    void imprimer();
    void copierImage();
    // Adds the clipboard's pictures to the drawing, each centred on it;
    // whether there was any.
    bool collerImages();
    // Undoable when the canvas has an undo history; nothing for the current one.
    void definirFond(moteur::Fond fond);
    // Where the document lives, told by the document; empty for a new one.
    void setDossierDocument(const QString& dossier) { dossierDocument_ = dossier; }

private:
    QWidget* fenetre() const;

    moteur::Pravik& pravik_;
    std::unique_ptr<Atelier> atelier_;
    std::unique_ptr<VueToile> vue_;
    std::unique_ptr<DefilementToile> defilement_;
    QString dossierDocument_;
};

}  // namespace pravik

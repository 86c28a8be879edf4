#pragma once

#include <QImage>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "PravikCapture/Annotation/FondsCapture.h"
#include "Pravik/PravikToile/annulation/Annulations.h"
#include "engine/modele/Pravik.h"
#include "Pravik/PravikToile/outils/Atelier.h"
#include "PravikCapture/Texte/LigneLue.h"

template <typename T>
class QFutureWatcher;

namespace pravik {
class DefilementToile;
class VueToile;
}  // namespace pravik

namespace capture {

class AppelPravik;
class ContenuAnnotation;
class Reconnaisseur;

// The annotation panel of one capture: a floating window holding a drawing
// made from the captured picture, the drawing program's canvas with its own
// tool settings, and an undo history of its own, so that undoing in one panel
// never touches another panel or a document window. Its outputs (copy, save,
// drag, hand-off to the drawing program) are in FenetreAnnotationSorties.cpp.
//
// Closing by the user (Escape, "Fermer", the title bar) asks first when the
// panel holds annotations that no output has taken yet; an output that
// succeeds closes it without asking.
class FenetreAnnotation : public QWidget {
    Q_OBJECT
public:
    // `titre` empty: "Zone de l'écran". `echelle`: the captured display's
    // pixels per point.
    FenetreAnnotation(const QImage& image, const QString& titre, double echelle);
    ~FenetreAnnotation() override;

    moteur::Pravik& pravik() const { return *pravik_; }
    pravik::Atelier& atelier() const { return *atelier_; }
    pravik::VueToile& vue() const { return *vue_; }
    pravik::DefilementToile& defilement() const { return *defilement_; }
    pravik::Annulations& annulations() const { return *annulationsPropres_; }
    const QString& titre() const { return titre_; }
    ContenuAnnotation& contenu() const { return *contenu_; }

    // The content size for a picture of `taillePoints` (its pixels divided by
    // its scale) on a screen whose free area is `visible`: the picture at most
    // at its own size and at 80 % of the area (130 points kept for the header
    // and the action bar), never below 760 × 500.
    static QSizeF tailleContenu(QSizeF taillePoints, const QRectF& visible);
    // The free area of the primary screen, or 1440 × 900 at the origin.
    static QRectF zoneVisible();

    // The stem of output file names at this moment: "Capture du 2025-03-14 à 09.05.07".
    static QString nomDeCapture();

    // --- Outputs.
    // The flattened drawing on the clipboard as PNG (sRGB), then closes.
    void copierImage();
    // Asks where to save it as PNG; closes once written, says why and stays
    // open when writing fails.
    void enregistrer();
    // Writes the annotated capture as a new PNG file of the private folder
    // for a drag, and returns its path; none when that fails.
    std::optional<QString> fichierAGlisser();
    // Writes the drawing as a package in the private folder and asks the
    // drawing program, over the session bus, to open a copy of it; closes once
    // the program has taken it, says why and stays open otherwise. The panel
    // stays usable meanwhile; a second request before the answer is refused
    // (remiseDejaEnCours). What changes meanwhile is not in the program's
    // document: the panel then stays open with it (remiseDepassee).
    void ouvrirDansPravik();
    // The hand-off waiting for the drawing program's answer, if any.
    bool remiseEnCours() const { return remise_ != nullptr; }

    // --- Reading the capture's text. Both read the pixels of the capture
    // (background, paint layers, placed images), never its annotations, on a
    // worker thread; one reading at a time, a request during one is refused
    // (lectureDejaEnCours).
    // Covers the e-mail addresses, French telephone numbers and card numbers
    // found with blur boxes, all as one undo step "Masquer les infos", then
    // emits infosMasquees. When the drawing changes during the reading, the
    // zones found may no longer fit it: nothing is added and lectureAbandonnee
    // is emitted instead.
    void masquerInfos();
    // Puts the capture's text on the clipboard, lines from the top down,
    // then emits texteCopie; the clipboard is left as it was when no text
    // is found.
    void copierTexte();
    bool lectureEnCours() const { return lecture_ != nullptr; }
    // The recogniser to use from now on (Tesseract's shared one by default).
    void setReconnaisseur(std::shared_ptr<Reconnaisseur> reconnaisseur);

    // --- Backgrounds (FenetreAnnotationFonds.cpp), each one undo step that
    // restores the whole drawing.
    // Sets the capture on `fond`, the sheet grown by the margin ("Sur un
    // fond"), or recolours the present background ("Changer le fond").
    void changerFond(const CouleurDeFond& fond);
    // Takes the background and its margin away ("Sans fond"); nothing
    // without a background.
    void sansFond();
    // The colour name of the present background, or none.
    std::optional<QString> fondActuel() const { return nomDuFond(*pravik_); }

    // Pins the annotated capture above every window, then closes.
    void epingler();

    // Closes at the user's request (Escape, "Fermer"): asks first when
    // annotations would be lost.
    void fermerSansGarder();

    // Whether closing now would lose annotations: something can be undone.
    bool annotationsNonGardees() const;

signals:
    // A hand-off started or got its answer.
    void remiseChangee(bool enCours);
    // A hand-off was asked for while one waits for its answer.
    void remiseDejaEnCours();
    // The program took a hand-off of the drawing as it was before the latest
    // changes.
    void remiseDepassee();
    // A reading of the capture's text started or ended.
    void lectureChangee(bool enCours);
    // A reading was asked for while one is under way.
    void lectureDejaEnCours();
    // Redaction added `nombre` blur boxes (0: nothing found).
    void infosMasquees(int nombre);
    // Text copy ended; `trouve`: some text was found and copied.
    void texteCopie(bool trouve);
    // Redaction found its zones in a drawing that has changed since.
    void lectureAbandonnee();

protected:
    void closeEvent(QCloseEvent* evenement) override;
    void keyPressEvent(QKeyEvent* evenement) override;
    bool eventFilter(QObject* objet, QEvent* evenement) override;

private:
    // The drawing as every raster output gives it: in sRGB, with the
    // screen's own pixels wherever nothing was drawn over them.
    QImage imageFinale() const;
    // Closes without asking: an output took the annotations.
    void fermerApresSortie();
    // Whether the drawing has changed since the last hand-off was sent, a
    // text being typed included.
    bool changeDepuisRemise() const;
    void signalerEchec(const QString& message);
    // After a change of background: the content reads it again, and the zoom
    // fits the drawing when the sheet changed size.
    void apresFond(bool ajusterZoom);
    // Asks, in a sheet, whether to close and lose the annotations.
    void demanderAbandon();
    // Reads the text of the raster base on a worker thread, then hands the
    // lines to `suite` on the main thread, unless the panel is gone.
    void lireTexte(std::function<void(std::vector<LigneLue>)> suite);

    QString titre_;
    // The screen's pixels as captured. The drawing holds them in its own
    // colour space, where about half of all screen colours cannot come back
    // unchanged: raster outputs take them from here.
    QImage ecran_;
    std::unique_ptr<moteur::Pravik> pravik_;
    pravik::Atelier* atelier_;
    pravik::Annulations* annulationsPropres_;
    pravik::VueToile* vue_;
    pravik::DefilementToile* defilement_;
    ContenuAnnotation* contenu_;
    AppelPravik* remise_ = nullptr;  // the hand-off waiting for the program's answer
    // The token of the drawing's last hand-off, and the change it was made at.
    QString jetonRemise_;
    std::uint64_t changementsRemis_ = 0;
    bool fermetureVoulue_ = false;  // closing already agreed: ask nothing more
    std::shared_ptr<Reconnaisseur> reconnaisseur_;
    QFutureWatcher<std::vector<LigneLue>>* lecture_ = nullptr;
    // Counts the changes of the undo history: whether the drawing changed.
    std::uint64_t changements_ = 0;
};

}  // namespace capture

#pragma once

#include <QFutureWatcher>
#include <QMainWindow>
#include <QPointer>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include "engine/fichiers/ResultatFichier.h"
#include "engine/paquet/Enveloppe.h"

class QLabel;

namespace socleva {
class NoticeToast;
}

namespace pravik {

class Annulations;
class BarreHaut;
class ChargementDocument;
class ColonneDroite;
class DocumentPravik;
class Editeur;
class FeuilleReglageVue;

// The window of one document: the toolbar above; the tool palette, the canvas
// card with its size badge and the right column (tool settings, or the
// layers); the notices toast; the File menu. It owns its
// document and the undo history, and knows whether the document changed
// since it was last saved (an asterisk in the title, a question on close).
class FenetreDocument : public QMainWindow {
    Q_OBJECT
public:
    explicit FenetreDocument(std::unique_ptr<DocumentPravik> document, QWidget* parent = nullptr);
    ~FenetreDocument() override;

    DocumentPravik& document() const { return *document_; }
    Editeur& editeur() const;
    Annulations& annulations() const { return *annulations_; }
    BarreHaut& barre() const { return *barre_; }
    ColonneDroite& colonne() const { return *colonne_; }
    QLabel* badge() const { return badge_; }
    // The adjustment sheet shown while the window's Atelier names one.
    FeuilleReglageVue* feuille() const;
    // Whether the content differs from the one last saved (or opened), as the
    // undo history tells (undoing back to it leaves the document unchanged),
    // or by a text being typed on the canvas.
    bool modifie() const;
    // From the request (a save asked while the document's files are still
    // being decoded waits for them) until the outcome has been handled.
    bool enregistrementEnCours() const { return enCours_.resultat != nullptr || bool(enregistrementDiffere_); }
    // Decoding the document's pixels while the window shows what stands for
    // them; none once they are in (or for a document read whole).
    ChargementDocument* chargement() const { return chargement_; }

    // Saves where the document lives, or asks where first. `ensuite` runs
    // once the package is written. The drawing stays editable meanwhile.
    void enregistrer(std::function<void()> ensuite = {});
    void enregistrerSous(std::function<void()> ensuite = {});
    // Writes the package at `chemin` (no question): what the dialogs lead to.
    void enregistrerVers(const QString& chemin, std::function<void()> ensuite = {});
    void revenir();

    // The badge's text: "1600 × 1000 px · fond blanc".
    static QString texteBadge(std::int64_t largeur, std::int64_t hauteur, bool transparent);

signals:
    // A save finished, written or not.
    void enregistrementTermine(bool reussi);

protected:
    void closeEvent(QCloseEvent* evenement) override;
    void resizeEvent(QResizeEvent* evenement) override;

private:
    QWidget* creerTable();
    ColonneDroite* creerColonneDroite(QWidget* parent);
    void creerMenus();
    void mettreAJourTitre();
    void mettreAJourBadge();
    void placerToast();
    void finEnregistrement();
    // Keeps the controls from a drawing whose files are not read yet.
    void suivreChargement();
    void finChargement();
    // Shows the sheet that Atelier::feuille names, or closes the one shown.
    void presenterFeuille();

    std::unique_ptr<DocumentPravik> document_;
    Annulations* annulations_;
    BarreHaut* barre_ = nullptr;
    ColonneDroite* colonne_ = nullptr;
    QLabel* badge_ = nullptr;
    socleva::NoticeToast* toast_ = nullptr;
    QPointer<FeuilleReglageVue> feuille_;

    // The undo history's state last saved.
    std::uint64_t etatEnregistre_ = 0;

    struct Enregistrement {
        QString chemin;
        std::uint64_t etat = 0;  // the undo history's state written
        std::function<void()> ensuite;
        // Written by the worker, read once it has finished.
        std::shared_ptr<std::optional<moteur::ResultatFichier<moteur::Avertissements>>> resultat;
    };
    Enregistrement enCours_;
    QFutureWatcher<void> enregistrement_;
    ChargementDocument* chargement_ = nullptr;
    std::function<void()> enregistrementDiffere_;
};

}  // namespace pravik

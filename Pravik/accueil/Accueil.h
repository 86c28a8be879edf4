#pragma once

#include <QStringList>
#include <QWidget>

#include <cstdint>

class QGridLayout;
class QLabel;
class QLineEdit;
class QMenuBar;
class QScrollArea;
class QVBoxLayout;

namespace socleva {
class Button;
}

namespace pravik {
class Interrupteur;
class MascottePalette;
class Apparition;

class FenetreDocument;
class VignetteRecente;

// The home window "Bienvenue": the greeting card with the mascot and the
// three actions (a new sheet of the custom size, opening a file, a capture),
// the sheet presets with the transparent-background switch, the custom size,
// and the recent documents with the pasted image's card. Whatever makes or
// opens a document from here leads to its window, which closes this one.
// Its state lives as long as the window: a new home window starts afresh.
class Accueil : public QWidget {
    Q_OBJECT
public:
    // Every home window is named so, and closed by that name.
    static inline const QString identifiant = QStringLiteral("accueil");
    static constexpr int largeurFenetre = 560;

    explicit Accueil(QWidget* parent = nullptr);

    // Brings the home window forward, or opens a new one when there is none.
    static Accueil* ouvrir();

    // The first showing reads the recent documents and the clipboard, and
    // sizes and places the window for them.
    void setVisible(bool visible) override;

    const QStringList& recents() const { return recents_; }
    bool imageCollee() const { return imageCollee_; }
    int joie() const { return joie_; }
    bool apparu() const { return apparu_; }
    bool transparent() const;

    QLineEdit* champLargeur() const { return largeur_; }
    QLineEdit* champHauteur() const { return hauteur_; }
    Interrupteur* interrupteur() const { return interrupteur_; }
    // Why a side of the custom size was refused; hidden while there is nothing to say.
    QLabel* message() const { return message_; }
    socleva::Button* boutonNouvelleFeuille() const { return nouvelleFeuille_; }
    const QList<socleva::Button*>& cartesFormats() const { return formats_; }
    // The tiles of the "Récents" grid, the pasted image's card first.
    QList<VignetteRecente*> vignettes() const;
    MascottePalette* mascotte() const { return mascotte_; }
    Apparition* entreeMascotte() const { return entree_; }

    // A new sheet of the size in the custom row. A side whose text is no
    // whole number keeps its former value, which its field shows again; the
    // reason shows under the row until either field is typed in.
    FenetreDocument* creerFeuilleSurMesure();
    // Opens a recent document. When it cannot be, says why and offers to
    // take it off the list; the home window stays.
    FenetreDocument* rouvrirDocument(const QString& chemin);

protected:
    void keyPressEvent(QKeyEvent* evenement) override;

private:
    QWidget* creerCarteAccueil();
    QWidget* creerEnteteTaille();
    QWidget* creerGrilleFormats();
    QWidget* creerLigneSurMesure();
    enum class Cote { largeur, hauteur };
    // Reads a side's field into its value, or shows the value again.
    void retenir(Cote cote);
    void chargerAccueil();
    void remplirRecents();
    void dire(const QString& erreur);
    void ajusterHauteur();

    QStringList recents_;
    int joie_ = 0;
    bool apparu_ = false;
    bool imageCollee_ = false;
    bool charge_ = false;
    std::int64_t largeurRetenue_ = 1600;
    std::int64_t hauteurRetenue_ = 1000;

    QVBoxLayout* page_ = nullptr;
    QScrollArea* defilement_ = nullptr;
    QMenuBar* barre_ = nullptr;
    MascottePalette* mascotte_ = nullptr;
    Apparition* entree_ = nullptr;
    socleva::Button* nouvelleFeuille_ = nullptr;
    socleva::Button* ouvrir_ = nullptr;
    socleva::Button* capture_ = nullptr;
    socleva::Button* creer_ = nullptr;
    QList<socleva::Button*> formats_;
    Interrupteur* interrupteur_ = nullptr;
    QLineEdit* largeur_ = nullptr;
    QLineEdit* hauteur_ = nullptr;
    QLabel* message_ = nullptr;
    QLabel* titreRecents_ = nullptr;
    QWidget* grilleRecents_ = nullptr;
};

// Closes every home window (by their name), if any.
void fermerAccueil();

}  // namespace pravik

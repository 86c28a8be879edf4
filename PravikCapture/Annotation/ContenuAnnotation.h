#pragma once

#include <QWidget>

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

class QAbstractButton;
class QHBoxLayout;
class QLabel;

namespace socleva {
class Transition;
}

namespace capture {
class BandeOutils;
class FenetreAnnotation;
class RangeeAdaptable;

// What fills an annotation panel, top to bottom: the header card (the
// capture's title, its size in pixels, the tool strip), the canvas, and the
// action bar whose second group takes the capture out of the panel (drag,
// close, hand-off to the drawing program, save, copy). The first group, on
// the leading side, holds the actions that work on the capture in place
// (redaction, text copy) followed by a short status message.
class ContenuAnnotation : public QWidget {
    Q_OBJECT
public:
    explicit ContenuAnnotation(FenetreAnnotation& fenetre, QWidget* parent = nullptr);

    // "1200 × 800 px", or with hidden items "1200 × 800 px · 3 info(s) masquée(s)".
    static QString texteTaille(std::int64_t largeur, std::int64_t hauteur, int masquees);
    // Counts items that redaction hid in this panel.
    void ajouterMasquees(int n);

    BandeOutils& bande() const { return *bande_; }
    QLabel& titre() const { return *titre_; }
    QLabel& taille() const { return *taille_; }
    RangeeAdaptable& entete() const { return *entete_; }
    RangeeAdaptable& barreActions() const { return *barre_; }
    // Where the actions on the capture in place go; the status message
    // stays last.
    QHBoxLayout& premierGroupe() const { return *premierGroupe_; }

    // Shows `texte` as the status message and clears it 3 seconds later.
    // Every call schedules its own clearing, which clears whatever message
    // shows then; a work under way shows again once its message is cleared.
    void afficher(const QString& texte);
    // Work of the panel that takes a while: its status shows with the busy
    // sign from its start until it ends, whatever clearing falls meanwhile.
    enum class Travail { lecture, remise };
    void commencer(Travail travail, const QString& texte);
    void terminer(Travail travail);
    // The status message: the last one shown, else the status of the work
    // started last; none once cleared with no work under way.
    std::optional<QString> message() const;
    QLabel& ligneMessage() const { return *ligneMessage_; }
    QWidget& indicateurOccupe() const { return *indicateur_; }
    QAbstractButton& bouton(const QString& texte) const;

private:
    QWidget* creerEntete();
    QWidget* creerToile();
    QWidget* creerBarre();
    void mettreAJourTaille();
    void creerActionsTexte();
    // The status message after the first group's actions, and what it tells.
    void creerMessage();
    void effacerMessage();
    // Shows what message() gives, with the busy sign while some work is under way.
    void montrerEtat();

    FenetreAnnotation& fenetre_;
    BandeOutils* bande_ = nullptr;
    QLabel* titre_ = nullptr;
    QLabel* taille_ = nullptr;
    RangeeAdaptable* entete_ = nullptr;
    RangeeAdaptable* barre_ = nullptr;
    QHBoxLayout* premierGroupe_ = nullptr;
    int masquees_ = 0;
    std::optional<QString> message_;
    // Work under way, with its status, the last started last.
    std::vector<std::pair<Travail, QString>> travaux_;
    QLabel* ligneMessage_ = nullptr;
    QWidget* indicateur_ = nullptr;
    socleva::Transition* fondu_ = nullptr;  // the message's opacity
};

}  // namespace capture

#pragma once

#include <QWidget>

#include <cstdint>
#include <optional>

class BandeOutils;
class FenetreAnnotation;
class QAbstractButton;
class QHBoxLayout;
class QLabel;
class RangeeAdaptable;

namespace socleva {
class Transition;
}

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
    // shows then.
    void afficher(const QString& texte);
    // The status message; none once cleared.
    const std::optional<QString>& message() const { return message_; }
    QLabel& ligneMessage() const { return *ligneMessage_; }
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

    FenetreAnnotation& fenetre_;
    BandeOutils* bande_ = nullptr;
    QLabel* titre_ = nullptr;
    QLabel* taille_ = nullptr;
    RangeeAdaptable* entete_ = nullptr;
    RangeeAdaptable* barre_ = nullptr;
    QHBoxLayout* premierGroupe_ = nullptr;
    int masquees_ = 0;
    std::optional<QString> message_;
    QLabel* ligneMessage_ = nullptr;
    socleva::Transition* fondu_ = nullptr;  // the message's opacity
};

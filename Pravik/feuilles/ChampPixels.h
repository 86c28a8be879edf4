#pragma once

#include <QLocale>
#include <QString>
#include <QWidget>
#include <cstdint>
#include <optional>

class QLineEdit;
class QLabel;

namespace pravik {

// A labelled whole number of pixels: the label in 90 points, a 100-point text
// field, then "px". The field shows the sheet's value with the digit grouping
// of the user's locale, and hands a typed number back when the edit ends
// (Return, loss of focus). Zero and negative numbers pass unchanged: the sheet
// limits them when it applies. A number past what a side can ever be is
// brought back within 1…16 000 at once and a line under the field says so.
// Text that is no number is dropped and the former value shown again.
class ChampPixels : public QWidget {
    Q_OBJECT
public:
    explicit ChampPixels(const QString& titre, QWidget* parent = nullptr);

    const QString& titre() const { return titre_; }
    std::int64_t valeur() const { return valeur_; }
    // Shows the sheet's value.
    void setValeur(std::int64_t valeur);

    QLineEdit* saisie() const { return saisie_; }
    // The line under the field; empty and hidden unless a typed number was brought back.
    QLabel* message() const { return message_; }

    // A typed text read: the number to store, or none when it is no number;
    // `message` tells why a number was changed.
    struct Lecture {
        std::optional<std::int64_t> valeur;
        QString message;
    };
    static Lecture lire(const QString& texte, const QLocale& locale, const QString& titre);

signals:
    // The user committed a number (already brought within bounds when it had to be).
    void valeurSaisie(std::int64_t valeur);

protected:
    bool eventFilter(QObject* objet, QEvent* evenement) override;
    void changeEvent(QEvent* evenement) override;

private:
    // Reads the field's text; whether there was anything new to read.
    bool valider();
    void afficher();

    QString titre_;
    std::int64_t valeur_ = 0;
    QLineEdit* saisie_;
    QLabel* message_;
};

}  // namespace pravik

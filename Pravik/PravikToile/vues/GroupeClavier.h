#pragma once

#include <QObject>
#include <QPointer>

class QAbstractButton;
class QWidget;

namespace pravik {

// The buttons inside `porteur` as one stop of the Tab key: the keyboard
// reaches the group, Left and Right (Home, End) move through the buttons
// shown in reading order, Up and Down to the nearest one above or below in
// the same column, Space or Return clicks the one marked, and a ring marks
// it while the keyboard is in use in the window. The buttons themselves take
// no focus; the group starts on the checked one (the active tool), or on the
// one last clicked. A button marked in a scrolled column is scrolled into
// view.
class GroupeClavier : public QObject {
    Q_OBJECT
public:
    // Belongs to `porteur`, which takes the focus from the Tab key only and
    // is named `nom` for assistive technology.
    GroupeClavier(QWidget* porteur, const QString& nom);

    // The buttons shown, in reading order.
    QList<QAbstractButton*> boutons() const;
    QAbstractButton* courant() const { return courant_; }

protected:
    bool eventFilter(QObject* objet, QEvent* evenement) override;

private:
    void laisserLeFocus();  // the buttons take no focus of their own
    void entrer();
    void marquer(QAbstractButton* bouton);
    void deplacer(int pas);  // ±1 through the list; ±large to an end
    // The nearest button below (`sens` 1) or above (−1) the marked one whose
    // width meets its own; the marked one when there is none.
    QAbstractButton* dansLaColonne(int sens) const;
    bool touche(int code);

    QWidget* porteur_;
    QWidget* anneau_;
    QPointer<QAbstractButton> courant_;
};

}  // namespace pravik

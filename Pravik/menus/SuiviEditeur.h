#pragma once

#include <QObject>
#include <QPointer>

class QAction;
class QKeySequence;
class QMenu;

namespace pravik {

class Atelier;
class Editeur;

// The editor the menu commands act on: the one of the document window that
// has focus, read again at every use, so a command always reaches the window
// in front when it is chosen; none while another window (the home window, a
// dialog) or no window has focus. `change` tells the menus to refresh their
// titles and enabled states: focus moved to another window, or what the
// focused editor has chosen or shows changed.
class SuiviEditeur : public QObject {
    Q_OBJECT
public:
    explicit SuiviEditeur(QObject* parent = nullptr);

    static Editeur* editeurFocalise();
    Editeur* editeur() const { return editeurFocalise(); }

    // An item of `menu` that runs `action` on the focused editor, and does
    // nothing while there is none.
    QAction* ajouter(QMenu* menu, const QString& titre, const QKeySequence& touches, void (*action)(Editeur&));

signals:
    void change();

private:
    void suivre();

    QPointer<Atelier> suivi_;
};

}  // namespace pravik

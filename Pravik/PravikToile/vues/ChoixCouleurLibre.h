#pragma once

#include "engine/couleurs/Teinte.h"

#include <QObject>
#include <QColorDialog>
#include <QPointer>

#include <functional>

namespace pravik {

// The bridge between the one free colour panel of the process and the views
// that open it (the swatch column, the colour section's "Autre…"). The panel
// is a non-modal colour dialog without buttons nor opacity; its colours are
// sRGB and are matched to Display P3 here.
//
// Each opening replaces the action: the panel's changes go to the last opener
// only. The action is bound to a target object (the opener's tool settings)
// held weakly: once the target is gone — its window closed — the action is
// dropped, so that the panel neither keeps a closed document alive nor
// changes it.
class ChoixCouleurLibre : public QObject {
    Q_OBJECT
public:
    using Action = std::function<void(const moteur::Teinte&)>;

    static ChoixCouleurLibre& partage();

    // Shows the panel on `couleur`, without taking the focus, and sends each
    // colour chosen in it to `action` while `cible` lives.
    void montrerPanneauCouleurs(const moteur::Teinte& couleur, QObject* cible, Action action);
    // What the panel calls at each change of its colour (sRGB).
    void change(const QColor& couleur);

    bool aUneAction() const { return bool(action_); }
    // The panel, once opened (for tests); none before.
    QColorDialog* panneau() const { return panneau_; }

private:
    ChoixCouleurLibre() = default;
    QColorDialog& panneauPartage();
    void oublier();

    Action action_;
    QPointer<QObject> cible_;
    QMetaObject::Connection finCible_;
    QPointer<QColorDialog> panneau_;
};

}  // namespace pravik

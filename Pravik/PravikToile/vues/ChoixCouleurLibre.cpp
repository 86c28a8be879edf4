/*
 * Keeps one QColorDialog for the whole process and routes its colour changes to whoever opened it
 * last. An opening sets the action and its target first, then seeds and shows the dialog; from
 * then on currentColorChanged leads to change(), which hands the colour to the action. When the
 * target is destroyed, oublier() cuts that route.
 */
#include "Pravik/PravikToile/vues/ChoixCouleurLibre.h"

#include <QColorDialog>

namespace pravik {

ChoixCouleurLibre& ChoixCouleurLibre::partage()
{
    static ChoixCouleurLibre* instance = new ChoixCouleurLibre;  // for the life of the process
    return *instance;
}

QColorDialog& ChoixCouleurLibre::panneauPartage()
{
    if (!panneau_) {
        panneau_ = new QColorDialog;
        panneau_->setWindowTitle(QStringLiteral("Couleurs"));
        panneau_->setOptions(QColorDialog::NoButtons | QColorDialog::DontUseNativeDialog);
        panneau_->setModal(false);
        panneau_->setAttribute(Qt::WA_ShowWithoutActivating);
        connect(panneau_, &QColorDialog::currentColorChanged, this, &ChoixCouleurLibre::change);
    }
    return *panneau_;
}

void ChoixCouleurLibre::montrerPanneauCouleurs(const moteur::Teinte& couleur, QObject* cible, Action action)
{
    // Must come first: were the previous target's destroyed signal left connected, its end would
    // later clear the action set here.
    oublier();
    action_ = std::move(action);
    cible_ = cible;
    if (cible)
        finCible_ = connect(cible, &QObject::destroyed, this, &ChoixCouleurLibre::oublier);
    QColorDialog& panneau = panneauPartage();
    panneau.setOption(QColorDialog::ShowAlphaChannel, false);
    {
        // Setting the opener's colour is not a choice of the user.
        const QSignalBlocker silence(panneau);
        panneau.setCurrentColor(couleur.versSrgb());
    }
    panneau.show();
    panneau.raise();
}

void ChoixCouleurLibre::change(const QColor& couleur)
{
    if (!action_ || !cible_)
        return;
    action_(moteur::Teinte::depuis(couleur));
}

void ChoixCouleurLibre::oublier()
{
    disconnect(finCible_);
    action_ = nullptr;
    cible_ = nullptr;
}

}  // namespace pravik

/*
 * Makes a set of buttons act as a single keyboard stop by filtering the events of their container
 * and of the buttons themselves. Focus entering the container picks a button to mark, and keys
 * then move the mark or click the button. Keyboard moves end in marquer(), which stores the mark,
 * repaints the ring, scrolls and tells screen readers; a mouse press only stores and repaints. The
 * list of usable buttons is rebuilt at each need.
 */
#include "Pravik/PravikToile/vues/GroupeClavier.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QKeyEvent>
#include <QPainter>
#include <QScrollArea>
#include <algorithm>
#include <limits>
#include <utility>

#include "SoclevaUI/focus/FocusRing.h"

namespace pravik {

namespace {

// Drawn over the group, taking no click: the ring around the marked button.
class AnneauGroupe : public QWidget {
public:
    AnneauGroupe(QWidget* porteur, const GroupeClavier& groupe) : QWidget(porteur), groupe_(groupe)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setFocusPolicy(Qt::NoFocus);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        const QAbstractButton* bouton = groupe_.courant();
        if (!bouton || !socleva::FocusRing::visibleOn(parentWidget()))
            return;
        QPainter p(this);
        socleva::FocusRing::paint(p, QRectF(QRect(bouton->mapTo(parentWidget(), QPoint()), bouton->size())));
    }

private:
    const GroupeClavier& groupe_;
};

}  // namespace

GroupeClavier::GroupeClavier(QWidget* porteur, const QString& nom)
    : QObject(porteur), porteur_(porteur), anneau_(new AnneauGroupe(porteur, *this))
{
    porteur_->setFocusPolicy(Qt::TabFocus);
    porteur_->setAccessibleName(nom);
    socleva::FocusRing::setOwnRing(porteur_);
    porteur_->installEventFilter(this);
    // The filter sees only later resizes, so the ring takes its first size here.
    anneau_->resize(porteur_->size());
    laisserLeFocus();
}

QList<QAbstractButton*> GroupeClavier::boutons() const
{
    QList<QAbstractButton*> liste;
    for (QAbstractButton* bouton : porteur_->findChildren<QAbstractButton*>())
        if (bouton->isVisibleTo(porteur_) && bouton->isEnabled())
            liste.append(bouton);
    return liste;
}

void GroupeClavier::laisserLeFocus()
{
    for (QAbstractButton* bouton : porteur_->findChildren<QAbstractButton*>()) {
        bouton->setFocusPolicy(Qt::NoFocus);
        // Installing the same filter twice does not double it in Qt, so entrer() can repeat this
        // pass each time.
        bouton->installEventFilter(this);  // its clicks move the mark
    }
}

bool GroupeClavier::eventFilter(QObject* objet, QEvent* evenement)
{
    if (objet != porteur_) {
        // The button clicked is where the keyboard takes up again.
        if (evenement->type() == QEvent::MouseButtonPress) {
            courant_ = qobject_cast<QAbstractButton*>(objet);
            anneau_->update();
        }
        // Not consumed, so the button still handles its own press.
        return false;
    }
    switch (evenement->type()) {
    case QEvent::FocusIn: entrer(); break;
    case QEvent::FocusOut: anneau_->update(); break;
    case QEvent::Resize:
        anneau_->resize(porteur_->size());
        anneau_->raise();
        break;
    case QEvent::KeyPress: return touche(static_cast<QKeyEvent*>(evenement)->key());
    default: break;
    }
    return false;
}

void GroupeClavier::entrer()
{
    laisserLeFocus();  // buttons added since
    const QList<QAbstractButton*> liste = boutons();
    // The earlier mark is kept while it is still shown and enabled; otherwise the first checked
    // button takes it, then the first of the list. An empty list gives null, which marquer()
    // accepts.
    if (!courant_ || !liste.contains(courant_)) {
        QAbstractButton* coche = nullptr;
        for (QAbstractButton* b : liste)
            if (b->isChecked() && !coche)
                coche = b;
        courant_ = coche ? coche : liste.value(0);
    }
    marquer(courant_);
}

void GroupeClavier::marquer(QAbstractButton* bouton)
{
    courant_ = bouton;
    anneau_->raise();
    anneau_->update();
    if (!bouton)
        return;
    // The search starts at the container itself and stops at the nearest scroll area around it,
    // which keeps 8 pixels free above or below the button.
    for (QWidget* w = porteur_; w; w = w->parentWidget())
        if (auto* zone = qobject_cast<QScrollArea*>(w)) {
            zone->ensureWidgetVisible(bouton, 0, 8);
            break;
        }
    // Screen readers follow the marked button as if it held the focus.
    if (QAccessible::isActive()) {
        QAccessibleEvent annonce(bouton, QAccessible::Focus);
        QAccessible::updateAccessibility(&annonce);
    }
}

void GroupeClavier::deplacer(int pas)
{
    const QList<QAbstractButton*> liste = boutons();
    if (liste.isEmpty())
        return;
    const int ici = liste.indexOf(courant_);
    // With five buttons and the mark at 3, a step of 1 gives 4, and so does 1000; −1000 gives 0. A
    // mark no longer in the list restarts at 0.
    const int vers = ici < 0 ? 0 : std::clamp(ici + pas, 0, int(liste.size()) - 1);
    marquer(liste[vers]);
}

QAbstractButton* GroupeClavier::dansLaColonne(int sens) const
{
    const QList<QAbstractButton*> liste = boutons();
    if (!liste.contains(courant_))
        return liste.value(0);
    // Buttons may sit in different parents, so their frames are compared in the container's
    // coordinates.
    const auto cadre = [this](const QAbstractButton* b) { return QRect(b->mapTo(porteur_, QPoint()), b->size()); };
    const QRect ici = cadre(courant_);
    QAbstractButton* voisin = courant_;
    constexpr int loin = std::numeric_limits<int>::max();
    std::pair<int, int> ecart{loin, loin};  // how far on in the direction, then centres apart
    for (QAbstractButton* b : liste) {
        const QRect la = cadre(b);
        // Multiplying by the direction makes "ahead" positive either way: from centre 50 to 14,
        // going up gives (14 − 50) × −1 = 36; going down gives −36, which is refused, as is 0, the
        // marked button itself.
        const int auDela = (la.center().y() - ici.center().y()) * sens;
        const bool memeColonne = la.left() <= ici.right() && ici.left() <= la.right();
        const std::pair<int, int> ceLui{auDela, std::abs(la.center().x() - ici.center().x())};
        // Pairs compare by their first number, so the nearest row wins and the horizontal gap only
        // settles ties.
        if (auDela > 0 && memeColonne && ceLui < ecart) {
            voisin = b;
            ecart = ceLui;
        }
    }
    return voisin;
}

bool GroupeClavier::touche(int code)
{
    switch (code) {
    case Qt::Key_Left: deplacer(-1); break;
    case Qt::Key_Right: deplacer(1); break;
    case Qt::Key_Up: marquer(dansLaColonne(-1)); break;
    case Qt::Key_Down: marquer(dansLaColonne(1)); break;
    case Qt::Key_Home: deplacer(-1000); break;
    case Qt::Key_End: deplacer(1000); break;
    case Qt::Key_Space:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (courant_)
            courant_->click();
        break;
    default: return false;
    }
    return true;
}

}  // namespace pravik

/*
 * Controls already in the window are adjusted at construction, and later ones when an event filter
 * on the whole application sees their Show event. The same filter sees the mouse presses and may
 * hand the focus back to the canvas. Both paths ask prendLeClic which widgets keep the focus, and
 * the filter returns false in every case, so events still reach their widgets.
 */
#include "Pravik/PravikToile/toile/ClavierALaToile.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

#include "Pravik/PravikToile/toile/VueToile.h"

namespace pravik {

ClavierALaToile::ClavierALaToile(QWidget* fenetre) : QObject(fenetre), fenetre_(fenetre)
{
    ajuster(fenetre);
    for (QWidget* enfant : fenetre->findChildren<QWidget*>())
        ajuster(enfant);
    // A widget is shown inside its window before it can be clicked: that is
    // when it is looked at.
    qApp->installEventFilter(this);
}

ClavierALaToile::~ClavierALaToile() { qApp->removeEventFilter(this); }

bool ClavierALaToile::prendLeClic(const QWidget* widget)
{
    if (qobject_cast<const VueToile*>(widget) || qobject_cast<const QLineEdit*>(widget) ||
        qobject_cast<const QAbstractSpinBox*>(widget))
        return true;
    if (const auto* zone = qobject_cast<const QTextEdit*>(widget))
        return !zone->isReadOnly();
    if (const auto* zone = qobject_cast<const QPlainTextEdit*>(widget))
        return !zone->isReadOnly();
    if (const auto* liste = qobject_cast<const QComboBox*>(widget))
        return liste->isEditable();
    return false;
}

void ClavierALaToile::ajuster(QWidget* widget)
{
    const Qt::FocusPolicy politique = widget->focusPolicy();
    if (!(politique & Qt::ClickFocus) || prendLeClic(widget))
        return;
    // StrongFocus (Tab and click) becomes TabFocus, and plain ClickFocus becomes NoFocus. A second
    // pass finds no click bit left and changes nothing, so repeated Show events do no harm.
    widget->setFocusPolicy(politique & Qt::TabFocus ? Qt::TabFocus : Qt::NoFocus);
}

void ClavierALaToile::rendreALaToile(const QWidget* presse)
{
    const QWidget* focus = QApplication::focusWidget();
    if (prendLeClic(presse) || !focus || focus->window() != fenetre_ || prendLeClic(focus))
        return;
    if (VueToile* toile = fenetre_->findChild<VueToile*>())
        toile->setFocus(Qt::MouseFocusReason);
}

bool ClavierALaToile::eventFilter(QObject* objet, QEvent* evenement)
{
    const QEvent::Type type = evenement->type();
    // The filter receives the events of every object, QWindow included, so the type is checked
    // before the cast to QWidget below.
    if ((type != QEvent::Show && type != QEvent::MouseButtonPress) || !objet->isWidgetType())
        return false;
    auto* widget = static_cast<QWidget*>(objet);
    // A dialog or menu is its own window() and is left alone here.
    if (!fenetre_ || widget->window() != fenetre_)
        return false;
    if (type == QEvent::Show)
        ajuster(widget);
    else
        rendreALaToile(widget);
    return false;
}

}  // namespace pravik

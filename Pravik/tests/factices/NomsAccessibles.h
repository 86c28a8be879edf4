#pragma once

#include <QAccessible>
#include <QStringList>
#include <QWidget>

// The names assistive technology reads for the controls a user acts on
// (buttons, sliders, tabs, check boxes, lists to pick from) shown below
// `racine`, in reading order; a control without a name reads as "".
inline QStringList nomsDesControles(QWidget* racine)
{
    static const QList<QAccessible::Role> controles = {
        QAccessible::Button,   QAccessible::CheckBox,    QAccessible::RadioButton,    QAccessible::Slider,
        QAccessible::PageTab,  QAccessible::ComboBox,    QAccessible::SpinBox,        QAccessible::ButtonMenu,
        QAccessible::ButtonDropDown};
    QStringList noms;
    const auto lire = [&](const auto& soi, QAccessibleInterface* element) -> void {
        if (!element || element->state().invisible)
            return;
        if (controles.contains(element->role()))
            noms << element->text(QAccessible::Name).trimmed();
        for (int i = 0; i < element->childCount(); ++i)
            soi(soi, element->child(i));
    };
    lire(lire, QAccessible::queryAccessibleInterface(racine));
    return noms;
}

#pragma once

#include <QAction>
#include <QMenu>
#include <QMenuBar>

// The item titled `titre` in the menu `menu` of a menu bar (the ampersands
// that mark access keys ignored); none when there is no such item.
inline QAction* trouverItem(const QMenuBar* barre, const QString& menu, const QString& titre)
{
    for (QAction* m : barre->actions())
        if (m->menu() && m->text().remove(QLatin1Char('&')) == menu)
            for (QAction* a : m->menu()->actions())
                if (a->text().remove(QLatin1Char('&')) == titre)
                    return a;
    return nullptr;
}

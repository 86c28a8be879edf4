#pragma once

#include <QApplication>
#include <QDeadlineTimer>
#include <QFileDialog>
#include <QTimer>

#include <functional>
#include <memory>

#include "GardeModales.h"

// Runs `geste` on the file dialog in front once it returns true, trying
// again on each turn of the dialog's loop; rejects the dialog if it never
// does within a generous bound. The dialog is announced to GardeModales.
inline void pendantLeDialogue(const std::function<bool(QFileDialog&)>& geste)
{
    GardeModales::attendreUneModale();
    auto* essais = new QTimer;
    auto limite = std::make_shared<QDeadlineTimer>(60000);
    QObject::connect(essais, &QTimer::timeout, essais, [essais, geste, limite] {
        auto* dialogue = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (!dialogue)
            return;
        if (geste(*dialogue)) {
            essais->deleteLater();
        } else if (limite->hasExpired()) {
            dialogue->reject();
            essais->deleteLater();
        }
    });
    essais->start(20);
}

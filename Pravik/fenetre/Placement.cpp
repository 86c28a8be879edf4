#include "Pravik/fenetre/Placement.h"

#include <QCursor>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <algorithm>

namespace pravik {

namespace {

// The window manager's frame is not known before the window shows: room
// for a title bar and thin borders.
constexpr int cadreHaut = 40;
constexpr int cadreCote = 8;

}  // namespace

void placerSurEcran(QWidget& fenetre, QSize voulue)
{
    QScreen* ecran = QGuiApplication::screenAt(QCursor::pos());
    if (!ecran)
        ecran = QGuiApplication::primaryScreen();
    if (!ecran) {
        fenetre.resize(voulue);
        return;
    }
    const QRect libre = ecran->availableGeometry();
    const QSize cadre(2 * cadreCote, cadreHaut + cadreCote);
    const QSize taille =
        voulue.boundedTo(libre.size() - cadre).expandedTo(fenetre.minimumSize()).boundedTo(fenetre.maximumSize());
    fenetre.resize(taille);
    // The position of a window is that of its frame.
    const QSize dehors = taille + cadre;
    fenetre.move(libre.x() + std::max(0, (libre.width() - dehors.width()) / 2),
                 libre.y() + std::max(0, (libre.height() - dehors.height()) / 2));
}

}  // namespace pravik

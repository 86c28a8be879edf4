#include "Capture/PanneauSelection.h"

#include "Capture/VueSelection.h"

#include <QGuiApplication>
#include <QScreen>
#include <QTimer>
#include <QWindow>
#include <QVBoxLayout>

PanneauSelection::PanneauSelection(QScreen* ecran, VueSelection* vue)
    : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::X11BypassWindowManagerHint),
      ecran_(ecran), vue_(vue)
{
    setWindowTitle(QStringLiteral("Sélection de la capture"));
    setAttribute(Qt::WA_DeleteOnClose, false);
    auto* mise = new QVBoxLayout(this);
    mise->setContentsMargins(0, 0, 0, 0);
    mise->addWidget(vue_);
    if (ecran_)
        setScreen(ecran_);
}

void PanneauSelection::montrer()
{
    if (ecran_)
        setGeometry(ecran_->geometry());
    show();
    raise();
}

void PanneauSelection::rendreCle()
{
    activateWindow();
    vue_->setFocus(Qt::OtherFocusReason);
    vue_->grabKeyboard();
    saisirClavier(20);
}

void PanneauSelection::saisirClavier(int essais)
{
    // Another program may hold the keyboard for a moment (a menu closing, a
    // key still down): the grab is asked again until it is granted, for a second.
    if (!isVisible() || !windowHandle() || QGuiApplication::platformName() != QLatin1String("xcb"))
        return;
    if (windowHandle()->setKeyboardGrabEnabled(true) || essais <= 0)
        return;
    QTimer::singleShot(50, this, [this, essais] { saisirClavier(essais - 1); });
}

void PanneauSelection::cacher()
{
    vue_->releaseKeyboard();
    hide();
}

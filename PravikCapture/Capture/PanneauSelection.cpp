#include "Capture/PanneauSelection.h"

#include "Capture/VueSelection.h"

#include <QScreen>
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
}

void PanneauSelection::cacher()
{
    vue_->releaseKeyboard();
    hide();
}

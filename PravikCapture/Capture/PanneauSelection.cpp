#include "PravikCapture/Capture/PanneauSelection.h"

#include "PravikCapture/Capture/VueSelection.h"

#include <QBackingStore>
#include <QGuiApplication>
#include <QPainter>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>
#include <QWindow>

namespace capture {

PanneauSelection::PanneauSelection(QScreen* ecran)
    : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::X11BypassWindowManagerHint),
      ecran_(ecran)
{
    setWindowTitle(QStringLiteral("Sélection de la capture"));
    setAttribute(Qt::WA_DeleteOnClose, false);
    // The picker paints every pixel of the panel: a background filled first
    // would only delay the photo's first frame.
    setAttribute(Qt::WA_OpaquePaintEvent);
    auto* mise = new QVBoxLayout(this);
    mise->setContentsMargins(0, 0, 0, 0);
    if (ecran_)
        setScreen(ecran_);
}

void PanneauSelection::montrer(VueSelection* vue)
{
    vue_ = vue;
    layout()->addWidget(vue_);
    if (ecran_)
        setGeometry(ecran_->geometry());
    show();
    raise();
}

void PanneauSelection::preparer()
{
    if (ecran_)
        setGeometry(ecran_->geometry());
    setCursor(Qt::CrossCursor);
    winId();
    // The drawing memory, shared with the server, is sized and touched now:
    // showing the panel at the same size then keeps it.
    QBackingStore* memoire = backingStore();
    if (!memoire)
        return;
    const QRect tout(QPoint(), size());
    memoire->resize(tout.size());
    memoire->beginPaint(tout);
    if (QPaintDevice* surface = memoire->paintDevice()) {
        QPainter p(surface);
        VueSelection::peindreEssai(p, tout);
    }
    memoire->endPaint();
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
    if (vue_) {
        vue_->releaseKeyboard();
        vue_->hide();
        vue_->deleteLater();
        vue_ = nullptr;
    }
    hide();
}

}  // namespace capture

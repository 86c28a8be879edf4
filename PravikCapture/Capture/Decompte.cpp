/*
 * Shows the seconds left before a delayed capture in one frameless window. The constructor settles
 * its size, shape and label once; each `afficher` then only changes the number, centres the window
 * on the display under the pointer and shows it. Painting depends on whether `forme_` reports a
 * translucent window.
 */
#include "PravikCapture/Capture/Decompte.h"

#include "SoclevaUI/theme/Type.h"

#include <QCursor>
#include <QGuiApplication>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>

namespace capture {

namespace {
constexpr int cote = 120;
}

Decompte::Decompte()
    : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::X11BypassWindowManagerHint
                           | Qt::WindowTransparentForInput | Qt::WindowDoesNotAcceptFocus),
      forme_(*this), etiquette_(this)
{
    setWindowTitle(QStringLiteral("Décompte de la capture"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFixedSize(cote, cote);
    QPainterPath disque;
    disque.addEllipse(QRectF(rect()));
    forme_.faconner(disque);
    etiquette_.setFont(socleva::interFont(56, 300));
    etiquette_.setAlignment(Qt::AlignCenter);
    QPalette couleurs = etiquette_.palette();
    couleurs.setColor(QPalette::WindowText, Qt::white);
    etiquette_.setPalette(couleurs);
    // 28 above and 64 high leave 28 below in a side of 120; these figures must follow `cote` for
    // the number to stay centred.
    etiquette_.setGeometry(0, 28, cote, 64);
}

void Decompte::afficher(int n)
{
    etiquette_.setText(QString::number(n));
    const QPoint pointeur = QCursor::pos();
    QScreen* ecran = nullptr;
    for (QScreen* s : QGuiApplication::screens()) {
        if (s->geometry().contains(pointeur)) {
            ecran = s;
            break;
        }
    }
    if (!ecran)
        ecran = QGuiApplication::primaryScreen();
    // On a 1920 × 1080 display at (0, 0), the centre (960, 540) puts the window's corner at (900,
    // 480). With no display at all, the window is not moved.
    if (ecran)
        // QRect's centre falls half a pixel short on even sizes; the area's
        // middle is what centres the disc.
        move(QRectF(ecran->geometry()).center().toPoint() - QPoint(cote / 2, cote / 2));
    show();
    raise();
}

void Decompte::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    // Cut to the disc, the window cannot be see-through: the disc takes its
    // colour at full opacity.
    if (!forme_.translucide()) {
        p.fillRect(rect(), QColor::fromRgbF(0.1f, 0.1f, 0.12f));
        return;
    }
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor::fromRgbF(0.1f, 0.1f, 0.12f, 0.75f));
    p.drawEllipse(rect());
}

}  // namespace capture

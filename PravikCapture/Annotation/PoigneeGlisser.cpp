/*
 * Turns a left press followed by enough movement into a file drag. The press records a starting
 * point, and the move that passes the drag threshold asks the callback for a file and runs the
 * drag. The path of that file is kept in glisse_, which marks it as this handle's to delete.
 */
#include "PravikCapture/Annotation/PoigneeGlisser.h"

#include <QApplication>
#include <QDrag>
#include <QFile>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QUrl>

#include <utility>

#include "SoclevaUI/hints/Hint.h"
#include "SoclevaVelmora/style/Velmora.h"
#include "SoclevaUI/theme/Surfaces.h"
#include "Pravik/PravikToile/vues/Symbole.h"

namespace capture {

PoigneeGlisser::PoigneeGlisser(std::function<std::optional<QString>()> fichier, QWidget* parent)
    : QAbstractButton(parent), fichier_(std::move(fichier))
{
    setFixedSize(36, 36);
    setCursor(Qt::OpenHandCursor);
    setAccessibleName(QStringLiteral("Glisser"));
    socleva::Hint::attach(this, QStringLiteral("Glisser"),
                          QStringLiteral("Glissez la capture annotée dans un mail, un message ou un document."));
}

PoigneeGlisser::~PoigneeGlisser() { oublierFichier(); }

void PoigneeGlisser::oublierFichier()
{
    // Emptying glisse_ along with the removal makes a second call do nothing.
    if (!glisse_.isEmpty())
        QFile::remove(std::exchange(glisse_, QString()));
}

void PoigneeGlisser::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF cadre(rect());
    p.setPen(Qt::NoPen);
    p.setBrush(socleva::Velmora::papier().resolve());
    p.drawEllipse(cadre);
    socleva::strokeCapsuleInside(p, cadre, socleva::Velmora::encre().opacity(0.1).resolve(), 1);
    pravik::dessinerSymbole(p, QStringLiteral("hand.draw"), cadre.center(), 15, socleva::Velmora::encre().resolve());
}

void PoigneeGlisser::mousePressEvent(QMouseEvent* evenement)
{
    if (evenement->button() == Qt::LeftButton)
        depart_ = evenement->position().toPoint();
    QAbstractButton::mousePressEvent(evenement);
}

void PoigneeGlisser::mouseMoveEvent(QMouseEvent* evenement)
{
    // Without a recorded left press there is nothing to measure from, and shorter movements are
    // left as part of a click.
    if (!depart_ || (evenement->position().toPoint() - *depart_).manhattanLength() < QApplication::startDragDistance())
        return;
    // Cleared before the file is written, so one press makes one attempt, even when the callback
    // fails.
    depart_.reset();
    setDown(false);
    oublierFichier();
    const auto chemin = fichier_();
    if (!chemin)
        return;
    glisse_ = *chemin;
    auto* donnees = new QMimeData;
    donnees->setUrls({QUrl::fromLocalFile(*chemin)});
    auto* glisser = new QDrag(this);
    glisser->setMimeData(donnees);
    // exec returns once the drag has ended; IgnoreAction means that no target took the file.
    if (glisser->exec(Qt::CopyAction) == Qt::IgnoreAction)
        oublierFichier();
}

}  // namespace capture

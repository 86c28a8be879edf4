#include "Pravik/PravikToile/vues/Placement.h"

#include <QCursor>
#include <QEvent>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QWidget>
#include <QWindow>

#include <algorithm>

namespace pravik {

namespace {

// The window manager's frame is not known before the window shows: room
// for a title bar and thin borders.
constexpr int cadreHaut = 40;
constexpr int cadreCote = 8;
constexpr QSize cadre(2 * cadreCote, cadreHaut + cadreCote);
// How far right and down a new window stands from the one in front: enough
// for the title of that one to show above it.
constexpr int decalage = 32;

// The placed windows, the one last brought to the front first.
class PremierPlan final : public QObject {
public:
    static PremierPlan& suivi()
    {
        static PremierPlan premierPlan;
        return premierPlan;
    }

    void suivre(QWidget& fenetre)
    {
        fenetre.installEventFilter(this);
        mettreDevant(&fenetre);
    }

    // The window of the same kind as `fenetre` that is in front, on screen.
    const QWidget* devant(const QWidget& fenetre) const
    {
        for (const QPointer<QWidget>& f : fenetres_)
            if (f && f != &fenetre && f->isVisible() && f->metaObject() == fenetre.metaObject())
                return f;
        return nullptr;
    }

protected:
    bool eventFilter(QObject* objet, QEvent* evenement) override
    {
        if (evenement->type() == QEvent::WindowActivate)
            mettreDevant(static_cast<QWidget*>(objet));
        return false;
    }

private:
    void mettreDevant(QWidget* fenetre)
    {
        fenetres_.removeIf([fenetre](const QPointer<QWidget>& f) { return !f || f == fenetre; });
        fenetres_.prepend(fenetre);
    }

    QList<QPointer<QWidget>> fenetres_;
};

QScreen* ecranDe(const QWidget& fenetre)
{
    if (const QWindow* natif = fenetre.windowHandle(); natif && natif->isVisible())
        return natif->screen();
    if (const QWidget* devant = PremierPlan::suivi().devant(fenetre))
        return devant->screen();
    if (QScreen* ecran = QGuiApplication::screenAt(QCursor::pos()))
        return ecran;
    return QGuiApplication::primaryScreen();
}

// Where the frame of a new window, `dehors` with its frame, goes in `libre`:
// offset from the window in front, or back in the top-left corner when that
// would leave the free area; centred when no window is in front.
QPoint coin(const QRect& libre, QSize dehors, const QWidget* devant)
{
    if (!devant)
        return {libre.x() + std::max(0, (libre.width() - dehors.width()) / 2),
                libre.y() + std::max(0, (libre.height() - dehors.height()) / 2)};
    const QPoint suivant = devant->frameGeometry().topLeft() + QPoint(decalage, decalage);
    return libre.contains(QRect(suivant, dehors)) ? suivant : libre.topLeft();
}

// The room for a window, frame excluded, in the free area `libre`; a window
// that opens offset from the one in front keeps room for that offset, so
// that it never has to open where that one is.
QSize espaceDans(const QRect& libre, const QWidget* devant)
{
    return libre.size() - cadre - (devant ? QSize(decalage, decalage) : QSize(0, 0));
}

}  // namespace

QSize placeLibre(const QWidget& fenetre)
{
    const QScreen* ecran = ecranDe(fenetre);
    return ecran ? espaceDans(ecran->availableGeometry(), PremierPlan::suivi().devant(fenetre))
                 : QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
}

void placerSurEcran(QWidget& fenetre, QSize voulue)
{
    const QScreen* ecran = ecranDe(fenetre);
    const QWidget* devant = PremierPlan::suivi().devant(fenetre);
    if (ecran) {
        const QRect libre = ecran->availableGeometry();
        const QSize espace = espaceDans(libre, devant);
        // A minimum the room cannot hold gives way; one it holds stays as set
        // (or as the window's layout makes it).
        if (const QSize minimum = fenetre.minimumSize(); minimum.boundedTo(espace) != minimum)
            fenetre.setMinimumSize(minimum.boundedTo(espace));
        const QSize taille = voulue.boundedTo(espace).expandedTo(fenetre.minimumSize()).boundedTo(fenetre.maximumSize());
        fenetre.resize(taille);
        // Before the window is made, its position is that of its frame.
        fenetre.move(coin(libre, taille + cadre, devant));
    } else {
        fenetre.resize(voulue);
    }
    PremierPlan::suivi().suivre(fenetre);
}

void garderSurEcran(QWidget& fenetre)
{
    const QScreen* ecran = ecranDe(fenetre);
    if (!ecran || !fenetre.isVisible())
        return;
    const QRect libre = ecran->availableGeometry();
    const QRect dehors = fenetre.frameGeometry();
    const QPoint dedans(std::clamp(dehors.x(), libre.x(), std::max(libre.x(), libre.right() + 1 - dehors.width())),
                        std::clamp(dehors.y(), libre.y(), std::max(libre.y(), libre.bottom() + 1 - dehors.height())));
    if (dedans != dehors.topLeft())
        fenetre.move(dedans);
}

}  // namespace pravik

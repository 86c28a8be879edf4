#include "SoclevaUI/hints/Hint.h"

#include "SoclevaUI/hints/HintBubble.h"
#include "SoclevaUI/hints/HintPanel.h"
#include "SoclevaUI/temps/Clock.h"

#include <QApplication>
#include <QCursor>
#include <QEvent>
#include <QMouseEvent>
#include <QPoint>

namespace socleva {

namespace {

constexpr double repos = 0.35;

// The pop-up menus of the process, as hints need them: one opening hides the
// hint shown (the menu covers its control), and where the pointer was when
// the last one closed. A menu chosen from closes over whatever control lies
// beneath the pointer, which the pointer then enters without moving: its
// hint waits for the pointer to move, as if it had come there.
class MenusOuverts final : public QObject {
public:
    static MenusOuverts& partage()
    {
        static MenusOuverts* unique = [] {
            auto* m = new MenusOuverts;
            qApp->installEventFilter(m);
            return m;
        }();
        return *unique;
    }

    // Whether a menu is open, or the pointer has not moved since the last closed.
    bool couvrent() const { return QApplication::activePopupWidget() || (ferme_ && QCursor::pos() == *ferme_); }

protected:
    bool eventFilter(QObject* objet, QEvent* e) override
    {
        if (e->type() == QEvent::MouseMove && ferme_ &&
            static_cast<QMouseEvent*>(e)->globalPosition().toPoint() != *ferme_)
            ferme_.reset();
        else if ((e->type() == QEvent::Show || e->type() == QEvent::Hide) && objet->isWidgetType() &&
            static_cast<QWidget*>(objet)->windowType() == Qt::Popup) {
            if (e->type() == QEvent::Show)
                HintPanel::shared().hide(HintPanel::shared().owner());
            else
                ferme_ = QCursor::pos();
        }
        return false;
    }

private:
    std::optional<QPoint> ferme_;
};

}  // namespace

Hint* Hint::attach(QWidget* vue, QString titre, QString detail, std::optional<QString> raccourci, Edge bord)
{
    return new Hint(vue, std::move(titre), std::move(detail), std::move(raccourci), bord);
}

Hint::Hint(QWidget* vue, QString titre, QString detail, std::optional<QString> raccourci, Edge bord)
    : QObject(vue), titre_(std::move(titre)), detail_(std::move(detail)), raccourci_(std::move(raccourci)), bord_(bord)
{
    ancre_.setView(vue);
    // An icon button has no text of its own: assistive technology names it
    // by the hint's title.
    if (vue->accessibleName().isEmpty())
        vue->setAccessibleName(titre_);
    vue->setAccessibleDescription(detail_);
    vue->setAttribute(Qt::WA_Hover);
    vue->installEventFilter(this);
    MenusOuverts::partage();
}

Hint::~Hint() { HintPanel::shared().hide(&ancre_); }

bool Hint::eventFilter(QObject* objet, QEvent* e)
{
    switch (e->type()) {
    case QEvent::Enter:
        survol_ = true;
        attendreRepos();
        break;
    case QEvent::HoverMove:
        // The pointer moves on the control, and the hint did not show at
        // the end of the last rest (a menu covered the control then).
        if (survol_ && !enRepos_ && HintPanel::shared().owner() != &ancre_)
            attendreRepos();
        break;
    case QEvent::Leave:
        survol_ = false;
        HintPanel::shared().hide(&ancre_);
        break;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
        // A press acts, and a turn of the wheel may scroll the view from under
        // the pointer: the bubble goes at once and comes back only with the
        // next entry of the pointer.
        survol_ = false;
        HintPanel::shared().hide(&ancre_);
        break;
    case QEvent::Hide:
        HintPanel::shared().hide(&ancre_);
        break;
    default:
        break;
    }
    return QObject::eventFilter(objet, e);
}

void Hint::attendreRepos()
{
    enRepos_ = true;
    // Never cancelled: when the rest ends it checks the pointer is still there.
    Clock::current().after(repos, this, [this] {
        enRepos_ = false;
        if (survol_)
            montrer();
    });
}

void Hint::montrer()
{
    if (MenusOuverts::partage().couvrent())
        return;
    // The pointer may have left without the view being told: a view scrolled
    // from under a pointer that stays still hears of it at the next move.
    const auto cadre = ancre_.screenFrame();
    if (!cadre || !cadre->contains(QCursor::pos()))
        return;
    HintPanel::shared().show(new HintBubble(titre_, detail_, raccourci_, 240), *cadre, bord_ == Edge::bottom, &ancre_,
                             ancre_.window());
}

}  // namespace socleva

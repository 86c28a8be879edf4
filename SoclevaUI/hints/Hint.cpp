#include "SoclevaUI/hints/Hint.h"

#include "SoclevaUI/hints/HintBubble.h"
#include "SoclevaUI/hints/HintPanel.h"
#include "SoclevaUI/temps/Clock.h"

#include <QCursor>
#include <QEvent>

namespace socleva {

namespace {
constexpr double repos = 0.35;
}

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
}

Hint::~Hint() { HintPanel::shared().hide(&ancre_); }

bool Hint::eventFilter(QObject* objet, QEvent* e)
{
    switch (e->type()) {
    case QEvent::Enter:
        survol_ = true;
        // Never cancelled: when the rest ends it checks the pointer is still there.
        Clock::current().after(repos, this, [this] {
            if (survol_)
                montrer();
        });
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

void Hint::montrer()
{
    // The pointer may have left without the view being told: a view scrolled
    // from under a pointer that stays still hears of it at the next move.
    const auto cadre = ancre_.screenFrame();
    if (!cadre || !cadre->contains(QCursor::pos()))
        return;
    HintPanel::shared().show(new HintBubble(titre_, detail_, raccourci_, 240), *cadre, bord_ == Edge::bottom, &ancre_,
                             ancre_.window());
}

}  // namespace socleva

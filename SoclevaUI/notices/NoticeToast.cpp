#include "SoclevaUI/notices/NoticeToast.h"

#include "SoclevaUI/notices/FileManager.h"
#include "SoclevaUI/buttons/Button.h"
#include "SoclevaUI/buttons/Styles.h"
#include "SoclevaUI/mascot/Bulle.h"
#include "SoclevaUI/ressources/Bundle.h"
#include "SoclevaUI/temps/Clock.h"
#include "SoclevaUI/theme/Appearance.h"
#include "SoclevaUI/theme/Surfaces.h"
#include "SoclevaUI/theme/Type.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QGraphicsEffect>
#include <QHBoxLayout>
#include <QLayout>
#include <QPainter>

namespace socleva {

namespace {

constexpr double montee = 24, descente = 140, echelleCachee = 0.8;
constexpr double delaiAmour = 0.25, tenue = 5, tenueErreur = 9, pause = 0.35;
constexpr double largeurTexte = 360, ecartTexte = 2;

QFont policeTitre() { return brumelFont(15, 400); }
QFont policeDetail() { return brumelFont(11, 400); }

// The capsule: surface fill and a 1-point border inside its edge, drawn
// below `marge`, the room left above it for the mascot's jumps.
class Capsule final : public QWidget {
public:
    Color bord = Color::brandAccent();
    int marge = 0;

    QRect forme() const { return rect().adjusted(0, marge, 0, 0); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.fillPath(capsule(forme()), Color::surface().resolve());
        strokeCapsuleInside(p, forme(), bord.resolve(), 1);
    }
};

// Moves, scales and fades the whole toast with its presence: shown, the
// capsule stands 24 points up at full size; hidden, 140 points down at 0.8 of
// its size (about its bottom centre) and transparent. Drawn by its window, not
// inside the toast's own rectangle, so that neither the spring's overshoot nor
// the sinking is cut off.
class EffetPresence final : public QGraphicsEffect {
public:
    explicit EffetPresence(const Transition& presence) : presence_(presence) {}
    QRectF boundingRectFor(const QRectF& r) const override
    {
        const double cote = 0.05 * r.width() + 2;
        return r.adjusted(-cote, -(0.2 * (montee + descente) + 0.05 * r.height()), cote, montee + descente);
    }

protected:
    void draw(QPainter* p) override
    {
        const double t = presence_.value().toDouble();
        if (t <= 0)
            return;
        QPoint decalage;
        const QPixmap image = sourcePixmap(Qt::LogicalCoordinates, &decalage, QGraphicsEffect::NoPad);
        const QRectF source = sourceBoundingRect(Qt::LogicalCoordinates);
        const QPointF pied(source.center().x(), source.bottom() - montee);
        const double echelle = echelleCachee + (1 - echelleCachee) * t;
        p->save();
        p->setOpacity(std::min(1.0, t));
        p->translate(0, (1 - t) * (montee + descente));
        p->translate(pied);
        p->scale(echelle, echelle);
        p->translate(-pied);
        p->drawPixmap(decalage, image);
        p->restore();
    }

private:
    const Transition& presence_;
};

}  // namespace

// The title (Inter 15) and, when there is one, the detail (Inter 11, muted,
// wrapped), in a column at most 360 points wide.
class TexteAnnonce final : public QWidget {
public:
    void montrer(const QString& titre, std::optional<QString> detail)
    {
        titre_ = titre;
        detail_ = std::move(detail);
        updateGeometry();
        update();
    }

    QSize sizeHint() const override
    {
        const auto [t, d] = cadres();
        const QRectF tout = d ? t.united(*d) : t;
        return {int(std::ceil(tout.width())), int(std::ceil(tout.height()))};
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        const auto [t, d] = cadres();
        p.setFont(policeTitre());
        p.setPen(Color::ink().resolve());
        p.drawText(t, Qt::TextWordWrap | Qt::AlignLeft, titre_);
        if (d) {
            p.setFont(policeDetail());
            p.setPen(Color::inkMuted().resolve());
            p.drawText(*d, Qt::TextWordWrap | Qt::AlignLeft, *detail_);
        }
    }

private:
    static QRectF mesure(const QFont& police, const QString& texte)
    {
        return QFontMetricsF(police).boundingRect(QRectF(0, 0, largeurTexte, 1e6), Qt::TextWordWrap | Qt::AlignLeft,
                                                  texte);
    }
    std::pair<QRectF, std::optional<QRectF>> cadres() const
    {
        QRectF t = mesure(policeTitre(), titre_);
        t = QRectF(0, 0, t.width(), std::max(t.height(), QFontMetricsF(policeTitre()).height()));
        if (!detail_)
            return {t, std::nullopt};
        const QRectF d = mesure(policeDetail(), *detail_);
        return {t, QRectF(0, t.bottom() + ecartTexte, d.width(), d.height())};
    }

    QString titre_;
    std::optional<QString> detail_;
};

NoticeToast::NoticeToast(QWidget* parent) : QWidget(parent), notices_(Notices::shared())
{
    setAttribute(Qt::WA_TranslucentBackground);
    // A hidden toast lets every click through to what lies beneath it.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    auto* forme = new Capsule;
    capsule_ = forme;
    capsule_->setParent(this);
    auto* rangee = new QHBoxLayout(capsule_);
    rangee->setSpacing(14);
    bulle_ = new Bulle(40, 0, 0, false, MascotBody::round(), std::nullopt, std::nullopt, capsule_);
    forme->marge = std::max(0, bulle_->overflow().top() - 10);
    rangee->setContentsMargins(12, 10 + forme->marge, 16, 10);
    rangee->addItem(bulle_->layoutItem());
    texte_ = new TexteAnnonce;
    rangee->addWidget(texte_, 0, Qt::AlignVCenter | Qt::AlignLeft);
    revele_ = new Button(ButtonStyles::pill(), {Bundle::localized(QStringLiteral("notices.reveal")), {}});
    rangee->addWidget(revele_, 0, Qt::AlignVCenter);
    fermer_ = new Button(ButtonStyles::iconMuted(), {{}, Icon::flex(QStringLiteral("close-circle"))});
    fermer_->setAccessibleName(Bundle::localized(QStringLiteral("notices.close")));
    rangee->addWidget(fermer_, 0, Qt::AlignVCenter);
    revele_->hide();

    setGraphicsEffect(new EffetPresence(presence_));
    capsule_->hide();
    connect(&presence_, &QVariantAnimation::valueChanged, this, [this] { graphicsEffect()->update(); });
    connect(&presence_, &Transition::arrived, this, &NoticeToast::arreter);
    connect(revele_, &QAbstractButton::clicked, this, [this] {
        if (courant_ && courant_->reveal)
            revealInFinder(*courant_->reveal);
    });
    connect(fermer_, &QAbstractButton::clicked, this, &NoticeToast::close);
    // After the change, as a hook: a toast taking a notice changes the queue
    // itself, and must not be re-entered while it does.
    connect(&notices_, &Notices::pendingChanged, this, &NoticeToast::pump, Qt::QueuedConnection);
    resize(sizeHint());
}

double NoticeToast::presence() const { return presence_.value().toDouble(); }

QRect NoticeToast::capsuleRect() const { return static_cast<const Capsule*>(capsule_)->forme(); }

QSize NoticeToast::sizeHint() const
{
    const QSize capsule = capsule_->layout()->sizeHint();
    return {capsule.width(), capsule.height() + int(montee)};
}

void NoticeToast::showEvent(QShowEvent*) { pump(); }

// Qt tells a window's children of its activation through these two events.
bool NoticeToast::event(QEvent* e)
{
    const bool resultat = QWidget::event(e);
    if (e->type() == QEvent::WindowActivate || e->type() == QEvent::WindowDeactivate)
        pump();
    return resultat;
}

// Only the key window takes notices, one at a time.
void NoticeToast::pump()
{
    if (!isVisible() || !window()->isActiveWindow() || montre_)
        return;
    const std::optional<Notice> suivante = notices_.next();
    if (!suivante)
        return;
    presenter(*suivante);
    montre_ = true;
    setAttribute(Qt::WA_TransparentForMouseEvents, false);
    capsule_->show();
    animer(1, Motion::bouncy());
    if (suivante->kind == Notice::Kind::success)
        Clock::current().after(delaiAmour, this, [this] { aimer(); });
    const unsigned tache = ++tacheMasquage_;
    Clock::current().after(suivante->kind == Notice::Kind::error ? tenueErreur : tenue, this, [this, tache] {
        if (tache == tacheMasquage_)
            close();
    });
}

void NoticeToast::close()
{
    ++tacheMasquage_;
    montre_ = false;
    setAttribute(Qt::WA_TransparentForMouseEvents, true);
    animer(0, Motion::snappy());
    Clock::current().after(pause, this, [this] { pump(); });
}

void NoticeToast::revealInFinder(const QUrl& fichier) { showInFileManager(fichier); }

void NoticeToast::aimer()
{
    ++amour_;
    bulle_->setLove(courant_ && courant_->kind == Notice::Kind::success ? amour_ : 0);
}

// The content changes at once; only the capsule's place, size and opacity move.
void NoticeToast::presenter(const Notice& notice)
{
    courant_ = notice;
    // One element for assistive technologies, named by its texts.
    capsule_->setAccessibleName(notice.title);
    capsule_->setAccessibleDescription(notice.detail.value_or(QString()));
    texte_->montrer(notice.title, notice.detail);
    revele_->setVisible(notice.reveal.has_value());
    static_cast<Capsule*>(capsule_)->bord = notice.kind == Notice::Kind::error ? Color::danger() : Color::brandAccent();
    bulle_->setLove(notice.kind == Notice::Kind::success ? amour_ : 0);

    ajusterTaille();
    capsule_->update();
}

// A new notice resizes the toast: a layout that holds it places it again;
// laid over its window, it keeps its bottom centre where the window put it.
void NoticeToast::ajusterTaille()
{
    updateGeometry();
    const QWidget* parent = parentWidget();
    if (parent && parent->layout() && parent->layout()->indexOf(this) >= 0)
        return;
    const QSize taille = sizeHint();
    const QPoint piedCentre(x() + width() / 2, y() + height());
    setGeometry(piedCentre.x() - taille.width() / 2, piedCentre.y() - taille.height(), taille.width(), taille.height());
}

void NoticeToast::resizeEvent(QResizeEvent*)
{
    capsule_->setGeometry(0, 0, width(), height() - int(montee));
    if (!mask().isEmpty())
        setMask(capsule_->geometry());
}

// Moving, the toast is drawn anywhere on its way and takes no mask.
void NoticeToast::animer(double vers, const Animation& animation)
{
    clearMask();
    presence_.animateTo(vers, Motion::adapt(animation, Appearance::shared().reduceMotion()));
}

// At rest and shown, the toast takes clicks on its capsule (and the mascot's
// room above it) only: the space kept below for the rise lets them through.
void NoticeToast::arreter()
{
    capsule_->setVisible(montre_);
    if (montre_)
        setMask(capsule_->geometry());
}

}  // namespace socleva

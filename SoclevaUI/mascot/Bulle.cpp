/*
 * Animates and draws the mascot from several independent movements that meet only at paint time.
 * Inputs start a jump, a mood or a change of gaze, while two loops that replan themselves on the
 * interface clock add blinks, glances and repeated jumps. look() samples the running jump's curve
 * and the three transitions, and the static paint() turns that sample into a picture. The loops
 * begin at the first show, and each has a generation counter: raising it ends the chain already
 * planned. Reduce motion keeps the moods but starts neither loop's movements.
 */
#include "SoclevaUI/mascot/Bulle.h"

#include "SoclevaUI/temps/Clock.h"
#include "SoclevaUI/theme/Appearance.h"
#include "SoclevaUI/theme/Surfaces.h"

#include <QAccessibleWidget>
#include <QCursor>
#include <QLinearGradient>
#include <QPainter>
#include <QRadialGradient>
#include <QRandomGenerator>

#include <cmath>
#include <numbers>

namespace socleva {

namespace {

double borne(double v) { return v <= 0 ? 0 : std::min(1.0, v); }
double mix(double a, double b, double c) { return a + (b - a) * c; }
double hasard(double de, double a) { return de + QRandomGenerator::global()->generateDouble() * (a - de); }

// The anticipation squashes the body to 0.82 before the first rise.
constexpr double dureeElan = 0.1, ecrasementElan = 1 - 0.82, chuteEyesElan = 0.03;
// The landing time counts once per bounce, the settling time once, after the last bounce.
constexpr double atterrissage = 0.06, tenue = 0.5;

// Made once, as the named springs are: a spring's settling time is searched for.
const Animation& ressortRegard()
{
    static const Animation a = Animation::spring(0.35, 0.7);
    return a;
}

const Animation& ressortHumeur()
{
    static const Animation a = Animation::spring(0.22, 0.55);
    return a;
}

// Lays out the body's frame and gives the widget the room around it.
class CadreBulle final : public QWidgetItem {
public:
    explicit CadreBulle(Bulle* bulle) : QWidgetItem(bulle), bulle_(bulle) {}
    QSize sizeHint() const override { return bulle_->bodyFrame().size().toSize(); }
    QSize minimumSize() const override { return sizeHint(); }
    QSize maximumSize() const override { return sizeHint(); }
    Qt::Orientations expandingDirections() const override { return {}; }
    void setGeometry(const QRect& r) override
    {
        // The body is centred in the cell and the margins go outside it, so the widget may overlap
        // its neighbours. A body of 50 by 50 in a cell of 100 by 60 lands 25 across and 5 down
        // from the cell's corner.
        const QSize cadre = sizeHint();
        const QRect centre(r.x() + (r.width() - cadre.width()) / 2, r.y() + (r.height() - cadre.height()) / 2,
                           cadre.width(), cadre.height());
        bulle_->setGeometry(centre.marginsAdded(bulle_->overflow()));
    }

private:
    Bulle* bulle_;
};

// Decorative: assistive technologies are told it is not there to be read.
class BulleMuette final : public QAccessibleWidget {
public:
    explicit BulleMuette(QWidget* bulle) : QAccessibleWidget(bulle, QAccessible::NoRole) {}
    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        s.invisible = true;
        s.focusable = false;
        return s;
    }
    QString text(QAccessible::Text) const override { return {}; }
};

QAccessibleInterface* interfaceBulle(const QString& classe, QObject* objet)
{
    // The name has to match the meta-object's, namespace included. Null for other classes lets Qt
    // go on to its other factories.
    if (classe == QLatin1String("socleva::Bulle") && objet->isWidgetType())
        return new BulleMuette(static_cast<QWidget*>(objet));
    return nullptr;
}

}  // namespace

Bulle::Bulle(double size, int joy, int love, bool bouncing, MascotBody body, std::optional<QPointF> lookAt,
             std::optional<std::vector<Color>> ciel, QWidget* parent)
    : QWidget(parent), taille_(size), joy_(joy), love_(love), rebondir_(bouncing), corps_(std::move(body)),
      regardImpose_(lookAt), ciel_(std::move(ciel)), reduit_(Appearance::shared().reduceMotion())
{
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    // The factory serves the whole process, so the static initialiser installs it with the first
    // mascot only.
    static const bool muette = [] {
        QAccessible::installFactory(interfaceBulle);
        return true;
    }();
    Q_UNUSED(muette);
    ancre_.setView(this);
    for (Transition* t : {&regard_, &paupiere_, &amour_})
        connect(t, &QVariantAnimation::valueChanged, this, qOverload<>(&QWidget::update));
    image_.setInterval(16);
    connect(&image_, &QTimer::timeout, this, qOverload<>(&QWidget::update));
    connect(&Appearance::shared(), &Appearance::changed, this, [this] {
        // Only a flip of reduce motion matters here. Before the first show there are no loops to
        // restart, and showEvent() will read the new value.
        if (Appearance::shared().reduceMotion() == reduit_)
            return;
        reduit_ = !reduit_;
        if (boucles_)
            demarrerBoucles();
    });
}

// ---- jumps -------------------------------------------------------------

const std::vector<Bulle::Bounce>& Bulle::bounces(JumpKind kind)
{
    static const std::vector<Bounce> saut{{0.2, 0.24, 0.76}, {0.05, 0.12, 0.9}};
    static const std::vector<Bounce> chute{{0.34, 0.3, 0.68}, {0.15, 0.2, 0.8}, {0.06, 0.13, 0.9}};
    return kind == JumpKind::hop ? saut : chute;
}

double Bulle::jumpDuration(JumpKind kind)
{
    // A bounce lasts `up` for the rise, 0.85 of it for the fall and 0.06 s for the landing;
    // jumpCurve() must use the same split. A hop takes 0.1 + 0.5 + 1.85 × (0.24 + 0.12) + 2 × 0.06
    // = 1.386 s, a drop 1.9455 s.
    double duree = dureeElan + tenue;
    for (const Bounce& b : bounces(kind))
        duree += b.up * 1.85 + atterrissage;
    return duree;
}

// Each phase starts exactly where the one before it ends: the rise from the
// anticipation's squash (or the previous landing's), the fall from the top of
// the rise, the landing from the fall's speed, the settle from the last landing.
Bulle::Pose Bulle::jumpCurve(JumpKind kind, double t)
{
    // A negative t is clamped to the rest pose.
    if (t < dureeElan) {
        const double u = t / dureeElan;
        return {0, 1 - ecrasementElan * borne(u * (2 - u)), chuteEyesElan * borne(u)};
    }
    // tau is the time left once the phases already passed are taken off, so each phase is tested
    // as if it began at 0. A hop at t = 0.2 has tau = 0.1 in its first rise, p = 0.417 and a lift
    // of -0.2 × (1 - 0.583²), about -0.132.
    double tau = t - dureeElan;
    double oeilDepart = chuteEyesElan, etirementDepart = 1 - ecrasementElan;
    const auto& liste = bounces(kind);
    for (const Bounce& b : liste) {
        const double h = b.h;
        if (tau < b.up) {
            const double p = tau / b.up;
            const double etirement = p < 0.25 ? mix(etirementDepart, 1 + 0.5 * h, borne(4 * p))
                                               : mix(1 + 0.5 * h, 1, borne((p - 0.25) / 0.75));
            const double oeil = p < 0.4 ? mix(oeilDepart, 0.18 * h, borne(p / 0.4))
                                        : mix(0.18 * h, -0.12 * h, borne((p - 0.4) / 0.6));
            return {-h * (1 - (1 - p) * (1 - p)), etirement, oeil};
        }
        tau -= b.up;
        const double f = 0.85 * b.up;
        if (tau < f) {
            const double q = tau / f;
            return {-h * (1 - q * q), 1 + 0.35 * h * borne(q * q), -0.12 * h + 0.04 * h * borne(q)};
        }
        tau -= f;
        if (tau < atterrissage) {
            const double r = tau / atterrissage;
            return {0, mix(1 + 0.35 * h, b.squash, borne(r)), mix(-0.08 * h, 0.2 * h, borne(r))};
        }
        tau -= atterrissage;
        // The landing's end values become the next rise's start; without them body and eyes would
        // snap at the join.
        oeilDepart = 0.2 * h;
        etirementDepart = b.squash;
    }
    const Bounce& dernier = liste.back();
    // Capped, so a time past the end gives the last pose. The swing is nearly spent by then:
    // exp(-0.5 / 0.12) is about 0.016, which on a squash of 0.9 leaves less than 0.002 of the
    // height.
    const double s = std::min(tau, tenue);
    constexpr double tour = 2 * std::numbers::pi;
    return {0, 1 + (dernier.squash - 1) * std::exp(-s / 0.12) * std::cos(tour * s / 0.22),
            0.2 * dernier.h * std::exp(-s / 0.1) * std::cos(tour * s / 0.25)};
}

// Starts from the beginning even if a jump is running. Reduce motion is not consulted here; the
// callers in this class test it first.
void Bulle::startJump(JumpKind kind)
{
    sautEnCours_ = kind;
    debutSaut_ = Clock::current().now();
    image_.start();
    update();
    const double duree = jumpDuration(kind);
    // A jump started meanwhile has too little time behind it and keeps running.
    Clock::current().after(duree, this, [this, duree] {
        // The 0.01 s of slack accepts a callback that comes slightly early. An empty debutSaut_
        // means that a later, shorter jump has already finished.
        if (debutSaut_ && Clock::current().now() - *debutSaut_ >= duree - 0.01) {
            debutSaut_.reset();
            image_.stop();
            update();
        }
    });
}

// ---- inputs and moods ---------------------------------------------------

void Bulle::setJoy(int joy)
{
    // Any difference counts, up or down. The value is recorded under reduce motion too, so turning
    // that off later does not release a missed hop.
    if (joy == joy_)
        return;
    joy_ = joy;
    if (!reduit_)
        startJump(JumpKind::hop);
}

void Bulle::setLove(int love)
{
    if (love == love_)
        return;
    love_ = love;
    express(Mood::love);
}

void Bulle::setBouncing(bool bouncing)
{
    if (bouncing == rebondir_)
        return;
    rebondir_ = bouncing;
    // Raising the generation ends a waiting loop, so switching off and on again quickly cannot
    // leave two running. A jump in progress still finishes.
    if (boucles_)
        boucleSauts(++generationSauts_);
}

void Bulle::setLookAt(std::optional<QPointF> lookAt)
{
    // Clearing the point leaves the eyes where they are until the gaze loop next moves them.
    regardImpose_ = lookAt;
    if (lookAt)
        regarder(*lookAt, reduit_ ? Animation::easeOut(0.15) : ressortRegard());
}

void Bulle::regarder(QPointF cible, const Animation& animation)
{
    // gaze() reports this target at once, while the drawing uses regard_, still on its way there.
    regardCible_ = cible;
    regard_.animateTo(cible, animation);
}

void Bulle::express(Mood mood)
{
    if (mood == Mood::normal)
        return;
    // Two copies, because they end at different times: humeur_ returns to normal when the timer
    // fires, while humeurDessinee_ keeps the shape of the eyes through the 0.25 s fade-out.
    humeur_ = mood;
    humeurDessinee_ = mood;
    amour_.animateTo(1.0, ressortHumeur());
    regarder({0, 0}, ressortHumeur());
    if (!reduit_)
        startJump(mood == Mood::love ? JumpKind::drop : JumpKind::hop);
    // Not cancelled by a later change: the mood ends this long after the first.
    Clock::current().after(mood == Mood::love ? 3.4 : 1.6, this, [this] {
        humeur_ = Mood::normal;
        amour_.animateTo(0.0, Animation::easeInOut(0.25));
    });
}

// ---- the two loops ------------------------------------------------------

void Bulle::showEvent(QShowEvent*)
{
    // The loops outlive a hide, so only the first show starts them; a second start is not needed
    // when the window returns.
    if (boucles_)
        return;
    boucles_ = true;
    // The constructor only stores an imposed point; this call sets the eyes moving towards it.
    if (regardImpose_)
        setLookAt(regardImpose_);
    demarrerBoucles();
}

void Bulle::demarrerBoucles()
{
    // Ends a gaze loop left from before, which matters when reduce motion is toggled: turned on,
    // it starts no new loop and parks the eyes.
    const unsigned generation = ++generationRegard_;
    if (reduit_) {
        regardCible_ = {0.3, 0};
        regard_.jumpTo(regardCible_);
    } else {
        const double maintenant = Clock::current().now();
        dernierePosition_ = QCursor::pos();
        // Far enough in the past that the pointer counts as resting until it leaves the position
        // just read.
        dernierMouvement_ = -1e9;
        prochainCoupDOeil_ = maintenant + 2;
        prochainClignement_ = maintenant + hasard(2, 4);
        boucleRegard(generation);
    }
    // Under reduce motion the call returns at once, yet the raised generation still ends the old
    // loop.
    boucleSauts(++generationSauts_);
}

bool Bulle::enVue() const
{
    return ancre_.view() && isVisible() && window()->isVisible() && !window()->isMinimized();
}

// One pass every 33 ms while the window shows (twice a second otherwise); the
// eyes and lids rest while the window is out of sight or a mood plays. Sight
// is checked when the pass runs: a window hidden since it was planned rests.
void Bulle::boucleRegard(unsigned generation)
{
    Clock::current().after(enVue() ? 0.033 : 0.5, this, [this, generation] {
        if (generation != generationRegard_)
            return;
        // Planned again rather than dropped, as nothing else would resume the chain when the
        // window returns or the mood ends.
        if (!enVue() || humeur_ != Mood::normal)
            return boucleRegard(generation);
        const double maintenant = Clock::current().now();
        if (!regardImpose_)
            suivreOuFlaner(maintenant);
        if (maintenant < prochainClignement_)
            return boucleRegard(generation);
        cligne_ = true;
        paupiere_.animateTo(0.12, Animation::easeInOut(0.09));
        // The chain now continues only through this inner callback, so no gaze pass runs during
        // the blink. The lids close in 0.09 s and start to reopen at 0.11 s.
        Clock::current().after(0.11, this, [this, generation, maintenant] {
            // Comes before the generation test, so a loop replaced in mid-blink still opens its
            // eyes.
            cligne_ = false;
            paupiere_.animateTo(1.0, Animation::easeInOut(0.12));
            prochainClignement_ = maintenant + hasard(2.5, 5.5);
            if (generation == generationRegard_)
                boucleRegard(generation);
        });
    });
}

// The eyes follow a pointer that moved within 2.5 s, fully turned from 140
// points away and less the nearer it is; otherwise they glance around now and then.
void Bulle::suivreOuFlaner(double maintenant)
{
    const QPointF souris = QCursor::pos();
    if (souris != dernierePosition_) {
        dernierMouvement_ = maintenant;
        dernierePosition_ = souris;
    }
    const auto centre = ancre_.center();
    if (maintenant - dernierMouvement_ < 2.5 && centre) {
        // Screen y runs downwards, as the gaze's does.
        const double dx = souris.x() - centre->x(), dy = souris.y() - centre->y();
        // The floor of 1 avoids dividing by zero with the pointer on the centre. A pointer 70
        // points to the right gives k = 0.5 and a gaze of (0.5, 0); at 280 points k stops at 1 and
        // the gaze is (1, 0).
        const double d = std::max(1.0, std::hypot(dx, dy)), k = std::min(1.0, d / 140);
        regarder({dx / d * k, dy / d * k}, Animation::easeOut(0.1));
        // Pushed back on each pass that follows the pointer, so the first glance comes at least
        // 1.2 s after the last such pass.
        prochainCoupDOeil_ = maintenant + hasard(1.2, 2.4);
    } else if (maintenant >= prochainCoupDOeil_) {
        static const double xs[] = {-1, -0.5, 0.3, 0.8, 1};
        // Zero stands twice, so about half the glances are level.
        static const double ys[] = {-0.3, 0, 0, 0.3};
        auto* g = QRandomGenerator::global();
        regarder({xs[g->bounded(5)], ys[g->bounded(4)]}, Animation::easeInOut(0.35));
        prochainCoupDOeil_ = maintenant + hasard(1.6, 3.4);
    }
}

void Bulle::boucleSauts(unsigned generation)
{
    // Any of these ends the chain without planning another jump; setBouncing() or
    // demarrerBoucles() starts a new one.
    if (generation != generationSauts_ || !rebondir_ || reduit_)
        return;
    const JumpKind kind = QRandomGenerator::global()->bounded(2) ? JumpKind::drop : JumpKind::hop;
    startJump(kind);
    // bounded() leaves out its upper limit, so 120 to 380 ms of rest follow the jump, and a hop is
    // followed by the next jump after 1.506 to 1.766 s. Counting the whole jump keeps the loop
    // from cutting its own jump short.
    const double pause = jumpDuration(kind) + QRandomGenerator::global()->bounded(120, 381) / 1000.0;
    Clock::current().after(pause, this, [this, generation] { boucleSauts(generation); });
}

// ---- drawing ------------------------------------------------------------

QMargins Bulle::overflow() const
{
    // Room for the highest jump (0.34 up, stretched by 1.17), the widest squash
    // (0.68 → 1.39 times as wide) and half the outline.
    const double trait = corps_.outline * taille_ / 2 + 1;
    // With a size of 50, an aspect of 1 and no outline, trait is 1, the sides get 12 and the top
    // 29. The bottom needs only trait, since the body scales about its feet and is not lifted
    // below them.
    const int cote = int(std::ceil(0.22 * taille_ * corps_.aspect + trait));
    return {cote, int(std::ceil(0.55 * taille_ + trait)), cote, int(std::ceil(trait))};
}

QRectF Bulle::bodyFrame() const
{
    const QMargins m = overflow();
    return {double(m.left()), double(m.top()), taille_ * corps_.aspect, taille_};
}

// For that same body of 50 by 50 the widget asks for 74 by 80.
QSize Bulle::sizeHint() const { return bodyFrame().size().toSize().grownBy(overflow()); }

QLayoutItem* Bulle::layoutItem() { return new CadreBulle(this); }

namespace {

QBrush remplissage(const std::optional<std::vector<Color>>& ciel, const QRectF& cadre)
{
    // A gradient needs two colours; with none or one the accent fills the body.
    if (!ciel || ciel->size() < 2)
        return Color::brandAccent().resolve();
    QList<QColor> couleurs;
    for (const Color& c : *ciel)
        couleurs << c.resolve();
    QLinearGradient degrade(cadre.topLeft(), cadre.bottomRight());
    degrade.setStops(skyGradientStops(couleurs));
    return degrade;
}

void dessinerYeux(QPainter& p, const QRectF& cadre, double s, double eyeY, const Bulle::Look& l)
{
    using E = MascotBody::SuiteEyes;
    const bool heureux = l.mood == Bulle::Mood::happy;
    const double ecart = mix(E::gap, heureux ? 0.12 : 0.15, l.moodAmount) * s;
    const QPointF centre(cadre.center().x() + l.gaze.x() * s * 0.14,
                         cadre.center().y() + eyeY * s + l.gaze.y() * s * 0.11 + l.pose.eyeDrop * s);
    const QColor encre = Color::deep().resolve();

    // Two eyes side by side, `ecart` apart, centred on the row.
    auto yeux = [&](QSizeF taille, double opacite, auto&& dessiner) {
        // moodAmount follows a spring and may pass 1. The normal eyes' opacity then drops below 0
        // and they are skipped, while the mood's is capped at 1.
        if (opacite <= 0)
            return;
        p.save();
        p.setOpacity(p.opacity() * std::min(1.0, opacite));
        for (int cote : {-1, 1}) {
            // Half the gap plus half an eye to each side leaves exactly `ecart` between the inner
            // edges: a gap of 10 and eyes 6 wide put the centres at -8 and +8.
            const double cx = centre.x() + cote * (ecart + taille.width()) / 2;
            dessiner(QRectF(cx - taille.width() / 2, centre.y() - taille.height() / 2, taille.width(), taille.height()));
        }
        p.restore();
    };

    yeux({E::width * s, E::height * s}, 1 - l.moodAmount, [&](QRectF r) {
        // The lid shrinks the eye about its middle, so at 0.12 a thin slit remains.
        const double h = r.height() * l.lid;
        r = QRectF(r.x(), r.center().y() - h / 2, r.width(), h);
        p.fillPath(continuousRoundedRect(r, r.width() / 2), encre);
    });
    if (heureux)
        yeux({E::width * s * 1.9, E::height * s * 0.55}, l.moodAmount, [&](const QRectF& r) {
            QPen trait(encre, 0.075 * s, Qt::SolidLine, Qt::RoundCap, Qt::MiterJoin);
            trait.setMiterLimit(10);
            p.strokePath(happyEyePath(r), trait);
        });
    else
        yeux({0.17 * s, 0.16 * s}, l.moodAmount, [&](const QRectF& r) { p.fillPath(heartEyePath(r), encre); });
}

}  // namespace

void Bulle::paint(QPainter& p, const QRectF& cadre, double taille, const MascotBody& corps,
                  const std::optional<std::vector<Color>>& ciel, const Look& l)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    // A squashed body widens, a stretched one narrows, both about the feet.
    const QPointF pieds(cadre.center().x(), cadre.bottom());
    // The painter applies the last transform first: feet to the origin, scale, back again, then
    // lift. The lift is therefore not scaled with the body.
    p.translate(0, l.pose.lift * taille);
    p.translate(pieds);
    // At the anticipation's 0.82 the body is 1 / 0.82 to the power 0.85, about 1.18 times as wide.
    // The stretch has to stay above 0; the lowest that jumpCurve() gives is 0.68.
    p.scale(1 / std::pow(l.pose.stretch, 0.85), l.pose.stretch);
    p.translate(-pieds);

    const QPainterPath forme = corps.shape(cadre);
    const QBrush fond = remplissage(ciel, cadre);
    p.fillPath(forme, fond);
    if (corps.outline > 0) {
        // Stroked with the fill's own brush, the outline merges with the body and adds half its
        // width all round, which overflow() allows for.
        QPen trait(fond, corps.outline * taille, Qt::SolidLine, Qt::FlatCap, Qt::RoundJoin);
        trait.setMiterLimit(10);
        p.strokePath(forme, trait);
    }
    if (ciel) {
        QRadialGradient reflet(cadre.x() + 0.3 * cadre.width(), cadre.y() + 0.22 * cadre.height(), 0.5 * taille);
        reflet.setColorAt(0, QColor(255, 255, 255, 179));
        reflet.setColorAt(1, QColor(255, 255, 255, 0));
        p.fillPath(forme, reflet);
    }
    // Still under the body's transform, so the eyes rise and squash with it; eyeDrop adds only
    // their own offset.
    dessinerYeux(p, cadre, taille, corps.eyeY, l);
    p.restore();
}

Bulle::Look Bulle::look() const
{
    Look l;
    // Without a jump the default pose stands. The time is read at each paint, so a late frame
    // makes the jump less smooth but does not delay its course.
    if (debutSaut_)
        l.pose = jumpCurve(sautEnCours_, Clock::current().now() - *debutSaut_);
    l.gaze = regard_.value().toPointF();
    l.lid = paupiere_.value().toDouble();
    l.moodAmount = amour_.value().toDouble();
    l.mood = humeurDessinee_;
    return l;
}

void Bulle::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    paint(p, bodyFrame(), taille_, corps_, ciel_, look());
}

}  // namespace socleva

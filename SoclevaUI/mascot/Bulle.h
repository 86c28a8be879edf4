#pragma once

#include "SoclevaUI/mascot/MascotBody.h"
#include "SoclevaUI/anchor/ScreenAnchor.h"
#include "SoclevaUI/theme/Color.h"
#include "SoclevaUI/theme/Motion.h"

#include <QTimer>
#include <QWidget>
#include <QWidgetItem>

#include <optional>
#include <vector>

namespace socleva {

// The animated mascot: a body with two eyes that blink, follow the pointer (or
// a point the caller imposes) and glance around when the pointer rests. The
// body hops at each change of `joy` and keeps jumping while `bouncing`; each
// change of `love` shows heart eyes with a bigger jump for 3.4 s. With reduce
// motion the eyes rest and nothing jumps; heart eyes still show. Decorative:
// hidden from accessibility.
//
// The widget is larger than the body's frame (size × aspect by size) so that
// jumps and squashes are not cut off; in a layout, add layoutItem(), which
// gives the body's frame to the layout and the room around it to the widget.
class Bulle : public QWidget {
    Q_OBJECT
public:
    enum class Mood { normal, happy, love };
    enum class JumpKind { hop, drop };

    struct Bounce {
        double h;       // height, in sizes
        double up;      // rise time, seconds
        double squash;  // vertical scale at the end of its landing
    };
    // Where the body is, some time into a jump.
    struct Pose {
        double lift = 0;     // vertical offset in sizes, negative is up
        double stretch = 1;  // vertical scale of the body
        double eyeDrop = 0;  // extra offset of the eyes in sizes, positive is down
    };

    // Everything that moves in a drawing of the mascot.
    struct Look {
        Pose pose;
        QPointF gaze{0.3, 0};
        double lid = 1;           // eye height: 1 open, 0.12 closed
        double moodAmount = 0;    // 0 normal eyes → 1 the mood's eyes
        Mood mood = Mood::love;   // whose eyes moodAmount shows
    };

    Bulle(double size, int joy, int love, bool bouncing, MascotBody body,
          std::optional<QPointF> lookAt = std::nullopt, std::optional<std::vector<Color>> ciel = std::nullopt,
          QWidget* parent = nullptr);

    void setJoy(int joy);
    void setLove(int love);
    void setBouncing(bool bouncing);
    void setLookAt(std::optional<QPointF> lookAt);

    int joy() const { return joy_; }
    int love() const { return love_; }
    bool bouncing() const { return rebondir_; }
    const MascotBody& body() const { return corps_; }

    QPointF gaze() const { return regardCible_; }  // where the eyes head: x right, y down, about −1 to 1
    bool blink() const { return cligne_; }
    Mood mood() const { return humeur_; }
    std::optional<double> jumpStart() const { return debutSaut_; }
    JumpKind jumpKind() const { return sautEnCours_; }
    ScreenAnchor& anchor() { return ancre_; }

    static const std::vector<Bounce>& bounces(JumpKind kind);
    static Pose jumpCurve(JumpKind kind, double secondes);
    static double jumpDuration(JumpKind kind);

    void startJump(JumpKind kind);
    void express(Mood mood);

    // Draws a mascot of `size` whose body fills `frame` (size × aspect by size).
    static void paint(QPainter& p, const QRectF& frame, double size, const MascotBody& body,
                      const std::optional<std::vector<Color>>& ciel, const Look& look);
    Look look() const;

    // The frame of the body inside the widget.
    QRectF bodyFrame() const;
    QMargins overflow() const;
    QLayoutItem* layoutItem();

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent*) override;
    void showEvent(QShowEvent*) override;

private:
    void regarder(QPointF cible, const Animation& animation);
    void demarrerBoucles();
    void boucleRegard(unsigned generation);
    void suivreOuFlaner(double maintenant);
    void boucleSauts(unsigned generation);
    bool enVue() const;

    double taille_;
    int joy_;
    int love_;
    bool rebondir_;
    MascotBody corps_;
    std::optional<QPointF> regardImpose_;
    std::optional<std::vector<Color>> ciel_;

    ScreenAnchor ancre_;
    QPointF regardCible_{0.3, 0};
    Transition regard_{QPointF(0.3, 0)};  // gaze
    Transition paupiere_{1.0};            // 1 open → 0.12 closed
    Transition amour_{0.0};               // 0 normal eyes → 1 the mood's eyes
    bool cligne_ = false;
    Mood humeur_ = Mood::normal;
    Mood humeurDessinee_ = Mood::love;  // the mood whose eyes amour_ fades in
    std::optional<double> debutSaut_;
    JumpKind sautEnCours_ = JumpKind::hop;
    QTimer image_;  // redraws at display rate while a jump runs

    bool boucles_ = false;
    unsigned generationRegard_ = 0;
    unsigned generationSauts_ = 0;
    bool reduit_;
    QPointF dernierePosition_;
    double dernierMouvement_ = -1e9;
    double prochainCoupDOeil_ = 0;
    double prochainClignement_ = 0;
};

}  // namespace socleva

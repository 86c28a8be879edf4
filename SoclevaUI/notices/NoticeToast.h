#pragma once

#include "SoclevaUI/notices/Notices.h"
#include "SoclevaUI/theme/Motion.h"

#include <QWidget>

namespace socleva {

class Bulle;
class Button;
class TexteAnnonce;

// The floating capsule that shows the notices of the shared queue, one at a
// time and only while its window is the key window: the mascot, the title and
// detail, a button that shows the notice's file in the file manager when it
// has one, and a close button. A notice leaves after 5 s (9 s for an error) or
// when closed; the next one comes 0.35 s later. It rises from below when it
// comes and sinks when it leaves.
//
// Its window lays it over its content at the bottom centre; the toast keeps
// 24 points below the capsule for the capsule's rise and room above it for the
// mascot's jumps, and keeps its bottom centre where it is when a notice changes
// its size. The toast takes clicks only while it shows a notice.
class NoticeToast : public QWidget {
    Q_OBJECT
public:
    explicit NoticeToast(QWidget* parent = nullptr);

    const std::optional<Notice>& current() const { return courant_; }
    bool shown() const { return montre_; }
    int love() const { return amour_; }
    // How far the show animation has got: 0 hidden, 1 shown (a spring may pass 1).
    double presence() const;
    // The animation of the last show or hide.
    const Animation& presenceAnimation() const { return presence_.animation(); }

    Bulle* mascot() const { return bulle_; }
    Button* revealButton() const { return revele_; }
    Button* closeButton() const { return fermer_; }
    // The capsule as drawn in its shown place, in the toast's coordinates.
    QRect capsuleRect() const;

    QSize sizeHint() const override;

protected:
    void showEvent(QShowEvent*) override;
    bool event(QEvent* e) override;
    void resizeEvent(QResizeEvent*) override;

private:
    void pump();
    void close();
    void revealInFinder(const QUrl& fichier);
    void presenter(const Notice& notice);
    void aimer();
    void animer(double vers, const Animation& animation);
    void arreter();
    void ajusterTaille();

    Notices& notices_;
    std::optional<Notice> courant_;
    bool montre_ = false;
    int amour_ = 0;
    unsigned tacheMasquage_ = 0;  // the hide task still wanted; a new number cancels the others

    QWidget* capsule_;
    Bulle* bulle_;
    TexteAnnonce* texte_;
    Button* revele_;
    Button* fermer_;
    Transition presence_{0.0};
};

}  // namespace socleva

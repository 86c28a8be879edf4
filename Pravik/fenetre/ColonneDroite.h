#pragma once

#include "SoclevaUI/theme/Motion.h"

#include <QPixmap>
#include <QWidget>

class QGraphicsOpacityEffect;

namespace pravik {

class Atelier;

// The right column of a document window, 336 wide: the tool settings, or the
// layers. Showing or hiding it slides it in from (out to) the window's
// trailing edge with a fade, the canvas card taking or giving back the room
// as it goes; switching its content fades the new one in as it rises from
// 12 points lower while the old one fades out sinking. The old one is hidden
// at once and only its picture fades: nothing of it takes the keyboard or a
// click. Both follow the Atelier's persisted choices, with the snappy spring
// (a 0.15 s ease-out when motion is reduced).
class ColonneDroite : public QWidget {
    Q_OBJECT
public:
    static constexpr int largeurColonne = 336;
    static constexpr double descente = 12;

    ColonneDroite(Atelier& atelier, QWidget* outil, QWidget* calques, QWidget* parent = nullptr);

    // 0 hidden → 1 shown, as the column stands now (a spring may pass 1).
    double ouverture() const;
    // The width the column takes in the window's row now.
    int largeurOccupee() const;
    // The page in front, and the one leaving while a switch runs (or none),
    // hidden already: its picture is what fades.
    QWidget* pageCourante() const { return courante_; }
    QWidget* pageSortante() const { return sortante_; }
    // How a page shows now: its opacity and how far below its place it stands.
    double opacitePage(const QWidget* page) const;
    double decalagePage(const QWidget* page) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

signals:
    // The column moved: the canvas card follows its width.
    void deplacee();

protected:
    void resizeEvent(QResizeEvent*) override;
    void paintEvent(QPaintEvent*) override;

private:
    QWidget* pageVoulue() const;
    void suivreVisibilite();
    void suivrePage();
    void poser();
    void arrivee();
    socleva::Animation animation() const;

    Atelier& atelier_;
    QWidget* outil_;
    QWidget* calques_;
    QWidget* courante_;
    QWidget* sortante_ = nullptr;
    QPixmap imageSortante_;
    QGraphicsOpacityEffect* fondu_;
    socleva::Transition ouverture_;
    socleva::Transition bascule_{1.0};
};

}  // namespace pravik

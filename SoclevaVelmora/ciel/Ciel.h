#pragma once

#include "SoclevaUI/theme/Color.h"

#include <QGradientStops>
#include <QWidget>

#include <cstdint>
#include <vector>

class QPainter;

namespace socleva {

// A sky: a daytime gradient of colours from the top-leading to the
// bottom-trailing corner, two glows of the night sky, and a flat colour.
// Equality and hashing leave the flat colour out.
struct Ciel {
    std::vector<std::uint32_t> clair;
    std::uint32_t lueur = 0;
    std::uint32_t lueurBas = 0;
    socleva::Color aplat = socleva::Color::clear();

    Ciel(std::vector<std::uint32_t> clair_, std::uint32_t lueur_, std::uint32_t lueurBas_, std::uint32_t aplat_,
         std::uint32_t aplatNuit);

    bool operator==(const Ciel& o) const
    {
        return clair == o.clair && lueur == o.lueur && lueurBas == o.lueurBas;
    }

    // The stops of the daytime gradient: i / (max(n, 2) − 1), the middle of
    // three at 0.55; none for an empty list.
    QGradientStops degrade() const;
    void paintJour(QPainter& p, const QRectF& cadre) const;
    void paintNuit(QPainter& p, const QRectF& cadre) const;
};

// Paints a sky into `cadre` (night sky in the dark appearance), with two
// blurred white clouds when `nuages`, all clipped to the rectangle.
void peindreFondCiel(QPainter& p, const QRectF& cadre, const Ciel& ciel, bool nuages, bool sombre);

// A background view painting a sky over whatever space it is given.
class FondCiel : public QWidget {
public:
    FondCiel(Ciel ciel, bool nuages, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent*) override;

private:
    Ciel ciel_;
    bool nuages_;
};

// A card laying its content (full width, at least `hauteurMin` high, leading,
// centred vertically) over a clouded sky, sky and content clipped to a
// continuous rounded rectangle of radius `rayon`. No padding of its own.
class EncadreVelmora : public QWidget {
public:
    EncadreVelmora(Ciel ciel, QWidget* contenu, double hauteurMin = 0, double rayon = 28, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent*) override;

private:
    Ciel ciel_;
    double rayon_;
};

// A chip for short texts on a sky: padding 11 × 5 and a white capsule at
// 0.8 (light) or 0.1 (dark) behind.
class PastilleCiel : public QWidget {
public:
    explicit PastilleCiel(QWidget* contenu, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent*) override;
};

// The plain white card look: paper fill and a faint inner outline.
void peindreCarteVelmora(QPainter& p, const QRectF& cadre, double rayon);

class CarteVelmora : public QWidget {
public:
    CarteVelmora(QWidget* contenu, double rayon, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent*) override;

private:
    double rayon_;
};

}  // namespace socleva

template <> struct std::hash<socleva::Ciel> {
    std::size_t operator()(const socleva::Ciel& c) const noexcept;
};

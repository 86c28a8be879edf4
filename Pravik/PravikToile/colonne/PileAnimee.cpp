#include "Pravik/PravikToile/colonne/PileAnimee.h"

#include <QWidget>

#include <cmath>

namespace pravik {

namespace {
int entre(int a, int b, double t) { return int(std::lround(a + (b - a) * t)); }

QRect entre(const QRect& a, const QRect& b, double t)
{
    return {entre(a.x(), b.x(), t), entre(a.y(), b.y(), t), entre(a.width(), b.width(), t),
            entre(a.height(), b.height(), t)};
}
}  // namespace

PileAnimee::PileAnimee(QWidget* parent) : QVBoxLayout(parent)
{
    connect(&progression_, &QVariantAnimation::valueChanged, this, [this] { poser(progression()); });
    // The interface clock, not Qt's animation timer, says when the glide ends.
    connect(&progression_, &socleva::Transition::arrived, this, [this] {
        poser(1);
        glissements_.clear();
    });
}

std::vector<QWidget*> PileAnimee::widgets() const
{
    std::vector<QWidget*> liste;
    for (int i = 0; i < count(); ++i)
        if (QWidget* w = itemAt(i)->widget())
            liste.push_back(w);
    return liste;
}

std::vector<QRect> PileAnimee::places() const
{
    std::vector<QRect> liste;
    for (const QWidget* w : widgets())
        liste.push_back(w->geometry());
    return liste;
}

void PileAnimee::animer(const std::vector<QRect>& depart, const socleva::Animation& animation)
{
    progression_.jumpTo(1.0);
    glissements_.clear();
    activate();
    for (QWidget* w : widgets()) {
        const QRect cible = w->geometry();
        glissements_.push_back({w, glissements_.size() < depart.size() ? depart[glissements_.size()] : cible, cible});
    }
    progression_.jumpTo(0.0);
    progression_.animateTo(1.0, animation);
}

void PileAnimee::setGeometry(const QRect& rect)
{
    // The base layout leaves the widgets where they are when nothing changed:
    // they must be there at their places, not part of the way.
    poser(1);
    QVBoxLayout::setGeometry(rect);
    for (Glissement& g : glissements_)
        if (g.widget)
            g.cible = g.widget->geometry();
    poser(progression());
}

void PileAnimee::poser(double t)
{
    for (const Glissement& g : glissements_)
        if (g.widget)
            g.widget->setGeometry(entre(g.depart, g.cible, t));
}

}  // namespace pravik

#pragma once

#include "SoclevaUI/theme/Motion.h"

#include <QWidget>

#include <functional>
#include <vector>

#include "engine/objets/Genre.h"

namespace pravik {
class BoutonStylePret;

class TexteReglage;
class Atelier;

// The name of an object kind: "Flèche", "Trait libre".
QString nomGenre(moteur::Genre genre);
// What the settings column is setting: the selection's count, "Tampon", the
// tool's name or the selected object's kind.
QString titreColonne(const pravik::Atelier& atelier);
// The short words of the header's chip: "réglés ensemble", a size in px or
// pt, the tool's key, or "choisi".
QString sousTitreColonne(const pravik::Atelier& atelier, double echelle);

// How the column moves on a change of title: the snappy spring, or a 0.15 s
// ease-out with reduced motion.
socleva::Animation animationColonne();

// The title of the header: Instrument Serif 34 on one line, shrinking down
// to 0.7 of its size before it is cut. A new title cross-fades with the old
// one (the snappy spring, or 0.15 s with reduced motion).
class TitreColonne : public QWidget {
    Q_OBJECT
public:
    explicit TitreColonne(QWidget* parent = nullptr);

    const QString& texte() const { return texte_; }
    void setTexte(const QString& texte);
    // The size `texte` is drawn at in the width the title has.
    double taillePolice(const QString& texte) const;
    // Progress of the cross-fade, 0 (old title) → 1 (new title).
    double fondu() const { return fondu_.valueOr(1.0).toDouble(); }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent*) override;

private:
    void peindre(QPainter& p, const QString& texte, double opacite) const;
    QString texte_;
    QString ancien_;
    socleva::Transition fondu_{1.0};
};

// The sky-framed header card of the settings column: the title with its chip,
// and under them the four preset styles (line, arrow, rectangle and circle)
// or one help sentence.
class EnteteColonne : public QWidget {
    Q_OBJECT
public:
    EnteteColonne(pravik::Atelier& atelier, std::function<double()> echelle, QWidget* parent = nullptr);

    void rafraichir();

    TitreColonne* titre() const { return titre_; }
    QString sousTitre() const;
    // The help sentence shown, or none when the preset row shows instead.
    QString aide() const;
    bool montreStyles() const;
    const std::vector<BoutonStylePret*>& styles() const { return styles_; }

private:
    pravik::Atelier& atelier_;
    std::function<double()> echelle_;
    TitreColonne* titre_;
    TexteReglage* sousTitre_;
    QWidget* rangeeStyles_;
    std::vector<BoutonStylePret*> styles_;
    TexteReglage* aide_;
};

}  // namespace pravik

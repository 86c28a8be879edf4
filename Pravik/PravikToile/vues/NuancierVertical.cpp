/*
 * Lays the current-colour disc above a grid of preset swatches and keeps both in step with the
 * Atelier. Clicking a swatch, or choosing in the shared colour panel, only calls choisirCouleur();
 * the marks and the disc are refreshed when the Atelier emits couleurChanged. The swatches' chosen
 * state thus comes from the Atelier's colour, set once at construction and then by
 * suivreCouleur().
 */
#include "Pravik/PravikToile/vues/NuancierVertical.h"

#include "SoclevaUI/hints/Hint.h"
#include "Pravik/PravikToile/outils/Atelier.h"
#include "Pravik/PravikToile/outils/Nuancier.h"
#include "SoclevaVelmora/style/Velmora.h"
#include "SoclevaUI/theme/Surfaces.h"
#include "Pravik/PravikToile/vues/ChoixCouleurLibre.h"
#include "Pravik/PravikToile/vues/Pastille.h"

#include <QGridLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace pravik {

namespace {

// The current colour: a 34-point disc with a faint rim inside a faint ring of
// 40 points; the disc is what takes the click.
class BoutonCouleurCourante : public QAbstractButton {
public:
    explicit BoutonCouleurCourante(const pravik::Atelier& atelier) : atelier_(atelier)
    {
        setFixedSize(40, 40);
        setAccessibleName(QStringLiteral("Couleur en cours"));
        setCursor(Qt::PointingHandCursor);
        socleva::Hint::attach(this, QStringLiteral("Couleur"), QStringLiteral("Choisir n'importe quelle couleur."),
                              std::nullopt, socleva::Hint::Edge::top);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QColor bord = socleva::Velmora::encre().opacity(0.12).resolve();
        const QRectF anneau(0, 0, 40, 40);
        const QRectF disque = anneau.adjusted(3, 3, -3, -3);
        // Read at each paint rather than stored, so an update() is enough after a change.
        const QColor couleur = atelier_.couleur().versSrgb();
        p.setPen(Qt::NoPen);
        p.setBrush(couleur);
        p.drawEllipse(disque);
        // A disc close to the card's colour gets a rim in ink, so that it shows.
        socleva::strokeCapsuleInside(p, disque, Pastille::bordNecessaire(couleur) ? socleva::Velmora::encre().resolve() : bord,
                                     1);
        socleva::strokeCapsuleInside(p, anneau, bord, 1);
    }
    bool hitButton(const QPoint& pos) const override
    {
        // Measured from the pixel's centre to the disc's, with radius 17: pixel (20, 3) is 0.5 and
        // −16.5 away, 272.5 against 289, and hits; (20, 2) gives 306.5 and misses. The gap up to
        // the outer ring takes no click.
        const QPointF d = QPointF(pos) + QPointF(0.5, 0.5) - QPointF(20, 20);
        return d.x() * d.x() + d.y() * d.y() <= 17 * 17;
    }

private:
    const pravik::Atelier& atelier_;
};

}  // namespace

NuancierVertical::NuancierVertical(pravik::Atelier& atelier, QWidget* parent)
    : QWidget(parent), atelier_(atelier), bouton_(new BoutonCouleurCourante(atelier))
{
    auto* grille = new QGridLayout;
    grille->setContentsMargins(0, 0, 0, 0);
    grille->setHorizontalSpacing(4);
    grille->setVerticalSpacing(4);
    const auto& couleurs = pravik::nuancier();
    for (std::size_t i = 0; i < couleurs.size(); ++i) {
        auto* pastille = new Pastille(couleurs[i], couleurs[i] == atelier_.couleur());
        connect(pastille, &QAbstractButton::clicked, this,
                [this, teinte = couleurs[i]] { atelier_.choisirCouleur(teinte); });
        // Filled row by row: index 7 goes to row 2, column 1.
        grille->addWidget(pastille, int(i / 3), int(i % 3));
        pastilles_.push_back(pastille);
    }

    // The disc and the swatches were created without a parent; this widget's own layout adopts
    // them.
    auto* pile = new QVBoxLayout(this);
    pile->setContentsMargins(0, 0, 0, 0);
    pile->setSpacing(10);
    pile->addWidget(bouton_, 0, Qt::AlignHCenter);
    pile->addLayout(grille);
    pile->setAlignment(grille, Qt::AlignHCenter);

    connect(bouton_, &QAbstractButton::clicked, this, &NuancierVertical::ouvrirPanneau);
    connect(&atelier_, &pravik::Atelier::couleurChanged, this, &NuancierVertical::suivreCouleur);
}

void NuancierVertical::suivreCouleur()
{
    // A colour outside the presets leaves no swatch chosen.
    for (Pastille* p : pastilles_)
        p->setChoisie(p->teinte() == atelier_.couleur());
    bouton_->update();
}

void NuancierVertical::ouvrirPanneau()
{
    // The action captures the Atelier, not this view: the panel can outlive the view, and the
    // action is dropped with its target, the Atelier, so the pointer is not used after that.
    pravik::Atelier* atelier = &atelier_;
    ChoixCouleurLibre::partage().montrerPanneauCouleurs(atelier_.couleur(), atelier,
                                                        [atelier](const moteur::Teinte& t) { atelier->choisirCouleur(t); });
}

}  // namespace pravik

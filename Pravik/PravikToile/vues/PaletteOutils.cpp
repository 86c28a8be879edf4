#include "Pravik/PravikToile/vues/PaletteOutils.h"

#include "SoclevaVelmora/ciel/Ciel.h"
#include "Pravik/PravikToile/catalogue/Catalogue.h"
#include "Pravik/PravikToile/outils/Atelier.h"
#include "SoclevaVelmora/style/Velmora.h"
#include "SoclevaUI/theme/Appearance.h"
#include "Pravik/PravikToile/vues/Apparition.h"
#include "Pravik/PravikToile/vues/BoutonOutil.h"
#include "Pravik/PravikToile/vues/GroupeClavier.h"
#include "Pravik/PravikToile/vues/NuancierVertical.h"

#include <QPainter>
#include <QVBoxLayout>

namespace pravik {

using pravik::Outil;

namespace {

constexpr int largeurPalette = 102;
constexpr double largeurBouton = 36;
constexpr double hauteurBouton = 34;
constexpr int ecart = 2;  // between columns and between rows
// The buttons' widgets reach `BoutonOutil::marge` beyond their capsules, so
// that an active capsule grows uncut; the spacing around the grids is
// reduced by as much, so that 6 points separate the capsules from the card's
// edge and from the separators.
constexpr int espace = 6 - BoutonOutil::marge;

// A thin line in the separator colour, 6 points short of the capsules' edges.
class Separateur : public QWidget {
public:
    Separateur() { setFixedHeight(1); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        const int retrait = 6 + BoutonOutil::marge;
        p.fillRect(rect().adjusted(retrait, 0, -retrait, 0), socleva::Velmora::filet().resolve());
    }
};

// `contenu` inside margins, in a CarteVelmora of radius 22.
QWidget* carte(QWidget* contenu, int horizontal, int vertical)
{
    auto* cadre = new QWidget;
    auto* marges = new QVBoxLayout(cadre);
    marges->setContentsMargins(horizontal, vertical, horizontal, vertical);
    marges->addWidget(contenu);
    return new socleva::CarteVelmora(cadre, 22);
}

socleva::Animation animation()
{
    return socleva::Motion::adapt(socleva::Motion::snappy(), socleva::Appearance::shared().reduceMotion());
}

}  // namespace

const std::array<std::vector<Outil>, 4>& PaletteOutils::groupes()
{
    static const std::array<std::vector<Outil>, 4> liste = [] {
        std::array<std::vector<Outil>, 4> parGroupe;
        for (const Outil outil : tousLesOutils)
            parGroupe.at(std::size_t(fiche(outil).groupe)).push_back(outil);
        return parGroupe;
    }();
    return liste;
}

PaletteOutils::PaletteOutils(pravik::Atelier& atelier, QWidget* parent) : QScrollArea(parent), atelier_(atelier)
{
    setFixedWidth(largeurPalette);
    setFrameShape(QFrame::NoFrame);
    // In a window too short for them, the cards scroll under the wheel, and
    // under the keyboard to the button it marks, without a bar to narrow
    // their column.
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setWidgetResizable(true);
    viewport()->setAutoFillBackground(false);

    carteOutils_ = carte(construireGroupes(), espace, espace);
    carteNuancier_ = carte(new NuancierVertical(atelier_), 6, 12);
    carteNuancier_->setVisible(!atelier_.modeTampon());
    apparition_ = new Apparition(carteNuancier_);

    auto* contenu = new QWidget;
    contenu->setAutoFillBackground(false);
    auto* pile = new QVBoxLayout(contenu);
    pile->setContentsMargins(16, 4, 0, 16);
    pile->setSpacing(10);
    pile->addWidget(carteOutils_);
    pile->addWidget(carteNuancier_);
    pile->addStretch();
    carteOutils_->setFixedWidth(86);
    carteNuancier_->setFixedWidth(86);
    setWidget(contenu);
    // The tools and the swatches are one stop of the Tab key, moved through
    // with the arrows; the scroll area itself is none.
    setFocusPolicy(Qt::NoFocus);
    new GroupeClavier(contenu, QStringLiteral("Outils"));

    connect(&atelier_, &pravik::Atelier::outilChanged, this, &PaletteOutils::suivreOutil);
    connect(&atelier_, &pravik::Atelier::outilChanged, this, &PaletteOutils::suivreModeTampon);
    connect(&atelier_, &pravik::Atelier::selectionChanged, this, &PaletteOutils::suivreModeTampon);
}

QWidget* PaletteOutils::construireGroupes()
{
    auto* groupes = new QWidget;
    auto* pile = new QVBoxLayout(groupes);
    pile->setContentsMargins(0, 0, 0, 0);
    pile->setSpacing(espace);
    const int pasX = int(largeurBouton) + ecart;
    const int pasY = int(hauteurBouton) + ecart;
    for (std::size_t g = 0; g < PaletteOutils::groupes().size(); ++g) {
        if (g > 0)
            pile->addWidget(new Separateur);
        const auto& outils = PaletteOutils::groupes()[g];
        const int rangees = int(outils.size() + 1) / 2;
        auto* grille = new QWidget;
        grille->setFixedSize(2 * pasX - ecart + 2 * BoutonOutil::marge, rangees * pasY - ecart + 2 * BoutonOutil::marge);
        for (std::size_t i = 0; i < outils.size(); ++i) {
            auto* bouton = new BoutonOutil(outils[i], outils[i] == atelier_.outil(), largeurBouton, hauteurBouton, grille);
            bouton->move(int(i % 2) * pasX, int(i / 2) * pasY);
            connect(bouton, &QAbstractButton::clicked, this, [this, outil = outils[i]] { atelier_.choisirOutil(outil); });
            boutons_.push_back(bouton);
        }
        pile->addWidget(grille, 0, Qt::AlignHCenter);
    }
    return groupes;
}

// The Tab key leaves the palette where the user scrolled it: the scroll
// area would bring the whole group, taller than itself, into view.
bool PaletteOutils::focusNextPrevChild(bool next) { return QWidget::focusNextPrevChild(next); }

BoutonOutil* PaletteOutils::bouton(Outil outil) const
{
    for (BoutonOutil* b : boutons_)
        if (b->outil() == outil)
            return b;
    return nullptr;
}

bool PaletteOutils::nuancierAffiche() const { return apparition_->visible(); }

void PaletteOutils::suivreOutil()
{
    for (BoutonOutil* b : boutons_)
        b->setActif(b->outil() == atelier_.outil());
}

void PaletteOutils::suivreModeTampon() { apparition_->montrer(!atelier_.modeTampon(), animation()); }

}  // namespace pravik

/*
 * Builds the strip of tools, stamp picker and colour swatches and keeps it in step with the
 * Atelier. Clicks on tools and swatches only write to the Atelier; its change signals then reach
 * the suivre methods, which read its state again and update the widgets, so a change made
 * elsewhere shows in the same way. The picker and the swatches get their first visibility
 * directly, and later changes go through their Apparition.
 */
#include "PravikCapture/Annotation/BandeOutils.h"

#include <QHBoxLayout>
#include <QPainter>

#include <algorithm>
#include <iterator>

#include "PravikCapture/Annotation/ChoixTampon.h"
#include "PravikCapture/Annotation/MenuSurBouton.h"
#include "Pravik/PravikToile/catalogue/Catalogue.h"
#include "Pravik/PravikToile/outils/Atelier.h"
#include "Pravik/PravikToile/outils/Nuancier.h"
#include "SoclevaVelmora/style/Velmora.h"
#include "SoclevaUI/theme/Appearance.h"
#include "SoclevaUI/theme/Surfaces.h"
#include "Pravik/PravikToile/vues/Apparition.h"
#include "Pravik/PravikToile/vues/BoutonOutil.h"
#include "Pravik/PravikToile/vues/GroupeClavier.h"
#include "Pravik/PravikToile/vues/Pastille.h"

namespace capture {

using pravik::Outil;

namespace {

// Reads the reduced-motion setting at each call, so a change of it applies from the next animation
// on.
socleva::Animation animation()
{
    return socleva::Motion::adapt(socleva::Motion::snappy(), socleva::Appearance::shared().reduceMotion());
}

// A 1 × 20 line in the separator colour, 6 points from its neighbours.
class Separateur : public QWidget {
public:
    Separateur() { setFixedSize(13, 20); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter(this).fillRect(QRect(6, 0, 1, 20), socleva::Velmora::filet().resolve());
    }
};

}  // namespace

const std::vector<Outil>& BandeOutils::outilsAnnotation()
{
    static const std::vector<Outil> liste = [] {
        std::vector<Outil> outils;
        std::ranges::copy_if(pravik::tousLesOutils, std::back_inserter(outils),
                             [](Outil o) { return pravik::fiche(o).placeAnnotation.has_value(); });
        // Only tools with a place are left by now, so the optional can be dereferenced; places 3,
        // 1, 2 come out as 1, 2, 3.
        std::ranges::sort(outils, {}, [](Outil o) { return *pravik::fiche(o).placeAnnotation; });
        return outils;
    }();
    return liste;
}

const std::array<int, 6>& BandeOutils::nuancesAnnotation()
{
    // Indices into nuancier(), which must hold at least 8 colours for the last one to be valid.
    static const std::array<int, 6> places = {0, 2, 3, 5, 6, 7};
    return places;
}

BandeOutils::BandeOutils(pravik::Atelier& atelier, QWidget* parent) : QWidget(parent), atelier_(atelier)
{
    auto* rangee = new QHBoxLayout(this);
    rangee->setContentsMargins(4, 4, 10, 4);
    rangee->setSpacing(1);
    for (Outil outil : outilsAnnotation()) {
        auto* bouton = new pravik::BoutonOutil(outil, outil == atelier_.outil(), 34, 32, this);
        // The tool is captured by value because the loop variable is gone when the click comes.
        connect(bouton, &QAbstractButton::clicked, this, [this, outil] { atelier_.choisirOutil(outil); });
        rangee->addWidget(bouton);
        boutons_.push_back(bouton);
    }

    choixTampon_ = new ChoixTampon(this);
    // The menu is built again at each click, so its tick matches the symbol shown at that moment.
    connect(choixTampon_, &QAbstractButton::clicked, this, [this] { MenuSurBouton::partage().montrer(ChoixTampon::menu(atelier_, symboleTampon())); });
    rangee->addWidget(choixTampon_);

    // The separator and the swatches share one container, so a single Apparition shows or hides
    // them together.
    nuances_ = new QWidget(this);
    auto* rangeeNuances = new QHBoxLayout(nuances_);
    rangeeNuances->setContentsMargins(0, 0, 0, 0);
    rangeeNuances->setSpacing(1);
    rangeeNuances->addWidget(new Separateur);
    for (int place : nuancesAnnotation()) {
        const moteur::Teinte& teinte = pravik::nuancier()[std::size_t(place)];
        auto* pastille = new pravik::Pastille(teinte, teinte == atelier_.couleur(), nuances_);
        // `teinte` is a reference, but capturing it this way copies the colour into the handler.
        connect(pastille, &QAbstractButton::clicked, this, [this, teinte] { atelier_.choisirCouleur(teinte); });
        rangeeNuances->addWidget(pastille);
        pastilles_.push_back(pastille);
    }
    rangee->addWidget(nuances_);

    // The same conditions as in suivreTampon(), applied at once so that a new strip starts in its
    // right state without an animation; the two must stay alike.
    const bool tampon = atelier_.outil() == Outil::tampon || atelier_.tamponChoisi();
    choixTampon_->setVisible(tampon);
    choixTampon_->setSymbole(symboleTampon());
    nuances_->setVisible(!atelier_.modeTampon());
    apparitionTampon_ = new pravik::Apparition(choixTampon_);
    apparitionNuances_ = new pravik::Apparition(nuances_);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // One stop of the Tab key, moved through with the arrows.
    new pravik::GroupeClavier(this, QStringLiteral("Outils"));

    // A change of tool feeds two slots: it moves the active button and can also show or hide the
    // picker and the swatches.
    connect(&atelier_, &pravik::Atelier::outilChanged, this, &BandeOutils::suivreOutil);
    connect(&atelier_, &pravik::Atelier::outilChanged, this, &BandeOutils::suivreTampon);
    connect(&atelier_, &pravik::Atelier::selectionChanged, this, &BandeOutils::suivreTampon);
    connect(&atelier_, &pravik::Atelier::tamponChanged, this, &BandeOutils::suivreTampon);
    connect(&atelier_, &pravik::Atelier::couleurChanged, this, &BandeOutils::suivreCouleur);
}

bool BandeOutils::choixTamponAffiche() const { return apparitionTampon_->visible(); }

bool BandeOutils::nuancesAffichees() const { return apparitionNuances_->visible(); }

QString BandeOutils::symboleTampon() const
{
    if (const auto choisi = atelier_.tamponChoisi())
        return choisi->texte;
    return atelier_.tampon();
}

// Sets every button, not just the newly active one, so the button of the former tool is cleared in
// the same pass.
void BandeOutils::suivreOutil()
{
    for (pravik::BoutonOutil* b : boutons_)
        b->setActif(b->outil() == atelier_.outil());
}

// Compares colours by value: when the Atelier's colour is none of the six, no swatch stays chosen.
void BandeOutils::suivreCouleur()
{
    for (pravik::Pastille* p : pastilles_)
        p->setChoisie(p->teinte() == atelier_.couleur());
}

// Runs on tool, selection and stamp changes alike. Repeated signals are harmless to the animation,
// as an Apparition leaves a widget already in the wanted state alone.
void BandeOutils::suivreTampon()
{
    choixTampon_->setSymbole(symboleTampon());
    // Not complementary: the stamp tool with an arrow chosen shows both.
    apparitionTampon_->montrer(atelier_.outil() == Outil::tampon || atelier_.tamponChoisi(), animation());
    apparitionNuances_->montrer(!atelier_.modeTampon(), animation());
}

void BandeOutils::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF cadre(rect());
    p.fillPath(socleva::capsule(cadre), socleva::Velmora::papier().resolve());
    socleva::strokeCapsuleInside(p, cadre, socleva::Velmora::encre().opacity(0.07).resolve(), 1);
}

}  // namespace capture

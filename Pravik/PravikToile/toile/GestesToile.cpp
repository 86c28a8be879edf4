// The pointer on the canvas: presses, drags and releases go to the current
// tool's object, which the canvas keeps for the gesture it started. Every key
// the canvas does not take goes on to the parent widgets, so that the
// window's shortcuts keep working. The tool's cursor is made once, when
// installed (a choice of tool, a change of zoom, the release of the space
// bar), and only chosen on hover.
#include "Pravik/PravikToile/toile/GestesToile.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointingDevice>
#include <algorithm>

#include "Pravik/PravikToile/catalogue/Catalogue.h"
#include "Pravik/PravikToile/outils/Atelier.h"
#include "Pravik/PravikToile/toile/DefilementToile.h"
#include "Pravik/PravikToile/toile/VueToile.h"

namespace pravik {

namespace {

constexpr double pressionMinimale = 0.15;

// Nudges, in drawing pixels.
constexpr double pas = 1;
constexpr double pasMaj = 10;

// The modifiers that keep a letter from choosing a tool. Caps Lock, the
// keypad and the group switch are not among them.
constexpr Qt::KeyboardModifiers modificateurs =
    Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier;

// The canvases shown now, and whether Qt merged queued pointer moves before
// the first of them showed.
int toilesMontrees = 0;
bool compressionAvant = true;

}  // namespace

GestesToile::GestesToile(VueToile& vue) : vue_(vue) {}

GestesToile::~GestesToile() { garderChaquePosition(false); }

// --- Pointer gestures.

void GestesToile::presser(const QMouseEvent& evenement, int clics)
{
    const GroupeAnnulation action(vue_.historique().annulations());
    vue_.texte().terminerEdition();
    vue_.setFocus(Qt::MouseFocusReason);
    if (DefilementToile* defilement = defilementParent(); espace_ && defilement) {
        main_ = geste::Main{evenement.globalPosition(), defilement->origine()};
        vue_.setCursor(Qt::ClosedHandCursor);
        return;
    }
    actif_ = &maniement(vue_.atelier().outil());
    actif_->presser(Pointeur{vue_.versDessin(evenement.position()), evenement.modifiers(), pression(evenement), clics});
}

void GestesToile::glisser(const QMouseEvent& evenement)
{
    if (!(evenement.buttons() & Qt::LeftButton))
        return mettreAJourCurseur(evenement.position());
    moteur::Lot lot;
    if (main_)
        glisserMain(evenement.globalPosition());
    else if (actif_)
        actif_->glisser(Pointeur{vue_.versDessin(evenement.position()), evenement.modifiers(), pression(evenement)});
}

void GestesToile::terminerGeste()
{
    if (std::exchange(main_, std::nullopt))
        relacherMain();
    else if (actif_)
        actif_->relacher();
}

bool GestesToile::annulerGeste()
{
    if (const auto main = std::exchange(main_, std::nullopt)) {
        if (DefilementToile* defilement = defilementParent())
            defilement->defilerVers(main->origine);
        relacherMain();
        return true;
    }
    return actif_ && actif_->annuler();
}

Geste GestesToile::geste() const
{
    if (main_)
        return *main_;
    return actif_ ? actif_->geste() : Geste();
}

Maniement& GestesToile::maniement(Outil outil)
{
    auto& m = maniements_[outil];
    if (!m)
        m = creerManiement(outil, vue_);
    return *m;
}

// Qt merges the moves queued while the program is busy as it reads them from
// the display, before any widget sees them, the pointer's entry into the
// canvas among them: every position is kept while a canvas shows, not only
// once the canvas knows the pointer is over it.
void GestesToile::garderChaquePosition(bool garder)
{
    if (garder == gardePositions_)
        return;
    gardePositions_ = garder;
    if (garder && toilesMontrees++ == 0) {
        compressionAvant = QCoreApplication::testAttribute(Qt::AA_CompressHighFrequencyEvents);
        QCoreApplication::setAttribute(Qt::AA_CompressHighFrequencyEvents, false);
    } else if (!garder && --toilesMontrees == 0) {
        QCoreApplication::setAttribute(Qt::AA_CompressHighFrequencyEvents, compressionAvant);
    }
}

double GestesToile::pression(const QSinglePointEvent& evenement)
{
    const auto* appareil = evenement.pointingDevice();
    const bool tablette = appareil && (appareil->type() == QInputDevice::DeviceType::Stylus ||
                                       appareil->type() == QInputDevice::DeviceType::Airbrush);
    if (!tablette || evenement.points().isEmpty())
        return 1.0;
    return std::max(pressionMinimale, double(evenement.points().front().pressure()));
}

DefilementToile* GestesToile::defilementParent() const
{
    return qobject_cast<DefilementToile*>(vue_.parentWidget());
}

void GestesToile::relacherMain()
{
    // The open hand while the space bar is still held, else the tool's cursor.
    if (espace_)
        vue_.setCursor(Qt::OpenHandCursor);
    else
        installerCurseurs();
}

void GestesToile::glisserMain(QPointF ecran)
{
    DefilementToile* defilement = defilementParent();
    if (!defilement || !main_)
        return;
    // The drawing follows the pointer; the screen's y runs down, the drawing's up.
    const double z = std::max(vue_.objets().zoom(), 0.01);
    const QPointF d = ecran - main_->depart;
    defilement->defilerVers(QPointF(main_->origine.x() - d.x() / z, main_->origine.y() + d.y() / z));
}

// --- Keys.

bool GestesToile::appuyer(const QKeyEvent& evenement)
{
    const GroupeAnnulation action(vue_.historique().annulations());
    switch (evenement.key()) {
    case Qt::Key_Space: return toucheEspace();
    case Qt::Key_Backspace:
    case Qt::Key_Delete: return toucheEffacer();
    case Qt::Key_Escape: return toucheEchap();
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Down:
    case Qt::Key_Up: return toucheFleche(evenement);
    default: return toucheOutil(evenement);
    }
}

bool GestesToile::relacher(const QKeyEvent& evenement)
{
    if (evenement.key() != Qt::Key_Space)
        return false;
    // A held key repeats as release and press pairs: only the real release counts.
    if (!evenement.isAutoRepeat())
        lacherEspace();
    return true;
}

void GestesToile::perdreClavier()
{
    // The release of a space bar held while the focus went elsewhere never
    // comes to the canvas: the hand would stay for good.
    if (espace_)
        lacherEspace();
}

bool GestesToile::toucheEspace()
{
    if (espace_)
        return true;  // a repeat of the held key
    espace_ = true;
    vue_.setCursor(Qt::OpenHandCursor);
    return true;
}

void GestesToile::lacherEspace()
{
    espace_ = false;
    installerCurseurs();
}

bool GestesToile::toucheEffacer()
{
    if (!vue_.edition().idsSelection().isEmpty())
        vue_.edition().supprimerSelection();
    else if (vue_.zone().masque())
        vue_.zone().effacerZone(QStringLiteral("Effacer la zone"));
    else
        return false;
    return true;
}

bool GestesToile::toucheEchap()
{
    // A gesture in progress is dropped first; the choice stays.
    if (annulerGeste())
        return true;
    EditionToile& edition = vue_.edition();
    if (!edition.idsSelection().isEmpty()) {
        edition.definirIdsSelection({});
        edition.mettreAJourSelection();
    } else if (vue_.zone().masque()) {
        vue_.zone().definirMasque(std::nullopt);
    } else {
        return false;
    }
    return true;
}

bool GestesToile::toucheFleche(const QKeyEvent& evenement)
{
    EditionToile& edition = vue_.edition();
    if (edition.idsSelection().isEmpty())
        return false;
    const double s = (evenement.modifiers() & Qt::ShiftModifier) ? pasMaj : pas;
    // Drawing coordinates: y goes up.
    switch (evenement.key()) {
    case Qt::Key_Left: edition.deplacerSelection("Déplacer", -s, 0); break;
    case Qt::Key_Right: edition.deplacerSelection("Déplacer", s, 0); break;
    case Qt::Key_Down: edition.deplacerSelection("Déplacer", 0, -s); break;
    default: edition.deplacerSelection("Déplacer", 0, s); break;
    }
    return true;
}

bool GestesToile::toucheOutil(const QKeyEvent& evenement)
{
    if (evenement.modifiers() & modificateurs)
        return false;
    // Caps Lock types the letter in upper case: it still chooses the tool.
    const QString lettre = evenement.text().toLower();
    if (lettre.isEmpty())
        return false;
    for (const Outil outil : tousLesOutils) {
        if (raccourci(outil) == lettre) {
            vue_.atelier().choisirOutil(outil);
            return true;
        }
    }
    return false;
}

// --- Cursors.

void GestesToile::installerCurseurs()
{
    const Atelier& atelier = vue_.atelier();
    curseurOutil_ =
        maniement(atelier.outil()).curseur(atelier.taillePinceau(), vue_.objets().zoom(), vue_.devicePixelRatioF());
    if (espace_)
        return;  // the hand stays until the space bar is released
    mettreAJourCurseur(survol_.value_or(vue_.mapFromGlobal(QCursor::pos())));
}

void GestesToile::mettreAJourCurseur(QPointF pointEcran)
{
    survol_ = pointEcran;
    if (espace_)
        return;
    const moteur::Pravik& pravik = vue_.pravik();
    const moteur::Rectangle dessin(0, 0, double(pravik.largeur()), double(pravik.hauteur()));
    const QCursor voulu = dessin.contient(vue_.versDessin(pointEcran)) ? curseurOutil_ : QCursor(Qt::ArrowCursor);
    if (vue_.cursor() != voulu)
        vue_.setCursor(voulu);
}

}  // namespace pravik

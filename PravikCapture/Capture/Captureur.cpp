/*
 * Drives a capture from its trigger to the image handed to `termine`. A trigger sets `enCours_`,
 * hides the hint and queues the photographing; the photos then go to one picker per display, and
 * the first answer closes them all and is turned into an image. `enCours_` keeps two captures from
 * overlapping, so a path that ends a capture has to clear it. Panels move between `panneaux_`
 * (shown) and `reserve_` (hidden) instead of being made anew.
 */
#include "PravikCapture/Capture/Captureur.h"

#include "PravikCapture/Capture/PanneauSelection.h"
#include "PravikCapture/Capture/VueSelection.h"
#include "SoclevaUI/hints/HintPanel.h"
#include "PravikCapture/plateforme/Ecrans.h"
#include "PravikCapture/plateforme/RaccourciGlobal.h"
#include "SoclevaUI/temps/Clock.h"

#include <QCursor>
#include <QDebug>
#include <QGuiApplication>
#include <QScreen>

#include <algorithm>

namespace capture {

std::function<void()> Captureur::surRaccourci;

Captureur::Captureur(Ecrans& ecrans) : ecrans_(ecrans) {}

Captureur::~Captureur()
{
    // Hiding a panel also releases the keyboard its picker may hold.
    fermerPanneaux();
}

int Captureur::inscrireRaccourci(RaccourciGlobal& raccourci)
{
    const int statut = raccourci.inscrire(&Captureur::raccourciRecu);
    if (statut == raccourciSansAffichage)
        qWarning().noquote() << QStringLiteral("Raccourci %1 indisponible sur ce bureau").arg(texteRaccourci);
    else if (statut != 0)
        qWarning().noquote() << QStringLiteral("Raccourci %1 déjà pris (%2)").arg(texteRaccourci).arg(statut);
    return statut;
}

void Captureur::raccourciRecu()
{
    if (surRaccourci)
        surRaccourci();
}

bool Captureur::autorisationEcran()
{
    // X11 lets every client of the display read the screen: there is no
    // permission to ask for.
    return true;
}

// A hint left on the screen would be in the picture.
void Captureur::cacherBulle()
{
    socleva::HintPanel& panneau = socleva::HintPanel::shared();
    panneau.hide(panneau.owner());
}

void Captureur::capturer()
{
    if (enCours_ || !autorisationEcran())
        return;
    // Set before the call is queued, so that a second trigger arriving in between is ignored.
    enCours_ = true;
    cacherBulle();
    QMetaObject::invokeMethod(this, &Captureur::photographier, Qt::QueuedConnection);
}

void Captureur::photographier()
{
    auto photos = ecrans_.photographier(std::nullopt);
    if (!photos.ok()) {
        // Without this, a failed photo would block every later capture.
        enCours_ = false;
        if (erreur)
            erreur(QStringLiteral("Capture impossible\u00a0: %1").arg(photos.erreur()));
        return;
    }
    montrerPanneaux(std::move(*photos));
}

void Captureur::preparer()
{
    if (enCours_)
        return;
    socleva::HintPanel::shared();
    ecrans_.preparer();
    // In a turn of its own: the event loop answers in between.
    QMetaObject::invokeMethod(
        this,
        [this] {
            // A capture may have begun since this was queued, and it takes its panels from the
            // same reserve.
            if (enCours_)
                return;
            for (QScreen* ecran : QGuiApplication::screens()) {
                // A panel already in reserve is taken out and put back, so preparing twice still
                // leaves one per display.
                auto panneau = panneauPour(ecran);
                panneau->preparer();
                reserve_.push_back(std::move(panneau));
            }
        },
        Qt::QueuedConnection);
}

void Captureur::capturerDans(int secondes)
{
    tic(secondes);
}

void Captureur::tic(int restant)
{
    // From 3, the disc shows 3, 2 and 1 at 0, 1 and 2 s, is hidden at 3 s, and the capture starts
    // at 3.15 s. Zero or less goes straight to the pause.
    if (restant <= 0) {
        decompte_.hide();
        // The pause lets the window system take the disc off the screen before
        // the displays are photographed.
        socleva::Clock::current().after(0.15, this, [this] { capturer(); });
        return;
    }
    decompte_.afficher(restant);
    socleva::Clock::current().after(1, this, [this, restant] { tic(restant - 1); });
}

void Captureur::refaire()
{
    if (!derniereZone || !autorisationEcran() || enCours_) {
        capturer();
        return;
    }
    enCours_ = true;
    cacherBulle();
    QMetaObject::invokeMethod(
        this,
        [this] {
            // Cleared first: the fallback to `capturer` below would otherwise return at once.
            enCours_ = false;
            const auto [ecran, zone] = *derniereZone;
            auto photos = ecrans_.photographier(ecran);
            if (!photos.ok() || photos->empty()) {
                capturer();
                return;
            }
            const PhotoEcran& p = photos->front();
            // This view is never shown; it only converts the zone to pixels. With a view 1920 wide
            // and a photo 3840 wide, a zone of 100 × 50 gives 200 × 100 pixels.
            const VueSelection vue(p.image, p.ecran, p.fenetres);
            dernierTitre.reset();
            const QImage image = vue.image(zone);
            if (!image.isNull() && termine)
                termine(image, p.ecran ? p.ecran->devicePixelRatio() : 1);
        },
        Qt::QueuedConnection);
}

void Captureur::montrerPanneaux(std::vector<PhotoEcran> photos)
{
    for (PhotoEcran& photo : photos) {
        auto* vue = new VueSelection(std::move(photo.image), photo.ecran, std::move(photo.fenetres));
        // A guarded pointer: a display disconnected during the picking reaches `terminer` as null,
        // not dangling.
        QPointer<QScreen> ecran = photo.ecran;
        vue->fini = [this, vue, ecran](const ResultatSelection& r) { terminer(r, ecran, vue); };
        auto panneau = panneauPour(photo.ecran);
        panneau->montrer(vue);
        panneaux_.push_back(std::move(panneau));
    }
    if (panneaux_.empty()) {
        // With no picker, nothing would ever call `terminer`, so the capture is ended here.
        enCours_ = false;
        ecrans_.terminerCapture();
        return;
    }
    // Space and Escape go to the picker under the pointer.
    PanneauSelection* cle = panneaux_.front().get();
    // When the pointer is over none of the panels, the first one keeps the keys.
    for (const auto& p : panneaux_) {
        if (p->geometry().contains(QCursor::pos())) {
            cle = p.get();
            break;
        }
    }
    cle->rendreCle();
}

std::unique_ptr<PanneauSelection> Captureur::panneauPour(QScreen* ecran)
{
    // The panels of displays disconnected since are no use any more.
    std::erase_if(reserve_, [](const auto& p) { return !p->ecran(); });
    const auto libre = std::find_if(reserve_.begin(), reserve_.end(), [ecran](const auto& p) { return p->ecran() == ecran; });
    if (libre == reserve_.end())
        return std::make_unique<PanneauSelection>(ecran);
    // The panel leaves the reserve for its caller, so it is never in both lists.
    auto panneau = std::move(*libre);
    reserve_.erase(libre);
    return panneau;
}

void Captureur::fermerPanneaux()
{
    for (auto& p : panneaux_) {
        p->cacher();
        reserve_.push_back(std::move(p));
    }
    panneaux_.clear();
    enCours_ = false;
}

void Captureur::terminer(const ResultatSelection& resultat, QScreen* ecran, VueSelection* vue)
{
    // This runs inside the picker's own handler. Closing only schedules the picker's deletion, so
    // `vue` can still cut its image below; it also clears `enCours_`, so `termine` may start
    // another capture.
    fermerPanneaux();
    const double echelle = ecran ? ecran->devicePixelRatio() : 1;
    if (const auto* zone = std::get_if<QRectF>(&resultat)) {
        dernierTitre.reset();
        // A display without an identifier leaves the previous zone in place for `refaire`.
        if (const auto id = identifiantEcran(ecran))
            derniereZone = {*id, *zone};
        const QImage image = vue->image(*zone);
        if (!image.isNull() && termine)
            termine(image, echelle);
    } else if (const auto* fenetre = std::get_if<FenetreVisible>(&resultat)) {
        dernierTitre = fenetre->application.isEmpty() ? QStringLiteral("Une fenêtre")
                                                      : QStringLiteral("Fenêtre de %1").arg(fenetre->application);
        // A window's image is asked of `Ecrans`, not cut from the frozen photo as a zone is.
        const auto image = ecrans_.capturerFenetre(*fenetre, echelle);
        ecrans_.terminerCapture();
        // A window closed since the photo is said so, not handed over empty.
        if (!image.ok()) {
            if (erreur)
                erreur(QStringLiteral("Capture impossible\u00a0: %1").arg(image.erreur()));
        } else if (!image->isNull() && termine) {
            termine(*image, echelle);
        }
        // `terminerCapture` has already been called on this branch; going on would call it twice.
        // A cancelled selection matches neither branch and only reaches the call below.
        return;
    }
    ecrans_.terminerCapture();
}

}  // namespace capture

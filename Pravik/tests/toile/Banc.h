#pragma once

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QUuid>
#include <functional>
#include <memory>
#include <vector>

#include "Attente.h"
#include "PreferencesTemporaires.h"
#include "engine/modele/Pravik.h"
#include "Pravik/PravikToile/outils/Atelier.h"
#include "engine/rendu/Bornes.h"
#include "SoclevaUI/temps/Clock.h"
#include "Pravik/PravikToile/toile/VueToile.h"

namespace pravik {

// What a drawing holds, compared exactly: the element list (objects by
// value, layers by identity) and the flattened pixels.
struct Photo {
    std::vector<QUuid> ids;
    std::vector<moteur::Objet> objets;
    QImage pixels;
    bool operator==(const Photo&) const = default;
};

inline Photo photo(const moteur::Pravik& p)
{
    Photo r;
    for (const moteur::Element& e : p.elements)
        r.ids.push_back(e.id());
    r.objets = p.objets();
    r.pixels = p.aplatir();
    return r;
}

// Ends the event-loop turn: the undo steps registered so far form one group.
inline void finDuTour() { QCoreApplication::sendPostedEvents(); }

// A canvas on a drawing, with its tool settings, settings kept out of the
// user's files and a clock moved by hand.
struct Banc {
    explicit Banc(std::int64_t largeur = 400, std::int64_t hauteur = 300, moteur::Fond fond = moteur::Fond::blanc,
                  double echelle = 1)
        : pravik(largeur, hauteur, fond, echelle)
    {
        socleva::Clock::install(&horloge);
    }
    ~Banc()
    {
        toile.reset();
        socleva::Clock::install(nullptr);
    }

    VueToile& creer()
    {
        toile = std::make_unique<VueToile>(pravik, atelier);
        return *toile;
    }

    // Adds to the drawing directly (as a loaded document holds it).
    moteur::Objet poser(moteur::Genre genre, QPointF a, QPointF b, double epaisseur = 4, bool plein = false)
    {
        auto objet = moteur::Objet::creer(genre, a, b, moteur::Teinte::noir(), epaisseur, 32);
        objet.plein = plein;
        pravik.elements.emplace_back(objet);
        return objet;
    }
    moteur::CalquePtr calque()
    {
        auto c = moteur::CalquePeinture::creer(QUuid::createUuid(), pravik.largeur(), pravik.hauteur());
        pravik.elements.emplace_back(c);
        return c;
    }

    // Chooses these objects on the canvas, as a click or the menus would.
    void choisir(const QList<QUuid>& ids)
    {
        toile->objets().synchroniserCalques();
        toile->edition().definirIdsSelection(ids);
        toile->edition().mettreAJourSelection();
    }

    // The nodes under the canvas's element layer, bottom first.
    std::vector<moteur::Couche*> enfants() const
    {
        std::vector<moteur::Couche*> liste;
        for (const auto& c : toile->objets().contenu()->enfants())
            liste.push_back(c.get());
        return liste;
    }
    // The nodes that the element list calls for, bottom first.
    std::vector<moteur::Couche*> attendus() const
    {
        std::vector<moteur::Couche*> liste;
        for (const auto& e : pravik.elements)
            liste.push_back(e.calque() ? e.calque()->calque().get()
                                       : toile->objets().calquesObjets().at(e.id())->couche().get());
        return liste;
    }

    PreferencesTemporaires preferences;
    socleva::ManualClock horloge;
    moteur::Pravik pravik;
    Atelier atelier;
    std::unique_ptr<VueToile> toile;
};

}  // namespace pravik

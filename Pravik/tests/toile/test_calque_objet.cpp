#include <gtest/gtest.h>

#include <QCoreApplication>
#include <functional>

#include "Pravik/PravikToile/gestes/CalqueObjet.h"
#include "engine/socle/Parallele.h"

using namespace pravik;
using moteur::Genre;

namespace {

const moteur::Ressources aucune{QSizeF(200, 100), {}, std::nullopt, std::nullopt};

// Lets the renderings under way on background threads end, then runs what
// they handed back to the main thread.
void livrer()
{
    moteur::attendreArrierePlan();
    QCoreApplication::sendPostedEvents();
}

}  // namespace

// A layer that only needs a new scale (a zoom) keeps the picture it has,
// stretched over its frame, while the sharp one is made off the main thread;
// a picture made for a scale or an object replaced meanwhile never covers
// the newer one.
TEST(CalqueObjet, ANewScaleArrivesFromTheBackgroundAndALateResultNeverCoversANewerOne)
{
    const auto noir = moteur::Objet::creer(Genre::cadre, {10, 10}, {60, 40}, moteur::Teinte::noir(), 4, 32);
    auto rouge = noir;
    rouge.couleur = moteur::Teinte::rouge();
    struct Cas {
        const char* quoi;
        std::function<void(CalqueObjet&)> entreTemps;
        double echelle;
    };
    const Cas cas[] = {
        {"nothing", [](CalqueObjet&) {}, 3},
        {"the object changed", [&](CalqueObjet& c) { c.setObjet(rouge); c.redessiner(); }, 3},
        {"zoomed back", [](CalqueObjet& c) { c.couche()->setEchelleContenu(1); c.redessiner(); }, 1},
        {"zoomed again", [](CalqueObjet& c) { c.couche()->setEchelleContenu(4); c.redessiner(); }, 4},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.quoi);
        auto calque = CalqueObjet::creer(noir, [](const moteur::Objet&) { return aucune; });
        calque->redessiner();
        const QImage flou = calque->couche()->contenu();
        ASSERT_EQ(flou.width(), int(calque->couche()->cadre().largeur));

        calque->couche()->setEchelleContenu(3);
        calque->redessiner();
        EXPECT_EQ(calque->couche()->contenu(), flou);
        c.entreTemps(*calque);
        livrer();
        EXPECT_EQ(calque->couche()->echelleContenu(), c.echelle);
        EXPECT_EQ(calque->couche()->contenu(), calque->rendu(c.echelle, aucune));
    }

    // A layer gone before its picture is ready is simply not shown.
    auto calque = CalqueObjet::creer(noir, [](const moteur::Objet&) { return aucune; });
    calque->redessiner();
    calque->couche()->setEchelleContenu(2);
    calque->redessiner();
    calque.reset();
    livrer();
}

#pragma once

#include <QApplication>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QRegion>
#include <algorithm>
#include <memory>

#include "Banc.h"
#include "Pravik/PravikToile/annulation/Annulations.h"
#include "SoclevaVelmora/style/Velmora.h"
#include "Pravik/PravikToile/toile/DefilementToile.h"

namespace pravik {

// The areas a widget paints on screen, gathered from its paint events once
// installed as its event filter.
struct ZonesPeintes : QObject {
    QRegion region;
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::Paint)
            region += static_cast<QPaintEvent*>(e)->region();
        return false;
    }
};

// A 600 by 400 drawing in a scroll view at 100 %, with an undo history.
struct BancGestes : Banc {
    explicit BancGestes(std::int64_t largeur = 600, std::int64_t hauteur = 400) : Banc(largeur, hauteur)
    {
        defilement = std::make_unique<DefilementToile>(creer(), socleva::Velmora::nuage());
        defilement->resize(1000, 800);
        defilement->show();
        toile->historique().setAnnulations(&annulations);
    }
    ~BancGestes() { toile.release(); }  // the scroll view owns the canvas

    // Synthetic pointer events at drawing points, with the modifiers held.
    void envoyer(QEvent::Type type, QPointF point, Qt::MouseButton bouton, Qt::MouseButtons boutons)
    {
        const QPointF local = toile->versEcran().map(point);
        QMouseEvent e(type, local, toile->mapToGlobal(local), bouton, boutons, touches);
        QApplication::sendEvent(toile.get(), &e);
    }
    void presser(QPointF p) { envoyer(QEvent::MouseButtonPress, p, Qt::LeftButton, Qt::LeftButton); }
    void glisser(QPointF p) { envoyer(QEvent::MouseMove, p, Qt::NoButton, Qt::LeftButton); }
    void relacher(QPointF p)
    {
        envoyer(QEvent::MouseButtonRelease, p, Qt::LeftButton, Qt::NoButton);
        finDuTour();
    }
    void doubleCliquer(QPointF p)
    {
        presser(p);
        relacher(p);
        envoyer(QEvent::MouseButtonDblClick, p, Qt::LeftButton, Qt::LeftButton);
    }
    // Press, two drag events on the way, release.
    void tirer(QPointF de, QPointF a)
    {
        presser(de);
        glisser((de + a) / 2);
        glisser(a);
        relacher(a);
    }
    void cliquer(QPointF p) { tirer(p, p); }

    // The object on top of the drawing.
    moteur::Objet dernier() const { return pravik.objets().back(); }
    // The identifier of the one object that `avant` did not hold.
    QUuid nouveau(const std::vector<moteur::Objet>& avant) const
    {
        for (const moteur::Objet& o : pravik.objets())
            if (std::none_of(avant.begin(), avant.end(), [&](const moteur::Objet& a) { return a.id == o.id; }))
                return o.id;
        return {};
    }

    Annulations annulations;  // outlives the canvas, which unregisters from it
    std::unique_ptr<DefilementToile> defilement;
    Qt::KeyboardModifiers touches;
};

}  // namespace pravik

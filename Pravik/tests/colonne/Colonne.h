/*
 * Shared ground for the column tests: mouse helpers and a fixture that ties a tool state, a fake
 * canvas and a settings column together. Tests change the tool or the selection, find a control by
 * card title and label, work it with glisser or cliquer, then read the result from the tool state
 * and the canvas.
 */
#pragma once

#include "InterfaceTest.h"
#include "ToileFactice.h"

#include "Pravik/PravikToile/outils/Atelier.h"
#include "Pravik/PravikToile/outils/Nuancier.h"
#include "Pravik/PravikToile/colonne/CarteReglage.h"
#include "Pravik/PravikToile/colonne/ColonneOutil.h"
#include "Pravik/PravikToile/colonne/CurseurReglage.h"
#include "Pravik/PravikToile/colonne/EnteteColonne.h"
#include "Pravik/PravikToile/colonne/InterrupteurReglage.h"

#include <QLabel>
#include <QTest>

#include <functional>

inline void cliquer(QWidget* w, QPoint ou) { QTest::mouseClick(w, Qt::LeftButton, {}, ou); }
inline void cliquer(QWidget* w) { cliquer(w, w->rect().center()); }

// Presses the knob, drags it to `x` (beyond the ends if asked) in eight
// moves, running `apresChaquePas` (when given) after each, and lets go.
inline void glisser(pravik::Curseur* c, int x, const std::function<void()>& apresChaquePas = {})
{
    // Taken once before the press, because the knob moves under the drag.
    const QPoint bouton = c->poignee().center();
    QTest::mousePress(c, Qt::LeftButton, {}, bouton);
    for (int etape = 1; etape <= 8; ++etape) {
        // Whole pixels, ending exactly on x: from 10 to 90 the moves fall at 20, 30 and so on up
        // to 90.
        const QPoint ici(bouton.x() + (x - bouton.x()) * etape / 8, bouton.y());
        QMouseEvent deplacement(QEvent::MouseMove, ici, c->mapToGlobal(ici), Qt::NoButton, Qt::LeftButton, {});
        // Sent straight to the slider, so a point beyond its edges still reaches it.
        QCoreApplication::sendEvent(c, &deplacement);
        if (apresChaquePas)
            apresChaquePas();
    }
    QTest::mouseRelease(c, Qt::LeftButton, {}, QPoint(x, bouton.y()));
}

// A settings column 336 wide over a fake canvas, shown, with a drawing scale
// the test may change.
class Colonne : public InterfaceTest {
protected:
    void SetUp() override
    {
        InterfaceTest::SetUp();
        colonne.resize(336, 1400);
        colonne.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&colonne));
    }

    static moteur::Objet objet(moteur::Genre genre, const moteur::Teinte& couleur = pravik::nuancier()[0])
    {
        return moteur::Objet::creer(genre, {0, 0}, {40, 30}, couleur, 6, 32);
    }
    static moteur::Objet texte(const QString& contenu)
    {
        moteur::Objet o = objet(moteur::Genre::texte);
        o.texte = contenu;
        return o;
    }

    // Null when the column shows no such card. Look it up again after a change of tool or
    // selection, as the cards change.
    pravik::CarteReglage* carte(const QString& titre) const
    {
        for (pravik::CarteReglage* c : colonne.cartes())
            if (c->titre() == titre)
                return c;
        return nullptr;
    }
    template <class W>
    W* dans(const QString& titreCarte, const QString& libelle) const
    {
        const pravik::CarteReglage* c = carte(titreCarte);
        if (!c)
            return nullptr;
        for (W* w : c->findChildren<W*>())
            if (w->libelle() == libelle)
                return w;
        return nullptr;
    }
    pravik::CurseurReglage* curseur(const QString& titreCarte, const QString& libelle) const
    {
        return dans<pravik::CurseurReglage>(titreCarte, libelle);
    }
    pravik::InterrupteurReglage* interrupteur(const QString& titreCarte, const QString& libelle) const
    {
        return dans<pravik::InterrupteurReglage>(titreCarte, libelle);
    }

    // Read through the lambda on each call, so a test can change it after the column is built.
    // Members are declared in order of need: atelier exists before toile and colonne, and outlives
    // them.
    double echelle = 1;
    pravik::Atelier atelier;
    pravik::ToileFactice toile{atelier};
    pravik::ColonneOutil colonne{atelier, [this] { return echelle; }};
};

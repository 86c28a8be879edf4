#pragma once

#include <QAbstractButton>
#include <QLineEdit>
#include <QPointer>
#include <QtTest/QTest>
#include <gtest/gtest.h>

#include "Attente.h"
#include "AvecFenetre.h"
#include "InterfaceTest.h"
#include "SoclevaUI/buttons/Button.h"
#include "Pravik/documents/DocumentPravik.h"
#include "Pravik/documents/Editeur.h"
#include "Pravik/documents/ProchaineFeuille.h"
#include "Pravik/fenetre/FenetreDocument.h"
#include "Pravik/feuilles/ChampPixels.h"
#include "Pravik/feuilles/FeuilleReglageVue.h"
#include "Pravik/PravikToile/outils/Atelier.h"
#include "Pravik/PravikToile/toile/VueToile.h"

namespace pravik {

// Types `texte` into a pixel field as a user does (click, select all, type)
// and ends with Return.
inline void taper(ChampPixels* champ, const QString& texte)
{
    QTest::mouseClick(champ->saisie(), Qt::LeftButton);
    QTest::keyClick(champ->saisie(), Qt::Key_A, Qt::ControlModifier);
    // Character by character with its text, as a keyboard gives them: also
    // the no-break spaces that no key of QTest's stands for.
    for (QChar c : texte)
        QTest::sendKeyEvent(QTest::Click, champ->saisie(), Qt::Key_unknown, c, Qt::NoModifier);
    QTest::keyClick(champ->saisie(), Qt::Key_Return);
}

// The button titled `titre` inside `racine`.
inline socleva::Button* bouton(QWidget* racine, const QString& titre)
{
    for (auto* b : racine->findChildren<socleva::Button*>())
        if (b->label().title == titre)
            return b;
    ADD_FAILURE() << "pas de bouton " << titre.toStdString();
    return nullptr;
}

inline void cliquer(QWidget* w) { QTest::mouseClick(w, Qt::LeftButton, {}, QRect(QPoint(), w->size()).center()); }

// A document window on a drawing of a given size, or made from a picture,
// whose sheets are opened by setting its Atelier as the menus do.
class Feuilles : public AvecFenetre {
protected:
    void TearDown() override
    {
        AvecFenetre::TearDown();
        prochaineFeuille() = {};
    }

    FenetreDocument& ouvrirDocument(double largeur, double hauteur)
    {
        prochaineFeuille() = {};
        prochaineFeuille().largeur = largeur;
        prochaineFeuille().hauteur = hauteur;
        return montrer();
    }
    FenetreDocument& ouvrirDocument(const QImage& image)
    {
        prochaineFeuille() = {};
        prochaineFeuille().image = image;
        return montrer();
    }
    Editeur& editeur() const { return fenetre->editeur(); }
    moteur::Pravik& pravik() const { return editeur().pravik(); }
    Atelier& atelier() const { return editeur().atelier(); }

    // Asks for a sheet (a modal window the test expects) and waits for it on screen.
    template <class T>
    T& ouvrir(FeuilleReglage reglage)
    {
        GardeModales::attendreUneModale();
        atelier().setFeuille(reglage);
        EXPECT_TRUE(attendreQue([this] { return fenetre->feuille() && fenetre->feuille()->isVisible(); }));
        return *qobject_cast<T*>(fenetre->feuille()->contenu());
    }
    FeuilleReglageVue* feuille() const { return fenetre->feuille(); }
    bool fermee() const { return !fenetre->feuille() && !atelier().feuille(); }

    PreferencesTemporaires preferences;

private:
    FenetreDocument& montrer()
    {
        fenetre = new FenetreDocument(std::make_unique<DocumentPravik>());
        fenetre->show();
        return *fenetre;
    }
};

}  // namespace pravik

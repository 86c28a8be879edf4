#pragma once

// What the tests of the annotation panel share: plain captures, an arrow, and
// a fixture that opens panels with the fonts registered and the private folder
// of outgoing files in a throw-away session folder.
#include "PravikCapture/Annotation/FenetreAnnotation.h"
#include "GardeModales.h"
#include "InterfaceTest.h"
#include "Pravik/PravikToile/outils/Nuancier.h"
#include "Pravik/PravikToile/toile/VueToile.h"

#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>

// A capture of plain colour, `largeur` × `hauteur` pixels.
inline QImage captureUnie(int largeur, int hauteur, QColor couleur = QColor(40, 120, 200))
{
    QImage image(largeur, hauteur, QImage::Format_ARGB32_Premultiplied);
    image.fill(couleur);
    return image;
}

// A red arrow from the bottom left to the top right, as one undo step.
inline moteur::Objet flecher(capture::FenetreAnnotation& f)
{
    const auto fleche = moteur::Objet::creer(moteur::Genre::fleche, {10, 10}, {150, 90}, pravik::nuancier()[2], 6, 32);
    f.vue().edition().ajouterObjet(fleche, QStringLiteral("Flèche"));
    return fleche;
}

// The panel's private folder for outgoing files lives in a throw-away session
// folder; a modal window the test did not announce fails it at once.
class Annotation : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        socleva::BundledFonts::registerFonts();
        socleva::VelmoraPolices::inscrire();
        Tokens::neutres() = Tokens::Neutres::velmora();
        socleva::Appearance::shared().setReduceMotion(true);
    }
    void SetUp() override { qputenv("XDG_RUNTIME_DIR", session_.path().toUtf8()); }
    void TearDown() override { qunsetenv("XDG_RUNTIME_DIR"); }

    std::unique_ptr<capture::FenetreAnnotation> ouvrir(QImage image = captureUnie(400, 300), const QString& titre = {},
                                              double echelle = 1)
    {
        auto f = std::make_unique<capture::FenetreAnnotation>(image, titre, echelle);
        f->show();
        f->activateWindow();
        f->vue().setFocus();
        EXPECT_TRUE(QTest::qWaitForWindowActive(f.get()));
        return f;
    }

    GardeModales garde_;
    pravik::PreferencesTemporaires preferences_;
    QTemporaryDir session_;
};

#pragma once

#include "GardeModales.h"
#include "HorlogeManuelle.h"
#include "InterfaceTest.h"

#include "Pravik/fenetre/BarreMenus.h"
#include "Pravik/fenetre/ControleurDocuments.h"
#include "Pravik/fenetre/FenetreDocument.h"
#include "Pravik/menus/CommandesApp.h"

#include <QApplication>
#include <gtest/gtest.h>

// The program's set-up for the home window's tests: fonts, colours, the menu
// bar, reduced motion, settings in a throw-away folder, a modal window the test did
// not announce failing it at once; every window left open is closed at the end
// (documents made here are clean, so nothing asks).
class AccueilTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        preparerInterface();
        pravik::definirBarreMenus(&pravik::installerCommandes);
    }
    void SetUp() override { socleva::Appearance::shared().setReduceMotion(true); }
    void TearDown() override
    {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isWindow() && w->isVisible())
                w->close();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    pravik::PreferencesTemporaires preferences;
    GardeModales garde;
};

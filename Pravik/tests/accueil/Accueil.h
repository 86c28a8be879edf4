#pragma once

#include "HorlogeManuelle.h"
#include "InterfaceTest.h"

#include "documents/ControleurDocuments.h"
#include "fenetre/FenetreDocument.h"

#include <QApplication>
#include <gtest/gtest.h>

// The program's set-up for the home window's tests: fonts, colours, reduced
// motion, settings in a throw-away folder; every window left open is closed
// at the end (documents made here are clean, so nothing asks).
class AccueilTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { preparerInterface(); }
    void SetUp() override { socleva::Appearance::shared().setReduceMotion(true); }
    void TearDown() override
    {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isWindow() && w->isVisible())
                w->close();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    pravik::PreferencesTemporaires preferences;
};

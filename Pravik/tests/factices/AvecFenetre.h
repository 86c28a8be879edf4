#pragma once

#include <QPointer>
#include <gtest/gtest.h>

#include "GardeModales.h"
#include "InterfaceTest.h"
#include "Pravik/fenetre/FenetreDocument.h"
#include "SoclevaUI/theme/Appearance.h"

// Tests over one document window: the interface prepared once, motion reduced,
// a modal window the test did not announce failing it at once, and the window, which deletes itself when closed, deleted at the end if the
// test left it open.
class AvecFenetre : public ::testing::Test {
protected:
    static void SetUpTestSuite() { preparerInterface(); }
    void SetUp() override { socleva::Appearance::shared().setReduceMotion(true); }
    void TearDown() override
    {
        if (fenetre) {
            fenetre->setAttribute(Qt::WA_DeleteOnClose, false);
            delete fenetre;
        }
    }

    GardeModales garde;
    QPointer<pravik::FenetreDocument> fenetre;
};

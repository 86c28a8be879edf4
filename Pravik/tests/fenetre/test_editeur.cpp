/*
 * Checks an Editeur through what surrounds it: its Atelier, its view, the undo stack and the
 * clipboard. Tests that build an editor or a document declare PreferencesTemporaires first, so
 * that it is destroyed last.
 */
#include <QApplication>
#include <QClipboard>
#include <QWidget>
#include <gtest/gtest.h>

#include "PreferencesTemporaires.h"
#include "Pravik/PravikToile/annulation/Annulations.h"
#include "Pravik/documents/DocumentPravik.h"
#include "Pravik/documents/Editeur.h"
#include "Pravik/PravikToile/outils/Atelier.h"
#include "Pravik/PravikToile/toile/VueToile.h"

using namespace pravik;

TEST(Editeur, LesReglagesSuiventLEchelleDuDessin)
{
    PreferencesTemporaires preferences;
    moteur::Pravik capture(100, 80, moteur::Fond::blanc, 2);
    Editeur editeur(capture);
    EXPECT_EQ(editeur.atelier().epaisseur(), 12);
    EXPECT_EQ(editeur.atelier().taillePolice(), 64);
    // Addresses are compared, so a view working on a copy of the drawing would fail here.
    EXPECT_EQ(&editeur.vue().pravik(), &capture);
}

TEST(Editeur, UnDocumentNaQuUnEditeur)
{
    PreferencesTemporaires preferences;
    DocumentPravik document;
    // Two calls must return the same object, not merely equal editors.
    EXPECT_EQ(&document.editeur(), &document.editeur());
    EXPECT_EQ(&document.editeur().pravik(), &document.pravik());
}

TEST(Editeur, LeFondSeChangeEnUnPasAnnulable)
{
    PreferencesTemporaires preferences;
    moteur::Pravik pravik(100, 80, moteur::Fond::blanc, 1);
    Editeur editeur(pravik);
    Annulations annulations;
    editeur.vue().historique().setAnnulations(&annulations);

    // The sheet is already white, so choosing white again must leave nothing to undo.
    editeur.definirFond(moteur::Fond::blanc);
    EXPECT_FALSE(annulations.peutAnnuler());

    editeur.definirFond(moteur::Fond::transparent);
    EXPECT_EQ(pravik.fond, moteur::Fond::transparent);
    EXPECT_EQ(annulations.nomAnnulation(), QStringLiteral("Fond"));
    // Undoing moves the step to the redo side, which is why its name is then read from
    // nomRetablissement.
    annulations.annuler();
    EXPECT_EQ(pravik.fond, moteur::Fond::blanc);
    EXPECT_EQ(annulations.nomRetablissement(), QStringLiteral("Fond"));
    annulations.retablir();
    EXPECT_EQ(pravik.fond, moteur::Fond::transparent);
}

TEST(Editeur, NomDExportPropose)
{
    QWidget fenetre;
    EXPECT_EQ(Editeur::nomExportPropose(nullptr), QStringLiteral("Pravik.png"));
    // A window without a title gets the same default name as no window at all.
    EXPECT_EQ(Editeur::nomExportPropose(&fenetre), QStringLiteral("Pravik.png"));
    // Qt uses [*] in a title as the place of its modified mark; it must not end up in the file
    // name.
    fenetre.setWindowTitle(QStringLiteral("Vacances[*]"));
    EXPECT_EQ(Editeur::nomExportPropose(&fenetre), QStringLiteral("Vacances.png"));
}

TEST(Editeur, CopierLImageMetLeDessinAplatiDansLePressePapiers)
{
    PreferencesTemporaires preferences;
    moteur::Pravik pravik(30, 20, moteur::Fond::blanc, 1);
    Editeur editeur(pravik);
    editeur.copierImage();
    const QImage copie = QApplication::clipboard()->image();
    EXPECT_EQ(copie.size(), QSize(30, 20));
    // Nothing was drawn, so a white pixel shows that the background is part of the copied image.
    EXPECT_EQ(copie.pixelColor(3, 3), QColor(Qt::white));
}

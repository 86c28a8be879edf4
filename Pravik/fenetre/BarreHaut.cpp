/*
 * Lays out a window's toolbar and connects its buttons to the undo history, the capture request
 * and the editor's export. The selected tab is not stored here: it is derived from the
 * calquesVisibles flag of the editor's Atelier. A click on a tab sets that flag, and the flag's
 * change signal sets the tab, so a change made elsewhere shows up here too.
 */
#include "Pravik/fenetre/BarreHaut.h"

#include <QHBoxLayout>

#include "Pravik/PravikToile/annulation/Annulations.h"
#include "Pravik/assistant/LienAssistant.h"
#include "SoclevaUI/buttons/Button.h"
#include "SoclevaUI/buttons/Styles.h"
#include "Pravik/documents/Editeur.h"
#include "Pravik/fenetre/Zoom.h"
#include "SoclevaUI/hints/Hint.h"
#include "SoclevaVelmora/onglets/BarreOngletsVelmora.h"
#include "Pravik/PravikToile/outils/Atelier.h"
#include "SoclevaVelmora/style/Velmora.h"
#include "Pravik/PravikToile/toile/VueToile.h"
#include "Pravik/PravikToile/vues/BoutonIcone.h"
#include "Pravik/PravikToile/vues/Symbole.h"

namespace pravik {

namespace {

socleva::Button* boutonTitre(const QString& titre, const QString& symbole, QWidget* parent)
{
    return new socleva::Button(
        std::make_shared<socleva::PillButtonStyle>(socleva::PillButtonStyle::Kind::ghost, false, false),
        {titre, socleva::Icon::symbol(symbole)}, parent);
}

// A one-pixel vertical line, 18 high. A plain QWidget paints no background of its own, hence the
// automatic fill with the palette's Window colour.
QWidget* separateur(QWidget* parent)
{
    auto* trait = new QWidget(parent);
    trait->setFixedSize(1, 18);
    trait->setAutoFillBackground(true);
    QPalette palette = trait->palette();
    palette.setColor(QPalette::Window, socleva::Velmora::filet().resolve());
    trait->setPalette(palette);
    return trait;
}

// Indexed by tab number, so the order must match both the Onglet enum and the titles given to the
// tab bar: 0 is "Outil", 1 is "Calques".
const char* const symbolesOnglets[] = {"slider.horizontal.3", "square.3.layers.3d"};

}  // namespace

// The tab bar's starting selection comes from ongletChoisi(), which reads editeur_. This works
// because editeur_ is declared, and so initialised, before the widgets.
BarreHaut::BarreHaut(Editeur& editeur, Annulations& annulations, QWidget* parent)
    : QWidget(parent), editeur_(editeur), annuler_(boutonIcone(QStringLiteral("arrow.uturn.backward"), this)),
      retablir_(boutonIcone(QStringLiteral("arrow.uturn.forward"), this)), zoom_(new Zoom(editeur, this)),
      capture_(boutonTitre(QStringLiteral("Capture"), QStringLiteral("camera"), this)),
      exporter_(boutonTitre(QStringLiteral("Exporter"), QStringLiteral("square.and.arrow.up"), this)),
      onglets_(new socleva::BarreOngletsVelmora(
          {{QStringLiteral("Outil"), QStringLiteral("Les réglages de l'outil ou de l'objet choisi.")},
           {QStringLiteral("Calques"),
            QStringLiteral("Tout ce qu'il y a dans le pravik, calque par calque (mode avancé).")}},
          int(ongletChoisi()),
          [](QPainter& p, const QRectF& cadre, int onglet, bool choisi) {
              // The icon is drawn at the centre of the tab's frame, in one colour when the tab is
              // chosen and another when it is not.
              dessinerSymbole(p, QString::fromLatin1(symbolesOnglets[onglet]), cadre.center(), 12,
                              (choisi ? socleva::Velmora::surAction() : socleva::Velmora::ardoise()).resolve());
          },
          this))
{
    auto* rangee = new QHBoxLayout(this);
    rangee->setContentsMargins(12, 6, 12, 6);
    rangee->setSpacing(2);
    // This stretch and the equal one after the zoom share the spare width. They centre undo, redo
    // and zoom in the room left by the trailing buttons, not in the full width of the bar.
    rangee->addStretch(1);
    rangee->addWidget(annuler_);
    rangee->addWidget(retablir_);
    rangee->addSpacing(4);
    rangee->addWidget(separateur(this));
    rangee->addSpacing(4);
    rangee->addWidget(zoom_);
    rangee->addStretch(1);
    rangee->addWidget(capture_);
    rangee->addSpacing(6);
    rangee->addWidget(exporter_);
    rangee->addSpacing(6);
    rangee->addWidget(onglets_);

    // The buttons stay enabled: with nothing to undo, undoing does nothing.
    connect(annuler_, &QAbstractButton::clicked, &annulations, &Annulations::annuler);
    connect(retablir_, &QAbstractButton::clicked, &annulations, &Annulations::retablir);
    connect(capture_, &QAbstractButton::clicked, this, [] { lienAssistant::demanderCapture(); });
    connect(exporter_, &QAbstractButton::clicked, this, &BarreHaut::exporterDepuisFenetre);
    // The click only changes the Atelier.
    connect(onglets_, &socleva::TabBar::selectionChanged, this,
            [this](int onglet) { choisirOnglet(Onglet(onglet)); });
    // The way back: whatever changes the flag, the selection is read again from it.
    connect(&editeur_.atelier(), &Atelier::calquesVisiblesChanged, this,
            [this] { onglets_->setSelection(int(ongletChoisi())); });

    // The shortcuts in these hints are only text; no key is bound here.
    socleva::Hint::attach(annuler_, QStringLiteral("Annuler"), QStringLiteral("Défaire la dernière action."),
                          QStringLiteral("Ctrl+Z"));
    socleva::Hint::attach(retablir_, QStringLiteral("Rétablir"),
                          QStringLiteral("Refaire ce qui vient d'être annulé."), QStringLiteral("Ctrl+Maj+Z"));
    socleva::Hint::attach(capture_, QStringLiteral("Capture"),
                          QStringLiteral("Prendre une capture de l'écran, à annoter tout de suite."),
                          QStringLiteral("Ctrl+Maj+2"));
    socleva::Hint::attach(exporter_, QStringLiteral("Exporter"),
                          QStringLiteral("Enregistrer le pravik en image (PNG, JPEG, HEIC, TIFF ou PDF)."),
                          QStringLiteral("Ctrl+Maj+E"));
}

// Worked out at each call, so it cannot disagree with the Atelier.
BarreHaut::Onglet BarreHaut::ongletChoisi() const
{
    return editeur_.atelier().calquesVisibles() ? Onglet::calques : Onglet::outil;
}

// Choosing a tab also shows the column, even when the tab was already the current one: with the
// column hidden on "Calques", choosing "Calques" brings it back.
void BarreHaut::choisirOnglet(Onglet onglet)
{
    editeur_.atelier().setCalquesVisibles(onglet == Onglet::calques);
    editeur_.atelier().setColonneVisible(true);
}

void BarreHaut::exporterDepuisFenetre()
{
    // The window is looked up at the time of the click, through the canvas. It becomes the parent
    // of the export dialog, and its title supplies the proposed file name.
    editeur_.exporter(editeur_.vue().window());
}

}  // namespace pravik

// Pages of the controls: button styles in every state, rows, tab bars, and
// the sky style's backgrounds, cards, chips and pills.
#include "Planche.h"

#include "SoclevaVelmora/boutons/BoutonPilule.h"
#include "SoclevaUI/buttons/Button.h"
#include "SoclevaUI/hints/HintBubble.h"
#include "SoclevaUI/buttons/Styles.h"
#include "SoclevaVelmora/ciel/Ciel.h"
#include "SoclevaVelmora/onglets/BarreOngletsVelmora.h"
#include "SoclevaUI/rows/ButtonRow.h"
#include "SoclevaUI/rows/SegmentedRow.h"
#include "SoclevaVelmora/style/Velmora.h"
#include "SoclevaUI/tabs/PillTabBar.h"
#include "SoclevaUI/theme/Appearance.h"
#include "SoclevaUI/theme/Icon.h"
#include "SoclevaUI/theme/Surfaces.h"
#include "SoclevaUI/theme/Type.h"

#include <QPainter>

using namespace socleva;

namespace {

// One row of the button table. The last two members have defaults, so an ordinary row gives only
// its name, style and label.
struct Ligne {
    QString nom;
    StyleRef style;
    ButtonLabel label;
    bool destructif = false;
    Color fond = Color::canvas();
};

// One row per style: enabled, hovered, pressed (at its pressed scale), disabled.
QWidget* planchesBoutons(const std::vector<Ligne>& lignes)
{
    // With 15 rows the sheet measures 160 + 4 × 190 = 920 by 40 + 15 × 64 = 1000. This local name
    // hides the colonne() layout function within the function.
    const int colonne = 190, hauteur = 64;
    // The rows are captured by copy because the caller passes a temporary vector, which is gone
    // when the widget paints.
    return new Planche(QSize(160 + 4 * colonne, 40 + int(lignes.size()) * hauteur), [lignes](QPainter& p) {
        p.setFont(brumelFont(11, 500));
        p.setPen(Color::inkMuted().resolve());
        const char* etats[] = {"normal", "survolé", "pressé", "désactivé"};
        for (int c = 0; c < 4; ++c)
            p.drawText(QPointF(160 + c * colonne, 24), QString::fromUtf8(etats[c]));
        for (std::size_t i = 0; i < lignes.size(); ++i) {
            const Ligne& l = lignes[i];
            const double y = 40 + i * hauteur;
            // The band starts 10 points before the first button and stops 8 short of the row
            // height, which leaves a gap between rows. Its colour is resolved while painting, like
            // the others here.
            p.fillRect(QRectF(150, y, 4 * colonne, hauteur - 8), l.fond.resolve());
            p.setFont(brumelFont(11, 500));
            p.setPen(Color::inkMuted().resolve());
            p.drawText(QRectF(16, y, 134, hauteur - 8), Qt::AlignVCenter, l.nom);
            // Measured once per row, since the size depends on the label and not on the state.
            const QSizeF taille = l.style->size(l.label);
            for (int c = 0; c < 4; ++c) {
                ButtonState e;
                e.destructive = l.destructif;
                // A style that does not track hover is never given the hovered state, so its
                // second column looks like its first.
                e.hovered = c == 1 && l.style->tracksHover();
                // The hover amount goes straight to its end value, as nothing animates on this
                // sheet.
                e.hover = e.hovered ? 1 : 0;
                e.pressed = c == 2;
                e.enabled = c != 3;
                // A style that fills its width gets 190 - 20 = 170 points, which keeps 20 between
                // columns; the others keep their measured width.
                const double largeur = l.style->fillsWidth() ? colonne - 20 : taille.width();
                // Centres the button in the 56-point band: one 32 high starts 12 below y. The
                // pressed column, c = 2, starts at x = 160 + 380 = 540.
                const QRectF cadre(160 + c * colonne, y + (hauteur - 8 - taille.height()) / 2, largeur, taille.height());
                // Paints through the static function, so no real button has to be hovered or
                // pressed to show these states.
                Button::paintButton(p, *l.style, cadre, l.label, e, e.pressed ? l.style->pressedScale() : 1);
            }
        }
    });
}

QWidget* pageBoutons()
{
    const ButtonLabel texte{QStringLiteral("Enregistrer"), {}};
    // Members left out take the defaults of Ligne. A row that sets its backdrop must therefore
    // write false for destructif first, as the two pastel rows do to stand on the card colour they
    // are meant for.
    return planchesBoutons({
        {"pill", ButtonStyles::pill(), texte},
        {"pillLarge", ButtonStyles::pillLarge(), {QStringLiteral("Continuer"), Icon::symbol(QStringLiteral("arrow.up.right"))}},
        {"pillSoft", ButtonStyles::pillSoft(), texte},
        {"pillSoft destructif", ButtonStyles::pillSoft(), {QStringLiteral("Supprimer"), {}}, true},
        {"pillGhost", ButtonStyles::pillGhost(), {QStringLiteral("Annuler"), {}}},
        {"pillOnPastel", ButtonStyles::pillOnPastel(), texte, false, Color::creamCard()},
        {"pillGhostOnPastel", ButtonStyles::pillGhostOnPastel(), {QStringLiteral("Annuler"), {}}, false,
         Color::blushCard()},
        {"icon", ButtonStyles::icon(), {{}, Icon::symbol(QStringLiteral("eye"))}},
        {"iconMuted", ButtonStyles::iconMuted(), {{}, Icon::flex(QStringLiteral("close-circle"))}},
        {"iconDanger", ButtonStyles::iconDanger(), {{}, Icon::symbol(QStringLiteral("xmark"))}},
        {"tile", ButtonStyles::tile(), {QStringLiteral("Nouveau dessin"), {}}},
        {"pilule", socleva::BoutonPilule::pilule(), {QStringLiteral("Dupliquer"), {}}},
        {"piluleBlanche", socleva::BoutonPilule::piluleBlanche(), {QStringLiteral("Dupliquer"), Icon::symbol(QStringLiteral("doc.on.doc"))}},
        {"piluleBlanche destructif", socleva::BoutonPilule::piluleBlanche(), {QStringLiteral("Supprimer"), {}}, true},
        {"pilule hauteur 32", std::make_shared<socleva::BoutonPilule>(true, 32), {QStringLiteral("Appliquer"), {}}},
    });
}

QWidget* pageBascules()
{
    auto* rangee = new QWidget;
    auto* l = new QHBoxLayout(rangee);
    // Without margins the row starts at the same left edge as its caption.
    l->setContentsMargins(0, 0, 0, 0);
    for (const char* icone : {"textformat", "paintbrush.pointed"})
        for (bool on : {false, true}) {
            // Each icon gives two buttons, off then on, so four stand side by side.
            auto* b = new Button(ButtonStyles::toolToggle(), {{}, Icon::symbol(QString::fromLatin1(icone))});
            // Must come before setChecked(), which Qt's buttons ignore while they are not
            // checkable.
            b->setCheckable(true);
            b->setChecked(on);
            l->addWidget(b);
        }
    return colonne({legende(QStringLiteral("ToolToggleStyle — éteint, allumé (1,06)")), rangee}, 320);
}

// Builds a row of soft pills from UTF-8 titles. The buttons are created without a parent and
// handed to the row together.
QWidget* boutons(std::initializer_list<const char*> titres)
{
    QList<QWidget*> liste;
    for (const char* t : titres)
        liste << new Button(ButtonStyles::pillSoft(), {QString::fromUtf8(t), {}});
    return new ButtonRow(liste);
}

QWidget* pageRangees()
{
    // The same row and picker in a given width.
    auto dans = [](int largeur) {
        // Each call builds new widgets, since a widget can sit in only one parent. The fixed width
        // of the host is what limits the row and the picker, so 460 and 200 show the same content
        // with ample and with scarce room.
        auto* hote = new QWidget;
        hote->setFixedWidth(largeur);
        auto* l = new QVBoxLayout(hote);
        l->setContentsMargins(0, 0, 0, 0);
        l->addWidget(boutons({"Rogner", "Redimensionner", "Pivoter"}));
        l->addWidget(new SegmentedRow(QStringLiteral("Format"), {"PNG", "JPEG", "HEIC", "PDF"}));
        return hote;
    };
    return colonne({legende(QStringLiteral("ButtonRow et segmentedRow dans 460 points")), dans(460),
                    legende(QStringLiteral("les mêmes dans 200 points")), dans(200)},
                   520);
}

QWidget* pageOnglets()
{
    const QList<PillTabBar::Tab> tabs = {{"paintbrush.pointed", "Pinceau", "Peindre à main levée"},
                                         {"line.diagonal", "Ligne", "Tracer un trait"},
                                         {"text.viewfinder", "Texte", "Lire le texte"},
                                         {"square.3.layers.3d", "Calques", "Les calques du dessin"}};
    // Tabs are counted from zero, so 1 selects "Ligne"; the second bar passes -1 to have none
    // selected.
    auto* barre = new PillTabBar(tabs, 1, true);
    barre->setFixedWidth(280);
    auto* aucune = new PillTabBar(tabs, -1, true);
    aucune->setFixedWidth(280);
    // Draws the icon for the tab index it receives: sliders for 0, layers for any other. The
    // colour follows the selection and is resolved at each paint. The lambda captures nothing, so
    // it can safely outlive this function.
    auto icone = [](QPainter& p, const QRectF& r, int onglet, bool choisi) {
        Icon::flex(onglet ? QStringLiteral("square.3.layers.3d") : QStringLiteral("slider.horizontal.3"))
            .paint(p, r, (choisi ? socleva::Velmora::surAction() : socleva::Velmora::ardoise()).resolve());
    };
    const QList<socleva::BarreOngletsVelmora::Onglet> onglets = {{"Réglages", "Les réglages de l’outil"},
                                                        {"Calques", "Les calques du dessin"}};
    return colonne({legende(QStringLiteral("PillTabBar — « Ligne » choisie, puis aucune")), barre, aucune,
                    legende(QStringLiteral("BarreOngletsVelmora — « Réglages » choisi, puis aucun")),
                    new socleva::BarreOngletsVelmora(onglets, 0, icone), new socleva::BarreOngletsVelmora(onglets, -1, icone)},
                   360);
}

// The sky shared by the framed title and the cloudless background. The empty-list example below
// repeats the last four values, so only the list of colours differs there; change them together.
socleva::Ciel cielExemple() { return socleva::Ciel({0xDCE7FF, 0xF6E3F3, 0xFFF1DE}, 0x7C6CF2, 0xE77FB0, 0xEEF0F6, 0x161B28); }

QWidget* pageCiel()
{
    // Covers the labels that differ only in size and weight; the serif title is built apart
    // because it needs another font family.
    auto texte = [](const QString& t, double taille, double poids) {
        return etiquette(t, brumelFont(taille, poids), socleva::Velmora::encre());
    };
    // The content of the frame. Its side margins leave 300 - 2 × 20 = 260 points for the pill and
    // the title.
    auto* titre = new QWidget;
    auto* lt = new QVBoxLayout(titre);
    lt->setContentsMargins(20, 16, 20, 16);
    lt->addWidget(new socleva::PastilleCiel(texte(QStringLiteral("Pinceau"), 12, 500)), 0, Qt::AlignLeft);
    lt->addWidget(etiquette(QStringLiteral("Réglages"), Font::serifVelmora(34), socleva::Velmora::encre()));
    auto* carte = new socleva::EncadreVelmora(cielExemple(), titre, 120);
    carte->setFixedWidth(300);
    auto* sansNuages = new socleva::FondCiel(cielExemple(), false);
    sansNuages->setFixedSize(300, 80);
    auto* blanche = new socleva::CarteVelmora(texte(QStringLiteral("  carteVelmora, rayon 20  "), 13, 400), 20);
    blanche->setFixedSize(300, 60);
    // An empty colour list is a valid sky: the background then has no gradient colours and shows
    // its clouds alone, hence true here.
    auto* vide = new socleva::FondCiel(socleva::Ciel({}, 0x7C6CF2, 0xE77FB0, 0xEEF0F6, 0x161B28), true);
    vide->setFixedSize(300, 60);
    return colonne({legende(QStringLiteral("EncadreVelmora + PastilleCiel (hauteur min 120)")), carte,
                    legende(QStringLiteral("FondCiel sans nuages")), sansNuages,
                    legende(QStringLiteral("FondCiel, liste de couleurs vide : nuages seuls")), vide, blanche},
                   360);
}

QWidget* pageBulles()
{
    // The second bubble passes nullopt for its shortcut in order to reach the width argument that
    // follows; the first leaves the width at its default.
    return colonne({legende(QStringLiteral("HintBubble — 240 de large, avec raccourci, puis 200")),
                    new HintBubble(QStringLiteral("Pinceau"),
                                   QStringLiteral("Peindre à main levée ; la pression du stylet règle l’épaisseur."),
                                   QStringLiteral("B")),
                    new HintBubble(QStringLiteral("Calques"), QStringLiteral("Les calques du dessin."), std::nullopt,
                                   200)},
                   320);
}

}  // namespace

// Pairs each page name with its function. The functions are passed uncalled, so listing the pages
// builds no widget.
std::vector<Page> pagesControles()
{
    return {{QStringLiteral("boutons"), pageBoutons},   {QStringLiteral("bascules"), pageBascules},
            {QStringLiteral("rangees"), pageRangees},   {QStringLiteral("onglets"), pageOnglets},
            {QStringLiteral("ciel"), pageCiel},
            {QStringLiteral("bulles"), pageBulles}};
}

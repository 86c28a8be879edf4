// The palette in three states, the small views, the palette mascot, the
// theme constants and the settings column in its main states.
#include "Pages.h"
#include "Planche.h"

#include "SoclevaVelmora/ciel/Ciel.h"
#include "Pravik/PravikToile/catalogue/Catalogue.h"
#include "Pravik/PravikToile/outils/Atelier.h"
#include "Pravik/PravikToile/outils/Nuancier.h"
#include "Pravik/PravikToile/colonne/ColonneOutil.h"
#include "SoclevaUI/theme/Appearance.h"
#include "SoclevaUI/theme/Color.h"
#include "SoclevaUI/theme/Type.h"
#include "Pravik/PravikToile/vues/BoutonOutil.h"
#include "Pravik/PravikToile/vues/MascottePalette.h"
#include "Pravik/PravikToile/vues/PaletteOutils.h"
#include "Pravik/PravikToile/vues/Pastille.h"
#include "Pravik/PravikToile/vues/PastilleIcone.h"
#include "Pravik/PravikToile/vues/Theme.h"
#include "Pravik/PravikToile/vues/TitreCarte.h"

#include <QHBoxLayout>
#include <QPainter>

using pravik::Atelier;
using pravik::Outil;

namespace {

// Widgets side by side with a caption over each, on the canvas colour.
QWidget* rangee(const std::vector<std::pair<QString, QWidget*>>& elements)
{
    auto* ligne = new QWidget;
    auto* l = new QHBoxLayout(ligne);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(24);
    // The widgets arrive without a parent; adding them to a layout already installed on its widget
    // hands them over, so deleting the row deletes them all.
    for (const auto& [titre, w] : elements) {
        auto* pile = new QWidget;
        auto* v = new QVBoxLayout(pile);
        v->setContentsMargins(0, 0, 0, 0);
        v->addWidget(legende(titre));
        v->addWidget(w, 0, Qt::AlignLeft | Qt::AlignTop);
        // Takes up the spare height, so that the caption stays right above its widget.
        v->addStretch();
        l->addWidget(pile, 0, Qt::AlignTop);
    }
    return ligne;
}

// A palette with its own tool settings, `reglage` applied first.
QWidget* palette(const std::function<void(Atelier&)>& reglage)
{
    auto* atelier = new Atelier;
    // Applied before the palette exists, so that the palette is built directly in the wanted
    // state.
    reglage(*atelier);
    auto* p = new pravik::PaletteOutils(*atelier);
    // The palette refers to these settings, so they must live as long as it does. As its child
    // they are deleted by the QWidget base destructor, after the palette's own destructor has run.
    atelier->setParent(p);
    p->setFixedHeight(760);
    return p;
}

QWidget* pagePalette()
{
    return colonne({rangee({
        {"Pinceau", palette([](Atelier&) {})},
        {"Rectangle, rouge", palette([](Atelier& a) {
             a.choisirOutil(Outil::cadre);
             a.choisirCouleur(pravik::nuancier()[2]);
         })},
        {"Tampon (sans nuancier)", palette([](Atelier& a) { a.choisirOutil(Outil::tampon); })},
        {"Fenêtre trop courte", [] {
             auto* p = palette([](Atelier& a) { a.choisirOutil(Outil::selection); });
             // Replaces the 760 set by the helper: the last fixed height wins.
             p->setFixedHeight(300);
             // The lambda is called on the spot, because the list needs a widget and not a
             // function.
             return p;
         }()},
    })});
}

QWidget* pagePetitesVues()
{
    auto* pastilles = new QWidget;
    auto* lp = new QHBoxLayout(pastilles);
    lp->setContentsMargins(0, 0, 0, 0);
    lp->setSpacing(4);
    // Swatches 1, 4, 7 and so on, counted from 0, are drawn chosen. The caption below names their
    // colours, so it has to follow any change in the swatches' order.
    for (std::size_t i = 0; i < pravik::nuancier().size(); ++i)
        lp->addWidget(new pravik::Pastille(pravik::nuancier()[i], i % 3 == 1));

    auto* badges = new QWidget;
    auto* lb = new QHBoxLayout(badges);
    lb->setContentsMargins(0, 0, 0, 0);
    lb->setSpacing(8);
    lb->addWidget(new pravik::PastilleIcone("paintbrush.pointed", pravik::Theme::fondPastelRose(), 30));
    lb->addWidget(new pravik::PastilleIcone("textformat", pravik::Theme::fondPastelBleu(), 30));
    lb->addWidget(new pravik::PastilleIcone("seal", pravik::Theme::fondPastelVert(), 44));

    auto* boutons = new QWidget;
    auto* lo = new QHBoxLayout(boutons);
    lo->setContentsMargins(0, 0, 0, 0);
    lo->setSpacing(2);
    for (Outil o : pravik::tousLesOutils)
        lo->addWidget(new pravik::BoutonOutil(o, o == Outil::cadre, 36, 34));

    return colonne({legende("Pastilles (choisies : blanc, jaune, violet)"), pastilles, legende("Pastilles d'icône"),
                    badges, legende("Titre de carte"), new pravik::TitreCarte("Pinceau"),
                    legende("Boutons d'outil (Rectangle actif)"), boutons});
}

QWidget* pageMascotte()
{
    return new Planche(QSize(520, 240), [](QPainter& p) {
        const socleva::MascotBody& corps = pravik::MascottePalette::corps();
        // The width is the height times the body's aspect, which keeps the mascot from being
        // stretched.
        socleva::Bulle::paint(p, QRectF(30, 40, 160 * corps.aspect, 160), 160, corps, pravik::MascottePalette::couleurs(),
                              socleva::Bulle::Look{});
        p.setPen(QPen(socleva::Color::ink().resolve(), 1.5));
        p.setBrush(Qt::NoBrush);
        const QRectF cadre(230, 40, 160, 160);
        p.drawPath(pravik::FormePalette::path(cadre));
        // The dashed square is the rectangle given to the path, drawn to show how the outline sits
        // in it.
        p.setPen(QPen(socleva::Color::hairline().resolve(), 1, Qt::DashLine));
        p.drawRect(cadre);
        p.setPen(QPen(socleva::Color::ink().resolve(), 1.5));
        // The same outline in a rectangle half as wide shows how it follows proportions other than
        // a square's.
        p.drawPath(pravik::FormePalette::path(QRectF(420, 40, 80, 160)));
    });
}

QWidget* pageTheme()
{
    return new Planche(QSize(560, 260), [](QPainter& p) {
        // Read inside the drawing function, so it follows the appearance in force when that
        // function runs.
        const bool sombre = socleva::Appearance::shared().dark();
        socleva::peindreFondCiel(p, QRectF(20, 20, 250, 130), pravik::Theme::cielPrincipal(), true, sombre);
        socleva::peindreFondCiel(p, QRectF(290, 20, 250, 130), pravik::Theme::cielCalques(), true, sombre);
        const socleva::Color pastels[] = {pravik::Theme::fondPastelBleu(),  pravik::Theme::fondPastelVert(), pravik::Theme::fondPastelLavande(),
                                          pravik::Theme::fondPastelPeche(), pravik::Theme::fondPastelGris(), pravik::Theme::fondPastelRose()};
        // Steps of 88 leave 8 between boxes 80 wide. The last one ends at 20 + 5 × 88 + 80 = 540,
        // level with the right edge of the second sky. The bound must match the length of the
        // array above.
        for (int i = 0; i < 6; ++i)
            p.fillRect(QRectF(20 + i * 88, 170, 80, 70), pastels[i].resolve());
    });
}

// A settings column `largeur` wide on the window's backdrop, with its own
// tool settings, `reglage` applied first (selections are set directly: there
// is no canvas here).
QWidget* colonneOutil(int largeur, const std::function<void(Atelier&)>& reglage)
{
    auto* atelier = new Atelier;
    reglage(*atelier);
    auto* c = new pravik::ColonneOutil(*atelier, [] { return 2.0; });
    // Same ownership as for the palette: the column uses the settings by reference and deletes
    // them as its child.
    atelier->setParent(c);
    // A fixed height for every state, so that the images of different pages can be compared side
    // by side.
    c->setFixedSize(largeur, 980);
    return c;
}

// The same state in the narrowest and the widest column.
std::function<QWidget*()> pageColonne(std::function<void(Atelier&)> reglage)
{
    // Captured by copy, because the page is built long after this function has returned. Each
    // build runs `reglage` three times, on three separate settings, so it must not depend on an
    // earlier run.
    return [reglage] {
        return colonne({rangee({{"300", colonneOutil(300, reglage)}, {"336", colonneOutil(336, reglage)},
                                {"420", colonneOutil(420, reglage)}})});
    };
}

moteur::Objet objetGalerie(moteur::Genre genre, double epaisseur = 16)
{
    auto o = moteur::Objet::creer(genre, {0, 0}, {90, 60}, pravik::nuancier()[2], epaisseur, 64);
    // Set whatever the kind, so that one helper serves text objects and the others alike.
    o.texte = QStringLiteral("Bonjour");
    return o;
}

}  // namespace

std::vector<PagePravik> pagesPravik()
{
    // The names become file names, so they must differ from those of the other page lists too, or
    // one image would overwrite another.
    return {
        {"palette", pagePalette},
        {"petites-vues", pagePetitesVues},
        {"mascotte-palette", pageMascotte},
        {"theme", pageTheme},
        {"colonne-pinceau", pageColonne([](Atelier& a) { a.setTaillePinceau(250); })},
        {"colonne-zone", pageColonne([](Atelier& a) { a.choisirOutil(Outil::baguette); })},
        {"colonne-fleche", pageColonne([](Atelier& a) {
             a.choisirOutil(Outil::fleche);
             a.setCouleur(pravik::nuancier()[6]);
             a.setEpaisseur(10);
             a.setPointilles(true);
         })},
        {"colonne-selection", pageColonne([](Atelier& a) { a.choisirOutil(Outil::selection); })},
        {"colonne-texte", pageColonne([](Atelier& a) {
             // The selected object and the number chosen are two separate settings; both are given
             // here and have to agree.
             a.setSelection(objetGalerie(moteur::Genre::texte));
             a.setNombreChoisis(1);
         })},
        {"colonne-tampon", pageColonne([](Atelier& a) { a.choisirOutil(Outil::tampon); })},
        {"colonne-trois-objets", pageColonne([](Atelier& a) {
             // One sample object is enough for a multiple selection: only the count says three.
             a.setSelection(objetGalerie(moteur::Genre::cadre));
             a.setNombreChoisis(3);
         })},
        {"colonne-cache", pageColonne([](Atelier& a) {
             a.setSelection(objetGalerie(moteur::Genre::cache));
             a.setNombreChoisis(1);
         })},
    };
}

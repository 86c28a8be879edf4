// The layers panel, 336 wide as in a document window: paint layers (one
// hidden, the chosen one faded) among objects of every kind, a row being
// dragged; an object chosen; and an empty drawing.
#include "Pages.h"
#include "Planche.h"

#include "Pravik/panneauCalques/DelegueCalques.h"
#include "Pravik/panneauCalques/ListeCalques.h"
#include "Pravik/panneauCalques/PanneauCalques.h"
#include "Pravik/documents/Editeur.h"
#include "engine/modele/Pravik.h"
#include "Pravik/PravikToile/outils/Atelier.h"
#include "Pravik/PravikToile/toile/VueToile.h"

#include <QApplication>
#include <QMouseEvent>

namespace {

using moteur::Genre;

// The panel with the drawing and editor it shows, owned together.
class PanneauGalerie : public QWidget {
public:
    explicit PanneauGalerie(const std::function<void(pravik::Editeur&)>& preparer)
        : pravik_(1600, 1000, moteur::Fond::blanc, 1), editeur_(pravik_)
    {
        preparer(editeur_);
        panneau_ = new pravik::PanneauCalques(editeur_, editeur_.atelier(), this);
        setFixedSize(336, 720);
        panneau_->setGeometry(rect());
    }
    pravik::PanneauCalques& panneau() const { return *panneau_; }

private:
    moteur::Pravik pravik_;
    pravik::Editeur editeur_;
    pravik::PanneauCalques* panneau_;
};

// Three paint layers under objects of the usual kinds: a caption, a step
// number, an arrow, a frame, a blur and a picture.
void remplir(pravik::Editeur& e)
{
    pravik::VueToile& vue = e.vue();
    vue.calques().nouveauCalque();
    vue.calques().nouveauCalque();
    e.pravik().calques()[1]->setNom(QStringLiteral("Ciel du soir"));
    for (Genre genre : {Genre::image, Genre::flou, Genre::cadre, Genre::fleche, Genre::crayon}) {
        auto o = moteur::Objet::creer(genre, {100, 100}, {400, 300}, {}, 6, 32);
        vue.edition().ajouterObjet(o, {});
    }
    vue.calques().nouveauCalque();
    auto numero = moteur::Objet::creer(Genre::numero, {100, 100}, {140, 140}, {}, 6, 32);
    numero.numero = 2;
    vue.edition().ajouterObjet(numero, {});
    auto texte = moteur::Objet::creer(Genre::texte, {100, 100}, {400, 160}, {}, 6, 32);
    texte.texte = QStringLiteral("Entrée du parc, côté nord");
    vue.edition().ajouterObjet(texte, {});
    vue.calques().basculerVisibiliteCalque(e.pravik().calques()[0]);
}

QWidget* panneauChoisi()
{
    auto* page = new PanneauGalerie([](pravik::Editeur& e) {
        remplir(e);
        const auto calque = e.pravik().calques()[1];
        e.atelier().setCalqueActif(calque->id());
        e.vue().calques().definirOpaciteCalque(calque, 0.6);
    });
    // A row held by the pointer and dragged up between the first two.
    QWidget* vp = page->panneau().liste().viewport();
    const QPoint depart = page->panneau().liste().rectLigne(4).center();
    const QPoint arrivee(depart.x(), pravik::DelegueCalques::pas);
    for (auto [type, point, boutons] : {std::tuple{QEvent::MouseButtonPress, depart, Qt::LeftButton},
                                        std::tuple{QEvent::MouseMove, arrivee, Qt::LeftButton}}) {
        QMouseEvent e(type, point, vp->mapToGlobal(point), type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
                      boutons, Qt::NoModifier);
        QApplication::sendEvent(vp, &e);
    }
    return colonne({page});
}

QWidget* objetChoisi()
{
    return colonne({new PanneauGalerie([](pravik::Editeur& e) {
        remplir(e);
        e.atelier().setCalqueActif(std::nullopt);
        const QUuid texte = e.pravik().elements.back().id();
        e.vue().edition().definirIdsSelection({texte});
        e.vue().edition().mettreAJourSelection();
    })});
}

QWidget* vide()
{
    return colonne({new PanneauGalerie([](pravik::Editeur&) {})});
}

}  // namespace

std::vector<PagePravik> pagesCalques()
{
    return {
        {"calques-panneau", panneauChoisi},
        {"calques-objet-choisi", objetChoisi},
        {"calques-vide", vide},
    };
}

#include "Pravik/fenetre/FenetreDocument.h"

#include <QAbstractButton>
#include <QCloseEvent>
#include <QFileInfo>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenuBar>
#include <QMessageBox>
#include <QPainter>
#include <QPainterPath>

#include "Pravik/PravikToile/annulation/Annulations.h"
#include "Pravik/panneauCalques/PanneauCalques.h"
#include "Pravik/documents/ChargementDocument.h"
#include "Pravik/documents/DialoguesFichiers.h"
#include "Pravik/documents/DocumentPravik.h"
#include "Pravik/documents/Editeur.h"
#include "Pravik/fenetre/ActionsZone.h"
#include "Pravik/fenetre/BarreHaut.h"
#include "Pravik/fenetre/BarreMenus.h"
#include "Pravik/fenetre/ColonneDroite.h"
#include "Pravik/fenetre/ControleurDocuments.h"
#include "Pravik/PravikToile/vues/Placement.h"
#include "Pravik/feuilles/FeuilleReglageVue.h"
#include "SoclevaUI/focus/FocusRing.h"
#include "SoclevaUI/theme/Surfaces.h"
#include "SoclevaUI/notices/NoticeToast.h"
#include "SoclevaUI/notices/Notices.h"
#include "Pravik/PravikToile/outils/Atelier.h"
#include "Pravik/PravikToile/colonne/ColonneOutil.h"
#include "Pravik/requetes/AccueilOutilDemande.h"
#include "SoclevaVelmora/style/Velmora.h"
#include "SoclevaUI/theme/Appearance.h"
#include "Pravik/PravikToile/toile/ClavierALaToile.h"
#include "Pravik/PravikToile/toile/DefilementToile.h"
#include "Pravik/PravikToile/toile/VueToile.h"
#include "Pravik/PravikToile/vues/PaletteOutils.h"
#include "engine/socle/Parallele.h"

namespace pravik {

namespace {

// The canvas card: the scroll view clipped to a rounded rectangle of radius
// 20, the size badge over its bottom-leading corner.
class Table : public QWidget {
public:
    static constexpr double rayon = 20;

    Table(DefilementToile* defilement, QLabel* badge, QWidget* parent) : QWidget(parent), badge_(badge)
    {
        auto* pile = new QVBoxLayout(this);
        pile->setContentsMargins(0, 0, 0, 0);
        pile->addWidget(defilement);
        // The ring that shows the canvas holding the keyboard follows the card's corners.
        socleva::FocusRing::setCornerRadius(&defilement->toile(), rayon);
        badge_->setParent(this);
        badge_->setAttribute(Qt::WA_TransparentForMouseEvents);
        badge_->raise();
    }

protected:
    void resizeEvent(QResizeEvent*) override
    {
        const QPainterPath coins = socleva::continuousRoundedRect(QRectF(rect()), rayon);
        setMask(QRegion(coins.toFillPolygon().toPolygon()));
        badge_->adjustSize();
        badge_->move(14, height() - 14 - badge_->height());
    }

private:
    QLabel* badge_;
};

QString couleurCss(const socleva::Color& couleur, double opacite = 1)
{
    const QColor c = couleur.resolve();
    return QStringLiteral("rgba(%1, %2, %3, %4)").arg(c.red()).arg(c.green()).arg(c.blue()).arg(c.alphaF() * opacite);
}

// The window's palette is the one its children inherit: the menu bar, the
// zoom menu's text and the scroll areas of the palette and the column must
// read on the page's colour in light and in dark, not on the desktop's
// default palette.
void habiller(QWidget* fenetre)
{
    const auto appliquer = [fenetre] {
        QPalette pal = fenetre->palette();
        for (auto role : {QPalette::Window, QPalette::Base})
            pal.setColor(role, socleva::Velmora::neige().resolve());
        for (auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
            pal.setColor(role, socleva::Velmora::encre().resolve());
        fenetre->setPalette(pal);
    };
    fenetre->setAutoFillBackground(true);
    appliquer();
    QObject::connect(&socleva::Appearance::shared(), &socleva::Appearance::changed, fenetre, appliquer);
}

}  // namespace

FenetreDocument::FenetreDocument(std::unique_ptr<DocumentPravik> document, QWidget* parent)
    : QMainWindow(parent), document_(std::move(document)), annulations_(new Annulations(this))
{
    setAttribute(Qt::WA_DeleteOnClose);
    Editeur& e = editeur();
    e.vue().historique().setAnnulations(annulations_);
    connect(annulations_, &Annulations::change, this, [this] {
        mettreAJourTitre();
        mettreAJourBadge();
    });
    connect(&e.vue(), &VueToile::saisieChangee, this, &FenetreDocument::mettreAJourTitre);

    habiller(this);
    auto* page = new QWidget(this);
    auto* colonne = new QVBoxLayout(page);
    colonne->setContentsMargins(0, 0, 0, 0);
    colonne->setSpacing(0);
    barre_ = new BarreHaut(e, *annulations_, page);
    colonne->addWidget(barre_);
    auto* rangee = new QHBoxLayout;
    rangee->setSpacing(0);
    auto* palette = new PaletteOutils(e.atelier(), page);
    rangee->addWidget(palette);
    colonne_ = creerColonneDroite(page);
    rangee->addWidget(creerTable(), 1);
    rangee->addWidget(colonne_);
    rangee->setContentsMargins(0, 4, 0, 0);
    colonne->addLayout(rangee, 1);
    setCentralWidget(page);
    // The tool letters and the arrows act as soon as the window opens, and
    // after any click on the window's controls.
    e.vue().setFocus();
    new ClavierALaToile(this);
    // The Tab key goes as the eye does: toolbar, palette, sheet, column.
    QWidget::setTabOrder(palette->widget(), &e.vue());

    toast_ = new socleva::NoticeToast(page);
    creerMenus();
    // Other programs may ask for a tool on this window's file.
    new AccueilOutilDemande(*this, *document_);

    connect(&e.atelier(), &Atelier::versionChanged, this, &FenetreDocument::mettreAJourBadge);
    connect(&e.atelier(), &Atelier::feuilleChanged, this, &FenetreDocument::presenterFeuille);
    connect(&enregistrement_, &QFutureWatcher<void>::finished, this, &FenetreDocument::finEnregistrement);

    setMinimumSize(760, 560);
    placerSurEcran(*this, {1200, 820});
    mettreAJourBadge();
    mettreAJourTitre();
    suivreChargement();
}

FenetreDocument::~FenetreDocument()
{
    // The canvas goes with the document, after this window's own members,
    // and its history still says it changed on the way: nothing here is
    // left to hear it.
    annulations_->disconnect(this);
    editeur().vue().disconnect(this);
    // A sheet works on the editor, which goes with the document before the children.
    delete feuille_;
    // A save still writing holds only its snapshot, never the drawing.
    enregistrement_.waitForFinished();
}

Editeur& FenetreDocument::editeur() const
{
    return document_->editeur();
}

QWidget* FenetreDocument::creerTable()
{
    badge_ = new QLabel;
    badge_->setStyleSheet(QStringLiteral("QLabel { color: %1; background: %2; border: 1px solid %3;"
                                         " border-radius: 12px; padding: 5px 12px; font-size: 12px; }")
                              .arg(couleurCss(socleva::Velmora::ardoise()), couleurCss(socleva::Velmora::papier()),
                                   couleurCss(socleva::Velmora::encre(), 0.07)));
    auto* cadre = new QWidget;
    auto* dedans = new QVBoxLayout(cadre);
    dedans->addWidget(new Table(&editeur().defilement(), badge_, cadre));
    // The card's trailing margin gives way to the right column as it comes in.
    const auto marges = [this, dedans] {
        const double ouverture = std::clamp(colonne_->ouverture(), 0.0, 1.0);
        dedans->setContentsMargins(12, 0, colonne_->isHidden() ? 16 : int(std::lround(16 * (1 - ouverture))), 16);
    };
    connect(colonne_, &ColonneDroite::deplacee, cadre, marges);
    marges();
    return cadre;
}

ColonneDroite* FenetreDocument::creerColonneDroite(QWidget* parent)
{
    Atelier& atelier = editeur().atelier();
    moteur::Pravik& pravik = editeur().pravik();
    auto* reglages = new ColonneOutil(atelier, [&pravik] { return pravik.echelle; });
    reglages->definirActionsZone([this] { return new ActionsZone(editeur()); });
    return new ColonneDroite(atelier, reglages,
                             new PanneauCalques(editeur(), atelier), parent);
}

QString FenetreDocument::texteBadge(std::int64_t largeur, std::int64_t hauteur, bool transparent)
{
    return QStringLiteral("%1 × %2 px · %3")
        .arg(largeur)
        .arg(hauteur)
        .arg(transparent ? QStringLiteral("fond transparent") : QStringLiteral("fond blanc"));
}

void FenetreDocument::mettreAJourBadge()
{
    const moteur::Pravik& p = editeur().pravik();
    badge_->setText(texteBadge(p.largeur(), p.hauteur(), p.fond == moteur::Fond::transparent));
    badge_->adjustSize();
    if (badge_->parentWidget())
        badge_->move(14, badge_->parentWidget()->height() - 14 - badge_->height());
}

void FenetreDocument::mettreAJourTitre()
{
    setWindowTitle(document_->nomAffiche() + QStringLiteral("[*]"));
    setWindowModified(modifie());
}

void FenetreDocument::creerMenus()
{
    remplirBarreMenus(menuBar(), this);
}

void FenetreDocument::enregistrer(std::function<void()> ensuite)
{
    if (document_->fichier().isEmpty())
        enregistrerSous(std::move(ensuite));
    else
        enregistrerVers(document_->fichier(), std::move(ensuite));
}

void FenetreDocument::enregistrerSous(std::function<void()> ensuite)
{
    if (auto chemin = demanderOuEnregistrer(this, document_->dossier(), document_->nomAffiche() + QStringLiteral(".pravik")))
        enregistrerVers(*chemin, std::move(ensuite));
}

void FenetreDocument::enregistrerVers(const QString& chemin, std::function<void()> ensuite)
{
    if (enregistrementEnCours())
        return;
    if (chargement_) {
        // A snapshot now would write the drawing without its layers.
        enregistrementDiffere_ = [this, chemin, ensuite = std::move(ensuite)]() mutable {
            enregistrerVers(chemin, std::move(ensuite));
        };
        return;
    }
    editeur().vue().terminerEnCours();  // the stroke being drawn and the text being typed are saved too
    // The snapshot is the only step that reads the live drawing: taken here,
    // the package is made and written on a worker while editing goes on.
    auto instantane = std::make_shared<moteur::Instantane>(document_->instantane());
    auto resultat = std::make_shared<std::optional<moteur::ResultatFichier<moteur::Avertissements>>>();
    enCours_ = {chemin, annulations_->etat(), std::move(ensuite), resultat};
    enregistrement_.setFuture(moteur::enArrierePlan(
        [instantane, resultat, chemin] { resultat->emplace(DocumentPravik::ecrire(*instantane, chemin)); },
        moteur::Attente::utilisateur));
}

void FenetreDocument::finEnregistrement()
{
    Enregistrement fini = std::exchange(enCours_, {});
    const auto& resultat = **fini.resultat;
    if (!resultat) {
        QMessageBox::critical(this, QStringLiteral("Enregistrement impossible"),
                              QStringLiteral("Le document «\u00a0%1\u00a0» n’a pas pu être enregistré.\n\n%2")
                                  .arg(document_->nomAffiche(), resultat.erreur().message));
        emit enregistrementTermine(false);
        return;
    }
    document_->setFichier(fini.chemin);
    etatEnregistre_ = fini.etat;
    mettreAJourTitre();
    ControleurDocuments::partage().noterRecent(fini.chemin);
    for (const QString& avertissement : *resultat)
        socleva::Notices::shared().info(QStringLiteral("Document enregistré"), avertissement);
    emit enregistrementTermine(true);
    if (fini.ensuite)
        fini.ensuite();
}

void FenetreDocument::suivreChargement()
{
    if (!document_->aDecoder())
        return;
    chargement_ = new ChargementDocument(*document_, this);
    // Disabled, the canvas takes no gesture, the panels no click, and the
    // menus' commands and shortcuts do not run: nothing acts on layers not
    // read yet. Closing the window stays possible.
    centralWidget()->setEnabled(false);
    menuBar()->setEnabled(false);
    connect(chargement_, &ChargementDocument::termine, this, &FenetreDocument::finChargement);
    // The window goes, and the failure joins the openings' alert, which
    // waits for no answer.
    connect(chargement_, &ChargementDocument::echoue, this, [this](const QString& message) {
        enregistrementDiffere_ = {};
        close();
        ControleurDocuments::partage().signalerEchec(message);
    });
}

void FenetreDocument::finChargement()
{
    std::exchange(chargement_, nullptr)->deleteLater();
    centralWidget()->setEnabled(true);
    menuBar()->setEnabled(true);
    mettreAJourBadge();
    editeur().vue().setFocus();
    if (auto enregistrer = std::exchange(enregistrementDiffere_, {}))
        enregistrer();
}

void FenetreDocument::revenir()
{
    // Committed now, what is being drawn or typed goes with the other
    // changes given up, not into a question when the window closes.
    editeur().vue().terminerEnCours();
    if (document_->fichier().isEmpty() || !modifie())
        return;
    const auto reponse = QMessageBox::warning(
        this, QStringLiteral("Revenir à la version enregistrée"),
        QStringLiteral("Revenir à la version enregistrée de «\u00a0%1\u00a0»\u00a0? Les modifications seront perdues.")
            .arg(document_->nomAffiche()),
        QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Cancel);
    if (reponse != QMessageBox::Ok)
        return;
    if (ControleurDocuments::partage().relire(document_->fichier(), this)) {
        etatEnregistre_ = annulations_->etat();
        close();
    }
}

FeuilleReglageVue* FenetreDocument::feuille() const { return feuille_; }

bool FenetreDocument::modifie() const
{
    return annulations_->etat() != etatEnregistre_ || editeur().vue().texte().saisieModifiee();
}

void FenetreDocument::presenterFeuille()
{
    const auto reglage = editeur().atelier().feuille();
    // Emptied (or changed) from outside: the sheet shown closes first.
    if (feuille_ && (!reglage || feuille_->reglage() != *reglage))
        std::exchange(feuille_, nullptr)->reject();
    if (!reglage || feuille_)
        return;
    feuille_ = new FeuilleReglageVue(*reglage, editeur(), this);
    // However the sheet closes, the field is emptied, so that the same sheet
    // can be asked for again; the next one is made afresh.
    connect(feuille_, &QDialog::finished, this, [this, vue = feuille_.data()] {
        if (feuille_ == vue) {
            feuille_ = nullptr;
            editeur().atelier().setFeuille(std::nullopt);
        }
        vue->deleteLater();
    });
    feuille_->open();
}

void FenetreDocument::closeEvent(QCloseEvent* evenement)
{
    if (enregistrementEnCours()) {
        evenement->ignore();
        return;
    }
    // The stroke being drawn and the text being typed are part of the
    // document (Ctrl+Q with the button still held): in the drawing before
    // the question, they are saved with the rest, or given up with it.
    editeur().vue().terminerEnCours();
    if (!modifie()) {
        evenement->accept();
        return;
    }
    QMessageBox question(QMessageBox::Warning, QStringLiteral("Pravik"),
                         QStringLiteral("Enregistrer les modifications du document «\u00a0%1\u00a0» avant de le fermer\u00a0?")
                             .arg(document_->nomAffiche()),
                         QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, this);
    question.setInformativeText(QStringLiteral("Sinon, elles seront perdues."));
    // Each answer has its key (Alt and the underlined letter); Return saves,
    // Escape cancels.
    question.button(QMessageBox::Save)->setText(QStringLiteral("&Enregistrer"));
    question.button(QMessageBox::Discard)->setText(QStringLiteral("&Ne pas enregistrer"));
    question.button(QMessageBox::Cancel)->setText(QStringLiteral("Annuler"));
    question.setDefaultButton(QMessageBox::Save);
    switch (question.exec()) {
    case QMessageBox::Discard:
        evenement->accept();
        return;
    case QMessageBox::Save:
        evenement->ignore();
        enregistrer([this] { close(); });
        return;
    default:
        evenement->ignore();
    }
}

void FenetreDocument::resizeEvent(QResizeEvent* evenement)
{
    QMainWindow::resizeEvent(evenement);
    placerToast();
}

void FenetreDocument::placerToast()
{
    QWidget* page = centralWidget();
    toast_->adjustSize();
    toast_->move((page->width() - toast_->width()) / 2, page->height() - 16 - toast_->height());
    toast_->raise();
}

}  // namespace pravik

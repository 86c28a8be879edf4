/*
 * Builds the home window and keeps its size in step with what it shows. The constructor stacks the
 * greeting card, the presets and the custom row in a scrolled page; the first showing then reads
 * the recent documents and the clipboard, adds their tiles and places the window. What the user
 * types becomes a sheet size only through retenir, and a changed message or tile grid is followed
 * by ajusterHauteur, which measures the page again and fixes the window's size. Sheets made and
 * documents opened here end in fermerAccueil.
 */
#include "Pravik/accueil/Accueil.h"

#include "Pravik/accueil/CarteFormat.h"
#include "Pravik/accueil/FormatFeuille.h"
#include "Pravik/accueil/NouvelleFeuille.h"
#include "Pravik/accueil/VignetteRecente.h"
#include "Pravik/assistant/LienAssistant.h"
#include "SoclevaVelmora/boutons/BoutonPilule.h"
#include "SoclevaUI/buttons/Button.h"
#include "SoclevaVelmora/ciel/Ciel.h"
#include "Pravik/documents/DocumentPravik.h"
#include "Pravik/fenetre/BarreMenus.h"
#include "Pravik/fenetre/ControleurDocuments.h"
#include "Pravik/fenetre/FenetreDocument.h"
#include "SoclevaUI/fields/BrumelField.h"
#include "SoclevaUI/hints/Hint.h"
#include "Pravik/PravikToile/colonne/InterrupteurReglage.h"
#include "Pravik/PravikToile/colonne/TexteReglage.h"
#include "SoclevaUI/rows/ButtonRow.h"
#include "SoclevaVelmora/style/Velmora.h"
#include "SoclevaUI/temps/Clock.h"
#include "SoclevaUI/theme/Appearance.h"
#include "SoclevaUI/theme/Surfaces.h"
#include "SoclevaUI/theme/Type.h"
#include "Pravik/PravikToile/vues/Apparition.h"
#include "Pravik/PravikToile/vues/GroupeClavier.h"
#include "Pravik/PravikToile/vues/MascottePalette.h"
#include "Pravik/PravikToile/vues/Placement.h"
#include "Pravik/PravikToile/vues/NombrePixels.h"
#include "Pravik/PravikToile/vues/Theme.h"

#include <QApplication>
#include <QClipboard>
#include <QGraphicsDropShadowEffect>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenuBar>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QWidgetItem>

#include <algorithm>

namespace pravik {

namespace {

constexpr int margeCote = 24;
constexpr int ecartPage = 20;
constexpr int ecartGrille = 10;
// 560 less two margins of 24 leaves 512, the width the grids share out among their columns.
constexpr int largeurContenu = Accueil::largeurFenetre - 2 * margeCote;
constexpr double tailleMascotte = 92;

// Puts a widget that draws past its frame in a layout: the layout sees only
// `cadre`, the widget gets `debord` more on each side.
class PlaceDebordante final : public QWidgetItem {
public:
    PlaceDebordante(QWidget* w, QSize cadre, QMargins debord) : QWidgetItem(w), cadre_(cadre), debord_(debord) {}
    QSize sizeHint() const override { return cadre_; }
    QSize minimumSize() const override { return cadre_; }
    QSize maximumSize() const override { return cadre_; }
    Qt::Orientations expandingDirections() const override { return {}; }
    // Centres the frame in the room given, then grows it by the overflow: in a slot 100 wide, a
    // frame of 92 starts 4 in, and a left overflow of 14 moves the widget's edge to 10 before the
    // slot. The widget may thus lie over its neighbours' room.
    void setGeometry(const QRect& r) override
    {
        const QRect centre(r.x() + (r.width() - cadre_.width()) / 2, r.y() + (r.height() - cadre_.height()) / 2,
                           cadre_.width(), cadre_.height());
        widget()->setGeometry(centre.marginsAdded(debord_));
    }

private:
    QSize cadre_;
    QMargins debord_;
};

// With a parent, the layout becomes that widget's own; with nullptr it stays loose until addLayout
// puts it in another one. Margins are cleared because Qt's defaults depend on the style.
template <typename Disposition> Disposition* disposition(QWidget* parent, int ecart)
{
    auto* d = new Disposition(parent);
    d->setContentsMargins(0, 0, 0, 0);
    d->setSpacing(ecart);
    return d;
}

// A grid of `colonnes` equal columns, 10 points apart both ways.
QGridLayout* grille(QWidget* parent, int colonnes)
{
    auto* cases = new QGridLayout(parent);
    cases->setContentsMargins(0, 0, 0, 0);
    cases->setSpacing(ecartGrille);
    for (int colonne = 0; colonne < colonnes; ++colonne) {
        cases->setColumnStretch(colonne, 1);
        // Three columns get (512 - 20) / 3 = 164 each, four get 482 / 4 = 120, the remainder going
        // to the stretch. The minimum holds for columns without a tile too, so that two recent
        // documents do not spread over the whole row.
        cases->setColumnMinimumWidth(colonne, (largeurContenu - (colonnes - 1) * ecartGrille) / colonnes);
    }
    return cases;
}

// Returns its argument, so that it can be wrapped around a widget within an addWidget call.
QWidget* pointDAppui(QWidget* w)
{
    w->setCursor(Qt::PointingHandCursor);
    return w;
}

// The layout holds the dressed field, while the caller gets the line edit inside it, the one to
// read and to connect.
QLineEdit* champ(const QString& titre, const QString& valeur, QHBoxLayout* ligne, QWidget* parent)
{
    auto* saisie = new QLineEdit(valeur);
    saisie->setAccessibleName(titre);
    saisie->setPlaceholderText(titre);
    auto* habit = new socleva::BrumelField(saisie, parent);
    habit->setFixedWidth(70);
    ligne->addWidget(habit);
    return saisie;
}

// Null when the clipboard holds no image: remplirRecents tests for that before it makes a card.
const QImage imageDuPressePapiers()
{
    return QGuiApplication::clipboard()->image();
}

}  // namespace

Accueil::Accueil(QWidget* parent) : QWidget(parent, Qt::Window)
{
    setObjectName(identifiant);
    setWindowTitle(QStringLiteral("Bienvenue"));
    // Closing deletes the window, through the event loop: a slot that closes it may still finish,
    // but a pointer to it must not be kept afterwards.
    setAttribute(Qt::WA_DeleteOnClose);
    socleva::brumelWindow(this, 13);

    auto* page = new QWidget;
    page_ = new QVBoxLayout(page);
    page_->setContentsMargins(margeCote, 8, margeCote, margeCote);
    page_->setSpacing(ecartPage);
    page_->addWidget(creerCarteAccueil());
    page_->addWidget(creerEnteteTaille());
    page_->addWidget(creerGrilleFormats());
    page_->addWidget(creerLigneSurMesure());
    // On a screen too short for the whole page, the page scrolls under the
    // menu bar: the recent documents at its foot stay within reach.
    defilement_ = new QScrollArea;
    defilement_->setFrameShape(QFrame::NoFrame);
    defilement_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    defilement_->setFocusPolicy(Qt::NoFocus);  // the controls inside are the keyboard's stops
    // The scroll area takes ownership of the page and, not being set to resize it, leaves its size
    // to ajusterHauteur.
    defilement_->setWidget(page);
    auto* fenetre = disposition<QVBoxLayout>(this, 0);
    fenetre->addWidget(defilement_);
    // The program's commands (new, open, quit, the update check) are at hand
    // here too: no other window may be open.
    barre_ = new QMenuBar(this);
    remplirBarreMenus(barre_, this);
    fenetre->setMenuBar(barre_);

    // Whatever document window comes on screen, this window has done its part.
    connect(&ControleurDocuments::partage(), &ControleurDocuments::fenetreMontree, this, &QWidget::close);
    // Hidden only when motion is allowed; the first delayed call in chargerAccueil brings the
    // mascot in. With reduced motion it is there from the start.
    if (!socleva::Appearance::shared().reduceMotion())
        entree_->masquerSurPlace();
    // Comes last, since it reads the page, the scroll area and the menu bar made above. The recent
    // documents are not there yet: the first showing measures again.
    ajusterHauteur();
}

QWidget* Accueil::creerCarteAccueil()
{
    auto* contenu = new QWidget;
    contenu->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    auto* pile = disposition<QVBoxLayout>(contenu, 20);
    pile->setContentsMargins(28, 26, 28, 26);

    // The mascot draws past its frame (its hops, its shadow): it stands in a
    // frame of its own size, its wrapping widget holding the room around it.
    auto* entete = disposition<QHBoxLayout>(nullptr, 22);
    auto* enveloppe = new QWidget(contenu);
    mascotte_ = new MascottePalette(tailleMascotte, joie_, enveloppe);
    auto* ombre = new QGraphicsDropShadowEffect(mascotte_);
    ombre->setColor(QColor::fromRgbF(0.29, 0.09, 0.22, 0.2));
    ombre->setBlurRadius(28);
    ombre->setOffset(0, 10);
    // The widget takes ownership of the effect.
    mascotte_->setGraphicsEffect(ombre);
    // Beyond the mascot's own overflow, the shadow gets 14 on each side and 28 below, none above,
    // as it is moved 10 down. What falls outside the wrapping widget would be cut off.
    const QMargins debord = mascotte_->overflow() + QMargins(14, 0, 14, 28);
    auto* dansEnveloppe = disposition<QVBoxLayout>(enveloppe, 0);
    // Taking the overflow off again leaves margins of 14, 0, 14 and 28, the shadow's share alone.
    dansEnveloppe->setContentsMargins(debord - mascotte_->overflow());
    dansEnveloppe->addItem(mascotte_->layoutItem());
    entree_ = new Apparition(enveloppe, 0.3, Apparition::Ancre::centre);
    // The row counts only the mascot's body, so the titles stand 22 from it and not from the edge
    // of its shadow. addItem does not set a parent as addWidget does; the wrapping widget was
    // given its own when made.
    entete->addItem(new PlaceDebordante(enveloppe, mascotte_->bodyFrame().size().toSize(), debord));

    auto* titres = disposition<QVBoxLayout>(nullptr, 8);
    titres->addWidget(new TexteReglage(QStringLiteral("Que voulez-vous faire\u00a0?"), socleva::Font::serifVelmora(38),
                                       socleva::Velmora::encre(), true));
    titres->addWidget(new TexteReglage(
        QStringLiteral("Peindre, annoter une capture, retoucher une photo. Ctrl+Maj+2 fait une capture à tout "
                       "moment, même l'app fermée."),
        socleva::brumelFont(14, 400), socleva::Velmora::encre().opacity(0.85), true));
    // The stretch gives the titles all the width the mascot leaves, and their text wraps within
    // it.
    entete->addLayout(titres, 1);
    pile->addLayout(entete);

    nouvelleFeuille_ = new socleva::Button(
        socleva::BoutonPilule::pilule(), {QStringLiteral("Nouvelle feuille"), socleva::Icon::symbol(QStringLiteral("paintbrush.pointed"))});
    ouvrir_ = new socleva::Button(socleva::BoutonPilule::piluleBlanche(),
                                  {QStringLiteral("Ouvrir…"), socleva::Icon::symbol(QStringLiteral("photo"))});
    capture_ = new socleva::Button(socleva::BoutonPilule::piluleBlanche(),
                                   {QStringLiteral("Capture"), socleva::Icon::symbol(QStringLiteral("camera"))});
    for (QWidget* b : {nouvelleFeuille_, ouvrir_, capture_})
        pointDAppui(b);
    // The key named in this hint is handled in keyPressEvent: the two must change together.
    socleva::Hint::attach(nouvelleFeuille_, QStringLiteral("Nouvelle feuille"),
                          QStringLiteral("Une feuille de la taille «\u00a0Sur mesure\u00a0» ci-dessous."), QStringLiteral("Entrée"));
    socleva::Hint::attach(capture_, QStringLiteral("Capture"),
                          QStringLiteral("Capturer une zone ou une fenêtre de l'écran, puis l'annoter."),
                          QStringLiteral("Ctrl+Maj+2"));
    connect(nouvelleFeuille_, &QAbstractButton::clicked, this, &Accueil::creerFeuilleSurMesure);
    connect(ouvrir_, &QAbstractButton::clicked, this,
            [this] { ControleurDocuments::partage().ouvrirAvecDialogue(this); });
    // Only asks for the capture. The window stays open here, until a document window is shown and
    // fenetreMontree closes it.
    connect(capture_, &QAbstractButton::clicked, this, [] { lienAssistant::demanderCapture(); });
    pile->addWidget(new socleva::ButtonRow({nouvelleFeuille_, ouvrir_, capture_}));

    return new socleva::EncadreVelmora(Theme::cielPrincipal(), contenu, 0, 28);
}

QWidget* Accueil::creerEnteteTaille()
{
    auto* entete = new QWidget;
    auto* ligne = disposition<QHBoxLayout>(entete, 6);
    ligne->addWidget(new TexteReglage(QStringLiteral("Taille de la feuille"), socleva::Font::sansVelmora(16, 600),
                                      socleva::Velmora::encre()));
    ligne->addStretch(1);
    ligne->addWidget(new TexteReglage(QStringLiteral("Fond transparent"), socleva::brumelFont(13, 400),
                                      socleva::Velmora::ardoise()));
    interrupteur_ = new Interrupteur;
    interrupteur_->setAccessibleName(QStringLiteral("Fond transparent"));
    ligne->addWidget(interrupteur_);
    return entete;
}

QWidget* Accueil::creerGrilleFormats()
{
    auto* formats = new QWidget;
    QGridLayout* cases = grille(formats, 3);
    const double largeurCase = (largeurContenu - 2 * ecartGrille) / 3.0;
    int i = 0;
    for (const FormatFeuille& format : FormatFeuille::formats()) {
        socleva::Button* carte = boutonFormat(format, largeurCase, formats);
        pointDAppui(carte);
        // The preset is copied into the slot, which outlives the loop, whereas the switch is read
        // at the click: its state at that moment counts, not the one it had when the card was
        // made.
        connect(carte, &QAbstractButton::clicked, this, [this, format] {
            creerFeuille(format, transparent());
            fermerAccueil();
        });
        formats_.append(carte);
        // Filled row by row: the fifth card, i = 4, goes to row 1, column 1.
        cases->addWidget(carte, i / 3, i % 3);
        ++i;
    }
    // One stop of the Tab key, moved through with the arrows; Return, like
    // Space, chooses the card marked rather than making the custom sheet.
    new GroupeClavier(formats, QStringLiteral("Taille de la feuille"));
    return formats;
}

QWidget* Accueil::creerLigneSurMesure()
{
    auto* bloc = new QWidget;
    auto* pile = disposition<QVBoxLayout>(bloc, 6);
    auto* ligne = disposition<QHBoxLayout>(nullptr, 8);
    ligne->addWidget(new TexteReglage(QStringLiteral("Sur mesure"), socleva::brumelFont(13, 400), socleva::Velmora::encre()));
    largeur_ = champ(QStringLiteral("Largeur"), ecrirePixels(largeurRetenue_), ligne, bloc);
    ligne->addWidget(new TexteReglage(QStringLiteral("×"), socleva::brumelFont(13, 400), socleva::Velmora::ardoise()));
    hauteur_ = champ(QStringLiteral("Hauteur"), ecrirePixels(hauteurRetenue_), ligne, bloc);
    ligne->addWidget(new TexteReglage(QStringLiteral("px"), socleva::brumelFont(13, 400), socleva::Velmora::ardoise()));
    creer_ = new socleva::Button(std::make_shared<socleva::BoutonPilule>(false, 32), {QStringLiteral("Créer"), {}});
    pointDAppui(creer_);
    connect(creer_, &QAbstractButton::clicked, this, &Accueil::creerFeuilleSurMesure);
    ligne->addWidget(creer_);
    ligne->addStretch(1);
    pile->addLayout(ligne);

    message_ = new TexteReglage({}, socleva::brumelFont(12, 400), socleva::Color::danger(), true);
    message_->setAccessibleName(QStringLiteral("Taille refusée"));
    // Hidden, it takes no room in the layout; dire shows it and has the height measured again.
    message_->hide();
    pile->addWidget(message_);

    // A side is read when the field is left (Return, Tab, a click elsewhere);
    // what the user types next makes the reason shown stale.
    connect(largeur_, &QLineEdit::editingFinished, this, [this] { retenir(Cote::largeur); });
    connect(hauteur_, &QLineEdit::editingFinished, this, [this] { retenir(Cote::hauteur); });
    // textEdited is sent for typing but not for setText: when retenir writes the former value
    // back, the reason it is about to show is not wiped.
    for (QLineEdit* saisie : {largeur_, hauteur_})
        connect(saisie, &QLineEdit::textEdited, this, [this] { dire({}); });
    return bloc;
}

// Works on either side through references to its field and value. A side read without error leaves
// the message alone, so a reason given for the other side stays.
void Accueil::retenir(Cote cote)
{
    const bool largeur = cote == Cote::largeur;
    QLineEdit* saisie = largeur ? largeur_ : hauteur_;
    std::int64_t& retenue = largeur ? largeurRetenue_ : hauteurRetenue_;
    const CoteSaisie lu =
        lireCote(saisie->text(), largeur ? QStringLiteral("La largeur") : QStringLiteral("La hauteur"), retenue);
    // Stored even with an error: lireCote was given the former value to fall back on, and the
    // field is then rewritten from what is stored.
    retenue = lu.valeur;
    if (lu.erreur.isEmpty())
        return;
    saisie->setText(ecrirePixels(retenue));
    dire(lu.erreur);
}

bool Accueil::transparent() const { return interrupteur_->isChecked(); }

// Children come in the order they were made, which is what puts the pasted image's card first. The
// grid is null when there is nothing to show.
QList<VignetteRecente*> Accueil::vignettes() const
{
    return grilleRecents_ ? grilleRecents_->findChildren<VignetteRecente*>(Qt::FindDirectChildrenOnly)
                          : QList<VignetteRecente*>();
}

void Accueil::setVisible(bool visible)
{
    // Sized for what it shows, and placed before its native window is made:
    // the window manager then puts its frame, not its content, at the place
    // chosen.
    if (visible && !std::exchange(charge_, true)) {
        // Must precede the placing: it ends in ajusterHauteur, which fixes the size() passed on
        // below. The flag is already set, so this runs once in the window's life.
        chargerAccueil();
        placerSurEcran(*this, size());
    }
    // Hiding, and any later showing, comes straight here: the lists are not read again and the
    // window is not placed anew.
    QWidget::setVisible(visible);
}

void Accueil::chargerAccueil()
{
    recents_ = ControleurDocuments::partage().recents();
    const QMimeData* contenu = QGuiApplication::clipboard()->mimeData();
    // Only whether there is an image is noted here; the image itself is fetched in remplirRecents.
    imageCollee_ = contenu && contenu->hasImage();

    const bool reduire = socleva::Appearance::shared().reduceMotion();
    socleva::Clock::current().after(0.15, this, [this, reduire] {
        apparu_ = true;
        entree_->montrer(true, socleva::Motion::adapt(socleva::Motion::bouncy(), reduire));
    });
    // Incremented before it is passed: the mascot, built with 0, now gets 1, after the delayed
    // call above has begun to show it.
    socleva::Clock::current().after(0.65, this, [this] { mascotte_->setJoy(++joie_); });
    remplirRecents();
}

void Accueil::remplirRecents()
{
    // Starts over at each call. Deleting the title and the grid takes them out of the page's
    // layout, and the tiles go with the grid, their parent. The pointers are cleared at once
    // because the early return below makes no new ones.
    delete titreRecents_;
    delete grilleRecents_;
    titreRecents_ = nullptr;
    grilleRecents_ = nullptr;
    const QImage collee = imageCollee_ ? imageDuPressePapiers() : QImage();
    if (recents_.isEmpty() && !imageCollee_) {
        ajusterHauteur();
        return;
    }
    titreRecents_ = new TexteReglage(QStringLiteral("Récents"), socleva::Font::sansVelmora(16, 600), socleva::Velmora::encre());
    titreRecents_->setContentsMargins(0, 4, 0, 0);
    grilleRecents_ = new QWidget;
    QGridLayout* cases = grille(grilleRecents_, 4);
    int colonne = 0;
    if (!collee.isNull()) {
        auto* carte = new VignetteRecente(collee, QStringLiteral("Image copiée"), QStringLiteral("Coller"), grilleRecents_);
        socleva::Hint::attach(carte, QStringLiteral("Coller l'image"),
                              QStringLiteral("Une feuille avec l'image copiée, prête à retoucher."));
        // The image is held by the slot, so the click pastes the one on the card even if the
        // clipboard has changed since. QImage shares its pixels, so this does not duplicate them.
        connect(carte, &QAbstractButton::clicked, this, [collee] {
            // The home window closes only if a sheet was made.
            if (creerFeuilleDepuisImage(collee))
                fermerAccueil();
        });
        cases->addWidget(pointDAppui(carte), 0, colonne++);
    }
    // The row holds four: the pasted image's card and three documents, or four documents. With
    // fewer in the list, mid gives those there are.
    for (const QString& chemin : recents_.mid(0, imageCollee_ ? 3 : 4)) {
        auto* tuile = new VignetteRecente(chemin, grilleRecents_);
        socleva::Hint::attach(tuile, nomSansExtension(chemin), QStringLiteral("Rouvrir ce pravik."));
        connect(tuile, &QAbstractButton::clicked, this, [this, chemin] { rouvrirDocument(chemin); });
        cases->addWidget(pointDAppui(tuile), 0, colonne++);
    }
    page_->addWidget(titreRecents_);
    page_->addWidget(grilleRecents_);
    // Added to a page already shown, they would show only once the event loop
    // turns, and be left out of the height measured now.
    titreRecents_->show();
    grilleRecents_->show();
    ajusterHauteur();
}

FenetreDocument* Accueil::creerFeuilleSurMesure()
{
    // Both fields are read here as well, since a click or a key need not take the focus from a
    // field, and what was typed last may not have been read yet.
    retenir(Cote::largeur);
    retenir(Cote::hauteur);
    // The qualified name picks the free function; without it, the name would find this method,
    // which takes no arguments.
    FenetreDocument* fenetre = pravik::creerFeuilleSurMesure(largeurRetenue_, hauteurRetenue_, transparent());
    fermerAccueil();
    return fenetre;
}

FenetreDocument* Accueil::rouvrirDocument(const QString& chemin)
{
    // Holds either the document's window or an error whose message the alert shows.
    auto ouvert = ControleurDocuments::partage().essayerOuvrir(chemin);
    if (ouvert) {
        fermerAccueil();
        return *ouvert;
    }
    auto* alerte = new QMessageBox(QMessageBox::Warning, QStringLiteral("Ouverture impossible"),
                                   ouvert.erreur().message, QMessageBox::NoButton, this);
    alerte->setAttribute(Qt::WA_DeleteOnClose);
    alerte->setInformativeText(QStringLiteral("Vous pouvez le retirer de la liste des documents récents."));
    QPushButton* retirer = alerte->addButton(QStringLiteral("&Retirer des récents"), QMessageBox::DestructiveRole);
    // Return keeps the document, this being the default button, and so does Escape, as it is the
    // only one with the reject role.
    alerte->setDefaultButton(alerte->addButton(QStringLiteral("&Garder"), QMessageBox::RejectRole));
    // Runs after the tile's click is over, since open() does not wait. That matters because
    // remplirRecents deletes the very tile that was clicked; the path is copied for the same
    // reason.
    connect(alerte, &QMessageBox::finished, this, [this, alerte, retirer, chemin] {
        if (alerte->clickedButton() != retirer)
            return;
        ControleurDocuments::partage().oublierRecent(chemin);
        // recents_ is this window's own copy and must be shortened too. It holds the whole list,
        // so when one of four tiles goes, a fifth document takes the free place.
        recents_.removeAll(chemin);
        remplirRecents();
    });
    alerte->open();
    return nullptr;
}

// An empty reason hides the message. The height follows in both cases, as the line comes or goes.
void Accueil::dire(const QString& erreur)
{
    message_->setText(erreur);
    message_->setVisible(!erreur.isEmpty());
    ajusterHauteur();
}

void Accueil::ajusterHauteur()
{
    // A hidden widget lays itself out only once it shows, and a change inside
    // a shown one waits for the event loop: the page is measured with every
    // layout made current, the innermost first.
    const QList<QLayout*> dispositions = defilement_->widget()->findChildren<QLayout*>();
    // findChildren lists a layout before those nested in it, so walking backwards reaches the
    // inner ones first and page_ last.
    std::for_each(dispositions.rbegin(), dispositions.rend(), [](QLayout* d) { d->activate(); });
    // Wrapped text makes the height depend on the width, so it is asked for at the width the page
    // will have.
    const int page = page_->hasHeightForWidth() ? page_->totalHeightForWidth(largeurFenetre)
                                                : page_->totalSizeHint().height();
    defilement_->widget()->resize(largeurFenetre, page);
    const int contenu = barre_->sizeHint().height() + page;
    // A page and menu bar of 724 in a room of 680 give a window of 680 that scrolls; in a room of
    // 900 they give 724 and no bar.
    const int hauteur = std::min(contenu, placeLibre(*this).height());
    // The scroll bar stands beside the page, which keeps its width.
    const bool defile = hauteur < contenu;
    // Set outright rather than as needed, so that the bar is there exactly when the width below
    // counts it.
    defilement_->setVerticalScrollBarPolicy(defile ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    setFixedSize(largeurFenetre + (defile ? defilement_->verticalScrollBar()->sizeHint().width() : 0), hauteur);
    // A window that has grown may pass the screen's edge. Before the first showing this does
    // nothing, as the window is not visible.
    garderSurEcran(*this);
}

void Accueil::keyPressEvent(QKeyEvent* evenement)
{
    // Reached when the focused control has not taken the key. Qt names the main key Return and the
    // keypad's Enter. Returning without the base class leaves the event accepted, so it goes no
    // further.
    if (evenement->key() == Qt::Key_Return || evenement->key() == Qt::Key_Enter) {
        creerFeuilleSurMesure();
        return;
    }
    QWidget::keyPressEvent(evenement);
}

Accueil* Accueil::ouvrir()
{
    Accueil* accueil = nullptr;
    // A closed window can stay in this list until the event loop deletes it; the visibility test
    // passes over it.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* a = qobject_cast<Accueil*>(w); a && a->isVisible())
            accueil = a;
    if (!accueil)
        accueil = new Accueil;
    accueil->show();
    accueil->raise();
    accueil->activateWindow();
    return accueil;
}

void fermerAccueil()
{
    // Without an application object there are no windows to close.
    if (!qApp)
        return;
    // The list is a copy, so closing windows does not disturb the loop. One that is already closed
    // but not yet deleted is left out by isVisible.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName().startsWith(Accueil::identifiant) && w->isVisible())
            w->close();
}

}  // namespace pravik

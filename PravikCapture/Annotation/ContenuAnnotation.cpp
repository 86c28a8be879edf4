/*
 * Lays out the panel as header, canvas and action bar, and turns the window's signals into a
 * status line. Clicks go to the FenetreAnnotation, which reports back by signals; creerMessage()
 * maps these to afficher(), commencer() and terminer(), and each of them ends in montrerEtat(),
 * which alone sets the text and starts the fades. A passing message and the list of work under way
 * are kept apart, so clearing one does not lose the other. creerBarre() has to make premierGroupe_
 * before the methods that add to it run.
 */
#include "PravikCapture/Annotation/ContenuAnnotation.h"

#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainterPath>
#include <QVBoxLayout>

#include "PravikCapture/Annotation/BandeOutils.h"
#include "PravikCapture/Annotation/BoutonFond.h"
#include "PravikCapture/Annotation/FenetreAnnotation.h"
#include "PravikCapture/Annotation/IndicateurOccupe.h"
#include "PravikCapture/Annotation/PoigneeGlisser.h"
#include "PravikCapture/Annotation/RangeeAdaptable.h"
#include "SoclevaVelmora/boutons/BoutonPilule.h"
#include "SoclevaUI/buttons/Button.h"
#include "SoclevaVelmora/ciel/Ciel.h"
#include "SoclevaUI/hints/Hint.h"
#include "Pravik/PravikToile/outils/Atelier.h"
#include "SoclevaVelmora/style/Velmora.h"
#include "SoclevaUI/temps/Clock.h"
#include "SoclevaUI/theme/Appearance.h"
#include "SoclevaUI/theme/Motion.h"
#include "SoclevaUI/theme/Type.h"
#include "Pravik/PravikToile/toile/DefilementToile.h"

namespace capture {

namespace {

const socleva::Ciel& cielAnnotation()
{
    static const socleva::Ciel ciel({0xF9E6D6, 0xF4E2EC, 0xE4E3F8}, 0xF0A07E, 0xE77FB0, 0xFBDDCB, 0x604540);
    return ciel;
}

// The canvas clipped to a rounded rectangle of radius 20.
class CarteToile : public QWidget {
public:
    explicit CarteToile(QWidget* toile)
    {
        auto* pile = new QVBoxLayout(this);
        pile->setContentsMargins(0, 0, 0, 0);
        pile->addWidget(toile);
    }

protected:
    // The mask follows the size, so it is made again at each resize. It is built from a polygon
    // with whole-number points, which makes the corners follow whole pixels.
    void resizeEvent(QResizeEvent*) override
    {
        QPainterPath coins;
        coins.addRoundedRect(QRectF(rect()), 20, 20);
        setMask(QRegion(coins.toFillPolygon().toPolygon()));
    }
};

// The status line: its text on one line where the bar has room for it,
// wrapped where it has not, so that a narrow panel never cuts it. (A wrapping
// label would otherwise ask for about 20 characters a line wherever it is.)
class LigneEtat : public QLabel {
public:
    LigneEtat()
    {
        // Maximum makes the size hint the greatest width: the line never stretches beyond its
        // text, yet it can shrink, and then the word wrap takes over.
        setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Preferred);
        setWordWrap(true);
    }

    // Measured in a box of 2000 without a wrap flag, so a text without line breaks counts as one
    // line however narrow the label is at present.
    QSize sizeHint() const override { return fontMetrics().boundingRect(0, 0, 2000, 2000, alignment(), text()).size(); }
};

// Text in the ink colour, following the appearance.
void encrer(QLabel* texte)
{
    const auto appliquer = [texte] {
        QPalette palette = texte->palette();
        palette.setColor(QPalette::WindowText, socleva::Velmora::encre().resolve());
        texte->setPalette(palette);
    };
    appliquer();
    // The label is the context of the connection, which therefore ends with it; the handler never
    // runs on a deleted label.
    QObject::connect(&socleva::Appearance::shared(), &socleva::Appearance::changed, texte, appliquer);
}

// The white pill of the action bar, made once for every panel.
const socleva::StyleRef& piluleBlanche()
{
    static const socleva::StyleRef blanche = std::make_shared<socleva::BoutonPilule>(false, 36);
    return blanche;
}

// A pill of the action bar with its hover hint.
socleva::Button* pilule(const socleva::StyleRef& style, const char* texte, const char* symbole,
                        const char* titreBulle, const char* detail, const char* raccourci)
{
    // Made without a parent: the layout the pill is added to places it in the widget tree. Its
    // text also becomes the object name, which is the key bouton() searches by. A null `raccourci`
    // gives a hint without a shortcut.
    auto* b = new socleva::Button(style, {QString::fromUtf8(texte), socleva::Icon::symbol(QString::fromLatin1(symbole))});
    b->setObjectName(QString::fromUtf8(texte));
    socleva::Hint::attach(b, QString::fromUtf8(titreBulle), QString::fromUtf8(detail),
                          raccourci ? std::optional<QString>(QString::fromUtf8(raccourci)) : std::nullopt);
    return b;
}

// Describes one button of the second group, so that a button can be added with a table row and no
// further code.
struct Action {
    const char* texte;
    const char* symbole;
    bool plein;
    const char* titreBulle;
    const char* detail;
    const char* raccourci;  // shown in the hint; the panel holds the key itself
    // Connected directly to clicked(), whose bool is dropped because the operation takes no
    // argument.
    void (FenetreAnnotation::*operation)();
};

// creerBarre() walks the rows in order, so their order here is the order of the buttons in the
// bar.
const Action actionsSortie[] = {
    {"Fermer", "xmark", false, "Fermer", "Fermer sans rien garder (la capture reste dans les captures récentes).", "Échap",
     &FenetreAnnotation::fermerSansGarder},
    {"Ouvrir dans Tulza Pravik", "arrow.up.forward.app", false, "Ouvrir dans Tulza Pravik",
     "Continuer dans l'app\u00a0: les annotations restent modifiables.", nullptr,
     &FenetreAnnotation::ouvrirDansPravik},
    {"Enregistrer…", "square.and.arrow.down", false, "Enregistrer", "Enregistrer la capture annotée en PNG.", "Ctrl+S",
     &FenetreAnnotation::enregistrer},
    {"Copier", "doc.on.doc", true, "Copier", "Copie la capture annotée (aplatie) et ferme la fenêtre.", "Ctrl+C",
     &FenetreAnnotation::copierImage},
};

}  // namespace

ContenuAnnotation::ContenuAnnotation(FenetreAnnotation& fenetre, QWidget* parent) : QWidget(parent), fenetre_(fenetre)
{
    auto* pile = new QVBoxLayout(this);
    pile->setContentsMargins(12, 12, 12, 12);
    pile->setSpacing(12);
    pile->addWidget(creerEntete());
    // The only row with a stretch, so the canvas takes the height that the header and the bar
    // leave.
    pile->addWidget(creerToile(), 1);
    pile->addWidget(creerBarre());
    // Connected after creerEntete() has run, because the slot writes to the label made there.
    connect(&fenetre_.atelier(), &pravik::Atelier::versionChanged, this, &ContenuAnnotation::mettreAJourTaille);
}

QString ContenuAnnotation::texteTaille(std::int64_t largeur, std::int64_t hauteur, int masquees)
{
    if (masquees > 0)
        return QStringLiteral("%1 × %2 px · %3 info(s) masquée(s)").arg(largeur).arg(hauteur).arg(masquees);
    return QStringLiteral("%1 × %2 px").arg(largeur).arg(hauteur);
}

// Adds to the running total: 2 items and then 3 more read as 5, and an `n` of 0 leaves the text as
// it was.
void ContenuAnnotation::ajouterMasquees(int n)
{
    masquees_ += n;
    mettreAJourTaille();
}

void ContenuAnnotation::mettreAJourTaille()
{
    taille_->setText(texteTaille(fenetre_.pravik().largeur(), fenetre_.pravik().hauteur(), masquees_));
}

QWidget* ContenuAnnotation::creerEntete()
{
    auto* bloc = new QWidget;
    auto* rangee = new QHBoxLayout(bloc);
    rangee->setContentsMargins(0, 0, 0, 0);
    rangee->setSpacing(12);
    titre_ = new QLabel(fenetre_.titre());
    titre_->setTextFormat(Qt::PlainText);
    titre_->setFont(socleva::Font::serifVelmora(34));
    encrer(titre_);
    taille_ = new QLabel;
    taille_->setFont(socleva::brumelFont(12, 400));
    encrer(taille_);
    // Gives the label its first text; later ones come with each version change of the drawing or a
    // new count of hidden items.
    mettreAJourTaille();
    // Never shortened: a title too long for the card runs under its edge.
    titre_->setMinimumWidth(titre_->sizeHint().width());
    rangee->addWidget(titre_, 0, Qt::AlignBaseline);
    rangee->addWidget(new socleva::PastilleCiel(taille_), 0, Qt::AlignBottom);
    bloc->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);

    bande_ = new BandeOutils(fenetre_.atelier());
    entete_ = new RangeeAdaptable(bloc, bande_, 16, 12, Qt::AlignLeft);
    entete_->setContentsMargins(20, 16, 16, 16);
    return new socleva::EncadreVelmora(cielAnnotation(), entete_, 0, 22);
}

// The canvas view is an object of the window; the card's layout makes it a child of the card.
QWidget* ContenuAnnotation::creerToile() { return new CarteToile(&fenetre_.defilement()); }

QWidget* ContenuAnnotation::creerBarre()
{
    auto* premier = new QWidget;
    premierGroupe_ = new QHBoxLayout(premier);
    premierGroupe_->setContentsMargins(0, 0, 0, 0);
    premierGroupe_->setSpacing(8);
    creerActionsTexte();
    premierGroupe_->addWidget(new BoutonFond(fenetre_));
    auto* epingler = pilule(piluleBlanche(), "Épingler", "pin", "Épingler",
                            "Garde la capture au-dessus de tout, dans une petite fenêtre.", nullptr);
    connect(epingler, &QAbstractButton::clicked, &fenetre_, &FenetreAnnotation::epingler);
    premierGroupe_->addWidget(epingler);
    // Last of the calls that fill the first group, so that the busy sign and the status message
    // come after its buttons.
    creerMessage();

    auto* second = new QWidget;
    auto* rangee = new QHBoxLayout(second);
    rangee->setContentsMargins(0, 0, 0, 0);
    rangee->setSpacing(8);
    FenetreAnnotation* fenetre = &fenetre_;
    rangee->addWidget(new PoigneeGlisser([fenetre] { return fenetre->fichierAGlisser(); }));
    // Taken by the rows with `plein` set, which in the present table is Copier alone; static, so
    // all panels share it.
    static const socleva::StyleRef pleine = std::make_shared<socleva::BoutonPilule>(true, 36);
    for (const Action& a : actionsSortie) {
        auto* b = pilule(a.plein ? pleine : piluleBlanche(), a.texte, a.symbole, a.titreBulle, a.detail, a.raccourci);
        connect(b, &QAbstractButton::clicked, fenetre, a.operation);
        rangee->addWidget(b);
    }
    second->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);

    barre_ = new RangeeAdaptable(premier, second, 24, 8, Qt::AlignRight);
    barre_->setContentsMargins(4, 0, 4, 2);
    return barre_;
}

// `texte` must be the object name of a button inside this widget, such as "Copier" or "Sur un
// fond": the search result is dereferenced without a test. The name is the fixed one given at
// creation, not the label of the moment.
QAbstractButton& ContenuAnnotation::bouton(const QString& texte) const
{
    return *findChild<QAbstractButton*>(texte);
}

// Adds to premierGroupe_, which must exist by now. The outcome of both actions comes back through
// the signals that creerMessage() connects, such as infosMasquees and texteCopie.
void ContenuAnnotation::creerActionsTexte()
{
    auto* masquer = pilule(piluleBlanche(), "Masquer les infos", "eye.slash", "Masquer les infos",
                           "Floute les e-mails, numéros de téléphone et de carte trouvés dans la capture.", nullptr);
    auto* copier = pilule(piluleBlanche(), "Copier le texte", "text.viewfinder", "Copier le texte",
                          "Copie le texte lu dans la capture, pour le coller ailleurs.", nullptr);
    connect(masquer, &QAbstractButton::clicked, &fenetre_, &FenetreAnnotation::masquerInfos);
    connect(copier, &QAbstractButton::clicked, &fenetre_, &FenetreAnnotation::copierTexte);
    premierGroupe_->addWidget(masquer);
    premierGroupe_->addWidget(copier);
}

void ContenuAnnotation::creerMessage()
{
    ligneMessage_ = new LigneEtat;
    ligneMessage_->setTextFormat(Qt::PlainText);
    ligneMessage_->setFont(socleva::brumelFont(13, 400));
    // Applied now and again at each change of appearance, since a palette keeps the colour it was
    // given and would not follow by itself.
    const auto teinter = [this] {
        QPalette palette = ligneMessage_->palette();
        palette.setColor(QPalette::WindowText, socleva::Velmora::ardoise().resolve());
        ligneMessage_->setPalette(palette);
    };
    teinter();
    connect(&socleva::Appearance::shared(), &socleva::Appearance::changed, ligneMessage_, teinter);
    auto* opacite = new QGraphicsOpacityEffect(ligneMessage_);
    ligneMessage_->setGraphicsEffect(opacite);
    // The transition holds the number and the effect draws it, so each new value is passed on to
    // the effect. It starts at 0, as the line starts hidden.
    fondu_ = new socleva::Transition(0.0, ligneMessage_);
    connect(fondu_, &QVariantAnimation::valueChanged, opacite, [this, opacite] {
        opacite->setOpacity(fondu_->valueOr(0.0).toDouble());
    });
    // Reached at the end of a fade in either direction. The line is hidden only if there is still
    // nothing to say, so a text that came during a fade-out keeps it on screen.
    connect(fondu_, &socleva::Transition::arrived, ligneMessage_, [this] {
        if (!message())
            ligneMessage_->hide();
    });
    ligneMessage_->hide();
    indicateur_ = new IndicateurOccupe;
    indicateur_->hide();
    premierGroupe_->addWidget(indicateur_);
    premierGroupe_->addWidget(ligneMessage_);

    connect(&fenetre_, &FenetreAnnotation::lectureChangee, this, [this](bool enCours) {
        if (enCours)
            commencer(Travail::lecture, QStringLiteral("Lecture du texte…"));
        else
            terminer(Travail::lecture);
    });
    // A second request during a reading only changes the wording: commencer() replaces the entry
    // for the same work, so a single terminer() still ends it.
    connect(&fenetre_, &FenetreAnnotation::lectureDejaEnCours, this, [this] {
        commencer(Travail::lecture, QStringLiteral("Lecture du texte en cours, patientez…"));
    });
    connect(&fenetre_, &FenetreAnnotation::remiseChangee, this, [this](bool enCours) {
        if (enCours)
            commencer(Travail::remise, QStringLiteral("Ouverture dans Tulza Pravik…"));
        else
            terminer(Travail::remise);
    });
    connect(&fenetre_, &FenetreAnnotation::remiseDejaEnCours, this, [this] {
        commencer(Travail::remise, QStringLiteral("Ouverture dans Tulza Pravik en cours, patientez…"));
    });
    connect(&fenetre_, &FenetreAnnotation::remiseDepassee, this, [this] {
        afficher(QStringLiteral("Ouverte dans Tulza Pravik sans les derniers changements"));
    });
    // A result of 0 is reported too, so that the user learns the search ended; the total then
    // stays the same.
    connect(&fenetre_, &FenetreAnnotation::infosMasquees, this, [this](int n) {
        ajouterMasquees(n);
        afficher(n == 0 ? QStringLiteral("Aucune info à masquer trouvée")
                 : n == 1 ? QStringLiteral("1 info masquée")
                          : QStringLiteral("%1 infos masquées").arg(n));
    });
    connect(&fenetre_, &FenetreAnnotation::texteCopie, this, [this](bool trouve) {
        afficher(trouve ? QStringLiteral("Texte copié") : QStringLiteral("Aucun texte trouvé"));
    });
    connect(&fenetre_, &FenetreAnnotation::lectureAbandonnee, this, [this] {
        afficher(QStringLiteral("La capture a changé pendant la lecture\u00a0: rien n'a été masqué"));
    });
}

// With messages at 0 s and 2 s, the clearing set by the first falls at 3 s and removes the second
// after one second; the second's own clearing at 5 s then finds nothing left, unless another
// message has come.
void ContenuAnnotation::afficher(const QString& texte)
{
    message_ = texte;
    montrerEtat();
    socleva::Clock::current().after(3, this, [this] { effacerMessage(); });
}

// Leaves the list of work alone, so montrerEtat() either returns to the status of the work started
// last or fades the line out.
void ContenuAnnotation::effacerMessage()
{
    message_.reset();
    montrerEtat();
}

void ContenuAnnotation::commencer(Travail travail, const QString& texte)
{
    // Dropping an earlier entry first keeps one entry for each kind of work and moves a restarted
    // one to the end, where message() looks.
    std::erase_if(travaux_, [travail](const auto& t) { return t.first == travail; });
    travaux_.emplace_back(travail, texte);
    // The work's status replaces an earlier message at once.
    message_.reset();
    montrerEtat();
}

// With a reading started first and a hand-off second, ending the hand-off brings the reading's
// text back. Ending work that is not in the list removes nothing, and a passing message stays
// until it is cleared.
void ContenuAnnotation::terminer(Travail travail)
{
    std::erase_if(travaux_, [travail](const auto& t) { return t.first == travail; });
    montrerEtat();
}

std::optional<QString> ContenuAnnotation::message() const
{
    // A passing message goes before any work; with neither, the empty optional itself is returned
    // and means that the line should go.
    if (message_ || travaux_.empty())
        return message_;
    return travaux_.back().second;
}

void ContenuAnnotation::montrerEtat()
{
    // Depends on the work alone, so the sign stays on while a passing message covers the text of
    // the work.
    indicateur_->setVisible(!travaux_.empty());
    const std::optional<QString> texte = message();
    if (!texte) {
        // The old text stays in place while it fades; hiding the line is left to the handler of
        // `arrived`, as doing it here would cut the fade short.
        fondu_->animateTo(0.0, socleva::Animation::easeOut(0.3));
        return;
    }
    ligneMessage_->setText(*texte);
    // Shown before the fade starts, since the line is hidden after a completed fade-out and at the
    // beginning.
    ligneMessage_->show();
    const bool reduire = socleva::Appearance::shared().reduceMotion();
    fondu_->animateTo(1.0, socleva::Motion::adapt(socleva::Motion::snappy(), reduire));
}

}  // namespace capture

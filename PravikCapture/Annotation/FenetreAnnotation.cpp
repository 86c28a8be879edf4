/*
 * Builds the annotation panel around a captured image and decides when it may close. The
 * constructor links the drawing, the tool settings, the canvas and the panel's own undo history,
 * which also answers whether there is anything to lose. Every close passes through closeEvent: it
 * accepts at once when fermetureVoulue_ is set or nothing can be undone, and otherwise refuses and
 * opens a question. Agreeing to that question sets the flag and closes again.
 */
#include "PravikCapture/Annotation/FenetreAnnotation.h"

#include <QAction>
#include <algorithm>
#include <QCloseEvent>
#include <QDateTime>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLocale>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QVBoxLayout>

#include "PravikCapture/Annotation/ContenuAnnotation.h"
#include "Pravik/PravikToile/outils/Nuancier.h"
#include "SoclevaVelmora/style/Velmora.h"
#include "SoclevaUI/theme/Surfaces.h"
#include "Pravik/PravikToile/toile/ClavierALaToile.h"
#include "Pravik/PravikToile/toile/DefilementToile.h"
#include "Pravik/PravikToile/toile/VueToile.h"
#include "Pravik/PravikToile/vues/Placement.h"

namespace capture {

using pravik::Outil;

FenetreAnnotation::FenetreAnnotation(const QImage& image, const QString& titre, double echelle)
    : QWidget(nullptr, Qt::Window | Qt::WindowStaysOnTopHint),
      titre_(titre.isEmpty() ? QStringLiteral("Zone de l'écran") : titre), ecran_(image),
      pravik_(std::make_unique<moteur::Pravik>(image, echelle)), atelier_(new pravik::Atelier(this)),
      annulationsPropres_(new pravik::Annulations(this))
{
    // A capture is annotated on white, whatever transparency it has.
    pravik_->fond = moteur::Fond::blanc;

    // Settings for annotating, sized for the captured display.
    atelier_->setOutil(Outil::fleche);
    atelier_->setCouleur(pravik::nuancier()[2]);
    // Sizes are in image pixels, so they grow with the display's scale: at scale 2 the line is 7
    // pixels thick and still looks 3.5 points wide.
    atelier_->setEpaisseur(3.5 * echelle);
    atelier_->setTaillePolice(16 * echelle);
    atelier_->setTaillePinceau(4 * echelle);
    atelier_->setPlein(false);
    atelier_->setBulle(true);

    // The canvas keeps references to the drawing and the settings, so both exist before it. It
    // gets the panel's history before any change can be recorded elsewhere.
    vue_ = new pravik::VueToile(*pravik_, *atelier_);
    vue_->historique().setAnnulations(annulationsPropres_);
    defilement_ = new pravik::DefilementToile(*vue_, socleva::Velmora::nuage());

    setWindowTitle(QStringLiteral("Capture"));
    setMinimumSize(760, 500);
    socleva::brumelWindow(this, 13);
    // The content receives the whole panel, so what the accessors return, canvas and scroll area
    // included, is made first.
    contenu_ = new ContenuAnnotation(*this);
    auto* pile = new QVBoxLayout(this);
    pile->setContentsMargins(0, 0, 0, 0);
    pile->addWidget(contenu_);
    new pravik::ClavierALaToile(this);

    pravik::placerSurEcran(*this, tailleContenu(QSizeF(image.width(), image.height()) / echelle, zoneVisible()).toSize());

    // This panel's own history: the usual keys undo and redo here only.
    addAction(annulationsPropres_->creerActionAnnuler(this));
    addAction(annulationsPropres_->creerActionRetablir(this));
    // Undoing and redoing are counted too if they emit `change`: the number marks a state passed,
    // not how many annotations exist.
    connect(annulationsPropres_, &pravik::Annulations::change, this, [this] { ++changements_; });
    // Ctrl+C copies the capture even while a text is typed on it: the
    // canvas's field would keep the key for itself, so the panel takes it
    // back from every field the canvas opens.
    vue_->installEventFilter(this);
    connect(new QShortcut(QKeySequence::Copy, this), &QShortcut::activated, this, &FenetreAnnotation::copierImage);
    connect(new QShortcut(QKeySequence::Save, this), &QShortcut::activated, this, &FenetreAnnotation::enregistrer);
}

void FenetreAnnotation::keyPressEvent(QKeyEvent* evenement)
{
    // Escape reaches the panel only when nothing inside wanted it: the canvas
    // first drops a gesture in progress, then the chosen objects.
    if (evenement->key() == Qt::Key_Escape && evenement->modifiers() == Qt::NoModifier) {
        fermerSansGarder();
        return;
    }
    QWidget::keyPressEvent(evenement);
}

// Works in two stages: the canvas is watched for new child widgets, then each such child for the
// copy keys. Qt sends ShortcutOverride before it tries shortcuts; returning true hides it from the
// field, and leaving it ignored lets the shortcut fire. Only direct children added after the
// constructor installed the filter are covered.
bool FenetreAnnotation::eventFilter(QObject* objet, QEvent* evenement)
{
    if (objet == vue_ && evenement->type() == QEvent::ChildAdded) {
        QObject* enfant = static_cast<QChildEvent*>(evenement)->child();
        if (enfant->isWidgetType())
            enfant->installEventFilter(this);
    } else if (objet != vue_ && evenement->type() == QEvent::ShortcutOverride &&
               static_cast<QKeyEvent*>(evenement)->matches(QKeySequence::Copy)) {
        evenement->ignore();  // on to the panel's shortcut
        return true;
    }
    return QWidget::eventFilter(objet, evenement);
}

// pravik_ is freed as soon as this body ends, while child widgets would be deleted later, in the
// base destructor, and would outlive the drawing.
FenetreAnnotation::~FenetreAnnotation()
{
    // The canvas and the views refer to the drawing and the settings: they go first.
    delete contenu_;
}

// Both sides of `taillePoints` are divisors and must be above zero. For 1000 × 600 points on 1440
// × 900, a = 1.152 and b = 590 / 600, about 0.983, so the height decides: the result is about 1031
// × 800. A 100 × 100 picture keeps f = 1 and gets the floor, 760 × 500.
QSizeF FenetreAnnotation::tailleContenu(QSizeF taillePoints, const QRectF& visible)
{
    const double w = taillePoints.width();
    const double h = taillePoints.height();
    const double a = 0.8 * visible.width() / w;
    const double b = (0.8 * visible.height() - 130) / h;
    const double f = std::min(b, std::min(a, 1.0));
    return {std::max(f * w + 48, 760.0), std::max(f * h + 210, 500.0)};
}

QRectF FenetreAnnotation::zoneVisible()
{
    if (const QScreen* ecran = QGuiApplication::primaryScreen())
        return ecran->availableGeometry();
    return {0, 0, 1440, 900};
}

QString FenetreAnnotation::nomDeCapture()
{
    // The quotes make "à" literal text in the format. Two calls within the same second give the
    // same name.
    const QString date = QLocale().toString(QDateTime::currentDateTime(), QStringLiteral("yyyy-MM-dd 'à' HH.mm.ss"));
    return QStringLiteral("Capture du %1").arg(date);
}

bool FenetreAnnotation::annotationsNonGardees() const { return annulationsPropres_->peutAnnuler(); }

void FenetreAnnotation::fermerSansGarder() { close(); }

void FenetreAnnotation::fermerApresSortie()
{
    // Set before close(), which calls closeEvent synchronously.
    fermetureVoulue_ = true;
    close();
}

void FenetreAnnotation::closeEvent(QCloseEvent* evenement)
{
    // Must come before the test below, so that the label can enter the history and be counted.
    if (!fermetureVoulue_)
        vue_->texte().terminerEdition();  // a label being typed is an annotation too
    if (fermetureVoulue_ || !annotationsNonGardees()) {
        fermetureVoulue_ = true;
        evenement->accept();
        return;
    }
    evenement->ignore();
    demanderAbandon();
}

void FenetreAnnotation::demanderAbandon()
{
    // Asking to close again while the question is open adds no second one. The box deletes itself
    // once closed, so a later attempt asks anew.
    if (findChild<QMessageBox*>(QStringLiteral("abandon")))
        return;
    auto* question = new QMessageBox(QMessageBox::Question, QStringLiteral("Capture"),
                                     QStringLiteral("Fermer sans garder les annotations\u00a0?"), QMessageBox::NoButton, this);
    question->setObjectName(QStringLiteral("abandon"));
    question->setAttribute(Qt::WA_DeleteOnClose);
    question->setInformativeText(QStringLiteral("La capture reste dans les captures récentes, sans les annotations."));
    QPushButton* fermer = question->addButton(QStringLiteral("Fermer"), QMessageBox::DestructiveRole);
    // Enter falls on "Annuler", so a hasty key press keeps the annotations.
    question->setDefaultButton(question->addButton(QStringLiteral("Annuler"), QMessageBox::RejectRole));
    // Queued, so the click is fully handled by the box before the panel, its parent, closes.
    connect(fermer, &QPushButton::clicked, this, &FenetreAnnotation::fermerApresSortie, Qt::QueuedConnection);
    question->open();
}

void FenetreAnnotation::signalerEchec(const QString& message)
{
    auto* alerte = new QMessageBox(QMessageBox::Warning, QStringLiteral("Capture"), message, QMessageBox::Ok, this);
    alerte->setObjectName(QStringLiteral("echec"));
    alerte->setAttribute(Qt::WA_DeleteOnClose);
    // open() returns at once: the caller does not wait for an answer, and the panel stays open
    // behind the message.
    alerte->open();
}

}  // namespace capture

/*
 * Builds the canvas of one document and carries out the operations that take the drawing as a
 * whole. Export, printing and the copying and pasting of images begin by calling terminerEnCours()
 * on the canvas, so that input still open there is settled before the drawing is read or added to.
 * The dialogs and alerts take their parent from the window the scroll view sits in, or from the
 * caller. A background change goes through the canvas's history and then refreshes what is
 * displayed.
 */
#include "Pravik/documents/Editeur.h"

#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <QFileDialog>
#include <QMessageBox>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QRegularExpression>

#include "Pravik/documents/DialoguesFichiers.h"
#include "Pravik/documents/Export.h"
#include "Pravik/PravikToile/outils/Atelier.h"
#include "SoclevaVelmora/style/Velmora.h"
#include "Pravik/PravikToile/toile/DefilementToile.h"
#include "Pravik/PravikToile/toile/VueToile.h"

namespace pravik {

Editeur::Editeur(moteur::Pravik& pravik) : pravik_(pravik), atelier_(std::make_unique<Atelier>())
{
    // Both sizes grow with the drawing's scale: with echelle at 2, the thickness is 12 and the
    // type size 64.
    atelier_->setEpaisseur(pravik.echelle * 6);
    atelier_->setTaillePolice(pravik.echelle * 32);
    // The order is fixed: the canvas is built from the tool settings, and the scroll view from the
    // canvas.
    vue_ = std::make_unique<VueToile>(pravik, *atelier_);
    defilement_ = std::make_unique<DefilementToile>(*vue_, socleva::Velmora::nuage());
}

// The scroll view holds the canvas as a child widget while the editor owns
// both: the canvas leaves it first, so that each is freed once.
Editeur::~Editeur()
{
    // Members are destroyed in the reverse of their declaration, so defilement_ goes before vue_,
    // and a QWidget deletes the children it still has.
    vue_->setParent(nullptr);
}

// QWidget::window() gives the widget itself when it has no parent window. That case becomes null
// here, so callers must accept null; a dialog then simply has no parent.
QWidget* Editeur::fenetre() const
{
    return defilement_->window() != defilement_.get() ? defilement_->window() : nullptr;
}

QString Editeur::nomExportPropose(const QWidget* fenetre)
{
    QString titre = fenetre ? fenetre->windowTitle() : QString();
    // "[*]" is Qt's placeholder for the modified mark, and windowTitle() returns it as is.
    // "Plan[*]" proposes "Plan.png"; a title holding nothing else falls back to "Pravik.png".
    titre.remove(QStringLiteral("[*]"));
    return (titre.isEmpty() ? QStringLiteral("Pravik") : titre) + QStringLiteral(".png");
}

void Editeur::exporter(QWidget* fenetre)
{
    vue_->terminerEnCours();
    QFileDialog dialogue(fenetre, QStringLiteral("Exporter"));
    preparerDialogue(dialogue);
    dialogue.setAcceptMode(QFileDialog::AcceptSave);
    dialogue.setNameFilters({QStringLiteral("PNG (*.png)"), QStringLiteral("JPEG (*.jpg *.jpeg)"),
                             QStringLiteral("HEIC (*.heic)"), QStringLiteral("TIFF (*.tiff *.tif)"),
                             QStringLiteral("PDF (*.pdf)")});
    // A name typed without extension takes that of the format chosen, which
    // the bytes written follow.
    const auto suffixe = [](const QString& filtre) {
        // Takes the first pattern of the filter only: "JPEG (*.jpg *.jpeg)" gives "jpg".
        static const QRegularExpression premiere(QStringLiteral("\\*\\.(\\w+)"));
        return premiere.match(filtre).captured(1);
    };
    // filterSelected comes only when the user picks a filter, so the suffix of the initial one is
    // set by hand.
    dialogue.setDefaultSuffix(suffixe(dialogue.selectedNameFilter()));
    QObject::connect(&dialogue, &QFileDialog::filterSelected, &dialogue,
            [&dialogue, suffixe](const QString& filtre) { dialogue.setDefaultSuffix(suffixe(filtre)); });
    dialogue.setDirectory(dossierDeDepart(dossierDocument_));
    dialogue.selectFile(nomExportPropose(fenetre));
    // The format follows the extension of the path returned, not the filter: "a.pdf" typed under
    // the PNG filter is written as a PDF.
    if (dialogue.exec() == QDialog::Accepted && !dialogue.selectedFiles().isEmpty())
        ecrireExport(dialogue.selectedFiles().constFirst());
}

bool Editeur::ecrireExport(const QString& chemin)
{
    vue_->terminerEnCours();
    // The namespace is spelled out to reach the free function of Export.h; the bare name would
    // find this method instead.
    auto ecrit = pravik::ecrireExport(pravik_, chemin);
    if (!ecrit)
        QMessageBox::critical(fenetre(), QStringLiteral("Exportation impossible"), ecrit.erreur().message);
    return bool(ecrit);
}

void Editeur::imprimer()
{
    vue_->terminerEnCours();
    // Flattened before the dialog opens, because the page orientation is set from the image's
    // proportions. A square image gets portrait.
    const QImage image = pravik_.aplatir();
    QPrinter imprimante(QPrinter::HighResolution);
    imprimante.setPageOrientation(image.height() < image.width() ? QPageLayout::Landscape : QPageLayout::Portrait);
    QWidget* f = fenetre();
    imprimante.setDocName(f && !f->windowTitle().isEmpty() ? f->windowTitle().remove(QStringLiteral("[*]"))
                                                           : QStringLiteral("Pravik"));
    QPrintDialog dialogue(&imprimante, f);
    if (dialogue.exec() != QDialog::Accepted)
        return;
    // Fitted to the printable area, up or down, and centred.
    const QRectF page = imprimante.pageLayout().paintRectPixels(imprimante.resolution());
    // The smaller ratio keeps the whole image on the page. For a 4000 x 6000 page and a 2000 x
    // 1000 image it is min(2, 6) = 2: the image is drawn 4000 x 2000, with 2000 left above and
    // below.
    const double facteur = std::min(page.width() / image.width(), page.height() / image.height());
    const QSizeF taille(image.width() * facteur, image.height() * facteur);
    QPainter peintre(&imprimante);
    peintre.setRenderHint(QPainter::SmoothPixmapTransform);
    // The painter's origin is already the corner of the printable area, so only the size of `page`
    // counts here, not its position.
    peintre.drawImage(QRectF(QPointF((page.width() - taille.width()) / 2, (page.height() - taille.height()) / 2),
                             taille),
                      image);
}

void Editeur::copierImage()
{
    vue_->terminerEnCours();
    ImagesToile::copierImage(pravik_.aplatir());
}

bool Editeur::collerImages()
{
    // The text being typed and the images pasted together are one step.
    const GroupeAnnulation collage(vue_->historique().annulations());
    // Must come after the group is opened, or the text would become a step of its own.
    vue_->terminerEnCours();
    const QMimeData* donnees = QApplication::clipboard()->mimeData();
    if (!donnees)
        return false;
    const auto images = ImagesToile::lireImages(*donnees);
    for (const QImage& image : images)
        vue_->images().insererImage(image, std::nullopt);
    return !images.empty();
}

void Editeur::definirFond(moteur::Fond fond)
{
    // Returning here keeps an unchanged background from adding an empty step to the history.
    if (fond == pravik_.fond)
        return;
    const moteur::Fond ancien = std::exchange(pravik_.fond, fond);
    // Undoing runs this same method with the old value, which records the opposite step in its
    // turn and refreshes the canvas the same way. Without an undo history the change is still
    // made.
    if (Annulations* annulations = vue_->historique().annulations()) {
        annulations->enregistrer(this, [this, ancien] { definirFond(ancien); });
        annulations->setNomAction(QStringLiteral("Fond"));
    }
    // The refreshes come after pravik_.fond has its new value.
    vue_->objets().mettreAJourPapier();
    vue_->objets().rafraichirEffets();
    vue_->historique().appelerSurModification();
}

}  // namespace pravik

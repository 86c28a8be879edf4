// The ways an annotated capture leaves its panel: the clipboard, a PNG file
// saved where the user says, a PNG file dragged out, a package handed to the
// drawing program, and a pin above every window. Raster outputs give the whole flattened drawing in
// sRGB, the space the rest of the desktop assumes for untagged pixels, so that
// a capture pasted or dropped anywhere shows the colours the screen showed,
// and holds the very pixels the screen showed wherever nothing was drawn.
#include <QApplication>
#include <QClipboard>
#include <QColorSpace>
#include <QFileDialog>
#include <QMimeData>
#include <QUuid>

#include "PravikCapture/Annotation/DossierCaptures.h"
#include "PravikCapture/Annotation/Epingle.h"
#include "PravikCapture/Annotation/FenetreAnnotation.h"
#include "PravikCapture/Annotation/RemisePravik.h"
#include "Pravik/documents/DialoguesFichiers.h"
#include "engine/fichiers/CodecImage.h"
#include "engine/raster/Raster.h"
#include "Pravik/PravikToile/toile/VueToile.h"

namespace capture {

namespace {

// Gives `sortie`, the flattened drawing `aplatie` converted to sRGB, the
// screen's own pixels back wherever `aplatie` still shows them as the capture
// brought them into the drawing, the capture's top left corner at `coin`.
// Elsewhere something was drawn, and the conversion stands.
void remettreLEcran(QImage& sortie, const QImage& aplatie, const QImage& ecran, QPoint coin)
{
    const QImage apporte = moteur::imageMoteur(ecran);
    const QImage propre = ecran.convertToFormat(sortie.format());
    const QRect zone = QRect(coin, ecran.size()).intersected(sortie.rect());
    for (int y = zone.top(); y <= zone.bottom(); ++y) {
        const auto* montre = reinterpret_cast<const QRgb*>(aplatie.constScanLine(y));
        const auto* avant = reinterpret_cast<const QRgb*>(apporte.constScanLine(y - coin.y()));
        const auto* pixels = reinterpret_cast<const QRgb*>(propre.constScanLine(y - coin.y()));
        auto* ligne = reinterpret_cast<QRgb*>(sortie.scanLine(y));
        for (int x = zone.left(); x <= zone.right(); ++x)
            if (montre[x] == avant[x - coin.x()])
                ligne[x] = pixels[x - coin.x()];
    }
}

}  // namespace

QImage FenetreAnnotation::imageFinale() const
{
    vue_->texte().terminerEdition();  // a text being typed belongs in what leaves
    const QImage aplatie = pravik_->aplatir();
    QImage sortie = aplatie.convertedToColorSpace(QColorSpace(QColorSpace::SRgb));
    // A background grows the sheet by its margin on every side.
    const int marge = aUnFond(*pravik_) ? int(margeDeFond(pravik_->echelle)) : 0;
    remettreLEcran(sortie, aplatie, ecran_, QPoint(marge, marge));
    return sortie;
}

void FenetreAnnotation::copierImage()
{
    const QImage image = imageFinale();
    auto png = moteur::CodecImage::png(image);
    auto* donnees = new QMimeData;
    // Programs that ask for PNG get these bytes as they are; the others get
    // the image in their own format, converted by Qt.
    if (png)
        donnees->setData(moteur::typesImage::png, *png);
    donnees->setImageData(image);
    QApplication::clipboard()->setMimeData(donnees);
    fermerApresSortie();
}

void FenetreAnnotation::epingler()
{
    Epingle::epingler(imageFinale(), pravik_->echelle);
    fermerApresSortie();
}

void FenetreAnnotation::enregistrer()
{
    // What is saved is the drawing now: the dialog keeps the panel from changing meanwhile.
    const QImage image = imageFinale();
    auto* dialogue = new QFileDialog(this, QStringLiteral("Enregistrer la capture"), pravik::dossierDeDepart({}));
    dialogue->setAttribute(Qt::WA_DeleteOnClose);
    pravik::preparerDialogue(*dialogue);
    dialogue->setAcceptMode(QFileDialog::AcceptSave);
    dialogue->setNameFilter(QStringLiteral("Image PNG (*.png)"));
    dialogue->setDefaultSuffix(QStringLiteral("png"));
    dialogue->selectFile(nomDeCapture() + QStringLiteral(".png"));
    connect(dialogue, &QFileDialog::fileSelected, this, [this, image](const QString& chemin) {
        auto png = moteur::CodecImage::png(image);
        auto ecrit = png ? moteur::Enveloppe::fichier(*png).ecrire(chemin)
                         : moteur::ResultatFichier<moteur::Avertissements>(png.erreur());
        if (!ecrit) {
            signalerEchec(QStringLiteral("La capture n’a pas été enregistrée. %1").arg(ecrit.erreur().message));
            return;
        }
        fermerApresSortie();
    });
    dialogue->open();
}

std::optional<QString> FenetreAnnotation::fichierAGlisser()
{
    auto png = moteur::CodecImage::png(imageFinale());
    if (!png)
        return std::nullopt;
    auto chemin = dossierCaptures::ecrireFichier(nomDeCapture(), QStringLiteral("png"), *png);
    if (!chemin)
        return std::nullopt;
    return *chemin;
}

void FenetreAnnotation::ouvrirDansPravik()
{
    if (remise_) {
        emit remiseDejaEnCours();  // the program has not answered the last request yet
        return;
    }
    vue_->texte().terminerEdition();
    // One token per state of the drawing: sent again unchanged, the capture
    // still makes one document, even when the program took the first request
    // after the panel had given up on it.
    if (jetonRemise_.isEmpty() || changementsRemis_ != changements_) {
        jetonRemise_ = QUuid::createUuid().toString(QUuid::WithoutBraces);
        changementsRemis_ = changements_;
    }
    auto paquet = remisePravik::ecrirePaquet(*pravik_, nomDeCapture());
    if (!paquet) {
        signalerEchec(QStringLiteral("La capture n’a pas pu être ouverte dans Tulza Pravik. %1").arg(paquet.erreur().message));
        return;
    }
    remise_ = remisePravik::demanderOuverture(*paquet, jetonRemise_, this);
    connect(remise_, &AppelPravik::fini, this, [this, chemin = *paquet](const QDBusError& erreur) {
        remise_ = nullptr;
        emit remiseChangee(false);
        remisePravik::oublierPaquet(chemin, erreur);
        if (erreur.isValid()) {
            signalerEchec(remisePravik::messageEchec(erreur));
            return;
        }
        if (changeDepuisRemise()) {
            emit remiseDepassee();
            return;
        }
        fermerApresSortie();
    });
    emit remiseChangee(true);
}

bool FenetreAnnotation::changeDepuisRemise() const
{
    return changements_ != changementsRemis_ || vue_->texte().champ();
}

}  // namespace capture

// The panel's readings of the capture's text: automatic redaction and text copy.
#include <QClipboard>
#include <QFutureWatcher>
#include <QGuiApplication>
#include <QtConcurrent/QtConcurrentRun>

#include "PravikCapture/Annotation/FenetreAnnotation.h"
#include "PravikCapture/Texte/LectureTexte.h"
#include "PravikCapture/Texte/ReconnaisseurTesseract.h"
#include "Pravik/PravikToile/toile/VueToile.h"

namespace capture {

void FenetreAnnotation::setReconnaisseur(std::shared_ptr<Reconnaisseur> reconnaisseur)
{
    reconnaisseur_ = std::move(reconnaisseur);
}

void FenetreAnnotation::lireTexte(std::function<void(std::vector<LigneLue>)> suite)
{
    if (lecture_) {
        emit lectureDejaEnCours();
        return;
    }
    if (!reconnaisseur_)
        reconnaisseur_ = ReconnaisseurTesseract::partage();
    // The worker holds the recogniser and the picture: it may outlive the panel.
    const std::shared_ptr<Reconnaisseur> reconnaisseur = reconnaisseur_;
    QImage image = pravik_->imageSousMasques();
    // A capture shows 96 of its points to the inch, as the desktop counts them.
    const int parMetre = qRound(96 * pravik_->echelle / 0.0254);
    image.setDotsPerMeterX(parMetre);
    image.setDotsPerMeterY(parMetre);
    lecture_ = new QFutureWatcher<std::vector<LigneLue>>(this);
    connect(lecture_, &QFutureWatcherBase::finished, this, [this, suite = std::move(suite)] {
        std::vector<LigneLue> lignes = lecture_->result();
        lecture_->deleteLater();
        lecture_ = nullptr;
        unsetCursor();
        emit lectureChangee(false);
        suite(std::move(lignes));
    });
    lecture_->setFuture(QtConcurrent::run([reconnaisseur, image] { return reconnaisseur->lire(image); }));
    setCursor(Qt::BusyCursor);
    emit lectureChangee(true);
}

void FenetreAnnotation::masquerInfos()
{
    const std::uint64_t depart = changements_;
    lireTexte([this, depart](std::vector<LigneLue> lignes) {
        if (changements_ != depart) {
            emit lectureAbandonnee();
            return;
        }
        // 3 points around each zone, in the capture's pixels.
        const std::vector<QRectF> zones = zonesSensibles(lignes, pravik_->echelle * 3);
        // The boxes of this run are one step, apart from whatever comes next.
        const pravik::GroupeAnnulation boites(annulationsPropres_);
        for (const QRectF& zone : zones)
            vue_->edition().ajouterObjet(moteur::Objet::creer(moteur::Genre::flou, zone.topLeft(),
                                                    zone.bottomRight(), moteur::Teinte::noir(), 4, 24),
                               QStringLiteral("Masquer les infos"));
        vue_->objets().rafraichirEffets();
        emit infosMasquees(int(zones.size()));
    });
}

void FenetreAnnotation::copierTexte()
{
    lireTexte([this](std::vector<LigneLue> lignes) {
        const QString texte = texteLu(std::move(lignes));
        if (!texte.isEmpty())
            QGuiApplication::clipboard()->setText(texte);
        emit texteCopie(!texte.isEmpty());
    });
}

}  // namespace capture

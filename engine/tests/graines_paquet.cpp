// Writes the seeds of the package reader's fuzz target: small packages made
// by our own writer, one with every kind of element.
#include <QDir>
#include <QFile>
#include <QGuiApplication>

#include "../../fuzz/PaquetAplati.h"
#include "engine/modele/Pravik.h"
#include "engine/raster/Raster.h"

using namespace moteur;

namespace {

// A package that cannot be made stops the program before its file is opened, so an older seed of
// that name is not emptied. A failed opening or write is fatal too.
void ecrire(const QString& dossier, const QString& nom, const Pravik& dessin)
{
    const auto paquet = Pravik::paquet(dessin.instantane());
    QFile fichier(dossier + '/' + nom);
    if (!paquet || !fichier.open(QIODevice::WriteOnly) || fichier.write(fuzz::aplatir(*paquet)) < 0)
        qFatal("graine « %s » impossible", qPrintable(nom));
}

}  // namespace

int main(int argc, char** argv)
{
    QGuiApplication application(argc, argv);
    const QString dossier = application.arguments().value(1);
    // The result is not checked here: a folder that could not be made shows up when ecrire opens
    // its file.
    QDir().mkpath(dossier);

    ecrire(dossier, "vide", Pravik(16, 8, Fond::blanc, 1));

    Pravik complet(48, 32, Fond::transparent, 2);
    QImage image = contexteBitmap(48, 32);
    image.fill(QColor(200, 40, 90, 160));
    auto calque = CalquePeinture::creer(QUuid::createUuid(), 48, 32, image);
    calque->setNom("Fond");
    calque->setOpacite(0.5);
    complet.elements.emplace_back(calque);
    // The identifiers are drawn at random, so this seed's bytes change from run to run.
    const QUuid idImage = QUuid::createUuid();
    complet.images.insert(idImage, contexteBitmap(4, 3));
    // A kind added to tousLesGenres enters the seed without a change here. Text and points are set
    // on every kind, but only the image kind refers to the stored picture.
    for (Genre g : tousLesGenres) {
        Objet o = Objet::creer(g, {2, 3}, {30, 20}, Teinte::rouge(), 2, 12);
        o.texte = "Texte";
        o.points = {{1, 1}, {5, 8}};
        if (g == Genre::image)
            o.image = idImage;
        complet.elements.emplace_back(o);
    }
    ecrire(dossier, "complet", complet);
    return 0;
}

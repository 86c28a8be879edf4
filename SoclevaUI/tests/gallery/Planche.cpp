/*
 * Gives the gallery its building blocks and its check on the results: widgets that paint a
 * function or stack other widgets, the choice of output folder, and a writer that rejects pictures
 * showing nothing. A label keeps the colour resolved when it was built, while Planche resolves its
 * background at each paint.
 */
#include "Planche.h"

#include "SoclevaUI/theme/Color.h"
#include "SoclevaUI/theme/Surfaces.h"
#include "SoclevaUI/theme/Type.h"

#include <algorithm>

#include <QCommandLineParser>
#include <QImage>
#include <QSet>
#include <QCoreApplication>
#include <QLabel>
#include <QPainter>
#include <QTextStream>
#include <QVBoxLayout>

using namespace socleva;

Planche::Planche(QSize taille, std::function<void(QPainter&)> dessin) : dessin_(std::move(dessin))
{
    setFixedSize(taille);
}

void Planche::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(rect(), Color::canvas().resolve());
    dessin_(p);
}

QWidget* colonne(const std::vector<QWidget*>& elements, int largeur)
{
    auto* page = new QWidget;
    brumelWindow(page, 13);
    auto* l = new QVBoxLayout(page);
    l->setContentsMargins(24, 24, 24, 24);
    l->setSpacing(12);
    // The layout hands each element to page, which then owns it; left alignment keeps it from
    // being stretched to the column's width.
    for (QWidget* e : elements)
        l->addWidget(e, 0, Qt::AlignLeft);
    if (largeur)
        page->setFixedWidth(largeur);
    return page;
}

QWidget* etiquette(const QString& texte, const QFont& police, const Color& couleur)
{
    auto* l = new QLabel(texte);
    l->setFont(police);
    QPalette pal = l->palette();
    pal.setColor(QPalette::WindowText, couleur.resolve());
    l->setPalette(pal);
    return l;
}

QWidget* legende(const QString& texte) { return etiquette(texte, brumelFont(11, 500), Color::inkMuted()); }

std::optional<QDir> dossierDeSortie(const QString& defaut)
{
    QCommandLineParser options;
    options.addHelpOption();
    options.addOption({"out", "Dossier des images.", "DIR", defaut});
    // Needs the application object to exist; it ends the program itself on --help or an unknown
    // option.
    options.process(*QCoreApplication::instance());
    const QDir sortie(options.value("out"));
    if (QDir().mkpath(sortie.path()))
        return sortie;
    QTextStream(stderr) << "impossible de créer " << sortie.path() << "\n";
    return std::nullopt;
}

namespace {

// Why the picture of a page cannot stand for it; empty when it can.
QString defautImage(const QImage& image, QSize taille)
{
    // Comes first because reading pixel (0, 0) below needs at least one pixel.
    if (taille.isEmpty())
        return QStringLiteral("la page n’a pas de taille");
    // The picture is in device pixels: a 200 by 100 page at ratio 2 must give 400 by 200.
    if (image.size() != (QSizeF(taille) * image.devicePixelRatio()).toSize())
        return QStringLiteral("l’image ne fait pas la taille de la page");
    // A fixed 32-bit format is what lets the scan lines be read as QRgb.
    const QImage pixels = image.convertToFormat(QImage::Format_ARGB32);
    const QRgb premier = pixels.pixel(0, 0);
    for (int y = 0; y < pixels.height(); ++y) {
        const auto* ligne = reinterpret_cast<const QRgb*>(pixels.constScanLine(y));
        if (std::any_of(ligne, ligne + pixels.width(), [&](QRgb p) { return p != premier; }))
            return {};
    }
    return QStringLiteral("la page est d’une seule couleur : rien n’y est dessiné");
}

}  // namespace

bool enregistrerPage(QWidget& w, const QDir& sortie, const QString& nom, bool sombre)
{
    const QString fichier = sortie.filePath(nom + (sombre ? "-sombre.png" : "-clair.png"));
    // Two pages of one name would leave only the last one's picture.
    static QSet<QString> ecrits;
    // Looked up before the insert, or each file would count as its own duplicate. With a defect
    // set here the save below is skipped, so the first picture stays.
    QString defaut = ecrits.contains(fichier) ? QStringLiteral("une autre page porte ce nom") : QString();
    ecrits.insert(fichier);
    const QImage image = w.grab().toImage();
    if (defaut.isEmpty())
        defaut = defautImage(image, w.size());
    // The file is read back: one that cannot be decoded gives a null image of size 0 by 0, which
    // differs.
    if (defaut.isEmpty() && (!image.save(fichier) || QImage(fichier).size() != image.size()))
        defaut = QStringLiteral("échec de l’écriture");
    if (defaut.isEmpty())
        return true;
    QTextStream(stderr) << fichier << " : " << defaut << "\n";
    return false;
}

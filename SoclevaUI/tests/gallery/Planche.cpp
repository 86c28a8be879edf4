#include "Planche.h"

#include "theme/Color.h"
#include "theme/Surfaces.h"
#include "theme/Type.h"

#include <QCommandLineParser>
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
    options.process(*QCoreApplication::instance());
    const QDir sortie(options.value("out"));
    if (QDir().mkpath(sortie.path()))
        return sortie;
    QTextStream(stderr) << "impossible de créer " << sortie.path() << "\n";
    return std::nullopt;
}

bool enregistrerPage(QWidget& w, const QDir& sortie, const QString& nom, bool sombre)
{
    const QString fichier = sortie.filePath(nom + (sombre ? "-sombre.png" : "-clair.png"));
    if (w.grab().save(fichier))
        return true;
    QTextStream(stderr) << "échec de l’écriture de " << fichier << "\n";
    return false;
}

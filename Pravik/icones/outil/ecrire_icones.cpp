// pravik-icones <folder>: writes the programs' icons into the icon theme
// "hicolor" under <folder>: each application icon as SVG and as pictures at
// every size the theme holds, and the assistant's symbolic tray icon.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QTextStream>

#include "Pravik/icones/Icones.h"
#include "Pravik/partage/PaletteFramboise.h"

namespace {

// The result of mkpath goes unread because a folder that could not be made shows up as a failing
// open. Comparing the count written with the size makes a partial write count as failure too.
bool ecrire(const QString& chemin, const QByteArray& contenu)
{
    QDir().mkpath(QFileInfo(chemin).path());
    QFile f(chemin);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(contenu) == contenu.size();
}

}  // namespace

int main(int argc, char** argv)
{
    // The platform plugin is picked while the application object is built, so this must come
    // first; offscreen lets the tool run without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    // Checked after QGuiApplication, which takes the options it knows out of argc and argv.
    if (argc != 2) {
        QTextStream(stderr) << "Utilisation : pravik-icones DOSSIER\n";
        return 2;
    }
    const QString theme = QString::fromLocal8Bit(argv[1]) + QStringLiteral("/hicolor");
    bool ok = ecrire(theme + QStringLiteral("/symbolic/apps/") + pravik::icones::nomSymbolique() + QStringLiteral(".svg"),
                     pravik::icones::svgSymbolique());
    for (auto programme : {pravik::icones::Programme::pravik, pravik::icones::Programme::capture}) {
        const QString nom = pravik::icones::nom(programme);
        const QByteArray svg = pravik::icones::svgApplication(programme, pravik::paletteFramboise());
        // The write stands left of && so that it still runs after an earlier failure; one failed
        // file doesn't stop the others, yet ok stays false.
        ok = ecrire(theme + QStringLiteral("/scalable/apps/") + nom + QStringLiteral(".svg"), svg) && ok;
        for (int cote : pravik::icones::cotesTheme()) {
            // Both %1 take the one arg: a cote of 48 gives "/48x48/apps/".
            const QString chemin = theme + QStringLiteral("/%1x%1/apps/").arg(cote) + nom + QStringLiteral(".png");
            // QImage::save doesn't create missing folders.
            QDir().mkpath(QFileInfo(chemin).path());
            ok = pravik::icones::rendre(svg, cote).save(chemin, "PNG") && ok;
        }
    }
    if (!ok)
        QTextStream(stderr) << "pravik-icones : écriture impossible dans " << theme << '\n';
    return ok ? 0 : 1;
}

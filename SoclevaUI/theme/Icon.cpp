/*
 * Finds an SVG by name, keeps its bytes untinted, and colours a copy at each drawing. flex() and
 * symbol() each list two candidate paths, the library bundle before the program's resources, and
 * premiere() keeps the first with content. render() draws through paint(), so both give the same
 * result.
 */
#include "SoclevaUI/theme/Icon.h"

#include "SoclevaUI/ressources/Bundle.h"

#include <QFile>
#include <QLoggingCategory>
#include <QPainter>
#include <QSet>
#include <QSvgRenderer>

namespace socleva {

namespace {

Q_LOGGING_CATEGORY(journal, "socleva.icones")

bool estSymbole(const QString& nom)
{
    return nom.contains(QLatin1Char('.')) || nom == QLatin1String("circle")
        || nom == QLatin1String("square") || nom == QLatin1String("app");
}

// A missing file and an empty one both give an empty array, so premiere() moves on to the next
// path in either case.
QByteArray lire(const QString& chemin)
{
    QFile f(chemin);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void signalerAbsent(const QString& nom)
{
    // Lives as long as the process, so an icon requested again and again logs one warning per
    // name.
    static QSet<QString> dejaDit;
    if (!dejaDit.contains(nom)) {
        dejaDit.insert(nom);
        qCWarning(journal) << "icône introuvable :" << nom;
    }
}

QString cheminSymbole(const QString& nom) { return Bundle::socleva().filePath(QStringLiteral("symbols/%1.svg").arg(nom)); }

}  // namespace

Icon Icon::symbol(const QString& nom)
{
    return premiere(nom, {cheminSymbole(nom), QStringLiteral(":/symbols/%1.svg").arg(nom)});
}

Icon Icon::flex(const QString& nom)
{
    // A name such as "a.b" goes to the symbol table here, while a plain name reaches that table
    // only through symbol().
    if (estSymbole(nom))
        return symbol(nom);
    return premiere(nom, {Bundle::socleva().filePath(QStringLiteral("flex-%1.svg").arg(nom)),
                          QStringLiteral(":/flex-%1.svg").arg(nom)});
}

Icon Icon::premiere(const QString& nom, const QStringList& chemins)
{
    for (const QString& c : chemins) {
        QByteArray svg = lire(c);
        if (!svg.isEmpty())
            return Icon(std::move(svg), c);
    }
    signalerAbsent(nom);
    return {};
}

QByteArray Icon::teinte(const QColor& couleur) const
{
    QByteArray svg = svg_;
    // HexRgb drops the alpha, which paint() applies as opacity instead: half-transparent red
    // becomes "#ff0000" drawn at about 0.5. Parts of the SVG that do not use currentColor keep
    // their own colours.
    svg.replace("currentColor", couleur.name(QColor::HexRgb).toLatin1());
    return svg;
}

void Icon::paint(QPainter& p, const QRectF& cadre, const QColor& couleur) const
{
    if (isNull())
        return;
    QSvgRenderer rendu(teinte(couleur));
    p.save();
    // Multiplies the painter's own opacity instead of replacing it, so an icon inside a faded view
    // fades with it.
    p.setOpacity(p.opacity() * couleur.alphaF());
    rendu.render(&p, cadre);
    p.restore();
}

QImage Icon::render(const QSize& taille, const QColor& couleur, qreal echelle) const
{
    // A 24×24 icon at scale 2 gets 48×48 pixels; the device pixel ratio then lets paint() keep
    // working in 24×24 coordinates.
    QImage image(taille * echelle, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(echelle);
    // A new QImage holds uninitialised pixels, which would show around the drawing.
    image.fill(Qt::transparent);
    QPainter p(&image);
    paint(p, QRectF(QPointF(0, 0), QSizeF(taille)), couleur);
    return image;
}

}  // namespace socleva

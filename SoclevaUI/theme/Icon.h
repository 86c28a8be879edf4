#pragma once

#include <QByteArray>
#include <QImage>
#include <QRectF>
#include <QString>

class QColor;
class QPainter;

namespace socleva {

// A template icon: an SVG drawn in the colour of its context. The SVG's
// `currentColor` is replaced by that colour before rendering.
class Icon {
public:
    Icon() = default;

    // Symbol names (containing a full stop, or "circle", "square", "app") come
    // from the library's symbol table; other names are the library's image
    // "flex-<name>", else the program's own ":/flex-<name>.svg". An unknown
    // name is logged once and gives an empty icon that draws nothing.
    static Icon flex(const QString& nom);
    // A symbol of the library's symbol table by its name, whatever its form
    // (for the places that name a system symbol directly), else of the
    // program's own table ":/symbols/<name>.svg".
    static Icon symbol(const QString& nom);

    bool isNull() const { return svg_.isEmpty(); }
    const QString& source() const { return source_; }
    void paint(QPainter& p, const QRectF& cadre, const QColor& teinte) const;
    QImage render(const QSize& taille, const QColor& teinte, qreal echelle = 1) const;

private:
    // The first of `chemins` that exists; logs `nom` once when none does.
    static Icon premiere(const QString& nom, const QStringList& chemins);
    Icon(QByteArray svg, QString source) : svg_(std::move(svg)), source_(std::move(source)) {}
    QByteArray teinte(const QColor& couleur) const;

    QByteArray svg_;
    QString source_;
};

}  // namespace socleva

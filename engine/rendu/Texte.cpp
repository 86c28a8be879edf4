/*
 * Measures and draws text through Qt's layout engine, on a fixed device so that sizes don't depend
 * on the screen. TexteMesure lays its string out once, in the constructor, and both drawing
 * methods reuse the resulting glyph runs. `miseEnPage` works one level up: it picks the font with
 * `attributsTexte`, gets the size from the cache in `mesurer`, and returns the string, font and
 * origin from which a TexteMesure is then built and drawn. The size cache is shared between
 * threads under a mutex.
 */
#include "engine/rendu/Texte.h"

#include <QGlyphRun>
#include <QHash>
#include <QMutex>
#include <QRawFont>
#include <QTextLayout>
#include <cmath>

namespace moteur::Rendu {

namespace {

// Fonts resolve their point size against the device they are laid out for: at
// 72 dpi one point is one drawing pixel.
const QPaintDevice& appareilTexte()
{
    static const QImage appareil = [] {
        QImage image(1, 1, QImage::Format_ARGB32_Premultiplied);
        // Qt takes the resolution in whole dots per metre: 72 / 0.0254 is 2834.6, rounded to 2835.
        const int pointsParMetre = int(std::lround(72 / 0.0254));
        image.setDotsPerMeterX(pointsParMetre);
        image.setDotsPerMeterY(pointsParMetre);
        return image;
    }();
    return appareil;
}

}  // namespace

TexteMesure::TexteMesure(const QString& texte, const QFont& police)
{
    QString lignes = texte;
    // QTextLayout breaks lines at the line separator character, not at a newline. The
    // two-character ending has to go first, or "a\r\nb" would give an empty line between a and b.
    lignes.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    lignes.replace(QChar('\r'), QChar::LineSeparator);
    lignes.replace(QChar('\n'), QChar::LineSeparator);
    mise_ = std::make_shared<QTextLayout>(lignes, police, &appareilTexte());
    QTextOption options;
    options.setWrapMode(QTextOption::ManualWrap);
    mise_->setTextOption(options);
    mise_->beginLayout();
    double largeur = 0, hauteur = 0;
    for (QTextLine ligne = mise_->createLine(); ligne.isValid(); ligne = mise_->createLine()) {
        // The width is just a bound no ordinary line reaches; `naturalTextWidth` then reports what
        // the text really takes.
        ligne.setLineWidth(100000);
        ligne.setPosition(QPointF(0, hauteur));
        hauteur += ligne.height();
        largeur = std::max(largeur, ligne.naturalTextWidth());
    }
    mise_->endLayout();
    taille_ = QSizeF(largeur, hauteur);
}

// Changes the painter's transform, so callers save before and restore after. With an origin at y =
// 100 and a height of 18.4, layout y 0 lands at 119 and layout y 10 at 109. The shift must precede
// the flip, since it is given in y-up coordinates.
void TexteMesure::redresser(Peintre& peintre, QPointF origine) const
{
    // The painter is y-up; glyphs are laid out y-down from the top-left corner.
    peintre.translater(origine.x(), origine.y() + std::ceil(taille_.height()));
    peintre.mettreAEchelle(1, -1);
}

void TexteMesure::dessiner(Peintre& peintre, QPointF origine, const QColor& couleur) const
{
    peintre.sauver();
    redresser(peintre, origine);
    peintre.qt().setPen(peintre.enSortie(couleur));
    for (const QGlyphRun& suite : mise_->glyphRuns())
        peintre.qt().drawGlyphRun(QPointF(0, 0), suite);
    peintre.restaurer();
}

void TexteMesure::dessinerHalo(Peintre& peintre, QPointF origine, double largeur) const
{
    // The glyph outlines are gathered into one path and stroked in a single pass, in the same
    // layout coordinates that `dessiner` uses, so halo and letters coincide.
    QPainterPath contours;
    for (const QGlyphRun& suite : mise_->glyphRuns()) {
        const QRawFont fonte = suite.rawFont();
        const auto glyphes = suite.glyphIndexes();
        const auto positions = suite.positions();
        for (qsizetype i = 0; i < glyphes.size(); ++i)
            contours.addPath(fonte.pathForGlyph(glyphes[i]).translated(positions[i]));
    }
    StyleTrait style;
    style.couleur = Qt::white;
    style.largeur = largeur;
    style.jonctions = Qt::RoundJoin;  // no miter spikes at the letters' sharp corners
    peintre.sauver();
    redresser(peintre, origine);
    peintre.tracer(contours, style);
    peintre.restaurer();
}

AttributsTexte attributsTexte(const Objet& o, const QColor& couleur)
{
    // A text made of symbols alone ignores the object's family, bold and italic settings.
    if (symbolesSeuls(o.texte))
        return {policeSymboles(o.taillePolice), couleur};
    return {police(o.police.value_or(Police::systeme), o.taillePolice, o.gras.value_or(o.plein), o.italique == true),
            couleur};
}

QSizeF mesurer(const QString& texte, const QFont& police)
{
    static QMutex garde;  // flattening for a save may measure off the main thread
    static QHash<QString, QSizeF> tailles;
    // The null character separates the font's key from the text, so the two can't run together
    // into another pair's key.
    const QString cle = police.key() + QChar(0) + texte;
    {
        // The lock is dropped while measuring. Two threads may then measure the same text, which
        // costs time but stores the same size twice.
        const QMutexLocker verrou(&garde);
        const auto trouvee = tailles.constFind(cle);
        if (trouvee != tailles.constEnd())
            return *trouvee;
    }
    const QSizeF taille = TexteMesure(texte, police).taille();
    const QMutexLocker verrou(&garde);
    // Emptying the whole table bounds its memory; `taille` is a local copy and is unaffected.
    if (tailles.size() >= 4096)
        tailles.clear();
    tailles.insert(cle, taille);
    return taille;
}

MiseEnPage miseEnPage(const Objet& o)
{
    // A bubble is filled with the object's colour, so its text has to be white to stand out.
    const QColor couleur = o.plein ? QColor(Qt::white) : o.couleur.versQColor();
    const AttributsTexte attributs = attributsTexte(o, couleur);
    const QString texte = o.texte.isEmpty() ? QStringLiteral(" ") : o.texte;
    const QSizeF taille = mesurer(texte, attributs.police);
    const double bw = taille.width(), bh = taille.height();
    const double marge = o.plein ? 0.45 * o.taillePolice : 0;
    // For a bubble at size 20 holding text 50.3 by 24, the margin is 9 and the frame is 69 by 42,
    // starting 42 below the anchor.
    const Rectangle cadre(o.a.x(), o.a.y() - bh - 2 * marge, std::ceil(bw) + 2 * marge, std::ceil(bh) + 2 * marge);
    return {cadre, QPointF(cadre.x + marge, cadre.y + marge), texte, attributs};
}

}  // namespace moteur::Rendu

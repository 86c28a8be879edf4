// Pages of the theme: colour roles, type, icons, motion curves, surfaces and
// the sky style's colours and fonts.
#include "Planche.h"

#include "SoclevaVelmora/style/Velmora.h"
#include "SoclevaUI/theme/Color.h"
#include "SoclevaUI/theme/GhostPill.h"
#include "SoclevaUI/theme/Icon.h"
#include "SoclevaUI/theme/Motion.h"
#include "SoclevaUI/theme/Surfaces.h"
#include "SoclevaUI/theme/Type.h"

#include <QDirIterator>
#include <QPainter>

using namespace socleva;

namespace {

// A labelled colour. The name is a bare pointer, so it must point to a string that outlives the
// sheet, as the literals used here do.
struct Nuance {
    const char* nom;
    Color couleur;
};

// Fills a grid row by row, in cells of 150 by 92. With 6 columns, swatch 8 falls in column 2 of
// row 1, at (324, 116). The number of columns must not be zero, and the caller sizes its sheet
// with the same cell measures.
void dessinerNuances(QPainter& p, const std::vector<Nuance>& nuances, int colonnes)
{
    // Resolved here, during painting, and not when the page is built, so a repaint picks up the
    // current appearance.
    const QColor encre = Color::ink().resolve(), bord = Color::hairline().resolve();
    for (std::size_t i = 0; i < nuances.size(); ++i) {
        const QRectF case_(24 + (i % colonnes) * 150, 24 + (i / colonnes) * 92, 134, 52);
        // The pen serves for both the outline and the texts, so each turn of the loop has to set
        // it back to the border colour.
        p.setPen(QPen(bord, 1));
        p.setBrush(nuances[i].couleur.resolve());
        p.drawPath(continuousRoundedRect(case_, 12));
        p.setPen(encre);
        p.setFont(brumelFont(11, 500));
        p.drawText(QPointF(case_.left() + 2, case_.bottom() + 16), QString::fromLatin1(nuances[i].nom));
        p.setFont(brumelFont(10, 400));
        // The name includes the alpha in front, as in #80FFFFFF, which tells a translucent role
        // from an opaque one that looks alike.
        p.drawText(QPointF(case_.left() + 2, case_.bottom() + 30),
                   nuances[i].couleur.resolve().name(QColor::HexArgb).toUpper());
    }
}

QWidget* pageCouleurs()
{
    const std::vector<Nuance> roles = {
        {"canvas", Color::canvas()},       {"panel", Color::panel()},
        {"surface", Color::surface()},     {"ink", Color::ink()},
        {"inkMuted", Color::inkMuted()},   {"hairline", Color::hairline()},
        {"ctaFill", Color::ctaFill()},     {"ctaText", Color::ctaText()},
        {"brandAccent", Color::brandAccent()}, {"accentWash", Color::accentWash()},
        {"glow", Color::glow()},           {"deep", Color::deep()},
        {"creamCard", Color::creamCard()}, {"blushCard", Color::blushCard()},
        {"success", Color::success()},     {"attention", Color::attention()},
        {"danger", Color::danger()},       {"onPastel", Color::onPastel()},
        {"cloud", Color::cloud()},         {"ghostFill", pillGhostFill()},
        {"ghostBorder", pillGhostBorder()},
    };
    // The 21 roles fill three rows of 6 and part of a fourth. The factor 4 in the height is
    // written by hand and has to grow once there are more than 24.
    return new Planche(QSize(24 * 2 + 150 * 6, 24 + 92 * 4), [roles](QPainter& p) { dessinerNuances(p, roles, 6); });
}

QWidget* pageVelmora()
{
    const std::vector<Nuance> couleurs = {
        {"encre", socleva::Velmora::encre()}, {"ardoise", socleva::Velmora::ardoise()}, {"nuage", socleva::Velmora::nuage()},
        {"neige", socleva::Velmora::neige()}, {"papier", socleva::Velmora::papier()},   {"filet", socleva::Velmora::filet()},
        {"action", socleva::Velmora::action()}, {"surAction", socleva::Velmora::surAction()},
    };
    // Eight colours in 4 columns take two rows; the extra 150 points hold the type samples below
    // them.
    return new Planche(QSize(24 * 2 + 150 * 4, 24 + 92 * 2 + 150), [couleurs](QPainter& p) {
        dessinerNuances(p, couleurs, 4);
        p.setPen(socleva::Velmora::encre().resolve());
        // A text baseline, 40 points below the two rows of swatches: 24 + 184 + 40 = 248.
        int y = 24 + 92 * 2 + 40;
        p.setFont(Font::serifVelmora(40));
        p.drawText(QPointF(24, y), QStringLiteral("Instrument Serif — Réglages"));
        y += 40;
        for (int poids : {400, 500, 600}) {
            p.setFont(Font::sansVelmora(17, poids));
            // Turns the weight into a column: 400, 500 and 600 start at 24, 174 and 324.
            p.drawText(QPointF(24 + (poids - 400) * 1.5, y),
                       QStringLiteral("Sans %1").arg(poids));
        }
        p.setPen(socleva::Velmora::ardoise().resolve());
        p.setFont(Font::sansVelmora(13, 400));
        p.drawText(QPointF(24, y + 30), QStringLiteral("Texte secondaire en ardoise, Instrument Sans 13/400"));
    });
}

QWidget* pageTypographie()
{
    return new Planche(QSize(980, 560), [](QPainter& p) {
        p.setPen(Color::ink().resolve());
        // The braces below bind each font reference directly, so even a font returned by value
        // would live as long as the array.
        struct Ligne {
            const char* nom;
            const QFont& police;
        } lignes[] = {{"brumelHeadingLarge 64/350", Font::brumelHeadingLarge()},
                      {"brumelHeading 30/350", Font::brumelHeading()},
                      {"brumelSubheading 20/350", Font::brumelSubheading()},
                      {"brumelBody 15/400", Font::brumelBody()},
                      {"brumelCaption 13/400", Font::brumelCaption()}};
        double y = 24;
        for (const auto& l : lignes) {
            // A copy, because the letter spacing is changed next and the shared font must stay as
            // it is.
            QFont f = l.police;
            // The absolute spacing is computed from the pixel size, so it scales with the text.
            // This needs fonts set in pixels: Qt returns -1 as the pixel size of a font set in
            // points.
            f.setLetterSpacing(QFont::AbsoluteSpacing, f.pixelSize() * Tokens::Typography::tracking);
            p.setFont(f);
            // Moves down before drawing, since drawText() takes the baseline: a 64-pixel font
            // advances 80 points, then 10 more separate it from the next line.
            y += f.pixelSize() * 1.25;
            p.drawText(QPointF(24, y), QStringLiteral("Dessinez, annotez"));
            // Saving and restoring brings back the ink pen for the next sample after the muted
            // caption.
            p.save();
            p.setPen(Color::inkMuted().resolve());
            p.setFont(brumelFont(11, 500));
            p.drawText(QPointF(720, y), QString::fromLatin1(l.nom));
            p.restore();
            y += 10;
        }
        y += 20;
        for (int poids : {400, 500, 600, 700}) {
            p.setFont(brumelFont(24, poids));
            // The baseline moves down 36 points inside the call, before the text is drawn.
            p.drawText(QPointF(24, y += 36), QStringLiteral("Inter %1 — Brume légère sur la toile").arg(poids));
        }
    });
}

QWidget* pageIcones()
{
    QStringList noms;
    // Lists the symbols from the embedded resources, so a new one appears here without any change
    // to this page. If the folder is absent, the loop does not run and only the icon added by hand
    // remains.
    QDirIterator it(QStringLiteral(":/Socleva_SoclevaUI.bundle/symbols"));
    // Keeps the file name and drops its last four characters, a dot and three letters. Cutting at
    // the first dot would not do, as symbol names contain dots themselves.
    while (it.hasNext())
        noms << it.next().section('/', -1).chopped(4);
    // The directory iterator promises no order; sorting keeps the sheet the same from one run to
    // the next.
    noms.sort();
    // Added after the sort so that it stays last: the painter recognises it by that position and
    // loads it with Icon::flex() instead of Icon::symbol().
    noms << QStringLiteral("close-circle");
    const int colonnes = 8;
    // Division rounded up, so a part-filled row counts: 17 names give (17 + 7) / 8 = 3 rows.
    const int lignes = int((noms.size() + colonnes - 1) / colonnes);
    return new Planche(QSize(24 * 2 + colonnes * 120, 24 + lignes * 70), [noms](QPainter& p) {
        for (int i = 0; i < noms.size(); ++i) {
            // The 8 here has to match colonnes above, which sets the size of the sheet. The icon's
            // offset of 44 centres its 24 points over the 112-point name.
            const QPointF coin(24 + (i % 8) * 120, 24 + (i / 8) * 70);
            const Color teinte = i % 2 ? Color::brandAccent() : Color::ink();
            (i + 1 == noms.size() ? Icon::flex(noms[i]) : Icon::symbol(noms[i])).paint(p, QRectF(coin + QPointF(44, 0), QSizeF(24, 24)), teinte.resolve());
            p.setPen(Color::inkMuted().resolve());
            p.setFont(brumelFont(10, 400));
            p.drawText(QRectF(coin.x(), coin.y() + 28, 112, 20), Qt::AlignHCenter, noms[i]);
        }
    });
}

QWidget* pageMouvement()
{
    return new Planche(QSize(760, 330), [](QPainter& p) {
        // The plot covers values from 0 to 1.25, so 1 lies 240 / 1.25 = 192 points above the
        // bottom and 48 remain for springs that overshoot.
        const QRectF zone(40, 30, 680, 240);
        p.setPen(QPen(Color::hairline().resolve(), 1));
        for (double v : {0.0, 1.0})
            p.drawLine(QPointF(zone.left(), zone.bottom() - v * zone.height() / 1.25),
                       QPointF(zone.right(), zone.bottom() - v * zone.height() / 1.25));
        // The last entry is the snappy curve adapted for reduced motion, to be compared with the
        // first.
        struct Courbe {
            const char* nom;
            Animation a;
            Color c;
        } courbes[] = {{"snappy", Motion::snappy(), Color::ink()},
                       {"bouncy", Motion::bouncy(), Color::brandAccent()},
                       {"flow", Motion::flow(), Color::attention()},
                       {"reduce motion", Motion::adapt(Motion::snappy(), true), Color::success()}};
        const double secondes = 1.2;
        int n = 0;
        for (const auto& c : courbes) {
            QPainterPath chemin;
            // 241 samples, one every 1.2 / 240 = 0.005 s. The first only places the pen; the
            // others draw a line to their point.
            for (int i = 0; i <= 240; ++i) {
                const double t = secondes * i / 240;
                const QPointF pt(zone.left() + zone.width() * t / secondes,
                                 zone.bottom() - c.a.progress(t) * zone.height() / 1.25);
                i ? chemin.lineTo(pt) : chemin.moveTo(pt);
            }
            p.setPen(QPen(c.c.resolve(), 2));
            // Qt would close and fill the open curve if a brush were set.
            p.setBrush(Qt::NoBrush);
            p.drawPath(chemin);
            p.setFont(brumelFont(12, 500));
            // The four captions stand 170 points apart, which adds up to the 680 of the plot; a
            // fifth would start at its right edge.
            p.drawText(QPointF(zone.left() + n++ * 170, zone.bottom() + 36),
                       QStringLiteral("%1 (%2 s)").arg(QString::fromLatin1(c.nom)).arg(c.a.duration(), 0, 'f', 2));
        }
    });
}

QWidget* pageSurfaces()
{
    // Background and text colour are passed as a pair: the pastel cards take onPastel, the panel
    // takes ink.
    auto carte = [](const QString& texte, Color couleur, Color encre) {
        return new BrumelCard(etiquette(texte, brumelFont(15, 400), encre), couleur, 20);
    };
    return colonne({legende(QStringLiteral("brumelCard — panel, creamCard, blushCard, padding 20")),
                    carte(QStringLiteral("Une carte sur le panneau"), Color::panel(), Color::ink()),
                    carte(QStringLiteral("Une carte crème"), Color::creamCard(), Color::onPastel()),
                    carte(QStringLiteral("Une carte rosée"), Color::blushCard(), Color::onPastel())},
                   520);
}

}  // namespace

// The order of this list is independent of the order in which the pages are defined above.
std::vector<Page> pagesTheme()
{
    return {{QStringLiteral("couleurs"), pageCouleurs},   {QStringLiteral("typographie"), pageTypographie},
            {QStringLiteral("icones"), pageIcones},       {QStringLiteral("mouvement"), pageMouvement},
            {QStringLiteral("surfaces"), pageSurfaces},   {QStringLiteral("velmora"), pageVelmora}};
}

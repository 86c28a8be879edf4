/*
 * Builds the header card and derives its words from the tool settings and the selection. The free
 * functions choose the title and the chip text; EnteteColonne::rafraichir passes them to the
 * widgets and shows either the preset styles or the help sentence. The card watches nothing
 * itself, so rafraichir has to be called after the tool, the selection, a setting or the scale
 * changes. TitreColonne keeps the outgoing title beside the new one and draws both while its fade
 * runs.
 */
#include "Pravik/PravikToile/colonne/EnteteColonne.h"

#include "Pravik/PravikToile/catalogue/Catalogue.h"
#include "SoclevaVelmora/ciel/Ciel.h"
#include "Pravik/PravikToile/outils/Atelier.h"
#include "Pravik/PravikToile/colonne/StylePret.h"
#include "Pravik/PravikToile/colonne/TexteReglage.h"
#include "SoclevaVelmora/style/Velmora.h"
#include "SoclevaUI/theme/Appearance.h"
#include "SoclevaUI/theme/Type.h"
#include "Pravik/PravikToile/vues/Theme.h"

#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

#include <cmath>

namespace pravik {

using moteur::Genre;
using pravik::Atelier;
using pravik::Outil;

namespace {

// A whole number rounded half away from zero, then the unit.
QString mesure(double valeur, const char* unite)
{
    return QString::number(std::llround(valeur)) + QLatin1String(unite);
}

// Decides both whether the preset row shows and whether the chip gives a thickness. An empty genre
// equals none of these kinds, so it yields false.
bool genreAStyles(std::optional<Genre> genre)
{
    return genre == Genre::ligne || genre == Genre::fleche || genre == Genre::cadre || genre == Genre::ellipse;
}

const double tailleTitre = 34;

}  // namespace

QString nomGenre(Genre genre)
{
    switch (genre) {
    case Genre::ligne: return QStringLiteral("Trait");
    case Genre::fleche: return QStringLiteral("Flèche");
    case Genre::cadre: return QStringLiteral("Rectangle");
    case Genre::ellipse: return QStringLiteral("Cercle");
    case Genre::surligneur: return QStringLiteral("Surligneur");
    case Genre::texte: return QStringLiteral("Texte");
    case Genre::numero: return QStringLiteral("Numéro");
    case Genre::crayon: return QStringLiteral("Trait libre");
    case Genre::flou: return QStringLiteral("Flou");
    case Genre::pixels: return QStringLiteral("Pixels");
    case Genre::cache: return QStringLiteral("Cache");
    case Genre::image: return QStringLiteral("Image");
    }
    return {};
}

QString titreColonne(const Atelier& atelier)
{
    // The order of the tests sets the priority: a count such as "3 objets" wins over everything,
    // and a stamp is titled before its object's kind is looked at. The last line may dereference
    // the selection only because the test before it returned when there was none.
    if (atelier.nombreChoisis() >= 2)
        return QStringLiteral("%1 objets").arg(atelier.nombreChoisis());
    if (atelier.tamponChoisi())
        return QStringLiteral("Tampon");
    if (!atelier.selection())
        return pravik::nom(atelier.outil());
    return nomGenre(atelier.selection()->genre);
}

QString sousTitreColonne(const Atelier& atelier, double echelle)
{
    if (atelier.nombreChoisis() >= 2)
        return QStringLiteral("réglés ensemble");
    const auto& objet = atelier.selection();
    if (!objet) {
        const Outil outil = atelier.outil();
        // The brush size is shown as the tool settings hold it, while the object sizes below are
        // divided by the scale.
        if (outil == Outil::pinceau || outil == Outil::gomme || outil == Outil::correcteur)
            return mesure(atelier.taillePinceau(), " px");
        return QStringLiteral("touche ") + pravik::raccourci(outil).toUpper();
    }
    // A thickness of 6 at a scale of 2 reads "3 px". The scale must not be zero.
    if (genreAStyles(objet->genre))
        return mesure(objet->epaisseur / echelle, " px");
    if (objet->genre == Genre::texte || objet->genre == Genre::numero)
        return mesure(objet->taillePolice / echelle, " pt");
    return QStringLiteral("choisi");
}

socleva::Animation animationColonne()
{
    // The reduced-motion preference is read at each call, so a change applies from the next
    // animation on.
    return socleva::Motion::adapt(socleva::Motion::snappy(), socleva::Appearance::shared().reduceMotion());
}

TitreColonne::TitreColonne(QWidget* parent) : QWidget(parent)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    connect(&fondu_, &QVariantAnimation::valueChanged, this, qOverload<>(&QWidget::update));
}

void TitreColonne::setTexte(const QString& texte)
{
    // The header sets its title at every refresh; without this return, an unchanged title would
    // restart the fade each time.
    if (texte == texte_)
        return;
    // The old text must be saved before texte_ is overwritten. If a fade is still running, the
    // title that was coming in becomes the outgoing one and the earlier one is dropped.
    ancien_ = texte_;
    texte_ = texte;
    setAccessibleName(texte);
    updateGeometry();
    // The last fade left the progress at 1, so it has to go back to 0 for the new one to have a
    // way to run.
    fondu_.jumpTo(0.0);
    fondu_.animateTo(1.0, animationColonne());
}

double TitreColonne::taillePolice(const QString& texte) const
{
    const double largeur = QFontMetricsF(socleva::Font::serifVelmora(tailleTitre)).horizontalAdvance(texte);
    if (largeur <= width())
        return tailleTitre;
    // In a width of 200, a title 250 wide at full size is drawn at 34 * 200 / 250 = 27.2. One 400
    // wide would need 17, is held at 23.8, and is then cut with an ellipsis by peindre.
    return std::max(0.7 * tailleTitre, tailleTitre * width() / largeur);
}

QSize TitreColonne::sizeHint() const
{
    const QFontMetricsF m(socleva::Font::serifVelmora(tailleTitre));
    return {int(std::ceil(m.horizontalAdvance(texte_))), int(std::ceil(m.height()))};
}

// A minimum width of zero lets the layout squeeze the title below its full-size width, which is
// what makes taillePolice shrink it.
QSize TitreColonne::minimumSizeHint() const { return {0, sizeHint().height()}; }

void TitreColonne::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::TextAntialiasing);
    // Keeps both opacities between 0 and 1 should the animation overshoot its end.
    const double t = std::clamp(fondu(), 0.0, 1.0);
    if (t < 1)
        peindre(p, ancien_, 1 - t);
    peindre(p, texte_, t);
}

void TitreColonne::peindre(QPainter& p, const QString& texte, double opacite) const
{
    p.setOpacity(opacite);
    p.setFont(socleva::Font::serifVelmora(taillePolice(texte)));
    p.setPen(socleva::Velmora::encre().resolve());
    const QString montre = p.fontMetrics().elidedText(texte, Qt::ElideRight, width());
    // The baseline stays put when the title shrinks.
    const double ligne = QFontMetricsF(socleva::Font::serifVelmora(tailleTitre)).ascent();
    p.drawText(QPointF(0, ligne), montre);
}

EnteteColonne::EnteteColonne(Atelier& atelier, std::function<double()> echelle, QWidget* parent)
    : QWidget(parent),
      atelier_(atelier),
      echelle_(std::move(echelle)),
      titre_(new TitreColonne),
      sousTitre_(new TexteReglage(QString(), socleva::brumelFont(12, 400), socleva::Velmora::encre())),
      rangeeStyles_(new QWidget),
      aide_(new TexteReglage(QString(), socleva::brumelFont(13, 400), socleva::Velmora::encre().opacity(0.8), true))
{
    auto* ligneTitre = new QHBoxLayout;
    ligneTitre->setContentsMargins(0, 0, 0, 0);
    ligneTitre->setSpacing(10);
    ligneTitre->addWidget(titre_, 1, Qt::AlignBottom);
    ligneTitre->addWidget(new socleva::PastilleCiel(sousTitre_), 0, Qt::AlignBottom);

    auto* pileStyles = new QVBoxLayout(rangeeStyles_);
    pileStyles->setContentsMargins(0, 0, 0, 0);
    pileStyles->setSpacing(8);
    pileStyles->addWidget(new TexteReglage(QStringLiteral("Styles prêts"), socleva::brumelFont(12, 400), socleva::Velmora::encre()));
    auto* boutons = new QHBoxLayout;
    boutons->setSpacing(6);
    for (const StylePret& style : stylesPrets()) {
        auto* bouton = new BoutonStylePret(style);
        // The scale is asked for at the click, not when the button is built. The lambda holds a
        // reference to the list's entry, so the list must outlive this header.
        connect(bouton, &QAbstractButton::clicked, this, [this, &style] { appliquerStyle(style, atelier_, echelle_()); });
        boutons->addWidget(bouton, 1);
        styles_.push_back(bouton);
    }
    pileStyles->addLayout(boutons);

    auto* contenu = new QWidget;
    contenu->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    auto* pile = new QVBoxLayout(contenu);
    pile->setContentsMargins(22, 22, 22, 18);
    pile->setSpacing(14);
    pile->addLayout(ligneTitre);
    pile->addWidget(rangeeStyles_);
    pile->addWidget(aide_);

    auto* cadre = new QVBoxLayout(this);
    cadre->setContentsMargins(0, 0, 0, 0);
    cadre->addWidget(new socleva::EncadreVelmora(Theme::cielPrincipal(), contenu, 0, 22));
    // Comes last because it uses the title, the chip, the help text and the filled styles_.
    rafraichir();
}

void EnteteColonne::rafraichir()
{
    titre_->setTexte(titreColonne(atelier_));
    sousTitre_->setText(sousTitreColonne(atelier_, echelle_()));
    const auto& objet = atelier_.selection();
    // A selected object's kind takes precedence over the tool's, so the presets can show for a
    // selected arrow whatever the tool.
    const std::optional<Genre> genre = objet ? std::optional(objet->genre) : pravik::genre(atelier_.outil());
    const bool styles = genreAStyles(genre);
    rangeeStyles_->setVisible(styles);
    aide_->setVisible(!styles);
    aide_->setText(objet ? QStringLiteral("Réglez-le ci-dessous, ou déplacez-le sur la feuille.")
                         : pravik::aide(atelier_.outil()));
    // Compared again at each refresh, since a change of setting or of scale can alter which preset
    // matches.
    for (BoutonStylePret* bouton : styles_)
        bouton->setActif(styleActif(bouton->style(), atelier_, echelle_()));
}

QString EnteteColonne::sousTitre() const { return sousTitre_->text(); }
// Visibility is asked relative to the header, so the answer holds even while the window itself is
// not shown.
QString EnteteColonne::aide() const { return aide_->isVisibleTo(this) ? aide_->text() : QString(); }
bool EnteteColonne::montreStyles() const { return rangeeStyles_->isVisibleTo(this); }

}  // namespace pravik

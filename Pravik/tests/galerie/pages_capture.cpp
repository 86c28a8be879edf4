// Pages of the capture assistant: its annotation panel, wide and narrow, on a
// background, and a pinned capture over a desktop.
#include "Pages.h"

#include "PravikCapture/Annotation/Epingle.h"
#include "PravikCapture/Annotation/FenetreAnnotation.h"
#include "Pravik/PravikToile/outils/Nuancier.h"
#include "Pravik/PravikToile/toile/VueToile.h"

#include <QCoreApplication>
#include <QEnterEvent>
#include <QPainter>

using moteur::Genre;
using moteur::Objet;

namespace {

// A made-up window: a title bar, a side bar and a few lines of text.
QImage fausseCapture(QSize taille)
{
    QImage image(taille, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels, so the whole image is filled before anything is drawn
    // on it.
    image.fill(QColor(246, 246, 248));
    QPainter p(&image);
    p.fillRect(0, 0, taille.width(), 48, QColor(226, 228, 234));
    p.fillRect(0, 48, 220, taille.height() - 48, QColor(236, 238, 243));
    // Dot centres fall at x = 24, 46 and 68, halfway down the 48-pixel title bar, with hues 0, 40
    // and 80.
    for (int i = 0; i < 3; ++i) {
        p.setBrush(QColor::fromHsv(i * 40, 160, 230));
        p.setPen(Qt::NoPen);
        p.drawEllipse(QPointF(24 + i * 22, 24), 7, 7);
    }
    QFont police = p.font();
    police.setPixelSize(22);
    p.setFont(police);
    p.setPen(QColor(40, 44, 52));
    // Baselines run from y = 110 to 418, and x = 260 keeps the text clear of the 220-pixel side
    // bar.
    for (int i = 0; i < 8; ++i)
        p.drawText(260, 110 + i * 44, QStringLiteral("Ligne %1 de la fenêtre capturée, avec du texte à annoter").arg(i + 1));
    return image;
}

// `couleur` is an index into the palette and is not checked, so it must be within its range.
void poser(capture::FenetreAnnotation& f, Genre genre, QPointF a, QPointF b, int couleur)
{
    auto objet = Objet::creer(genre, a, b, pravik::nuancier()[std::size_t(couleur)], 7, 32);
    if (genre == Genre::numero)
        objet.numero = 1;
    f.vue().edition().ajouterObjet(objet, QStringLiteral("Objet"));
}

// Gives a new window that the caller owns. The capture stays 1400 × 820 whatever `taille` is, so
// the same marks fit both the wide and the narrow panel.
capture::FenetreAnnotation* panneau(QSize taille, const QString& titre, bool etroit)
{
    auto* f = new capture::FenetreAnnotation(fausseCapture(QSize(1400, 820)), titre, 2);
    poser(*f, Genre::fleche, {700, 300}, {1000, 520}, 2);
    poser(*f, Genre::cadre, {250, 560}, {900, 680}, 6);
    // A number sits at one point, so both ends are the same.
    poser(*f, Genre::numero, {1060, 560}, {1060, 560}, 2);
    if (etroit)
        f->atelier().choisirOutil(pravik::Outil::tampon);
    f->setFixedSize(taille);
    return f;
}

capture::FenetreAnnotation* panneauSurFond()
{
    capture::FenetreAnnotation* f = panneau(QSize(1100, 760), QStringLiteral("Terminal"), false);
    f->changerFond(capture::couleursDeFond()[1]);
    return f;
}

// A corner of a desktop with a pin in it, the pointer over the pin.
class BureauEpingle : public QWidget {
public:
    BureauEpingle()
    {
        setFixedSize(760, 420);
        auto* vue = new capture::VueEpingle(fausseCapture(QSize(1400, 820)), this);
        // x = 370 leaves 40 pixels free on the right and at the top; 350 × 205 is the capture at a
        // quarter of its size, so its proportions hold.
        vue->setGeometry(760 - 350 - 40, 40, 350, 205);
        // The pointer's entry is sent by hand, so the page does not depend on where the real
        // pointer is. sendEvent delivers it before returning, which lets the event live on the
        // stack.
        QEnterEvent entree(QPointF(10, 10), QPointF(10, 10), QPointF(10, 10));
        QCoreApplication::sendEvent(vue, &entree);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        QLinearGradient ciel(0, 0, 0, height());
        ciel.setColorAt(0, QColor(64, 92, 140));
        ciel.setColorAt(1, QColor(150, 110, 150));
        p.fillRect(rect(), ciel);
    }
};

}  // namespace

// Nothing is built here: each page is made when its function is called, and is new each time.
std::vector<PagePravik> pagesCapture()
{
    return {
        {"capture-panneau", [] { return panneau(QSize(1100, 760), QStringLiteral("Terminal"), false); }},
        {"capture-panneau-etroit",
         [] { return panneau(QSize(760, 560), QStringLiteral("Réglages du système — Affichage"), true); }},
        {"capture-panneau-fond", [] { return panneauSurFond(); }},
        {"capture-epingle", [] { return new BureauEpingle; }},
    };
}

// The home window as it greets the user: with recent documents (their
// thumbnails made) and a copied image, with none, and refusing a size; and
// the document window's right column on its layers tab.
#include "Pages.h"

#include "Pravik/accueil/Accueil.h"
#include "Pravik/accueil/VignetteRecente.h"
#include "Pravik/documents/DocumentPravik.h"
#include "Pravik/documents/Editeur.h"
#include "Pravik/fenetre/ColonneDroite.h"
#include "Pravik/fenetre/ControleurDocuments.h"
#include "Pravik/fenetre/FenetreDocument.h"
#include "engine/modele/Pravik.h"
#include "Pravik/PravikToile/outils/Atelier.h"
#include "engine/raster/Raster.h"

#include <QApplication>
#include <QClipboard>
#include <QEventLoop>
#include <QFile>
#include <QLineEdit>
#include <QPainter>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimer>
#include <qtestsupport_core.h>

#include <sys/time.h>

namespace {

// A small drawing for a recent document: a sky-coloured ground and a few
// shapes, so that thumbnails tell apart.
QImage dessin(QColor fond, QColor forme, int graine)
{
    QImage image = moteur::contexteBitmap(1200, 800);
    image.fill(fond);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(forme);
    for (int i = 0; i < 4; ++i)
        p.drawEllipse(QPointF(200 + ((graine + i) * 277) % 800, 180 + ((graine * 3 + i) * 191) % 450), 90 + i * 25,
                      90 + i * 25);
    return image;
}

// Four recent documents, changed today, yesterday and earlier.
const QStringList& recentsDeGalerie()
{
    static QTemporaryDir dossier;
    static QStringList chemins;
    if (!chemins.isEmpty())
        return chemins;
    const struct {
        const char* nom;
        QColor fond, forme;
        int joursAvant;
    } documents[] = {
        {"Affiche du concert", QColor(252, 228, 214), QColor(226, 96, 120), 0},
        {"Capture annotée", QColor(222, 234, 252), QColor(60, 110, 220), 1},
        {"Plan du jardin.final", QColor(226, 242, 222), QColor(70, 150, 90), 40},
        {"Croquis", QColor(240, 236, 250), QColor(120, 90, 200), 300},
    };
    int graine = 1;
    for (const auto& d : documents) {
        const QString chemin = dossier.filePath(QString::fromUtf8(d.nom) + QStringLiteral(".pravik"));
        const moteur::Pravik pravik(dessin(d.fond, d.forme, graine++), 1.0);
        if (auto paquet = moteur::Pravik::paquet(pravik.instantane()))
            paquet->ecrire(chemin);
        // A package's date is its folder's.
        const auto quand = QDateTime::currentDateTime().addDays(-d.joursAvant).toSecsSinceEpoch();
        const timeval temps[2] = {{quand, 0}, {quand, 0}};
        utimes(QFile::encodeName(chemin).constData(), temps);
        chemins << chemin;
    }
    return chemins;
}

void noterRecents(const QStringList& chemins)
{
    pravik::ControleurDocuments::partage().attendreRecents();  // a list noted before would land after the removal
    QSettings().remove(QStringLiteral("documentsRecents"));
    for (auto it = chemins.rbegin(); it != chemins.rend(); ++it)
        pravik::ControleurDocuments::partage().noterRecent(*it);
}

// The home window, shown, once its thumbnails are made (at most 20 s).
QWidget* accueil(const QStringList& recents, bool imageCopiee)
{
    noterRecents(recents);
    if (imageCopiee)
        QGuiApplication::clipboard()->setImage(dessin(QColor(255, 244, 214), QColor(240, 160, 40), 7));
    else
        QGuiApplication::clipboard()->clear();
    auto* fenetre = new pravik::Accueil;
    fenetre->show();
    QEventLoop attente;
    QTimer limite;
    limite.callOnTimeout(&attente, &QEventLoop::quit);
    limite.start(20000);
    const auto verifier = [&] {
        for (const pravik::VignetteRecente* v : fenetre->vignettes())
            if (!v->apercuTermine())
                return;
        attente.quit();
    };
    for (const pravik::VignetteRecente* v : fenetre->vignettes())
        QObject::connect(v, &pravik::VignetteRecente::apercuCharge, &attente, verifier);
    QTimer::singleShot(0, &attente, verifier);
    attente.exec();
    return fenetre;
}

QWidget* accueilRefus()
{
    auto* fenetre = static_cast<pravik::Accueil*>(accueil({}, false));
    // The reason shows once the field is left (Tab or a click elsewhere);
    // "Créer" would make the sheet and close the home window.
    fenetre->champLargeur()->setText(QStringLiteral("douze"));
    emit fenetre->champLargeur()->editingFinished();
    return fenetre;
}

QWidget* fenetreCalques()
{
    auto* fenetre = new pravik::FenetreDocument(std::make_unique<pravik::DocumentPravik>());
    fenetre->editeur().atelier().setCalquesVisibles(true);
    fenetre->editeur().atelier().setColonneVisible(true);
    // The switch to the layers fades the column's pages and slides the tab
    // bar's pill together: drawn once the column's switch has arrived (at most 10 s).
    const auto* colonne = fenetre->findChild<pravik::ColonneDroite*>();
    if (!QTest::qWaitFor([colonne] { return !colonne->pageSortante() && !colonne->isHidden(); }, 10000))
        qWarning("galerie-pravik : la colonne de droite bougeait encore après 10 s");
    return fenetre;
}

}  // namespace

std::vector<PagePravik> pagesAccueil()
{
    return {
        {"accueil", [] { return accueil(recentsDeGalerie(), true); }},
        {"accueil-premier-lancement", [] { return accueil({}, false); }},
        {"accueil-taille-refusee", accueilRefus},
        {"fenetre-onglet-calques", fenetreCalques},
    };
}

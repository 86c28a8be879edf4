#include "PravikCapture/main/Assistant.h"

#include "engine/fichiers/CodecImage.h"
#include "Pravik/icones/Icones.h"
#include "PravikCapture/main/Historique.h"
#include "Pravik/partage/BusPravik.h"
#include "Pravik/partage/DelaiPreparation.h"
#include "Pravik/partage/PaletteFramboise.h"
#include "SoclevaUI/bureau/Composition.h"
#include "PravikCapture/plateforme/AppelPravik.h"
#include "PravikCapture/plateforme/DemandeCapture.h"
#include "PravikCapture/plateforme/Plateau.h"
#include "PravikCapture/plateforme/RaccourciGlobal.h"
#include "SoclevaUI/ressources/Bundle.h"
#include "SoclevaVelmora/style/Velmora.h"
#include "SoclevaUI/temps/Clock.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QPointer>
#include <QDBusMessage>
#include <QDebug>
#include <QProxyStyle>

namespace capture {

namespace {

// The recent captures' menu shows their thumbnails at their own size, 40
// across, not at the style's small icon size.
class StyleVignettes final : public QProxyStyle {
public:
    int pixelMetric(PixelMetric mesure, const QStyleOption* option, const QWidget* widget) const override
    {
        if (mesure == PM_SmallIconSize)
            return 40;
        return QProxyStyle::pixelMetric(mesure, option, widget);
    }
};

}  // namespace

Assistant::Assistant(Plateforme plateforme) : plateforme_(plateforme), captureur_(plateforme.ecrans) {}

void Assistant::lancer()
{
    Tokens::brand() = pravik::paletteFramboise();
    Tokens::neutres() = Tokens::Neutres::velmora();
    // The assistant lives in the tray: closing its last window must not end it.
    qApp->setQuitOnLastWindowClosed(false);

    QPointer<Assistant> moi(this);
    captureur_.termine = [moi](const QImage& image, double echelle) {
        if (moi)
            moi->captureTerminee(image, echelle);
        else
            Historique::ajouter(image, echelle);
    };
    captureur_.erreur = [moi](const QString& message) {
        if (moi)
            moi->montrerErreur(message);
    };
    Captureur::surRaccourci = [moi] {
        if (moi)
            moi->raccourciPresse();
    };
    raccourci_ = Captureur::inscrireRaccourci(plateforme_.raccourci);
    plateforme_.demande.ecouter([moi] {
        if (moi)
            moi->capturer();
    });
    installerMenus();
    // The icon goes to the tray now, and is docked there while the fonts of
    // the menu and the panels, shown later, are read.
    socleva::flushToDisplay();
    socleva::BundledFonts::registerFonts();
    socleva::VelmoraPolices::inscrire();
    // Once the icon is docked, the first capture is readied to be as quick
    // as the next ones.
    socleva::Clock::current().after(pravik::delaiPreparationMs / 1000.0, this, [this] { captureur_.preparer(); });
}

void Assistant::captureTerminee(const QImage& image, double echelle)
{
    // The raw capture is on disk before its panel opens: closing the panel
    // without saving loses nothing.
    Historique::ajouter(image, echelle);
    emit annotationDemandee(image, captureur_.dernierTitre.value_or(QString()), echelle);
}

void Assistant::montrerErreur(const QString& message)
{
    QMessageBox alerte;
    alerte.setText(QStringLiteral("Capture"));
    alerte.setInformativeText(message);
    alerte.setWindowFlag(Qt::WindowStaysOnTopHint);
    alerte.exec();
}

void Assistant::raccourciPresse()
{
    captureur_.capturer();
}

void Assistant::capturer()
{
    captureur_.capturer();
}

void Assistant::capturerPlusTard(int secondes)
{
    if (captureur_.autorisationEcran())
        captureur_.capturerDans(secondes);
}

void Assistant::refaire()
{
    captureur_.refaire();
}

void Assistant::installerMenus()
{
    // Drawn to read on dark and light panels alike, whatever the appearance.
    const QIcon icone = pravik::icones::iconePlateau(pravik::paletteFramboise());

    menu_.clear();
    // Qt shows a shortcut from the text after a tab: this keeps its French key names.
    const QString capturerZone = QStringLiteral("Capturer une zone");
    menu_.addAction(raccourci_ == 0 ? capturerZone + QLatin1Char('\t') + texteRaccourci : capturerZone, this,
                    &Assistant::capturer);
    if (raccourci_ != 0) {
        const QString raison = raccourci_ == raccourciSansAffichage ? QStringLiteral("pas sur ce bureau")
                                                                    : QStringLiteral("déjà pris par un autre programme");
        menu_.addAction(QStringLiteral("Raccourci %1 indisponible\u00a0: %2").arg(texteRaccourci, raison))->setEnabled(false);
    }
    for (int secondes : {3, 5}) {
        QAction* plusTard = menu_.addAction(QStringLiteral("Capturer dans %1 secondes").arg(secondes));
        plusTard->setData(secondes);
        connect(plusTard, &QAction::triggered, this, [this, secondes] { capturerPlusTard(secondes); });
    }
    menu_.addAction(QStringLiteral("Refaire la dernière zone"), this, &Assistant::refaire);
    QMenu* recentes = menu_.addMenu(QStringLiteral("Captures récentes"));
    auto* style = new StyleVignettes;
    style->setParent(recentes);
    recentes->setStyle(style);
    connect(recentes, &QMenu::aboutToShow, this, [this, recentes] { remplirCapturesRecentes(recentes); });
    menu_.addSeparator();
    menu_.addAction(QStringLiteral("Ouvrir Tulza Pravik"), this, &Assistant::ouvrirPravik);
    menu_.addSeparator();
    menu_.addAction(QStringLiteral("Quitter la capture de Tulza Pravik"), qApp, &QCoreApplication::quit);

    plateforme_.plateau.installer(icone, QStringLiteral("Capture de Tulza Pravik (%1)").arg(texteRaccourci), &menu_);
}

void Assistant::remplirCapturesRecentes(QMenu* menu)
{
    menu->clear();
    const auto captures = Historique::captures();
    if (captures.empty()) {
        menu->addAction(QStringLiteral("Aucune capture"))->setEnabled(false);
        return;
    }
    for (int i = 0; i < std::min<int>(int(captures.size()), Historique::limite); ++i) {
        const auto& c = captures[std::size_t(i)];
        // The item names its file, not its place in the list: a file deleted
        // meanwhile must not make the item open its neighbour.
        QAction* item = menu->addAction(c.titre, this, [this, url = c.url] { rouvrir(url); });
        item->setData(i);
        if (!c.vignette.isNull())
            item->setIcon(QIcon(QPixmap::fromImage(c.vignette)));
    }
}

void Assistant::rouvrir(const QString& chemin)
{
    QFile fichier(chemin);
    if (!fichier.open(QIODevice::ReadOnly))
        return;
    const auto image = moteur::CodecImage::image(fichier.readAll());
    if (!image.ok())
        return;
    const Historique::Capture c = Historique::lireNom(QFileInfo(chemin).fileName());
    emit annotationDemandee(*image, c.titre, c.echelle);
}

void Assistant::ouvrirPravik()
{
    // The drawing program is started when it is not running, wherever it
    // is installed, and otherwise brought forward. Nothing is shown when it
    // cannot; the log says why.
    QDBusMessage appel = QDBusMessage::createMethodCall(pravik::busPravik::service, pravik::busPravik::chemin,
                                                        pravik::busPravik::interfaceApplication, QStringLiteral("Activate"));
    appel << QVariantMap();
    connect(new AppelPravik(appel, this), &AppelPravik::fini, this, [](const QDBusError& erreur) {
        if (erreur.isValid())
            qWarning().noquote() << "Tulza Pravik n’a pas pu être ouvert :" << erreur.name() << erreur.message();
    });
}

}  // namespace capture

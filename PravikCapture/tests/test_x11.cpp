// The X11 side of the capture with two known windows of another program on
// the test desktop: the window list, the photos against `xwd -root`, and a
// window captured alone although another covers part of it.
#include "mocks/Bureau.h"
#include "PravikCapture/plateforme/EcransX11.h"

#include <QCoreApplication>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

class X11 : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(logos_.prets());
        ASSERT_TRUE(attendre([&] { return logos() == 2; }));
    }
    int logos()
    {
        int n = 0;
        for (const auto& f : ecrans.fenetresVisibles())
            n += f.application == QStringLiteral("XLogo");
        return n;
    }

    capture::EcransX11 ecrans;

private:
    DeuxLogos logos_;
};

TEST_F(X11, LesFenetresSontListeesDeDevantADerriereAvecLeurNom)
{
    const auto fenetres = ecrans.fenetresVisibles();
    ASSERT_GE(fenetres.size(), 2u);
    EXPECT_EQ(fenetres[0].titre, QStringLiteral("XLogo — Bleu"));
    EXPECT_EQ(fenetres[1].titre, QStringLiteral("XLogo — Rouge"));
    // The frame holds the window: 400 × 300 inside, the manager's title bar above.
    EXPECT_GE(fenetres[1].cadre.width(), 400);
    EXPECT_GE(fenetres[1].cadre.height(), 300);
    EXPECT_TRUE(fenetres[1].cadre.contains(QRect(QPoint(100, 100), QSize(400, 300)).adjusted(10, 10, -10, -10)));
}

TEST_F(X11, LaPhotoEstLEcranPixelPourPixel)
{
    // Wait until both windows are painted: a red and a blue pixel on screen.
    ASSERT_TRUE(attendre(&DeuxLogos::affiches));
    const QImage attendu = racine();
    const auto photos = ecrans.photographier(std::nullopt);
    ecrans.terminerCapture();
    ASSERT_TRUE(photos.ok());
    ASSERT_EQ(photos->size(), 1u);
    const QImage photo = photos->front().image.convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(photo.size(), attendu.size());
    int differents = 0;
    for (int y = 0; y < photo.height(); ++y) {
        for (int x = 0; x < photo.width(); ++x)
            differents += (photo.pixel(x, y) & 0xffffff) != (attendu.pixel(x, y) & 0xffffff);
    }
    EXPECT_EQ(differents, 0);
    EXPECT_EQ(photos->front().fenetres.front().titre, QStringLiteral("XLogo — Bleu"));
}

TEST_F(X11, UneFenetreEnPartieCouverteEstCaptureeSeule)
{
    const auto photos = ecrans.photographier(std::nullopt);
    ASSERT_TRUE(photos.ok());
    const auto fenetres = photos->front().fenetres;
    ASSERT_GE(fenetres.size(), 2u);
    const capture::FenetreVisible rouge = fenetres[1];
    // (450, 350) is red's own area, under blue on the screen.
    const QPoint couvert = QPoint(450, 350) - rouge.cadre.topLeft();
    capture::Ecrans::Fenetre image = QStringLiteral("pas encore");
    ASSERT_TRUE(attendre([&] {
        image = ecrans.capturerFenetre(rouge, 1);
        return image.ok() && image->pixel(couvert) == qRgb(255, 0, 0);
    })) << (image.ok() ? "bleu sous la fenêtre rouge" : image.erreur().toStdString());
    EXPECT_EQ(image->size(), rouge.cadre.size());
    ecrans.terminerCapture();
}

TEST_F(X11, LesFenetresDeLAssistantNeSontNiSurLaPhotoNiDansLaListe)
{
    QWidget propre;
    propre.setWindowTitle(QStringLiteral("Panneau de l’assistant"));
    propre.setStyleSheet(QStringLiteral("background: #00ff00"));
    // Over the red window: the photo shows it repainted where the panel was.
    propre.setGeometry(130, 150, 200, 150);
    propre.show();
    QPoint centre;
    ASSERT_TRUE(attendre([&] {
        QCoreApplication::processEvents();
        centre = propre.mapToGlobal(QPoint(100, 75));
        return racine().pixel(centre) == qRgb(0, 255, 0);
    }));

    const auto photos = ecrans.photographier(std::nullopt);
    ecrans.terminerCapture();
    ASSERT_TRUE(photos.ok());
    EXPECT_EQ(photos->front().image.pixel(centre) & 0xffffff, 0xff0000u);
    for (const capture::FenetreVisible& f : photos->front().fenetres)
        EXPECT_FALSE(f.titre.contains(propre.windowTitle())) << f.titre.toStdString();
    EXPECT_TRUE(propre.isVisible());
}

TEST_F(X11, UnePhotoGardeeNeChangePasAvecLaSuivante)
{
    // The server writes photos into memory shared with it: one still held
    // (a picker's, an annotation's) must not be the one the next photo fills.
    ASSERT_TRUE(attendre(&DeuxLogos::affiches));
    const auto premiere = ecrans.photographier(std::nullopt);
    ecrans.terminerCapture();
    ASSERT_TRUE(premiere.ok());
    const QImage avant = premiere->front().image.copy();
    // A window of ours that photos keep, as they keep the pickers: it bypasses the window manager.
    QWidget vert(nullptr, Qt::Window | Qt::FramelessWindowHint | Qt::X11BypassWindowManagerHint);
    vert.setGeometry(0, 0, 200, 200);
    QPalette palette = vert.palette();
    palette.setColor(QPalette::Window, QColor(0, 255, 0));
    vert.setPalette(palette);
    vert.setAutoFillBackground(true);
    vert.show();
    ASSERT_TRUE(attendre([] { return (racine().pixel(100, 100) & 0xffffff) == 0x00ff00u; }));

    const auto seconde = ecrans.photographier(std::nullopt);
    ecrans.terminerCapture();
    ASSERT_TRUE(seconde.ok());
    EXPECT_EQ(seconde->front().image.pixel(100, 100) & 0xffffff, 0x00ff00u);
    EXPECT_EQ(premiere->front().image, avant);
}

TEST_F(X11, UneFenetreFermeeDepuisLaPhotoDonneUnMessage)
{
    capture::FenetreVisible disparue = ecrans.fenetresVisibles().front();
    disparue.fenetre = 0x7ffffff;  // no such window
    const auto image = ecrans.capturerFenetre(disparue, 1);
    ASSERT_FALSE(image.ok());
    EXPECT_EQ(image.erreur(), QStringLiteral("la fenêtre a été fermée."));
}

}  // namespace

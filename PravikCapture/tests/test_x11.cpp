// The X11 side of the capture with two known windows of another program on
// the test desktop: the window list, the photos against `xwd -root`, and a
// window captured alone although another covers part of it.
#include "plateforme/EcransX11.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QThread>
#include <QWidget>
#include <gtest/gtest.h>

#include <functional>

namespace {

bool attendre(const std::function<bool()>& condition, int ms = 15000)
{
    QElapsedTimer t;
    t.start();
    while (!condition()) {
        if (t.elapsed() > ms)
            return false;
        QThread::msleep(50);
    }
    return true;
}

// An xlogo window of one plain colour at a known place, ended by its PID.
class Logo {
public:
    Logo(const QString& titre, const QString& couleur, const QString& geometrie)
    {
        p_.start(QStringLiteral("xlogo"), {QStringLiteral("-title"), titre, QStringLiteral("-bg"), couleur, QStringLiteral("-fg"),
                                           couleur, QStringLiteral("-geometry"), geometrie});
        p_.waitForStarted(15000);
    }
    ~Logo()
    {
        p_.kill();
        p_.waitForFinished(15000);
    }

private:
    QProcess p_;
};

QImage racine()
{
    QProcess xwd;
    xwd.start(QStringLiteral("sh"), {QStringLiteral("-c"), QStringLiteral("xwd -root -silent | convert xwd:- png:-")});
    xwd.waitForFinished(15000);
    return QImage::fromData(xwd.readAllStandardOutput(), "PNG").convertToFormat(QImage::Format_RGB32);
}

class X11 : public ::testing::Test {
protected:
    // Red below, blue above it and over its lower right part.
    void SetUp() override
    {
        rouge_ = std::make_unique<Logo>(QStringLiteral("Rouge"), QStringLiteral("#ff0000"), QStringLiteral("400x300+100+100"));
        ASSERT_TRUE(attendre([&] { return logos() == 1; }));
        bleu_ = std::make_unique<Logo>(QStringLiteral("Bleu"), QStringLiteral("#0000ff"), QStringLiteral("400x300+300+250"));
        ASSERT_TRUE(attendre([&] { return logos() == 2; }));
    }
    int logos()
    {
        int n = 0;
        for (const auto& f : ecrans.fenetresVisibles())
            n += f.application == QStringLiteral("XLogo");
        return n;
    }

    EcransX11 ecrans;

private:
    std::unique_ptr<Logo> rouge_, bleu_;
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
    ASSERT_TRUE(attendre([] {
        const QImage r = racine();
        return r.pixel(150, 150) == qRgb(255, 0, 0) && r.pixel(450, 500) == qRgb(0, 0, 255);
    }));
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
    const FenetreVisible rouge = fenetres[1];
    // (450, 350) is red's own area, under blue on the screen.
    const QPoint couvert = QPoint(450, 350) - rouge.cadre.topLeft();
    Ecrans::Fenetre image = QStringLiteral("pas encore");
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
    propre.setGeometry(1200, 600, 300, 200);
    propre.show();
    QPoint centre;
    ASSERT_TRUE(attendre([&] {
        QCoreApplication::processEvents();
        centre = propre.mapToGlobal(QPoint(150, 100));
        return racine().pixel(centre) == qRgb(0, 255, 0);
    }));

    const auto photos = ecrans.photographier(std::nullopt);
    ecrans.terminerCapture();
    ASSERT_TRUE(photos.ok());
    EXPECT_NE(photos->front().image.pixel(centre) & 0xffffff, 0x00ff00u);
    for (const FenetreVisible& f : photos->front().fenetres)
        EXPECT_FALSE(f.titre.contains(propre.windowTitle())) << f.titre.toStdString();
    EXPECT_TRUE(propre.isVisible());
}

TEST_F(X11, UneFenetreFermeeDepuisLaPhotoDonneUnMessage)
{
    FenetreVisible disparue = ecrans.fenetresVisibles().front();
    disparue.fenetre = 0x7ffffff;  // no such window
    const auto image = ecrans.capturerFenetre(disparue, 1);
    ASSERT_FALSE(image.ok());
    EXPECT_EQ(image.erreur(), QStringLiteral("la fenêtre a été fermée."));
}

}  // namespace

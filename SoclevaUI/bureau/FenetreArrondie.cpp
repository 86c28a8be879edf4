#include "SoclevaUI/bureau/FenetreArrondie.h"

#include "SoclevaUI/bureau/Composition.h"

#include <QEvent>
#include <QImage>
#include <QPainter>
#include <QPointer>
#include <QRegion>
#include <QWidget>
#include <QWindow>

#include <cmath>
#include <functional>
#include <vector>

namespace socleva {

namespace {

// Calls `quand` as the window of the widget it watches comes on screen (is
// exposed). Qt may make the native window anew as it shows a window made
// already (a change of parent or of flags): the new one comes uncut, and
// nothing tells of it before it shows. Its first exposure comes before
// anything is painted in it.
class SuiviFenetre : public QObject {
public:
    SuiviFenetre(QWidget& fenetre, std::function<void()> quand) : fenetre_(fenetre), quand_(std::move(quand))
    {
        fenetre_.installEventFilter(this);
        suivreLaFenetre();
    }

protected:
    bool eventFilter(QObject* objet, QEvent* e) override
    {
        if (objet == &fenetre_ && e->type() == QEvent::WinIdChange)
            suivreLaFenetre();
        else if (objet == suivie_ && e->type() == QEvent::Expose)
            quand_();
        return false;
    }

private:
    // The widget's native window is another one when the widget makes it again.
    void suivreLaFenetre()
    {
        QWindow* fenetre = fenetre_.windowHandle();
        if (!fenetre || fenetre == suivie_)
            return;
        if (suivie_)
            suivie_->removeEventFilter(this);
        suivie_ = fenetre;
        suivie_->installEventFilter(this);
    }

    QWidget& fenetre_;
    QPointer<QWindow> suivie_;
    std::function<void()> quand_;
};

// The pixels of a window of `taille` points at `ratio` pixels a point that
// `forme` covers at least half of.
QRegion pixelsCouverts(const QPainterPath& forme, QSize taille, double ratio)
{
    QImage couverture(int(std::ceil(taille.width() * ratio)), int(std::ceil(taille.height() * ratio)),
                      QImage::Format_Alpha8);
    couverture.fill(0);
    {
        QPainter p(&couverture);
        p.setRenderHint(QPainter::Antialiasing);
        p.scale(ratio, ratio);
        p.fillPath(forme, Qt::black);
    }
    // Runs of covered pixels, row by row: sorted as QRegion keeps its bands.
    std::vector<QRect> runs;
    for (int y = 0; y < couverture.height(); ++y) {
        const uchar* ligne = couverture.constScanLine(y);
        for (int x = 0; x < couverture.width();) {
            if (ligne[x] < 128) {
                ++x;
                continue;
            }
            const int debut = x;
            while (x < couverture.width() && ligne[x] >= 128)
                ++x;
            runs.emplace_back(debut, y, x - debut, 1);
        }
    }
    QRegion region;
    region.setRects(runs.data(), int(runs.size()));
    return region;
}

}  // namespace

FenetreArrondie::FenetreArrondie(QWidget& fenetre) : fenetre_(fenetre), translucide_(desktopComposites())
{
    fenetre_.setAttribute(Qt::WA_TranslucentBackground, translucide_);
    if (!translucide_)
        suivi_ = std::make_unique<SuiviFenetre>(fenetre_, [this] { couper(); });
}

FenetreArrondie::~FenetreArrondie() = default;

void FenetreArrondie::faconner(const QPainterPath& forme)
{
    forme_ = forme;
    coupee_ = {};
    couper();
}

void FenetreArrondie::couper()
{
    QWindow* fenetre = fenetre_.windowHandle();
    if (translucide_ || forme_.isEmpty() || !fenetre || !fenetre->handle())
        return;
    const Coupe coupe{fenetre->winId(), fenetre->devicePixelRatio()};
    if (coupe == coupee_)
        return;
    if (shapeToPixels(&fenetre_, pixelsCouverts(forme_, fenetre_.size(), coupe.ratio)))
        coupee_ = coupe;
}

}  // namespace socleva

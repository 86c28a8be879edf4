/*
 * Turns a picture into a grey subject mask by handing the work to an analysis object obtained from
 * a separately loaded module. The first request, whether a warm-up or a real picture, creates that
 * object; later ones share it. Each answer is enlarged to the picture's size, then weighted by the
 * picture's alpha.
 */
#include "engine/detourage/SegmenteurReseau.h"

#include "engine/detourage/AnalyseReseau.h"
#include "engine/socle/Module.h"
#include "engine/socle/Parallele.h"
#include "engine/raster/Raster.h"
#include "engine/selection/Masque.h"

namespace moteur {

namespace {

// The module's entry, read once per process; nothing when it cannot be.
CreerAnalyseReseau entreeModule()
{
    static const auto entree = reinterpret_cast<CreerAnalyseReseau>(entreeDeModule(
        PRAVIK_MODULE_DETOURAGE_INSTALLE, PRAVIK_MODULE_DETOURAGE_CONSTRUCTION, PRAVIK_ENTREE_ANALYSE_RESEAU, "Détourage"));
    return entree;
}

// A transparent pixel holds nothing to lift.
void sansTransparence(QImage& gris, const QImage& image)
{
    enParallele(image.height(), [&](int debut, int fin) {
        for (int y = debut; y < fin; ++y) {
            const auto* pixels = reinterpret_cast<const QRgb*>(image.constScanLine(y));
            // Non-const scanLine detaches shared pixels, so gris must be its data's sole owner
            // before the loop runs in parallel.
            uchar* s = gris.scanLine(y);
            // Adding 127 rounds to nearest: sample 200 at alpha 128 gives 25727 / 255 = 100, while
            // alpha 255 leaves it unchanged.
            for (int x = 0; x < image.width(); ++x)
                s[x] = uchar((s[x] * qAlpha(pixels[x]) + 127) / 255);
        }
    });
}

}  // namespace

QString SegmenteurReseau::modeleEmbarque() { return QStringLiteral(":/moteur/detourage/u2netp.onnx"); }

SegmenteurReseau::SegmenteurReseau(QString cheminModele) : cheminModele_(std::move(cheminModele)) {}

SegmenteurReseau::~SegmenteurReseau() = default;

AnalyseReseau* SegmenteurReseau::analyse()
{
    // A failed attempt also uses up the flag: analyse_ then stays null and later calls don't
    // retry.
    std::call_once(lu_, [this] {
        if (const auto creer = entreeModule())
            analyse_.reset(creer(cheminModele_));
    });
    return analyse_.get();
}

std::optional<QImage> SegmenteurReseau::premierPlan(const QImage& source)
{
    if (source.isNull())
        return std::nullopt;
    AnalyseReseau* a = analyse();
    if (!a)
        return std::nullopt;
    const QImage image = imageMoteur(source);
    const auto reponse = a->reponse(image, coeursDisponibles());
    if (!reponse)
        return std::nullopt;
    QImage gris = toileGrise(image.width(), image.height());
    a->agrandir(*reponse, gris);
    sansTransparence(gris, image);
    return gris;
}

void SegmenteurReseau::preparer()
{
    // A plain grey picture of the network's input size: something to see.
    QImage grise(320, 320, QImage::Format_ARGB32_Premultiplied);
    // Black would make the analysis return before it loads the network.
    grise.fill(QColor(128, 128, 128));
    if (AnalyseReseau* a = analyse())
        a->reponse(grise, coeursDisponibles());
}

}  // namespace moteur

// The text recognition module: Tesseract's engine behind MoteurTexte. Built
// as a shared module the assistant reads on its first reading.
#include "PravikCapture/Texte/MoteurTexte.h"

#include <leptonica/allheaders.h>
#include <tesseract/baseapi.h>
#include <tesseract/resultiterator.h>

#include <dlfcn.h>

#include <algorithm>

namespace capture {

namespace {

// Keeps the engine's parallel loops on the calling thread. Tesseract's
// OpenMP teams spin-wait between loops: on a busy machine they crawl against
// each other and everything else, a page then takes ten to twenty times its
// work. Its environment variables are read when the runtime is loaded, so
// the limit is set on the reading thread itself, through whichever runtime
// the engine was built with (none: nothing to do).
void lectureSurCeFil()
{
    using Reglage = void (*)(int);
    static const auto niveauxActifsMax = [] {
        // This module is read apart from the program: its libraries are not
        // among the program's own symbols.
        void* runtime = dlopen("libgomp.so.1", RTLD_LAZY | RTLD_NOLOAD);
        return runtime ? reinterpret_cast<Reglage>(dlsym(runtime, "omp_set_max_active_levels")) : nullptr;
    }();
    if (niveauxActifsMax)
        niveauxActifsMax(0);  // no parallel region is active: each runs on its one thread
}

// The resolutions Tesseract takes as they are, in pixels per inch.
constexpr int resolutionMin = 71, resolutionMax = 2400;

struct PixDetruit {
    void operator()(Pix* pix) const { pixDestroy(&pix); }
};
using PixTenu = std::unique_ptr<Pix, PixDetruit>;

class EncreTesseract final : public EncreLue {
public:
    explicit EncreTesseract(PixTenu pix) : pix(std::move(pix)) {}
    const PixTenu pix;
};

// Tesseract's engine, whose thresholding can be imposed: a region of a page
// is read on the very pixels the thresholding of the whole page turned to
// ink. Thresholded apart, a region would get a threshold of its own (it is
// chosen from the histogram of what is read), and its words other edges.
class Api final : public tesseract::TessBaseAPI {
public:
    // The ink of the next picture read, as large as it; none: the engine's own.
    void imposerSeuil(PixTenu seuil) { seuil_ = std::move(seuil); }

private:
    bool Threshold(Pix** pix) override
    {
        // The engine's own first: it also keeps the grey levels its lines are read from.
        if (!TessBaseAPI::Threshold(pix))
            return false;
        if (seuil_) {
            pixDestroy(pix);
            *pix = seuil_.release();
        }
        return true;
    }

    PixTenu seuil_;
};

class MoteurTesseract final : public MoteurTexte {
public:
    bool charger(const QString& langues)
    {
        lectureSurCeFil();
        if (api_.Init(nullptr, langues.toUtf8().constData(), tesseract::OEM_LSTM_ONLY) != 0)
            return false;
        // Whole-page layout analysis, as for a scanned page: captures hold
        // columns, menus and scattered labels.
        api_.SetPageSegMode(tesseract::PSM_AUTO);
        return true;
    }

    bool poser(const QImage& gris, const QRect& zone, const EncreLue* encre) override
    {
        lectureSurCeFil();
        PixTenu seuil;
        if (encre) {
            BOX* boite = boxCreate(zone.x(), zone.y(), zone.width(), zone.height());
            seuil.reset(pixClipRectangle(static_cast<const EncreTesseract*>(encre)->pix.get(), boite, nullptr));
            boxDestroy(&boite);
            if (!seuil)
                return false;
        }
        api_.SetImage(gris.constBits() + zone.y() * gris.bytesPerLine() + zone.x(), zone.width(), zone.height(), 1,
                      int(gris.bytesPerLine()));
        // The picture's own resolution. Given its lowest credible one (70),
        // Tesseract would guess another from the size of the letters, and say
        // so on the standard error at every page and region.
        api_.SetSourceResolution(std::clamp(qRound(gris.dotsPerMeterY() * 0.0254), resolutionMin, resolutionMax));
        api_.imposerSeuil(std::move(seuil));
        return true;
    }

    std::vector<BlocLu> blocs(QPoint origine) override
    {
        lectureSurCeFil();
        const auto boite = [&](const tesseract::PageIterator& it, tesseract::PageIteratorLevel niveau) {
            int gauche = 0, haut = 0, droite = 0, bas = 0;
            it.BoundingBox(niveau, &gauche, &haut, &droite, &bas);
            return QRect(gauche, haut, droite - gauche, bas - haut).translated(origine);
        };
        std::vector<BlocLu> trouves;
        const std::unique_ptr<tesseract::PageIterator> it(api_.AnalyseLayout());
        if (!it)
            return trouves;
        do {
            if (it->Empty(tesseract::RIL_BLOCK))
                continue;
            BlocLu bloc;
            bloc.boite = boite(*it, tesseract::RIL_BLOCK);
            bloc.texte = PTIsTextType(it->BlockType());
            if (bloc.texte && !it->Empty(tesseract::RIL_WORD)) {
                do {
                    if (it->IsAtBeginningOf(tesseract::RIL_TEXTLINE)) {
                        bloc.boites.push_back(boite(*it, tesseract::RIL_TEXTLINE));
                        int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
                        it->Baseline(tesseract::RIL_TEXTLINE, &x1, &y1, &x2, &y2);
                        bloc.lignesDeBase.push_back(QLine(x1, y1, x2, y2).translated(origine));
                        float hauteur = 0, descendantes = 0, montantes = 0;
                        it->RowAttributes(&hauteur, &descendantes, &montantes);
                        bloc.hauteurs.insert(bloc.hauteurs.end(), {hauteur, descendantes, montantes});
                    }
                    bloc.boites.push_back(boite(*it, tesseract::RIL_WORD));
                } while (!it->IsAtFinalElement(tesseract::RIL_BLOCK, tesseract::RIL_WORD) &&
                         it->Next(tesseract::RIL_WORD));
            }
            trouves.push_back(std::move(bloc));
        } while (it->Next(tesseract::RIL_BLOCK));
        return trouves;
    }

    std::unique_ptr<EncreLue> encre() override
    {
        PixTenu pix(api_.GetThresholdedImage());
        return pix ? std::make_unique<EncreTesseract>(std::move(pix)) : nullptr;
    }

    std::vector<std::vector<MotLu>> reconnaitre(QPoint origine, int hauteur) override
    {
        lectureSurCeFil();
        std::vector<std::vector<MotLu>> lignes;
        if (api_.Recognize(nullptr) == 0) {
            const std::unique_ptr<tesseract::ResultIterator> it(api_.GetIterator());
            if (it) {
                do {
                    if (it->Empty(tesseract::RIL_TEXTLINE))
                        continue;
                    std::vector<MotLu> mots;
                    do {
                        if (MotLu mot = motCourant(*it, origine, hauteur); !mot.texte.isEmpty())
                            mots.push_back(std::move(mot));
                    } while (!it->IsAtFinalElement(tesseract::RIL_TEXTLINE, tesseract::RIL_WORD) &&
                             it->Next(tesseract::RIL_WORD));
                    if (!mots.empty())
                        lignes.push_back(std::move(mots));
                } while (it->Next(tesseract::RIL_TEXTLINE));
            }
        }
        vider();
        return lignes;
    }

    void vider() override
    {
        api_.Clear();
        api_.imposerSeuil(nullptr);
    }

private:
    // The word at the iterator, its box moved and turned as reconnaitre() says.
    static MotLu motCourant(const tesseract::ResultIterator& it, QPoint origine, int hauteur)
    {
        const std::unique_ptr<char[]> texte(it.GetUTF8Text(tesseract::RIL_WORD));
        int gauche = 0, haut = 0, droite = 0, bas = 0;
        it.BoundingBox(tesseract::RIL_WORD, &gauche, &haut, &droite, &bas);
        return {QString::fromUtf8(texte.get()).trimmed(),
                QRectF(origine.x() + gauche, hauteur - origine.y() - bas, droite - gauche, bas - haut),
                double(it.Confidence(tesseract::RIL_WORD))};
    }

    Api api_;
};

}  // namespace

}  // namespace capture

extern "C" Q_DECL_EXPORT capture::MoteurTexte* pravikCreerMoteurTexte(const QString& langues)
{
    auto moteur = std::make_unique<capture::MoteurTesseract>();
    return moteur->charger(langues) ? moteur.release() : nullptr;
}

#pragma once

#include <QString>

#include <memory>
#include <mutex>

#include "Texte/Reconnaisseur.h"

namespace tesseract {
class TessBaseAPI;
}

namespace capture {

// Text recognition with Tesseract (LSTM), French then English. The engine is
// loaded once, at the first reading, and kept: loading the two languages
// costs far more than reading a screen. One reading at a time.
class ReconnaisseurTesseract final : public Reconnaisseur {
public:
    explicit ReconnaisseurTesseract(QString langues = QStringLiteral("fra+eng"));
    ~ReconnaisseurTesseract() override;

    std::vector<LigneLue> lire(const QImage& image) override;

    // The one the panels share.
    static std::shared_ptr<ReconnaisseurTesseract> partage();

    // `image` as the engine reads it: grey levels of the picture laid on white.
    static QImage enGris(const QImage& image);

private:
    // The engine, loaded on first call; nullptr when it cannot be (language
    // files missing). Called with the lock held.
    tesseract::TessBaseAPI* moteur();

    const QString langues_;
    std::mutex verrou_;
    std::unique_ptr<tesseract::TessBaseAPI> api_;
    bool essaye_ = false;
};

}  // namespace capture

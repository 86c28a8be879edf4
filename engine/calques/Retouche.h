#pragma once

#include <QImage>
#include <map>
#include <memory>

namespace moteur {

// The former images of the tiles an operation changed, by tile index: what
// undo needs to put a paint layer back. Shared by reference, because a brush
// stroke's record fills up after it has been handed out (as its tiles merge).
class Retouche {
public:
    static std::shared_ptr<Retouche> creer() { return std::make_shared<Retouche>(); }

    const std::map<int, QImage>& images() const { return images_; }
    bool estVide() const { return images_.empty(); }
    bool contient(int index) const { return images_.count(index) != 0; }
    void noter(int index, const QImage& image) { images_[index] = image; }
    void oublier(int index) { images_.erase(index); }

private:
    std::map<int, QImage> images_;
};

using RetouchePtr = std::shared_ptr<Retouche>;

}  // namespace moteur

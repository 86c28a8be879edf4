#pragma once

#include <QByteArray>
#include <memory>

#include "engine/fichiers/EcrivainPng.h"

namespace moteur {

// Reads a PNG a few rows at a time into `lignes`, so that the picture never
// has to exist whole in one buffer and the reading can be shared out with
// other work: each call of lire() may come from another thread, one at a
// time. `donnees` must outlive the reading. `lignes.ligne(y, rgba)` takes row
// y (handed over top to bottom) as `largeur` straight-alpha pixels, R G B A in
// memory, and answers false when it cannot (memory running out), which fails
// the read. Only the form the engine writes its layers in is read so: 8-bit
// RGBA, not interlaced, exactly `largeur` × `hauteur`, its colours given by an
// ICC profile of the same colour space as `lignes.profil` and by nothing else.
// Any other PNG fails the reading and is left to CodecImage to decode whole;
// so do damaged bytes and a refused row, possibly after some rows were handed
// over.
class LecturePng {
public:
    enum class Etat { enCours, finie, echouee };

    LecturePng(const QByteArray& donnees, LignesPng lignes);
    ~LecturePng();
    LecturePng(const LecturePng&) = delete;
    LecturePng& operator=(const LecturePng&) = delete;

    // Hands over the next `n` rows (fewer at the end), then checks the end of
    // the file after the last. Once the reading has failed or ended, does
    // nothing more and answers the same.
    Etat lire(int n);
    // The rows handed over so far.
    int lignesLues() const;

private:
    struct Png;
    std::unique_ptr<Png> png_;
};

// `n` straight RGBA pixels as the engine format (premultiplied ARGB32),
// rounded exactly as Qt converts them: the inverse of versRgba() for every
// premultiplied pixel.
void depuisRgba(const uchar* rgba, int n, uchar* premultiplies);

// Whether every chunk of a PNG lies within its bytes, up to IEND. libpng
// allocates a chunk's announced length before reading it, so a few hundred
// bytes announcing a 2 GB text chunk would otherwise allocate 2 GB.
bool morceauxPngEntiers(const QByteArray& donnees);

}  // namespace moteur

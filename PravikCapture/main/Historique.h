#pragma once

#include <QDateTime>
#include <QImage>
#include <QString>

#include <vector>

// The recent captures: every raw capture as a PNG file in the user's data
// folder, at most 20 of them, listed newest first for the status menu. Only the
// assistant reads and writes the folder. Nothing here reports an error: a
// capture that cannot be stored is simply not among the recent captures.
namespace capture::Historique {

// One file of the folder, as the status menu shows it.
struct Capture {
    QString url;        // the PNG file
    QString titre;      // the capture's date in display form, or the file name without extension
    double echelle = 2; // the scale written in the name; 2 when it cannot be read
    QImage vignette;    // longest side 40; null when the file is not an image
};

// How many captures the folder keeps.
inline constexpr int limite = 20;

// "Pravik/Captures" in the user's data folder ($XDG_DATA_HOME). Each call tries
// to create it; the location is returned even when that fails.
QString dossier();

// Stores `image` with its scale under a name made from `quand` (local time),
// then trims the folder to the newest 20 by name, always keeping the file just
// written. Returns the file written, empty when the capture could not be stored.
QString ajouter(const QImage& image, double echelle, const QDateTime& quand = QDateTime::currentDateTime());

// The folder's PNG files, newest (greatest name) first; empty when it cannot be read.
std::vector<Capture> captures();

// The file name of a capture taken at `quand` on a display of scale `echelle`,
// the `rang`-th of that name (1 for the first): "2026-12-13 16.52.30@2x.png",
// then "2026-12-13 16.52.30_02@2x.png"… The counter sorts after the plain name,
// so a later capture of the same second is listed first.
QString nomDeFichier(const QDateTime& quand, double echelle, int rang = 1);

// The entry that a file name gives, without its thumbnail.
Capture lireNom(const QString& nom);

}  // namespace capture::Historique

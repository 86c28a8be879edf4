#pragma once

#include <QByteArray>
#include <QString>
#include <functional>
#include <map>
#include <optional>
#include <variant>

#include "fichiers/ResultatFichier.h"

namespace moteur {

// A file or a folder held in memory: a regular file's bytes, or a folder's
// entries by name. Packages are built and read as such values; touching the
// disk is a separate, explicit step.
class Enveloppe {
public:
    using Entrees = std::map<QString, Enveloppe>;

    static Enveloppe fichier(QByteArray contenu);
    static Enveloppe dossier(Entrees entrees);

    // Absent when this is not a folder / not a regular file.
    const Entrees* entrees() const { return std::get_if<Entrees>(&contenu_); }
    const QByteArray* contenu() const { return std::get_if<QByteArray>(&contenu_); }

    // How much reading from disk accepts: symbolic links are always refused.
    struct Limites {
        qint64 octetsParFichier = qint64(1) << 31;
        qint64 octetsEnTout = qint64(1) << 33;
        int profondeur = 8;
        int entreesParDossier = 100000;
    };
    static ResultatFichier<Enveloppe> lire(const QString& chemin, const Limites& limites);
    static ResultatFichier<Enveloppe> lire(const QString& chemin) { return lire(chemin, Limites{}); }

    // Writes this value at `chemin` so that a failure at any point leaves what
    // was there before untouched: a folder is written beside it in a
    // temporary folder, synced, then swapped in; a file through a save file.
    // `avantFichier` (for tests) is asked before each file is written and can
    // make the write fail there.
    using Sonde = std::function<bool(const QString& chemin)>;
    std::optional<ErreurFichier> ecrire(const QString& chemin, const Sonde& avantFichier = {}) const;

private:
    explicit Enveloppe(std::variant<QByteArray, Entrees> contenu) : contenu_(std::move(contenu)) {}
    std::variant<QByteArray, Entrees> contenu_;
};

}  // namespace moteur

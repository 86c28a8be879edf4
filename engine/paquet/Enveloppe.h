#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>
#include <map>
#include <variant>

#include "engine/fichiers/ResultatFichier.h"

namespace moteur {

struct EnveloppeLue;

// What the user should hear about a read or a write that still succeeded.
using Avertissements = QStringList;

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

    // How much reading from disk accepts, checked from the entries' sizes
    // before anything is read. Below the path given, symbolic links, pipes
    // and other special entries are left out (and said so): a package is
    // made of files and folders only. A file may hold the largest picture the
    // decoder accepts (2^28 pixels) stored without compression; a whole
    // package what real drawings reach, far below the memory that its
    // pictures would take once decoded.
    struct Limites {
        qint64 octetsParFichier = (qint64(1) << 30) + (qint64(1) << 26);
        qint64 octetsEnTout = qint64(1) << 31;
        int profondeur = 8;
        int entreesParDossier = 100000;
    };
    // A folder is first put back in place when an interrupted save left it
    // aside, and the hidden leftovers of earlier saves of it are removed.
    static ResultatFichier<EnveloppeLue> lire(const QString& chemin, const Limites& limites);
    static ResultatFichier<EnveloppeLue> lire(const QString& chemin);

    // Steps of writing that tests can make fail as the system would: each is
    // asked before its system call and answers 0 to go on, or the errno the
    // call fails with. `chemin` is the file written, the entry renamed or
    // exchanged, the folder synced or removed.
    enum class Etape { fichier, echange, renommage, synchronisationDossier, suppression };
    using Sonde = std::function<int(Etape etape, const QString& chemin)>;

    // Writes this value at `chemin` (through a symbolic link, at its target)
    // so that a failure at any point leaves what was there before in place: a
    // folder is written beside it in a temporary folder, synced, then swapped
    // in; a file through a save file. The save has happened only once the
    // folder holding it is synced too: failing that fails the save. A success
    // can still carry warnings: a copy of the previous folder that could not
    // be removed.
    ResultatFichier<Avertissements> ecrire(const QString& chemin, const Sonde& sonde = {}) const;

private:
    explicit Enveloppe(std::variant<QByteArray, Entrees> contenu) : contenu_(std::move(contenu)) {}
    std::variant<QByteArray, Entrees> contenu_;
};

struct EnveloppeLue {
    Enveloppe enveloppe;
    Avertissements avertissements;  // entries left out, a folder put back in place
};

}  // namespace moteur

#pragma once

#include <QList>
#include <QObject>
#include <QString>

#include <optional>

namespace pravik {

// Receives the tool requests of other programs (links of the form
// tulza-pravik://outil?nom=recadrer&fichier=/home/moi/Vacances.jpeg, given on
// the command line or forwarded to the running program over the session bus)
// and keeps each one for a short while, by file, until the window of that file
// takes it. It never opens a file itself: a request only takes effect in a
// window that already shows its file, or that comes within 30 s.
//
// The table takes input from any program, so it is bounded: at most
// `capacite` requests, the oldest dropped first, the expired ones dropped at
// every store and every take. A refused link leaves one line in the log and
// nothing else. Main thread only.
class RecepteurRequetes : public QObject {
    Q_OBJECT
public:
    static RecepteurRequetes& partage();

    // How long a request waits for its window, in seconds.
    static constexpr double delai = 30;
    static constexpr qsizetype capacite = 64;

    // A program argument that is a tool-request link rather than a file:
    // its scheme is the requests' one, in any letter case.
    static bool estLien(const QString& argument);

    // Stores the request of a well-formed link (replacing the one pending for
    // the same file) and announces it through nouvelle().
    void recevoir(const QString& lien);

    // Drops the expired requests, then takes out the one pending for `fichier`
    // and gives its tool name. The window's own path is compared as a key,
    // and, when it lives behind symbolic links, as its real path too.
    std::optional<QString> prendreDemande(const std::optional<QString>& fichier);

    // Requests waiting, expired ones included until the next store or take.
    qsizetype enAttente() const { return demandes_.size(); }

signals:
    // A request was stored.
    void nouvelle();

private:
    struct Demande {
        QString cle;
        QString nom;
        double quand = 0;
    };

    RecepteurRequetes() = default;
    bool estRecente(const Demande& demande) const;
    void purger();
    std::optional<QString> prendre(const QString& cle);

    // In order of arrival, at most one per file.
    QList<Demande> demandes_;
};

}  // namespace pravik

#include "engine/paquet/Enveloppe.h"

#include "engine/fichiers/CauseFichier.h"
#include "engine/fichiers/CheminOctets.h"
#include "engine/paquet/NomsPaquet.h"

#include <QDir>
#include <QFileInfo>
#include <cerrno>
#include <cstdio>
#include <algorithm>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace moteur {

namespace {

QString nomDe(const QString& chemin) { return nomAffichable(QFileInfo(chemin).fileName()); }

ErreurFichier lectureCorrompue(const QString& chemin, const QString& raison)
{
    return {ErreurFichier::Code::lectureCorrompue,
            QStringLiteral("Le fichier «\u00a0%1\u00a0» ne peut pas être lu\u00a0: %2.").arg(nomDe(chemin), raison)};
}

ErreurFichier ecritureEchouee(const QString& chemin, const QString& raison)
{
    return {ErreurFichier::Code::ecritureInconnue,
            QStringLiteral("L’enregistrement de «\u00a0%1\u00a0» a échoué\u00a0: %2.").arg(nomDe(chemin), raison)};
}

ErreurFichier ecritureEchouee(const QString& chemin, int code)
{
    return ecritureEchouee(chemin, causeFichier(code, Acces::ecriture, chemin));
}

ErreurFichier lectureImpossible(const QString& chemin, int code)
{
    return {ErreurFichier::Code::lectureImpossible,
            QStringLiteral("Le fichier «\u00a0%1\u00a0» ne peut pas être lu\u00a0: %2.")
                .arg(nomDe(chemin), causeFichier(code, Acces::lecture, chemin))};
}

// The names in the folder at `chemin`, byte for byte (a name that is not
// UTF-8 is found again by it), "." and ".." left out, sorted; none when the
// folder cannot be listed.
QStringList nomsDans(const QString& chemin)
{
    QStringList noms;
    DIR* flux = ::opendir(octetsDuChemin(chemin).constData());
    if (!flux)
        return noms;
    while (const dirent* e = ::readdir(flux))
        if (std::strcmp(e->d_name, ".") != 0 && std::strcmp(e->d_name, "..") != 0)
            noms.append(cheminDepuisOctets(QByteArray(e->d_name)));
    ::closedir(flux);
    noms.sort();
    return noms;
}

// Entry names come from folders on disk or from our own writers; anything
// that could climb out of the folder is refused.
bool nomSur(const QString& nom) { return !nom.isEmpty() && nom != "." && nom != ".." && !nom.contains('/'); }

// ---- Hidden entries a save leaves beside a package ----------------------
//
// A save writes the new package into ".<name>.enregistrement-XXXXXX" and
// holds a lock on that folder while it runs. Where the file system cannot
// exchange two folders, the previous package waits under the same name
// followed by ".ancien" until the new one is in place. A crash or a failure
// of the clean-up can leave either behind; the next save or opening of the
// package finds them by name and removes them (or puts the previous package
// back when the package itself is missing) unless a running save holds them.

const QString suffixeAncien = QStringLiteral(".ancien");

QString prefixeTemporaire(const QString& chemin)
{
    // The name's own bytes: the leftovers are found again by it.
    return QStringLiteral(".%1.enregistrement-").arg(nomRaccourci(QFileInfo(chemin).fileName()));
}

// Whether a running save holds the temporary folder (its lock is taken).
bool enCours(const QString& temporaire)
{
    const int fd = ::open(octetsDuChemin(temporaire).constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool pris = ::flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    ::close(fd);
    return pris;
}

struct Restes {
    QStringList temporaires;  // full paths, none held by a running save
    QStringList anciens;      // previous packages left aside, newest first
};

Restes restesDe(const QString& chemin)
{
    const QString parent = QFileInfo(chemin).absolutePath();
    const QString prefixe = prefixeTemporaire(chemin);
    // Newest first.
    std::vector<std::pair<std::int64_t, QString>> trouves;
    for (const QString& nom : nomsDans(parent)) {
        if (!nom.startsWith(prefixe))
            continue;
        const QString complet = parent + '/' + nom;
        struct stat etat{};
        if (::lstat(octetsDuChemin(complet).constData(), &etat) == 0)
            trouves.emplace_back(std::int64_t(etat.st_mtim.tv_sec) * 1'000'000'000 + etat.st_mtim.tv_nsec, complet);
    }
    std::stable_sort(trouves.begin(), trouves.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    Restes restes;
    for (const auto& [quand, complet] : trouves) {
        const bool ancien = complet.endsWith(suffixeAncien);
        if (enCours(ancien ? complet.chopped(suffixeAncien.size()) : complet))
            continue;
        (ancien ? restes.anciens : restes.temporaires).append(complet);
    }
    return restes;
}

// ---- Reading -----------------------------------------------------------

// What the file at `relatif` in a package is to its user, in the reason a
// package too large is refused for: %1 its size, %2 the most a file holds.
QString tropGros(const QString& relatif)
{
    if (relatif.startsWith(nomsPaquet::calques + QLatin1Char('/')))
        return QStringLiteral("un de ses calques occupe %1 (un calque en occupe au plus %2)");
    if (relatif.startsWith(nomsPaquet::images + QLatin1Char('/')))
        return QStringLiteral("une de ses images occupe %1 (une image en occupe au plus %2)");
    if (relatif == nomsPaquet::apercu)
        return QStringLiteral("son aperçu occupe %1 (un aperçu en occupe au plus %2)");
    return QStringLiteral("un de ses fichiers occupe %1 (un fichier en occupe au plus %2)");
}

// Reading runs twice over the tree: first measuring it from the entries'
// metadata alone, so that a folder or a file too large is refused before a
// byte of it is read, then reading it (checked again: it may have grown).
struct Lecture {
    const Enveloppe::Limites& limites;
    Avertissements& avertissements;
    QString racine;
    bool mesure = false;
    qint64 total = 0;

    ResultatFichier<Enveloppe> lire(const QString& chemin, const QString& relatif, int profondeur)
    {
        struct stat etat{};
        if (::lstat(octetsDuChemin(chemin).constData(), &etat) != 0)
            return lectureImpossible(chemin, errno);
        if (S_ISREG(etat.st_mode))
            return lireFichier(chemin, relatif, etat.st_size);
        if (!S_ISDIR(etat.st_mode))
            return lectureCorrompue(chemin, QStringLiteral("ce n’est ni un fichier ni un dossier"));
        if (profondeur > limites.profondeur)
            return lectureCorrompue(chemin, QStringLiteral("dossiers trop imbriqués"));
        const QStringList noms = nomsDans(chemin);
        if (noms.size() > limites.entreesParDossier)
            return lectureCorrompue(chemin, QStringLiteral("trop d’entrées"));
        Enveloppe::Entrees entrees;
        for (const QString& nom : noms) {
            const QString sous = chemin + '/' + nom, sousRelatif = relatif.isEmpty() ? nom : relatif + '/' + nom;
            if (!ordinaire(sous, sousRelatif))
                continue;
            auto entree = lire(sous, sousRelatif, profondeur + 1);
            if (!entree)
                return entree.erreur();
            entrees.emplace(nom, std::move(*entree));
        }
        return Enveloppe::dossier(std::move(entrees));
    }

    // Whether an entry inside the folder is a plain file or folder. Anything
    // else (a link that could lead out of the package, a pipe that would
    // block) is left out, as a missing file would be, and said so.
    bool ordinaire(const QString& chemin, const QString& relatif)
    {
        struct stat etat{};
        if (::lstat(octetsDuChemin(chemin).constData(), &etat) != 0 || S_ISREG(etat.st_mode) || S_ISDIR(etat.st_mode))
            return true;
        const QString raison = S_ISLNK(etat.st_mode) ? QStringLiteral("c’est un lien symbolique")
                                                     : QStringLiteral("ce n’est ni un fichier ni un dossier");
        if (!mesure)
            avertissements.append(QStringLiteral("«\u00a0%1\u00a0» a été ignoré\u00a0: %2.").arg(nomAffichable(relatif), raison));
        return false;
    }

    ResultatFichier<Enveloppe> lireFichier(const QString& chemin, const QString& relatif, qint64 taille)
    {
        total += taille;
        QString exces;
        if (taille > limites.octetsParFichier)
            exces = relatif.isEmpty() ? QStringLiteral("il dépasse %1").arg(enOctets(limites.octetsParFichier))
                                      : tropGros(relatif).arg(enOctets(taille), enOctets(limites.octetsParFichier));
        else if (total > limites.octetsEnTout)
            exces = QStringLiteral("il dépasse %1").arg(enOctets(limites.octetsEnTout));
        if (!exces.isEmpty())
            return ErreurFichier{ErreurFichier::Code::lectureTropGrande,
                                 QStringLiteral("«\u00a0%1\u00a0» est trop volumineux pour être ouvert\u00a0: %2.")
                                     .arg(nomDe(racine), exces)};
        if (mesure)
            return Enveloppe::fichier({});
        // Opened by the very bytes of its path, as the folder was listed.
        const int fd = ::open(octetsDuChemin(chemin).constData(), O_RDONLY | O_CLOEXEC);
        const int erreur = errno;
        QFile fichier;
        if (fd < 0 || !fichier.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle))
            return ErreurFichier{ErreurFichier::Code::lectureImpossible,
                                 QStringLiteral("Le fichier «\u00a0%1\u00a0» ne peut pas être lu\u00a0: %2.")
                                     .arg(nomDe(chemin), fd < 0 ? causeFichier(erreur, Acces::lecture, chemin)
                                                                : causeFichier(fichier, Acces::lecture))};
        QByteArray octets = fichier.read(taille + 1);
        if (octets.size() != taille)
            return lectureCorrompue(chemin, QStringLiteral("sa taille a changé pendant la lecture"));
        return Enveloppe::fichier(std::move(octets));
    }
};

// Writes all of `octets` to the open file `fd`, syncs and closes it; 0 or
// the errno of the first failure.
int ecrireEtFermer(int fd, const QByteArray& octets)
{
    qint64 ecrits = 0;
    while (ecrits < octets.size()) {
        const ssize_t n = ::write(fd, octets.constData() + ecrits, std::size_t(octets.size() - ecrits));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            const int code = n < 0 ? errno : EIO;
            ::close(fd);
            return code;
        }
        ecrits += n;
    }
    const int code = ::fsync(fd) == 0 ? 0 : errno;
    return ::close(fd) == 0 ? code : (code ? code : errno);
}

// Writes a single file beside `chemin` under a hidden name, then puts it in
// its place: a failure leaves the former file whole and keeps the system's
// cause (a full disk is told as such), which Qt's save file loses. The
// file keeps the permissions of the one it replaces.
int remplacerFichier(const QString& chemin, const QByteArray& octets)
{
    const QByteArray cible = octetsDuChemin(chemin);
    QByteArray temporaire = octetsDuChemin(QFileInfo(chemin).absolutePath() + '/' + prefixeTemporaire(chemin) + "XXXXXX");
    const int fd = ::mkostemp(temporaire.data(), O_CLOEXEC);
    if (fd < 0)
        return errno;
    struct stat ancien{};
    ::fchmod(fd, ::stat(cible.constData(), &ancien) == 0 ? ancien.st_mode & 07777 : 0644);
    int code = ecrireEtFermer(fd, octets);
    if (!code && std::rename(temporaire.constData(), cible.constData()) != 0)
        code = errno;
    if (code)
        ::unlink(temporaire.constData());
    return code;
}

// ---- System calls, each behind the test probe ---------------------------

struct Systeme {
    const Enveloppe::Sonde& sonde;

    int sonder(Enveloppe::Etape etape, const QString& chemin) const { return sonde ? sonde(etape, chemin) : 0; }

    int synchroniserDossier(const QString& chemin) const
    {
        if (const int code = sonder(Enveloppe::Etape::synchronisationDossier, chemin))
            return code;
        const int fd = ::open(octetsDuChemin(chemin).constData(), O_DIRECTORY | O_RDONLY | O_CLOEXEC);
        if (fd < 0)
            return errno;
        const int r = ::fsync(fd) == 0 ? 0 : errno;
        ::close(fd);
        return r;
    }

    int ecrireFichier(const QString& chemin, const QByteArray& octets) const
    {
        if (const int code = sonder(Enveloppe::Etape::fichier, chemin))
            return code;
        const int fd = ::open(octetsDuChemin(chemin).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (fd < 0)
            return errno;
        return ecrireEtFermer(fd, octets);
    }

    // Writes a folder's entries under `chemin` (which exists); 0 or an errno.
    int ecrireArbre(const Enveloppe::Entrees& entrees, const QString& chemin) const
    {
        for (const auto& [nom, entree] : entrees) {
            if (!nomSur(nom))
                return EINVAL;
            const QString sous = chemin + '/' + nom;
            if (const auto* contenu = entree.contenu()) {
                if (const int code = ecrireFichier(sous, *contenu))
                    return code;
            } else {
                if (::mkdir(octetsDuChemin(sous).constData(), 0755) != 0)
                    return errno;
                if (const int code = ecrireArbre(*entree.entrees(), sous))
                    return code;
                if (const int code = synchroniserDossier(sous))
                    return code;
            }
        }
        return 0;
    }

    int echanger(const QString& de, const QString& vers) const
    {
        if (const int code = sonder(Enveloppe::Etape::echange, de))
            return code;
        const QByteArray a = octetsDuChemin(de), b = octetsDuChemin(vers);
        if (::syscall(SYS_renameat2, AT_FDCWD, a.constData(), AT_FDCWD, b.constData(), RENAME_EXCHANGE) == 0)
            return 0;
        return errno;
    }

    int renommer(const QString& de, const QString& vers) const
    {
        if (const int code = sonder(Enveloppe::Etape::renommage, de))
            return code;
        return std::rename(octetsDuChemin(de).constData(), octetsDuChemin(vers).constData()) == 0 ? 0 : errno;
    }

    // Removes `chemin` and everything under it; 0 or the first errno.
    int supprimer(const QString& chemin) const
    {
        if (const int code = sonder(Enveloppe::Etape::suppression, chemin))
            return code;
        const QFileInfo entree(chemin);
        const int parent = ::open(octetsDuChemin(entree.absolutePath()).constData(),
                                  O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (parent < 0)
            return errno;
        const int code = supprimerDans(parent, octetsDuChemin(entree.fileName()).constData());
        ::close(parent);
        return code;
    }

    // Never follows a symbolic link: a link is removed, not what it leads
    // to. A folder of ours that was made read-only is made writable first:
    // whatever lies in it is going anyway.
    static int supprimerDans(int dossier, const char* nom)
    {
        struct stat etat{};
        if (::fstatat(dossier, nom, &etat, AT_SYMLINK_NOFOLLOW) != 0)
            return errno == ENOENT ? 0 : errno;
        if (!S_ISDIR(etat.st_mode))
            return ::unlinkat(dossier, nom, 0) == 0 || errno == ENOENT ? 0 : errno;
        if ((etat.st_mode & S_IRWXU) != S_IRWXU)
            ::fchmodat(dossier, nom, (etat.st_mode & 07777) | S_IRWXU, 0);
        // Something else may be removing the same folder (an opening that
        // clears leftovers): whatever is already gone counts as removed.
        const int fd = ::openat(dossier, nom, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (fd < 0)
            return errno == ENOENT ? 0 : errno;
        DIR* flux = ::fdopendir(fd);
        if (!flux) {
            const int code = errno;
            ::close(fd);
            return code;
        }
        int premier = 0;
        while (const dirent* e = ::readdir(flux)) {
            if (std::strcmp(e->d_name, ".") == 0 || std::strcmp(e->d_name, "..") == 0)
                continue;
            if (const int code = supprimerDans(::dirfd(flux), e->d_name); code && !premier)
                premier = code;
        }
        ::closedir(flux);
        if (::unlinkat(dossier, nom, AT_REMOVEDIR) != 0 && errno != ENOENT && !premier)
            premier = errno;
        return premier;
    }
};

// The path a save or a read works on: a symbolic link is followed to the
// entry it names, so that the package is written beside its real folder and
// the link stays a link.
ResultatFichier<QString> resoudre(const QString& chemin)
{
    QString courant = QFileInfo(chemin).absoluteFilePath();
    for (int sauts = 0; sauts < 40; ++sauts) {
        const QByteArray octets = octetsDuChemin(courant);
        struct stat etat{};
        if (::lstat(octets.constData(), &etat) != 0 || !S_ISLNK(etat.st_mode))
            return courant;
        QByteArray cible(PATH_MAX, '\0');
        const ssize_t n = ::readlink(octets.constData(), cible.data(), std::size_t(cible.size()));
        if (n < 0)
            return courant;
        cible.truncate(n);
        const QString vers = cheminDepuisOctets(cible);
        courant = QDir::cleanPath(vers.startsWith('/') ? vers : QFileInfo(courant).absolutePath() + '/' + vers);
    }
    return ErreurFichier{ErreurFichier::Code::lectureCorrompue,
                         QStringLiteral("«\u00a0%1\u00a0» mène à une boucle de liens symboliques.").arg(nomDe(chemin))};
}

// Puts back a package that an interrupted save left aside, when nothing
// took its place, and removes every other leftover of earlier saves. Says
// whether a package was put back.
bool recuperer(const QString& chemin, const Systeme& systeme)
{
    const Restes restes = restesDe(chemin);
    bool remis = false;
    struct stat etat{};
    if (!restes.anciens.isEmpty() && ::lstat(octetsDuChemin(chemin).constData(), &etat) != 0 && errno == ENOENT)
        remis = systeme.renommer(restes.anciens.first(), chemin) == 0;
    for (const QString& reste : restes.temporaires + restes.anciens.mid(remis ? 1 : 0))
        systeme.supprimer(reste);
    return remis;
}

QString copieRestee(const QString& chemin, int code)
{
    return QStringLiteral("Le document «\u00a0%1\u00a0» est enregistré, mais une copie cachée de sa version précédente "
                          "n’a pas pu être supprimée (%2)\u00a0; elle le sera au prochain enregistrement.")
        .arg(nomDe(chemin), causeFichier(code, Acces::ecriture, chemin));
}

struct Installation {
    int code = 0;              // 0 or why the new package is not in place
    bool ancienGarde = false;  // the previous package could not be put back: it waits aside
};

// Puts the folder `nouveau` at `chemin`; whatever was there is left at
// `nouveau` (an atomic exchange) or removed once the new one is in place.
Installation installer(const Systeme& systeme, const QString& nouveau, const QString& chemin,
                       Avertissements& avertissements)
{
    struct stat etat{};
    if (::lstat(octetsDuChemin(chemin).constData(), &etat) != 0 && errno == ENOENT)
        return {systeme.renommer(nouveau, chemin)};
    const int code = systeme.echanger(nouveau, chemin);
    if (code != EINVAL && code != ENOSYS)
        return {code};
    // No atomic exchange on this file system: move the old package aside
    // first, and back if the new one cannot take its place. If even that
    // fails, it stays aside under a name the next opening looks for.
    const QString ancien = nouveau + suffixeAncien;
    if (const int c = systeme.renommer(chemin, ancien))
        return {c};
    if (const int c = systeme.renommer(nouveau, chemin))
        return {c, systeme.renommer(ancien, chemin) != 0};
    if (const int c = systeme.supprimer(ancien))
        avertissements.append(copieRestee(chemin, c));
    return {};
}

}  // namespace

Enveloppe Enveloppe::fichier(QByteArray contenu) { return Enveloppe(std::move(contenu)); }

Enveloppe Enveloppe::dossier(Entrees entrees) { return Enveloppe(std::move(entrees)); }

ResultatFichier<EnveloppeLue> Enveloppe::lire(const QString& demande, const Limites& limites)
{
    const auto chemin = resoudre(demande);
    if (!chemin)
        return chemin.erreur();
    const Enveloppe::Sonde aucune;
    Avertissements avertissements;
    if (recuperer(*chemin, Systeme{aucune}))
        avertissements.append(QStringLiteral("Un enregistrement de «\u00a0%1\u00a0» avait été interrompu\u00a0: "
                                             "sa version précédente a été remise en place.")
                                  .arg(nomDe(*chemin)));
    Lecture mesure{limites, avertissements, *chemin, true};
    if (auto mesuree = mesure.lire(*chemin, QString(), 0); !mesuree)
        return mesuree.erreur();
    Lecture lecture{limites, avertissements, *chemin};
    auto lue = lecture.lire(*chemin, QString(), 0);
    if (!lue)
        return lue.erreur();
    return EnveloppeLue{std::move(*lue), std::move(avertissements)};
}

ResultatFichier<EnveloppeLue> Enveloppe::lire(const QString& chemin) { return lire(chemin, Limites{}); }

ResultatFichier<Avertissements> Enveloppe::ecrire(const QString& demande, const Sonde& sonde) const
{
    const auto resolu = resoudre(demande);
    if (!resolu)
        return resolu.erreur();
    const QString& chemin = *resolu;
    if (const auto* octets = contenu()) {
        if (const int code = sonde ? sonde(Etape::fichier, chemin) : 0)
            return ecritureEchouee(chemin, code);
        if (const int code = remplacerFichier(chemin, *octets))
            return ecritureEchouee(chemin, code);
        return Avertissements{};
    }

    const Systeme systeme{sonde};
    recuperer(chemin, systeme);
    const QString parent = QFileInfo(chemin).absolutePath();
    QByteArray modele = octetsDuChemin(parent + '/' + prefixeTemporaire(chemin) + "XXXXXX");
    if (!::mkdtemp(modele.data()))
        return ecritureEchouee(chemin, errno);
    const QString temporaire = cheminDepuisOctets(modele);
    ::chmod(modele.constData(), 0755);
    // Held until the end of the save, so that no opening of the package
    // takes this folder for a leftover.
    const int verrou = ::open(modele.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (verrou >= 0)
        ::flock(verrou, LOCK_EX);

    // The package in place is held too: once swapped out it sits under the
    // temporary name until removed, and an opening meanwhile must not take it
    // for a leftover. A second save of the same package waits here.
    const int verrouAncien = ::open(octetsDuChemin(chemin).constData(),
                                    O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (verrouAncien >= 0)
        ::flock(verrouAncien, LOCK_EX);

    Avertissements avertissements;
    Installation installation{systeme.ecrireArbre(*entrees(), temporaire)};
    if (!installation.code)
        installation.code = systeme.synchroniserDossier(temporaire);
    if (!installation.code)
        installation = installer(systeme, temporaire, chemin, avertissements);
    // Until the folder holding the package is synced, a power cut can still
    // bring back the previous package or none: the save has not happened.
    if (!installation.code)
        installation.code = systeme.synchroniserDossier(parent);
    // After a swap the temporary name holds the previous package; after a
    // failure it holds the partial one. Either way it goes.
    const int nettoyage = systeme.supprimer(temporaire);
    for (const int fd : {verrou, verrouAncien})
        if (fd >= 0)
            ::close(fd);
    if (installation.ancienGarde)
        return ecritureEchouee(chemin, causeFichier(installation.code, Acces::ecriture, chemin)
                                           + QStringLiteral("\u00a0; la version précédente a été mise à part et sera "
                                                            "remise en place à la prochaine ouverture"));
    if (installation.code)
        return ecritureEchouee(chemin, installation.code);
    if (nettoyage)
        avertissements.append(copieRestee(chemin, nettoyage));
    return avertissements;
}

}  // namespace moteur

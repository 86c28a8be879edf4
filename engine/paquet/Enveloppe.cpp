#include "paquet/Enveloppe.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace moteur {

namespace {

ErreurFichier lectureCorrompue(const QString& chemin, const QString& raison)
{
    return {ErreurFichier::Code::lectureCorrompue,
            QStringLiteral("Le fichier « %1 » ne peut pas être lu : %2.").arg(QFileInfo(chemin).fileName(), raison)};
}

ErreurFichier ecritureEchouee(const QString& chemin, const QString& raison)
{
    return {ErreurFichier::Code::ecritureInconnue,
            QStringLiteral("L’enregistrement de « %1 » a échoué : %2.").arg(QFileInfo(chemin).fileName(), raison)};
}

ErreurFichier ecritureEchouee(const QString& chemin, int code)
{
    return ecritureEchouee(chemin, QString::fromLocal8Bit(std::strerror(code)));
}

// Entry names come from folders on disk or from our own writers; anything
// that could climb out of the folder is refused.
bool nomSur(const QString& nom) { return !nom.isEmpty() && nom != "." && nom != ".." && !nom.contains('/'); }

struct Lecture {
    const Enveloppe::Limites& limites;
    qint64 total = 0;

    ResultatFichier<Enveloppe> lire(const QString& chemin, int profondeur)
    {
        struct stat etat{};
        if (::lstat(QFile::encodeName(chemin).constData(), &etat) != 0)
            return lectureCorrompue(chemin, QStringLiteral("introuvable"));
        if (S_ISLNK(etat.st_mode))
            return lectureCorrompue(chemin, QStringLiteral("les liens symboliques sont refusés"));
        if (S_ISREG(etat.st_mode))
            return lireFichier(chemin, etat.st_size);
        if (!S_ISDIR(etat.st_mode))
            return lectureCorrompue(chemin, QStringLiteral("ce n’est ni un fichier ni un dossier"));
        if (profondeur > limites.profondeur)
            return lectureCorrompue(chemin, QStringLiteral("dossiers trop imbriqués"));
        const QStringList noms = QDir(chemin).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                                                        QDir::Name);
        if (noms.size() > limites.entreesParDossier)
            return lectureCorrompue(chemin, QStringLiteral("trop d’entrées"));
        Enveloppe::Entrees entrees;
        for (const QString& nom : noms) {
            auto entree = lire(chemin + '/' + nom, profondeur + 1);
            if (!entree)
                return entree.erreur();
            entrees.emplace(nom, std::move(*entree));
        }
        return Enveloppe::dossier(std::move(entrees));
    }

    ResultatFichier<Enveloppe> lireFichier(const QString& chemin, qint64 taille)
    {
        total += taille;
        if (taille > limites.octetsParFichier || total > limites.octetsEnTout)
            return ErreurFichier{ErreurFichier::Code::lectureTropGrande,
                                 QStringLiteral("Le fichier « %1 » est trop volumineux pour être ouvert.")
                                     .arg(QFileInfo(chemin).fileName())};
        QFile fichier(chemin);
        if (!fichier.open(QIODevice::ReadOnly))
            return lectureCorrompue(chemin, fichier.errorString());
        QByteArray octets = fichier.read(taille + 1);
        if (octets.size() != taille)
            return lectureCorrompue(chemin, QStringLiteral("sa taille a changé pendant la lecture"));
        return Enveloppe::fichier(std::move(octets));
    }
};

int synchroniser(const QString& chemin, bool dossier)
{
    const int fd = ::open(QFile::encodeName(chemin).constData(), (dossier ? O_DIRECTORY : 0) | O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return errno;
    const int r = ::fsync(fd) == 0 ? 0 : errno;
    ::close(fd);
    return r;
}

int ecrireFichier(const QString& chemin, const QByteArray& octets)
{
    const int fd = ::open(QFile::encodeName(chemin).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0)
        return errno;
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

// Writes a folder's entries under `chemin` (which exists); 0 or an errno.
int ecrireArbre(const Enveloppe::Entrees& entrees, const QString& chemin, const Enveloppe::Sonde& sonde)
{
    for (const auto& [nom, entree] : entrees) {
        if (!nomSur(nom))
            return EINVAL;
        const QString sous = chemin + '/' + nom;
        if (const auto* contenu = entree.contenu()) {
            if (sonde && !sonde(sous))
                return EIO;
            if (const int code = ecrireFichier(sous, *contenu))
                return code;
        } else {
            if (::mkdir(QFile::encodeName(sous).constData(), 0755) != 0)
                return errno;
            if (const int code = ecrireArbre(*entree.entrees(), sous, sonde))
                return code;
            if (const int code = synchroniser(sous, true))
                return code;
        }
    }
    return 0;
}

int echanger(const QString& de, const QString& vers)
{
    const QByteArray a = QFile::encodeName(de), b = QFile::encodeName(vers);
    if (::syscall(SYS_renameat2, AT_FDCWD, a.constData(), AT_FDCWD, b.constData(), RENAME_EXCHANGE) == 0)
        return 0;
    return errno;
}

int renommer(const QString& de, const QString& vers)
{
    return std::rename(QFile::encodeName(de).constData(), QFile::encodeName(vers).constData()) == 0 ? 0 : errno;
}

void supprimer(const QString& chemin)
{
    if (QFileInfo(chemin).isDir())
        QDir(chemin).removeRecursively();
    else
        QFile::remove(chemin);
}

// Puts the folder `nouveau` at `chemin`; whatever was there is left at
// `nouveau` (an atomic exchange) or removed once the new one is in place, and
// never lost before. 0 or an errno.
int installer(const QString& nouveau, const QString& chemin)
{
    if (!QFileInfo::exists(chemin) && !QFileInfo(chemin).isSymLink())
        return renommer(nouveau, chemin);
    const int code = echanger(nouveau, chemin);
    if (code != EINVAL && code != ENOSYS)
        return code;
    // No atomic exchange on this file system: move the old package aside
    // first, and back if the new one cannot take its place.
    const QString ancien = nouveau + ".ancien";
    if (const int c = renommer(chemin, ancien))
        return c;
    if (const int c = renommer(nouveau, chemin)) {
        renommer(ancien, chemin);
        return c;
    }
    supprimer(ancien);
    return 0;
}

}  // namespace

Enveloppe Enveloppe::fichier(QByteArray contenu) { return Enveloppe(std::move(contenu)); }

Enveloppe Enveloppe::dossier(Entrees entrees) { return Enveloppe(std::move(entrees)); }

ResultatFichier<Enveloppe> Enveloppe::lire(const QString& chemin, const Limites& limites)
{
    Lecture lecture{limites};
    return lecture.lire(chemin, 0);
}

std::optional<ErreurFichier> Enveloppe::ecrire(const QString& chemin, const Sonde& avantFichier) const
{
    if (const auto* octets = contenu()) {
        if (avantFichier && !avantFichier(chemin))
            return ecritureEchouee(chemin, EIO);
        QSaveFile fichier(chemin);
        if (!fichier.open(QIODevice::WriteOnly) || fichier.write(*octets) != octets->size() || !fichier.commit())
            return ecritureEchouee(chemin, fichier.errorString());
        return std::nullopt;
    }

    const QFileInfo cible(chemin);
    const QString parent = cible.absolutePath();
    QByteArray modele = QFile::encodeName(parent + "/." + cible.fileName() + ".enregistrement-XXXXXX");
    if (!::mkdtemp(modele.data()))
        return ecritureEchouee(chemin, errno);
    const QString temporaire = QFile::decodeName(modele);
    ::chmod(modele.constData(), 0755);

    int code = ecrireArbre(*entrees(), temporaire, avantFichier);
    if (!code)
        code = synchroniser(temporaire, true);
    if (!code)
        code = installer(temporaire, chemin);
    // After a swap the temporary name holds the previous package; after a
    // failure it holds the partial one. Either way it goes.
    supprimer(temporaire);
    if (code)
        return ecritureEchouee(chemin, code);
    synchroniser(parent, true);
    return std::nullopt;
}

}  // namespace moteur

/*
 * Creates new entries in the private captures folder without replacing what is there.
 * ecrireFichier and reserverDossier both go through nouveauNom, which calls dossier first, so the
 * folder is checked again for each output, then hands candidate paths to a creation callback. The
 * callback answers in errno values: 0 ends the search, EEXIST asks for the next name, and another
 * value becomes an error message.
 */
#include "PravikCapture/Annotation/DossierCaptures.h"

#include <QDir>
#include <QFile>

#include "engine/fichiers/CauseFichier.h"

#include <cerrno>
#include <functional>
#include <sys/stat.h>
#include <unistd.h>

namespace capture {

namespace dossierCaptures {

using moteur::ErreurFichier;
using moteur::ResultatFichier;

namespace {

ErreurFichier erreur(const QString& message) { return {ErreurFichier::Code::ecritureInconnue, message}; }

QString emplacement()
{
    const QString session = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!session.isEmpty())
        return session + QStringLiteral("/pravik-capture");
    return QDir::tempPath() + QStringLiteral("/pravik-capture-%1").arg(getuid());
}

// Tries "<nom>.<ext>", "<nom> 2.<ext>", … with `creer`, which answers 0 once
// it made the entry, or the errno; only EEXIST moves on to the next name.
ResultatFichier<QString> nouveauNom(const QString& nom, const QString& extension,
                                    const std::function<int(const QString&)>& creer)
{
    auto lieu = dossier();
    if (!lieu)
        return lieu.erreur();
    // With nom "A" and extension "png" the candidates run "A.png", "A 2.png" up to "A 999.png".
    for (int n = 1; n < 1000; ++n) {
        const QString base = n == 1 ? nom : QStringLiteral("%1 %2").arg(nom).arg(n);
        const QString chemin = QDir(*lieu).filePath(base + QLatin1Char('.') + extension);
        const int code = creer(chemin);
        if (code == 0)
            return chemin;
        if (code != EEXIST)
            return erreur(QStringLiteral("Impossible d’écrire «\u00a0%1\u00a0»\u00a0: %2.")
                              .arg(moteur::nomAffichable(QDir(*lieu).relativeFilePath(chemin)),
                                   moteur::causeFichier(code, moteur::Acces::ecriture, chemin)));
    }
    return erreur(QStringLiteral("Trop de captures portent déjà le nom «\u00a0%1\u00a0».").arg(nom));
}

}  // namespace

ResultatFichier<QString> dossier()
{
    const QString chemin = emplacement();
    const QByteArray local = QFile::encodeName(chemin);
    // mkdir makes just the last level, so the parent must exist. EEXIST is not yet a success: the
    // checks below decide.
    if (::mkdir(local.constData(), 0700) != 0 && errno != EEXIST) {
        const int code = errno;
        return erreur(QStringLiteral("Impossible de créer le dossier des captures «\u00a0%1\u00a0»\u00a0: %2.")
                          .arg(chemin, moteur::causeFichier(code, moteur::Acces::ecriture, chemin)));
    }
    // Whatever was there already must be our own private folder, not a link
    // or a folder someone else prepared.
    struct stat etat {};
    // lstat looks at a link itself where stat would follow it. The mask 077 covers the group and
    // other bits: 0700 passes, 0755 leaves 055 and is refused.
    if (::lstat(local.constData(), &etat) != 0 || !S_ISDIR(etat.st_mode) || etat.st_uid != getuid() ||
        (etat.st_mode & 077) != 0)
        return erreur(QStringLiteral("Le dossier des captures «\u00a0%1\u00a0» n’est pas un dossier privé\u00a0: la capture n’y est "
                                     "pas écrite.")
                          .arg(chemin));
    return chemin;
}

ResultatFichier<QString> ecrireFichier(const QString& nom, const QString& extension, const QByteArray& donnees)
{
    return nouveauNom(nom, extension, [&](const QString& chemin) {
        QFile fichier(chemin);
        errno = 0;
        if (!fichier.open(QIODevice::WriteOnly | QIODevice::NewOnly, QFileDevice::ReadOwner | QFileDevice::WriteOwner)) {
            // EIO stands in when nothing set errno, since 0 would tell nouveauNom that the file
            // was made.
            const int code = errno ? errno : EIO;
            // A taken name must come back as EEXIST whatever errno holds, or nouveauNom would stop
            // instead of numbering on.
            return QFile::exists(chemin) ? EEXIST : code;
        }
        if (fichier.write(donnees) == donnees.size() && fichier.flush()) {
            fichier.close();
            return 0;
        }
        // Read before remove(), whose own system calls may change errno.
        const int code = errno ? errno : EIO;
        fichier.remove();
        return code;
    });
}

ResultatFichier<QString> reserverDossier(const QString& nom, const QString& extension)
{
    return nouveauNom(nom, extension, [](const QString& chemin) {
        // mkdir tests and creates in one step, so 0 means this very call made the folder.
        return ::mkdir(QFile::encodeName(chemin).constData(), 0700) == 0 ? 0 : errno;
    });
}

}  // namespace dossierCaptures

}  // namespace capture

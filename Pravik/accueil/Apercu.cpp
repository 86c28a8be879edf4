#include "Pravik/accueil/Apercu.h"

#include "Pravik/documents/CheminOctets.h"
#include "Pravik/documents/DocumentPravik.h"
#include "engine/fichiers/CodecImage.h"
#include "engine/paquet/NomsPaquet.h"

#include <QDateTime>
#include <QFile>
#include <QLocale>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace pravik {

namespace {

// The bytes of a regular file within the engine's size for one file, found
// by the very bytes of its name; a symbolic link is not followed, as the
// engine never follows one in a package, and a pipe is not waited on.
std::optional<QByteArray> lireFichier(const QString& chemin)
{
    const int fd = ::open(octetsDuChemin(chemin).constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return std::nullopt;
    struct stat etat{};
    if (::fstat(fd, &etat) != 0 || !S_ISREG(etat.st_mode) || etat.st_size > moteur::Enveloppe::Limites{}.octetsParFichier) {
        ::close(fd);
        return std::nullopt;
    }
    QFile fichier;
    if (!fichier.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle))
        return std::nullopt;
    return fichier.readAll();
}

std::optional<QImage> decoder(const QString& chemin)
{
    const auto octets = lireFichier(chemin);
    if (!octets)
        return std::nullopt;
    // Read at about the thumbnail's size where the format allows: a photo's
    // full-size decode would cost a hundred megabytes for a few hundred pixels.
    auto image = moteur::CodecImage::apercu(*octets, tailleApercu);
    if (!image)
        return std::nullopt;
    if (image->width() <= tailleApercu.width() && image->height() <= tailleApercu.height())
        return *image;
    return image->scaled(tailleApercu, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
}

}  // namespace

std::optional<QImage> chargerApercu(const QString& chemin)
{
    if (estPaquet(chemin))
        return decoder(chemin + QLatin1Char('/') + moteur::nomsPaquet::apercu);
    return decoder(chemin);
}

QString texteDateRecent(const QString& chemin, const QDate& aujourdhui)
{
    const auto etat = etatDuChemin(chemin);
    if (!etat)
        return {};
    const QDate jour = QDateTime::fromSecsSinceEpoch(etat->st_mtime).date();
    if (jour == aujourdhui)
        return QStringLiteral("Aujourd'hui");
    if (jour == aujourdhui.addDays(-1))
        return QStringLiteral("Hier");
    return QLocale(QLocale::French).toString(jour, QStringLiteral("d MMMM"));
}

}  // namespace pravik

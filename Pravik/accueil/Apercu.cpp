#include "Pravik/accueil/Apercu.h"

#include "engine/fichiers/CodecImage.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>

namespace pravik {

namespace {

// The bytes of a regular file within the engine's size for one file; a
// symbolic link is not followed, as the engine never follows one in a package.
std::optional<QByteArray> lireFichier(const QString& chemin)
{
    const QFileInfo info(chemin);
    if (info.isSymLink() || !info.isFile() || info.size() > moteur::Enveloppe::Limites{}.octetsParFichier)
        return std::nullopt;
    QFile fichier(chemin);
    if (!fichier.open(QIODevice::ReadOnly))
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
    if (QFileInfo(chemin).isDir())
        return decoder(QDir(chemin).filePath(QStringLiteral("apercu.png")));
    return decoder(chemin);
}

QString texteDateRecent(const QString& chemin, const QDate& aujourdhui)
{
    const QDateTime modifie = QFileInfo(chemin).lastModified();
    if (!modifie.isValid())
        return {};
    const QDate jour = modifie.date();
    if (jour == aujourdhui)
        return QStringLiteral("Aujourd'hui");
    if (jour == aujourdhui.addDays(-1))
        return QStringLiteral("Hier");
    return QLocale(QLocale::French).toString(jour, QStringLiteral("d MMMM"));
}

}  // namespace pravik

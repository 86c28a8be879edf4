#include "PravikCapture/main/Historique.h"

#include "engine/fichiers/CodecImage.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QRegularExpression>
#include <QSaveFile>
#include <QStandardPaths>

#include <algorithm>
#include <functional>
#include <sys/stat.h>

namespace capture {

namespace Historique {

namespace {

const QString formatNom = QStringLiteral("yyyy-MM-dd HH.mm.ss");
const QString extension = QStringLiteral(".png");
// Captures of one second beyond this many are not stored: no real display
// produces them, and the loop that looks for a free name must end.
constexpr int rangMax = 99;

// The folder's capture files by name, greatest first. Only ".png" exactly: a
// file ending in ".PNG" was not written here and is left alone.
QStringList fichiers()
{
    QStringList noms;
    for (const QString& nom : QDir(dossier()).entryList(QDir::Files)) {
        if (nom.endsWith(extension, Qt::CaseSensitive))
            noms << nom;
    }
    // Plain string order (code units, not the locale's): names sort as dates.
    std::sort(noms.begin(), noms.end(), std::greater<>());
    return noms;
}

// Keeps the `limite` greatest names, and `garder` whatever its name: with the
// clock set back, the capture just taken can sort below older files.
void rogner(const QString& garder)
{
    QStringList noms = fichiers();
    noms.removeOne(garder);
    const int autres = garder.isEmpty() ? limite : limite - 1;
    QDir d(dossier());
    for (int i = autres; i < noms.size(); ++i)
        d.remove(noms[i]);  // a failure is retried at the next capture's trim
}

// Writes `donnees` under a name that did not exist: the name is reserved by an
// exclusive create, then filled through a save file, so a second capture of the
// same second never replaces the first and a failed write leaves no half file.
QString ecrire(const QByteArray& donnees, const QDateTime& quand, double echelle)
{
    const QDir d(dossier());
    for (int rang = 1; rang <= rangMax; ++rang) {
        const QString nom = nomDeFichier(quand, echelle, rang);
        QFile reserve(d.filePath(nom));
        // Private from its creation: the save file keeps these rights.
        if (!reserve.open(QIODevice::WriteOnly | QIODevice::NewOnly, QFileDevice::ReadOwner | QFileDevice::WriteOwner)) {
            if (reserve.exists())
                continue;
            return {};
        }
        reserve.close();
        QSaveFile fichier(d.filePath(nom));
        if (fichier.open(QIODevice::WriteOnly) && fichier.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner)
            && fichier.write(donnees) == donnees.size() && fichier.commit())
            return nom;
        QFile::remove(d.filePath(nom));
        return {};
    }
    return {};
}

QImage vignette(const QString& chemin)
{
    QFile f(chemin);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    const auto image = moteur::CodecImage::image(f.readAll());
    if (!image.ok())
        return {};
    const QSize taille = image->size();
    const double facteur = 40.0 / std::max(taille.width(), taille.height());
    const QSize cible(std::max(1, qRound(taille.width() * facteur)), std::max(1, qRound(taille.height() * facteur)));
    return image->scaled(cible, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

}  // namespace

QString dossier()
{
    const QString chemin =
        QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/Pravik/Captures");
    // Captures show whatever was on the screen: with a home others may walk
    // through, as Debian makes it, the folder must be the user's alone. A
    // folder made by an earlier version is closed too.
    QDir().mkpath(QFileInfo(chemin).path());
    ::mkdir(QFile::encodeName(chemin).constData(), 0700);
    QFile::setPermissions(chemin, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    return chemin;
}

QString nomDeFichier(const QDateTime& quand, double echelle, int rang)
{
    QString nom = quand.toString(formatNom);
    if (rang > 1)
        nom += QStringLiteral("_%1").arg(rang, 2, 10, QLatin1Char('0'));
    // The shortest decimal form: 2 stays "2", 1.25 and 1.5 keep their fraction.
    return nom + QLatin1Char('@') + QString::number(echelle, 'g', 10) + QStringLiteral("x") + extension;
}

Capture lireNom(const QString& nom)
{
    static const QRegularExpression date(QStringLiteral("^(\\d{4}-\\d\\d-\\d\\d \\d\\d\\.\\d\\d\\.\\d\\d)(_\\d+)?$"));
    static const QRegularExpression nombre(QStringLiteral("^\\d+(\\.\\d+)?$"));

    Capture c;
    const QString base = nom.endsWith(extension) ? nom.chopped(extension.size()) : nom;
    const QStringList morceaux = base.split(QLatin1Char('@'));

    c.titre = base;
    const auto m = date.match(morceaux.first());
    if (m.hasMatch()) {
        const QDateTime quand = QDateTime::fromString(m.captured(1), formatNom);
        if (quand.isValid())
            c.titre = QLocale(QLocale::French).toString(quand, QStringLiteral("d MMMM 'à' HH:mm:ss"));
    }

    const QString echelle = morceaux.last().chopped(std::min<qsizetype>(1, morceaux.last().size()));
    if (nombre.match(echelle).hasMatch() && echelle.toDouble() > 0)
        c.echelle = echelle.toDouble();
    return c;
}

QString ajouter(const QImage& image, double echelle, const QDateTime& quand)
{
    dossier();
    QString nom;
    const auto donnees = moteur::CodecImage::png(image);
    if (donnees.ok())
        nom = ecrire(*donnees, quand, echelle);
    rogner(nom);
    return nom.isEmpty() ? QString() : QDir(dossier()).filePath(nom);
}

std::vector<Capture> captures()
{
    const QDir d(dossier());
    std::vector<Capture> liste;
    for (const QString& nom : fichiers()) {
        Capture c = lireNom(nom);
        c.url = d.filePath(nom);
        c.vignette = vignette(c.url);
        liste.push_back(std::move(c));
    }
    return liste;
}

}  // namespace Historique

}  // namespace capture

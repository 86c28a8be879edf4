/*
 * Turns a failed file operation into a short French phrase for the user, while the system's own
 * wording goes to the log. One table, keyed by errno, serves both ways in: a caller holding an
 * error code is answered by direct lookup, and one holding a Qt file object by searching its error
 * text for each code's system message. Both pick the reading or writing phrase from the access
 * asked for. The last functions shorten long names for display.
 */
#include "engine/fichiers/CauseFichier.h"

#include <QFileDevice>

#include <cerrno>
#include <cstring>

#include "engine/fichiers/CheminOctets.h"

namespace moteur {

Q_LOGGING_CATEGORY(journalFichiers, "pravik.fichiers")

namespace {

// The causes worth telling apart, by errno.
struct Cause {
    int code;
    const char16_t* lecture;
    const char16_t* ecriture;
};

// Searched from the top, and the first match wins, for codes and for message texts alike.
constexpr Cause causes[] = {
    {ENOSPC, u"le disque est plein", u"le disque est plein"},
    {EDQUOT, u"votre quota d’espace disque est atteint", u"votre quota d’espace disque est atteint"},
    {EACCES, u"vous n’avez pas le droit de le lire", u"vous n’avez pas le droit d’écrire ici"},
    {EPERM, u"vous n’avez pas le droit de le lire", u"vous n’avez pas le droit d’écrire ici"},
    {EROFS, u"le disque est en lecture seule", u"le disque est en lecture seule"},
    {ENOENT, u"le fichier est introuvable", u"le dossier est introuvable"},
    {ENOTDIR, u"un élément du chemin n’est pas un dossier", u"un élément du chemin n’est pas un dossier"},
    {EISDIR, u"c’est un dossier", u"un dossier porte déjà ce nom"},
    {EEXIST, u"un fichier de ce nom existe déjà", u"un fichier de ce nom existe déjà"},
    {ENAMETOOLONG, u"son nom est trop long", u"son nom est trop long"},
    {ELOOP, u"son chemin tourne en rond par des liens symboliques",
     u"son chemin tourne en rond par des liens symboliques"},
    {EFBIG, u"le fichier est trop volumineux", u"le fichier est trop volumineux pour ce disque"},
    {EIO, u"le disque a rencontré une erreur de lecture", u"le disque a rencontré une erreur d’écriture"},
    {ENOMEM, u"la mémoire est insuffisante", u"la mémoire est insuffisante"},
    {EMFILE, u"trop de fichiers sont ouverts", u"trop de fichiers sont ouverts"},
    {ENFILE, u"trop de fichiers sont ouverts", u"trop de fichiers sont ouverts"},
    {EBUSY, u"le fichier est occupé", u"le fichier est occupé"},
    {ETXTBSY, u"le fichier est occupé", u"le fichier est occupé"},
    {EXDEV, u"il se trouve sur un autre disque", u"la destination est sur un autre disque"},
    {ENXIO, u"le périphérique est absent", u"le périphérique est absent"},
    {ENODEV, u"le périphérique est absent", u"le périphérique est absent"},
    {ESTALE, u"le disque réseau ne le retrouve plus", u"le disque réseau ne le retrouve plus"},
    {ETIMEDOUT, u"le disque réseau ne répond pas", u"le disque réseau ne répond pas"},
    {EAGAIN, u"le fichier n’est pas prêt", u"le fichier n’est pas prêt"},
};

QString texteSysteme(int code) { return QString::fromLocal8Bit(std::strerror(code)); }

QString cause(int code, Acces acces)
{
    // A linear search: EISDIR gives "c’est un dossier" for a read and "un dossier porte déjà ce
    // nom" for a write.
    for (const Cause& c : causes)
        if (c.code == code)
            return QString::fromUtf16(acces == Acces::lecture ? c.lecture : c.ecriture);
    return QStringLiteral("erreur du système n° %1").arg(code);
}

}  // namespace

QString causeFichier(int codeErreur, Acces acces, const QString& chemin)
{
    qCWarning(journalFichiers).noquote() << (acces == Acces::lecture ? "lecture de" : "écriture de") << chemin << ":"
                                         << texteSysteme(codeErreur);
    return cause(codeErreur, acces);
}

// Works back from the error text to an errno, since QFileDevice::error() gives only broad
// categories.
QString causeFichier(const QFileDevice& fichier, Acces acces)
{
    const QString texte = fichier.errorString();
    qCWarning(journalFichiers).noquote() << (acces == Acces::lecture ? "lecture de" : "écriture de")
                                         << fichier.fileName() << ":" << texte;
    for (const Cause& c : causes)
        if (texte.contains(texteSysteme(c.code), Qt::CaseInsensitive))
            return cause(c.code, acces);
    // Tested after the table, so that a text naming a precise cause, such as a spent quota, wins
    // over this general category.
    if (fichier.error() == QFileDevice::ResourceError)
        return cause(ENOSPC, acces);  // Qt's word for a short write: the disk ran out
    return acces == Acces::lecture ? QStringLiteral("le système n’a pas pu le lire")
                                   : QStringLiteral("le système n’a pas pu l’écrire");
}

QString nomRaccourci(const QString& nom)
{
    constexpr qsizetype garde = 40;  // characters kept at each end
    // Up to 81 UTF-16 units the name stays whole: 40 + the ellipsis + 40 is already 81, so cutting
    // would gain nothing.
    if (nom.size() <= 2 * garde + 1)
        return nom;
    // Cut between whole characters: never half of a surrogate pair.
    qsizetype debut = garde, fin = nom.size() - garde;
    // The unit at debut - 1 is the last one kept; a high surrogate there would lose its other
    // half, so it goes too. Both adjustments only shorten the result, which never exceeds 81
    // units.
    if (nom.at(debut - 1).isHighSurrogate())
        --debut;
    if (nom.at(fin).isLowSurrogate())
        ++fin;
    return nom.left(debut) + QStringLiteral("…") + nom.mid(fin);
}

// The conversion comes first, so the length limit applies to the text as displayed.
QString nomAffichable(const QString& nom) { return nomRaccourci(cheminAffichable(nom)); }

}  // namespace moteur

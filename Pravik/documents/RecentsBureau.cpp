/*
 * Adds a document to an XBEL list of recent files, or updates its entry there. noter() loads the
 * list or starts a new one, finds or makes the bookmark, refreshes its dates, type and program
 * line, then saves the whole tree. The helpers work on that tree in place: a QDomElement is a
 * handle, so passing it by value still changes the same document. Each helper looks for an
 * existing node before making one, which keeps repeated notings from piling up duplicates.
 */
#include "Pravik/documents/RecentsBureau.h"

#include <QDebug>
#include <QDir>
#include <QDomDocument>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

#include "Pravik/documents/CheminOctets.h"

namespace pravik::recentsBureau {

namespace {

// Names as the desktop's readers expect them, prefixes included: the file is
// read without namespace processing, so that its entries are written back
// exactly as they were.
const QString espaceSignets = QStringLiteral("http://www.freedesktop.org/standards/desktop-bookmarks");
const QString espaceMime = QStringLiteral("http://www.freedesktop.org/standards/shared-mime-info");
const QString nomProgramme = QStringLiteral("Pravik");

QDomDocument nouvelleListe()
{
    QDomDocument document;
    // Qt writes the XML declaration from this instruction. It is appended before the root because
    // it must open the file.
    document.appendChild(document.createProcessingInstruction(QStringLiteral("xml"),
                                                              QStringLiteral(R"(version="1.0" encoding="UTF-8")")));
    QDomElement xbel = document.createElement(QStringLiteral("xbel"));
    xbel.setAttribute(QStringLiteral("version"), QStringLiteral("1.0"));
    document.appendChild(xbel);
    return document;
}

// The child of `parent` named `nom`, made when missing.
QDomElement enfant(QDomElement parent, const QString& nom)
{
    // Looks at direct children only and returns the first match; the prefix is part of the name
    // compared.
    QDomElement e = parent.firstChildElement(nom);
    if (e.isNull())
        e = parent.appendChild(parent.ownerDocument().createElement(nom)).toElement();
    return e;
}

// Finds the bookmark by exact comparison of its href, so a document must be given the same URI
// each time to keep a single entry. A new bookmark goes at the end of the list.
QDomElement signet(QDomElement xbel, const QString& href)
{
    for (QDomElement s = xbel.firstChildElement(QStringLiteral("bookmark")); !s.isNull();
         s = s.nextSiblingElement(QStringLiteral("bookmark")))
        if (s.attribute(QStringLiteral("href")) == href)
            return s;
    QDomElement s = xbel.ownerDocument().createElement(QStringLiteral("bookmark"));
    s.setAttribute(QStringLiteral("href"), href);
    return xbel.appendChild(s).toElement();
}

// The program's line in the entry's list of programs, with its use count.
void noterProgramme(QDomElement metadonnees, const QString& date)
{
    QDomElement programmes = enfant(metadonnees, QStringLiteral("bookmark:applications"));
    QDomElement programme;
    // The loop doesn't stop at a match: if the program were listed twice, the last line would be
    // updated.
    for (QDomElement p = programmes.firstChildElement(QStringLiteral("bookmark:application")); !p.isNull();
         p = p.nextSiblingElement(QStringLiteral("bookmark:application")))
        if (p.attribute(QStringLiteral("name")) == nomProgramme)
            programme = p;
    if (programme.isNull())
        programme = programmes.appendChild(metadonnees.ownerDocument().createElement(QStringLiteral("bookmark:application")))
                        .toElement();
    programme.setAttribute(QStringLiteral("name"), nomProgramme);
    // Readers take the command line shell-quoted.
    programme.setAttribute(QStringLiteral("exec"), QStringLiteral("'pravik %u'"));
    programme.setAttribute(QStringLiteral("modified"), date);
    // A missing count reads as 0, so a new line starts at 1; an existing 4 becomes 5.
    programme.setAttribute(QStringLiteral("count"), programme.attribute(QStringLiteral("count")).toInt() + 1);
}

}  // namespace

QString fichier()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/recently-used.xbel");
}

bool noter(const QString& xbel, const QString& chemin, const QString& typeMime, const QDateTime& quand)
{
    QDomDocument document;
    QFile existant(xbel);
    if (existant.open(QIODevice::ReadOnly)) {
        // The false turns namespace processing off. A file that does not parse, or whose root is
        // not "xbel", ends the call before anything is written, so other programs' entries are not
        // replaced by a fresh list.
        if (!document.setContent(&existant, false) || document.documentElement().tagName() != QLatin1String("xbel")) {
            qWarning().noquote() << QStringLiteral("Documents récents du bureau : %1 n’est pas lisible, laissé tel quel").arg(xbel);
            return false;
        }
        existant.close();
    } else {
        document = nouvelleListe();
    }
    QDomElement racine = document.documentElement();
    // Set on every call, since a list read from disk may not declare these two prefixes, which the
    // elements written below use.
    racine.setAttribute(QStringLiteral("xmlns:bookmark"), espaceSignets);
    racine.setAttribute(QStringLiteral("xmlns:mime"), espaceMime);

    const QString date = quand.toUTC().toString(Qt::ISODateWithMs);
    QDomElement entree = signet(racine, uriDuChemin(chemin));
    // "added" keeps the date of the first noting, while "modified" and "visited" move with each
    // one.
    if (!entree.hasAttribute(QStringLiteral("added")))
        entree.setAttribute(QStringLiteral("added"), date);
    entree.setAttribute(QStringLiteral("modified"), date);
    entree.setAttribute(QStringLiteral("visited"), date);
    // An entry may hold metadata blocks of several owners. Only the one owned by freedesktop.org
    // is filled in, and it is made if absent; the others are left alone.
    QDomElement metadonnees;
    QDomElement info = enfant(entree, QStringLiteral("info"));
    for (QDomElement m = info.firstChildElement(QStringLiteral("metadata")); !m.isNull();
         m = m.nextSiblingElement(QStringLiteral("metadata")))
        if (m.attribute(QStringLiteral("owner")) == QLatin1String("http://freedesktop.org"))
            metadonnees = m;
    if (metadonnees.isNull()) {
        metadonnees = info.appendChild(document.createElement(QStringLiteral("metadata"))).toElement();
        metadonnees.setAttribute(QStringLiteral("owner"), QStringLiteral("http://freedesktop.org"));
    }
    enfant(metadonnees, QStringLiteral("mime:mime-type")).setAttribute(QStringLiteral("type"), typeMime);
    noterProgramme(metadonnees, date);

    // QSaveFile does not create folders, so the list's own is made first.
    QDir().mkpath(QFileInfo(xbel).path());
    QSaveFile sortie(xbel);
    // QSaveFile writes to a temporary file and replaces the list only on commit(). The chain stops
    // at the first step that fails, and the previous list then stays in place.
    if (!sortie.open(QIODevice::WriteOnly) || sortie.write(document.toByteArray(2)) < 0 || !sortie.commit()) {
        qWarning().noquote() << QStringLiteral("Documents récents du bureau : %1 : %2").arg(xbel, sortie.errorString());
        return false;
    }
    return true;
}

}  // namespace pravik::recentsBureau

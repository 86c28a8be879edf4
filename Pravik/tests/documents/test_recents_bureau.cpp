// The desktop's shared recent list (recently-used.xbel): our documents are
// added or brought up there, other programs' entries stay as they were, and
// a list that cannot be read is not overwritten.
#include <QDateTime>
#include <QDir>
#include <QDomDocument>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTextStream>
#include <QUrl>
#include <gtest/gtest.h>

#include "PreferencesTemporaires.h"
#include "Pravik/documents/CheminOctets.h"
#include "Pravik/documents/RecentsBureau.h"
#include "Pravik/fenetre/ControleurDocuments.h"

namespace {

using namespace pravik;

// As GLib writes it: another program's entry, and one of ours from before.
const char* const listeExistante = R"(<?xml version="1.0" encoding="UTF-8"?>
<xbel version="1.0"
      xmlns:bookmark="http://www.freedesktop.org/standards/desktop-bookmarks"
      xmlns:mime="http://www.freedesktop.org/standards/shared-mime-info"
>
  <bookmark href="file:///home/u/notes.txt" added="2026-01-02T10:00:00.000000Z" modified="2026-01-02T10:00:00.000000Z" visited="2026-01-02T10:00:00.000000Z">
    <info>
      <metadata owner="http://freedesktop.org">
        <mime:mime-type type="text/plain"/>
        <bookmark:applications>
          <bookmark:application name="gedit" exec="&apos;gedit %u&apos;" modified="2026-01-02T10:00:00.000000Z" count="1"/>
        </bookmark:applications>
      </metadata>
    </info>
  </bookmark>
  <bookmark href="file:///home/u/dessin.pravik" added="2026-01-01T09:00:00.000000Z" modified="2026-01-01T09:00:00.000000Z" visited="2026-01-01T09:00:00.000000Z">
    <info>
      <metadata owner="http://freedesktop.org">
        <mime:mime-type type="inode/directory"/>
        <bookmark:applications>
          <bookmark:application name="Pravik" exec="&apos;pravik %u&apos;" modified="2026-01-01T09:00:00.000000Z" count="2"/>
        </bookmark:applications>
      </metadata>
    </info>
  </bookmark>
</xbel>
)";

// This moment is later than every date in listeExistante, so a refreshed date cannot be mistaken
// for one that was already there.
const QDateTime maintenant = QDateTime(QDate(2026, 12, 15), QTime(8, 30), Qt::UTC);

// Returns a null element when the file is missing or is not well-formed XML, so a failed read
// shows up in the tests as an empty tag name or as no entry found.
QDomElement racine(const QString& xbel)
{
    QFile f(xbel);
    QDomDocument document;
    // The second argument turns on namespace processing; without it the elementsByTagNameNS
    // lookups below would match nothing.
    if (!f.open(QIODevice::ReadOnly) || !document.setContent(&f, true))
        return {};
    return document.documentElement();
}

// Gathers every entry with this address instead of stopping at the first, so that a test can tell
// an updated entry (size 1) from a duplicated one (size 2). The comparison is on the exact text:
// the same file escaped differently does not match.
std::vector<QDomElement> signets(const QDomElement& xbel, const QString& href)
{
    std::vector<QDomElement> trouves;
    for (QDomElement s = xbel.firstChildElement(QStringLiteral("bookmark")); !s.isNull();
         s = s.nextSiblingElement(QStringLiteral("bookmark")))
        if (s.attribute(QStringLiteral("href")) == href)
            trouves.push_back(s);
    return trouves;
}

// Elements are looked up by this URI and not by their prefix, so the tests do not depend on the
// prefix the list binds to it.
const QString signets_ = QStringLiteral("http://www.freedesktop.org/standards/desktop-bookmarks");

// A missing level gives a null node, on which the next lookup gives null again. An entry without
// an application therefore reads as empty attributes and fails the comparison instead of crashing.
QDomElement application(const QDomElement& signet)
{
    return signet.firstChildElement(QStringLiteral("info"))
        .firstChildElement(QStringLiteral("metadata"))
        .elementsByTagNameNS(signets_, QStringLiteral("application"))
        .at(0)
        .toElement();
}

// Writes the node with all that lies below it, so that two states of an entry compare as one
// string, nested elements and attributes included.
QString texte(const QDomNode& noeud)
{
    QString s;
    QTextStream flot(&s);
    noeud.save(flot, 0);
    return s;
}

// The parent folder must exist, since opening a QFile does not create it. A failed ASSERT here
// leaves this helper alone: the calling test is marked as failed but goes on.
void ecrire(const QString& chemin, const QByteArray& contenu)
{
    QFile f(chemin);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(contenu);
}

class RecentsBureau : public ::testing::Test {
protected:
    QTemporaryDir dossier;
    // Must stay declared after dossier, whose path it uses. The "share" folder is not created
    // here, so a test that needs a list beforehand makes the folder itself.
    QString xbel = dossier.filePath(QStringLiteral("share/recently-used.xbel"));
};

TEST_F(RecentsBureau, UneListeNeuveAvecLeDocumentSonTypeEtLeProgramme)
{
    // Neither the list nor its folder exists yet: noter() has to make both.
    ASSERT_TRUE(recentsBureau::noter(xbel, QStringLiteral("/home/u/été 1.pravik"), QStringLiteral("inode/directory"), maintenant));
    const QDomElement liste = racine(xbel);
    ASSERT_EQ(liste.tagName(), QStringLiteral("xbel"));
    // The space becomes %20 and each é its two UTF-8 bytes, %C3%A9.
    const auto trouves = signets(liste, QStringLiteral("file:///home/u/%C3%A9t%C3%A9%201.pravik"));
    ASSERT_EQ(trouves.size(), 1u);
    // Dates are parsed before they are compared, so the test holds to the moment and not to the
    // number of decimals written.
    for (const char* date : {"added", "modified", "visited"})
        EXPECT_EQ(QDateTime::fromString(trouves[0].attribute(QLatin1String(date)), Qt::ISODateWithMs), maintenant) << date;
    const QDomElement type = trouves[0].elementsByTagNameNS(
        QStringLiteral("http://www.freedesktop.org/standards/shared-mime-info"), QStringLiteral("mime-type")).at(0).toElement();
    EXPECT_EQ(type.attribute(QStringLiteral("type")), QStringLiteral("inode/directory"));
    const QDomElement programme = application(trouves[0]);
    EXPECT_EQ(programme.attribute(QStringLiteral("name")), QStringLiteral("Pravik"));
    EXPECT_EQ(programme.attribute(QStringLiteral("exec")), QStringLiteral("'pravik %u'"));
    EXPECT_EQ(programme.attribute(QStringLiteral("count")), QStringLiteral("1"));
}

// A document has the URI the desktop's own programs give its name, bytes
// that are not UTF-8 included: one entry per file in the shared list.
TEST_F(RecentsBureau, UnNomEstNoteCommeLeBureauLEcrit)
{
    // In the first name \xe9 alone is not valid UTF-8 and must come out as that very byte, %E9. In
    // the second, the space and ; # % [ ] are escaped while ' ( ) ! $ & + , = : @ ~ stay as they
    // are.
    const struct {
        QByteArray chemin;
        QString href;
    } cas[] = {
        {"/home/u/caf\xe9-\xe8.png", QStringLiteral("file:///home/u/caf%E9-%E8.png")},
        {"/home/u/a'b (1)!$&+,;=:@~#%[c].png", QStringLiteral("file:///home/u/a'b%20(1)!$&+,%3B=:@~%23%25%5Bc%5D.png")},
    };
    for (const auto& c : cas) {
        ASSERT_TRUE(recentsBureau::noter(xbel, cheminDepuisOctets(c.chemin), QStringLiteral("image/png"), maintenant));
        EXPECT_EQ(signets(racine(xbel), c.href).size(), 1u) << c.href.toStdString();
    }
}

TEST_F(RecentsBureau, LesAutresEntreesRestentLaNotreRemonte)
{
    QDir().mkpath(QFileInfo(xbel).path());
    ecrire(xbel, listeExistante);
    // Taken from a parse of the file and not from the literal, so both sides of the later
    // comparison have gone through the same parser and writer.
    const QString autreAvant = texte(signets(racine(xbel), QStringLiteral("file:///home/u/notes.txt")).at(0));

    ASSERT_TRUE(recentsBureau::noter(xbel, QStringLiteral("/home/u/dessin.pravik"), QStringLiteral("inode/directory"), maintenant));
    const QDomElement liste = racine(xbel);
    EXPECT_EQ(texte(signets(liste, QStringLiteral("file:///home/u/notes.txt")).at(0)), autreAvant);
    const auto notre = signets(liste, QStringLiteral("file:///home/u/dessin.pravik"));
    ASSERT_EQ(notre.size(), 1u);
    // The date of first addition survives the update, while the modification date moves to the new
    // moment and the count goes from 2 to 3.
    EXPECT_EQ(notre[0].attribute(QStringLiteral("added")), QStringLiteral("2026-01-01T09:00:00.000000Z"));
    EXPECT_EQ(QDateTime::fromString(notre[0].attribute(QStringLiteral("modified")), Qt::ISODateWithMs), maintenant);
    EXPECT_EQ(application(notre[0]).attribute(QStringLiteral("count")), QStringLiteral("3"));
}

TEST_F(RecentsBureau, UneListeIllisibleResteTelleQuelle)
{
    QDir().mkpath(QFileInfo(xbel).path());
    // Cut off in the middle of an attribute, so no XML parser can accept it. The bytes must be
    // found unchanged afterwards, not merely some readable list.
    const QByteArray abimee("<xbel version=\"1.0\"><bookmark href=");
    ecrire(xbel, abimee);
    EXPECT_FALSE(recentsBureau::noter(xbel, QStringLiteral("/home/u/a.pravik"), QStringLiteral("inode/directory"), maintenant));
    QFile f(xbel);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), abimee);
}

// A document noted by the program lands in $XDG_DATA_HOME/recently-used.xbel.
TEST(RecentsBureauDuProgramme, UnDocumentNoteYFigure)
{
    PreferencesTemporaires preferences;
    QTemporaryDir dossier;
    const QString document = dossier.filePath(QStringLiteral("note.png"));
    ecrire(document, "png");
    ControleurDocuments::partage().noterRecent(document);
    // The list is read from disk below, so this call has to come first.
    ControleurDocuments::partage().attendreRecents();
    // The canonical path resolves symbolic links, which matters where the temporary folder is
    // reached through one. It is empty for a file that does not exist, hence the file written
    // above.
    const auto trouves = signets(racine(preferences.donnees() + QStringLiteral("/recently-used.xbel")),
                                 QUrl::fromLocalFile(QFileInfo(document).canonicalFilePath()).toString(QUrl::FullyEncoded));
    ASSERT_EQ(trouves.size(), 1u);
    EXPECT_EQ(application(trouves[0]).attribute(QStringLiteral("name")), QStringLiteral("Pravik"));
}

}  // namespace

// French puts a space before ? ! : ; and inside « », and that space must not
// break: otherwise a line may begin with "?" or "»", or end with "«". Every
// text the two programs show (the engine's messages among them) keeps them
// with a no-break space. They are read in the sources, where every text is,
// also those that only an error or a rare case shows; the log's lines, which
// no window shows, are left out.
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <gtest/gtest.h>

#include <vector>

namespace {

struct Litteral {
    qsizetype position;
    QString texte;
};

bool dansUnNom(QChar c) { return c.isLetterOrNumber() || c == u'_'; }

// Whether the literal that opens at `i` (a quote) follows no name, or only a
// prefix of its encoding (u8"…", LR"(…)", u'…'): `1'000` is a number.
bool apresUnPrefixe(const QString& source, qsizetype i)
{
    static const QStringList prefixes = {QStringLiteral("u8"), QStringLiteral("u"), QStringLiteral("U"), QStringLiteral("L")};
    qsizetype debut = i;
    while (debut > 0 && dansUnNom(source[debut - 1]))
        --debut;
    return debut == i || prefixes.contains(source.sliced(debut, i - debut));
}

// Where the literal opened at `debut` (its opening quote) ends, past its closing quote.
qsizetype finLitteral(const QString& source, qsizetype debut, QChar guillemet)
{
    qsizetype i = debut + 1;
    while (i < source.size() && source[i] != guillemet)
        i += source[i] == u'\\' ? 2 : 1;
    return i + 1;
}

// The string literals of a C++ source, those written one after the other
// joined as the compiler joins them. Comments and character literals are skipped.
std::vector<Litteral> litteraux(const QString& source)
{
    std::vector<Litteral> trouves;
    qsizetype finPrecedent = -1;
    const auto garder = [&](qsizetype position, qsizetype fin, QString texte) {
        if (finPrecedent >= 0 && QStringView(source).sliced(finPrecedent, position - finPrecedent).trimmed().isEmpty())
            trouves.back().texte += texte;
        else
            trouves.push_back({position, texte});
        finPrecedent = fin;
    };
    qsizetype i = 0;
    while (i < source.size()) {
        const QStringView reste = QStringView(source).sliced(i);
        if (reste.startsWith(u"//")) {
            const qsizetype fin = source.indexOf(u'\n', i);
            i = fin < 0 ? source.size() : fin;
        } else if (reste.startsWith(u"/*")) {
            const qsizetype fin = source.indexOf(u"*/", i + 2);
            i = fin < 0 ? source.size() : fin + 2;
        } else if (reste.startsWith(u"R\"") && apresUnPrefixe(source, i)) {
            const qsizetype ouverture = source.indexOf(u'(', i);
            const QString fermeture = u')' + source.sliced(i + 2, ouverture - i - 2) + u'"';
            const qsizetype fin = source.indexOf(fermeture, ouverture);
            garder(i, fin + fermeture.size(), source.sliced(ouverture + 1, fin - ouverture - 1));
            i = fin + fermeture.size();
        } else if (source[i] == u'"') {
            const qsizetype fin = finLitteral(source, i, u'"');
            garder(i, fin, source.sliced(i + 1, fin - i - 2));
            i = fin;
        } else if (source[i] == u'\'' && apresUnPrefixe(source, i)) {
            i = finLitteral(source, i, u'\'');
        } else {
            ++i;
        }
    }
    return trouves;
}

// Whether the statement around `position` writes to the log.
bool dansLeJournal(const QString& source, qsizetype position)
{
    static const QRegularExpression journal(QStringLiteral(R"(\bq(C?)(Warning|Debug|Info|Critical|Fatal)\b|\bstderr\b)"));
    qsizetype debut = 0;
    for (QChar borne : {u';', u'{', u'}'})
        debut = std::max(debut, source.lastIndexOf(borne, position) + 1);
    const qsizetype fin = source.indexOf(u';', position);
    return journal.match(QStringView(source).sliced(debut, (fin < 0 ? source.size() : fin) - debut)).hasMatch();
}

// A plain space after « or before ? ! : ; ».
const QRegularExpression espaceSecable(QStringLiteral("(?<=«) | (?=[?!:;»])"));

// The shown texts of `source` that hold a plain space where a no-break one belongs.
QStringList fautes(const QString& source)
{
    QStringList trouvees;
    for (const Litteral& l : litteraux(source))
        if (l.texte.contains(espaceSecable) && !dansLeJournal(source, l.position))
            trouvees << QStringLiteral("%1: %2").arg(source.first(l.position).count(u'\n') + 1).arg(l.texte);
    return trouvees;
}

}  // namespace

// What the reading takes for a shown text, and what it leaves out.
TEST(EspacesInsecables, LaLectureTrouveLesTextesMontres)
{
    const struct {
        const char* source;
        int fautes;
    } cas[] = {
        {"m = QStringLiteral(\"Enregistrer avant de le fermer ?\");", 1},
        {"m = QStringLiteral(\"Enregistrer avant de le fermer\\u00a0?\");", 0},
        {"t = \"Le fichier « %1 » manque\";", 1},
        {"t = \"Avant de le fermer \"\n      \"? Oui\";", 1},
        {"t = R\"(Maj : un carré)\";", 1},
        {"// Maj : un carré\nt = 'a'; u = \"Maj\\u00a0: un carré\"; /* « x » */", 0},
        {"qWarning().noquote() << QStringLiteral(\"Pravik : pas de bus\");", 0},
        {"qCWarning(journal) << \"icône introuvable :\" << nom;", 0},
        {"n = 1'000; t = \"« Sans fond » le retire\";", 1},
    };
    for (const auto& c : cas)
        EXPECT_EQ(fautes(QString::fromUtf8(c.source)).size(), c.fautes) << c.source;
}

TEST(EspacesInsecables, AucunTexteMontreNeCoupeSaPonctuation)
{
    QStringList trouvees;
    qsizetype textes = 0;
    for (const char* dossier : {"Pravik", "PravikCapture", "SoclevaUI", "SoclevaVelmora", "engine"}) {
        QDirIterator it(QStringLiteral(PRAVIK_SOURCE_DIR "/") + QLatin1String(dossier), {QStringLiteral("*.cpp"), QStringLiteral("*.h")},
                        QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString chemin = it.next();
            if (chemin.contains(QLatin1String("/tests/")))
                continue;
            QFile fichier(chemin);
            ASSERT_TRUE(fichier.open(QIODevice::ReadOnly)) << chemin.toStdString();
            const QString source = QString::fromUtf8(fichier.readAll());
            textes += qsizetype(litteraux(source).size());
            const QString relatif = chemin.mid(qsizetype(sizeof(PRAVIK_SOURCE_DIR)));
            for (const QString& faute : fautes(source))
                trouvees << relatif + QLatin1Char(':') + faute;
        }
    }
    // The reading reached the programs' texts.
    EXPECT_GT(textes, 1000);
    EXPECT_EQ(trouvees, QStringList()) << trouvees.join(QLatin1Char('\n')).toStdString();
}

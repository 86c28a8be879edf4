#include "engine/fichiers/CheminOctets.h"

namespace moteur {

namespace {

// A byte b (0x80 and above: below, bytes are always text) is U+DC00 + b.
constexpr char16_t baseEchappe = 0xDC00;

// Whether the character at `i` stands for a byte that is not UTF-8: an
// escape, not the low half of a surrogate pair.
bool estEchappe(const QString& chemin, qsizetype i)
{
    const char16_t c = chemin.at(i).unicode();
    return c >= baseEchappe + 0x80 && c <= baseEchappe + 0xFF && (i == 0 || !chemin.at(i - 1).isHighSurrogate());
}

// The length of the well-formed UTF-8 sequence at `i`, 0 when there is none.
int sequenceUtf8(const QByteArray& octets, qsizetype i)
{
    const auto octet = [&](qsizetype j) { return j < octets.size() ? uchar(octets[j]) : 0u; };
    const auto suite = [&](qsizetype j, unsigned bas = 0x80, unsigned haut = 0xBF) {
        return octet(j) >= bas && octet(j) <= haut;
    };
    const unsigned c = octet(i);
    if (c < 0x80)
        return 1;
    if (c >= 0xC2 && c <= 0xDF)
        return suite(i + 1) ? 2 : 0;
    if (c >= 0xE0 && c <= 0xEF) {
        // No overlong form, no surrogate.
        const bool second = c == 0xE0 ? suite(i + 1, 0xA0) : c == 0xED ? suite(i + 1, 0x80, 0x9F) : suite(i + 1);
        return second && suite(i + 2) ? 3 : 0;
    }
    if (c >= 0xF0 && c <= 0xF4) {
        const bool second = c == 0xF0 ? suite(i + 1, 0x90) : c == 0xF4 ? suite(i + 1, 0x80, 0x8F) : suite(i + 1);
        return second && suite(i + 2) && suite(i + 3) ? 4 : 0;
    }
    return 0;
}

}  // namespace

QString cheminDepuisOctets(const QByteArray& octets)
{
    QString chemin;
    chemin.reserve(octets.size());
    for (qsizetype i = 0; i < octets.size();) {
        if (const int n = sequenceUtf8(octets, i)) {
            chemin += QString::fromUtf8(octets.constData() + i, n);
            i += n;
        } else {
            chemin += QChar(char16_t(baseEchappe + uchar(octets[i])));
            ++i;
        }
    }
    return chemin;
}

QByteArray octetsDuChemin(const QString& chemin)
{
    QByteArray octets;
    octets.reserve(chemin.size());
    qsizetype debut = 0;  // start of the text not yet written
    for (qsizetype i = 0; i < chemin.size(); ++i) {
        if (!estEchappe(chemin, i))
            continue;
        octets += QStringView(chemin).mid(debut, i - debut).toUtf8();
        octets += char(chemin.at(i).unicode() - baseEchappe);
        debut = i + 1;
    }
    octets += QStringView(chemin).mid(debut).toUtf8();
    return octets;
}

std::optional<struct stat> etatDuChemin(const QString& chemin)
{
    struct stat etat{};
    if (::stat(octetsDuChemin(chemin).constData(), &etat) != 0)
        return std::nullopt;
    return etat;
}

QString cheminAffichable(const QString& chemin)
{
    QString texte = chemin;
    for (qsizetype i = 0; i < texte.size(); ++i)
        if (estEchappe(chemin, i))
            texte[i] = QChar::ReplacementCharacter;
    return texte;
}

}  // namespace moteur

#include "Pravik/requetes/DemandeOutil.h"

#include <QDir>
#include <QStringDecoder>
#include <QUrl>

#include <optional>

namespace pravik {

namespace {

using Resultat = moteur::ResultatDe<DemandeOutil, QString>;

// One "name=value" item of the query; an item without "=" has no value.
struct Element {
    QString nom;
    std::optional<QString> valeur;
};

// Percent-decodes one part of the query; nothing when the bytes are not UTF-8.
std::optional<QString> decoder(QStringView partie)
{
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString texte = utf8(QByteArray::fromPercentEncoding(partie.toLatin1()));
    if (utf8.hasError())
        return std::nullopt;
    return texte;
}

// The host as written, letter case kept: what lies between "//" and the
// path, the query or the fragment, without user information or port. Nothing
// when the link has no "//".
std::optional<QStringView> hote(QStringView apresSchema)
{
    if (!apresSchema.startsWith(u"//"))
        return std::nullopt;
    QStringView autorite = apresSchema.mid(2);
    for (qsizetype i = 0; i < autorite.size(); ++i)
        if (autorite[i] == u'/' || autorite[i] == u'?' || autorite[i] == u'#') {
            autorite = autorite.left(i);
            break;
        }
    autorite = autorite.mid(autorite.lastIndexOf(u'@') + 1);
    return autorite.left(autorite.indexOf(u':'));
}

// The query as written: after the first "?", before the fragment. Nothing
// when the link has none.
std::optional<QStringView> requete(QStringView lien)
{
    lien = lien.left(lien.indexOf(u'#'));
    const qsizetype debut = lien.indexOf(u'?');
    if (debut < 0)
        return std::nullopt;
    return lien.mid(debut + 1);
}

// Items are split at "&", a name from its value at the first "="; "+" stays
// a plus sign. Nothing when a part is not UTF-8 once decoded.
std::optional<QList<Element>> elements(QStringView texte)
{
    QList<Element> liste;
    for (QStringView item : texte.split(u'&', Qt::SkipEmptyParts)) {
        const qsizetype egal = item.indexOf(u'=');
        auto nom = decoder(item.left(egal));
        if (!nom)
            return std::nullopt;
        Element e{*nom, std::nullopt};
        if (egal >= 0) {
            e.valeur = decoder(item.mid(egal + 1));
            if (!e.valeur)
                return std::nullopt;
        }
        liste.append(std::move(e));
    }
    return liste;
}

// The value of the first item called `nom`; a later item of that name is
// never looked at.
std::optional<QString> valeur(const QList<Element>& liste, const QString& nom)
{
    for (const Element& e : liste)
        if (e.nom == nom)
            return e.valeur;
    return std::nullopt;
}

bool aDesCaracteresDeControle(const QString& texte)
{
    return std::any_of(texte.begin(), texte.end(), [](QChar c) { return c.category() == QChar::Other_Control; });
}

}  // namespace

Resultat lireDemande(const QString& lien)
{
    if (lien.size() > longueurMaxLien)
        return QStringLiteral("lien de %1 caractères, trop long").arg(lien.size());
    const QString prefixe = schemaDemande + QLatin1Char(':');
    if (!lien.startsWith(prefixe))
        return QStringLiteral("schéma autre que %1").arg(schemaDemande);
    if (!QUrl(lien, QUrl::StrictMode).isValid())
        return QStringLiteral("lien mal formé");
    if (hote(QStringView(lien).mid(prefixe.size())) != QStringView(u"outil"))
        return QStringLiteral("hôte autre que «\u00a0outil\u00a0»");
    const auto texte = requete(lien);
    if (!texte)
        return QStringLiteral("lien sans requête");
    const auto liste = elements(*texte);
    if (!liste)
        return QStringLiteral("requête qui n’est pas de l’UTF-8");
    const auto nom = valeur(*liste, QStringLiteral("nom"));
    if (!nom)
        return QStringLiteral("pas d’outil «\u00a0nom\u00a0»");
    const auto fichier = valeur(*liste, QStringLiteral("fichier"));
    if (!fichier)
        return QStringLiteral("pas de «\u00a0fichier\u00a0»");
    if (fichier->size() > longueurMaxChemin)
        return QStringLiteral("chemin de %1 caractères, trop long").arg(fichier->size());
    if (!fichier->startsWith(QLatin1Char('/')))
        return QStringLiteral("«\u00a0fichier\u00a0» n’est pas un chemin absolu");
    if (aDesCaracteresDeControle(*fichier))
        return QStringLiteral("caractère de contrôle dans «\u00a0fichier\u00a0»");
    return DemandeOutil{*nom, cleChemin(*fichier)};
}

QString cleChemin(const QString& chemin)
{
    QString cle = QDir::cleanPath(QDir::current().absoluteFilePath(chemin));
    // The parent of the root is the root; Qt keeps such leading "..".
    while (cle.startsWith(QStringLiteral("/../")))
        cle.remove(0, 3);
    return cle == QStringLiteral("/..") ? QStringLiteral("/") : cle;
}

}  // namespace pravik

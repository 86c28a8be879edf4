/*
 * Holds tool requests between the link that brings them and the window that takes them. A link is
 * parsed, stored under its file's key and announced; windows then ask with their own path, and a
 * match leaves the list.
 */
#include "Pravik/requetes/RecepteurRequetes.h"

#include <QFileInfo>
#include <QLoggingCategory>

#include "Pravik/requetes/DemandeOutil.h"
#include "SoclevaUI/temps/Clock.h"

namespace pravik {

namespace {
Q_LOGGING_CATEGORY(journal, "pravik.requetes")
}

RecepteurRequetes& RecepteurRequetes::partage()
{
    static RecepteurRequetes recepteur;
    return recepteur;
}

bool RecepteurRequetes::estLien(const QString& argument)
{
    // Looser than lireDemande(): "TULZA-PRAVIK:" counts as a link here, then is refused there for
    // its scheme.
    return argument.startsWith(schemaDemande + QLatin1Char(':'), Qt::CaseInsensitive);
}

void RecepteurRequetes::recevoir(const QString& lien)
{
    auto demande = lireDemande(lien);
    if (!demande) {
        // The link itself stays out of the log: it comes from anyone.
        qCWarning(journal).noquote() << QStringLiteral("Demande d’outil refusée : %1").arg(demande.erreur());
        return;
    }
    purger();
    // Done before the capacity check: with 64 waiting, a repeat for a known file leaves 63, so no
    // other file loses its request.
    demandes_.removeIf([&](const Demande& d) { return d.cle == demande->cle; });
    if (demandes_.size() >= capacite)
        demandes_.removeFirst();
    demandes_.append({demande->cle, demande->nom, socleva::Clock::current().now()});
    // Comes after the append, so a listener that asks at once finds the request.
    emit nouvelle();
}

std::optional<QString> RecepteurRequetes::prendreDemande(const std::optional<QString>& fichier)
{
    purger();
    if (!fichier)
        return std::nullopt;
    if (auto nom = prendre(cleChemin(*fichier)))
        return nom;
    const QString reel = QFileInfo(*fichier).canonicalFilePath();
    // The real path is empty when the file does not exist.
    return reel.isEmpty() ? std::nullopt : prendre(reel);
}

bool RecepteurRequetes::estRecente(const Demande& demande) const
{
    // A request aged 29.9 s still counts; at exactly 30 s it has expired.
    return socleva::Clock::current().now() - demande.quand < delai;
}

void RecepteurRequetes::purger()
{
    demandes_.removeIf([this](const Demande& d) { return !estRecente(d); });
}

std::optional<QString> RecepteurRequetes::prendre(const QString& cle)
{
    for (qsizetype i = 0; i < demandes_.size(); ++i)
        if (demandes_[i].cle == cle)
            return demandes_.takeAt(i).nom;
    return std::nullopt;
}

}  // namespace pravik

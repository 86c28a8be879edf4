#pragma once

// A package folder as one run of bytes, the form the package reader's fuzz
// target receives and its seeds are written in:
//   "@@ document.json\n" <bytes> "\n@@ calques/<name>\n" <bytes> …
// A path with one slash puts the entry in that sub-folder.
#include <QByteArray>
#include <QString>

#include "engine/paquet/Enveloppe.h"

namespace moteur::fuzz {

inline const QByteArray separateur = "\n@@ ";

inline QByteArray aplatir(const Enveloppe& paquet)
{
    QByteArray sortie;
    for (const auto& [nom, entree] : *paquet.entrees()) {
        if (const auto* octets = entree.contenu()) {
            sortie += separateur + nom.toUtf8() + '\n' + *octets;
            continue;
        }
        for (const auto& [sousNom, sous] : *entree.entrees())
            if (const auto* octets = sous.contenu())
                sortie += separateur + (nom + '/' + sousNom).toUtf8() + '\n' + *octets;
    }
    return sortie.mid(1);  // starts with "@@ "
}

inline Enveloppe deplier(const QByteArray& donnees)
{
    Enveloppe::Entrees racine;
    std::map<QString, Enveloppe::Entrees> dossiers;
    const QByteArray texte = '\n' + donnees;
    qsizetype debut = texte.indexOf(separateur);
    while (debut >= 0) {
        const qsizetype finNom = texte.indexOf('\n', debut + separateur.size());
        if (finNom < 0)
            break;
        const QString chemin = QString::fromUtf8(texte.mid(debut + separateur.size(), finNom - debut - separateur.size()));
        const qsizetype suivant = texte.indexOf(separateur, finNom);
        const QByteArray octets = texte.mid(finNom + 1, suivant < 0 ? -1 : suivant - finNom - 1);
        const qsizetype barre = chemin.indexOf('/');
        if (barre < 0)
            racine.insert_or_assign(chemin, Enveloppe::fichier(octets));
        else
            dossiers[chemin.left(barre)].insert_or_assign(chemin.mid(barre + 1), Enveloppe::fichier(octets));
        debut = suivant;
    }
    for (auto& [nom, entrees] : dossiers)
        racine.insert_or_assign(nom, Enveloppe::dossier(std::move(entrees)));
    return Enveloppe::dossier(std::move(racine));
}

}  // namespace moteur::fuzz

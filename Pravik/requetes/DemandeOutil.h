#pragma once

#include <QString>

#include "engine/socle/ResultatDe.h"

namespace pravik {

// What another program asks through a tool-request link such as
// tulza-pravik://outil?nom=recadrer&fichier=/home/moi/Vacances.jpeg: the tool
// to start and the key of the file it is meant for.
struct DemandeOutil {
    // As written in the link, whatever it is ("recadrer", "annoter"…).
    QString nom;
    // The file's path, made absolute and clean: only a key to compare with
    // the paths of the open windows, never a file to read.
    QString cle;
};

// The link scheme of tool requests.
inline const QString schemaDemande = QStringLiteral("tulza-pravik");

// Longest link, and longest file path, read at all: a path cannot be longer
// on Linux, and a sender that writes more is not a sane one.
constexpr qsizetype longueurMaxLien = 8192;
constexpr qsizetype longueurMaxChemin = 4096;

// Reads a tool-request link. The scheme and the host "outil" are compared
// exactly; the first "nom" and the first "fichier" items are the request,
// each of them needing a value. The file must be an absolute path without
// control characters. The error says why the link was refused.
moteur::ResultatDe<DemandeOutil, QString> lireDemande(const QString& lien);

// The key of a path: absolute (relative to the current folder) and without
// "." or ".." components or repeated separators. Purely textual: the file
// system is never asked.
QString cleChemin(const QString& chemin);

}  // namespace pravik

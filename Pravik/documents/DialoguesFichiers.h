#pragma once

#include <QString>
#include <optional>

class QWidget;

namespace pravik {

// The file dialogs of documents. A package is a folder, which a plain file
// dialog would enter instead of choosing: these take a ".pravik" folder as
// one document, however it is chosen (the button, a double click, Return).
// Not the desktop's own dialogs, which cannot be taught that.
std::optional<QString> demanderDocumentAOuvrir(QWidget* parent);
// Where to save a package, starting in `dossier`; ".pravik" is added when missing.
std::optional<QString> demanderOuEnregistrer(QWidget* parent, const QString& dossier, const QString& nomPropose);

// Where a save or export dialog starts: the folder of the document (given
// empty for a new one) while it exists, else the user's Pictures folder,
// else the home folder. Never the folder the program was started from.
QString dossierDeDepart(const QString& dossierDocument);

}  // namespace pravik

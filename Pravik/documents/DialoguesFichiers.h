#pragma once

#include <QString>
#include <optional>

class QFileDialog;
class QWidget;

namespace pravik {

// The file dialogs of documents. A package is a folder, which a plain file
// dialog would enter instead of choosing: these take a ".pravik" folder as
// one document, however it is chosen (the button, a double click, Return).
// Not the desktop's own dialogs, which cannot be taught that.
std::optional<QString> demanderDocumentAOuvrir(QWidget* parent);
// Where to save a package, starting in `dossier`; ".pravik" is added when missing.
std::optional<QString> demanderOuEnregistrer(QWidget* parent, const QString& dossier, const QString& nomPropose);

// Makes `dialogue` the program's own file dialog rather than the desktop's,
// its columns as wide as what they show: sized for English samples, the
// French sizes, types and dates would be cut short.
void preparerDialogue(QFileDialog& dialogue);

// Where a save or export dialog starts: the folder of the document (given
// empty for a new one) while it exists, else the user's Pictures folder,
// else the home folder. Never the folder the program was started from.
QString dossierDeDepart(const QString& dossierDocument);

}  // namespace pravik

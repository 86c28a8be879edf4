#pragma once

#include <QString>
#include <optional>

class QWidget;

namespace pravik {

// The file dialogs of documents. A package is a folder, which a plain file
// dialog would enter instead of choosing: these take a ".pravik" folder as a
// file. Not the desktop's own dialogs, which cannot be taught that.
std::optional<QString> demanderDocumentAOuvrir(QWidget* parent);
// Where to save a package; ".pravik" is added when missing.
std::optional<QString> demanderOuEnregistrer(QWidget* parent, const QString& nomPropose);

}  // namespace pravik

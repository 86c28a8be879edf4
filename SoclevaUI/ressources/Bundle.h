#pragma once

#include <QDir>
#include <QStringList>

namespace socleva {

// The library's resource bundle, compiled into it as Qt resources: the folder
// "Fonts" with the Inter faces and the icon images. A program may add its own
// fonts at the top of its resources (":/name.ttf").
namespace Bundle {
// The compiled-in bundle folder ":/<nom>.bundle"; when it is missing (a broken
// build) says so once in the log and returns the absent folder.
QDir ouvrir(const QString& nom);
// The bundle folder ":/Socleva_SoclevaUI.bundle". Looked up once; when it is
// missing (a broken build) the library logs it once and the callers fall back
// (system font, no icon) instead of stopping the program.
const QDir& socleva();
// The library's interface text for `cle`, from its table "Localisable.json";
// a key the table lacks is shown as it stands.
QString localized(const QString& cle);
// Files with extension `extension` directly inside `dossier` (absent folder: none).
QStringList fichiers(const QDir& dossier, const QString& extension);
}  // namespace Bundle

// Registers for this process the library's fonts and then the program's own
// top-level ".ttf" resources, in one pass. A file that cannot be registered is
// skipped. Call once at launch, after the application object exists.
namespace BundledFonts {
void registerFonts();
}

// Registers every file of `fichiers` with the font database; returns how many
// were accepted. Shared by every library that carries fonts.
int enregistrerPolices(const QStringList& fichiers);

}  // namespace socleva

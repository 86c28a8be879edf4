#pragma once

#include <QUrl>

namespace socleva {

// Shows a file selected in the desktop's file manager, through the freedesktop
// FileManager1 service on the session bus; where no file manager answers, opens
// the file's folder with the desktop's default handler instead. Returns at
// once: the answer comes later and nothing is reported.
void showInFileManager(const QUrl& fichier);

}  // namespace socleva

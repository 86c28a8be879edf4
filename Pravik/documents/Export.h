#pragma once

#include <QByteArray>
#include <QString>

#include "engine/fichiers/ResultatFichier.h"
#include "engine/modele/Pravik.h"
#include "engine/paquet/Enveloppe.h"

namespace pravik {

// Exports of a drawing to one image or PDF file, the format following the
// file's extension ("pdf", "jpg"/"jpeg", "heic"/"heif", "tif"/"tiff"; PNG for
// anything else). JPEG and HEIC have no transparency: a transparent sheet
// is laid on white first.
moteur::ResultatFichier<QByteArray> donneesExport(const moteur::Pravik& pravik, const QString& chemin);

// Encodes and writes in one go through a save file: a failure leaves no
// half-written file and whatever was at `chemin` before.
moteur::ResultatFichier<moteur::Avertissements> ecrireExport(const moteur::Pravik& pravik, const QString& chemin);

}  // namespace pravik

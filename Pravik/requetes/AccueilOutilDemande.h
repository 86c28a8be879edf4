#pragma once

#include <QObject>
#include <QString>

#include <optional>

class QWidget;

namespace pravik {

class DocumentPravik;
class Editeur;

// Makes a document window pick up the tool request pending for its file:
// 0.35 s after the window comes on screen, and 0.1 s after each request that
// arrives while it is shown. Only the window whose file the request names
// takes it; a closed window's checks are dropped with it.
class AccueilOutilDemande : public QObject {
public:
    // `fenetre` owns `document` and this object.
    AccueilOutilDemande(QWidget& fenetre, DocumentPravik& document);

    // The file a window answers for: where its document is saved, else the
    // photo a protected document came from; nothing for a never-saved one.
    static std::optional<QString> fichier(const DocumentPravik& document);
    // Takes the request pending for `fichier` (dropping the expired ones) and
    // applies it to `editeur`.
    static void verifier(Editeur& editeur, const std::optional<QString>& fichier);

protected:
    bool eventFilter(QObject* objet, QEvent* evenement) override;

private:
    // Each check looks up the file as it is when scheduled.
    void programmer(double secondes);

    DocumentPravik& document_;
};

// Applies one tool name: "recadrer" chooses the zone tool, "annoter" the arrow
// and "masquer" the blur, showing the right column (and, for "recadrer" and
// "masquer", a notice of what to do next); "lumiere" opens the light and
// colours sheet. Any other name, letter case counting, changes nothing.
void appliquerOutil(const QString& nom, Editeur& editeur);

}  // namespace pravik

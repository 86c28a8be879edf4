#include "documents/DialoguesFichiers.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>

#include "documents/DocumentPravik.h"

namespace pravik {

namespace {

const QString filtrePaquet = QStringLiteral("Document Pravik (*.pravik)");

// Accepts a ".pravik" folder as the chosen file rather than opening it.
class DialoguePaquets : public QFileDialog {
public:
    using QFileDialog::QFileDialog;

protected:
    void accept() override
    {
        const QStringList choisis = selectedFiles();
        if (choisis.size() == 1 && choisis.constFirst().endsWith(QLatin1Char('.') + DocumentPravik::extension)
            && QFileInfo(choisis.constFirst()).isDir()) {
            if (acceptMode() == AcceptSave && !confirmerRemplacement(choisis.constFirst()))
                return;
            QDialog::accept();
            return;
        }
        QFileDialog::accept();
    }

private:
    bool confirmerRemplacement(const QString& chemin)
    {
        return QMessageBox::warning(this, windowTitle(),
                                    QStringLiteral("« %1 » existe déjà. Voulez-vous le remplacer ?")
                                        .arg(QFileInfo(chemin).fileName()),
                                    QMessageBox::Yes | QMessageBox::No, QMessageBox::No)
               == QMessageBox::Yes;
    }
};

std::optional<QString> choisi(DialoguePaquets& dialogue)
{
    dialogue.setOption(QFileDialog::DontUseNativeDialog);
    if (dialogue.exec() != QDialog::Accepted || dialogue.selectedFiles().isEmpty())
        return std::nullopt;
    return dialogue.selectedFiles().constFirst();
}

}  // namespace

std::optional<QString> demanderDocumentAOuvrir(QWidget* parent)
{
    DialoguePaquets dialogue(parent, QStringLiteral("Ouvrir"));
    dialogue.setFileMode(QFileDialog::ExistingFile);
    dialogue.setNameFilters({QStringLiteral("Documents et images (*.pravik *.png *.jpg *.jpeg *.heic *.heif *.tif "
                                            "*.tiff *.gif *.bmp *.webp)"),
                             filtrePaquet, QStringLiteral("Tous les fichiers (*)")});
    return choisi(dialogue);
}

std::optional<QString> demanderOuEnregistrer(QWidget* parent, const QString& nomPropose)
{
    DialoguePaquets dialogue(parent, QStringLiteral("Enregistrer"));
    dialogue.setAcceptMode(QFileDialog::AcceptSave);
    dialogue.setNameFilter(filtrePaquet);
    dialogue.setDefaultSuffix(DocumentPravik::extension);
    dialogue.selectFile(nomPropose);
    auto chemin = choisi(dialogue);
    if (chemin && QFileInfo(*chemin).suffix() != DocumentPravik::extension)
        *chemin += QLatin1Char('.') + DocumentPravik::extension;
    return chemin;
}

}  // namespace pravik

#include "Pravik/documents/DialoguesFichiers.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QEvent>
#include <QFileDialog>
#include <QHeaderView>
#include <QTreeView>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>
#include <QStandardPaths>

#include "Pravik/documents/DocumentPravik.h"

namespace pravik {

namespace {

const QString filtrePaquet = QStringLiteral("Document Pravik (*.pravik)");
const QString typePaquet = QStringLiteral("Document Pravik");
const QString libelleEnregistrer = QStringLiteral("Enregistrer");

bool paquetPravik(const QString& chemin)
{
    const QFileInfo info(QDir::cleanPath(chemin));
    return info.suffix() == DocumentPravik::extension && info.isDir();
}

// Shows a package as a document, not as a folder.
class IconesPaquets : public QFileIconProvider {
public:
    QIcon icon(const QFileInfo& info) const override
    {
        return paquetPravik(info.filePath()) ? QFileIconProvider::icon(File) : QFileIconProvider::icon(info);
    }
    QString type(const QFileInfo& info) const override
    {
        return paquetPravik(info.filePath()) ? typePaquet : QFileIconProvider::type(info);
    }
};

// The dialog's model asks the icons on a thread of its own until the model
// is gone: held in a base, they outlive it.
struct AvecIcones {
    IconesPaquets icones;
};

// Chooses a ".pravik" folder rather than entering it.
class DialoguePaquets : private AvecIcones, public QFileDialog {
public:
    DialoguePaquets(QWidget* parent, const QString& titre) : QFileDialog(parent, titre)
    {
        preparerDialogue(*this);
        setIconProvider(&icones);
        // A double click or Return on a package in the list, the folder
        // list above it or the places beside it enter it like any folder:
        // it is taken as the choice instead.
        connect(this, &QFileDialog::directoryEntered, this, [this](const QString& dossier) {
            if (!paquetPravik(dossier))
                return;
            selectFile(QDir::cleanPath(dossier));  // back in its folder, chosen
            accept();
        });
    }

    // Qt names the save button "Ouvrir" whenever the name typed is a
    // folder's, as a package's is, and only then enters it: here the button
    // saves, and says so, whatever is typed.
    void enregistrer()
    {
        setAcceptMode(AcceptSave);
        setLabelText(Accept, libelleEnregistrer);
        if (auto* boutons = findChild<QDialogButtonBox*>())
            if (QPushButton* bouton = boutons->button(QDialogButtonBox::Save))
                bouton->installEventFilter(this);
    }

    std::optional<QString> choisir()
    {
        if (exec() != QDialog::Accepted || selectedFiles().isEmpty())
            return std::nullopt;
        return QDir::cleanPath(selectedFiles().constFirst());
    }

protected:
    // Qt renames the button and asks for it to be painted again: the name
    // is put back before it shows.
    bool eventFilter(QObject* objet, QEvent* evenement) override
    {
        if (auto* bouton = qobject_cast<QPushButton*>(objet);
            bouton && evenement->type() == QEvent::Paint && bouton->text() != libelleEnregistrer)
            bouton->setText(libelleEnregistrer);
        return QFileDialog::eventFilter(objet, evenement);
    }

    void accept() override
    {
        const QStringList choisis = selectedFiles();
        if (choisis.size() == 1 && paquetPravik(choisis.constFirst())) {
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
                                    QStringLiteral("«\u00a0%1\u00a0» existe déjà. Voulez-vous le remplacer\u00a0?")
                                        .arg(QFileInfo(QDir::cleanPath(chemin)).fileName()),
                                    QMessageBox::Yes | QMessageBox::No, QMessageBox::No)
               == QMessageBox::Yes;
    }
};

}  // namespace

void preparerDialogue(QFileDialog& dialogue)
{
    dialogue.setOption(QFileDialog::DontUseNativeDialog);
    auto* liste = dialogue.findChild<QTreeView*>(QStringLiteral("treeView"));
    if (!liste)
        return;
    QHeaderView* colonnes = liste->header();
    colonnes->setStretchLastSection(false);
    colonnes->setSectionResizeMode(0, QHeaderView::Stretch);
    for (int colonne = 1; colonne < colonnes->count(); ++colonne)
        colonnes->setSectionResizeMode(colonne, QHeaderView::ResizeToContents);
}

QString dossierDeDepart(const QString& dossierDocument)
{
    for (const QString& dossier :
         {dossierDocument, QStandardPaths::writableLocation(QStandardPaths::PicturesLocation)})
        if (!dossier.isEmpty() && QFileInfo(dossier).isDir())
            return dossier;
    return QDir::homePath();
}

std::optional<QString> demanderDocumentAOuvrir(QWidget* parent)
{
    DialoguePaquets dialogue(parent, QStringLiteral("Ouvrir"));
    dialogue.setFileMode(QFileDialog::ExistingFile);
    dialogue.setNameFilters({QStringLiteral("Documents et images (*.pravik *.png *.jpg *.jpeg *.heic *.heif *.tif "
                                            "*.tiff *.gif *.bmp *.webp)"),
                             filtrePaquet, QStringLiteral("Tous les fichiers (*)")});
    return dialogue.choisir();
}

std::optional<QString> demanderOuEnregistrer(QWidget* parent, const QString& dossier, const QString& nomPropose)
{
    DialoguePaquets dialogue(parent, QStringLiteral("Enregistrer"));
    dialogue.enregistrer();
    dialogue.setNameFilter(filtrePaquet);
    dialogue.setDefaultSuffix(DocumentPravik::extension);
    dialogue.setDirectory(dossierDeDepart(dossier));
    dialogue.selectFile(nomPropose);
    auto chemin = dialogue.choisir();
    if (chemin && QFileInfo(*chemin).suffix() != DocumentPravik::extension)
        *chemin += QLatin1Char('.') + DocumentPravik::extension;
    return chemin;
}

}  // namespace pravik

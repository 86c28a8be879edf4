// The file dialogs of documents, driven from inside their own event loop: a
// package is one document whichever way it is chosen, and a save or export
// dialog starts where the document is, else in the Pictures folder.
#include <QAbstractItemView>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPushButton>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>

#include "DialogueFichier.h"
#include "Pravik/documents/DialoguesFichiers.h"
#include "Pravik/documents/DocumentPravik.h"
#include "Pravik/documents/Editeur.h"

using namespace pravik;

namespace {

// The user's Pictures folder for QStandardPaths, and the home folder, in
// throw-away folders of the test.
class DossiersUtilisateur : public ::testing::Test {
protected:
    void SetUp() override
    {
        ancienneConfig_ = qgetenv("XDG_CONFIG_HOME");
        ancienHome_ = qgetenv("HOME");
        qputenv("XDG_CONFIG_HOME", config_.path().toUtf8());
        qputenv("HOME", home_.path().toUtf8());
        QFile dirs(config_.filePath(QStringLiteral("user-dirs.dirs")));
        ASSERT_TRUE(dirs.open(QIODevice::WriteOnly));
        dirs.write(QStringLiteral("XDG_PICTURES_DIR=\"%1\"\n").arg(images()).toUtf8());
        // The folder the program was started from is never where a dialog starts.
        ancienCourant_ = QDir::currentPath();
        QDir::setCurrent(courant_.path());
    }
    void TearDown() override
    {
        QDir::setCurrent(ancienCourant_);
        qputenv("XDG_CONFIG_HOME", ancienneConfig_);
        qputenv("HOME", ancienHome_);
    }
    QString images() const { return home_.filePath(QStringLiteral("Images")); }

    QTemporaryDir config_, home_, courant_, documents_;

private:
    QByteArray ancienneConfig_, ancienHome_;
    QString ancienCourant_;
};

QString premierDossier(const std::function<void()>& ouvrir)
{
    QString vu;
    pendantLeDialogue([&vu](QFileDialog& d) {
        vu = QDir(d.directory()).absolutePath();
        d.reject();
        return true;
    });
    ouvrir();
    return vu;
}

}  // namespace

TEST_F(DossiersUtilisateur, LEnregistrementCommenceChezLeDocumentSinonDansImages)
{
    const QString disparu = documents_.filePath(QStringLiteral("disparu"));
    struct Cas {
        QString dossierDocument;
        bool imagesExiste;
        QString attendu;
    };
    const Cas cas[] = {
        {documents_.path(), true, documents_.path()},
        {QString(), true, images()},
        {disparu, true, images()},
        {QString(), false, home_.path()},
    };
    for (const Cas& c : cas) {
        if (c.imagesExiste)
            QDir().mkpath(images());
        else
            QDir(images()).removeRecursively();
        const QString vu = premierDossier(
            [&] { EXPECT_FALSE(demanderOuEnregistrer(nullptr, c.dossierDocument, QStringLiteral("Croquis.pravik"))); });
        EXPECT_EQ(vu, c.attendu) << c.dossierDocument.toStdString();
    }
}

// The export starts beside the document once it is saved.
TEST_F(DossiersUtilisateur, LExportCommenceChezLeDocument)
{
    QDir().mkpath(images());
    DocumentPravik document;
    Editeur& editeur = document.editeur();
    EXPECT_EQ(premierDossier([&] { editeur.exporter(nullptr); }), images());
    document.setFichier(documents_.filePath(QStringLiteral("Plan.pravik")));
    EXPECT_EQ(premierDossier([&] { editeur.exporter(nullptr); }), documents_.path());
}

// Return on a package in the file list opens it rather than entering it.
TEST(DialogueOuvrir, EntreeSurUnPaquetLeChoisit)
{
    QTemporaryDir dossier;
    const QString paquet = dossier.filePath(QStringLiteral("Essai.pravik"));
    moteur::Pravik dessin(30, 20, moteur::Fond::blanc, 1.0);
    ASSERT_TRUE(DocumentPravik::ecrire(dessin.instantane(), paquet));

    pendantLeDialogue([&dossier](QFileDialog& d) {
        if (d.directory().absolutePath() != QDir(dossier.path()).absolutePath()) {
            d.setDirectory(dossier.path());
            return false;
        }
        // The list or the detailed view, whichever the dialog shows.
        QAbstractItemView* liste = nullptr;
        for (auto* vue : d.findChildren<QAbstractItemView*>())
            if (vue->isVisible() && (vue->objectName() == QLatin1String("listView")
                                     || vue->objectName() == QLatin1String("treeView")))
                liste = vue;
        if (!liste)
            return false;
        const QModelIndexList trouves = liste->model()->match(liste->model()->index(0, 0, liste->rootIndex()),
                                                              Qt::DisplayRole, QStringLiteral("Essai.pravik"), 1,
                                                              Qt::MatchExactly);
        if (trouves.isEmpty())
            return false;
        liste->setFocus();
        liste->setCurrentIndex(trouves.constFirst());
        QTest::keyClick(liste, Qt::Key_Return);
        return true;
    });
    const auto choisi = demanderDocumentAOuvrir(nullptr);
    ASSERT_TRUE(choisi);
    EXPECT_EQ(QFileInfo(*choisi).canonicalFilePath(), QFileInfo(paquet).canonicalFilePath());
}

// The save button says "Enregistrer" whatever the name typed, a package's
// (a folder) included, for which Qt would say "Ouvrir".
TEST(DialogueEnregistrer, LeBoutonDitEnregistrerQuelQueSoitLeNom)
{
    QTemporaryDir dossier;
    moteur::Pravik dessin(30, 20, moteur::Fond::blanc, 1.0);
    ASSERT_TRUE(DocumentPravik::ecrire(dessin.instantane(), dossier.filePath(QStringLiteral("Essai.pravik"))));
    QDir().mkpath(dossier.filePath(QStringLiteral("Vacances")));

    QStringList lus;
    pendantLeDialogue([&](QFileDialog& d) {
        auto* nom = d.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        auto* boutons = d.findChild<QDialogButtonBox*>();
        if (!nom || !boutons || !boutons->button(QDialogButtonBox::Save))
            return false;
        QPushButton* bouton = boutons->button(QDialogButtonBox::Save);
        for (const QString& tape : {QStringLiteral("Croquis"), QStringLiteral("Essai.pravik"), QStringLiteral("Vacances")}) {
            nom->setText(tape);
            bouton->grab();  // as it shows
            lus << bouton->text().remove(QLatin1Char('&'));
        }
        d.reject();
        return true;
    });
    EXPECT_FALSE(demanderOuEnregistrer(nullptr, dossier.path(), QStringLiteral("Croquis.pravik")));
    EXPECT_EQ(lus, QStringList(3, QStringLiteral("Enregistrer")));
}

// A name typed without extension takes that of the format chosen in the
// list, and the file holds that format's bytes.
TEST(DialogueExporter, UnNomSansExtensionPrendCelleDuFormatChoisi)
{
    QTemporaryDir dossier;
    DocumentPravik document;
    document.setFichier(dossier.filePath(QStringLiteral("Plan.pravik")));
    const struct {
        int basDansLaListe;  // Down presses from PNG
        const char* fichier;
        QByteArray debut;
        qsizetype position;
    } cas[] = {
        {0, "Croquis0.png", "\x89PNG", 0},
        {1, "Croquis1.jpg", "\xff\xd8\xff", 0},
        {2, "Croquis2.heic", "ftypheic", 4},
        {3, "Croquis3.tiff", "II*", 0},
    };
    for (const auto& c : cas) {
        pendantLeDialogue([&](QFileDialog& d) {
            auto* types = d.findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
            auto* nom = d.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            if (!types || !nom)
                return false;
            // Chosen as a user does, with the keyboard.
            types->setFocus();
            for (int i = 0; i < c.basDansLaListe; ++i)
                QTest::keyClick(types, Qt::Key_Down);
            nom->setText(QFileInfo(QString::fromLatin1(c.fichier)).completeBaseName());
            QTest::keyClick(nom, Qt::Key_Return);
            return true;
        });
        document.editeur().exporter(nullptr);
        QFile ecrit(dossier.filePath(QString::fromLatin1(c.fichier)));
        ASSERT_TRUE(ecrit.open(QIODevice::ReadOnly)) << c.fichier;
        EXPECT_EQ(ecrit.read(c.position + c.debut.size()).mid(c.position), c.debut) << c.fichier;
    }
}

// A window's save where Qt's global thread pool has a single thread: Qt's
// own image code spreads its work over that pool and waits for it, so a
// save that held the pool's thread while its preview waited for such work
// would never end.
#include <QTemporaryDir>
#include <QThreadPool>
#include <gtest/gtest.h>

#include "AvecFenetre.h"
#include "Attente.h"
#include "PreferencesTemporaires.h"
#include "engine/calques/CalquePeinture.h"
#include "Pravik/documents/DocumentPravik.h"
#include "Pravik/fenetre/FenetreDocument.h"
#include "engine/objets/Objet.h"
#include "engine/socle/Parallele.h"
#include "engine/affichage/Peintre.h"
#include "engine/raster/Raster.h"

using namespace pravik;

namespace {

class PoolQtDUnFil : public AvecFenetre {
protected:
    void SetUp() override
    {
        AvecFenetre::SetUp();
        QThreadPool::globalInstance()->setMaxThreadCount(1);
    }
    void TearDown() override
    {
        QThreadPool::globalInstance()->setMaxThreadCount(avant_);
        AvecFenetre::TearDown();
    }

private:
    int avant_ = QThreadPool::globalInstance()->maxThreadCount();
};

// Half-transparent layers on a transparent sheet under a blur box: the
// preview's composite makes large translucent fills, which Qt splits over
// its pool.
std::unique_ptr<moteur::Pravik> dessinTranslucide()
{
    using namespace moteur;
    auto d = std::make_unique<Pravik>(3000, 2000, Fond::transparent, 1.0);
    for (int i = 0; i < 2; ++i) {
        QImage image = contexteBitmap(3000, 2000);
        image.fill(QColor(40 + 100 * i, 90, 200, 120));
        d->elements.emplace_back(CalquePeinture::creer(QUuid::createUuid(), 3000, 2000, image));
    }
    d->elements.emplace_back(Objet::creer(Genre::flou, {500, 400}, {2500, 1600}, Teinte::noir(), 0, 0));
    return d;
}

TEST_F(PoolQtDUnFil, LEnregistrementSeTermine)
{
    if (moteur::coeursDisponibles() < 2)
        GTEST_SKIP() << "the engine works on the calling thread alone: no wait on Qt's pool can arise";
    PreferencesTemporaires preferences;
    QTemporaryDir dossier;
    const QString original = dossier.filePath(QStringLiteral("Translucide.pravik"));
    ASSERT_TRUE(DocumentPravik::ecrire(dessinTranslucide()->instantane(), original));
    auto ouvert = DocumentPravik::ouvrir(original);
    ASSERT_TRUE(ouvert);
    fenetre = new FenetreDocument(std::move(ouvert->document));
    const QString chemin = dossier.filePath(QStringLiteral("Copie.pravik"));
    bool reussi = false;
    QObject::connect(fenetre, &FenetreDocument::enregistrementTermine, [&](bool r) { reussi = r; });
    fenetre->enregistrerVers(chemin);
    ASSERT_TRUE(attendreQue([this] { return !fenetre->enregistrementEnCours(); }, 120));
    EXPECT_TRUE(reussi);
    EXPECT_TRUE(DocumentPravik::ouvrir(chemin));
}

}  // namespace

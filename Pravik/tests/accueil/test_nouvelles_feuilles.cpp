/*
 * Checks how the size and background of a new sheet are settled, from the presets and the typed
 * sides to the document created. The first two tests run tables of cases through functions that
 * return plain values. The last one creates real documents and reads their size back from the
 * model. Its steps share the request held by `prochaineFeuille()`, so each repeated sheet depends
 * on the creation before it, and their order matters.
 */
#include "Accueil.h"

#include "Pravik/accueil/FormatFeuille.h"
#include "Pravik/accueil/NouvelleFeuille.h"
#include "Pravik/documents/DocumentPravik.h"
#include "Pravik/documents/ProchaineFeuille.h"
#include "engine/raster/Raster.h"

using namespace pravik;

namespace {

QStringList noms(const std::vector<FormatFeuille>& formats)
{
    QStringList liste;
    for (const FormatFeuille& f : formats)
        liste << QStringLiteral("%1 %2").arg(f.nom, f.detail);
    return liste;
}

struct Taille {
    std::int64_t largeur, hauteur;
    bool transparent;
};

// Dereferences `fenetre` unchecked: `attendre` rules out null before calling it.
Taille taille(FenetreDocument* fenetre)
{
    const moteur::Pravik& p = fenetre->document().pravik();
    return {p.largeur(), p.hauteur(), p.fond == moteur::Fond::transparent};
}

void attendre(FenetreDocument* fenetre, Taille voulue)
{
    // A fatal assertion needs a function returning void, and leaves only this helper: the calling
    // test goes on.
    ASSERT_NE(fenetre, nullptr);
    const Taille vue = taille(fenetre);
    EXPECT_EQ(vue.largeur, voulue.largeur);
    EXPECT_EQ(vue.hauteur, voulue.hauteur);
    EXPECT_EQ(vue.transparent, voulue.transparent);
}

}  // namespace

TEST(FormatsFeuille, SixPresetsDansLOrdreEtEcranDApresLEcran)
{
    QStringList attendus = {QStringLiteral("Paysage 1920 × 1080"), QStringLiteral("Portrait 1080 × 1920"),
                            QStringLiteral("Carré 2048 × 2048"), QStringLiteral("A4 2480 × 3508"),
                            QStringLiteral("Réseaux sociaux 1080 × 1350")};
    const QStringList vus = noms(FormatFeuille::formats());
    // Fatal, because `vus[0]` below needs a non-empty list.
    ASSERT_EQ(vus.size(), 6);
    // The first preset takes its size from the screen, so only its name is fixed here.
    EXPECT_TRUE(vus[0].startsWith(QStringLiteral("Écran ")));
    EXPECT_EQ(vus.mid(1), attendus);

    // The detail is the logical size times the scale, fractions dropped: 1280.5 × 720.4 at 1.5
    // gives 1920.75 × 1080.6, shown as 1920 × 1080. With no screen, 3024 × 1964 is used.
    const struct {
        std::optional<std::pair<QSizeF, double>> ecran;
        QString detail;
    } cas[] = {
        {std::pair{QSizeF(1512, 982), 2.0}, QStringLiteral("3024 × 1964")},
        {std::pair{QSizeF(1440, 900), 1.0}, QStringLiteral("1440 × 900")},
        {std::pair{QSizeF(1280.5, 720.4), 1.5}, QStringLiteral("1920 × 1080")},
        {std::nullopt, QStringLiteral("3024 × 1964")},
    };
    for (const auto& c : cas) {
        const FormatFeuille f = formatEcran(c.ecran);
        EXPECT_EQ(f.detail, c.detail);
        EXPECT_EQ(QStringLiteral("%1 × %2").arg(f.largeur).arg(f.hauteur), c.detail);
    }
}

// Any whole number is read as typed (the sheet made of it is clamped);
// anything else leaves the side as it was, and says why.
TEST(CoteSaisie, AccepteTouteTailleEntiereEtGardeLAncienneSinon)
{
    // An empty `motDuMessage` marks an accepted text. Spaces between digits are ignored, no-break
    // ones included, and a number too big for 64 bits becomes the largest one.
    const struct {
        const char* texte;
        std::int64_t valeur;
        const char* motDuMessage;
    } cas[] = {
        {"1600", 1600, ""},
        {" 2 048 ", 2048, ""},
        {"1\u202F600", 1600, ""},
        {"4\u00a0000", 4000, ""},
        {"1", 1, ""},
        {"16000", 16000, ""},
        {"0", 0, ""},
        {"-5", -5, ""},
        {"16001", 16001, ""},
        {"99999999999999999999", std::numeric_limits<std::int64_t>::max(), ""},
        {"abc", 777, "«\u00a0abc\u00a0» n’est pas un nombre entier"},
        {"12.5", 777, "nombre entier"},
        {"", 777, "manque"},
        {"  ", 777, "manque"},
    };
    for (const auto& c : cas) {
        const CoteSaisie lu = lireCote(QString::fromUtf8(c.texte), QStringLiteral("La largeur"), 777);
        EXPECT_EQ(lu.valeur, c.valeur) << c.texte;
        // Holds for any message when the expected word is empty; the `isEmpty` check below covers
        // those rows.
        EXPECT_TRUE(lu.erreur.contains(QString::fromUtf8(c.motDuMessage))) << lu.erreur.toStdString();
        const bool refuse = *c.motDuMessage != 0;
        EXPECT_EQ(lu.erreur.isEmpty(), !refuse) << c.texte;
        if (refuse) {
            EXPECT_TRUE(lu.erreur.startsWith(QStringLiteral("La largeur"))) << lu.erreur.toStdString();
            EXPECT_TRUE(lu.erreur.endsWith(QStringLiteral("elle reste à 777."))) << lu.erreur.toStdString();
        }
    }
}

// The pending request goes from one creation to the next: the size and the
// background stay, the pasted image is used once.
TEST_F(AccueilTest, LaDemandeEnAttenteSeRepeteEtLImageNeSertQuUneFois)
{
    // The request outlives a single creation, so it is reset to get the default 1600 × 1000.
    prochaineFeuille() = {};
    attendre(nouveauMemeTaille(), {1600, 1000, false});

    const FormatFeuille carre = FormatFeuille::formats()[3];
    attendre(creerFeuille(carre, true), {2048, 2048, true});
    attendre(nouveauMemeTaille(), {2048, 2048, true});

    // Each side is brought within 1 to 16000: 0 and -5 become 1, 20000 and 16001 become 16000.
    attendre(creerFeuilleSurMesure(0, -5, false), {1, 1, false});
    attendre(creerFeuilleSurMesure(20000, 16001, true), {16000, 16000, true});

    QImage image(300, 200, QImage::Format_ARGB32);
    image.fill(QColor(200, 30, 60));
    FenetreDocument* collee = creerFeuilleDepuisImage(image);
    attendre(collee, {300, 200, false});
    EXPECT_EQ(collee->document().pravik().calques().size(), 1u);
    // The sheet before was transparent, so the image must have reset the background.
    EXPECT_FALSE(prochaineFeuille().transparent);
    EXPECT_FALSE(prochaineFeuille().image.has_value());
    FenetreDocument* vide = nouveauMemeTaille();
    attendre(vide, {300, 200, false});
    EXPECT_TRUE(vide->document().pravik().calques().empty());

    EXPECT_EQ(creerFeuilleDepuisImage(QImage()), nullptr);
}

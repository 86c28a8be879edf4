// The program as a user meets it: the real `pravik` on the test desktop,
// driven from outside with the keyboard.
#include <QFile>
#include <QFileInfo>
#include <QImageWriter>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <xcb/xfixes.h>

#include <algorithm>
#include <array>

#include "Accessibilite.h"
#include "ProgrammeBureau.h"
#include "Pravik/PravikToile/outils/Nuancier.h"
#include "engine/raster/Raster.h"

namespace {

using namespace pravik::bureau;

void photographier(const QString& nom) { pravik::bureau::photographier(QStringLiteral(PRAVIK_CAPTURES), nom); }

struct ProgrammePravik : Programme {
    explicit ProgrammePravik(const QStringList& arguments) : Programme(QStringLiteral(PRAVIK_PROGRAMME), arguments) {}
};

// The middle of `fenetre` on the screen: it lies on the sheet, whatever the zoom.
std::pair<int, int> milieu(const QString& fenetre)
{
    const QPoint centre = cadreFenetre(fenetre).center();
    return {centre.x(), centre.y()};
}

// The cursor the X server shows now, as it draws it, with its hot spot.
struct CurseurAffiche {
    QImage image;
    QPoint pointChaud;
};

CurseurAffiche curseurAffiche()
{
    CurseurAffiche curseur;
    xcb_connection_t* x = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(x) == 0) {
        // The extension answers only once its version is asked.
        free(xcb_xfixes_query_version_reply(x, xcb_xfixes_query_version(x, 4, 0), nullptr));
        if (auto* r = xcb_xfixes_get_cursor_image_reply(x, xcb_xfixes_get_cursor_image(x), nullptr)) {
            const QImage vue(reinterpret_cast<const uchar*>(xcb_xfixes_get_cursor_image_cursor_image(r)), r->width,
                             r->height, QImage::Format_ARGB32_Premultiplied);
            curseur = {vue.copy(), QPoint(r->xhot, r->yhot)};
            free(r);
        }
    }
    xcb_disconnect(x);
    return curseur;
}

}  // namespace

TEST(PravikBureau, UnNouveauDessinSEnregistreLaOuLUtilisateurLeTape)
{
    QTemporaryDir dossier;
    ProgrammePravik pravik({});
    const QString fenetre = nouvelleFeuilleDepuisAccueil();
    ASSERT_FALSE(fenetre.isEmpty());
    photographier(QStringLiteral("pravik_nouveau"));

    const QString paquet = dossier.filePath(QStringLiteral("Croquis.pravik"));
    ASSERT_TRUE(enregistrerSous(fenetre, paquet));
    ASSERT_TRUE(attendre([&] { return QFileInfo(paquet + QStringLiteral("/document.json")).isFile(); }));
    ASSERT_FALSE(attendreFenetre(QStringLiteral("^Croquis")).isEmpty());
    photographier(QStringLiteral("pravik_enregistre"));
    EXPECT_TRUE(pravik.quitter(fenetre));

    auto relu = lirePaquet(paquet);
    ASSERT_TRUE(relu);
    EXPECT_EQ(relu->largeur(), 1600);
    EXPECT_EQ(relu->hauteur(), 1000);
    EXPECT_EQ(relu->fond, moteur::Fond::blanc);
}

TEST(PravikBureau, UnePhotoOuverteResteIntacteEtSEnregistreEnPaquet)
{
    QTemporaryDir dossier;
    const QString photo = dossier.filePath(QStringLiteral("Vacances.jpeg"));
    QImage image = moteur::contexteBitmap(320, 200);
    image.fill(QColor(30, 120, 200));
    ASSERT_TRUE(QImageWriter(photo, "jpeg").write(image.convertToFormat(QImage::Format_RGB32)));
    const QByteArray avant = lire(photo);

    ProgrammePravik pravik({photo});
    const QString fenetre = attendreFenetre(QStringLiteral("^Vacances"));
    ASSERT_FALSE(fenetre.isEmpty());
    photographier(QStringLiteral("pravik_photo"));
    // Saving a photo asks for a new place: the photo itself is never written.
    const QString paquet = dossier.filePath(QStringLiteral("Vacances.pravik"));
    ASSERT_TRUE(enregistrerSous(fenetre, paquet));
    ASSERT_TRUE(attendre([&] { return QFileInfo(paquet + QStringLiteral("/document.json")).isFile(); }));
    EXPECT_TRUE(pravik.quitter(fenetre));

    EXPECT_EQ(lire(photo), avant);
    auto relu = lirePaquet(paquet);
    ASSERT_TRUE(relu);
    EXPECT_EQ(relu->largeur(), 320);
    EXPECT_EQ(relu->calques().size(), 1u);
}

// The cursor the X server shows over the canvas for the tools, the zoom and
// the space bar; then the keys on a drawn frame, read back from the package.
TEST(PravikBureau, LeCurseurEtLeClavierSurLaToile)
{
    QTemporaryDir dossier;
    ProgrammePravik pravik({});
    const QString fenetre = nouvelleFeuilleDepuisAccueil();
    ASSERT_TRUE(activer(fenetre));
    const auto [cx, cy] = milieu(fenetre);
    // Keys go to the window once it holds the keyboard (after the save
    // dialog, too); each is pressed once.
    const auto touches = [&](const QStringList& noms) { ASSERT_TRUE(pravik::bureau::touches(fenetre, noms)); };
    // The arrow, over the window's own controls.
    xdotool({QStringLiteral("mousemove"), QString::number(cx), QString::number(cy - 300)});
    ASSERT_TRUE(attendre([&] { return !curseurAffiche().image.isNull(); }));
    const QImage fleche = curseurAffiche().image;

    // The brush (12 pixels) at actual size: a ring of 12 points in an image
    // of 16, its hot spot in the middle, black over white on its edge and
    // clear inside. The zoom glides there: the ring may be caught on its way.
    const auto anneau = [] {
        const CurseurAffiche c = curseurAffiche();
        if (c.image.size() != QSize(16, 16) || c.pointChaud != QPoint(8, 8))
            return false;
        // The top of the ring: the black line half covers it, over the white.
        const QColor bord = c.image.pixelColor(8, 2);
        return bord.alpha() >= 200 && bord.red() <= 180 && c.image.pixelColor(8, 8).alpha() == 0;
    };
    const auto niFlecheNiAnneau = [&] {
        const QImage vu = curseurAffiche().image;
        return vu != fleche && !anneau();
    };
    xdotool({QStringLiteral("mousemove"), QString::number(cx), QString::number(cy)});
    touches({QStringLiteral("ctrl+0")});
    EXPECT_TRUE(attendre(anneau));

    // The space bar held: the hand; released: the ring again.
    xdotool({QStringLiteral("keydown"), QStringLiteral("space")});
    EXPECT_TRUE(attendre(niFlecheNiAnneau));
    xdotool({QStringLiteral("keyup"), QStringLiteral("space")});
    EXPECT_TRUE(attendre(anneau));

    // The selection tool: the arrow; the text tool: neither the arrow nor the ring.
    touches({QStringLiteral("v")});
    EXPECT_TRUE(attendre([&] { return curseurAffiche().image == fleche; }));
    touches({QStringLiteral("t")});
    EXPECT_TRUE(attendre(niFlecheNiAnneau));

    // The frame tool by its letter, at once, then a frame dragged out; the
    // brush by its letter, and a stroke dragged below the frame.
    touches({QStringLiteral("r")});
    glisser({{cx - 100, cy - 60}, {cx, cy}, {cx + 100, cy + 60}});
    touches({QStringLiteral("b")});
    glisser({{cx - 80, cy + 100}, {cx - 40, cy + 100}, {cx, cy + 100}, {cx + 40, cy + 100}, {cx + 80, cy + 100}});
    const QString paquet = dossier.filePath(QStringLiteral("Touches.pravik"));
    ASSERT_TRUE(enregistrerSous(fenetre, paquet));
    const QString json = paquet + QStringLiteral("/document.json");
    ASSERT_TRUE(attendre([&] { return QFileInfo(json).isFile(); }));
    const QString titre = attendreFenetre(QStringLiteral("^Touches"));
    ASSERT_FALSE(titre.isEmpty());

    // Each stage saved with Ctrl+S and read back once the file shows it.
    QByteArray dernier = lire(json);
    const auto etape = [&]() -> std::vector<moteur::Objet> {
        EXPECT_TRUE(insister(titre, QStringLiteral("ctrl+s"), [&] { return lire(json) != dernier; }));
        dernier = lire(json);
        auto relu = lirePaquet(paquet);
        return relu ? relu->objets() : std::vector<moteur::Objet>{};
    };
    auto relu = lirePaquet(paquet);
    ASSERT_TRUE(relu);
    ASSERT_EQ(relu->objets().size(), 1u);
    const moteur::Objet cadre = relu->objets().front();
    EXPECT_EQ(cadre.genre, moteur::Genre::cadre);
    // The stroke is in the paint layer, in the brush's colour and 12 wide,
    // 100 below the frame's middle at actual size (drawing y goes up).
    ASSERT_EQ(relu->calques().size(), 1u);
    const QImage peinture = relu->calques().front()->image();
    const QPointF centre = (cadre.a + cadre.b) / 2;
    const auto pixel = [&](int dx, int dy) {
        return moteur::lirePixel(peinture, int(centre.x()) + dx, int(centre.y()) - dy);
    };
    const moteur::Teinte encre = pravik::nuancier()[0];
    const auto deLEncre = [&](moteur::Pixel p) {
        const auto proche = [](int c, double attendu) { return std::abs(c - int(std::lround(255 * attendu))) <= 2; };
        return p.a == 255 && proche(p.r, encre.r) && proche(p.v, encre.v) && proche(p.b, encre.b);
    };
    for (int dx = -60; dx <= 60; dx += 20) {
        EXPECT_TRUE(deLEncre(pixel(dx, 100))) << dx;
        EXPECT_EQ(pixel(dx, 100 - 12).a, 0) << dx;
        EXPECT_EQ(pixel(dx, 100 + 12).a, 0) << dx;
    }
    EXPECT_EQ(pixel(0, 0).a, 0);
    EXPECT_EQ(pixel(-120, 100).a, 0);

    // Chosen with the selection tool on its left side; nudged 13 right and 10 up.
    touches({QStringLiteral("v")});
    xdotool({QStringLiteral("mousemove"), QString::number(cx - 100), QString::number(cy), QStringLiteral("click"),
            QStringLiteral("1")});
    touches({QStringLiteral("shift+Right"), QStringLiteral("Right"), QStringLiteral("Right"), QStringLiteral("Right"),
             QStringLiteral("shift+Up")});
    auto objets = etape();
    ASSERT_EQ(objets.size(), 1u);
    EXPECT_EQ(objets.front().a, cadre.a + QPointF(13, 10));
    EXPECT_EQ(objets.front().b, cadre.b + QPointF(13, 10));

    // Deleted, then brought back by the undo shortcut.
    touches({QStringLiteral("Delete")});
    EXPECT_TRUE(etape().empty());
    touches({QStringLiteral("ctrl+z")});
    objets = etape();
    ASSERT_EQ(objets.size(), 1u);
    EXPECT_EQ(objets.front().a, cadre.a + QPointF(13, 10));
    photographier(QStringLiteral("pravik_clavier"));
    EXPECT_TRUE(pravik.quitter(titre));
}

TEST(PravikBureau, LEntreeDeBureauEstValide)
{
    QProcess validation;
    validation.start(QStringLiteral("desktop-file-validate"), {QStringLiteral(PRAVIK_ENTREE_BUREAU)});
    ASSERT_TRUE(validation.waitForFinished(30000));
    EXPECT_EQ(validation.exitCode(), 0) << validation.readAllStandardOutput().toStdString();
    EXPECT_TRUE(lire(QStringLiteral(PRAVIK_ENTREE_BUREAU)).contains("Exec=" PRAVIK_PROGRAMME " %U"));
}

namespace {

// A blank drawing saved as `nom`.pravik in `dossier`; its path.
QString paquetVierge(const QTemporaryDir& dossier, const QString& nom)
{
    const QString paquet = dossier.filePath(nom + QStringLiteral(".pravik"));
    const moteur::Pravik vierge(800, 500, moteur::Fond::blanc, 1.0);
    auto ecrit = moteur::Pravik::paquet(vierge.instantane());
    EXPECT_TRUE(ecrit && ecrit->ecrire(paquet));
    return paquet;
}

// What is typed on a sheet with the text tool, and left in its field.
const QString texteTape = QStringLiteral("Compte rendu du jeudi");

enum class Changement { cadre, texteEnCours };

// The window of the document `nom`, once it is changed and its title shows
// the change: a frame dragged on its sheet, or a text typed there and still
// being typed.
QString ouvrirEtChanger(const QString& nom, Changement changement = Changement::cadre)
{
    const QString fenetre = attendreFenetre(QStringLiteral("^%1$").arg(nom));
    const auto [cx, cy] = milieu(fenetre);
    if (changement == Changement::cadre) {
        EXPECT_TRUE(touches(fenetre, {QStringLiteral("r")}));
        glisser({{cx - 80, cy - 40}, {cx, cy}, {cx + 80, cy + 40}});
    } else {
        EXPECT_TRUE(touches(fenetre, {QStringLiteral("t")}));
        cliquer({cx - 200, cy - 180});  // above where the question shows
        xdotool({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("15"), texteTape});
    }
    EXPECT_FALSE(attendreFenetre(QStringLiteral("^%1\\*").arg(nom)).isEmpty());
    return fenetre;
}

// The question whether to save, once it shows: another than `deja`.
QString question(const QString& deja = {})
{
    QString vue;
    attendre([&] {
        vue = fenetres(QStringLiteral("^Pravik$")).value(0);
        return !vue.isEmpty() && vue != deja;
    });
    return vue;
}

// The question that `fermer` brings in `fenetre`, answered with `touche`;
// the screen photographed as `photo` first when one is named.
// (Neither key is sent twice: a second Alt+F4 would close the question itself.)
void repondre(const QString& fenetre, const QString& fermer, const QString& touche, const QString& photo = {})
{
    ASSERT_TRUE(touches(fenetre, {fermer}));
    const QString vue = question();
    ASSERT_FALSE(vue.isEmpty());
    if (!photo.isEmpty())
        photographier(photo);
    ASSERT_TRUE(touches(vue, {touche}));
}

// How many frames the package at `chemin` holds.
std::size_t objetsDe(const QString& chemin)
{
    auto relu = lirePaquet(chemin);
    return relu ? relu->objets().size() : 0;
}

}  // namespace

// Closing a changed drawing asks; each answer, given with the keyboard after
// Ctrl+W or the window manager's close, does what it says to the file. A
// text still being typed is such a change, whatever way out is taken.
TEST(PravikBureau, FermerUnDessinModifieDemandeEtChaqueReponseFaitCeQuElleDit)
{
    QTemporaryDir dossier;
    const QString paquet = paquetVierge(dossier, QStringLiteral("Fermeture"));
    const QString json = paquet + QStringLiteral("/document.json");
    const QByteArray avant = lire(json);

    {
        ProgrammePravik pravik({paquet});
        const QString fenetre = ouvrirEtChanger(QStringLiteral("Fermeture"));
        // Cancel: the window and its change stay; the file is untouched.
        repondre(fenetre, QStringLiteral("ctrl+w"), QStringLiteral("Escape"));
        EXPECT_TRUE(attendre([] { return fenetres(QStringLiteral("^Pravik$")).isEmpty(); }));
        EXPECT_FALSE(fenetres(QStringLiteral("^Fermeture\\*")).isEmpty());
        EXPECT_EQ(lire(json), avant);
        // Don't save: the window goes (the home window comes back in its
        // place); the file is as it was.
        repondre(fenetre, QStringLiteral("ctrl+w"), QStringLiteral("alt+n"));
        EXPECT_TRUE(pravik.quitter(attendreFenetre(QStringLiteral("^Bienvenue$"))));
        EXPECT_EQ(lire(json), avant);
        auto relu = lirePaquet(paquet);
        ASSERT_TRUE(relu);
        EXPECT_TRUE(relu->objets().empty());
    }
    // Save, from each way out: what was drawn or typed is in the file once
    // the window, or the program, has gone.
    const struct {
        const char* sortie;
        Changement changement;
    } cas[] = {
        {"alt+F4", Changement::cadre},
        {"alt+F4", Changement::texteEnCours},
        {"ctrl+w", Changement::texteEnCours},
        {"ctrl+q", Changement::texteEnCours},
    };
    for (const auto& c : cas) {
        const QString sortie = QString::fromLatin1(c.sortie);
        const bool texte = c.changement == Changement::texteEnCours;
        ProgrammePravik pravik({paquetVierge(dossier, QStringLiteral("Fermeture"))});
        const QString fenetre = ouvrirEtChanger(QStringLiteral("Fermeture"), c.changement);
        repondre(fenetre, sortie, QStringLiteral("Return"), texte ? QStringLiteral("pravik_texte_") + sortie : QString());
        if (sortie == QStringLiteral("ctrl+q"))
            EXPECT_TRUE(pravik.finit()) << c.sortie;
        else
            EXPECT_TRUE(pravik.quitter(attendreFenetre(QStringLiteral("^Bienvenue$")))) << c.sortie;
        auto relu = lirePaquet(paquet);
        ASSERT_TRUE(relu) << c.sortie;
        ASSERT_EQ(relu->objets().size(), 1u) << c.sortie;
        const moteur::Objet objet = relu->objets().front();
        EXPECT_EQ(objet.genre, texte ? moteur::Genre::texte : moteur::Genre::cadre) << c.sortie;
        if (texte)
            EXPECT_EQ(objet.texte, texteTape) << c.sortie;
    }
}

// Quitter asks about every changed document in turn: a document saved there
// is closed once written and the next one is asked about; Annuler stops the
// quit and keeps the documents not yet closed.
TEST(PravikBureau, QuitterDemandePourChaqueDocumentModifie)
{
    QTemporaryDir dossier;
    const QStringList noms{QStringLiteral("Premier"), QStringLiteral("Second")};
    const QStringList paquets{paquetVierge(dossier, noms[0]), paquetVierge(dossier, noms[1])};
    ProgrammePravik pravik(paquets);
    // Both windows first: one that maps during a drag on the other would
    // take that drag, as it opens over it.
    for (const QString& nom : noms)
        ASSERT_FALSE(attendreFenetre(QStringLiteral("^%1$").arg(nom)).isEmpty());
    for (const QString& nom : noms)
        ASSERT_FALSE(ouvrirEtChanger(nom).isEmpty());

    // Saved, then cancelled: one package holds its frame, and the other
    // document stays open, still changed.
    ASSERT_TRUE(touches(attendreFenetre(QStringLiteral("^Premier\\*")), {QStringLiteral("ctrl+q")}));
    const QString enregistrer = question();
    ASSERT_TRUE(touches(enregistrer, {QStringLiteral("Return")}));
    const QString annuler = question(enregistrer);
    ASSERT_FALSE(annuler.isEmpty());
    ASSERT_TRUE(touches(annuler, {QStringLiteral("Escape")}));
    EXPECT_TRUE(attendre([] { return fenetres(QStringLiteral("^Pravik$")).isEmpty(); }));
    EXPECT_EQ(objetsDe(paquets[0]) + objetsDe(paquets[1]), 1u);
    const QStringList restantes = fenetres(QStringLiteral("^(Premier|Second)\\*$"));
    ASSERT_EQ(restantes.size(), 1);
    EXPECT_EQ(pravik.processus.state(), QProcess::Running);

    // Quitter again, saved: both packages hold their frame, the program ends.
    repondre(restantes[0], QStringLiteral("ctrl+q"), QStringLiteral("Return"));
    EXPECT_TRUE(pravik.finit());
    EXPECT_EQ(objetsDe(paquets[0]), 1u);
    EXPECT_EQ(objetsDe(paquets[1]), 1u);
}

namespace {

bool controle(const Element& e, const QString& nom)
{
    static const QStringList roles = {QStringLiteral("push button"), QStringLiteral("toggle button"),
                                      QStringLiteral("check box"), QStringLiteral("slider"),
                                      QStringLiteral("page tab")};
    return e.nom == nom && roles.contains(e.role);
}

bool outilChoisi(const Element& p, const QString& outil)
{
    return p.trouver([&](const Element& e) { return e.coche && e.nom == outil; });
}

}  // namespace

// A screen reader finds a name on every control of the home and document
// windows (the layers panel too). Then a click on each kind of control
// leaves the keyboard with the canvas: the next tool letter still chooses.
TEST(PravikBureau, ChaqueControleEstNommeEtLeClavierResteALaToile)
{
    Accessibilite accessibilite;  // on before the program starts, as a screen reader would be
    ProgrammePravik pravik({});
    const qint64 pid = pravik.processus.processId();
    const QString accueil = attendreFenetre(QStringLiteral("^Bienvenue$"));
    ASSERT_FALSE(accueil.isEmpty());
    auto lu = accessibilite.lireQuand(pid, [](const Element& p) { return !p.enfants.empty(); });
    ASSERT_TRUE(lu);
    EXPECT_EQ(lu->controlesSansNom(), QStringList()) << "accueil";

    ASSERT_TRUE(touches(accueil, {QStringLiteral("Return")}));
    const QString fenetre = attendreFenetre(QStringLiteral("^Sans titre"));
    ASSERT_TRUE(activer(fenetre));
    lu = accessibilite.lireQuand(pid, [](const Element& p) { return p.trouver(QStringLiteral("Zoom avant")); });
    ASSERT_TRUE(lu && lu->trouver(QStringLiteral("Zoom avant"))) << (lu ? lu->noms().join(QLatin1Char('|')).toStdString() : "");
    EXPECT_EQ(lu->controlesSansNom(), QStringList()) << "document";

    // Each control clicked where the screen reader places it, then a letter.
    struct Cas {
        const char* controle;
        const char* touche;
        const char* outil;
    };
    const Cas cas[] = {
        {"Flèche", "l", "Trait"},               // a tool of the palette
        {"Couleur", "o", "Cercle"},             // a swatch
        {"Rouge, épais", "r", "Rectangle"},     // a preset of the column
        {"Épaisseur", "a", "Flèche"},           // a slider of the column
        {"Zoom avant", "v", "Sélection"},       // a button of the toolbar
        {"Calques", "b", "Pinceau"},            // a tab of the toolbar
    };
    for (const Cas& c : cas) {
        const QString nom = QString::fromUtf8(c.controle);
        lu = accessibilite.lireQuand(pid, [&](const Element& p) {
            return p.trouver([&](const Element& e) { return controle(e, nom); });
        });
        const Element* trouve = lu ? lu->trouver([&](const Element& e) { return controle(e, nom); }) : nullptr;
        ASSERT_TRUE(trouve) << c.controle;
        const QRect cadre = accessibilite.cadre(*trouve);
        ASSERT_FALSE(cadre.isEmpty()) << c.controle;
        cliquer(cadre.center());
        ASSERT_TRUE(touches(fenetre, {QString::fromLatin1(c.touche)}));
        const QString outil = QString::fromUtf8(c.outil);
        const auto apres = accessibilite.lireQuand(pid, [&](const Element& p) { return outilChoisi(p, outil); });
        EXPECT_TRUE(apres && outilChoisi(*apres, outil)) << c.controle;
    }

    // The layers panel, shown by the last tab, names its controls too.
    lu = accessibilite.lireQuand(pid, [](const Element& p) { return p.trouver(QStringLiteral("Nouveau calque")); });
    ASSERT_TRUE(lu && lu->trouver(QStringLiteral("Nouveau calque")));
    EXPECT_EQ(lu->controlesSansNom(), QStringList()) << "calques";
}

// Quitter ends the program from the home window, and from a drawing while a
// home window is open beside it.
TEST(PravikBureau, QuitterTermineLeProgrammeDepuisLAccueilCommeDepuisUnDessin)
{
    {
        ProgrammePravik pravik({});
        const QString accueil = attendreFenetre(QStringLiteral("^Bienvenue$"));
        ASSERT_FALSE(accueil.isEmpty());
        EXPECT_TRUE(pravik.quitter(accueil));
    }
    {
        ProgrammePravik pravik({});
        const QString fenetre = nouvelleFeuilleDepuisAccueil();
        ASSERT_TRUE(touches(fenetre, {QStringLiteral("ctrl+n")}));
        ASSERT_FALSE(attendreFenetre(QStringLiteral("^Bienvenue$")).isEmpty());
        EXPECT_TRUE(pravik.quitter(fenetre));
    }
}

// A zone of paint copied in one drawing, pasted into a second one made from
// the home window (Ctrl+N), and both saved.
TEST(PravikBureau, UneZoneCopieeSeColleDansUnSecondDessin)
{
    QTemporaryDir dossier;
    ProgrammePravik pravik({});
    const QString premiere = nouvelleFeuilleDepuisAccueil();
    ASSERT_FALSE(premiere.isEmpty());
    const auto [cx, cy] = milieu(premiere);
    ASSERT_TRUE(touches(premiere, {QStringLiteral("b")}));
    glisser({{cx - 80, cy}, {cx - 20, cy}, {cx + 20, cy}, {cx + 80, cy}});
    ASSERT_TRUE(touches(premiere, {QStringLiteral("m")}));
    glisser({{cx - 100, cy - 40}, {cx, cy}, {cx + 100, cy + 40}});
    ASSERT_TRUE(touches(premiere, {QStringLiteral("ctrl+c"), QStringLiteral("ctrl+n")}));
    const QString accueil = attendreFenetre(QStringLiteral("^Bienvenue$"));
    ASSERT_TRUE(touches(accueil, {QStringLiteral("Return")}));
    QString seconde;
    ASSERT_TRUE(attendre([&] {
        for (const QString& f : fenetres(QStringLiteral("^Sans titre")))
            if (f != premiere)
                seconde = f;
        return !seconde.isEmpty();
    }));
    ASSERT_TRUE(touches(seconde, {QStringLiteral("ctrl+v")}));

    const QString collage = dossier.filePath(QStringLiteral("Collage.pravik"));
    const QString source = dossier.filePath(QStringLiteral("Source.pravik"));
    ASSERT_TRUE(enregistrerSous(seconde, collage));
    ASSERT_TRUE(attendre([&] { return QFileInfo(collage + QStringLiteral("/document.json")).isFile(); }));
    ASSERT_TRUE(enregistrerSous(premiere, source));
    ASSERT_TRUE(attendre([&] { return QFileInfo(source + QStringLiteral("/document.json")).isFile(); }));
    photographier(QStringLiteral("pravik_collage"));
    EXPECT_TRUE(pravik.quitter(attendreFenetre(QStringLiteral("^Source"))));

    auto colle = lirePaquet(collage);
    ASSERT_TRUE(colle);
    ASSERT_EQ(colle->objets().size(), 1u);
    const moteur::Objet image = colle->objets().front();
    ASSERT_EQ(image.genre, moteur::Genre::image);
    // The zone, 200 by 80 on the screen, whatever the zoom; the stroke across it.
    const QImage pixels = colle->images.value(*image.image);
    ASSERT_FALSE(pixels.isNull());
    EXPECT_NEAR(double(pixels.width()) / pixels.height(), 2.5, 0.2);
    EXPECT_EQ(moteur::lirePixel(pixels, pixels.width() / 2, pixels.height() / 2).a, 255);
    auto origine = lirePaquet(source);
    ASSERT_TRUE(origine);
    EXPECT_EQ(origine->calques().size(), 1u);
    EXPECT_TRUE(origine->objets().empty());
}

// Pointer moves that pile up while the program is busy all reach the stroke:
// a zig-zag of 40 moves stays a zig-zag, not one straight line from its first
// point to its last. The program is stopped while the pointer comes onto the
// canvas and draws, so that every move waits in its queue, the entry into
// the canvas among them.
TEST(PravikBureau, UnTraitRapideGardeChaquePositionDuPointeur)
{
    QTemporaryDir dossier;
    ProgrammePravik pravik({});
    const QString fenetre = nouvelleFeuilleDepuisAccueil();
    ASSERT_TRUE(touches(fenetre, {QStringLiteral("b")}));
    const QRect cadre = cadreFenetre(fenetre);
    const auto [cx, cy] = milieu(fenetre);
    // Off the drawing's window, in a corner of the screen it leaves free.
    const std::array coins{ecranDuBureau.topLeft(), ecranDuBureau.topRight(), ecranDuBureau.bottomLeft(),
                           ecranDuBureau.bottomRight()};
    const auto dehors = std::find_if(coins.begin(), coins.end(), [&](QPoint c) { return !cadre.contains(c); });
    ASSERT_NE(dehors, coins.end());
    xdotool({QStringLiteral("mousemove"), QString::number(dehors->x()), QString::number(dehors->y())});
    const QString pid = QString::number(pravik.processus.processId());
    executer(QStringLiteral("kill"), {QStringLiteral("-STOP"), pid});
    // Each move waits until the display server has moved the pointer: moves
    // it has not handled yet, it merges into one itself.
    const auto aller = [](int x, int y) {
        return QStringList{QStringLiteral("mousemove"), QStringLiteral("--sync"), QString::number(x), QString::number(y)};
    };
    QStringList zigzag = aller(cx - 200, cy - 60) << QStringLiteral("mousedown") << QStringLiteral("1");
    for (int i = 0; i < 40; ++i)
        zigzag << aller(cx - 200 + 10 * i, i % 2 ? cy + 60 : cy - 60);
    zigzag << QStringLiteral("mouseup") << QStringLiteral("1");
    xdotool(zigzag);
    executer(QStringLiteral("kill"), {QStringLiteral("-CONT"), pid});

    const QString paquet = dossier.filePath(QStringLiteral("Zigzag.pravik"));
    ASSERT_TRUE(enregistrerSous(fenetre, paquet));
    ASSERT_TRUE(attendre([&] { return QFileInfo(paquet + QStringLiteral("/document.json")).isFile(); }));
    EXPECT_TRUE(pravik.quitter(attendreFenetre(QStringLiteral("^Zigzag"))));
    auto relu = lirePaquet(paquet);
    ASSERT_TRUE(relu);
    ASSERT_EQ(relu->calques().size(), 1u);
    // The zig-zag fills a band some 390 by 120 screen points; a straight line
    // 12 wide across it covers a tenth of that, at any zoom.
    const QImage peinture = relu->calques().front()->image();
    qint64 peints = 0;
    for (int y = 0; y < peinture.height(); ++y)
        for (int x = 0; x < peinture.width(); ++x)
            peints += moteur::lirePixel(peinture, x, y).a > 0;
    EXPECT_GT(peints, 30000);
}

// New windows fit the screen they open on, at a desktop scale of 150 % too
// (a drawing's window of 1200 by 820 points would be 1800 by 1230 pixels on
// this 1080-line screen), and so does a home window opened again.
TEST(PravikBureau, LesNouvellesFenetresTiennentDansLEcran)
{
    qputenv("QT_SCALE_FACTOR", "1.5");
    ProgrammePravik pravik({});
    qunsetenv("QT_SCALE_FACTOR");
    // Once the window manager has placed it.
    const auto tient = [&](const QString& f) {
        return attendre([&] { return ecranDuBureau.contains(cadreFenetre(f)); }, 10);
    };
    const QString accueil = attendreFenetre(QStringLiteral("^Bienvenue$"));
    ASSERT_FALSE(accueil.isEmpty());
    EXPECT_TRUE(tient(accueil)) << "accueil";
    const QString fenetre = nouvelleFeuilleDepuisAccueil();
    ASSERT_FALSE(fenetre.isEmpty());
    EXPECT_TRUE(tient(fenetre)) << "dessin";
    ASSERT_TRUE(touches(fenetre, {QStringLiteral("ctrl+n")}));
    const QString encore = attendreFenetre(QStringLiteral("^Bienvenue$"));
    ASSERT_FALSE(encore.isEmpty());
    EXPECT_TRUE(tient(encore)) << "accueil rouvert";
    photographier(QStringLiteral("pravik_echelle"));
    EXPECT_TRUE(pravik.quitter(encore));
}

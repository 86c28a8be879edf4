/*
 * Checks the drawing-object record and its helper types: raw names of kinds and fonts, colour
 * conversion, JSON writing and reading, geometry and equality. Most object tests start from one
 * fully populated record, change a copy of it or of its JSON, and look at what comes back. Writing
 * and reading both return a result that holds either a value or an error naming the offending
 * field, so tests check it before dereferencing, or rely on a record known to be valid. The tests
 * share no mutable state and can run in any order.
 */
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <cmath>
#include <limits>

#include "engine/objets/Objet.h"

using namespace moteur;

namespace {

QJsonObject json(const char* texte) { return QJsonDocument::fromJson(texte).object(); }

// A record with every optional field present.
Objet complet(Genre genre)
{
    // The first two colour components lie outside 0..1, so each round trip of this record also
    // covers extended-range colours.
    Objet o = Objet::creer(genre, {1.5, -2}, {300, 40.25}, {1.2, -0.1, 0.5, 0.75}, 3, 24);
    o.points = {{0, 0}, {1, 2}, {3.5, 4}};
    // Accents, an emoji, quotation marks and a line break make the text depend on correct UTF-8
    // and JSON escaping.
    o.texte = QStringLiteral("Élan « ✅ »\nligne 2");
    o.numero = -7;
    o.plein = true;
    // A fresh UUID on each call makes two records from this helper unequal. Tests that need equal
    // records copy or round-trip a single one.
    o.image = QUuid::createUuid();
    o.controle = QPointF(50, 100);
    o.deuxPointes = true;
    // Set to false rather than left unset: a writer that skipped false values would lose this
    // field and fail the round trip.
    o.pointilles = false;
    o.police = Police::manuscrite;
    o.gras = false;
    o.italique = true;
    o.contour = true;
    return o;
}

}  // namespace

TEST(Genre, RawNamesAndPredicates)
{
    // Fatal on mismatch, because front() and back() below need a non-empty list. The two raw names
    // also pin which kinds come first and last.
    ASSERT_EQ(tousLesGenres.size(), 12u);
    EXPECT_EQ(nomBrut(tousLesGenres.front()), "ligne");
    EXPECT_EQ(nomBrut(tousLesGenres.back()), "image");
    for (Genre g : tousLesGenres) {
        EXPECT_EQ(genreDepuis(nomBrut(g)), g);
        EXPECT_EQ(estMasque(g), g == Genre::flou || g == Genre::pixels || g == Genre::cache);
        EXPECT_EQ(estSegment(g), g == Genre::ligne || g == Genre::fleche);
    }
    // Lookup is case-sensitive: "ligne" is the raw name, so "Ligne" gives no kind. Fonts follow
    // the same rule.
    EXPECT_FALSE(genreDepuis("Ligne"));
    EXPECT_FALSE(genreDepuis(""));
    EXPECT_EQ(policeDepuis("machine"), Police::machine);
    EXPECT_FALSE(policeDepuis("Machine"));
    // The display name is separate from the raw name: the font stored as "machine" is shown under
    // a French label.
    EXPECT_EQ(nom(Police::machine), "Machine à écrire");
    EXPECT_EQ(nom(Police::empattements), "Classique");
}

TEST(Teinte, NamedColoursAndAlpha)
{
    // Only alpha is replaced; the three colour components must come through exactly, hence
    // equality without a tolerance.
    EXPECT_EQ(Teinte::noir().avec(0.5), (Teinte{0.1, 0.1, 0.12, 0.5}));
    EXPECT_EQ(Teinte::blanc(), (Teinte{1, 1, 1, 1}));
    // The sRGB red and yellow, matched to Display P3: other numbers, same colour.
    struct Cas { const Teinte& teinte; Teinte p3; };
    for (const Cas& c : {Cas{Teinte::rouge(), {0.8857, 0.3198, 0.3005, 1}},
                         Cas{Teinte::jaune(), {0.9756, 0.8556, 0.3061, 1}}}) {
        EXPECT_NEAR(c.teinte.r, c.p3.r, 2e-3);
        EXPECT_NEAR(c.teinte.v, c.p3.v, 2e-3);
        EXPECT_NEAR(c.teinte.b, c.p3.b, 2e-3);
        EXPECT_EQ(c.teinte.a, 1);
    }
    // The accessor hands out one shared object, not a new value per call, so references to it such
    // as those held by Cas stay valid.
    EXPECT_EQ(&Teinte::rouge(), &Teinte::rouge());
    // Grey stays grey; alpha is carried over; white stays white.
    const Teinte gris = Teinte::depuis(QColor::fromRgbF(0.5f, 0.5f, 0.5f, 0.25f));
    // sRGB and Display P3 share their white point and transfer curve, so equal components keep
    // their value. The tolerances absorb QColor's 16-bit storage: 0.25 becomes 16384 / 65535,
    // about 0.250004.
    EXPECT_NEAR(gris.r, 0.5, 1e-3);
    EXPECT_NEAR(gris.v, gris.r, 1e-4);
    EXPECT_NEAR(gris.b, gris.r, 1e-4);
    EXPECT_NEAR(gris.a, 0.25, 1e-4);
    // An invalid QColor is not an error here; it turns into opaque black.
    EXPECT_EQ(Teinte::depuis(QColor()), (Teinte{0, 0, 0, 1}));
}

TEST(Teinte, RetourEnSrgb)
{
    // Back to sRGB gives the interface colour it came from; P3 beyond sRGB is clamped.
    const QColor orange = QColor::fromRgbF(1.0f, 0.6f, 0.1f, 0.5f);
    const QColor retour = Teinte::depuis(orange).versSrgb();
    EXPECT_NEAR(retour.redF(), 1.0, 2e-3);
    EXPECT_NEAR(retour.greenF(), 0.6, 2e-3);
    EXPECT_NEAR(retour.blueF(), 0.1, 2e-3);
    EXPECT_NEAR(retour.alphaF(), 0.5, 1e-3);
    // Pure P3 green lies outside sRGB: in linear sRGB its red is about -0.22 and its green about
    // 1.04, so the 0 and 255 expected below are the clamped ends.
    const QColor vertP3 = Teinte{0, 1, 0, 1}.versSrgb();
    // Already plain sRGB: converting it changes nothing (equality compares the colour model too).
    EXPECT_EQ(vertP3.convertTo(QColor::Rgb), vertP3);
    EXPECT_EQ(vertP3.red(), 0);
    EXPECT_EQ(vertP3.green(), 255);
}

TEST(Objet, NewObjectWritesTheElevenRequiredKeysOnly)
{
    Objet o = Objet::creer(Genre::fleche, {0, 0}, {10, 0}, Teinte::noir(), 2, 24);
    // QJsonObject::keys() returns sorted keys, so this list must stay in alphabetical order for
    // the comparison to hold.
    const QStringList obligatoires = {"a", "b", "couleur", "epaisseur", "genre", "id",
                                      "numero", "plein", "points", "taillePolice", "texte"};
    EXPECT_EQ(o.versJson()->keys(), obligatoires);
    // Ids are written in upper case without braces, whereas QUuid::toString gives lower case.
    EXPECT_EQ((*o.versJson())["id"].toString(), o.id.toString(QUuid::WithoutBraces).toUpper());
    o.pointilles = false;
    // An optional holding false is written, so "not set" and "set to false" remain distinct in the
    // file.
    EXPECT_EQ((*o.versJson())["pointilles"], QJsonValue(false));
}

TEST(Objet, EveryKindRoundTripsWithOptionalsPresentAbsentAndNull)
{
    const QStringList optionnels = {"image", "controle", "deuxPointes", "pointilles",
                                    "police", "gras", "italique", "contour"};
    for (Genre g : tousLesGenres) {
        SCOPED_TRACE(nomBrut(g).toStdString());
        const Objet plein = complet(g);
        const auto ecrit = plein.versJson();
        ASSERT_TRUE(ecrit.ok());
        // Through the text form too, as a document stores it.
        const QJsonObject relu = QJsonDocument::fromJson(QJsonDocument(*ecrit).toJson()).object();
        const auto lu = Objet::depuisJson(relu);
        ASSERT_TRUE(lu.ok()) << lu.erreur().texte().toStdString();
        EXPECT_EQ(*lu, plein);

        // A copy, so the id and the required fields stay equal to those in the JSON and only the
        // eight optionals differ.
        Objet sans = plein;
        sans.image.reset(), sans.controle.reset(), sans.deuxPointes.reset(), sans.pointilles.reset();
        sans.police.reset(), sans.gras.reset(), sans.italique.reset(), sans.contour.reset();
        QJsonObject absents = *ecrit, nuls = *ecrit;
        for (const QString& cle : optionnels) {
            absents.remove(cle);
            nuls[cle] = QJsonValue::Null;
        }
        // The writer leaves an unset optional out instead of writing null; the reader below must
        // take both forms as unset.
        EXPECT_EQ(*sans.versJson(), absents);
        for (const QJsonObject& record : {absents, nuls}) {
            const auto r = Objet::depuisJson(record);
            ASSERT_TRUE(r.ok()) << r.erreur().texte().toStdString();
            EXPECT_EQ(*r, sans);
        }
    }
}

TEST(Objet, ReadingAcceptsLowerCaseIdsAndIgnoresUnknownKeys)
{
    const Objet o = complet(Genre::texte);
    QJsonObject record = *o.versJson();
    // The writer produces upper case, so lowering the id makes the text differ while the UUID
    // stays the same.
    record["id"] = record["id"].toString().toLower();
    record["inconnu"] = 3;
    EXPECT_EQ(*Objet::depuisJson(record), o);
}

TEST(Objet, BadRecordsFailNamingTheField)
{
    // The base record is valid and complete, so each case breaks one field and the error can only
    // come from that one.
    const QJsonObject bon = *complet(Genre::cadre).versJson();
    struct Cas { const char* cle; QJsonValue valeur; const char* champ; };
    // An optional may be null or absent, but a value of the wrong type still fails, as "police",
    // "image" and "gras" show. No conversion is attempted: the string "3", the boolean true and
    // the fraction 2.5 are all refused where a number or whole number is due. Ids must be full
    // length and unbraced, although QUuid itself would parse the braced form. Nested errors give
    // the zero-based index or the component, such as "points[1]" or "couleur.a".
    const Cas cas[] = {
        {"plein", QJsonValue::Undefined, "plein"},   // missing
        {"epaisseur", QJsonValue::Null, "epaisseur"},
        {"epaisseur", "3", "epaisseur"},
        {"numero", 2.5, "numero"},
        {"genre", "Cadre", "genre"},
        {"genre", 4, "genre"},
        {"police", "comic", "police"},
        {"id", "12345678-1234-1234-1234-1234567890", "id"},
        {"id", "{12345678-1234-1234-1234-123456789012}", "id"},
        {"image", "pas-un-uuid", "image"},
        {"a", QJsonArray{1}, "a"},
        {"b", QJsonArray{1, "2"}, "b"},
        {"controle", QJsonObject{{"x", 1}}, "controle"},
        {"points", QJsonArray{QJsonArray{1, 2}, QJsonArray{3}}, "points[1]"},
        {"points", QJsonObject{}, "points"},
        {"couleur", QJsonObject{{"r", 1}, {"v", 1}, {"b", 1}}, "couleur.a"},
        {"couleur", QJsonObject{{"r", 1}, {"v", true}, {"b", 1}, {"a", 1}}, "couleur.v"},
        {"couleur", QJsonArray{1, 1, 1, 1}, "couleur"},
        {"gras", "oui", "gras"},
        {"texte", QJsonValue::Null, "texte"},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.champ);
        QJsonObject record = bon;
        // Undefined marks the case where the key is absent, as opposed to present with a null
        // value.
        if (c.valeur.isUndefined())
            record.remove(c.cle);
        else
            record[c.cle] = c.valeur;
        const auto r = Objet::depuisJson(record);
        ASSERT_FALSE(r.ok());
        EXPECT_EQ(r.erreur().champ, c.champ);
        EXPECT_FALSE(r.erreur().message.isEmpty());
    }
    // With all required fields absent, the error reported is the one for "id".
    EXPECT_EQ(Objet::depuisJson({}).erreur().champ, "id");
}

TEST(Objet, WritingRefusesNonFiniteNumbers)
{
    // JSON has no notation for NaN or infinity, so writing must fail instead of storing something
    // that reads back differently.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Cas { void (*casser)(Objet&, double); const char* champ; };
    // The index in "points[2]" is valid because the base record has three points. Lambdas without
    // captures convert to the plain function pointer in Cas.
    const Cas cas[] = {
        {[](Objet& o, double x) { o.epaisseur = x; }, "epaisseur"},
        {[](Objet& o, double x) { o.taillePolice = x; }, "taillePolice"},
        {[](Objet& o, double x) { o.a.setX(x); }, "a"},
        {[](Objet& o, double x) { o.controle = QPointF(0, x); }, "controle"},
        {[](Objet& o, double x) { o.points[2].setY(x); }, "points[2]"},
        {[](Objet& o, double x) { o.couleur.b = x; }, "couleur.b"},
    };
    for (const Cas& c : cas)
        for (double x : {nan, inf, -inf}) {
            SCOPED_TRACE(c.champ);
            // A new record for each value, so damage from one pass does not carry into the next.
            Objet o = complet(Genre::crayon);
            c.casser(o, x);
            const auto r = o.versJson();
            ASSERT_FALSE(r.ok());
            EXPECT_EQ(r.erreur().champ, c.champ);
        }
}

TEST(Objet, ColourComponentsOutsideTheRangeSurvive)
{
    Objet o = complet(Genre::ligne);
    // Clamping would turn these into 0, 1, 1 and 0. All four are exact in binary, so plain
    // equality works.
    o.couleur = {-0.25, 1.5, 2, 0};
    EXPECT_EQ(Objet::depuisJson(*o.versJson())->couleur, o.couleur);
}

TEST(Objet, Geometry)
{
    // The corners are given bottom-left to top-right. The rectangle takes the minima, x = 10 and y
    // = 20, and the absolute differences, width 20 and height 30.
    Objet o = Objet::creer(Genre::cadre, {10, 50}, {30, 20}, Teinte::noir(), 1, 12);
    EXPECT_EQ(o.rect(), Rectangle(10, 20, 20, 30));

    Objet l = Objet::creer(Genre::ligne, {0, 0}, {100, 0}, Teinte::noir(), 1, 12);
    // The curve passes through the given point, so the control point is twice that point minus the
    // middle of the segment: 2 × (50, 4) - (50, 0) = (50, 8). A point less than 4 from the middle
    // leaves the segment straight.
    l.courber({50, 3.99});
    EXPECT_FALSE(l.controle);
    l.courber({50, 4});
    ASSERT_TRUE(l.controle);
    EXPECT_EQ(*l.controle, QPointF(50, 8));
    EXPECT_EQ(l.milieu(), QPointF(50, 4));
    // Pulling the point back onto the segment removes the control point already set, not just a
    // new one.
    l.courber({50, 0});
    EXPECT_FALSE(l.controle);
    EXPECT_EQ(l.milieu(), QPointF(50, 0));

    // Moving a straight segment must not create a control point. This first move also counts in
    // the end positions below: a goes (0, 0), (5, -1), (10, -2), while the control and the points,
    // set afterwards, shift once.
    l.deplacer(5, -1);
    EXPECT_FALSE(l.controle);
    l.controle = QPointF(50, 8);
    l.points = {{1, 1}, {2, 2}};
    l.deplacer(5, -1);
    EXPECT_EQ(l.a, QPointF(10, -2));
    EXPECT_EQ(l.b, QPointF(110, -2));
    EXPECT_EQ(*l.controle, QPointF(55, 7));
    EXPECT_EQ(l.points, (std::vector<QPointF>{{6, 0}, {7, 1}}));
}

TEST(Objet, EqualityIsFieldByField)
{
    const Objet o = complet(Genre::texte);
    EXPECT_EQ(o, Objet(o));
    // Each entry alters a single field of a copy. There is no tolerance, so 1e-9 on a coordinate
    // is enough, and NaN differs from any number, itself included.
    const std::vector<void (*)(Objet&)> changements = {
        [](Objet& x) { x.id = QUuid::createUuid(); },
        [](Objet& x) { x.a.rx() += 1e-9; },
        [](Objet& x) { x.points.pop_back(); },
        [](Objet& x) { x.couleur.a = 0.5; },
        [](Objet& x) { x.controle.reset(); },
        [](Objet& x) { x.gras.reset(); },
        [](Objet& x) { x.contour = false; },
        [](Objet& x) { x.police = Police::systeme; },
        [](Objet& x) { x.epaisseur = std::nan(""); },
    };
    for (auto changer : changements) {
        Objet autre = o;
        changer(autre);
        EXPECT_NE(o, autre);
    }
    Objet sans = Objet::creer(Genre::fleche, {}, {}, {}, 1, 1);
    Objet avecFaux = sans;
    // An unset optional and one holding false compare as different, matching the way they are
    // written.
    avecFaux.deuxPointes = false;
    EXPECT_NE(sans, avecFaux);
}

// How layers and objects are named and pictured in the layers list.
#include <gtest/gtest.h>

#include "Pravik/panneauCalques/LigneCalque.h"
#include "SoclevaUI/theme/Icon.h"

using namespace pravik;
using moteur::Genre;

TEST(NomsCalques, UnCalqueEstNommeParSonNumeroOuTelQuel)
{
    // After "Peinture " a whole number is read and written back in plain form, so "007" becomes 7
    // and "+3" becomes 3. Anything else stays untouched: a trailing letter or line break, a second
    // space, or twenty digits, which are too many for a 64-bit integer.
    const std::pair<QString, QString> cas[] = {
        {"", "Peinture"},
        {"Corrections", "Corrections"},
        {"Peinture 4", "Peinture 4"},
        {"Peinture 007", "Peinture 7"},
        {"Peinture -2", "Peinture -2"},
        {"Peinture +3", "Peinture 3"},
        {"Peinture ", "Peinture "},
        {"Peinture 4b", "Peinture 4b"},
        {"Peinture  4", "Peinture  4"},
        {"Peinture 4\n", "Peinture 4\n"},
        {"Peinture 99999999999999999999", "Peinture 99999999999999999999"},
        {"Ciel", "Ciel"},
    };
    for (const auto& [nom, affiche] : cas)
        EXPECT_EQ(nomAffiche(nom), affiche) << nom.toStdString();
}

TEST(NomsCalques, UnObjetEstNommeParSonGenre)
{
    // The same object passes through several kinds and keeps its text "Bonjour", which shows that
    // the kind decides the name and the leftover text is ignored once it is no longer a text
    // object.
    moteur::Objet objet;
    objet.genre = Genre::texte;
    EXPECT_EQ(nomObjet(objet), QString());
    objet.texte = QStringLiteral("Bonjour");
    EXPECT_EQ(nomObjet(objet), QStringLiteral("Bonjour"));
    objet.genre = Genre::numero;
    objet.numero = 12;
    EXPECT_EQ(nomObjet(objet), QStringLiteral("Numéro 12"));
    objet.genre = Genre::crayon;
    EXPECT_EQ(nomObjet(objet), QStringLiteral("Trait libre"));
}

// Every symbol the list and its buttons show exists in the program's tables.
TEST(NomsCalques, ChaqueSymboleExiste)
{
    QStringList noms{"eye", "eye.slash", "paintbrush", "plus", "arrow.up", "arrow.down", "trash"};
    // Going through all the kinds means that a new one without a known symbol fails here.
    for (Genre genre : moteur::tousLesGenres)
        noms << symboleGenre(genre);
    for (const QString& nom : noms)
        EXPECT_FALSE(socleva::Icon::symbol(nom).isNull()) << nom.toStdString();
}

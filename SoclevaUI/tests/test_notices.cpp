// The notices queue.
#include "SoclevaUI/notices/Notices.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

using namespace socleva;

namespace {

// The queue is one shared object for the whole process, so each test drains it before and after. A
// notice left behind would otherwise come out of the next test's first take.
class File : public ::testing::Test {
protected:
    void SetUp() override { vider(); }
    void TearDown() override { vider(); }
    static void vider()
    {
        // Relies on next() removing what it returns and giving an empty result once nothing is
        // left, which ends the loop.
        while (Notices::shared().next()) {
        }
    }
};

}  // namespace

TEST_F(File, PremierEntrePremierSorti)
{
    Notices& file = Notices::shared();
    EXPECT_EQ(&file, &Notices::shared());
    // Created after SetUp has drained the queue, so the signals of that draining are not counted.
    QSignalSpy changements(&file, &Notices::pendingChanged);
    EXPECT_FALSE(file.next());
    EXPECT_EQ(changements.count(), 0);  // nobody told of an empty take

    const Notice a(Notice::Kind::info, "A"), b(Notice::Kind::error, "B"), c(Notice::Kind::success, "C");
    for (const Notice& n : {a, b, c})
        file.post(n);
    // One signal per post. The three successful takes below bring the count to 6, and the empty
    // take after them adds none.
    EXPECT_EQ(changements.count(), 3);
    EXPECT_EQ(file.pending().size(), 3);
    EXPECT_EQ(file.next(), a);  // an error does not overtake an earlier info
    EXPECT_EQ(file.next(), b);
    EXPECT_EQ(file.next(), c);
    EXPECT_FALSE(file.next());
    EXPECT_EQ(changements.count(), 6);

    // Posting the same notice twice keeps two entries: the queue does not merge duplicates, even
    // of one identity.
    file.post(a);
    file.post(a);
    ASSERT_EQ(file.pending().size(), 2);
    EXPECT_EQ(file.pending()[0], file.pending()[1]);
}

TEST_F(File, EgalesParIdentiteSeulement)
{
    const Notice a(Notice::Kind::info, "Même", QStringLiteral("texte"));
    const Notice b(Notice::Kind::info, "Même", QStringLiteral("texte"));
    EXPECT_NE(a, b);
    // A copy keeps the identity of its source, so it stays equal after its detail changes, while a
    // and b, built separately from the same texts, differ.
    Notice modifiee = a;
    modifiee.detail = QStringLiteral("autre");
    EXPECT_EQ(modifiee, a);
}

TEST_F(File, RaccourcisParGenre)
{
    Notices& file = Notices::shared();
    const QUrl fichier = QUrl::fromLocalFile("/tmp/capture.png");
    file.success("Enregistré", QStringLiteral("dans Images"), fichier);
    file.error("Échec", QStringLiteral("disque plein"));
    // With an error code in place of a text, the detail becomes the code's own message.
    file.error("Lecture impossible", std::make_error_code(std::errc::no_such_file_or_directory));
    file.info("Astuce");

    const auto succes = file.next();
    EXPECT_EQ(succes->kind, Notice::Kind::success);
    EXPECT_EQ(succes->reveal, fichier);
    EXPECT_EQ(succes->detail, QStringLiteral("dans Images"));
    const auto erreur = file.next();
    EXPECT_EQ(erreur->kind, Notice::Kind::error);
    EXPECT_FALSE(erreur->reveal);
    const auto systeme = file.next();
    EXPECT_EQ(systeme->title, QStringLiteral("Lecture impossible"));
    EXPECT_EQ(systeme->detail,
              QString::fromStdString(std::make_error_code(std::errc::no_such_file_or_directory).message()));
    EXPECT_FALSE(systeme->reveal);
    const auto info = file.next();
    EXPECT_EQ(info->kind, Notice::Kind::info);
    EXPECT_FALSE(info->detail);
    EXPECT_FALSE(info->reveal);
}

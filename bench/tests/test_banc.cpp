// The benches' summaries print a figure only when a case measured it: a case
// run once has a cold figure and no warm one, and says so.
#include "Banc.h"

#include <gtest/gtest.h>

namespace {

// Takes the runs' reports and prints nothing.
class RapportMuet : public benchmark::BenchmarkReporter {
public:
    bool ReportContext(const Context&) override { return true; }
    void ReportRuns(const std::vector<Run>&) override {}
};

// The figures of a case of `appels` calls timed by banc::froidChaud, as a
// bench registers and runs it.
banc::Temps mesurerCas(const std::string& nom, int appels)
{
    banc::Temps temps;
    banc::surCoeurs(nom, 1, [&temps](benchmark::State& etat) { temps = banc::froidChaud(etat, [] {}); },
                    [appels](benchmark::internal::Benchmark* b) { b->UseManualTime()->Iterations(appels); });
    RapportMuet rapport;
    benchmark::RunSpecifiedBenchmarks(&rapport, "^" + nom + "/");
    return temps;
}

TEST(Resume, UnCasLanceUneFoisNEcritQueSonChiffreFroid)
{
    const banc::Temps une = mesurerCas("UneFois", 1);
    ASSERT_TRUE(une.froid);
    EXPECT_NE(banc::ecrire(une.froid, 1, "ms"), "not measured");
    EXPECT_EQ(banc::ecrire(une.chaud, 1, "ms"), "not measured");
    EXPECT_EQ(banc::ecrire(banc::rapport(une.chaud, une.froid), 2), "not measured");

    const banc::Temps trois = mesurerCas("TroisFois", 3);
    EXPECT_TRUE(trois.froid);
    EXPECT_TRUE(trois.chaud);
}

TEST(Resume, DesAppelsEnSerieDonnentLePremierEtLaMedianeDesAutres)
{
    struct Cas {
        std::vector<double> appels;
        const char *froid, *chaud;
    };
    for (const Cas& cas : {Cas{{}, "not measured", "not measured"}, Cas{{12.34}, "12.3 ms", "not measured"},
                           Cas{{40, 0, 3, 1}, "40.0 ms", "1.0 ms"}, Cas{{5, 0}, "5.0 ms", "0.0 ms"}}) {
        SCOPED_TRACE(cas.appels.size());
        const banc::Temps temps = banc::tempsDesAppels(cas.appels);
        EXPECT_EQ(banc::ecrire(temps.froid, 1, "ms"), cas.froid);
        EXPECT_EQ(banc::ecrire(temps.chaud, 1, "ms"), cas.chaud);
    }
    EXPECT_EQ(banc::ecrire(banc::rapport(3.0, 4.0), 2), "0.75");
}

}  // namespace

// Normix as a process: a P 1 21/c 1 structure's F^2 (cctbx) in four layouts, noisy data merged
// against numpy, Bijvoet mates of P 21 21 21 without Friedel's law against cctbx, satellites of
// k = (1/2, 0, 1/2), twin laws of types 1 and 2, the dialogue and the stops (exit status,
// message, no output written).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "common/process.h"
#include "common/work_dir.h"
#include "tests/normix/normix_files.h"

namespace {

namespace fs = std::filesystem;
using bremtok_test::Read_File;
using bremtok_test::Run_Process;
using bremtok_test::Write_File;
using namespace normix_test;

// Ends in a newline so it can be pasted between keyword lines. The angle 101.5 suits the
// monoclinic groups, and the P 1 cases take the same cell because that group asks nothing of it.
const std::string Cell_Line = "CELL 5.1 6.3 7.2 90 101.5 90\n";

// Tests make their Work_Dir first and then write and read files by bare name, so dir has to be
// that directory for the program to meet the same files. With input left empty the run is driven
// by its arguments alone; the dialogue test passes its answers there.
bremtok_test::Process_Result Normix(const std::string& dir, const std::vector<std::string>& args,
                                    const std::string& input = "")
{
    // The program path goes first as argv[0]; the caller's args follow unchanged, and none at all
    // leads to the dialogue.
    std::vector<std::string> argv{BREMTOK_NORMIX};
    argv.insert(argv.end(), args.begin(), args.end());
    return Run_Process(argv, {dir, input, {}});
}

std::string Red(const std::string& data, const std::string& keywords)
{
    return "Normix test run\nINPUT " + data + "\nOUTPT res\n" + keywords;
}

// The same intensities go through each layout, so the merged list has to come out alike whichever
// columns carried them. The expected values come from the fixture's own asymmetric-unit indices,
// not from a second run of the program.
TEST(NormixProgram, P21cStructureInFourLayoutsMergesToTheUniqueSet)
{
    const std::vector<Row> rows = P21c_Rows();
    const auto asu = Asu_Map(rows);
    // Keyed by asymmetric-unit index, so equivalents fall on one entry and its size is the
    // expected number of independent reflections. Absent rows stay out, since the program should
    // reject them.
    std::map<std::array<int, 3>, double> reference;
    int absent = 0;
    for (const Row& r : rows) {
        if (r.absent) ++absent;
        else reference[r.asu] = r.f2;
    }
    // Guards the fixture itself: a file that could not be opened yields no rows, which would leave
    // absent at 0 and the later loops with nothing to compare.
    ASSERT_EQ(absent, 24);
    for (int layout : {0, 1, 4, 9}) {
        SCOPED_TRACE(layout);
        bremtok_test::Work_Dir dir("normix_p21c_" + std::to_string(layout));
        std::string data;
        int n = 0;
        for (const Row& r : rows) {
            // The factor 3.7 is undone by SCALE 0.27027 in the control file: F2 = 100 is written
            // as 370.00 and comes back as 99.9999, well inside the tolerance below.
            const double i = 3.7 * r.f2, s = 3.7 * (0.02 * r.f2 + 1.0);
            data += Layout_Line(layout, ++n, r.h, i, s) + "\n";
        }
        Write_File("p21c.hkl", data);
        Write_File("job.red", Red("p21c.hkl", "SPGR P 1 21/c 1\n" + Cell_Line + "WAVE 1.5\nHKL_T " +
                                                  std::to_string(layout) + "\nSCALE 0.27027\n"));
        const auto p = Normix(dir.path().string(), {"job"});
        ASSERT_EQ(p.status, 0) << p.out;
        const std::string out = Read_File("res.out");
        // Summary_Value gives -1.0e30 when the label is missing, so a line that is gone or
        // reworded fails here just as a wrong count does.
        EXPECT_EQ(Summary_Value(out, " => Number of rejected (absences) reflections: "), absent);
        EXPECT_EQ(Summary_Value(out, " => Number of valid independent   reflections: "),
                  static_cast<double>(reference.size()));
        // Exactly zero is right here: equivalent reflections carry the same F2, so they are
        // written with the same digits and do not scatter about their mean.
        EXPECT_EQ(Summary_Value(out, " => R-internal for equivalent reflections (%): "), 0.0);
        EXPECT_NE(out.find(" => A scale factor   0.2703 has been applied to intensities and sigmas "), std::string::npos);
        // Every rejected line is an absence of the group.
        int rejected = 0;
        // The rejects are checked in both directions: each index read must be marked absent in the
        // fixture, and the count after the loop shows that no absence is left out.
        for (const std::string& l : bremtok_test::Lines_Of(Read_File("res.rej"))) {
            std::array<int, 3> h{};
            ASSERT_EQ(halvane::io::Read_Internal(l, "(3i4)", {h[0], h[1], h[2]}), 0);
            bool is_absent = false;
            // An index that is not in the fixture at all leaves the flag false and so fails too.
            for (const Row& r : rows)
                if (r.h == h) is_absent = r.absent;
            EXPECT_TRUE(is_absent) << l;
            ++rejected;
        }
        EXPECT_EQ(rejected, absent);
        // The three header lines are skipped. Int_Lines silently drops lines that do not fit the
        // layout, so the size check that follows is what reveals a malformed line.
        const auto lines = Int_Lines(Read_File("res.int"), 3, false);
        ASSERT_EQ(lines.size(), reference.size());
        std::set<std::array<int, 3>> seen;
        for (const Int_Line& l : lines) {
            ASSERT_TRUE(asu.count(l.h)) << l.text;
            const auto key = asu.at(l.h);
            // The program may choose any member of a class as its representative, so lines are
            // compared by class. A second line of the same class makes insert return false;
            // together with the equal sizes this means one line per class.
            EXPECT_TRUE(seen.insert(key).second) << l.text;
            // Two decimals of the file times the scale, or 1e-4 of the value.
            EXPECT_NEAR(l.value, reference.at(key), std::max(1.0e-4 * reference.at(key), 2.0e-3)) << l.text;
        }
    }
}

// The fixture is read strictly in sequence: seven summary figures, one observation for each row of
// the P 1 list, then the merged groups. Reading any part out of turn would shift all the numbers
// after it.
TEST(NormixProgram, NoisyDataAgreeWithNumpyMerging)
{
    std::ifstream in(Fixture("p21c_noise.txt"));
    int ngroups = 0, nobs = 0, nabsent = 0;
    double rint = 0, rw = 0, avi = 0, avs = 0;
    in >> ngroups >> nobs >> nabsent >> rint >> rw >> avi >> avs;
    const std::vector<Row> rows = P21c_Rows();
    const auto asu = Asu_Map(rows);
    std::string data;
    // The number of observations is not stored in the noise file; it is the row count of the P 1
    // fixture, so the two files must keep the same length.
    for (std::size_t k = 0; k < rows.size(); ++k) {
        std::array<int, 3> h{};
        double i = 0, s = 0;
        in >> h[0] >> h[1] >> h[2] >> i >> s;
        // Layout 1 has no numor column, so the 0 is ignored. Its four decimals keep the rounding
        // of the noisy values small beside the tolerances used below.
        data += Layout_Line(1, 0, h, i, s) + "\n";
    }
    std::map<std::array<int, 3>, std::pair<double, double>> expected;
    for (int g = 0; g < ngroups; ++g) {
        std::array<int, 3> h{};
        double m = 0, s = 0;
        in >> h[0] >> h[1] >> h[2] >> m >> s;
        expected[h] = {m, s};
    }
    // Catches a short or misread fixture: once extraction fails, h stays 0 0 0 for the remaining
    // groups, they collapse onto one key and the map is smaller than ngroups.
    ASSERT_EQ(expected.size(), static_cast<std::size_t>(ngroups));
    bremtok_test::Work_Dir dir("normix_noise");
    Write_File("noise.hkl", data);
    Write_File("noise.red", Red("noise.hkl", "SPGR P 1 21/c 1\n" + Cell_Line + "WAVE 1.5\nWARN 0.5\n"));
    const auto p = Normix(dir.path().string(), {"noise"});
    ASSERT_EQ(p.status, 0) << p.out;
    // The summary is taken from the console here, whereas the four-layout test takes it from
    // res.out.
    EXPECT_EQ(Summary_Value(p.out, " => Number of valid independent   reflections: "), ngroups);
    EXPECT_EQ(Summary_Value(p.out, " => Number of obs. with equival.  reflections: "), nobs);
    EXPECT_EQ(Summary_Value(p.out, " => Number of rejected (absences) reflections: "), nabsent);
    // A percentage rounded to two decimals is at most 0.005 off, which 0.006 covers.
    EXPECT_NEAR(Summary_Value(p.out, " => R-internal for equivalent reflections (%): "), rint, 0.006);
    EXPECT_NEAR(Summary_Value(p.out, " => R-weighted for equivalent reflections (%): "), rw, 0.006);
    // The relative part allows for the size of the mean: for an average of 1000 the margin grows
    // from 0.006 to 0.016.
    EXPECT_NEAR(Summary_Value(p.out, " => Average Intensity of reflections         : "), avi, 0.006 + 1e-5 * avi);
    EXPECT_NEAR(Summary_Value(p.out, " => Average sigma for equivalent reflections : "), avs, 0.006);
    const auto lines = Int_Lines(Read_File("res.int"), 3, false);
    ASSERT_EQ(lines.size(), expected.size());
    for (const Int_Line& l : lines) {
        // Two lookups: the index the program chose to its asymmetric-unit index, then to the numpy
        // mean and sigma. Either at() throws, and so fails the test, if the index is unknown.
        const auto e = expected.at(asu.at(l.h));
        // The relative term serves strong reflections and the fixed 1e-4 weak ones: a mean of 200
        // may differ by 0.0201, a mean near zero by about 0.0001.
        EXPECT_NEAR(l.value, e.first, 1.0e-4 * e.first + 1e-4) << l.text;
        EXPECT_NEAR(l.sigma, e.second, 1.0e-4 * e.second + 1e-4) << l.text;
    }
}

// The observations of the P 21 21 21 fixture as a free-format file; the stream left at the
// merged lines, their count in nmerged.
std::string Bijvoet_Observations(std::ifstream& in, std::size_t& nmerged)
{
    // Both counts stand at the head of the fixture, the observations next. The caller goes on
    // reading from the same stream, so exactly nobs lines must be consumed here.
    std::size_t nobs = 0;
    in >> nobs >> nmerged;
    std::string data;
    for (std::size_t k = 0; k < nobs; ++k) {
        std::array<int, 3> h{};
        double i = 0, s = 0;
        in >> h[0] >> h[1] >> h[2] >> i >> s;
        data += Layout_Line(1, 0, h, i, s) + "\n";
    }
    return data;
}

// With Friedel's law (the default) each mate joins its pair: the rotations and their negatives
// give cctbx's classes, means and count.
TEST(NormixProgram, FriedelMatesMergeWithTheirPair)
{
    // Only the observations are taken from this fixture. Its merged count, made without Friedel's
    // law, serves as an upper bound; the expected means come from the second file.
    std::ifstream in(Fixture("p212121_bijvoet.txt"));
    std::size_t nbijvoet = 0;
    const std::string data = Bijvoet_Observations(in, nbijvoet);
    std::ifstream fin(Fixture("p212121_friedel.txt"));
    std::size_t nmerged = 0;
    fin >> nmerged;
    // With the inversion added to the three twofold axes all eight sign combinations are
    // equivalent, so the absolute values name the class: -3 1 -2 and 3 -1 -2 both become 3 1 2.
    const auto class_of = [](const std::array<int, 3>& h) {
        return std::array<int, 3>{std::abs(h[0]), std::abs(h[1]), std::abs(h[2])};
    };
    std::map<std::array<int, 3>, double> expected;
    for (std::size_t k = 0; k < nmerged; ++k) {
        std::array<int, 3> h{};
        double m = 0;
        fin >> h[0] >> h[1] >> h[2] >> m;
        expected[class_of(h)] = m;
    }
    ASSERT_EQ(expected.size(), nmerged);
    // Makes sure the data can tell the two rules apart: if joining the mates did not lower the
    // number of classes, the test would pass even with the law ignored.
    ASSERT_LT(nmerged, nbijvoet);
    bremtok_test::Work_Dir dir("normix_friedel");
    Write_File("anom.hkl", data);
    // NFRDL is left out on purpose, since the default is what is being tested.
    Write_File("anom.red", Red("anom.hkl", "SPGR P 21 21 21\nCELL 5.2 6.4 7.6 90 90 90\nWAVE 1.5\nWARN 0.5\n"));
    const auto p = Normix(dir.path().string(), {"anom"});
    ASSERT_EQ(p.status, 0) << p.out;
    // One observation is a systematic absence. It is counted as rejected and has no place among
    // the merged classes.
    EXPECT_EQ(Summary_Value(p.out, " => Number of rejected (absences) reflections: "), 1);
    EXPECT_EQ(Summary_Value(p.out, " => Number of valid independent   reflections: "), static_cast<double>(nmerged));
    const auto lines = Int_Lines(Read_File("res.int"), 3, false);
    ASSERT_EQ(lines.size(), nmerged);
    std::set<std::array<int, 3>> classes;
    for (const Int_Line& l : lines) {
        const auto key = class_of(l.h);
        ASSERT_TRUE(expected.count(key)) << l.text;
        EXPECT_TRUE(classes.insert(key).second) << l.text;
        // Purely relative, which works as the means are well away from zero; a mean of 50 may be
        // off by 0.01.
        EXPECT_NEAR(l.value, expected.at(key), 2.0e-4 * expected.at(key)) << l.text;
    }
}

// Without Friedel's law each mate of an acentric pair is its own class: the merged reflection
// keeps an index of its own rotation orbit and the mean of its own observations (cctbx).
TEST(NormixProgram, BijvoetMatesKeepIndicesOfTheirOwnClass)
{
    std::ifstream in(Fixture("p212121_bijvoet.txt"));
    std::size_t nmerged = 0;
    const std::string data = Bijvoet_Observations(in, nmerged);
    // Each class under the rotations of 222 alone, by its smallest image.
    const auto class_of = [](const std::array<int, 3>& h) {
        // Each triple has an even number of minus signs, so inversion is not among them and the
        // mates keep separate keys: 1 1 1 has the smallest image -1 -1 1, while -1 -1 -1 is
        // already its own smallest. An index with a zero is different: 0 1 1 reaches 0 -1 -1
        // through the last triple, so there both mates share a class.
        const int signs[4][3] = {{1, 1, 1}, {-1, -1, 1}, {-1, 1, -1}, {1, -1, -1}};
        std::array<int, 3> key = h;
        for (const auto& s : signs) key = std::min(key, {s[0] * h[0], s[1] * h[1], s[2] * h[2]});
        return key;
    };
    std::map<std::array<int, 3>, double> expected;
    for (std::size_t k = 0; k < nmerged; ++k) {
        std::array<int, 3> h{};
        double m = 0;
        in >> h[0] >> h[1] >> h[2] >> m;
        expected[class_of(h)] = m;
    }
    ASSERT_EQ(expected.size(), nmerged);
    // The fixture must hold both mates of 1 1 1 under different keys, otherwise the run could not
    // show that they are kept apart.
    ASSERT_TRUE(expected.count(class_of({1, 1, 1})) && expected.count(class_of({-1, -1, -1})));
    bremtok_test::Work_Dir dir("normix_bijvoet");
    // The observations are written once; both passes share the directory and change only the
    // control file, so the powder run writes over the res.int of the plain one.
    Write_File("anom.hkl", data);
    // The plain list holds the means; the powder list their square roots, each of multiplicity 4
    // (none of these lies on an axis, where images coincide).
    for (const bool powder : {false, true}) {
        SCOPED_TRACE(powder);
        Write_File("anom.red", Red("anom.hkl", std::string("SPGR P 21 21 21\nCELL 5.2 6.4 7.6 90 90 90\nWAVE 1.5\n") +
                                                   "NFRDL\nWARN 0.5\n" + (powder ? "POWDE\n" : "")));
        const auto p = Normix(dir.path().string(), {"anom"});
        ASSERT_EQ(p.status, 0) << p.out;
        EXPECT_EQ(Summary_Value(p.out, " => Number of rejected (absences) reflections: "), 1);
        EXPECT_EQ(Summary_Value(p.out, " => Number of valid independent   reflections: "), static_cast<double>(nmerged));
        std::vector<Int_Line> lines;
        if (powder) {
            const std::vector<std::string> text = bremtok_test::Lines_Of(Read_File("res.int"));
            // The powder list has two header lines, one fewer than the plain list.
            for (std::size_t k = 2; k < text.size(); ++k) {
                Int_Line x;
                x.text = text[k];
                float f = 0, sf = 0;
                // Here the integer stands before the reals, not after them, so Int_Lines cannot
                // read it. A line that does not fit stops the test instead of being skipped.
                ASSERT_EQ(halvane::io::Read_Internal(x.text, "(3i4,i6,2f14.4)", {x.h[0], x.h[1], x.h[2], x.code, f, sf}), 0);
                // Squaring brings the amplitude back to an intensity, so both lists are held
                // against the same means. It doubles the relative rounding error: four decimals on
                // an amplitude of 1 give up to 1e-4, still within the 2e-4 allowed.
                x.value = static_cast<double>(f) * f;
                lines.push_back(x);
            }
        } else {
            lines = Int_Lines(Read_File("res.int"), 3, false);
        }
        ASSERT_EQ(lines.size(), nmerged);
        // A repeated index also repeats its class, so the class check is the stricter one. The
        // separate index check points out the particular mistake of printing both mates under one
        // index.
        std::set<std::array<int, 3>> indices, classes;
        for (const Int_Line& l : lines) {
            EXPECT_TRUE(indices.insert(l.h).second) << l.text;
            const auto key = class_of(l.h);
            ASSERT_TRUE(expected.count(key)) << l.text;
            EXPECT_TRUE(classes.insert(key).second) << l.text;
            EXPECT_NEAR(l.value, expected.at(key), 2.0e-4 * expected.at(key)) << l.text;
            if (powder) {
                EXPECT_EQ(l.code, 4) << l.text;
            }
        }
    }
}

// One observation of a satellite: its real-valued index, intensity and sigma, with the merged mean
// of its whole orbit repeated on each member's line.
struct Satellite {
    std::array<double, 3> q{};
    double i = 0, s = 0, mean = 0;
};

// Hands back the observations and, through orbits, the number of independent reflections that
// stands first in the fixture. A last line that is cut short ends the loop and is not added.
std::vector<Satellite> Satellites(int& orbits)
{
    std::ifstream in(Fixture("kvec_half.txt"));
    in >> orbits;
    std::vector<Satellite> v;
    Satellite x;
    while (in >> x.q[0] >> x.q[1] >> x.q[2] >> x.i >> x.s >> x.mean) v.push_back(x);
    return v;
}

// The orbit's mean for q, found among the observations of q or of any image of q.
double Orbit_Mean(const std::vector<Satellite>& v, const std::array<double, 3>& q)
{
    // The four operations of 2/m with b as the unique axis: identity, twofold axis, inversion and
    // mirror. So 0.5 1 1.5 matches -0.5 1 -1.5 but not 0.5 1 -1.5, which belongs to another orbit.
    const std::array<std::array<int, 3>, 4> signs{{{1, 1, 1}, {-1, 1, -1}, {-1, -1, -1}, {1, -1, 1}}};
    for (const Satellite& x : v)
        for (const auto& s : signs)
            if (std::fabs(x.q[0] - s[0] * q[0]) < 1e-3 && std::fabs(x.q[1] - s[1] * q[1]) < 1e-3 &&
                std::fabs(x.q[2] - s[2] * q[2]) < 1e-3)
                return x.mean;
    // No match also fails in the caller: its tolerance is 1.0e-4 times this value, and no
    // difference can be at or below a negative tolerance.
    return -1.0;
}

// Minus k differs from k = (1/2, 0, 1/2) by a lattice vector, and 2/m gives no other arm, so the
// star has a single member. Averaging over domains therefore changes the wording of the header but
// neither the orbits nor their means, and both passes share the same expectations.
TEST(NormixProgram, SatellitesOfHalfZeroHalfMergeByOrbit)
{
    int orbits = 0;
    const std::vector<Satellite> v = Satellites(orbits);
    std::string data;
    for (const Satellite& x : v)
        data += halvane::io::Format("(3f8.4,2f14.4)", {static_cast<float>(x.q[0]), static_cast<float>(x.q[1]),
                                                      static_cast<float>(x.q[2]), static_cast<float>(x.i),
                                                      static_cast<float>(x.s)}) + "\n";
    for (const bool domains : {false, true}) {
        SCOPED_TRACE(domains);
        // Each pass has a directory of its own, so a result left by the first cannot be mistaken
        // for one of the second.
        bremtok_test::Work_Dir dir(domains ? "normix_kvec_dom" : "normix_kvec");
        Write_File("sat.hkl", data);
        Write_File("sat.red", Red("sat.hkl", "SPGR P 1 2/m 1\n" + Cell_Line + "WAVE 1.2\nKVEC 0.5 0 0.5\nWARN 0.5\n" +
                                                 (domains ? "DOMAI\n" : "")));
        const auto p = Normix(dir.path().string(), {"sat"});
        ASSERT_EQ(p.status, 0) << p.out;
        const std::string out = Read_File("res.out");
        EXPECT_NE(out.find(" => hkl indices will be treated as real numbers "), std::string::npos);
        EXPECT_NE(out.find(" => Input propagation vector:   0.5000  0.0000  0.5000"), std::string::npos);
        EXPECT_EQ(Summary_Value(out, " => Number of valid independent   reflections: "), orbits);
        EXPECT_EQ(Summary_Value(out, " => Number of rejected (absences) reflections: "), 0);
        const std::string intf = Read_File("res.int");
        EXPECT_NE(intf.find(domains ? "     1  ! Number of Propagation vectors (Domain averaged for all k in the star)"
                                    : "     1  ! Number of Propagation vectors (star_k)"),
                  std::string::npos);
        EXPECT_NE(intf.find("   1    0.5000    0.0000    0.5000"), std::string::npos);
        // Five header lines instead of three, as the number of propagation vectors and the vector
        // itself are listed before the data. The data lines carry an extra integer, the number of
        // their vector.
        const auto lines = Int_Lines(intf, 5, true);
        ASSERT_EQ(lines.size(), static_cast<std::size_t>(orbits));
        for (const Int_Line& l : lines) {
            EXPECT_EQ(l.ivk, 1) << l.text;
            // The file lists the integer part of the index, and the satellite is at hkl + k: -1 0
            // 1 stands for -0.5 0 1.5.
            const double m = Orbit_Mean(v, {l.h[0] + 0.5, static_cast<double>(l.h[1]), l.h[2] + 0.5});
            EXPECT_NEAR(l.value, m, 1.0e-4 * m) << l.text;
        }
    }
}

// The observation's intensity to two decimals: the key of its block of lines.
std::string Key_Of(const std::string& line)
{
    // Columns 13 to 26 hold the first real after three i4 indices. Formatting it again makes keys
    // from the fixture and from res.int equal as text even if their spacing or decimals differ.
    // The observations of one law need intensities that differ within two decimals, or their
    // blocks would share a key.
    return halvane::io::Format("(f14.2)", {std::stof(line.substr(12, 14))});
}

// For each law the fixture has a "law n" line, two matrix lines, and then a "hkl" line per
// observation followed by either the word "rejected" or the lines expected in res.int. The
// expected blocks are stored by intensity, so the order in which the program lists the
// observations does not matter.
TEST(NormixProgram, TwinLawsOfTypesOneAndTwo)
{
    // All lines are loaded first because the parsing below has to look at the start of the next
    // line to know where a block ends.
    std::ifstream in(Fixture("twin_types.txt"));
    std::vector<std::string> fixture;
    for (std::string l; std::getline(in, l);) fixture.push_back(l);
    // Kept outside the loop over the laws: the second law starts where the first one stopped.
    std::size_t k = 0;
    for (int law = 1; law <= 2; ++law) {
        SCOPED_TRACE(law);
        // rfind with position 0 can match only at the start of the line, so it works as a
        // starts-with test.
        ASSERT_EQ(fixture[k].rfind("law " + std::to_string(law), 0), 0u);
        const std::string m1 = fixture[k + 1], m2 = fixture[k + 2];
        k += 3;
        std::string data;
        std::map<std::string, std::vector<std::string>> blocks;  // by the intensity of the observation
        int rejected = 0;
        while (k < fixture.size() && fixture[k].rfind("law", 0) != 0) {
            // Drops the four characters of "hkl " and leaves the three indices and the intensity.
            std::istringstream hl(fixture[k].substr(4));
            int h = 0, kk = 0, l = 0;
            double inten = 0;
            hl >> h >> kk >> l >> inten;
            data += halvane::io::Format("(3i4,2f12.2)", {h, kk, l, static_cast<float>(inten), 1.0f}) + "\n";
            std::vector<std::string> block;
            // The first ++k steps over the "hkl" line. The loop stops on the next "hkl" or "law"
            // line without consuming it, so the enclosing loop needs no step of its own.
            for (++k; k < fixture.size() && fixture[k].rfind("hkl", 0) != 0 && fixture[k].rfind("law", 0) != 0; ++k)
                block.push_back(fixture[k]);
            // A rejected observation contributes to the count only. Otherwise the last line of the
            // block is the observation itself, and its intensity supplies the key.
            if (block == std::vector<std::string>{"rejected"}) ++rejected;
            else blocks[Key_Of(block.back())] = block;
        }
        bremtok_test::Work_Dir dir("normix_twin_" + std::to_string(law));
        Write_File("tw.hkl", data);
        Write_File("tw.red", Red("tw.hkl", "SPGR P 1\n" + Cell_Line + "WAVE 1.2\nTWIN\nTWIN_nam test law\nTWIN_typ " +
                                               std::to_string(law) + "\nTWIN_mat " + m1 + "\nTWIN_mat " + m2 +
                                               "\nTWIN_end\nWARN 0.5\n"));
        const auto p = Normix(dir.path().string(), {"tw"});
        ASSERT_EQ(p.status, 0) << p.out;
        const std::string out = Read_File("res.out");
        EXPECT_NE(out.find(" => Name of the twin-law:  test law"), std::string::npos);
        EXPECT_NE(out.find(" => Indices have been transformed according to TWIN commands "), std::string::npos);
        EXPECT_EQ(Summary_Value(out, " => Number of domain rejected reflections    : "), rejected);
        // Takes off the three header lines after checking the third, which must repeat the
        // wavelength 1.2 of the control file.
        const std::vector<std::string> body = [] {
            auto v = bremtok_test::Lines_Of(Read_File("res.int"));
            EXPECT_GE(v.size(), 3u);
            EXPECT_EQ(v[2], "  1.20000   0   1");
            return std::vector<std::string>(v.begin() + 3, v.end());
        }();
        std::size_t found = 0;
        std::vector<std::string> block;
        for (const std::string& l : body) {
            // Three i4, two f14.4 and one i5 make 12 + 28 + 5 = 45 columns, the part that can be
            // compared with the fixture. Shorter lines pile up in block until a longer one, the
            // observation, closes it.
            block.push_back(l.substr(0, 45));
            if (l.size() > 45) {  // the observation line: its angles follow
                const std::string key = Key_Of(l);
                ASSERT_TRUE(blocks.count(key)) << l;
                const auto& want = blocks.at(key);
                ASSERT_EQ(block.size(), want.size()) << l;
                for (std::size_t b = 0; b < block.size(); ++b) {
                    // Both sides go through the same parser, so the comparison is by number and
                    // not by spacing. at(0) throws if a line does not fit the layout, because
                    // Int_Lines then returns nothing.
                    const Int_Line got = Int_Lines(block[b], 0, false).at(0), exp = Int_Lines(want[b], 0, false).at(0);
                    EXPECT_EQ(got.h, exp.h) << block[b];
                    EXPECT_EQ(got.code, exp.code) << block[b];
                    EXPECT_NEAR(got.value, exp.value, 1e-3) << block[b];
                }
                ++found;
                block.clear();
            }
        }
        // Lines remaining here would belong to no observation, as only an observation line empties
        // the block.
        EXPECT_TRUE(block.empty());
        EXPECT_EQ(found, blocks.size());
        const std::string rej = Read_File("res.rej");
        std::size_t count = 0;
        // Counts the messages in res.rej; searching again from p2 + 1 keeps the same match from
        // being found twice. The summary line and the reject file must agree with the fixture
        // independently.
        for (std::size_t p2 = rej.find(" has been rejected for the present TWIN LAW"); p2 != std::string::npos;
             p2 = rej.find(" has been rejected for the present TWIN LAW", p2 + 1))
            ++count;
        EXPECT_EQ(count, static_cast<std::size_t>(rejected));
    }
}

// A transformation may leave an index off the integers (l times 1.025 here); such an
// observation is no integer reflection, whether it comes before or after the integer one it
// rounds to: 1 0 2.05 and -1 0 -2.05 stay apart from 1 0 2 and from each other, and only
// 2 0 0 and -2 0 0 merge (layout 9, the angles from the file).
TEST(NormixProgram, AnIndexOffTheIntegersIsNotMergedWithTheIntegerOne)
{
    struct Obs {
        float h, k, l, angle;
    };
    // 1 0 1.9512 becomes 1 0 2.0000 (within the tolerance), 1 0 2 becomes 1 0 2.05.
    const std::vector<std::pair<std::string, std::vector<Obs>>> orders = {
        {"integer first", {{1, 0, 1.9512f, 10.0f}, {1, 0, 2, 10.05f}, {-1, 0, -2, 10.1f}, {2, 0, 0, 12.0f}, {-2, 0, 0, 12.05f}}},
        {"off first", {{1, 0, 2, 10.0f}, {-1, 0, -2, 10.05f}, {1, 0, 1.9512f, 10.1f}, {2, 0, 0, 12.0f}, {-2, 0, 0, 12.05f}}},
    };
    for (const auto& [name, obs] : orders) {
        SCOPED_TRACE(name);
        bremtok_test::Work_Dir dir("normix_off_integers");
        std::string data;
        int n = 0;
        // Members of a braced list are evaluated from left to right, so ++n takes effect before
        // 100.0f * n is worked out: the intensities are 100, 200, 300, 400 and 500.
        for (const Obs& o : obs)
            data += halvane::io::Format("(i6,3f10.4,2f10.2,4f8.2)", {++n, o.h, o.k, o.l, 100.0f * n, 2.0f, o.angle, 0.0f, 0.0f,
                                                                     0.0f}) + "\n";
        Write_File("t.col", data);
        // Neither CELL nor WAVE is given; the run can do without them because layout 9 brings the
        // angles. TRANS lists the matrix by rows, and its last element stretches l.
        Write_File("t.red", Red("t.col", "SPGR P -1\nHKL_T 9\nTRANS 1 0 0 0 1 0 0 0 1.025\n"));
        const auto p = Normix(dir.path().string(), {"t"});
        ASSERT_EQ(p.status, 0) << p.out;
        EXPECT_EQ(Summary_Value(p.out, " => Number of reflections read               : "), 5);
        // Five observations give four reflections: three that stay single and the merged pair of 2
        // 0 0 and -2 0 0. That pair accounts for the two observations with equivalents counted
        // next.
        EXPECT_EQ(Summary_Value(p.out, " => Number of valid independent   reflections: "), 4);
        EXPECT_EQ(Summary_Value(p.out, " => Number of obs. with equival.  reflections: "), 2);
    }
}

// A Miller index that is not a number stops the run with the file, the line and the reason, in
// a free-format file and in a file of fixed columns; nothing is written.
TEST(NormixProgram, AnIndexThatIsNoNumberIsRefused)
{
    struct Case {
        std::string name, layout, lines, message;
    };
    const std::vector<Case> cases = {
        {"free", "1", "1 0 0 10 1\n0 1 0 20 1\nnan 1 1 30 1\n0 0 1 40 1\n",
         " => Unreadable reflection: d.hkl, line 3, item 1 (h): \"nan\" is not a finite number"},
        {"columns", "9",
         "     1    1.0000    0.0000    0.0000     10.00      1.00   10.00    0.00    0.00    0.00\n"
         "     2    0.0000    1.0000    0.0000     20.00      1.00   11.00    0.00    0.00    0.00\n"
         "     3       nan    1.0000    1.0000     30.00      1.00   12.00    0.00    0.00    0.00\n"
         "     4    0.0000    0.0000    1.0000     40.00      1.00   13.00    0.00    0.00    0.00\n",
         " => A Miller index of 1E4 or more (or not a number): d.hkl, line 3: \"3       nan    1.0000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        bremtok_test::Work_Dir dir("normix_nan_index");
        Write_File("d.hkl", c.lines);
        Write_File("d.red", Red("d.hkl", "SPGR P 1\n" + Cell_Line + "WAVE 1.5\nHKL_T " + c.layout + "\n"));
        const auto p = Normix(dir.path().string(), {"d"});
        EXPECT_EQ(p.status, 1) << p.out;
        EXPECT_NE(p.out.find(c.message), std::string::npos) << p.out;
        // The good lines that come first must not lead to a partial result, so both the list and
        // the listing have to be missing.
        EXPECT_FALSE(fs::exists("res.int"));
        EXPECT_FALSE(fs::exists("res.out"));
    }
}

// The intensities raised to the layout's floor before merging are counted in the listing and
// on the console.
TEST(NormixProgram, TheIntensitiesRaisedToTheFloorAreCounted)
{
    // The two layouts have different floors and different wording, but the same three observations
    // fall below either floor.
    const std::vector<std::pair<int, std::string>> layouts = {
        {1, " => Intensities raised to 1e-4 (below it, zero or negative):         3"},
        {4, " => Intensities raised to 0.001 (zero or negative)         :         3"}};
    // The values 4.0e-5 and 0.0 look alike once written: four decimals in layout 1 and two in
    // layout 4 both turn 4.0e-5 into zero. With -5.0 that makes three to raise, while 10, 20 and
    // 30 stay. No two indices are equivalent in P 1, so merging does not blur the count.
    const std::vector<std::pair<std::array<int, 3>, double>> obs = {
        {{1, 0, 0}, -5.0}, {{0, 1, 0}, 0.0}, {{0, 0, 1}, 4.0e-5}, {{1, 1, 0}, 10.0}, {{1, 0, 1}, 20.0}, {{0, 1, 1}, 30.0}};
    for (const auto& [layout, line] : layouts) {
        SCOPED_TRACE(layout);
        bremtok_test::Work_Dir dir("normix_raised");
        std::string data;
        int n = 0;
        for (const auto& [h, i] : obs) data += Layout_Line(layout, ++n, h, i, 1.0) + "\n";
        Write_File("r.hkl", data);
        Write_File("r.red", Red("r.hkl", "SPGR P 1\n" + Cell_Line + "WAVE 1.5\nHKL_T " + std::to_string(layout) + "\n"));
        const auto p = Normix(dir.path().string(), {"r"});
        ASSERT_EQ(p.status, 0) << p.out;
        // The added newline pins the end of the number, so a count with further digits after the 3
        // would not match.
        EXPECT_NE(p.out.find(line + "\n"), std::string::npos) << p.out;
        EXPECT_NE(Read_File("res.out").find(line + "\n"), std::string::npos);
    }
}

// Without arguments the program asks for what a control file would give. Cell and wavelength are
// not among the answers, as the data file holds the angles.
TEST(NormixProgram, DialogueWithAnglesFromTheFile)
{
    bremtok_test::Work_Dir dir("normix_dialogue");
    std::string data;
    const int hkl[5][3] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, 2, 0}, {0, -2, 0}};
    // Mates differ by 0.05 and 0.1 degrees, small enough to merge, while the two pairs are about
    // 10 degrees apart.
    const float two_theta[5] = {10.0f, 10.05f, 12.0f, 20.0f, 20.1f};
    for (int n = 0; n < 5; ++n)
        data += halvane::io::Format("(i6,3i4,2f10.2,4f8.2)", {n + 1, hkl[n][0], hkl[n][1], hkl[n][2], 100.0f + n, 2.0f,
                                                              two_theta[n], 0.0f, 0.0f, 0.0f}) + "\n";
    Write_File("d.col", data);
    // One answer per line, in the order of the questions. The 4 names the layout in which d.col
    // has just been written, and the space group symbol comes last.
    const auto p = Normix(dir.path().string(), {}, "d.col\nres\nn\nn\n4\nP 1 21/c 1\n");
    ASSERT_EQ(p.status, 0) << p.out;
    EXPECT_NE(p.out.find(" => Give the symbol (H-M,Hall,number) of the space group: "), std::string::npos);
    const std::string out = Read_File("res.out");
    EXPECT_NE(out.find(" Control file: interactive"), std::string::npos);
    // 0 1 0 is absent (screw axis), the others form two pairs within the 0.2-degree window.
    EXPECT_EQ(Summary_Value(out, " => Number of rejected (absences) reflections: "), 1);
    EXPECT_EQ(Summary_Value(out, " => Number of valid independent   reflections: "), 2);
    // The whole directory is compared, so any additional file left behind, such as a temporary
    // one, fails the test.
    EXPECT_EQ(bremtok_test::Directory_Names(), (std::vector<std::string>{"d.col", "res.int", "res.out", "res.rej"}));
}

// Each case must end with status 1 and its message, leaving the directory's results as they were.
// All cases share one directory, so a result file written by one of them would also show up in the
// checks of those that follow.
TEST(NormixProgram, StopsEndNonZeroWithTheirMessageAndKeepOldOutputs)
{
    bremtok_test::Work_Dir dir("normix_stops");
    Write_File("three.hkl", "1 0 0 10 1\n0 1 0 20 1\n0 0 1 30 1\n");
    // Stands for the result of an earlier run. A program that opened its listing before checking
    // the input would truncate it, and the comparison in the loop would show that.
    Write_File("res.out", "an earlier listing\n");
    struct Case {
        std::string name, red, message;
    };
    // The name becomes the stem of the control file, and some messages quote it, as flipzero does
    // with flipzero.red, so renaming a case may mean changing its message. The short case does
    // without Red because that helper always writes three lines. The message is searched for as a
    // substring, so a distinctive fragment is enough.
    const std::vector<Case> cases = {
        {"badgroup", Red("three.hkl", "SPGR X 9/q 7\n" + Cell_Line + "WAVE 1\n"), "(space group: X 9/q 7)"},
        {"badfmt", Red("l3.int", "SPGR P 1\nHKL_T 3\n"), " => The format of the reflection file cannot be used: (3i4,2f8.q)"},
        {"nocell", Red("three.hkl", "SPGR P 1\nWAVE 1\n"), "  => UNIT CELL not GIVEN! Modify your input file."},
        {"nowave", Red("three.hkl", "SPGR P 1\n" + Cell_Line), "  => WAVELENGTH not GIVEN! Modify your input file."},
        {"badkvec", Red("three.hkl", "KVEC 0.5 0\n"), " => Error reading the propagation vector"},
        {"badcell", Red("three.hkl", "CELL 5 5 5 90 90\n"), " => Error reading the values of the keyword CELL"},
        {"short", "title\nINPUT three.hkl\n", " => The control file needs three lines"},
        {"toolow", Red("two.hkl", "SPGR P 1\n" + Cell_Line + "WAVE 1\n"),
         " => The number of reflections is TOO LOW! ... there is a problem!"},
        {"noinput", Red("nothing.hkl", ""), " => File: nothing.hkl not found!"},
        {"twintype", Red("three.hkl", "TWIN\nTWIN_typ 7\nTWIN_end\n"), " => Illegal TWIN_typ: It should be 1,2 or 3!"},
        {"twin4", Red("three.hkl", "TWIN\nTWIN_typ 4\nTWIN_end\n"), " => TWIN_typ=4 gives no matrices"},
        {"twinread", Red("three.hkl", "TWIN\nTWIN_mat 1 0 0 0 1\nTWIN_end\n"),
         " => Error reading the TWIN law file, item: TWIN_mat"},
        {"twin3", Red("three.hkl", "SPGR P 1\nWAVE 1\nHKL_T 4\nTWIN\nTWIN_typ 3\nTWIN_mat 1 0 0 0 1 0 0 0 1\nTWIN_end\n"),
         " => Error: fow TWIN_typ=3, cell must be given!"},
        {"twinub", Red("three.hkl", "TWIN\nTWIN_typ 2\nTWIN_ubm 1 0 0 0 1 0 0 0 1\nTWIN_end\n"),
         " => TWIN_ubm needs a positive wavelength"},
        // No layout takes a wavelength of 0: the control file's reader refuses it first.
        {"flipzero", Red("three.hkl", "SPGR P 1\n" + Cell_Line + "WAVE 0\nHKL_T 8\n"),
         " => Error reading the values of the keyword WAVE: flipzero.red, line 6, item 1 (wavelength): \"0\" is outside its range above 0, at most 100 A"},
        {"twinspg", Red("three.hkl", "SPGR P 1\n" + Cell_Line + "WAVE 1\nTWIN\nTWIN_typ 1\nTWIN_mat 1 0 0 0 1 0 0 0 1\nTWIN_spg Q 77\nTWIN_end\n"),
         "(TWIN_spg Q 77)"},
    };
    // Used by the toolow case alone. All data files have to be in place before the loop starts;
    // nothing.hkl is never written, which is what the noinput case depends on.
    Write_File("two.hkl", "1 0 0 10 1\n0 1 0 20 1\n");
    // The second line holds the format that the badfmt message repeats; its last descriptor, f8.q,
    // has no valid number of decimals.
    Write_File("l3.int", "title\n(3i4,2f8.q)\n 1.0 0 0\n   1   0   0   10.00    1.00\n");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Write_File(c.name + ".red", c.red);
        // The argument is the bare stem, although the file just written ends in .red; the program
        // adds the extension itself.
        const auto p = Normix(dir.path().string(), {c.name});
        EXPECT_EQ(p.status, 1) << p.out;
        EXPECT_NE(p.out.find(c.message), std::string::npos) << p.out;
        EXPECT_EQ(Read_File("res.out"), "an earlier listing\n");
        EXPECT_FALSE(fs::exists("res.int"));
        EXPECT_FALSE(fs::exists("res.rej"));
    }
    // The code names the control file without its extension.
    const auto p = Normix(dir.path().string(), {"badgroup.red"});
    // badgroup.red does exist by now, written in the loop, so a failure to find it can only come
    // from adding the extension to a name that already has one.
    EXPECT_EQ(p.status, 1);
    EXPECT_NE(p.out.find(" => File: badgroup.red.red not found!"), std::string::npos);
}

}  // namespace

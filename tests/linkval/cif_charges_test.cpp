// Linkval on CIF files as a process: the charges of the atom types carried into the bond-valence
// sums, the displacement deviations copied as the file gives them, and a run without charges
// ending with a failure status.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "common/work_dir.h"
#include "linkval/linkval_process.h"

namespace {

namespace fs = std::filesystem;
using bremtok_test::Lines_Of;
using bremtok_test::Read_File;
using bremtok_test::Write_File;
using linkval_test::Fixture;
using linkval_test::Has;
const std::string Structures = std::string(BREMTOK_SOURCE) + "/tests/structure/fixtures/";

// "0.0045(2)" as 0.0045, 0.0002 and the unit of its last digit, 0.0001.
struct Value_Sigma_Text {
    double value, sigma, unit;
};
Value_Sigma_Text Value_Sigma(const std::string& word)
{
    const std::size_t open = word.find('(');
    const std::string v = word.substr(0, open);
    const std::size_t dot = v.find('.');
    const double unit = std::pow(10.0, dot == std::string::npos ? 0 : -static_cast<int>(v.size() - dot - 1));
    if (open == std::string::npos) return {std::stod(v), 0.0, unit};
    return {std::stod(v), std::stod(word.substr(open + 1)) * unit, unit};
}

// The words of the line after the "Atom" line of `label` that begins with `head` in a kvf text.
std::vector<std::string> Tensor_Words(const std::string& kvf, const std::string& label, const std::string& head)
{
    bool in_atom = false;
    for (const std::string& l : Lines_Of(kvf)) {
        std::istringstream w(l);
        std::string first, second;
        w >> first >> second;
        if (first == "Atom") in_atom = second == label;
        if (in_atom && first == head) {
            std::vector<std::string> words;
            for (std::string x; w >> x;) words.push_back(x);
            words.insert(words.begin(), second);
            return words;
        }
    }
    return {};
}

// Cubic CaTiO3 with Ca2+, Ti4+ and O2- as type symbols and oxidation numbers
// (scripts/make_linkval_catio3_fixture.py): the charges are BVAnalyzer's valences, the bonds are
// pymatgen's counter-ions within 3.2 A and each sum is exp((R0 - d)/b) over them with the
// program's R0 (Ca-O 1.967, Ti-O 1.815) and b 0.37 at pymatgen's distances.
TEST(LinkvalCifCharges, PerovskiteSumsWithTheChargesOfItsAtomTypes)
{
    bremtok_test::Work_Dir dir("linkval_cif_catio3");
    Write_File("catio3.cif", Fixture("catio3.cif"));
    const auto p = linkval_test::Run_Linkval({"catio3.cif"});
    ASSERT_EQ(p.status, 0) << p.out;
    EXPECT_TRUE(Has(p.out, " => Summary of BVS in File: catio3_sum.bvs"));
    const std::string bvs = Read_File("catio3.bvs");
    EXPECT_FALSE(Has(bvs, "imposible"));
    EXPECT_TRUE(Has(bvs, " => Electro-neutrality satisfied (q <= 0.1), total charge: "));
    const auto sums = linkval_test::Summary_Sums("catio3");
    std::map<std::string, double> charges;
    for (const std::string& l : Lines_Of(Read_File("catio3_sum.bvs"))) {
        std::istringstream w(l);
        std::string label, dav;
        double coord, distortion, q;
        if (w >> label >> coord >> dav) {
            if (dav.back() == '(') w >> dav;
            if (w >> distortion >> q) charges[label] = q;
        }
    }
    int checked = 0;
    for (const std::string& l : Lines_Of(Fixture("catio3_bvs.txt"))) {
        if (l.empty() || l[0] == '#') continue;
        std::istringstream w(l);
        std::string label;
        int valence = 0, bonds = 0;
        double sum = 0.0;
        ASSERT_TRUE(w >> label >> valence >> bonds >> sum) << l;
        SCOPED_TRACE(label);
        ASSERT_TRUE(sums.count(label) && charges.count(label));
        EXPECT_NEAR(sums.at(label), sum, 0.0015);
        EXPECT_EQ(charges.at(label), valence);
        ++checked;
    }
    EXPECT_EQ(checked, 3);
    // The copy as a kvf file carries the same charges.
    const std::string kvf = Read_File("KVF_file.kvf");
    for (const auto& [label, q] : std::map<std::string, std::string>{{"Ca1", "2.00"}, {"Ti1", "4.00"}, {"O1", "-2.00"}}) {
        bool found = false;
        for (const std::string& l : Lines_Of(kvf))
            if (l.rfind("Atom", 0) == 0 && Has(l, " " + label + " ")) {
                std::istringstream w(l.substr(0, l.find('#')));
                std::vector<std::string> words;
                for (std::string x; w >> x;) words.push_back(x);
                EXPECT_EQ(words.back(), q) << l;
                found = true;
            }
        EXPECT_TRUE(found) << label;
    }
}

// The anisotropic U of the CIF and their deviations come back in the kvf copy's U_ij lines as
// written, and the Beta lines carry deviations scaled as their values: beta_ii = 2 pi^2 a*^2 U_ii
// with a* = 1/3.895 A^-1.
TEST(LinkvalCifCharges, DisplacementDeviationsAreKeptAsGiven)
{
    bremtok_test::Work_Dir dir("linkval_cif_sigmas");
    Write_File("catio3.cif", Fixture("catio3.cif"));
    ASSERT_EQ(linkval_test::Run_Linkval({"catio3"}).status, 0);
    const std::string kvf = Read_File("KVF_file.kvf");
    const std::map<std::string, std::vector<std::string>> given = {
        {"Ca1", {"0.0080(3)", "0.0080(3)", "0.0080(3)"}},
        {"Ti1", {"0.0045(2)", "0.0045(2)", "0.0045(2)"}},
        {"O1", {"0.0060(5)", "0.0105(4)", "0.0105(4)"}}};
    for (const auto& [label, u] : given) {
        SCOPED_TRACE(label);
        const auto listed = Tensor_Words(kvf, label, "!U_ij");
        const auto beta = Tensor_Words(kvf, label, "Beta");
        ASSERT_EQ(listed.size(), 6u);
        ASSERT_EQ(beta.size(), 6u);
        const double factor = 2.0 * M_PI * M_PI / (3.895 * 3.895);
        for (std::size_t k = 0; k < 3; ++k) {
            const Value_Sigma_Text in = Value_Sigma(u[k]), out = Value_Sigma(listed[k]), b = Value_Sigma(beta[k]);
            EXPECT_NEAR(out.value, in.value, 1e-9) << listed[k];
            EXPECT_NEAR(out.sigma, in.sigma, 1e-9) << listed[k];
            EXPECT_NEAR(b.value, factor * in.value, 0.5 * b.unit + 1e-9) << beta[k];
            EXPECT_NEAR(b.sigma, factor * in.sigma, 0.5 * b.unit + 1e-9) << beta[k];
        }
    }
}

// Garnet's charges stand in its atom-type loop, tab-separated: the CIF run sums as the kvf run
// of the same structure with BVAnalyzer's charges does. A CIF without charges lists its
// distances and says that no bond-valence calculation could be made, with status 1.
TEST(LinkvalCifCharges, AtomTypeLoopOrNoChargesAtAll)
{
    bremtok_test::Work_Dir dir("linkval_cif_types");
    Write_File("garnet.cif", Read_File(Structures + "garnet.cif"));
    Write_File("gk.kvf", Fixture("garnet.kvf"));
    ASSERT_EQ(linkval_test::Run_Linkval({"garnet.cif"}).status, 0);
    ASSERT_EQ(linkval_test::Run_Linkval({"gk"}).status, 0);
    const auto from_cif = linkval_test::Summary_Sums("garnet"), from_kvf = linkval_test::Summary_Sums("gk");
    EXPECT_EQ(from_cif.size(), 4u);
    EXPECT_EQ(from_cif, from_kvf);

    Write_File("cod.cif", Read_File(Structures + "Cod_2100513.cif"));
    const auto p = linkval_test::Run_Linkval({"cod"});
    EXPECT_EQ(p.status, 1) << p.out;
    const std::string bvs = Read_File("cod.bvs");
    EXPECT_TRUE(Has(bvs, "\n => Bond-Valence calculations imposible: ionic charges must be provided!\n"));
    EXPECT_TRUE(Has(bvs, "Distances less than"));
    EXPECT_FALSE(fs::exists("cod_sum.bvs"));
}

}  // namespace

// The sums do not depend on the order of the atom rows: each file as given and with its rows
// reversed against pymatgen's neighbours weighted by their occupancies
// (scripts/make_linkval_order_fixture.py). The La-deficient perovskite lists its two-thirds
// occupied La site first, which once scaled every occupancy of the file by 3/2.
TEST(LinkvalCifCharges, SumsDoNotDependOnTheOrderOfTheAtoms)
{
    std::map<std::string, std::map<std::string, double>> want;
    for (const std::string& l : Lines_Of(Fixture("bvs_any_order.txt"))) {
        if (l.empty() || l[0] == '#') continue;
        std::istringstream w(l);
        std::string file, label;
        double sum = 0.0;
        ASSERT_TRUE(w >> file >> label >> sum) << l;
        want[file][label] = sum;
    }
    ASSERT_EQ(want.size(), 3u);
    for (const auto& [file, sums] : want) {
        const std::string text = Fixture(file);
        // The atom-site rows: from the line after the loop's last header to the loop's end.
        std::vector<std::string> lines = Lines_Of(text);
        std::size_t first = 0, end = lines.size();
        for (std::size_t i = 0; i < lines.size(); ++i)
            if (lines[i].rfind("_atom_site_occupancy", 0) == 0) first = i + 1;
        ASSERT_GT(first, 0u) << file;
        for (std::size_t i = first; i < lines.size(); ++i)
            if (lines[i].empty() || lines[i][0] == '_' || lines[i].rfind("loop_", 0) == 0) {
                end = i;
                break;
            }
        ASSERT_GT(end, first + 1) << file;
        std::vector<std::string> reversed = lines;
        std::reverse(reversed.begin() + static_cast<std::ptrdiff_t>(first), reversed.begin() + static_cast<std::ptrdiff_t>(end));
        for (const bool swap : {false, true}) {
            SCOPED_TRACE(file + (swap ? " reversed" : " as given"));
            bremtok_test::Work_Dir dir("linkval_order_" + std::to_string(swap));
            std::string body;
            for (const std::string& l : swap ? reversed : lines) body += l + "\n";
            Write_File("s.cif", body);
            const auto p = linkval_test::Run_Linkval({"s.cif"});
            ASSERT_EQ(p.status, 0) << p.out;
            const auto got = linkval_test::Summary_Sums("s");
            ASSERT_EQ(got.size(), sums.size());
            for (const auto& [label, sum] : sums) {
                ASSERT_TRUE(got.count(label)) << label;
                EXPECT_NEAR(got.at(label), sum, 0.0015) << label;
            }
        }
    }
}

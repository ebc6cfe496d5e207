// Property test: random sequences of fix, vary and EQUAL lines on a magnetic record (atoms of
// one and two propagation vectors, chiral domains) and on a molecular crystal. After every line
// each number 1..Param_Count is carried by a field of the record and none is higher.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "code_tables_fixture.h"
#include "crystal_codes_fixture.h"
#include "halvane/codes/crystal_instructions.h"
#include "halvane/codes/magnetic_instructions.h"
#include "halvane/codes/refinement_code_tables.h"
#include "halvane/structure/molecule_type.h"
#include "site_fixture.h"

using namespace halvane;
using namespace halvane::codes;

namespace {

// Feeds seeded random instruction lines to the magnetic and molecular crystal readers and checks
// the whole record after each one. Random_Lines composes a line, the reader applies it to a record
// that keeps its state from line to line, and a fault function compares the record's codes with
// the global Param_Count. Lines can be nonsense, and the tests do not look at the error, since the
// numbering must hold after a refusal too. Fresh_Tables has to run before each new record, because
// a record's codes only have meaning against the tables that numbered them.
struct Random_Lines {
    std::mt19937 rng;
    // Both bounds are inclusive, so results run from 0 to n - 1 and n must be at least 1. The
    // standard leaves the distribution's algorithm open, so a seed may give other lines with
    // another standard library.
    int pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); }
    template <std::size_t N>
    std::string one_of(const char* const (&words)[N])
    {
        return words[pick(static_cast<int>(N))];
    }
    std::string number()
    {
        static const char* const n[] = {"0", "1", "-1", "0.5", "2", "0.01"};
        return one_of(n);
    }

    // A fix, vary or EQUAL line: keywords, code-named words and labels, numbers among them.
    template <std::size_t K, std::size_t W>
    std::string line(const char* const (&keywords)[K], const std::vector<std::string>& named,
                     const char* const (&plain)[W], const std::string& selector)
    {
        std::string s;
        // Kinds 1 and 2 both become vary, so about half the lines vary, a quarter fix and a
        // quarter equal.
        const int kind = pick(4);
        auto word = [&] {
            // About a quarter of the words are numbers, a quarter plain and half code-named; named
            // must not be empty.
            const int w = pick(4);
            if (w == 0) return number();
            if (w == 1) return one_of(plain);
            return named[static_cast<std::size_t>(pick(static_cast<int>(named.size())))];
        };
        if (kind == 3) {
            s = "equal";
            for (int n = 1 + pick(4); n > 0; --n) s += " " + word();
            return s;
        }
        s = kind == 0 ? "fix" : "vary";
        if (!selector.empty()) s += " " + selector;
        // A group may lack its keyword, its words or both, so a bare "vary" can come out.
        for (int g = 1 + pick(2); g > 0; --g) {
            if (pick(2)) s += " " + one_of(keywords);
            for (int n = pick(4); n > 0; --n) s += " " + word();
        }
        return s;
    }
};

struct Magnetic_Codes_Record {
    atoms::Magnetic_Atom_List_Type atoms;
    magnetic::Magnetic_Domain_Type domains;
};

Magnetic_Codes_Record Magnetic_Sequence_Record()
{
    Magnetic_Codes_Record r;
    const char* const labels[] = {"Fe1", "Fe2", "Fe3"};
    for (int a = 0; a < 3; ++a) {
        atoms::Magnetic_Atom_Type m;
        m.Label = labels[a];
        m.Num_Kvec = a == 0 ? 2 : 1;
        for (auto& v : m.SkR) v = {1.0f, 2.0f, 3.0f};
        r.atoms.Atoms.push_back(m);
    }
    r.atoms.Num_Atoms = 3;
    r.domains.Num_Domains = 2;
    r.domains.Chirality = true;
    const char* const dom[2][2] = {{"magdom01", "magdom02"}, {"magdom03", "magdom04"}};
    for (int d = 0; d < 2; ++d)
        for (int c = 0; c < 2; ++c) {
            r.domains.Dom_Label[d][c] = dom[d][c];
            r.domains.Population[d][c] = 0.25f;
        }
    return r;
}

std::string Magnetic_Sequence_Fault(const Magnetic_Codes_Record& r)
{
    // One extra element lets a number be its own index. Sharing is allowed, as EQUAL puts one
    // number on several fields; only a count of zero is a fault. With Param_Count 3 and codes 1, 1
    // and 3 the text is "nothing carries 2; ".
    std::vector<int> carried(static_cast<std::size_t>(Param_Count) + 1);
    std::string fault;
    auto see = [&](int c) {
        // The range is tested first, since a code outside it would index outside the vector.
        if (c < 0 || c > Param_Count) fault += std::to_string(c) + " beyond " + std::to_string(Param_Count) + "; ";
        else if (c > 0) ++carried[static_cast<std::size_t>(c)];
    };
    // The loop covers Max_Kvec vectors, not Num_Kvec, so a code put on a vector the atom does not
    // use is seen too.
    for (const auto& a : r.atoms.Atoms)
        for (int v = 0; v < atoms::Max_Kvec; ++v) {
            for (int i = 0; i < 3; ++i) {
                see(a.SkR_Codes[v][i]);
                see(a.SkI_Codes[v][i]);
            }
            see(a.Mphas_Code[v]);
            for (const int c : a.Coef_BasF_Codes[v]) see(c);
        }
    for (const auto& d : r.domains.Pop_Codes)
        for (const int c : d) see(c);
    for (int k = 1; k <= Param_Count; ++k)
        if (carried[static_cast<std::size_t>(k)] == 0) fault += "nothing carries " + std::to_string(k) + "; ";
    return fault;
}

TEST(Magnetic_Crystal_Sequences, Magnetic_Numbers_Stay_Dense)
{
    const char* const keywords[] = {"rxyz", "ixyz", "mxyz", "magd"};
    const char* const plain[] = {"Fe1", "Fe2", "Fe3", "magdom01", "magdom02", "magdom03", "magdom04", "Rxyz_Fe1"};
    std::vector<std::string> named;
    for (const std::string_view n : Magnetic_Code_Names)
        for (const char* l : {"Fe1", "Fe2", "Fe3"}) named.push_back(std::string(n) + l);
    for (unsigned seed = 1; seed <= 40; ++seed) {
        Random_Lines maker{std::mt19937(seed)};
        // Every fourth seed has room for only 8 parameters, so that vary lines can run out of
        // space and the numbering is checked at that limit.
        codes_tables_test::Fresh_Tables(seed % 4 == 0 ? 8 : 80);
        Magnetic_Codes_Record r = Magnetic_Sequence_Record();
        std::string trail;
        for (int n = 0; n < 40; ++n) {
            const std::string l = maker.line(keywords, named, plain, "");
            Read_Magnetic_Refinement_Codes(codes_tables_test::Lines_Of({l}), 1, 1, r.atoms, r.domains);
            // Each line acts on what the earlier ones left, so repeating a failure takes the whole
            // sequence.
            trail += l + "\n";
            ASSERT_EQ(Magnetic_Sequence_Fault(r), "") << "seed " << seed << " lines\n" << trail;
        }
    }
}

TEST(Magnetic_Crystal_Sequences, Crystal_Numbers_Stay_Dense)
{
    const char* const keywords[] = {"xyz", "occ", "biso", "bani", "all", "cent", "orie", "ther"};
    const char* const plain[] = {"O1", "N2", "C1", "C2", "O3", "MOL1", "MOL"};
    // MOL3 lies beyond the two molecules built below, so selectors that match nothing are tried as
    // well.
    const char* const selectors[] = {"MOL1", "MOL2", "MOL", "ATOMS", "MOL3", "MOL-1"};
    std::vector<std::string> named;
    for (const std::string_view n : Code_Names)
        for (const char* l : {"O1", "N2", "C1", "C2", "O3", "MOL1", "MOL2", "MOL"}) named.push_back(std::string(n) + l);
    for (unsigned seed = 1; seed <= 30; ++seed) {
        Random_Lines maker{std::mt19937(seed)};
        codes_tables_test::Fresh_Tables(seed % 4 == 0 ? 8 : 120);
        molecules::Molecular_Crystal_Type c;
        c.Group = codes_fixture::Group_Of("-P 1");
        c.Free_Atoms = {codes_tables_test::Atom("O1", 0.1f, 0.2f, 0.3f), codes_tables_test::Atom("N2", 0.0f, 0.0f, 0.0f)};
        c.N_Free = 2;
        // Both molecules carry the same atom labels, so a label alone does not tell them apart.
        for (int m = 0; m < 2; ++m)
            c.Molecules.push_back(crystal_codes_test::Molecule_Of({{"C1", {0.1f, 0.0f, 0.0f}}, {"C2", {0.2f, 0.0f, 0.0f}}, {"O3", {0.5f, 0.5f, 0.5f}}}));
        c.N_Mol = 2;
        for (int n = 0; n < 40; ++n) {
            const std::string l = maker.line(keywords, named, plain, maker.one_of(selectors));
            Read_Molecule_Refinement_Codes(codes_tables_test::Lines_Of({l}), 1, 1, c);
            // The assertion ends the test at the first fault, as later lines would start from a
            // broken numbering.
            ASSERT_EQ(crystal_codes_test::Crystal_Dense_Fault(c), "") << "seed " << seed << " line " << l;
        }
    }
}

}  // namespace

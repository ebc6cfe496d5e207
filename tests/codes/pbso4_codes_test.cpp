// Refinement codes on a real structure: PbSO4 in Pnma, its four atoms on mirrors (4c) and O3 on
// a general position (8d), against cctbx's site and displacement constraints
// (scripts/make_pbso4_code_fixtures.py).
#include <gtest/gtest.h>

#include <array>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "code_tables_fixture.h"
#include "halvane/codes/atom_instructions.h"
#include "halvane/codes/codes_error.h"
#include "halvane/codes/refinement_code_tables.h"
#include "site_fixture.h"

using namespace halvane;
using namespace halvane::codes;

namespace {

// Each basis holds the independent directions that cctbx leaves free at the site: rows of three
// numbers for the position and of six for the displacement tensor.
struct Pbso4_Site {
    std::string label;
    math3d::Vec3_SP x{};
    std::vector<std::vector<double>> position_basis, beta_basis;
};

struct Pbso4 {
    std::string hall;
    std::vector<Pbso4_Site> sites;
};

Pbso4 Read_Pbso4()
{
    Pbso4 p;
    std::ifstream file(std::string(BREMTOK_FIXTURES) + "/pbso4_site_codes.txt");
    EXPECT_TRUE(file.good()) << "missing fixture pbso4_site_codes.txt (scripts/make_pbso4_code_fixtures.py)";
    std::string line;
    // Reads a tag, a count and that many rows of the given width. A count of zero gives an empty
    // basis, and a read error stays in the stream for the check made after both calls.
    auto rows = [](std::istringstream& in, std::size_t width) {
        std::string tag;
        int n = 0;
        in >> tag >> n;
        std::vector<std::vector<double>> r(static_cast<std::size_t>(n), std::vector<double>(width));
        for (auto& row : r)
            for (double& v : row) in >> v;
        return r;
    };
    while (std::getline(file, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream in(line);
        std::string tag;
        in >> tag;
        if (tag == "G") {
            in >> p.hall;
            // Underscores stand for the blanks of the Hall symbol, so that it can be read as one
            // word.
            for (char& c : p.hall)
                if (c == '_') c = ' ';
            continue;
        }
        Pbso4_Site s;
        in >> s.label >> s.x[0] >> s.x[1] >> s.x[2];
        // Both calls take from the same stream, so their order has to follow the line: position
        // first, then displacement.
        s.position_basis = rows(in, 3);
        s.beta_basis = rows(in, 6);
        EXPECT_FALSE(in.fail()) << line;
        p.sites.push_back(s);
    }
    EXPECT_EQ(p.sites.size(), 5u);
    return p;
}

// Keeps the order of the sites, so index k means the same atom in the list and in the fixture.
atoms::Atom_List_Type Atoms_Of(const Pbso4& p)
{
    std::vector<atoms::Atom_Type> list;
    for (const Pbso4_Site& s : p.sites) list.push_back(codes_tables_test::Atom(s.label, s.x[0], s.x[1], s.x[2]));
    return codes_tables_test::List_Of(list);
}

// Our freedoms span cctbx's: as many independent codes, and together no more.
template <std::size_t N>
void Expect_Same_Freedoms(const std::string& label, const std::array<int, N>& codes, const std::array<float, N>& mult,
                          const std::vector<std::vector<double>>& basis)
{
    // Codes and multipliers become direction vectors. They are compared as spans, because either
    // side may choose another basis for the same freedom.
    const auto ours = codes_fixture::Freedoms(codes, mult);
    std::vector<std::vector<double>> both = ours;
    both.insert(both.end(), basis.begin(), basis.end());
    EXPECT_EQ(ours.size(), basis.size()) << label << codes_fixture::Listed(" codes", codes);
    // If our rank and the rank of both sets together equal the size of the basis, the two span the
    // same space. With x and z free at a mirror site, a stray y would raise the joint rank from 2
    // to 3.
    EXPECT_EQ(codes_fixture::Rank(ours), static_cast<int>(basis.size())) << label;
    EXPECT_EQ(codes_fixture::Rank(both), static_cast<int>(basis.size())) << label << codes_fixture::Listed(" mult", mult);
}

// Starts from empty tables, so Param_Count afterwards covers these lines alone. Failures here are
// non-fatal and the atoms are returned regardless.
atoms::Atom_List_Type Read_Lines(const Pbso4& p, const std::vector<std::string>& lines)
{
    codes_tables_test::Fresh_Tables(100);
    atoms::Atom_List_Type atoms = Atoms_Of(p);
    const auto file = codes_tables_test::Lines_Of(lines);
    Read_Atom_Refinement_Codes(file, 1, file.Num_Lines, atoms, codes_fixture::Group_Of(p.hall));
    EXPECT_FALSE(Codes_Error) << Codes_Error_Message.trimmed();
    EXPECT_EQ(codes_tables_test::Dense_Fault(atoms), "");
    return atoms;
}

TEST(Pbso4_Codes, Vary_Xyz_Leaves_The_Freedoms_Of_Each_Site)
{
    const Pbso4 p = Read_Pbso4();
    const atoms::Atom_List_Type atoms = Read_Lines(p, {"vary xyz"});
    int total = 0;
    for (std::size_t k = 0; k < p.sites.size(); ++k) {
        Expect_Same_Freedoms(p.sites[k].label, atoms.Atoms[k].X_Codes, atoms.Atoms[k].X_Mult, p.sites[k].position_basis);
        total += static_cast<int>(p.sites[k].position_basis.size());
    }
    EXPECT_EQ(total, 11);  // two for each 4c atom, three for O3
    EXPECT_EQ(Param_Count, total);
    // The names follow the atoms in list order; a 4c atom has no Y_ entry, because its y is fixed
    // by the mirror.
    EXPECT_EQ(codes_tables_test::Names_Text(), "X_Pb Z_Pb X_S Z_S X_O1 Z_O1 X_O2 Z_O2 X_O3 Y_O3 Z_O3");
}

TEST(Pbso4_Codes, Vary_Bani_And_Each_Component_Leave_The_Freedoms_Of_Each_Tensor)
{
    const Pbso4 p = Read_Pbso4();
    // Builds one line for each tensor component, naming all five atoms, so the codes of one tensor
    // are gathered over six separate instructions.
    std::vector<std::string> one_by_one;
    for (const char* c : {"B11_", "B22_", "B33_", "B12_", "B13_", "B23_"}) {
        std::string line = "vary";
        for (const Pbso4_Site& s : p.sites) line += " " + std::string(c) + s.label;
        one_by_one.push_back(line);
    }
    // Both ways of freeing the tensors must end in the same freedoms; each pass reads into fresh
    // tables.
    for (const auto& lines : {std::vector<std::string>{"vary bani"}, one_by_one}) {
        SCOPED_TRACE(lines.front());
        const atoms::Atom_List_Type atoms = Read_Lines(p, lines);
        int total = 0;
        for (std::size_t k = 0; k < p.sites.size(); ++k) {
            Expect_Same_Freedoms(p.sites[k].label, atoms.Atoms[k].U_Codes, atoms.Atoms[k].U_Mult, p.sites[k].beta_basis);
            total += static_cast<int>(p.sites[k].beta_basis.size());
            // A component the mirror fixes holds no value either.
            for (int j = 0; j < 6; ++j) {
                if (atoms.Atoms[k].U_Codes[j] == 0) {
                    EXPECT_EQ(atoms.Atoms[k].U[j], 0.0f) << p.sites[k].label << j;
                }
            }
        }
        // A mirror leaves four of the six components free, so four 4c atoms and one general atom
        // give 4 * 4 + 6 = 22.
        EXPECT_EQ(total, 22);
        EXPECT_EQ(Param_Count, total);
    }
}

}  // namespace

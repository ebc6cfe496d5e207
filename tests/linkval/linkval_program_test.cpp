// Linkval as a process: bond-valence sums against the published parameters, distances against
// an independent neighbour search, the files of each kind of run and every stop.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "common/work_dir.h"
#include "halvane/base/fixed_text.h"
#include "halvane/crystal/atom_list.h"
#include "halvane/crystal/cell_type.h"
#include "halvane/structure/coordination.h"
#include "halvane/structure/distance_restraints.h"
#include "halvane/structure/geometry_state.h"
#include "halvane/structure/structure_file_dispatch.h"
#include "halvane/structure/structure_file_state.h"
#include "halvane/symmetry/spacegroup_type.h"
#include "linkval/linkval_process.h"
#include "structure/cif_symmetry_references.h"

namespace {

namespace fs = std::filesystem;
using bremtok_test::Lines_Of;
using bremtok_test::Read_File;
using bremtok_test::Write_File;
using linkval_test::Fixture;
using linkval_test::Has;
std::string Structure_Fixture(const std::string& name)
{
    return Read_File(std::string(BREMTOK_SOURCE) + "/tests/structure/fixtures/" + name);
}

// Reference bonds: per atom its charge and its counter-ion neighbours, nearest first.
struct Reference_Bond {
    double d, r0, b, occ;
};
struct Reference_Atom {
    std::string label;
    std::vector<Reference_Bond> bonds;
};
std::vector<Reference_Atom> Reference_Bonds(const std::string& name)
{
    std::vector<Reference_Atom> atoms;
    for (const std::string& l : Lines_Of(Fixture(name + "_bonds.txt"))) {
        std::istringstream in(l);
        if (l.rfind("atom ", 0) == 0) {
            std::string w;
            atoms.emplace_back();
            in >> w >> atoms.back().label;
        } else {
            Reference_Bond b{};
            in >> b.d >> b.r0 >> b.b >> b.occ;
            atoms.back().bonds.push_back(b);
        }
    }
    return atoms;
}

// The summary file: label -> bond-valence sum.
// The bonds the listing counts for each atom (label -> distances).
std::map<std::string, std::vector<double>> Counted_Bonds(const std::string& code)
{
    std::map<std::string, std::vector<double>> bonds;
    std::string atom;
    for (const std::string& l : Lines_Of(Read_File(code + ".bvs"))) {
        const std::string head = " => Bond-valence and coordination of atom: ";
        if (l.rfind(head, 0) == 0) {
            std::istringstream in(l.substr(head.size()));
            in >> atom;
            bonds[atom];
        } else if (!atom.empty() && l.rfind(" (", 0) == 0 && Has(l, ")-(")) {
            bonds[atom].push_back(std::stod(l.substr(l.find(") :") + 3)));
        } else if (l.rfind(" Coordination number:", 0) == 0) {
            atom.clear();
        }
    }
    return bonds;
}

// A listed distance and half a unit of its last printed digit.
struct Listed_Distance {
    double d, half_digit;
    bool operator<(const Listed_Distance& o) const { return d < o.d; }
};

// The distance listing: label -> every distance listed around it.
std::map<std::string, std::vector<Listed_Distance>> Listed_Distances(const std::string& code)
{
    std::map<std::string, std::vector<Listed_Distance>> d;
    std::string atom;
    for (const std::string& l : Lines_Of(Read_File(code + ".bvs"))) {
        const auto p = l.find("to atom:  ");
        if (Has(l, "Distances less than") && p != std::string::npos) {
            std::istringstream in(l.substr(p + 10));
            in >> atom;
            d[atom];
        } else if (!atom.empty() && Has(l, ")-(") && Has(l, "): ")) {
            const std::string value = l.substr(l.find("): ") + 3);
            const std::size_t dot = value.find('.');
            const std::size_t end = value.find_first_not_of("0123456789", dot + 1);
            const double v = std::stod(value);
            if (v > 0.001) d[atom].push_back({v, 0.5 * std::pow(10.0, -static_cast<double>(end - dot - 1))});
        }
    }
    for (auto& [k, v] : d) std::sort(v.begin(), v.end());
    return d;
}

struct Simple_Case {
    const char* name;
    std::map<std::string, double> sums;       // published in the source
    std::map<std::string, std::size_t> coordination;
};

// Sums of s = exp((R0 - d)/0.37) over the neighbours within 3.2 A, with Brown's first rows.
TEST(LinkvalSums, SimpleStructuresMatchTheBondValenceParameters)
{
    const std::vector<Simple_Case> cases = {
        {"rutile", {{"Ti", 4.068}, {"O", 2.034}}, {{"Ti", 6}, {"O", 3}}},
        {"srtio3", {{"Sr", 2.109}, {"Ti", 4.138}, {"O", 2.082}}, {{"Sr", 12}, {"Ti", 6}, {"O", 6}}},
        {"nacl", {{"Na", 0.981}, {"Cl", 0.981}}, {{"Na", 6}, {"Cl", 6}}},
    };
    for (const Simple_Case& c : cases) {
        SCOPED_TRACE(c.name);
        bremtok_test::Work_Dir dir(std::string("linkval_simple_") + c.name);
        Write_File(std::string(c.name) + ".kvf", Fixture(std::string(c.name) + ".kvf"));
        const auto p = linkval_test::Run_Linkval({c.name});
        ASSERT_EQ(p.status, 0) << p.out;
        const auto sums = linkval_test::Summary_Sums(c.name);
        const auto counted = Counted_Bonds(c.name);
        for (const auto& [label, sum] : c.sums) {
            ASSERT_TRUE(sums.count(label)) << label;
            EXPECT_NEAR(sums.at(label), sum, 0.002) << label;
            EXPECT_EQ(counted.at(label).size(), c.coordination.at(label)) << label;
        }
        EXPECT_TRUE(Has(Read_File(std::string(c.name) + ".bvs"), " => Electro-neutrality satisfied (q <= 0.1), total charge: "));
        EXPECT_TRUE(Has(p.out, " => Summary of BVS in File: " + std::string(c.name) + "_sum.bvs"));
    }
}

// Real structures, charges from an independent bond-valence analysis: the counted bonds are the
// nearest counter-ions of the reference search, and each sum is theirs with Brown's parameters.
TEST(LinkvalSums, RealStructuresSumTheirCountedBonds)
{
    for (const std::string name : {"lifepo4", "garnet", "v2o3"}) {
        SCOPED_TRACE(name);
        bremtok_test::Work_Dir dir("linkval_real_" + name);
        Write_File(name + ".kvf", Fixture(name + ".kvf"));
        const auto p = linkval_test::Run_Linkval({name});
        ASSERT_EQ(p.status, 0) << p.out;
        const auto sums = linkval_test::Summary_Sums(name);
        const auto counted = Counted_Bonds(name);
        for (const Reference_Atom& a : Reference_Bonds(name)) {
            SCOPED_TRACE(a.label);
            ASSERT_TRUE(counted.count(a.label) && sums.count(a.label));
            std::vector<double> d = counted.at(a.label);
            std::sort(d.begin(), d.end());
            ASSERT_GE(d.size(), 1u);
            ASSERT_LE(d.size(), a.bonds.size());
            double expected = 0.0;
            for (std::size_t k = 0; k < d.size(); ++k) {
                EXPECT_NEAR(d[k], a.bonds[k].d, 1e-3);
                expected += a.bonds[k].occ * std::exp((a.bonds[k].r0 - a.bonds[k].d) / a.bonds[k].b);
            }
            EXPECT_NEAR(sums.at(a.label), expected, 0.002);
        }
    }
}

// A CIF run lists every distance up to 3.2 A: the same multiset per atom as gemmi's search
// (Cod_2100513 gives no charges: its run ends with status 1 after the listing).
TEST(LinkvalDistances, CifRunsListTheNeighbourSearchDistances)
{
    for (const auto& [file, reference] : {std::pair<std::string, std::string>{"garnet.cif", "garnet"},
                                          {"Cod_2100513.cif", "cod_2100513"}}) {
        SCOPED_TRACE(file);
        bremtok_test::Work_Dir dir("linkval_cif_" + reference);
        Write_File(file, Structure_Fixture(file));
        const auto p = linkval_test::Run_Linkval({file});
        ASSERT_EQ(p.status, reference == "garnet" ? 0 : 1) << p.out;
        const std::string code = file.substr(0, file.size() - 4);
        const auto listed = Listed_Distances(code);
        std::string atom;
        std::map<std::string, std::vector<double>> expected;
        for (const std::string& l : Lines_Of(Fixture(reference + "_distances.txt"))) {
            if (l.rfind("atom ", 0) == 0) {
                std::istringstream in(l.substr(5));
                in >> atom;
                expected[atom];
            } else {
                expected[atom].push_back(std::stod(l));
            }
        }
        for (const auto& [label, ds] : expected) {
            SCOPED_TRACE(label);
            ASSERT_TRUE(listed.count(label));
            ASSERT_EQ(listed.at(label).size(), ds.size());
            // Distances with a deviation are printed to its digits.
            for (std::size_t k = 0; k < ds.size(); ++k) {
                const Listed_Distance& x = listed.at(label)[k];
                EXPECT_NEAR(x.d, ds[k], std::max(1e-4, x.half_digit + 1e-6));
            }
        }
        // The CIF copy as a kvf file, in the working directory; no kvf-run outputs.
        EXPECT_EQ(Read_File("KVF_file.kvf").rfind("Title  KVF-file generated from CIF file: " + file + "\n", 0), 0u);
        EXPECT_TRUE(Has(p.out, " => A KVF-file has been generated from CIF -> KVF_file.kvf"));
        EXPECT_FALSE(fs::exists(code + "_gen.cif"));
        EXPECT_TRUE(Has(Read_File(code + ".bvs"), " => Data obtained from CIF file: " + file));
    }
}

}  // namespace

namespace {

// The neighbour table the distance step leaves for the bond-valence sums, at full precision.
TEST(LinkvalDistances, NeighbourTableMatchesTheSearchToATenThousandth)
{
    for (const auto& [file, reference] : {std::pair<std::string, std::string>{"garnet.cif", "garnet"},
                                          {"Cod_2100513.cif", "cod_2100513"}}) {
        SCOPED_TRACE(file);
        bremtok_test::Work_Dir dir("linkval_table_" + reference);
        Write_File(file, Structure_Fixture(file));
        halvane::cells::Cell_Type cell;
        halvane::symmetry::Space_Group_Type spg;
        halvane::atoms::Atom_List_Type atoms;
        halvane::structure_files::Read_Structure_File(file, cell, spg, atoms, "CIF");
        ASSERT_FALSE(halvane::structure_files::Structure_File_Error);
        halvane::geometry::List_Distances_Restraints(3.2f, 0.0f, cell, spg, atoms);
        ASSERT_FALSE(halvane::geometry::Geometry_Error);
        const auto& ci = halvane::geometry::Coordination_Info;
        std::map<std::string, std::vector<double>> expected;
        std::string atom;
        for (const std::string& l : Lines_Of(Fixture(reference + "_distances.txt"))) {
            std::istringstream in(l.substr(l.rfind("atom ", 0) == 0 ? 5 : 0));
            if (l.rfind("atom ", 0) == 0) {
                in >> atom;
                expected[atom];
            } else {
                expected[atom].push_back(std::stod(l));
            }
        }
        for (int i = 1; i <= atoms.Num_Atoms; ++i) {
            const std::string label(halvane::text::Trimmed(atoms.Atoms[static_cast<std::size_t>(i - 1)].Label.str()));
            SCOPED_TRACE(label);
            std::vector<double> d;
            for (int j = 1; j <= ci.Coordination_Number(i); ++j)
                if (ci.Coord_Distance(j, i) > 0.001f) d.push_back(ci.Coord_Distance(j, i));
            std::sort(d.begin(), d.end());
            const auto& e = expected.at(label);
            ASSERT_EQ(d.size(), e.size());
            for (std::size_t k = 0; k < d.size(); ++k) EXPECT_NEAR(d[k], e[k], 1e-4);
        }
    }
}

}  // namespace

namespace {

// The shortest listed contact of each pair of labels ("Mg1", "O1"), whatever its direction.
std::map<std::pair<std::string, std::string>, double> Shortest_Listed(const std::string& code)
{
    std::map<std::pair<std::string, std::string>, double> best;
    for (const std::string& l : Lines_Of(Read_File(code + ".bvs"))) {
        const std::size_t a = l.find("( "), m = l.find(")-( "), e = l.find("): ");
        if (a == std::string::npos || m == std::string::npos || e == std::string::npos || m < a || e < m) continue;
        std::string p, q;
        std::istringstream(l.substr(a + 2, m - a - 2)) >> p;
        std::istringstream(l.substr(m + 4, e - m - 4)) >> q;
        if (q < p) std::swap(p, q);
        const double d = std::stod(l.substr(e + 3));
        auto [it, fresh] = best.try_emplace({p, q}, d);
        if (!fresh) it->second = std::min(it->second, d);
    }
    return best;
}

// Anatase (operators of origin choice 1 unquoted under a bare symbol) and magnesite (a bare
// R -3 c on rhombohedral axes): the contacts of cctbx's structures, and the listing says which
// axes the symbol took (scripts/make_cif_symmetry_fixtures.py).
TEST(LinkvalDistances, CifSymmetryFromOperatorsAndRhombohedralCells)
{
    const struct {
        const char* file;
        const char* structure;
        std::vector<std::pair<std::string, std::string>> contacts;  // label pairs, in order, within 3.2 A
        const char* note;
    } cases[] = {
        {"anatase.cif", "anatase", {{"Ti1", "Ti1"}, {"O1", "Ti1"}, {"O1", "O1"}},
         " => Symmetry built from the operators of the file: the symbol I 41/a m d gives another group"},
        {"magnesite_rhombohedral.cif", "magnesite", {{"Mg1", "O1"}, {"C1", "O1"}, {"O1", "O1"}},
         " => Rhombohedral axes of R -3 c (R -3 c:r), as the cell has a = b = c and alpha = beta = gamma"},
    };
    const auto refs = bremtok_test::cif_symmetry::References();
    const auto element = [](const std::string& label) { return label.substr(0, label.find_first_of("0123456789")); };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        ASSERT_EQ(refs.count(c.structure), 1u);
        const auto& reference = refs.at(c.structure).distances;
        const std::string file = c.file;
        bremtok_test::Work_Dir dir("linkval_cif_symmetry_" + file.substr(0, 4));
        Write_File(file, Structure_Fixture(file));
        const auto p = linkval_test::Run_Linkval({file});
        // The files give no charges: the bond-valence sums cannot be made (status 1), the
        // distances are listed all the same.
        ASSERT_EQ(p.status, 1) << p.out;
        const std::string code = file.substr(0, file.size() - 4);
        const std::vector<std::string> listing = Lines_Of(Read_File(code + ".bvs"));
        EXPECT_EQ(std::count(listing.begin(), listing.end(), std::string(c.note)), 1);
        const auto listed = Shortest_Listed(code);
        for (const auto& pair : c.contacts) {
            SCOPED_TRACE(pair.first + "-" + pair.second);
            std::string a = element(pair.first), b = element(pair.second);
            if (b < a) std::swap(a, b);
            ASSERT_EQ(reference.count({a, b}), 1u);
            ASSERT_EQ(listed.count(pair), 1u);
            EXPECT_NEAR(listed.at(pair), reference.at({a, b}), 2e-4);
        }
    }
}

}  // namespace

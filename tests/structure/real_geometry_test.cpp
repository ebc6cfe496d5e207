// Geometry on real structures (real_geometry.txt of scripts/make_real_geometry_fixtures.py):
// every routine that lists contacts finds every contact cctbx finds, images that operators
// carry cells away and groups with the inversion off the origin included; distance deviations
// through the operators; groups without operators refused; Z-matrix round trips of the
// molecules of real files.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "common/capture.h"
#include "common/fixture_lines.h"
#include "halvane/base/units.h"
#include "halvane/crystal/cell_atoms.h"
#include "halvane/structure/cell_distances.h"
#include "halvane/structure/coordination.h"
#include "halvane/structure/distance_angle_listing.h"
#include "halvane/structure/distance_restraints.h"
#include "halvane/structure/molecule_conversions.h"
#include "halvane/structure/structure_file_dispatch.h"
#include "halvane/structure/structure_file_state.h"
#include "halvane/symmetry/symmetry_utilities.h"
#include "molecule_fixtures.h"
#include "structure_fixtures.h"

using namespace halvane;
using namespace halvane::geometry;
using math3d::Vec3_SP;
using structure_fixture::Atom;
using structure_fixture::Atoms;
using structure_fixture::Cell;

namespace {

// One reference contact from a fixture row. The atom numbers count from 1 in the order of the atom
// rows, as in the coordination table, so the C++ vectors are indexed with i - 1 and k - 1. Where a
// fixture gives no position, x and sxyz keep their zeros.
struct Contact {
    int i = 0, k = 0;
    double d = 0;
    std::array<double, 3> x{};
    double sd = 0, sxyz = 0;
};

// One fixture record, gathered row by row. The order of the atoms matters, because the contacts
// refer to them by number.
struct Real_Structure {
    std::string name, hall;
    std::array<float, 6> cell{};
    Vec3_SP lengths_std{}, angles_std{};
    float dmax = 0;
    atoms::Atom_List_Type atoms;
    std::vector<Contact> contacts;
};

// Works as a small state machine over keyed rows: STRUCTURE starts a record, the rows after it
// fill s and list, and END stores a copy. A record without its END row is never returned.
std::vector<Real_Structure> Read_Real_Structures()
{
    std::vector<Real_Structure> out;
    Real_Structure s;
    std::vector<atoms::Atom_Type> list;
    for (const std::string& line : bremtok_test::Fixture_Lines("real_geometry.txt")) {
        std::istringstream in(line);
        std::string key;
        in >> key;
        if (key == "STRUCTURE") {
            // Both the record and the separate atom list start afresh; otherwise contacts or atoms
            // of the previous structure would be carried into this one.
            s = Real_Structure{};
            list.clear();
            in >> s.name;
        } else if (key == "HALL") {
            // A Hall symbol contains blanks, so the rest of the line is taken whole after the
            // leading white space; a plain extraction would stop at the first blank.
            std::getline(in >> std::ws, s.hall);
        } else if (key == "CELL") {
            for (float& v : s.cell) in >> v;
        } else if (key == "CELLSTD") {
            for (float& v : s.lengths_std) in >> v;
            for (float& v : s.angles_std) in >> v;
        } else if (key == "DMAX") {
            in >> s.dmax;
        } else if (key == "ATOM") {
            std::string label;
            Vec3_SP x{}, sx{};
            in >> label >> x[0] >> x[1] >> x[2] >> sx[0] >> sx[1] >> sx[2];
            list.push_back(Atom(label, x, sx));
        } else if (key == "PAIR") {
            Contact c;
            in >> c.i >> c.k >> c.d >> c.x[0] >> c.x[1] >> c.x[2] >> c.sd >> c.sxyz;
            s.contacts.push_back(c);
        } else if (key == "END") {
            // The atom list is built only here, when all atom rows of the record have been
            // collected.
            s.atoms = Atoms(list);
            out.push_back(s);
        }
        // A row with too few fields or a malformed number is reported with its text, and reading
        // goes on. Reaching the end of the line while reading the last field is no failure, since
        // that sets only eofbit.
        EXPECT_FALSE(in.fail()) << line;
    }
    return bremtok_test::Expect_Cases(out, 4, "real_geometry.txt");
}

// The name must be among the structures, since the result of the search is dereferenced directly.
// The reference points into the caller's vector and lives only as long as that does.
const Real_Structure& Find(const std::vector<Real_Structure>& all, const std::string& name)
{
    return *std::find_if(all.begin(), all.end(), [&](const Real_Structure& s) { return s.name == name; });
}

// What a routine reports of one contact: the central and neighbour atoms, the distance and,
// where the routine gives it, the image position.
struct Found {
    int i = 0, k = 0;
    double d = 0;
    // While this is false, x means nothing and a contact is recognised by its atoms and distance
    // alone.
    bool has_x = false;
    Vec3_SP x{};
};

// The capture and the routine that writes must be given this same unit, or the captured text stays
// empty.
constexpr int Listing_Unit = 78;

std::vector<std::string> Lines_Of(bremtok_test::Unit_Capture& out) { return bremtok_test::Split(out.text(), '\n'); }

// The table's slots as contacts, positions through the stored operators where there are.
std::vector<Found> From_Table(const symmetry::Space_Group_Type& g, const atoms::Atom_List_Type& a, bool with_ops)
{
    std::vector<Found> out;
    // The table is global and holds the result of the latest search, so it has to be read before
    // another routine runs.
    const Coordination_Info_Type& c = Coordination_Info;
    for (int i = 1; i <= c.Atom_Count; ++i)
        for (int s = 1; s <= c.Coordination_Number(i); ++s) {
            // Slots and atoms count from 1, and the slot comes before the atom in the index order.
            Found f{i, c.Coord_Atom(s, i), c.Coord_Distance(s, i)};
            if (with_ops) {
                // The table stores operator and atom numbers from 1, hence the two subtractions.
                // The image is the operator applied to the listed atom plus the stored cell
                // translation: -x,-y,-z with translation (1,1,2) gives -x+1,-y+1,-z+2.
                const Vec3_SP y = symmetry::Apply_Symmetry_Operator(g.Ops[static_cast<std::size_t>(c.Coord_Operator(s, i) - 1)],
                                                                    a.Atoms[static_cast<std::size_t>(f.k - 1)].X);
                for (int l = 0; l < 3; ++l) f.x[l] = y[l] + c.Coord_Translation(l + 1, s, i);
                f.has_x = true;
            }
            out.push_back(f);
        }
    return out;
}

using Routine = std::function<std::vector<Found>(const Real_Structure&, const cells::Cell_Type&,
                                                 const symmetry::Space_Group_Type&)>;

// The name is more than a label for traces: the test of groups without operators picks out P1_dist
// by it, so the two must change together.
struct Named_Routine {
    std::string name;
    Routine run;
};

// Wraps routines of different signatures and outputs into one form, so that a test can run them
// all in one loop. The wrappers do not look at Geometry_Error; clearing it before a run and
// testing it afterwards is left to the caller.
std::vector<Named_Routine> Routines()
{
    return {
        {"Set_Coordination_List",
         [](const Real_Structure& s, const cells::Cell_Type& cell, const symmetry::Space_Group_Type& g) {
             int m = 0;
             // The allocation has to precede the search, which takes the m obtained here as its
             // bound on the slots.
             Allocate_Coordination_Info(s.atoms, g.Multiplicity, s.dmax, m);
             Set_Coordination_List(m, s.dmax, cell, g, s.atoms);
             return From_Table(g, s.atoms, true);
         }},
        {"Update_Coordination_Atom",
         [](const Real_Structure& s, const cells::Cell_Type& cell, const symmetry::Space_Group_Type& g) {
             int m = 0;
             Allocate_Coordination_Info(s.atoms, g.Multiplicity, s.dmax, m);
             // Each call treats one central atom, so the loop over all atoms is needed before the
             // table can be compared as a whole.
             for (int i = 1; i <= s.atoms.Num_Atoms; ++i) Update_Coordination_Atom(i, m, s.dmax, cell, g, s.atoms);
             return From_Table(g, s.atoms, true);
         }},
        {"List_Distances_Angles",
         [](const Real_Structure& s, const cells::Cell_Type& cell, const symmetry::Space_Group_Type& g) {
             List_Distances_Angles(s.dmax, 0.0f, cell, g, s.atoms);
             // No positions are asked for here, so images at equal distances are told apart only
             // by their number.
             return From_Table(g, s.atoms, false);
         }},
        {"List_Distances_Restraints",
         [](const Real_Structure& s, const cells::Cell_Type& cell, const symmetry::Space_Group_Type& g) {
             List_Distances_Restraints(s.dmax, 0.0f, cell, g, s.atoms);
             return From_Table(g, s.atoms, true);
         }},
        {"List_Distances_Symmetry",
         [](const Real_Structure& s, const cells::Cell_Type& cell, const symmetry::Space_Group_Type& g) {
             // The capture must exist before the routine writes its listing, because the contacts
             // are read back from the text and not from the table.
             bremtok_test::Unit_Capture out(Listing_Unit);
             List_Distances_Symmetry(Listing_Unit, s.dmax, cell, g, s.atoms);
             std::vector<Found> found;
             for (const std::string& line : Lines_Of(out)) {
                 // Contact rows are recognised by their shape: 89 characters with "):" at offset
                 // 30. The length is that of the last coordinate field, 81 + 8, so headings and
                 // other lines drop out.
                 if (line.size() != 89 || line.substr(30, 2) != "):") continue;
                 // Fields are cut at fixed offsets instead of being split at blanks, as
                 // neighbouring numbers may touch when they fill their widths.
                 Found f{std::stoi(line.substr(1, 4)), std::stoi(line.substr(5, 4)), std::stod(line.substr(32, 10))};
                 f.x = {std::stof(line.substr(65, 8)), std::stof(line.substr(73, 8)), std::stof(line.substr(81, 8))};
                 f.has_x = true;
                 found.push_back(f);
             }
             return found;
         }},
        {"P1_dist",
         [](const Real_Structure& s, const cells::Cell_Type& cell, const symmetry::Space_Group_Type& g) {
             // The whole cell (these groups are primitive); the record that keeps an atom's own
             // label stands for it.
             atoms::Atom_List_Type whole;
             atoms::Expand_Atom_List_To_Cell(g, s.atoms, whole, false);
             atoms::Cell_Atom_Neighbours_Type c;
             atoms::Allocate_Cell_Atom_Neighbours(whole.Num_Atoms, 1, s.dmax, c);
             c.Num_Atoms = whole.Num_Atoms;
             // For each atom of the whole cell, the number from 1 of the listed atom whose label
             // it bears, or 0 for a copy generated by symmetry.
             std::vector<int> asym(static_cast<std::size_t>(whole.Num_Atoms), 0);
             for (int n = 0; n < whole.Num_Atoms; ++n) {
                 c.Names[static_cast<std::size_t>(n)] = whole.Atoms[static_cast<std::size_t>(n)].Label.str();
                 c.Coords[static_cast<std::size_t>(n)] = whole.Atoms[static_cast<std::size_t>(n)].X;
                 for (int a = 0; a < s.atoms.Num_Atoms; ++a)
                     if (whole.Atoms[static_cast<std::size_t>(n)].Label == s.atoms.Atoms[static_cast<std::size_t>(a)].Label)
                         asym[static_cast<std::size_t>(n)] = a + 1;
             }
             P1_dist(s.dmax, cell, g, c);
             std::vector<Found> found;
             for (int n = 0; n < c.Num_Atoms; ++n) {
                 // Generated copies are passed over as central atoms. The reference lists contacts
                 // around the listed atoms only, and the copies would repeat them.
                 if (asym[static_cast<std::size_t>(n)] == 0) continue;
                 for (int q = 0; q < c.Num_Neighbours[static_cast<std::size_t>(n)]; ++q) {
                     // The neighbours of all atoms lie in one flat array, Max_Neighbours slots to
                     // an atom. With 10 slots each, neighbour q = 3 of atom n = 2 is at 2 * 10 + 3
                     // = 23.
                     const std::size_t slot = static_cast<std::size_t>(n) * static_cast<std::size_t>(c.Max_Neighbours) +
                                              static_cast<std::size_t>(q);
                     const std::string name(c.Names[static_cast<std::size_t>(c.Neighbour_Index[slot] - 1)].trimmed());
                     // Stays 0 if no label fits; such a contact matches no reference pair and
                     // shows up as a missed one.
                     int k = 0;
                     for (int a = 0; a < s.atoms.Num_Atoms; ++a) {
                         const std::string label(s.atoms.Atoms[static_cast<std::size_t>(a)].Label.trimmed());
                         // A generated copy carries its parent's label followed by an underscore.
                         // Asking for the underscore keeps O1 from claiming O10_2, which a bare
                         // prefix test would allow.
                         if (name == label || name.rfind(label + "_", 0) == 0) k = a + 1;
                     }
                     // The members left out keep their defaults, so has_x is false and the
                     // position is not compared.
                     found.push_back({asym[static_cast<std::size_t>(n)], k, c.Neighbour_Distance[slot]});
                 }
             }
             return found;
         }},
    };
}

// Compares fractional coordinates one by one, each within 2e-4.
bool Same_Site(const std::array<double, 3>& a, const Vec3_SP& b, bool modulo_cell)
{
    for (int l = 0; l < 3; ++l) {
        double t = a[l] - b[l];
        // Drops whole cell translations: 0.9999 against -0.0001 differs by 1 and becomes 0. With
        // modulo_cell false the two count as different images, which is what a check of the stored
        // translations needs.
        if (modulo_cell) t -= std::round(t);
        if (std::fabs(t) > 2e-4) return false;
    }
    return true;
}

}  // namespace

// Pairs reference and reported contacts one to one for each structure and routine. The search
// through the references catches missed contacts, and the final comparison of the counts catches
// surplus or repeated ones.
TEST(RealGeometry, EveryRoutineFindsEveryContact)
{
    const auto all = Read_Real_Structures();
    for (const Real_Structure& s : all) {
        const auto g = bremtok_test::Group_From_Hall(s.hall);
        const cells::Cell_Type cell = Cell(s.cell);
        for (const Named_Routine& r : Routines()) {
            SCOPED_TRACE(s.name + " " + r.name);
            // The error flag is global, so one left from an earlier run would be blamed on this
            // routine.
            Clear_Geometry_Error();
            const std::vector<Found> found = r.run(s, cell, g);
            ASSERT_FALSE(Geometry_Error) << Geometry_Error_Text.trimmed();
            // Each reference contact once: by image position where the routine gives it (the
            // whole cell's P1_dist gives its own positions, so the atoms and distance decide).
            std::vector<bool> used(found.size(), false);
            for (const Contact& c : s.contacts) {
                int match = -1;
                // Takes the first unused contact that fits. The distance tolerance is 6e-5 up to 3
                // A, which covers the 5e-5 lost by rounding to four decimals, and 2e-5 of the
                // distance beyond that.
                for (std::size_t n = 0; n < found.size() && match < 0; ++n) {
                    const Found& f = found[n];
                    // Listings show four decimals.
                    if (used[n] || f.i != c.i || f.k != c.k || std::fabs(f.d - c.d) > std::max(2e-5 * c.d, 6e-5)) continue;
                    if (f.has_x && !Same_Site(c.x, f.x, false)) continue;
                    match = static_cast<int>(n);
                }
                if (match < 0) {
                    ADD_FAILURE() << "missed " << c.i << "-" << c.k << " at " << c.d << " image " << c.x[0] << " "
                                  << c.x[1] << " " << c.x[2];
                    // Goes on to the next reference contact, so that one run reports all that are
                    // missed.
                    continue;
                }
                used[static_cast<std::size_t>(match)] = true;
            }
            // Since no reported contact is used twice, equal counts together with no misses mean
            // that nothing extra was listed.
            EXPECT_EQ(found.size(), s.contacts.size());
        }
    }
}

TEST(RealGeometry, TheCasesThatWereLost)
{
    const auto all = Read_Real_Structures();
    // The Si-O1 bond of 1.61 A whose image is -x+1,-y+1,-z+2 of the O1 written.
    const Real_Structure& fo = Find(all, "forsterite");
    const auto pbnm = bremtok_test::Group_From_Hall(fo.hall);
    int m = 0;
    Allocate_Coordination_Info(fo.atoms, pbnm.Multiplicity, fo.dmax, m);
    Set_Coordination_List(m, fo.dmax, Cell(fo.cell), pbnm, fo.atoms);
    ASSERT_FALSE(Geometry_Error);
    int bonds = 0;
    for (int s = 1; s <= Coordination_Info.Coordination_Number(3); ++s) {
        // Atom 3 is the Si and atom 4 the O1, by their order in the fixture. The limit of 1.7 A
        // leaves the bond and drops longer contacts of the same pair.
        if (Coordination_Info.Coord_Atom(s, 3) != 4 || Coordination_Info.Coord_Distance(s, 3) > 1.7f) continue;
        ++bonds;
        EXPECT_NEAR(Coordination_Info.Coord_Distance(s, 3), 1.614, 1e-3);
        // O1 lies on the mirror: -x,-y,z+1/2 two cells down gives the same image.
        const std::string op(pbnm.Op_Symbols[static_cast<std::size_t>(Coordination_Info.Coord_Operator(s, 3) - 1)].trimmed());
        EXPECT_TRUE(op == "-x,-y,-z" || op == "-x,-y,z+1/2") << op;
        // Either operator above may have been stored, so the sign is left open; the translation of
        // two cells along the third axis is what must be there.
        EXPECT_EQ(std::fabs(Coordination_Info.Coord_Translation(3, s, 3)), 2.0f);
    }
    EXPECT_EQ(bonds, 1);

    // Ag2O with its inversion centre off the origin: both Ag-O bonds of 2.044 A, through the
    // operators combined with the inversion, which the listing shows.
    const Real_Structure& ag = Find(all, "Ag2O");
    const auto pn3m = bremtok_test::Group_From_Hall(ag.hall);
    // Secures the premise of what follows: the case under test and its heading in the listing
    // belong to this kind of centring.
    ASSERT_EQ(pn3m.Centring_Kind, 0);
    bremtok_test::Unit_Capture out(Listing_Unit);
    List_Distances_Angles(ag.dmax, 0.0f, Cell(ag.cell), pn3m, ag.atoms, Listing_Unit);
    ASSERT_FALSE(Geometry_Error);
    // Counts the O (atom 1) around the Ag (atom 2); each comparison adds 0 or 1.
    int ag_o = 0;
    for (int s = 1; s <= Coordination_Info.Coordination_Number(2); ++s)
        ag_o += Coordination_Info.Coord_Atom(s, 2) == 1 && std::fabs(Coordination_Info.Coord_Distance(s, 2) - 2.0438f) < 1e-3f;
    EXPECT_EQ(ag_o, 2);
    const auto lines = Lines_Of(out);
    // Stops the test before lines[1] is read from a listing that is too short.
    ASSERT_GT(lines.size(), 2u);
    EXPECT_EQ(lines[1], " => Symmetry operators combined with inversion centre:");
}

// Compares the deviation in each slot of the table with the reference for the same image. The two
// counters at the end make sure that the fixture really contains the harder kinds of contact.
TEST(RealGeometry, DistanceSigmasThroughTheOperators)
{
    int self_images = 0, rotated = 0;
    for (const Real_Structure& s : Read_Real_Structures()) {
        SCOPED_TRACE(s.name);
        const auto g = bremtok_test::Group_From_Hall(s.hall);
        // The reference deviation is one value per contact, so both choices of frame have to
        // reproduce it.
        for (const std::string frame : {"A", "C"}) {
            const cells::Cell_Type cell = Cell(s.cell, frame, s.lengths_std, s.angles_std);
            List_Distances_Restraints(s.dmax, 0.0f, cell, g, s.atoms);
            ASSERT_FALSE(Geometry_Error) << Geometry_Error_Text.trimmed();
            for (const Found& f : From_Table(g, s.atoms, true)) {
                const auto c = std::find_if(s.contacts.begin(), s.contacts.end(), [&](const Contact& r) {
                    return r.i == f.i && r.k == f.k && Same_Site(r.x, f.x, false);
                });
                ASSERT_NE(c, s.contacts.end());
                // From_Table does not pass on the slot number, so it is looked up again by
                // neighbour and distance. Exact equality works because the distance was only
                // widened to double; of several equal slots the last is taken.
                int slot = 0;
                for (int n = 1; n <= Coordination_Info.Coordination_Number(f.i); ++n)
                    if (Coordination_Info.Coord_Distance(n, f.i) == static_cast<float>(f.d) && Coordination_Info.Coord_Atom(n, f.i) == f.k)
                        slot = n;
                const float got = Coordination_Info.Coord_Distance_Sigma(slot, f.i);
                // The small absolute term gives room where the reference deviation is zero. For
                // 0.005 the relative term allows 1e-6.
                EXPECT_NEAR(got, c->sd, 2e-4 * c->sd + 1e-8) << f.i << "-" << f.k << " at " << f.d;
                self_images += f.i == f.k && c->sxyz > 0.0;
                const auto& rot = g.Ops[static_cast<std::size_t>(Coordination_Info.Coord_Operator(slot, f.i) - 1)].Rot;
                // A first diagonal element other than 1 shows that the operator changes the x
                // axis. This counts a part of the rotations only: x,-y,-z has 1 there and is left
                // out.
                rotated += f.i != f.k && c->sxyz > 0.0 && rot[0][0] != 1;
            }
        }
    }
    // An atom against its own images and against images rotated away from its axes.
    EXPECT_GT(self_images, 10);
    EXPECT_GT(rotated, 10);
}

TEST(RealGeometry, DistanceSigmasUnderTheSiteConstraints)
{
    // Corundum on hexagonal and on rhombohedral axes (scripts/make_distance_sigma_fixture.py):
    // Al on x,x,x and O on 1/4,y,1/2-y tie coordinates on the second; every image of a contact
    // gets cctbx's site-constrained deviation, the same in both settings.
    struct Setting {
        std::string name, cif;
        std::vector<Contact> pairs;
    };
    std::vector<Setting> settings;
    for (const std::string& line : bremtok_test::Fixture_Lines("corundum_distance_sigmas.txt")) {
        std::istringstream in(line);
        std::string key;
        in >> key;
        if (key == "SETTING") {
            // The rows that follow belong to the setting opened last, which is reached through
            // back().
            settings.emplace_back();
            in >> settings.back().name >> settings.back().cif;
        } else {
            ASSERT_EQ(key, "PAIR");
            // A PAIR row before the first SETTING row must stop the test here, since back() on an
            // empty vector is undefined.
            ASSERT_FALSE(settings.empty());
            Contact c;
            in >> c.i >> c.k >> c.d >> c.sd;
            settings.back().pairs.push_back(c);
        }
        ASSERT_FALSE(in.fail()) << line;
    }
    ASSERT_EQ(settings.size(), 2u);
    for (const Setting& st : settings) {
        SCOPED_TRACE(st.name);
        cells::Cell_Type cell;
        symmetry::Space_Group_Type g;
        atoms::Atom_List_Type a;
        structure_files::Read_Structure_File(bremtok_test::Fixture_Path(st.cif), cell, g, a, "CIF");
        ASSERT_FALSE(structure_files::Structure_File_Error) << structure_files::Structure_File_Message.str();
        // The loops below run over exactly two atoms.
        ASSERT_EQ(a.Num_Atoms, 2);
        List_Distances_Restraints(3.0f, 0.0f, cell, g, a);
        ASSERT_FALSE(Geometry_Error) << Geometry_Error_Text.trimmed();
        const Coordination_Info_Type& c = Coordination_Info;
        int checked = 0;
        for (int i = 1; i <= 2; ++i) {
            // The limit of 3 A in the call has to agree with the range covered by the fixture, or
            // these counts differ.
            EXPECT_EQ(c.Coordination_Number(i),
                      std::count_if(st.pairs.begin(), st.pairs.end(), [&](const Contact& p) { return p.i == i; }));
            for (int n = 1; n <= c.Coordination_Number(i); ++n) {
                // One reference row may serve several slots, as equivalent images share atoms and
                // distance. The lookup therefore cannot reveal a missing image; the comparison of
                // counts does that.
                const auto ref = std::find_if(st.pairs.begin(), st.pairs.end(), [&](const Contact& p) {
                    return p.i == i && p.k == c.Coord_Atom(n, i) && std::fabs(p.d - c.Coord_Distance(n, i)) < 1e-4;
                });
                ASSERT_NE(ref, st.pairs.end()) << i << " " << c.Coord_Distance(n, i);
                EXPECT_NEAR(c.Coord_Distance_Sigma(n, i), ref->sd, 2e-4 * ref->sd)
                    << i << "-" << ref->k << " at " << ref->d << " through operator " << c.Coord_Operator(n, i);
                ++checked;
            }
        }
        // Also catches reference rows whose central atom is neither 1 nor 2, which the loop never
        // visits.
        EXPECT_EQ(checked, static_cast<int>(st.pairs.size()));
    }
}

TEST(RealGeometry, AGroupWithoutOperatorsIsRefused)
{
    // As a structure read without operators leaves it: every search says so.
    const auto all = Read_Real_Structures();
    const Real_Structure& s = Find(all, "CaTiO3");
    const cells::Cell_Type cell = Cell(s.cell);
    symmetry::Space_Group_Type none;
    // Complements the default-constructed group: a properly built P 1 in which just the two counts
    // are zeroed, so that a search has to heed the counts.
    symmetry::Space_Group_Type no_ops = bremtok_test::Group("P 1");
    no_ops.Num_Reduced_Ops = 0;
    no_ops.Multiplicity = 0;
    for (const symmetry::Space_Group_Type& g : {none, no_ops}) {
        for (const Named_Routine& r : Routines()) {
            // This wrapper expands the cell through the group before it searches, so P1_dist is
            // called directly below on a table of one atom.
            if (r.name == "P1_dist") continue;
            SCOPED_TRACE(r.name);
            Clear_Geometry_Error();
            const std::vector<Found> found = r.run(s, cell, g);
            // The wrappers read the table even after a refusal, so this also demands that no
            // contacts of an earlier search are left in it.
            EXPECT_TRUE(found.empty());
            EXPECT_TRUE(Geometry_Error);
            EXPECT_EQ(Geometry_Error_Text.trimmed(), " => Neighbour search: the space group holds no symmetry operators");
        }
        atoms::Cell_Atom_Neighbours_Type c;
        atoms::Allocate_Cell_Atom_Neighbours(1, 8, 3.0f, c);
        c.Num_Atoms = 1;
        P1_dist(3.0f, cell, g, c);
        EXPECT_TRUE(Geometry_Error);
    }
}

// Cartesian -> Z-matrix -> Cartesian on the molecules of real files, through a molecule placed
// in the crystal so that every atom keeps its position: planar rings put many torsions next to
// 0 and 180 degrees. (Where the connectivity takes references at a nearly straight angle, as
// in cu3182sup1.cif, single precision cannot keep 1e-5 A whatever the placement.)
TEST(RealGeometry, ZmatrixRoundTripsOfRealMolecules)
{
    int near_planar = 0;
    for (const std::string file : {"thpp.cif", "sucrose_p1.res", "Cod_4115344.cif", "Cod_2100513.cif"}) {
        SCOPED_TRACE(file);
        cells::Cell_Type cell;
        symmetry::Space_Group_Type spg;
        atoms::Atom_List_Type list;
        structure_files::Read_Structure_File(bremtok_test::Fixture_Path(file), cell, spg, list,
                                             file.find(".cif") != std::string::npos ? "CIF" : "SHX");
        ASSERT_FALSE(structure_files::Structure_File_Error) << structure_files::Structure_File_Message.str();
        // Of a disordered site (thpp's N3 and C3 share one) the first atom only.
        std::vector<molecule_fixture::Atom_Row> rows;
        for (int k = 0; k < list.Num_Atoms; ++k) {
            const atoms::Atom_Type& a = list.Atoms[static_cast<std::size_t>(k)];
            bool shared = false;
            for (const auto& r : rows) {
                Vec3_SP d{};
                for (int l = 0; l < 3; ++l) d[l] = a.X[l] - r.x[l];
                // The difference is turned into Cartesian components before it is measured, so the
                // limit 0.25 is a squared length: atoms closer than 0.5 A count as one site. At
                // 0.4 A the square is 0.16 and the atom is dropped; at 0.6 A it is 0.36 and the
                // atom stays.
                const Vec3_SP e = math3d::Matrix_Times_Vector_SP(cell.Cr_Orth_cel, d);
                shared = shared || e[0] * e[0] + e[1] * e[1] + e[2] * e[2] < 0.25f;
            }
            // Only atoms already kept are compared, so the first of a shared site wins and file
            // order decides.
            if (!shared) rows.push_back({a.Label.str(), a.Chem_Symbol.str(), a.X});
        }
        const int n = static_cast<int>(rows.size());
        molecules::Molecule_Type f = molecule_fixture::Molecule(rows, "F");
        f.In_Crystal = true;
        // The first atom serves as the centre of the placement.
        f.Centre = rows[0].x;
        f.Orient_Kind = "P";
        molecules::Molecule_Type z, back;
        molecules::Clear_Molecule_Error();
        // The results go to separate molecules, so f is still unchanged and the way back starts
        // from z alone.
        molecules::Fractional_to_Zmatrix(f, cell, &z);
        ASSERT_FALSE(molecules::Err_Molecule) << molecules::Err_Molecule_Mess.trimmed();
        molecules::Zmatrix_to_Fractional(z, cell, &back);
        ASSERT_FALSE(molecules::Err_Molecule) << molecules::Err_Molecule_Mess.trimmed();
        // Must hold before the loop, which indexes both molecules up to n.
        ASSERT_EQ(back.N_Atoms, n);
        // The connectivity may have reordered the atoms: each is found by its label.
        for (int k = 0; k < n; ++k) {
            const auto ks = static_cast<std::size_t>(k);
            const Vec3_SP& t = z.Coords[ks];
            // The third internal coordinate is the torsion in degrees, which has its full set of
            // reference atoms only from the fourth atom on. Taking the absolute value first joins
            // both ends of the range: -178 gives |178 - 180| = 2 and is counted, while 170 is not.
            near_planar += k >= 3 && (std::fabs(t[2]) < 5.0f || std::fabs(std::fabs(t[2]) - 180.0f) < 5.0f);
            // Labels have to be unique within a molecule, since the first row that fits is taken.
            const auto row = std::find_if(rows.begin(), rows.end(), [&](const auto& r) { return back.Atom_Label[ks] == r.label; });
            ASSERT_NE(row, rows.end());
            Vec3_SP d{};
            for (int l = 0; l < 3; ++l) d[l] = back.Coords[ks][l] - row->x[l];
            // Converted to a length in A, so that the limit of 1e-5 means the same in each cell,
            // whatever its axes.
            const Vec3_SP e = math3d::Matrix_Times_Vector_SP(cell.Cr_Orth_cel, d);
            EXPECT_LT(std::sqrt(e[0] * e[0] + e[1] * e[1] + e[2] * e[2]), 1e-5) << row->label;
        }
    }
    // Guards the purpose of the test: without enough torsions near 0 or 180 degrees, the round
    // trips would say little about the planar case.
    EXPECT_GT(near_planar, 20);
}

// The distortion of the coordination polyhedra: the opposite-sign neighbours within the bond
// limit of every atom as vertices, their volume, centroid and the measures derived from them.
#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "halvane/base/fixed_text.h"
#include "halvane/base/format.h"
#include "halvane/base/math3d_state.h"
#include "halvane/base/polyhedra.h"
#include "halvane/base/units.h"
#include "halvane/base/value_sigma.h"
#include "halvane/base/vector3d.h"
#include "halvane/structure/coordination.h"
#include "halvane/structure/geometry_measures.h"
#include "halvane/symmetry/symmetry_utilities.h"
#include "tools/linkval/linkval_reports.h"

namespace bremtok::linkval {

namespace {

namespace io = halvane::io;
namespace text = halvane::text;
namespace m3 = halvane::math3d;
using m3::Vec3_SP;

// Volume factors of the ideal polyhedra of 4 to 12 vertices, in units of R^3.
constexpr std::array<float, 9> Ideal_Factor = {0.5132002f, 0.8660254f, 1.3333334f, 1.58509f, 1.81571f,
                                                2.0437f,    2.24f,      2.4f,       2.5362f};

// A charge of exactly zero counts as positive, so a neutral atom is grouped with the cations and
// takes only negatively charged neighbours as vertices.
float Sign(float charge) { return charge < 0.0f ? -1.0f : 1.0f; }

// Writes text into line from column col (1-based), over whatever is there.
void Place(std::string& line, std::size_t col, std::string_view s)
{
    // The line grows with blanks first, because replace throws when its start lies past the end of
    // the string. Placing 24 characters at column 10 needs a length of 9 + 24 = 33.
    if (line.size() < col - 1 + s.size()) line.resize(col - 1 + s.size(), ' ');
    line.replace(col - 1, s.size(), s);
}

std::string Three(std::string_view f, const Vec3_SP& v) { return io::Format(f, {v[0], v[1], v[2]}); }

}  // namespace

// Works from the shared Coordination_Info table, which has to be filled for this same atom list
// beforehand. Atoms are handled one by one: neighbours are filtered into Cartesian vertices and
// listed, then volume, centroid and the ratios follow. A geometry failure ends the report of that
// atom alone.
void Polyhedra_Distortion(const halvane::bond_valence::Bond_Valence_Config_Type& config,
                          const halvane::symmetry::Space_Group_Type& group, const halvane::cells::Cell_Type& cell,
                          int unit)
{
    // The smaller of the declared count and the real vector length bounds the atom indices used
    // below.
    const int n_atoms = std::min<int>(config.Num_Atoms, static_cast<int>(config.Atoms.size()));
    if (n_atoms < 1) return;
    const auto& ci = halvane::geometry::Coordination_Info;
    for (std::string_view l : {"", "  -----------------------------------------------",
                               "  ---- Distortion for Coordination Polyhedra ----",
                               "  -----------------------------------------------", " "})
        io::Write_Record(unit, l);
    // Species numbers are 1-based. One outside the radius table gives NAN, which makes the
    // distance test below fail, so pairs with an unknown radius are dropped instead of read out of
    // bounds.
    const auto species_radius = [&](int atom) {
        const int s = config.Atoms[static_cast<std::size_t>(atom - 1)].Ind[0];
        return s >= 1 && s <= static_cast<int>(config.Radius.size()) ? config.Radius[static_cast<std::size_t>(s - 1)]
                                                                      : NAN;
    };
    // Tolerance is a percentage: 20 gives 1.2, so radii adding up to 2.0 accept neighbours up to a
    // distance of 2.4.
    const float tol = 1.0f + config.Tolerance / 100.0f;
    const int covered = std::min(n_atoms, static_cast<int>(ci.Atom_Count));
    for (int i = 1; i <= covered; ++i) {
        const int m = ci.Coordination_Number(i);
        // This counts the table's entries before the sign and distance filters, so the
        // coordination number n printed later can be smaller than m.
        if (m < 3) continue;
        const auto& at = config.Atoms[static_cast<std::size_t>(i - 1)];
        const float sign = Sign(at.Charge);
        // Distances and volumes need Cartesian axes; the fractional position is kept for the
        // listing alone.
        const Vec3_SP p = m3::Matrix_Times_Vector_SP(cell.Cr_Orth_cel, at.X);
        io::Write_Record(unit, io::Format("(a,a,5x,3f10.4,5x,3f10.4)",
                                          {" Central Atom (Fract. & Cartesian Coord.): ", at.Label.trimmed(), at.X[0],
                                           at.X[1], at.X[2], p[0], p[1], p[2]}));
        io::Write_Record(unit, io::Format("(a,i3)", {" Atoms around for which distances are calculated: ", m}));
        io::Write_Record(unit, " Label         Fract. Coord.          Symm. Operator             Traslation         "
                               "            Ext. Coord.               Cartesian Coord.           Distance");
        // Sized by the neighbours: any number of them may pass the limit.
        std::vector<Vec3_SP> vertices;
        // m is the upper bound of what the filters can let through, so the vector does not
        // reallocate while it is filled.
        vertices.reserve(static_cast<std::size_t>(m));
        for (int j = 1; j <= m; ++j) {
            const int k = ci.Coord_Atom(j, i);
            const int o = ci.Coord_Operator(j, i);
            // Atom and operator numbers are 1-based, and an entry pointing outside either list is
            // passed over before it can be used as an index.
            if (k < 1 || k > n_atoms || o < 1 || o > static_cast<int>(group.Ops.size())) continue;
            const auto& nb = config.Atoms[static_cast<std::size_t>(k - 1)];
            if (Sign(nb.Charge) == sign) continue;
            const float d = ci.Coord_Distance(j, i);
            // The negated comparison matters: with a NAN radius d <= NAN is false, so the
            // neighbour is skipped. Written as d > limit it would be kept.
            if (!(d <= (species_radius(i) + species_radius(k)) * tol)) continue;
            const Vec3_SP t = {ci.Coord_Translation(1, j, i), ci.Coord_Translation(2, j, i), ci.Coord_Translation(3, j, i)};
            // The operator acts first and the lattice translation is added afterwards. With an
            // operator -x, a coordinate of 0.25 becomes -0.25, and a translation of 1 then brings
            // it to 0.75.
            const Vec3_SP s = halvane::symmetry::Apply_Symmetry_Operator(group.Ops[static_cast<std::size_t>(o - 1)], nb.X);
            const Vec3_SP e = {s[0] + t[0], s[1] + t[1], s[2] + t[2]};
            vertices.push_back(m3::Matrix_Times_Vector_SP(cell.Cr_Orth_cel, e));
            // Later fields write over earlier ones: six label and 19 operator characters show.
            std::string line = "   " + nb.Label.str();
            Place(line, 10, Three("(3f8.4)", nb.X));
            if (line.size() < 37) line.resize(37, ' ');
            const std::string op = o <= static_cast<int>(group.Op_Symbols.size())
                                       ? std::string(group.Op_Symbols[static_cast<std::size_t>(o - 1)].trimmed())
                                       : std::string();
            Place(line, 38, op);
            Place(line, 57, Three("(3f9.4)", t));
            if (line.size() < 89) line.resize(89, ' ');
            // From here the fields join without gaps: 24 characters fill columns 90 to 113, the
            // next 5 + 24 fill 114 to 142, and the distance starts at 143. A changed width means
            // moving the columns after it.
            Place(line, 90, Three("(3f8.4)", e));
            Place(line, 114, "     " + Three("(3f8.4)", vertices.back()));
            Place(line, 143, "     " + io::Format("(f10.4)", {d}));
            io::Write_Record(unit, line);
        }
        const int n = static_cast<int>(vertices.size());
        io::Write_Record(unit, io::Format("(a,i3)", {" Coordination number: ", n}));
        // The central atom p is passed along with the vertices, and the outcome has to be read
        // from Error_3D before another math3d call.
        const float v = m3::Get_Polyhedron_Volume(n, vertices, p);
        io::Write_Record(unit, io::Format("(a,f8.3)", {" Polyhedron volume: ", v}));
        // The centroid call clears the error pair: the volume's failure is kept apart.
        const bool volume_failed = m3::Error_3D;
        const std::string volume_message = m3::Error_3D_Message.str();
        Vec3_SP c{}, b{};
        m3::Get_Polyhedron_Centroid(n, vertices, c, b);
        // Either failure skips the derived measures, and the centroid's message wins when both
        // calls failed. The neighbour table and the volume line are already written by then.
        if (m3::Error_3D || volume_failed) {
            const std::string message = m3::Error_3D ? m3::Error_3D_Message.str() : volume_message;
            const std::string line = "         =>" + std::string(text::Trimmed(message));
            io::Write_Record(io::Console_Out, line);
            // Without this test the message would appear twice when the report itself goes to the
            // console.
            if (unit != io::Console_Out) io::Write_Record(unit, line);
            continue;
        }
        // Fractional copies serve the two printed coordinate lines; the distances below go on
        // using the Cartesian c.
        const Vec3_SP cf = m3::Matrix_Times_Vector_SP(cell.Orth_Cr_cel, c);
        const Vec3_SP bf = m3::Matrix_Times_Vector_SP(cell.Orth_Cr_cel, b);
        std::vector<float> r(static_cast<std::size_t>(n));
        float sum = 0.0f;
        // The distance is stored and added to the sum in one expression, so the mean and the
        // deviations below use the same values.
        for (std::size_t q = 0; q < r.size(); ++q) sum += r[q] = halvane::geometry::Distance_By_Coord_Type(c, vertices[q]);
        const float rm = sum / static_cast<float>(n);
        float ss = 0.0f;
        for (float x : r) ss += (x - rm) * (x - rm);
        // Sample deviation with n - 1: distances 1.9, 2.0 and 2.1 have the mean 2.0 and squares
        // adding up to 0.02, which gives sqrt(0.02 / 2) = 0.1.
        const float sd = std::sqrt(ss / static_cast<float>(n - 1));
        const float dc = halvane::geometry::Distance_By_Coord_Type(c, p);
        // The table starts at four vertices, hence n - 4: six vertices take 1.3333334, and a mean
        // distance of 2 gives 10.667. For other counts the real volume stands in, which makes the
        // discrepancy factor 0.
        const float vi = n >= 4 && n <= 12 ? Ideal_Factor[static_cast<std::size_t>(n - 4)] * rm * rm * rm : v;
        std::string rs(40, ' ');
        halvane::strings::Get_Value_Sigma_Text(rm, sd, rs);
        // With the atom on the centroid dc is 0, e is 1 and the volume eccentricity below is 0.
        // For rm = 2 and dc = 0.2, e is 0.9 and the eccentricity 1 - 0.729 = 0.271.
        const float e = (rm - dc) / rm;
        io::Write_Record(unit, io::Format("(a,3f10.4)", {" Centroid   coordinates: ", cf[0], cf[1], cf[2]}));
        io::Write_Record(unit, io::Format("(a,3f10.4)", {" Baricenter coordinates: ", bf[0], bf[1], bf[2]}));
        io::Write_Record(unit, " Average distance from Centroid: " + std::string(text::Trimmed(rs)));
        // The volume asphericity is three times the linear one, as a volume goes with the cube of
        // a length: rm = 2 and sd = 0.1 give 0.05 and 0.15, with sphericities of 0.95 and 0.85.
        const std::pair<std::string_view, float> results[] = {
            {" Distance of the central atom to Centroid: ", dc},
            {" Linear eccentricity: ", dc / rm},
            {" Linear  asphericity: ", sd / rm},
            {" Linear   sphericity: ", 1.0f - sd / rm},
            {" Volume of  coordination Polyhedron: ", v},
            {" Volume of the idealized Polyhedron: ", vi},
            {" Volume   discrepancy factor (v%)  : ", 100.0f * (vi - v) / vi},
            {" Volume eccentricity: ", 1.0f - e * e * e},
            {" Volume  asphericity: ", 3.0f * sd / rm},
            {" Volume   sphericity: ", 1.0f - 3.0f * sd / rm},
        };
        for (const auto& [label, value] : results) io::Write_Record(unit, io::Format("(a,f10.3)", {label, value}));
        io::Write_Record(unit, " ");
    }
}

}  // namespace bremtok::linkval

// The distance and angle listing with standard deviations and its restraint and CIF outputs.
#include "halvane/structure/distance_restraints.h"

#include <cmath>
#include <string>
#include <vector>

#include "halvane/base/format.h"
#include "halvane/base/fractions.h"
#include "halvane/base/trig.h"
#include "halvane/base/value_sigma.h"
#include "halvane/crystal/site_constraints.h"
#include "halvane/structure/geometry_measures.h"
#include "halvane/structure/neighbour_search.h"
#include "halvane/structure/restraint_outputs.h"

namespace halvane::geometry {

namespace {

using detail::Distance_Heading;
using detail::Empty_Lines;
using detail::Line;
using detail::Long_Dashes;
using detail::Short_Dashes;
using detail::Verdict;

// Searches the neighbours of each atom, computes each distance with its standard deviation, and
// sends the results to up to three outputs: a listing, a restraint file and a CIF. Accepted
// neighbours go into the module's table and also into a vector of slots, which keeps the rotation,
// coordinates and covariance that the angle loops need for the third side of each triangle. The
// table, the search plan and the symbol check come before the outputs are opened, and the frame
// derivatives must be set before the first distance. The restraint writer is closed only after the
// last atom.
constexpr std::string_view Neighbour_Format = "(a,3i4,a,a,a,a,a,a12,3F8.4,a,t85,a)";
// Lines P2 to P5 of a pair; the format is joined from three fragments once per call.
constexpr std::string_view Pair_Lines_Head = "(4x,'(',a,')-(',a,')-(',a,'):',a";
constexpr std::string_view Pair_Lines_Middle = "/4x,'(',a,')-(',a,')-(',a,'):',a";
constexpr std::string_view Pair_Lines_Tail = "/9x,'(',a,') :',3f9.5,'  (',a,') :',3f9.5)";


// The first six characters of a label, moved right by two blanks when one character is left
// and by one when two to five are.
std::string Display_Label(const atoms::Atom_Type& a)
{
    std::string s = a.Label.value.substr(0, 6);
    const std::size_t n = text::Len_Trim(s);
    if (n == 1) s = "  " + s;
    else if (n >= 2 && n <= 5) s = " " + s;
    // A label padded with blanks to six grows to seven or eight; the cut drops blanks only, as the
    // longest shifted label has five characters.
    return s.substr(0, 6);
}

std::string Value_Sigma(float v, float s)
{
    std::string t(20, ' ');
    strings::Get_Value_Sigma_Text(v, s, t);
    return t;
}

float Angle_Sigma(float a, float b, float c)
{
    // The terms are relative and combined as independent errors in radians: 0.003, 0.004 and 0
    // give 0.005, that is 0.286 degrees.
    return static_cast<float>(mathgen::Rad_To_Deg * std::sqrt(a * a + b * b + c * c));
}

// One accepted neighbour of the current central atom: atom k through operator op.
struct Slot {
    detail::Entry entry;
    int k = 0;
    // rot and cov point into group.Ops and the covariance vector, so neither may be resized while
    // slots are in use.
    const math3d::Mat3_I* rot = nullptr;
    Vec3_SP p{}, s{};
    const atoms::Position_Covariance* cov = nullptr;
    float d = 0, sd = 0;
};

// The distance of two images with its deviation, the coordinates' deviations tied as the
// atoms' sites tie them, so that every image of a contact gets one deviation.
void Contact_Distance(const cells::Cell_Type& cell, const Vec3_SP& x1, const Vec3_SP& x2, const math3d::Mat3_I& r1,
                      const math3d::Mat3_I& r2, const Vec3_SP& s1, const Vec3_SP& s2,
                      const atoms::Position_Covariance& c1, const atoms::Position_Covariance& c2, bool one_atom,
                      float& d, float& s)
{
    // Two plain sites pass three deviations per atom; if either site is not plain, both atoms go
    // through the full matrices. Frame_Derivatives is module state and must have been filled for
    // this cell.
    if (c1.Plain && c2.Plain) Image_Distance_With_Sigma(cell, Frame_Derivatives, x1, x2, r1, r2, s1, s2, one_atom, d, s);
    else Image_Distance_With_Covariance(cell, Frame_Derivatives, x1, x2, r1, r2, c1.C, c2.C, one_atom, d, s);
}

}  // namespace

void List_Distances_Restraints(float max_dist, float max_angle_dist, const cells::Cell_Type& cell,
                               const symmetry::Space_Group_Type& group, const atoms::Atom_List_Type& atom_list,
                               std::optional<int> list_unit, std::optional<int> restraint_unit,
                               std::optional<int> cif_unit, std::optional<std::string_view> restraint_file,
                               std::optional<float> max_restraint_dist, std::optional<float> min_restraint_angle)
{
    const bool listing = list_unit && *list_unit >= 1;
    const int lu = listing ? *list_unit : 0;
    const float restraint_limit = max_restraint_dist.value_or(max_dist);
    const float min_angle = min_restraint_angle.value_or(45.0f);
    Clear_Geometry_Error();
    int max_coordination = 0;
    Allocate_Coordination_Info(atom_list, group.Multiplicity, max_dist, max_coordination);
    if (Geometry_Error) return;
    detail::Search_Plan plan;
    if (!detail::Plan_Search(max_dist, cell, group, atom_list, detail::Operator_Scheme::Full_List, plan))
        return;
    if ((listing || cif_unit) && !detail::Symbols_Held(group, plan.num_ops)) return;
    // The derivatives follow the frame Cr_Orth_cel was built in: the distances are taken in it.
    cells::Get_Cartesian_Matrix_Derivatives(cell, Frame_Derivatives, cell.Frame_Letter.value);

    detail::Restraint_Writer restraints;
    if (restraint_unit &&
        !detail::Open_Restraints(restraints, *restraint_unit, restraint_file.value_or("HLVN_Restraints.tpcr"), group))
        return;
    detail::Cif_Writer cif;
    if (cif_unit) detail::Cif_Start(cif, *cif_unit, group);

    // The restraint and CIF outputs use the angles as well, so they are computed without a list
    // unit too.
    const bool angles = max_angle_dist > 0.001f;
    std::string pair_format;
    if (angles && listing) {
        pair_format = std::string(Pair_Lines_Head);
        // Taken twice, for the angles at the second and then the first neighbour; the joined
        // fragments consume 20 items per pair.
        pair_format += Pair_Lines_Middle;
        pair_format += Pair_Lines_Middle;
        pair_format += Pair_Lines_Tail;
    }

    Coordination_Info_Type& c = Coordination_Info;
    // The central atom stays in its listed position, so it enters Contact_Distance with the
    // identity.
    constexpr math3d::Mat3_I identity{{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}};
    // One entry per atom in list order, built once: index k - 1 serves atom k. The vector must be
    // complete before any slot takes a pointer into it.
    std::vector<atoms::Position_Covariance> covariances;
    for (const atoms::Atom_Type& a : atom_list.Atoms)
        covariances.push_back(atoms::Get_Position_Covariance(a.X, a.X_Std, group));
    detail::Position_Set found;
    std::vector<Slot> slots;
    std::string vector_text(40, ' ');
    for (int i = 1; i <= c.Atom_Count; ++i) {
        const atoms::Atom_Type& centre = atom_list.Atoms[static_cast<std::size_t>(i - 1)];
        const Vec3_SP& p0 = centre.X;
        const std::string li = Display_Label(centre);
        if (listing) {
            Empty_Lines(lu, 2);
            Line(lu, Long_Dashes);
            io::Write_Formatted(lu, "(a,f8.4,a,a,3f8.4)",
                                {"    Distances less than", max_dist, "  to atom: ", li, p0[0], p0[1], p0[2]});
            Line(lu, Long_Dashes);
            Empty_Lines(lu, 4);
            Line(lu, Distance_Heading);
            Empty_Lines(lu, 2);
        }
        c.Coordination_Number(i) = 0;
        slots.clear();
        int count = 0;
        const bool done = detail::Search_Around(plan, group, atom_list, p0, found,
                                                [&](int k, int j, const Vec3_SP& t, const Vec3_SP& p) {
            const atoms::Atom_Type& other = atom_list.Atoms[static_cast<std::size_t>(k - 1)];
            const math3d::Mat3_I& rot = group.Ops[static_cast<std::size_t>(j - 1)].Rot;
            float d = 0, s = 0;
            // Distance and deviation come together, before the range test; k == i tells that both
            // ends are images of one atom, whose coordinate errors are shared.
            Contact_Distance(cell, p0, p, identity, rot, centre.X_Std, other.X_Std,
                             covariances[static_cast<std::size_t>(i - 1)], covariances[static_cast<std::size_t>(k - 1)],
                             k == i, d, s);
            if (d > max_dist || d < 0.001f) return Verdict::Reject;
            if (++count > max_coordination) {
                Set_Geometry_Error(std::string(detail::Too_Many_Distances) + li);
                return Verdict::Stop;
            }
            c.Coord_Distance(count, i) = d;
            c.Coord_Distance_Sigma(count, i) = s;
            c.Coord_Atom(count, i) = k;
            c.Coord_Operator(count, i) = j;
            for (int l = 1; l <= 3; ++l) c.Coord_Translation(l, count, i) = t[static_cast<std::size_t>(l - 1)];
            Slot slot;
            slot.entry = {&other, Display_Label(other), j, t};
            slot.k = k;
            slot.rot = &rot;
            slot.p = p;
            slot.s = other.X_Std;
            slot.cov = &covariances[static_cast<std::size_t>(k - 1)];
            slot.d = d;
            slot.sd = s;
            slots.push_back(slot);
            if (listing) {
                strings::Get_Vector_Text_Denom9(t, vector_text);
                io::Write_Formatted(lu, Neighbour_Format,
                                    {" ", i, k, j, "  (", li, ")-(", slot.entry.display, "):", Value_Sigma(d, s), p[0],
                                     p[1], p[2], "  " + vector_text,
                                     group.Op_Symbols[static_cast<std::size_t>(j - 1)].trimmed()});
            }
            // With max_dist 3.5 and a limit of 2.5, a contact of 3.0 is listed and stored but
            // gives no distance restraint. A limit above max_dist adds nothing, as longer contacts
            // were rejected above.
            if (restraint_unit && d <= restraint_limit) detail::Distance_Restraint(restraints, centre, slot.entry, d, s);
            if (cif_unit) detail::Cif_Bond(cif, centre, slot.entry, d, s);
            return Verdict::Accept;
        });
        // After an overflow the count of this atom stays 0 and the restraint writer goes to
        // Abandon_Restraints, not to Close_Restraints.
        if (!done) {
            detail::Abandon_Restraints(restraints);
            return;
        }
        c.Coordination_Number(i) = count;
        if (!angles) continue;

        if (restraint_unit) detail::Angle_Heading(restraints, centre);
        if (listing) {
            Empty_Lines(lu, 2);
            Line(lu, Short_Dashes);
            io::Write_Formatted(lu, "(a,a,3f8.4)", {"   -  Angles around atom: ", li, p0[0], p0[1], p0[2]});
            Line(lu, Short_Dashes);
            Empty_Lines(lu, 1);
        }
        for (std::size_t j = 0; j < slots.size(); ++j) {
            const Slot& sj = slots[j];
            const float dij = sj.d, sij = sj.sd;
            if (dij < 0.001f || dij > max_angle_dist) continue;
            for (std::size_t k = j + 1; k < slots.size(); ++k) {
                const Slot& sk = slots[k];
                const float dik = sk.d, sik = sk.sd;
                if (dik < 0.001f || dik > max_angle_dist) continue;
                float djk = 0, sjk = 0;
                // The third side joins two images, so each end brings its own rotation, deviations
                // and covariance; two images of the same atom are flagged.
                Contact_Distance(cell, sk.p, sj.p, *sk.rot, *sj.rot, sk.s, sj.s, *sk.cov, *sj.cov, sk.k == sj.k, djk,
                                 sjk);
                // Two neighbours on practically the same spot span no triangle, and djk divides
                // below.
                if (djk < 0.0001f) continue;
                detail::Angle_Triple a;
                // Law of cosines with dij = 3, dik = 4, djk = 5: ang1 at the centre has cosine 0.5
                // * (0.75 + 1.3333 - 2.0833) = 0, so 90 degrees; ang2 at atom k has 0.8, so 36.87,
                // and ang3 at atom j takes the remaining 53.13.
                a.ang1 = mathgen::Acosd_SP(0.5f * (dij / dik + dik / dij - djk * djk / (dij * dik)));
                a.ang2 = mathgen::Acosd_SP(0.5f * (djk / dik + dik / djk - dij * dij / (djk * dik)));
                a.ang3 = 180.0f - a.ang1 - a.ang2;
                // The side opposite the angle enters scaled by its length over the product of the
                // arms, the arms with their relative deviations. In that triangle sjk = 0.006, sij
                // = 0.003 and sik = 0.004 give 0.0025, 0.001 and 0.001, about 0.165 degrees.
                a.sa1 = Angle_Sigma(sjk * djk / (dij * dik), sij / dij, sik / dik);
                a.sa2 = Angle_Sigma(sij * dij / (dik * djk), sjk / djk, sik / dik);
                a.sa3 = Angle_Sigma(dik * sik / (dij * djk), sij / dij, sjk / djk);
                const std::string& lj = sj.entry.display;
                const std::string& lk = sk.entry.display;
                if (listing) {
                    Empty_Lines(lu, 1);
                    // The printed numbers make the central atom 2: d12 is j to centre, d23 centre
                    // to k, d13 j to k.
                    io::Write_Formatted(lu, "(a,3a21)",
                                        {"     Atm-1   Atm-2   Atm-3           ", " d12 =" + Value_Sigma(dij, sij),
                                         "  d23 =" + Value_Sigma(dik, sik), "   d13 =" + Value_Sigma(djk, sjk)});
                    // In each line the vertex stands in the middle: li for ang1, lk for ang2, lj
                    // for ang3.
                    io::Write_Formatted(lu, pair_format,
                                        {lj, li, lk, Value_Sigma(a.ang1, a.sa1).substr(0, 12), li, lk, lj,
                                         Value_Sigma(a.ang2, a.sa2).substr(0, 12), li, lj, lk,
                                         Value_Sigma(a.ang3, a.sa3).substr(0, 12), lj, sj.p[0], sj.p[1], sj.p[2], lk,
                                         sk.p[0], sk.p[1], sk.p[2]});
                }
                // min_angle reaches only the restraint writer; the CIF writer is handed every
                // triple formed here.
                if (restraint_unit) detail::Angle_Restraints(restraints, centre, sj.entry, sk.entry, a, min_angle);
                if (cif_unit) detail::Cif_Angle(cif, li, sj.entry, sk.entry, a);
            }
        }
    }
    if (restraint_unit) detail::Close_Restraints(restraints);
    if (cif_unit) detail::Cif_Close(cif);
}

}  // namespace halvane::geometry

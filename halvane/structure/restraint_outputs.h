// The two optional outputs of the distance listing with standard deviations: restraint
// proposals (control-file lines and DFIX / AFIX keyword lines) and the CIF symmetry block with
// the bond and angle loops. Internal to the geometry module; List_Distances_Restraints calls
// these steps at fixed points of its search, so both outputs follow its order.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "halvane/base/math3d.h"
#include "halvane/crystal/atom_type.h"
#include "halvane/symmetry/spacegroup_type.h"

namespace halvane::geometry::detail {

using math3d::Vec3_SP;

// One neighbour entry of the central atom as the steps see it.
struct Entry {
    const atoms::Atom_Type* atom = nullptr;  // the neighbour atom
    std::string display;                     // its six-character display label
    int op = 0;                              // index in Ops
    Vec3_SP t{};                             // lattice translation
};

// The pair j < k of a central atom with its three angles (at the centre, at k, at j).
struct Angle_Triple {
    float ang1 = 0, ang2 = 0, ang3 = 0;
    float sa1 = 0, sa2 = 0, sa3 = 0;
};

struct Restraint_Writer {
    int unit = 0;
    std::vector<int> rotation_numbers;       // per operator, 1-based in use as [j - 1]
    std::vector<Vec3_SP> operator_shifts;    // Tr of each operator
    std::vector<std::string> distance_lines, dfix_lines, afix_lines;
};

struct Cif_Writer {
    int unit = 0;
    std::vector<std::string> bond_lines, angle_lines;
};

// Opens the file (replaced, through a temporary file renamed over it at the close), writes the
// heading and prepares the stores. A file that cannot be opened sets the error pair and gives
// false.
bool Open_Restraints(Restraint_Writer& w, int unit, std::string_view file_name,
                     const symmetry::Space_Group_Type& group);
void Distance_Restraint(Restraint_Writer& w, const atoms::Atom_Type& centre, const Entry& n, float d, float s);
void Angle_Heading(Restraint_Writer& w, const atoms::Atom_Type& centre);
void Angle_Restraints(Restraint_Writer& w, const atoms::Atom_Type& centre, const Entry& j, const Entry& k,
                      const Angle_Triple& a, float min_angle);
void Close_Restraints(Restraint_Writer& w);
// A failed search: the file is closed and what was written is dropped; an earlier file of
// that name stays as it was.
void Abandon_Restraints(Restraint_Writer& w);

void Cif_Start(Cif_Writer& w, int unit, const symmetry::Space_Group_Type& group);
void Cif_Bond(Cif_Writer& w, const atoms::Atom_Type& centre, const Entry& n, float d, float s);
void Cif_Angle(Cif_Writer& w, const std::string& centre_display, const Entry& j, const Entry& k,
               const Angle_Triple& a);
void Cif_Close(const Cif_Writer& w);

}  // namespace halvane::geometry::detail

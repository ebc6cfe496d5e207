// Atom lines of the magnetic, nuclear-magnetic, modulated and rigid-body phase kinds.
#include <cmath>
#include <string>

#include "halvane/base/format.h"
#include "halvane/base/vector3d.h"
#include "refinement/engine/control_file/atom_lines.h"
#include "refinement/engine/control_file/pcr_lines.h"
#include "refinement/engine/control_file/vary_fix_lines.h"
#include "refinement/engine/job/job_model.h"

namespace bremtok::engine {

namespace io = halvane::io;
namespace math3d = halvane::math3d;

namespace {

// One radian in degrees, 180 / pi; an angle of 1.5708 becomes 90.
constexpr float Degrees_Per_Radian = 57.29577951308232f;

// Slots 6 to 12 on two successive lines, values first and codes second. A failed value line ends
// the call before the code line is consumed.
bool Read_Moment_Lines(int atom)
{
    return Read_Slots(atom, "fffffff", {6, 7, 8, 9, 10, 11, 12}, false) &&
           Read_Slots(atom, "fffffff", {6, 7, 8, 9, 10, 11, 12}, true);
}

// ---- Rigid bodies ----------------------------------------------------------------------

// KIND < 0 asks for the internal coordinates in another form: minus (10 source + target).
void Convert_Internal_Coordinates(int atom)
{
    Phase_Atoms& at = Job().Atoms;
    // The kind keeps its minus sign here, because later atoms of the group copy it from the first
    // one; Target_Form replaces it after the last atom. With source and target 0 spherical, 1
    // Cartesian and 2 cylindrical, -21 is 10 * 2 + 1, cylindrical to Cartesian.
    const int kind = at.Mag(atom);
    if (kind >= 0) return;
    // A positive Vek passes "D" to the conversions. With a negative one the coordinates are still
    // in radians at this point, so no code is passed and Angles_To_Degrees scales the result
    // afterwards.
    const std::optional<std::string_view> code =
        at.Vek(atom) > 0 ? std::optional<std::string_view>("D") : std::nullopt;
    // References into the atom table, so the conversions below write their result straight back to
    // slots 9 to 11.
    float& a = at.Atom_Par(atom, 9);
    float& b = at.Atom_Par(atom, 10);
    float& c = at.Atom_Par(atom, 11);
    math3d::Vec3_SP xyz{};
    switch (kind) {
    case -1:
        math3d::Get_Cartesian_From_Spherical_SP(a, b, c, xyz, code);
        a = xyz[0], b = xyz[1], c = xyz[2];
        break;
    // Spherical to cylindrical goes through Cartesian coordinates, as does the reverse way in -20.
    case -2:
        math3d::Get_Cartesian_From_Spherical_SP(a, b, c, xyz, code);
        math3d::Get_Cylindrical_From_Cartesian_SP(xyz, a, b, c, code);
        break;
    case -10:
        // The braces build a temporary copy of the input, so writing a, b and c cannot disturb the
        // coordinates still being read.
        math3d::Get_Spherical_From_Cartesian_SP({a, b, c}, a, b, c, code);
        break;
    case -12:
        math3d::Get_Cylindrical_From_Cartesian_SP({a, b, c}, a, b, c, code);
        break;
    case -20:
        math3d::Get_Cartesian_From_Cylindrical_SP(a, b, c, xyz, code);
        math3d::Get_Spherical_From_Cartesian_SP(xyz, a, b, c, code);
        break;
    case -21:
        math3d::Get_Cartesian_From_Cylindrical_SP(a, b, c, xyz, code);
        a = xyz[0], b = xyz[1], c = xyz[2];
        break;
    default:
        break;
    }
}

// DEG < 0: angles given in radians, turned to degrees; the slots are marked, so that annealing
// limits given in the same radians follow them (Read_Parameter_Limits).
void Angles_To_Degrees(int atom, bool first_of_group)
{
    Phase_Atoms& at = Job().Atoms;
    // The marks are cleared before the early return, so an atom whose angles were not in radians
    // ends with no mark set.
    for (int s = 1; s <= NAT_P; ++s) at.Angle_Read_In_Radians(atom, s) = false;
    if (at.Vek(atom) >= 0) return;
    auto convert = [&](int s) {
        at.Atom_Par(atom, s) *= Degrees_Per_Radian;
        at.Angle_Read_In_Radians(atom, s) = true;
    };
    // Slots 7, 8 and 15 are converted for the first atom of a group only; the other atoms have
    // just their internal coordinates scaled below.
    if (first_of_group)
        for (int s : {7, 8, 15}) convert(s);
    // The choice follows the form the coordinates have after conversion. Spherical results hold
    // angles in slots 10 and 11, cylindrical ones in slot 10, and Cartesian results (-1, -21) fall
    // to the default with nothing to scale. Kind -12 thus scales slot 10 alone.
    switch (at.Mag(atom)) {
    case 0:
    case 3:
    case -10:
    case -20:
        convert(10);
        convert(11);
        break;
    case 2:
    case -2:
    case -12:
        convert(10);
        break;
    default:
        break;
    }
}

// The form left in slots 9 to 11 once Convert_Internal_Coordinates has run: the last digit of the
// request, so -12 gives 2 and -20 gives 0. Kinds that are not conversion requests pass unchanged.
int Target_Form(int kind)
{
    switch (kind) {
    case -1:
    case -21: return 1;
    case -2:
    case -12: return 2;
    case -10:
    case -20: return 0;
    default: return kind;
    }
}

}  // namespace

// Four lines per atom: position values, their codes, then the remaining moment and beta values and
// their codes. The first failure leaves the loop with later atoms unread; the caller finds it
// through Pcr_Failed.
void Read_Atoms_Magnetic(int ph, int nat, int offset)
{
    Job_Model& job = Job();
    Phase_Atoms& at = job.Atoms;
    const int jbt = job.Phases.Jbt(ph);
    for (int i = 1; i <= nat; ++i) {
        const int a = offset + i;
        at.N_t(a) = 1;
        std::string remark;
        if (!Read_Pcr_Values_With_Remark("64iiffffffff", remark,
                                         {at.Atom(a), at.Typ(a), at.Mag(a), at.Vek(a), at.Atom_Par(a, 1),
                                          at.Atom_Par(a, 2), at.Atom_Par(a, 3), at.Atom_Par(a, 4), at.Atom_Par(a, 5),
                                          at.Atom_Par(a, 6), at.Atom_Par(a, 7), at.Atom_Par(a, 8)},
                                         {.names = "Atom Typ Mag Vek X Y Z Biso Occ Rx Ry Rz"}))
            return;
        at.Atom_Comment(a) = remark;
        // Without propagation vectors in the phase the number from the file is dropped. This has
        // to come before Mark_Moment_Vector, which would otherwise test and mark that number.
        if (job.Phases.Nvk(ph) == 0) at.Vek(a) = 0;
        if (!Read_Slots(a, "ffffffff", {1, 2, 3, 4, 5, 6, 7, 8}, true)) return;
        // Moment items 4-6, three betas (or coefficients), then MagPh.
        if (!Read_Slots(a, "fffffff", {9, 10, 11, 13, 14, 15, 12}, false) ||
            !Read_Slots(a, "fffffff", {9, 10, 11, 13, 14, 15, 12}, true))
            return;
        if (!Mark_Moment_Vector(ph, a)) return;
        Position_Warnings(ph, a, false);
        // Needs both value lines, since the tested slots 6 to 8 come from the position line and 9
        // to 11 from the moment line.
        if (jbt == 1) Moment_Warnings(a);
        Beta_Warnings(a);
    }
}

// N_t decides which lines follow the position and code lines: 1 moments, 2 betas, 3 moments and
// then betas, 4 and -5 an object block, 5 an object block and then betas. The tests below stand in
// the order of the lines in the file.
void Read_Atoms_Nuc_Mag(int ph, int nat, int offset)
{
    Job_Model& job = Job();
    Phase_Atoms& at = job.Atoms;
    for (int i = 1; i <= nat; ++i) {
        const int a = offset + i;
        std::string remark;
        if (!Read_Pcr_Values_With_Remark("64iifffffii", remark,
                                         {at.Atom(a), at.Typ(a), at.Mag(a), at.Vek(a), at.Atom_Par(a, 1),
                                          at.Atom_Par(a, 2), at.Atom_Par(a, 3), at.Atom_Par(a, 4), at.Atom_Par(a, 5),
                                          at.N_t(a), at.Spc(a)},
                                         {.names = "Atom Typ Mag Vek X Y Z Biso Occ N_type Spc"}))
            return;
        if (job.Phases.Nvk(ph) == 0) at.Vek(a) = 0;
        at.Atom_Comment(a) = remark;
        Position_Warnings(ph, a, true);
        if (!Read_Slots(a, "fffff", {1, 2, 3, 4, 5}, true)) return;
        const int nt = at.N_t(a);
        if ((nt == 1 || nt == 3) && !Read_Moment_Lines(a)) return;
        if ((nt == 2 || nt == 3) && !Read_Beta_Lines(a, "fffffff")) return;
        if (nt == 4 || nt == 5 || nt == -5) {
            if (!Read_Object_Block(ph, a, Object_Reader::Nuclear_Magnetic)) return;
            if (nt == 5 && !Read_Beta_Lines(a)) return;
        }
        if (!Mark_Moment_Vector(ph, a)) return;
    }
}

// Reads the average atom, the lines its N_t asks for, and then two lines for each of its Nki
// harmonics.
void Read_Atoms_Modulated(int ph, int nat, int offset)
{
    Job_Model& job = Job();
    Phase_Atoms& at = job.Atoms;
    // Entry 0 is marked for the phase whatever its atoms use; the harmonics add their own vectors
    // below.
    at.Mod_Vector_Used(ph, 0) = 1;
    for (int i = 1; i <= nat; ++i) {
        const int a = offset + i;
        std::string remark;
        if (!Read_Pcr_Values_With_Remark("44iifffffii", remark,
                                         {at.Atom(a), at.Typ(a), at.Mag(a), at.Vek(a), at.Atom_Par(a, 1),
                                          at.Atom_Par(a, 2), at.Atom_Par(a, 3), at.Atom_Par(a, 4), at.Atom_Par(a, 5),
                                          at.N_t(a), at.Nki(a)},
                                         {.names = "Atom Typ Mag Vek X Y Z Biso Occ N_type Nki"}))
            return;
        at.Atom_Comment(a) = remark;
        Position_Warnings(ph, a, false);
        // Tested before any harmonic is read, because Nki sets how far the loop below runs through
        // the slots and through Dep and Dvek.
        if (at.Nki(a) > N_Harmonic_Max) {
            Set_Atom_Error(ph, a, io::Format("(a,i6,a,i2)", {"Nki =", at.Nki(a), ", at most", N_Harmonic_Max}));
            return;
        }
        if (!Read_Slots(a, "fffff", {1, 2, 3, 4, 5}, true)) return;
        if (!Mark_Moment_Vector(ph, a)) return;
        const int nt = at.N_t(a);
        if (nt == 4 || nt == 5) {
            if (!Read_Object_Block(ph, a, Object_Reader::Modulated)) return;
            if (nt == 5 && !Read_Beta_Lines(a)) return;
        } else if (nt == 2) {
            if (!Read_Beta_Lines(a)) return;
        } else if (nt != 0) {
            if (!Read_Slots(a, "fffffff", {6, 7, 8, 9, 10, 11, 12}, false)) return;
            Moment_Warnings(a);
            if (!Read_Slots(a, "fffffff", {6, 7, 8, 9, 10, 11, 12}, true)) return;
        }
        // An Nki of zero or less reads no harmonic lines.
        for (int j = 1; j <= at.Nki(a); ++j) {
            // Seven slots per harmonic: the first fills 19 to 25, the second 26 to 32.
            const int s0 = 7 * j + 12;
            if (!Read_Pcr_Values("fffffffii", {at.Atom_Par(a, s0), at.Atom_Par(a, s0 + 1), at.Atom_Par(a, s0 + 2),
                                               at.Atom_Par(a, s0 + 3), at.Atom_Par(a, s0 + 4), at.Atom_Par(a, s0 + 5),
                                               at.Atom_Par(a, s0 + 6), at.Dep(a, j), at.Dvek(a, j)}))
                return;
            if (!Read_Slots(a, "fffffff", {s0, s0 + 1, s0 + 2, s0 + 3, s0 + 4, s0 + 5, s0 + 6}, true)) return;
            // Dvek counts only when Dep is not 0. A Dvek of 0 is marked as entry 0, unlike the 0
            // of a moment's Vek, which stands for vector 1.
            if (at.Dep(a, j) != 0 && !Mark_Vector(at.Mod_Vector_Used, ph, a, at.Dvek(a, j))) return;
        }
    }
}

// The label decides the layout of an atom: no digit is a free atom, the number 1 opens a group,
// and another number continues the group opened last. Group atoms must therefore follow their
// first atom in the file.
void Read_Atoms_Rigid_Body(int ph, int nat, int offset)
{
    Phase_Atoms& at = Job().Atoms;
    int group_first = 0;  // the first atom of the current group
    for (int i = 1; i <= nat; ++i) {
        const int a = offset + i;
        at.N_t(a) = 0;
        std::string remark;
        if (!Read_Pcr_Values_With_Remark("64ffffffffi", remark,
                                         {at.Atom(a), at.Typ(a), at.Atom_Par(a, 1), at.Atom_Par(a, 2),
                                          at.Atom_Par(a, 3), at.Atom_Par(a, 4), at.Atom_Par(a, 5), at.Atom_Par(a, 6),
                                          at.Atom_Par(a, 7), at.Atom_Par(a, 8), at.Spc(a)},
                                         {.names = "Atom Typ x y z B Occ P6 THETA PHI Spc"}))
            return;
        at.Atom_Comment(a) = remark;
        const std::string label(at.Atom(a).trimmed());
        bool first = false;
        if (Has_No_Digit(label)) {
            // For a free atom the sixth real value of the line carries N_t, so it is rounded to
            // the nearest integer: 4.0 gives 4.
            const int nt = static_cast<int>(std::lround(at.Atom_Par(a, 6)));
            at.N_t(a) = nt;
            if (!Read_Slots(a, "ffffff", {1, 2, 3, 4, 5}, true)) return;
            if (nt == 2 && !Read_Beta_Lines(a)) return;
            if (nt == 4 || nt == 5 || nt == -4 || nt == -5) {
                if (!Read_Object_Block(ph, a, Object_Reader::Rigid_Body)) return;
                if (nt == 5 && !Read_Beta_Lines(a)) return;
            }
            // Zero in both makes the conversion and the change to degrees below leave a free
            // atom's slots alone.
            at.Mag(a) = 0;
            at.Vek(a) = 0;
        } else if (Suffix_Is_One(label)) {
            first = true;
            if (!Read_Slots(a, "ffffffff", {1, 2, 3, 4, 5, 6, 7, 8}, true)) return;
            if (!Read_Pcr_Values("ffffffffii", {at.Atom_Par(a, 9), at.Atom_Par(a, 10), at.Atom_Par(a, 11),
                                                at.Atom_Par(a, 12), at.Atom_Par(a, 13), at.Atom_Par(a, 14),
                                                at.Atom_Par(a, 15), at.Atom_Par(a, 16), at.Vek(a), at.Mag(a)}))
                return;
            // Later atoms of the group take Vek and Mag from this entry.
            group_first = a;
            if (!Read_Slots(a, "fffffff", {9, 10, 11, 12, 13, 14, 15}, true)) return;
        } else {
            // Table entries start at offset + 1, so 0 cannot be a real atom and means that no
            // group is open.
            if (group_first == 0) {
                Set_Atom_Error(ph, a, "a numbered group atom before the first atom (number 1) of any group");
                return;
            }
            // The values are copied with their signs, so a request for conversion or for radians
            // given on the first atom holds for this one too.
            at.Vek(a) = at.Vek(group_first);
            at.Mag(a) = at.Mag(group_first);
            if (!Read_Slots(a, "ffffffff", {1, 2, 3, 4, 5}, true)) return;
            if (!Read_Slots(a, "ffffffff", {9, 10, 11}, false)) return;
            if (!Read_Slots(a, "fffffff", {9, 10, 11}, true)) return;
        }
        Position_Warnings(ph, a, false);
        // The order matters for a negative Vek: the conversion works on radians, and its resulting
        // angles are then scaled once. Scaling first would hand degrees to a conversion called
        // without "D".
        Convert_Internal_Coordinates(a);
        Angles_To_Degrees(a, first);
    }
    // The signs are dropped in a pass of their own, after the last atom has copied them from its
    // group's first. Vek -1 with Mag -21 ends as 1 and 1; from here on the table holds the
    // resulting form and no request.
    for (int a = offset + 1; a <= offset + nat; ++a) {
        at.Vek(a) = std::abs(at.Vek(a));
        at.Mag(a) = Target_Form(at.Mag(a));
    }
}

}  // namespace bremtok::engine

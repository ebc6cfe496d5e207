// Spherical, fractional and Cartesian molecules to Cartesian and Z-matrix form, and the
// rotation of the orientation angles.
#include "halvane/structure/molecule_conversions.h"

#include <cmath>
#include <string>

#include "halvane/base/trig.h"
#include "halvane/base/vector3d.h"
#include "halvane/structure/conversion_frame.h"
#include "halvane/structure/geometry_state.h"
#include "halvane/structure/molecule_connectivity.h"
#include "halvane/structure/molecule_reference.h"
#include "halvane/structure/rotations.h"
#include "halvane/structure/zmatrix_placement.h"

namespace halvane::molecules {

namespace {

using math3d::Difference_SP;
using math3d::Dot_Product_SP;
using math3d::Matrix_Product_SP;
using math3d::Matrix_Times_Vector_SP;
using math3d::Norm_SP;

using detail::Conversion_Rule;
using detail::Spans_Plane;

// Each rule gives the routine's name, the kind it takes, the kind it yields, and the messages for
// a wrong kind, for no atoms and for an unfit output. Run_Conversion receives it together with a
// preparing step and the step that changes the coordinates.
constexpr Conversion_Rule Spherical_Rule{
    "Spherical_to_Cartesian",
    'S',
    'C',
    "Error in Spherical_to_Cartesian: the input molecule is not in Spherical coordinates",
    "Error in Spherical_to_Cartesian: No atoms are defined",
    "Error in Spherical to Cartesian: The optional variable was not dimensioned!"};

constexpr Conversion_Rule Fractional_Rule{
    "Fractional_to_Cartesian",
    'F',
    'C',
    "Error in Fractional_to_Cartesian: the input molecule is not in fractional coordinates",
    "Error in Fractional_to_Cartesian: No atoms are defined",
    "Error in Fractional to Cartesian: The optional variable was not dimensioned!"};

constexpr Conversion_Rule Zmatrix_Rule{
    "Cartesian_to_Zmatrix",
    'C',
    'Z',
    "Error in Cartesian_to_Zmatrix: the input molecule is not in Cartesian coordinates",
    "Error in Cartesian_to_Zmatrix: Not atoms are defined",
    "Error in Cartesian_to_Zmatrix: The optional variable was not dimensioned!"};

constexpr Conversion_Rule Spherical_Zmatrix_Rule{
    "Spherical_to_ZMatrix",
    'S',
    'Z',
    "Error in Spherical_to_ZMatrix: the input molecule is not in Spherical coordinates",
    "Error in Spherical_to_ZMatrix: No atoms are defined",
    "Error in Spherical to ZMatrix: The optional variable was not dimensioned!"};

constexpr Conversion_Rule Zmatrix_Cartesian_Rule{
    "Zmatrix_to_Cartesian",
    'Z',
    'C',
    "Error in Zmatrix_to_Cartesian: the input molecule is not a Z-matrix",
    "Error in Zmatrix_to_Cartesian: Not atoms are defined",
    "Error in Zmatrix_to_Cartesian: The optional variable was not dimensioned!"};

constexpr Conversion_Rule Cartesian_Fractional_Rule{
    "Cartesian_to_Fractional",
    'C',
    'F',
    "Error in Cartesian_to_Fractional: the input molecule is not in Cartesian coordinates",
    "Error in Cartesian_to_Fractional: No atoms are defined on molecule variable",
    "Error in Cartesian_to_Fractional: The optional variable was not dimensioned!"};

constexpr Conversion_Rule Cartesian_Spherical_Rule{
    "Cartesian_to_Spherical",
    'C',
    'S',
    "Error in Cartesian_to_Spherical: the input molecule is not in Cartesian coordinates",
    "Error in Cartesian_to_Spherical: No atoms are defined",
    "Error in Cartesian_to_Spherical: The optional variable was not dimensioned!"};

constexpr Conversion_Rule Zmatrix_Fractional_Rule{
    "Zmatrix_to_Fractional",
    'Z',
    'F',
    "Error in Zmatrix_to_Fractional: the input molecule is not in Zmatrix coordinates",
    "Error in Zmatrix_to_Fractional: No atoms found",
    "Error in Zmatrix_to_Fractional: The optional variable was not dimensioned!"};

constexpr Conversion_Rule Spherical_Fractional_Rule{
    "Spherical_to_Fractional",
    'S',
    'F',
    "Error in Spherical_to_Fractional: the input molecule is not in Spherical coordinates",
    "Error in Spherical_to_Fractional: No atoms are defined",
    "Error in Spherical_to_Fractional: The optional variable was not dimensioned!"};

constexpr Conversion_Rule Zmatrix_Spherical_Rule{
    "Zmatrix_to_Spherical",
    'Z',
    'S',
    "Error in Zmatrix_to_Spherical: the input molecule is not in Zmatrix coordinates",
    "Error in Zmatrix_to_Spherical: No atoms found",
    "Error in Zmatrix_to_Spherical: The optional variable was not dimensioned!"};

constexpr Conversion_Rule Fractional_Spherical_Rule{
    "Fractional_to_Spherical",
    'F',
    'S',
    "Error in Fractional_to_Spherical: the input molecule is not in Fractional coordinates",
    "Error in Fractional_to_Spherical: No atoms are defined",
    "Error in Fractional_to_Spherical: The optional variable was not dimensioned!"};

constexpr Conversion_Rule Fractional_Zmatrix_Rule{
    "Fractional_to_Zmatrix",
    'F',
    'Z',
    "Error in Fractional_to_Zmatrix: the input molecule is not in Fractional coordinates",
    "Error in Fractional_to_Zmatrix: No atoms are defined",
    "Error in Fractional_to_Zmatrix: The optional variable was not dimensioned!"};

// Messages that end in a colon and a blank are completed by Fail_For_Atom with the label of the
// atom concerned.
constexpr std::string_view Wrong_References_For = "Error in Zmatrix_to_Cartesian: wrong reference atoms for atom: ";

constexpr std::string_view Too_Few_Atoms = "Error in Cartesian_to_Zmatrix: You need at least three atoms";
constexpr std::string_view Wrong_Connectivity = "Error in Cartesian_to_Zmatrix: the connectivity is wrong";
constexpr std::string_view Not_At_Origin =
    "Error in Cartesian_to_Zmatrix: First atom not at the origin => a cell has to be provided ";
constexpr std::string_view Wrong_Connectivity_For =
    "Error in Cartesian_to_Zmatrix: the connectivity is wrong for atom: ";
constexpr std::string_view No_Frame_For =
    "Error in Cartesian_to_Zmatrix: coincident or collinear reference atoms for atom: ";
constexpr std::string_view Not_Orthogonal = "Error in Cartesian_to_Zmatrix: the rotation matrix is not orthogonal";

// Into (-180, 180].
float Wrap_Degrees(float a)
{
    // The remainder lies between -360 and 360, so one correction by a full turn is enough. For
    // example 270 becomes -90, and -180 becomes 180.
    float w = std::fmod(a, 360.0f);
    if (w > 180.0f) w -= 360.0f;
    if (w <= -180.0f) w += 360.0f;
    return w;
}

bool Fail_For_Atom(std::string_view message, const Molecule_Type& m, int i)
{
    // Atoms are numbered from 1 here. The false result lets a conversion step report and leave in
    // one return statement.
    Set_Molecule_Error(std::string(message) + m.Atom_Label[static_cast<std::size_t>(i - 1)].str());
    return false;
}

// The angles of rot in the molecule's own convention; false when rot is not orthogonal. The
// geometry module's error pair is kept as it was unless this call fails there.
bool Orientation_Angles(const Mat3_SP& rot, const Fixed_Text<1>& kind, Vec3_SP& orient)
{
    // Get_PhiTheChi reports through the geometry error pair, so the pair is saved and cleared
    // first. Otherwise an old error would look like a failure of this call.
    const bool had_error = geometry::Geometry_Error;
    const Error_Message had_text = geometry::Geometry_Error_Text;
    geometry::Clear_Geometry_Error();
    float phi = 0, theta = 0, chi = 0;
    geometry::Get_PhiTheChi(rot, phi, theta, chi, "D");
    if (geometry::Geometry_Error) return false;
    geometry::Geometry_Error = had_error;
    geometry::Geometry_Error_Text = had_text;
    // "E" angles give phi + 90 and chi - 90 to Angles_To_Rotation_Matrix.
    orient = kind[0] == 'E' ? Vec3_SP{Wrap_Degrees(phi - 90.0f), theta, Wrap_Degrees(chi + 90.0f)}
                            : Vec3_SP{phi, theta, chi};
    return true;
}

Mat3_SP Orientation_Matrix(const Molecule_Type& m)
{
    // A stored matrix takes precedence over the angles, which are used just when the molecule has
    // none.
    if (m.Has_Rotation) return m.Rotation;
    Mat3_SP r{};
    Angles_To_Rotation_Matrix(m.Orient_Kind.str(), m.Orient[0], m.Orient[1], m.Orient[2], r);
    return r;
}

// The Z-matrix of in's atoms written into work (a copy of in).
bool Zmatrix_Step(const Molecule_Type& in, Molecule_Type& work, const cells::Cell_Type* cell)
{
    const int n = in.N_Atoms;
    // Cartesian positions are read from in while lengths and angles go into work, so an atom
    // already converted can still serve as a reference for later ones.
    auto x = [&](int k) -> const Vec3_SP& { return in.Coords[static_cast<std::size_t>(k - 1)]; };
    auto z = [&](int k) -> Vec3_SP& { return work.Coords[static_cast<std::size_t>(k - 1)]; };
    auto refs = [&](int k) -> Vec3_I& { return work.Connect[static_cast<std::size_t>(k - 1)]; };

    const Vec3_SP d12 = Difference_SP(x(2), x(1));
    // The negated comparison also refuses a NaN distance. The first two atoms must be apart
    // because their line becomes the x axis and its length is divided by below.
    if (!(Norm_SP(d12) >= detail::Min_Separation)) return Fail_For_Atom(No_Frame_For, in, 2);
    z(1) = {0, 0, 0};
    refs(1) = {0, 0, 0};
    z(2) = {Norm_SP(d12), 0, 0};
    refs(2) = {1, 0, 0};
    // The third atom is measured from atom 1 if its first reference says so, and from atom 2 in
    // any other case. The remaining one of the two gives the angle.
    const int a = refs(3)[0] == 1 ? 1 : 2, b = a == 1 ? 2 : 1;
    const Vec3_SP u = Difference_SP(x(3), x(a)), w = Difference_SP(x(b), x(a));
    if (!(Norm_SP(u) >= detail::Min_Separation)) return Fail_For_Atom(No_Frame_For, in, 3);
    refs(3) = {a, b, 0};
    // The angle is the one at atom a between atoms 3 and b. With atoms at (0,0,0), (1.5,0,0) and
    // (1.5,1,0) and a = 2, the entry becomes distance 1, angle 90 and no torsion.
    z(3) = {Norm_SP(u), mathgen::Acosd_SP(Dot_Product_SP(u, w) / Norm_SP(u) / Norm_SP(w)), 0};

    // Z-matrix values describe the shape alone: rebuilt, atom 1 is at the origin, atom 2 on x and
    // atom 3 in the xy plane. For a molecule in a crystal, the rotation and centre must therefore
    // take over the placement that the coordinates lose.
    if (in.In_Crystal) {
        const Vec3_SP d13 = Difference_SP(x(3), x(1));
        // The normal e3 is divided by its length below, so atoms 1, 2 and 3 must not lie on one
        // line.
        if (!Spans_Plane(d12, d13)) return Fail_For_Atom(No_Frame_For, in, 3);
        const Mat3_SP m = Orientation_Matrix(in);
        const float l12 = Norm_SP(d12);
        const Vec3_SP e1 = {d12[0] / l12, d12[1] / l12, d12[2] / l12};
        // The axis e1 runs from atom 1 to atom 2, e3 is normal to the plane of the first three
        // atoms, and e2 completes a right-handed set on the side of atom 3.
        Vec3_SP e3 = math3d::Cross_Product_SP(e1, d13);
        const float l3 = Norm_SP(e3);
        for (float& e : e3) e /= l3;
        const Vec3_SP e2 = math3d::Cross_Product_SP(e3, e1);
        Mat3_SP f{};
        // The axes become the columns of f, which turns rebuilt coordinates back into the old
        // molecular frame. The old rotation then acts on the result, hence the product m f in this
        // order.
        for (int r = 0; r < 3; ++r) f[r] = {e1[r], e2[r], e3[r]};
        work.Rotation = Matrix_Product_SP(m, f);
        work.Has_Rotation = true;
        if (!Orientation_Angles(work.Rotation, in.Orient_Kind, work.Orient)) {
            Set_Molecule_Error(Not_Orthogonal);
            return false;
        }
        if (cell) {
            // Atom 1 becomes the new origin, so the centre moves by its old position, turned with
            // the old rotation m and converted to fractional units. Using the new rotation here
            // would displace the molecule.
            const Vec3_SP shift = Matrix_Times_Vector_SP(cell->Orth_Cr_cel, Matrix_Times_Vector_SP(m, x(1)));
            for (int k = 0; k < 3; ++k) work.Centre[k] = in.Centre[k] + shift[k];
        } else if (Dot_Product_SP(x(1), x(1)) > 1.0e-5f) {
            Set_Molecule_Error(Not_At_Origin);
            return false;
        }
    }

    for (int i = 4; i <= n; ++i) {
        const Vec3_I r = refs(i);
        // The references are used as indices right after this, so each of the three must name an
        // atom of the molecule. Zero is refused here, although Zmatrix_to_Cartesian accepts it.
        for (std::int32_t k : r)
            if (k < 1 || k > n) return Fail_For_Atom(Wrong_Connectivity_For, in, i);
        const Vec3_SP& xa = x(r[0]);
        // A length and a torsion need atom i apart from its first reference, and the three
        // references must not lie on one line.
        if (!(Norm_SP(Difference_SP(x(i), xa)) >= detail::Min_Separation) ||
            !Spans_Plane(Difference_SP(x(r[1]), xa), Difference_SP(x(r[2]), x(r[1]))))
            return Fail_For_Atom(No_Frame_For, in, i);
        Get_Zmat_From_Cartesian(z(i), x(i), xa, x(r[1]), x(r[2]));
    }
    work.Has_Connectivity = true;
    return true;
}

}  // namespace

void Angles_To_Rotation_Matrix(std::string_view kind, float phi, float theta, float chi, Mat3_SP& mat)
{
    const bool euler = !kind.empty() && kind[0] == 'E';
    // The matrix is the product Rz(a) Ry(b) Rz(c), with angles in degrees. For kind "E" the 90
    // degree shifts turn the middle rotation into one about x by -theta, so phi = chi = 0 gives
    // Rx(-theta). Orientation_Angles relies on these same shifts, and the two must change
    // together.
    const float a = euler ? phi + 90.0f : phi, b = theta, c = euler ? chi - 90.0f : chi;
    const float ca = mathgen::Cosd_SP(a), sa = mathgen::Sind_SP(a);
    const float cb = mathgen::Cosd_SP(b), sb = mathgen::Sind_SP(b);
    const float cc = mathgen::Cosd_SP(c), sc = mathgen::Sind_SP(c);
    mat = {{{ca * cb * cc - sa * sc, -ca * cb * sc - sa * cc, ca * sb},
            {sa * cb * cc + ca * sc, ca * cc - sa * cb * sc, sa * sb},
            {-sb * cc, sb * sc, cb}}};
}

void Spherical_to_Cartesian(Molecule_Type& in, Molecule_Type* out)
{
    detail::Run_Conversion(
        in, out, Spherical_Rule, [](Molecule_Type&) { return true; },
        [](Molecule_Type& work) {
            for (Vec3_SP& p : work.Coords) {
                // The triple holds r, theta from the z axis and phi around it, with angles in
                // degrees. For example (2, 90, 0) becomes (2, 0, 0).
                const float r = p[0], st = mathgen::Sind_SP(p[1]), ct = mathgen::Cosd_SP(p[1]);
                const float sp = mathgen::Sind_SP(p[2]), cp = mathgen::Cosd_SP(p[2]);
                p = {st * cp * r, st * sp * r, ct * r};
            }
            return true;
        });
}

void Cartesian_to_Zmatrix(Molecule_Type& in, Molecule_Type* out, const cells::Cell_Type* cell,
                          std::optional<float> dmin, std::optional<float> dmax)
{
    const Molecule_Type* source = &in;
    detail::Run_Conversion(
        in, out, Zmatrix_Rule,
        [&](Molecule_Type& m) {
            // The third atom is used without a further test in Zmatrix_Step, so smaller molecules
            // are turned away before it runs.
            if (m.N_Atoms < 3) {
                Set_Molecule_Error(Too_Few_Atoms);
                return false;
            }
            // References the molecule already has are used as they are, and dmin and dmax then
            // have no effect.
            if (m.Has_Connectivity) return true;
            Connectivity(m, dmin, dmax);
            if (Err_Molecule) {
                // The message left by Connectivity is replaced by the one of this conversion.
                Set_Molecule_Error(Wrong_Connectivity);
                return false;
            }
            // Connectivity fills the references without touching this flag, so it is set here. A
            // later conversion then does not search for bonds again.
            m.Has_Connectivity = true;
            return true;
        },
        [&](Molecule_Type& work) { return Zmatrix_Step(*source, work, cell); });
}

void Fractional_to_Cartesian(Molecule_Type& in, const cells::Cell_Type& cell, Molecule_Type* out)
{
    detail::Run_Conversion(
        in, out, Fractional_Rule, [](Molecule_Type&) { return true; },
        [&](Molecule_Type& work) {
            // Outside a crystal there is no centre or rotation to remove. The cell matrix alone
            // gives Cartesian positions, and Fix_Orient_Cartesian then deals with the orientation
            // and may fail.
            if (!work.In_Crystal) {
                for (Vec3_SP& p : work.Coords) p = Matrix_Times_Vector_SP(cell.Cr_Orth_cel, p);
                Fix_Orient_Cartesian(work);
                return !Err_Molecule;
            }
            // The matrix built from the angles is stored in the result, so Cartesian_to_Fractional
            // can later turn the atoms back with the same one.
            if (!work.Has_Rotation) {
                work.Rotation = Orientation_Matrix(work);
                work.Has_Rotation = true;
            }
            const Mat3_SP& r = work.Rotation;
            for (Vec3_SP& p : work.Coords) {
                const Vec3_SP c = Matrix_Times_Vector_SP(cell.Cr_Orth_cel, Difference_SP(p, work.Centre));
                // The sum runs over the first index of r, which applies its transpose. For a
                // rotation that is the inverse, so this step undoes the one in
                // Cartesian_to_Fractional.
                for (int j = 0; j < 3; ++j) p[j] = r[0][j] * c[0] + r[1][j] * c[1] + r[2][j] * c[2];
            }
            return true;
        });
}

void Zmatrix_to_Cartesian(Molecule_Type& in, Molecule_Type* out)
{
    detail::Run_Conversion(
        in, out, Zmatrix_Cartesian_Rule, [](Molecule_Type&) { return true; },
        [](Molecule_Type& work) {
            const int n = work.N_Atoms;
            auto x = [&](int k) -> Vec3_SP& { return work.Coords[static_cast<std::size_t>(k - 1)]; };
            auto refs = [&](int k) -> Vec3_I& { return work.Connect[static_cast<std::size_t>(k - 1)]; };
            // All references are tested before the first coordinate changes. Zero passes, and such
            // an atom is skipped in the placing loop below.
            for (int i = 4; i <= n; ++i)
                for (std::int32_t k : refs(i))
                    if (k < 0 || k > n) return Fail_For_Atom(Wrong_References_For, work, i);
            // The first three atoms fix the frame, whatever unused entries the Z-matrix held for
            // them: atom 1 at the origin, atom 2 on x, atom 3 in the xy plane. Their references
            // are rewritten to match.
            x(1) = {0, 0, 0};
            refs(1) = {0, 0, 0};
            if (n >= 2) {
                x(2) = {x(2)[0], 0, 0};
                refs(2) = {1, 0, 0};
            }
            if (n >= 3) {
                const float d = x(3)[0], a = x(3)[1];
                if (refs(3)[0] == 1) {
                    x(3) = {d * mathgen::Cosd_SP(a), d * mathgen::Sind_SP(a), 0};
                    refs(3) = {1, 2, 0};
                } else {
                    // Seen from atom 2, atom 1 lies towards negative x, so the bond angle is
                    // turned into its supplement. With d = 1 and a = 120 the angle b is 60, and
                    // atom 3 is placed 0.5 beyond atom 2 in x and 0.866 up in y.
                    const float b = 180.0f - a;
                    x(3) = {x(2)[0] + d * mathgen::Cosd_SP(b), d * mathgen::Sind_SP(b), 0};
                    refs(3) = {2, 1, 0};
                }
            }
            // The array is converted in place and in ascending order, so a reference to an earlier
            // atom finds Cartesian values there.
            for (int i = 4; i <= n; ++i) {
                const Vec3_I r = refs(i);
                // An atom with a reference of zero has no full frame and keeps the numbers it came
                // with.
                if (r[0] == 0 || r[1] == 0 || r[2] == 0) continue;
                // The single-atom placement: its normal component d sin(a) |sin(t)| does not
                // cancel next to planar torsions as d sqrt|sin^2(a) - cos^2(t) sin^2(a)| does.
                const Vec3_SP z = x(i), a = x(r[0]), b = x(r[1]), c = x(r[2]);
                Get_Cartesian_From_Zmat(z, x(i), a, b, c);
            }
            return true;
        });
}

void Cartesian_to_Fractional(Molecule_Type& in, const cells::Cell_Type& cell, Molecule_Type* out)
{
    detail::Run_Conversion(
        in, out, Cartesian_Fractional_Rule,
        [](Molecule_Type& m) {
            // A centre and a rotation are needed to place the atoms, so a molecule outside a
            // crystal is refused. The conversions that end in this one refuse it in turn.
            if (m.In_Crystal) return true;
            Set_Molecule_Error("Error in Cartesian_to_Fractional: the input molecule haven't crystal information");
            return false;
        },
        [&](Molecule_Type& work) {
            if (!work.Has_Rotation) {
                work.Rotation = Orientation_Matrix(work);
                work.Has_Rotation = true;
            }
            for (Vec3_SP& p : work.Coords) {
                // The order matters: the atom is rotated in Cartesian space, converted to
                // fractional units, and then shifted by the centre, which is itself fractional.
                const Vec3_SP w = Matrix_Times_Vector_SP(cell.Orth_Cr_cel, Matrix_Times_Vector_SP(work.Rotation, p));
                for (int j = 0; j < 3; ++j) p[j] = work.Centre[j] + w[j];
            }
            return true;
        });
}

void Cartesian_to_Spherical(Molecule_Type& in, Molecule_Type* out)
{
    detail::Run_Conversion(
        in, out, Cartesian_Spherical_Rule, [](Molecule_Type&) { return true; },
        [](Molecule_Type& work) {
            for (Vec3_SP& p : work.Coords) {
                float r = 0, theta = 0, phi = 0;
                math3d::Get_Spherical_From_Cartesian_SP(p, r, theta, phi, "D");
                // The order r, theta, phi in degrees is the one Spherical_to_Cartesian reads.
                p = {r, theta, phi};
            }
            return true;
        });
}

namespace {

// True when step fails on its own: an error pair set before it is put back when it succeeds.
template <class Step>
bool Step_Fails(Step&& step)
{
    // The pair is saved and cleared so that an old error is not taken for a failure of this step.
    // On failure the step's own message stays in place.
    const bool had_error = Err_Molecule;
    const Error_Message had_text = Err_Molecule_Mess;
    Clear_Molecule_Error();
    step();
    if (Err_Molecule) return true;
    Err_Molecule = had_error;
    Err_Molecule_Mess = had_text;
    return false;
}

// Two conversions in place on the work copy, each judged by the flag it leaves.
template <class First, class Second>
bool Two_Steps(std::string_view routine, First&& first, Second&& second)
{
    // The message of the failing step is replaced by one that names the outer routine and marks
    // the first or the second step. Unlike Step_Fails, this helper does not clear the flag itself
    // before it starts.
    const std::string head = "Error in " + std::string(routine) + ": Intermediate procedure fail ";
    first();
    if (Err_Molecule) {
        Set_Molecule_Error(head + "(I)!");
        return false;
    }
    second();
    if (Err_Molecule) {
        Set_Molecule_Error(head + "(II)!");
        return false;
    }
    return true;
}

// The composed conversions have nothing to prepare, as each inner conversion makes its own checks.
auto Always = [](Molecule_Type&) { return true; };

}  // namespace

void Zmatrix_to_Fractional(Molecule_Type& in, const cells::Cell_Type& cell, Molecule_Type* out)
{
    detail::Run_Conversion(in, out, Zmatrix_Fractional_Rule, Always, [&](Molecule_Type& work) {
        // The inner calls get no output argument and so work on the copy itself. The second one
        // runs just after success of the first, as it accepts nothing but a Cartesian molecule.
        if (Step_Fails([&] { Zmatrix_to_Cartesian(work); })) return false;
        return !Step_Fails([&] { Cartesian_to_Fractional(work, cell); });
    });
}

void Spherical_to_Fractional(Molecule_Type& in, const cells::Cell_Type& cell, Molecule_Type* out)
{
    detail::Run_Conversion(in, out, Spherical_Fractional_Rule, Always, [&](Molecule_Type& work) {
        // Because the second step needs crystal information, a molecule without it ends with the
        // "(II)!" message here, whereas Zmatrix_to_Fractional keeps the detailed text.
        return Two_Steps(
            "Spherical_to_Fractional", [&] { Spherical_to_Cartesian(work); },
            [&] { Cartesian_to_Fractional(work, cell); });
    });
}

void Zmatrix_to_Spherical(Molecule_Type& in, Molecule_Type* out)
{
    detail::Run_Conversion(in, out, Zmatrix_Spherical_Rule, Always, [&](Molecule_Type& work) {
        return Two_Steps(
            "Zmatrix_to_Spherical", [&] { Zmatrix_to_Cartesian(work); }, [&] { Cartesian_to_Spherical(work); });
    });
}

void Fractional_to_Spherical(Molecule_Type& in, const cells::Cell_Type& cell, Molecule_Type* out)
{
    detail::Run_Conversion(in, out, Fractional_Spherical_Rule, Always, [&](Molecule_Type& work) {
        // For a molecule in a crystal the first step removes centre and rotation, so the spherical
        // values refer to the molecule's own frame and not to the cell axes.
        return Two_Steps(
            "Fractional_to_Spherical", [&] { Fractional_to_Cartesian(work, cell); },
            [&] { Cartesian_to_Spherical(work); });
    });
}

void Fractional_to_Zmatrix(Molecule_Type& in, const cells::Cell_Type& cell, Molecule_Type* out)
{
    detail::Run_Conversion(in, out, Fractional_Zmatrix_Rule, Always, [&](Molecule_Type& work) {
        return Two_Steps(
            "Fractional_to_Zmatrix", [&] { Fractional_to_Cartesian(work, cell); },
            [&] { Cartesian_to_Zmatrix(work, nullptr, &cell); });
    });
}

void Spherical_to_ZMatrix(Molecule_Type& in, Molecule_Type* out, const cells::Cell_Type* cell)
{
    detail::Run_Conversion(in, out, Spherical_Zmatrix_Rule, Always, [&](Molecule_Type& work) {
        return Two_Steps(
            "Spherical_to_Zmatrix", [&] { Spherical_to_Cartesian(work); },
            [&] { Cartesian_to_Zmatrix(work, nullptr, cell); });
    });
}

}  // namespace halvane::molecules

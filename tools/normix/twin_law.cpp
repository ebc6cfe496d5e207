// Twin laws of Normix: reading the TWIN block, listing and completing the domain matrices, and
// the per-reflection search of the contributing domains.
#include "tools/normix/twin_law.h"

#include <algorithm>
#include <cmath>
#include <span>

#include "halvane/base/fixed_text.h"
#include "halvane/base/format.h"
#include "halvane/base/math3d_state.h"
#include "halvane/base/messages.h"
#include "halvane/base/reading.h"
#include "halvane/base/tolerance.h"
#include "halvane/base/trig.h"
#include "halvane/base/units.h"
#include "halvane/base/vector3d.h"
#include "halvane/crystal/cell_vectors.h"
#include "halvane/crystal/reflection_tests.h"
#include "halvane/symmetry/set_spacegroup.h"
#include "halvane/symmetry/spacegroup_listing.h"
#include "halvane/symmetry/symmetry_state.h"

namespace bremtok::normix {

namespace {

namespace io = halvane::io;
namespace text = halvane::text;
namespace reading = halvane::reading;
namespace m3 = halvane::math3d;
using m3::Mat3_SP;
using m3::Vec3_SP;

// This one range bounds the nine elements of each matrix read here and the axis components of
// TWIN_rot; only the rotation angle has limits of its own.
constexpr reading::Range Element = Twin_Element_Range;

// Fills m row by row from nine values in the order M11, M12, M13, M21 and so on. An empty string
// means success; other text is the refusal, which the caller hands to fail together with the
// item's name.
std::string Read_Matrix(const reading::Record& values, Mat3_SP& m)
{
    return reading::Read_Items(values, {{m[0][0], "M11", Element}, {m[0][1], "M12", Element}, {m[0][2], "M13", Element},
                                        {m[1][0], "M21", Element}, {m[1][1], "M22", Element}, {m[1][2], "M23", Element},
                                        {m[2][0], "M31", Element}, {m[2][1], "M32", Element}, {m[2][2], "M33", Element}});
}

void Write_Rows(int unit, const Mat3_SP& m)
{
    for (const auto& row : m) io::Write_Formatted(unit, "(a,3f10.5)", {"                   ", row[0], row[1], row[2]});
}

Mat3_SP Transposed(const Mat3_SP& m)
{
    Mat3_SP t{};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) t[i][j] = m[j][i];
    return t;
}

// Pads the lines to a common width, with a separate width for the last one: the TWIN_typ=3 text
// uses 75 and then 76, while the other two types pass the same number twice.
void Write_Texts(int unit, std::initializer_list<std::string_view> lines, std::size_t length, std::size_t last_length)
{
    std::size_t k = 0;
    for (std::string_view l : lines) {
        ++k;
        io::Write_Formatted(unit, "(a)", {text::Pad(l, k == lines.size() ? last_length : length)});
    }
}

// A plain absolute difference with no wrap at 360 degrees: 179.9 and -179.9 differ by 359.8 here.
// The angles compared must therefore follow the same range conventions as those
// Get_Bisecting_Angles returns.
float Angle_Difference(float a, float b) { return std::fabs(a - b); }

}  // namespace

// Walks the lines from next and lets each keyword fill its part of law. next is both input and
// output: after TWIN_end it points to the line that follows, after running out of lines it equals
// lines.size(), and on a refusal it stays at the refused line. A word that matches no branch is
// passed over without a message.
bool Read_Twin_Law(std::span<const std::string> lines, std::size_t& next, Twin_Law& law, std::string& message,
                   std::string_view file)
{
    // Only the domain count and the end mark are reset. The other fields keep what the caller's
    // law already held until a line sets them.
    law.nd = 0;
    law.ended = false;
    for (; next < lines.size(); ++next) {
        const std::string_view item = reading::First_Word(lines[next]);
        if (item.empty() || item[0] == '!' || item[0] == '#') continue;
        std::string_view rest;
        reading::Is_Keyword(lines[next], item, &rest);
        // next counts from zero while the messages count lines from one, hence the added 1.
        const reading::Record values{file, static_cast<int>(next) + 1, rest};
        // Sets the message and returns false, so that a branch can report and leave in a single
        // return statement.
        const auto fail = [&](std::string_view name, const std::string& refusal) {
            message = " => Error reading the TWIN law file, item: " + std::string(name) + ": " + refusal;
            return false;
        };
        // A name or symbol cut to its length would be another.
        const auto whole = [&](std::string_view what, std::size_t longest, std::string& to) {
            const std::string value(text::Trimmed(rest));
            if (std::string why = reading::Name_Problem(values, what, value, longest); !why.empty()) return fail(item, why);
            to = value;
            return true;
        };
        if (item == "TWIN_nam") {
            // The rest of the line after the word, its blanks kept as the listing shows them.
            const std::string_view line = lines[next];
            if (!whole("twin-law name", 80, law.name)) return false;
            // item is a view into this same line, so the pointer difference is the offset of the
            // keyword. With two leading blanks, TWIN_nam starts at offset 2 and the name is taken
            // from offset 10, then trimmed. This replaces the value that whole has just stored
            // after checking it.
            law.name = std::string(text::Trimmed(line.substr(static_cast<std::size_t>(item.data() - line.data()) + item.size())));
        } else if (item == "TWIN_typ") {
            int t = 0;
            if (std::string r = reading::Read_Items(values, {{t, "twin-law type"}}); !r.empty()) return fail(item, r);
            if (t < 1 || t > 4) {
                message = " => Illegal TWIN_typ: It should be 1,2 or 3!: " +
                          reading::Refusal(values, 1, "twin-law type", reading::First_Word(rest), "is not 1, 2 or 3");
                return false;
            }
            // Type 4 passes the range test above only to be refused here with a message of its
            // own, so law.type never receives it from this function.
            if (t == 4) {
                message = " => TWIN_typ=4 gives no matrices acting on (hkl): use TWIN_typ 1, 2 or 3: " + reading::Where(file, values.line);
                return false;
            }
            law.type = t;
        } else if (item == "TWIN_trf") {
            if (std::string r = Read_Matrix(values, law.trf); !r.empty()) return fail(item, r);
            law.trf_given = true;
        } else if (item == "TWIN_rot" || item == "TWIN_mat") {
            // The limit has to be tested before nd is used as an index, because the domain arrays
            // hold Max_Domains entries. TWIN_rot and TWIN_mat share the one counter, so domains
            // are numbered in the order of their lines.
            if (law.nd >= Max_Domains) {
                message = " => Too many domains in the TWIN law: at most 24: " + reading::Where(file, values.line);
                return false;
            }
            const std::size_t d = static_cast<std::size_t>(law.nd);
            if (item == "TWIN_rot") {
                Vec3_SP& axis = law.rot_axis[d];
                if (std::string r = reading::Read_Items(values, {{axis[0], "axis x", Element}, {axis[1], "axis y", Element},
                                                                 {axis[2], "axis z", Element},
                                                                 {law.rot_angle[d], "angle", {-360, 360, "-360 to 360 degrees"}}});
                    !r.empty())
                    return fail(item, r);
                law.rot_mat[d] = halvane::cells::Get_Axis_Rotation_Matrix(axis, law.rot_angle[d]);
            } else if (std::string r = Read_Matrix(values, law.mat[d]); !r.empty()) {
                return fail(item, r);
            }
            // Counted only once the line has been read in full: a refused line leaves nd
            // unchanged.
            ++law.nd;
        } else if (item == "TWIN_ubm") {
            if (std::string r = Read_Matrix(values, law.ub); !r.empty()) return fail(item, r);
            law.ub_given = true;
        } else if (item == "TWIN_mac") {
            // The machine name is kept by no later step.
        } else if (item == "TWIN_spg") {
            if (!whole("space-group symbol", 20, law.spg_symbol)) return false;
            law.spg_given = true;
        } else if (item == "TWIN_end") {
            law.ended = true;
            ++next;
            return true;
        }
    }
    // Running out of lines closes the block just as TWIN_end does, so Write_Twin_Law will also
    // process a law without that keyword.
    law.ended = true;
    return true;
}

// Lists the law and also completes it: ub, ub_inv, mat and mat_inv are changed in place, and
// Twin_Domains_Of_Hkl relies on the result. It must run once after reading, since a second call
// would multiply ub by trf again. A law that was not ended is left as it is, with nothing written
// and true returned.
bool Write_Twin_Law(Twin_Law& law, int unit, const halvane::cells::Cell_Type* cell, std::string& message)
{
    if (!law.ended) return true;
    io::Write_Formatted(unit, "(/,a)", {"    INFORMATION GIVEN IN THE TWIN-LAW COMMANDS"});
    io::Write_Formatted(unit, "(a,/)", {"    ------------------------------------------"});
    io::Write_Formatted(unit, "(a,a)", {" => Name of the twin-law: ", text::Trimmed(law.name)});
    switch (law.type) {
    case 1:
        Write_Texts(unit,
                    {" => Type of the twin-law:  TWIN_typ=1 ",
                     "         The domains contributing to an observation have indices",
                     "         obtained from the input (h,k,l) by multiplying the vector",
                     "         (hkl) by the matrix P, so (hkl)n = P (hkl) {n=1, ndomains}",
                     "         The domains contributing to each observation are those that",
                     "         give integer indices (hkl)n after applying the matrix P.",
                     "         The new indices are (hkl)n."},
                    70, 70);
        break;
    case 2:
        Write_Texts(unit,
                    {" => Type of the twin-law:  TWIN_typ=2 ",
                     "         The input indices are given w.r.t. the super-lattice. It is",
                     "         supposed that a sub-lattice exist and the orientation of the",
                     "         superlattice could have different orientational domains.",
                     "         Each domain is entered as a matrix relating the superlattice",
                     "         direct cell to the parent sub-lattice."},
                    71, 71);
        break;
    case 3:
        Write_Texts(unit,
                    {" => Type of the twin-law:  TWIN_typ=3 ",
                     "         The input indices correspond to the first domain. The orientation",
                     "         of the first domain with respect to a cartesian frame is given",
                     "         by the user as well as for the other domains.",
                     "         Each domain is given by the orientation in the Cartesian frame",
                     "         of each cell parameter a, b, c. Only the direction is needed."},
                    75, 76);
        break;
    default:
        break;
    }
    // The tolerance is state held outside law, and it is not restored on return. The next line
    // prints its own literal, so the two numbers must be changed together.
    m3::Set_Eps_3D(0.001f);
    io::Write_Formatted(unit, "(a,f6.3)", {" => Epsilon for real/integer comparisons set to: ", 0.001f});
    io::Write_Formatted(unit, "(a,i3)", {" => Number of matrices describing the twin-law: ", law.nd});
    // The matrices are listed as entered, which has to come before the type 2 and type 3 steps
    // below overwrite them.
    for (int n = 1; n <= law.nd; ++n) {
        io::Write_Formatted(unit, "(a,i3)", {" => Input matrix for domain Number: ", n});
        Write_Rows(unit, law.mat[static_cast<std::size_t>(n - 1)]);
    }
    if (law.ub_given) {
        io::Write_Formatted(unit, "(/,/,a)", {" => Input UB-Matrix:   "});
        Write_Rows(unit, law.ub);
        if (law.trf_given) {
            io::Write_Formatted(unit, "(a)", {" => Transformation Matrix:   "});
            Write_Rows(unit, law.trf);
            // trf multiplies from the right, so it acts on the indices before UB does. It is used
            // only when a UB matrix was given, and the inverse below is taken from the transformed
            // matrix.
            law.ub = m3::Matrix_Product_SP(law.ub, law.trf);
            io::Write_Formatted(unit, "(a)", {" => Transformed UB-Matrix:   "});
            Write_Rows(unit, law.ub);
        }
        law.ub_inv = m3::Get_Inverse_3x3_SP(law.ub);
        io::Write_Formatted(unit, "(a)", {" => Inverse of UB-Matrix:   "});
        Write_Rows(unit, law.ub_inv);
    }
    // Type 3 needs the cell lengths and both metric matrices, so a null cell is refused here,
    // before the first dereference. The listing above has been written by then and ub may already
    // be transformed.
    if (law.type == 3 && !cell) {
        message = " => Error: fow TWIN_typ=3, cell must be given!";
        return false;
    }
    io::Write_Formatted(unit, "(a)", {" => Final direct and inverse matrices acting on (hkl): "});
    const std::size_t nd = static_cast<std::size_t>(law.nd);
    if (law.type == 2 && nd > 0) {
        // The inverse of the first matrix is taken before the loop, because the first pass
        // overwrites mat[0]. Each matrix then becomes relative to domain 1, which itself becomes
        // the identity. With diag(2,1,1) first and diag(1,2,1) second, the second turns into
        // diag(0.5,2,1): (2,0,0) gives (1,0,0), while (1,0,0) gives the fractional (0.5,0,0).
        const Mat3_SP a = m3::Get_Inverse_3x3_SP(law.mat[0]);
        for (std::size_t n = 0; n < nd; ++n) law.mat[n] = m3::Matrix_Product_SP(law.mat[n], a);
    } else if (law.type == 3 && nd > 0) {
        std::array<Mat3_SP, Max_Domains> c{};
        for (std::size_t n = 0; n < nd; ++n)
            for (int i = 0; i < 3; ++i) {
                // Each row is a direction only: it is scaled to unit length and then to the
                // matching cell edge. A row (0,0,2) with an edge of 5 becomes (0,0,5). A row of
                // zeros stays zero instead of being divided by its zero norm.
                const float norm = m3::Norm_SP(law.mat[n][static_cast<std::size_t>(i)]);
                for (int j = 0; j < 3; ++j)
                    c[n][i][j] = norm > 0.0f ? law.mat[n][i][j] / norm * cell->Cell_Lengths[static_cast<std::size_t>(i)]
                                             : 0.0f;
            }
        // This factor depends on the first domain alone, so it is formed once. For n = 0 the
        // inverse transpose of c[0] cancels against the transpose of c[0], which leaves GD times
        // GR.
        const Mat3_SP right = m3::Matrix_Product_SP(Transposed(c[0]), cell->GR);
        for (std::size_t n = 0; n < nd; ++n)
            law.mat[n] = m3::Matrix_Product_SP(m3::Matrix_Product_SP(cell->GD, Transposed(m3::Get_Inverse_3x3_SP(c[n]))),
                                               right);
    }
    for (std::size_t n = 0; n < nd; ++n) {
        // The inverse is taken from the completed matrix. Twin_Domains_Of_Hkl uses it to bring a
        // domain's indices back to those of the input.
        law.mat_inv[n] = m3::Get_Inverse_3x3_SP(law.mat[n]);
        io::Write_Formatted(unit, "(a,i3)", {" => Matrices for domain Number: ", static_cast<int>(n + 1)});
        for (int i = 0; i < 3; ++i)
            io::Write_Formatted(unit, "(a,3f10.5,a,3f10.5)",
                                {"         ", law.mat[n][i][0], law.mat[n][i][1], law.mat[n][i][2], "     ",
                                 law.mat_inv[n][i][0], law.mat_inv[n][i][1], law.mat_inv[n][i][2]});
    }
    return true;
}

// Without TWIN_spg there is nothing to do and the result is true. Otherwise it fills law.spg,
// which Twin_Domains_Of_Hkl reads whenever spg_given is set, so it must have succeeded before that
// search.
bool Set_Twin_Space_Group(Twin_Law& law, int unit, std::string& message)
{
    if (!law.spg_given) return true;
    // The error flag is shared state: without this, an error left by earlier symmetry work would
    // be taken for a refusal of this symbol.
    halvane::symmetry::Clear_Symmetry_Error();
    halvane::symmetry::Set_SpaceGroup(law.spg_symbol, law.spg);
    if (halvane::symmetry::Symmetry_Error) {
        message = " => " + std::string(text::Trimmed(halvane::symmetry::Symmetry_Error_Message.value)) + " (TWIN_spg " +
                  law.spg_symbol + ")";
        return false;
    }
    io::Write_Formatted(unit, "(/,a)", {"     SPACE GROUP FOR DOMAINS OF A TWINNED CRYSTAL: USED FOR SYSTEMATIC ABSENCES"});
    io::Write_Formatted(unit, "(a)",
                        {"     =========================================================================="});
    halvane::symmetry::Write_SpaceGroup_Info(law.spg, unit);
    return true;
}

// Gives each domain its indices and a flag: 1 contributes, 0 does not, -1 is absent by the space
// group. A caller must therefore test for 1, not for nonzero. Entries from nd upwards stay zero.
// The matrices must already be completed, and lambda and delta must be set elsewhere, as the
// reading above does not fill them.
void Twin_Domains_Of_Hkl(const Twin_Law& law, const Vec3_SP& h, const std::array<float, 4>& observed,
                         std::array<Vec3_SP, Max_Domains>& hkl_dom, std::array<int, Max_Domains>& dom_flag)
{
    dom_flag.fill(0);
    hkl_dom.fill(Vec3_SP{});
    const std::size_t nd = static_cast<std::size_t>(law.nd);
    // For type 1 the first domain is tested like the others, since its matrix need not be the
    // identity.
    if (law.type == 1) {
        for (std::size_t n = 0; n < nd; ++n) {
            hkl_dom[n] = m3::Matrix_Times_Vector_SP(law.mat[n], h);
            if (halvane::mathgen::Is_Integer_Vector(hkl_dom[n])) dom_flag[n] = 1;
        }
    } else if (nd > 0) {
        // For the other types the input indices are those of domain 1, which is flagged without a
        // test or a matrix product.
        hkl_dom[0] = h;
        dom_flag[0] = 1;
        // Domain 1 is done, so the loop stops at index 1. The index is unsigned and nd - 1 would
        // wrap for an empty law, which the nd > 0 condition above rules out.
        for (std::size_t n = nd - 1; n >= 1; --n) {
            hkl_dom[n] = m3::Matrix_Times_Vector_SP(law.mat[n], h);
            if (halvane::mathgen::Is_Integer_Vector(hkl_dom[n])) {
                dom_flag[n] = 1;
            } else if (law.ub_given) {
                Vec3_SP node{};
                // Fractional indices can still count if a node of this domain lies close enough in
                // angle. (1.02, 0, 2.98) is rounded to the node (1, 0, 3), mat_inv turns that into
                // input indices, and the setting angles from UB are compared with the observed
                // ones. hkl_dom keeps the fractional values even when the domain is accepted.
                for (int i = 0; i < 3; ++i) node[i] = static_cast<float>(halvane::mathgen::Nint(hkl_dom[n][i]));
                const Vec3_SP y = m3::Matrix_Times_Vector_SP(law.mat_inv[n], node);
                const std::array<float, 4> calc = Get_Bisecting_Angles(law.ub, y, law.lambda, 0);
                bool close = true;
                // All four differences must be strictly below delta, so observed must be in the
                // order 2 theta, theta, chi, phi and in degrees.
                for (std::size_t a = 0; a < 4; ++a) close = close && Angle_Difference(calc[a], observed[a]) < law.delta;
                if (close) dom_flag[n] = 1;
            }
        }
    }
    if (law.spg_given)
        for (std::size_t n = 0; n < nd; ++n)
            if (halvane::reflections::Is_Hkl_Absent_R(hkl_dom[n], law.spg)) dom_flag[n] = -1;
}

// Turns the indices into a Cartesian vector z = UB h and reads the angles from its length and
// direction. Geometry 2 gives the alternative chi and phi for the same vector; other values leave
// them as computed.
std::array<float, 4> Get_Bisecting_Angles(const Mat3_SP& ub, const Vec3_SP& h, float wavelength, int geometry)
{
    Vec3_SP z = m3::Matrix_Times_Vector_SP(ub, h);
    const float d = m3::Norm_SP(z);
    // A vector of practically no length has no direction, and the division below would fail on
    // zero.
    if (d < 1.0e-5f) return {0.0f, 0.0f, 0.0f, 0.0f};
    for (float& c : z) c /= d;
    // Bragg's law with d as the reciprocal length: sin(theta) = wavelength * d / 2. A wavelength
    // of 1.5 and d = 0.8 give 0.6, so theta is about 36.87 degrees. Above 1 no angle exists, and
    // the arcsine must not be reached.
    const float s = wavelength * 0.5f * d;
    if (s > 1.0f) {
        halvane::messages::Report_Error(" => Reciprocal vector outside resolution sphere!");
        return {0.0f, 0.0f, 0.0f, 0.0f};
    }
    const float theta = halvane::mathgen::Asind_SP(s);
    float phi = 0.0f, chi = 0.0f;
    halvane::mathgen::Get_Azimuth_SP(z[1], z[0], phi, "d");
    halvane::mathgen::Get_Azimuth_SP(z[2], std::sqrt(z[0] * z[0] + z[1] * z[1]), chi, "d");
    if (geometry == 2) {
        chi = 180.0f - chi;
        phi = phi + 180.0f;
    }
    // Brings both angles into -180 to 180. One turn is enough for the values formed above.
    for (float* a : {&phi, &chi}) {
        if (*a > 180.0f) *a -= 360.0f;
        if (*a < -180.0f) *a += 360.0f;
    }
    // Moves the cut for chi from -180 to -160, so chi ends between -160 and 200. In geometry 2 a
    // chi of -10 becomes 190, then -170, and here 190 again, whereas -30 becomes 210, then -150,
    // and stays there.
    if (chi >= -180.0f && chi < -160.0f) chi += 360.0f;
    return {2.0f * theta, theta, chi, phi};
}

}  // namespace bremtok::normix

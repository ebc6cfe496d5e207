// Standard form of the little group's operators and matrices, and their listing.
#include "irreps/irreps_symbolic.h"

#include <cmath>
#include <string>

#include "halvane/base/format.h"
#include "halvane/base/string_basics.h"
#include "halvane/symmetry/operator_text.h"
#include "halvane/symmetry/rotation_tables.h"
#include "halvane/symmetry/symmetry_elements.h"
#include "irreps/modegen_state.h"

namespace bremtok::irreps {

namespace io = halvane::io;
namespace sym = halvane::symmetry;

namespace {

std::string Trim(std::string_view s)
{
    const auto e = s.find_last_not_of(' ');
    return e == std::string_view::npos ? std::string() : std::string(s.substr(0, e + 1));
}

std::string Left(std::string_view s)
{
    const auto b = s.find_first_not_of(' ');
    return b == std::string_view::npos ? std::string() : Trim(s.substr(b));
}

int Det3(const Mat3_I& r)
{
    return r[0][0] * (r[1][1] * r[2][2] - r[1][2] * r[2][1]) - r[0][1] * (r[1][0] * r[2][2] - r[1][2] * r[2][0]) +
           r[0][2] * (r[1][0] * r[2][1] - r[1][1] * r[2][0]);
}

}  // namespace

void Write_Irreps_Symbolic()
{
    Modegen_State& st = Modegen();
    Gk_Irreps_Type& gk = st.gk_irreps;
    const int u = Listing_Unit;
    io::Write_Formatted(u, "(/,a)", {" ---------------------------------------------------------- "});
    if (st.extended_little_group) {
        io::Write_Formatted(u, "(a,i4)", {" => Number of elements of G_(k,-k): ", gk.nops});
        io::Write_Formatted(u, "(a,i4)", {" => Number of physically irreducible representations of G_(k,-k): ", gk.nirreps});
    } else if (st.full_group_ir) {
        io::Write_Formatted(u, "(a,i4)", {" => Number of elements of G: ", gk.nops});
        io::Write_Formatted(u, "(a,i4)", {" => Number of full physically irreducible representations of G: ", gk.nirreps});
    } else {
        io::Write_Formatted(u, "(a,i4)", {" => Number of elements of G_k: ", gk.nops});
        io::Write_Formatted(u, "(a,i4)", {" => Number of irreducible representations of G_k: ", gk.nirreps});
    }
    std::vector<io::Out_Item> dims{" => Dimensions of Ir(reps): "};
    for (int j = 1; j <= gk.nirreps; ++j) dims.emplace_back(gk.irrep_dim[static_cast<std::size_t>(j)]);
    io::Write_Formatted(u, "(a,20i3)", dims);
    if (st.full_output) {
        io::Write_Formatted(u, "(/,a)", {" => Symmetry elements of G_k and irreps:"});
        io::Write_Formatted(u, "(a)", {"    Symmetry elements reduced to the standard form (positive translations < 1) "});
        io::Write_Formatted(u, "(a,/)", {"    The matrices of IRreps have been multiplied by the appropriate phase factor"});
    }
    st.phase_values.clear();
    st.phase_symbols.clear();

    for (int n = 1; n <= gk.nops; ++n) {
        Vec3_SP& t = gk.op_trans[static_cast<std::size_t>(n)];
        float phase = 0.0f;
        for (int i = 0; i < 3; ++i) {
            float v = t[static_cast<std::size_t>(i)];
            const float given = v;
            while (v < 0.0f) v += 1.0f;
            while (v >= 1.0f) v -= 1.0f;
            phase += st.k[static_cast<std::size_t>(i)] * std::round(v - given);
            t[static_cast<std::size_t>(i)] = v;
        }
        gk.op_phase[static_cast<std::size_t>(n)] = phase;
        std::string xyz(30, ' ');
        sym::Build_Xyz_String(gk.op_rot[static_cast<std::size_t>(n)], t, xyz);
        st.op_xyz[static_cast<std::size_t>(n)] = xyz;
        std::string label(30, ' ');
        sym::Get_Rotation_Label_Symbol(gk.op_rot[static_cast<std::size_t>(n)], label);
        std::string symbol(40, ' ');
        sym::Get_Symmetry_Symbol_Xyz(xyz, symbol);
        st.op_int_symbol[static_cast<std::size_t>(n)] = Left(symbol);
        if (st.full_output) {
            io::Write_Formatted(u, "(a,a10,a,a25,3a)", {" -> ", gk.op_name[static_cast<std::size_t>(n)], ":  ", xyz.substr(0, 25), ": ",
                                                        label + "  Int. symbol: ", st.op_int_symbol[static_cast<std::size_t>(n)]});
            io::Write_Formatted(u, "(a,f8.4)", {"    Phase factor for correcting input data:", phase});
        }
        for (int j = 1; j <= gk.nirreps; ++j) {
            const int d = gk.irrep_dim[static_cast<std::size_t>(j)];
            if (st.full_output) io::Write_Formatted(u, "(a,i2,a)", {"    Matrix of IRrep(", j, "):"});
            for (int r = 1; r <= d; ++r) {
                for (int c = 1; c <= d; ++c) {
                    float& ph = gk.mat_phase[j][n][r][c];
                    const float x = ph + phase + 10.0f;
                    ph = x - std::floor(x);
                }
            }
        }
    }

    for (int n = 1; n <= gk.nops; ++n) {
        st.op_det[static_cast<std::size_t>(n)] = Det3(gk.op_rot[static_cast<std::size_t>(n)]);
        for (int j = 1; j <= gk.nirreps; ++j) {
            const int d = gk.irrep_dim[static_cast<std::size_t>(j)];
            float re = 0.0f, im = 0.0f;
            for (int q = 1; q <= d; ++q) {
                const float m = gk.mat_mod[j][n][q][q];
                const float ph = gk.mat_phase[j][n][q][q];
                re += m * std::cos(6.2831853f * ph);
                im += m * std::sin(6.2831853f * ph);
            }
            gk.char_mod[j][n] = re;
            gk.char_phase[j][n] = im;
        }
    }
    gk.cartesian_characters = true;
}

}  // namespace bremtok::irreps

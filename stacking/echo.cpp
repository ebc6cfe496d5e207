// The banner and the input echo, record by record.
#include "stacking/echo.h"

#include <cmath>
#include <algorithm>
#include <string>
#include <vector>

#include "halvane/base/fixed_text.h"
#include "halvane/base/format.h"
#include "halvane/base/units.h"

namespace bremtok::stacking {

namespace io = halvane::io;


namespace {
// The text without its trailing blanks.
std::string Trim(std::string_view s) { return std::string(halvane::text::Trimmed(s)); }

// The result has exactly n characters: longer text is cut and shorter text is filled with blanks.
// Labels padded to 40 therefore put their numbers in one column, and an empty name still fills its
// field.
std::string Padded(std::string_view s, std::size_t n)
{
    std::string t(s.substr(0, std::min(s.size(), n)));
    t.resize(n, ' ');
    return t;
}

std::string Rule() { return " " + std::string(69, '-'); }

// The composition of fundamental layer f: occupancies summed per atom type, twice for a
// centrosymmetric layer; index 0 unused.
std::vector<double> Composition(int f, const Stacking_Model& m)
{
    // One extra element lets the atom type serve directly as index, as in the model's 1-based
    // tables.
    std::vector<double> c(MAX_TA + 1, 0.0);
    // Only half the atoms of a centrosymmetric layer are listed, the inversion supplying the rest,
    // so one listed atom of occupancy 0.5 counts as 1.0. CALC_FORM_FACTORS applies the same factor
    // of 2.
    const double mult = m.layer_symmetry(f) == CENTROSYMMETRIC ? 2.0 : 1.0;
    for (int k = 1; k <= std::min(m.n_layer_atoms(f), MAX_A); ++k) {
        const int t = m.atom_type(k, f);
        // An atom whose type lies outside 1 to MAX_TA is left out of the sum, which keeps the
        // index inside c.
        if (t >= 1 && t <= MAX_TA) c[t] += m.atom_occ(k, f) * mult;
    }
    return c;
}

// The upper limit for the composition lines of one layer. Types 1 and 3 give 3, so type 2 is
// listed too, with 0.00. A layer without atoms gives 0 and the caller's loop prints nothing. The
// cap at MAX_TA matches the size of the vector from Composition.
int Highest_Type(int f, const Stacking_Model& m)
{
    int top = 0;
    for (int k = 1; k <= std::min(m.n_layer_atoms(f), MAX_A); ++k) top = std::max(top, std::min(m.atom_type(k, f), MAX_TA));
    return top;
}

// The FWHM and the u, v, w variants of a profile share one name; the parameter lines that
// ECHO_INPUT prints next tell them apart. An unknown kind gives an empty name, printed as blanks.
const char* Broadening_Name(int kind)
{
    switch (kind) {
    case BROADEN_NONE: return "NONE";
    case BROADEN_GAUSS_FWHM: case BROADEN_GAUSS_UVW: return "GAUSSIAN";
    case BROADEN_LORENTZ_FWHM: case BROADEN_LORENTZ_UVW: return "LORENTZIAN";
    case BROADEN_PSEUDO_VOIGT: return "PSEUDO-VOIGT";
    default: return "";
    }
}

}  // namespace

void WRITE_BANNER(std::optional<int> unit)
{
    const int u = unit.value_or(io::Console_Out);
    const std::string rule = " " + std::string(54, '_');
    const std::string blank(55, ' ');
    const std::string title = "_______ Layerfit 2016 _______";
    // The title has 29 characters, so (55 - 29) / 2 = 13 blanks go in front, and the resize below
    // adds 13 behind to reach the 55 columns of the rules.
    const std::size_t left = (55 - title.size()) / 2;
    std::string centred = std::string(left, ' ') + title;
    centred.resize(55, ' ');
    // The records go out in list order; the two empty strings at the end leave two empty records
    // between the frame and whatever is written next.
    for (const std::string& r :
         {rule, blank, centred, rule, rule, blank, std::string("        A computer program based on Stakrin for         "),
          std::string("          refining faulted layered structures          "), blank, blank,
          std::string("                   [version: July. 2016]                "), rule, std::string(), std::string()})
        io::Write_Record(u, r);
}

void ECHO_INPUT(std::string_view input_name, int unit, bool, const Stacking_Model& m)
{
    // rec writes finished text as it stands, while fmt runs its items through a Fortran-style
    // format. Both are bound to unit, so the order of the calls below is the order of the listing.
    const auto rec = [unit](std::string_view r) { io::Write_Record(unit, r); };
    const auto fmt = [unit](std::string_view f, std::initializer_list<io::Out_Item> items) { io::Write_Formatted(unit, f, items); };
    // A blank line here is a record of two spaces, not an empty record as rec("") gives.
    const auto blank = [&] { rec("  "); };
    const auto screen = [](std::string_view r) { io::Write_Formatted(io::Console_Out, "(a)", {r}); };

    rec("");
    rec(Rule());
    rec(" Writing input data parameter read in file " + Trim(input_name));
    rec(Rule());
    rec("");
    fmt("(1x,a)", {"TITLE:"});
    fmt("(1x,a)", {Padded(m.title, 132)});
    fmt("(1x,a,i4)", {Padded("Number of layers = ", 40), m.n_layers});
    fmt("(1x,a,i4)", {Padded("Number of unique layers = ", 40), m.n_unique_layers});
    fmt("(1x,a,i4)", {Padded("Number of different atom types = ", 40), m.n_atom_types});
    // The model holds cell_gamma in radians and the listing shows degrees: pi/2 is printed as
    // 90.00.
    fmt("(a,3f12.6,f12.2)", {" cell_a,      cell_b,      cell_c,      cell_gamma ", m.cell_a, m.cell_b, m.cell_c, m.cell_gamma * RAD2DEG});

    if (m.finite_width) {
        // A width of 10000 or more gets no line. The width along b is looked at only when the one
        // along a is below the bound, so 5000 by 20000 prints the line for a alone.
        if (m.width_a < 10000.0) {
            fmt("(1x,a,a,a,f9.2,a)", {"layer characteristic ", "width along a", " = ", m.width_a, " Angstroms"});
            if (m.width_b < 10000.0) fmt("(1x,a,a,a,f9.2,a)", {"layer characteristic ", "width along b", " = ", m.width_b, " Angstroms"});
        }
    } else {
        screen(" => Layers are to be treated as having infinite lateral width.");
        fmt("(1x,a)", {"Layers are to be treated as having infinite lateral width."});
    }

    const char* rad = m.rad_type == X_RAY ? "X-RAY" : m.rad_type == NEUTRON ? "NEUTRON" : m.rad_type == ELECTRON ? "ELECTRON" : "";
    fmt("(1x,a,a)", {"radiation type = ", Padded(rad, 80)});
    fmt("(1x,a,3g12.5)", {"Wavelength lambda = ", m.lambda1, m.lambda2, m.ratio});
    fmt("(1x,a,a)", {"Diffraction point group symmetry specified = ", Padded(m.point_group, 12)});
    // The tolerance is held as a fraction and shown in percent, 0.01 as 1 %. It is listed only for
    // symmetry code -1.
    if (m.sym_group_no == -1)
        fmt("(1x,a,g12.5,a)", {"Tolerance on intensities in symmetry evaluation = +/-", 100.0 * m.tolerance, " %"});
    fmt("(1x,a,a)", {"Instrumental broadening to be simulated = ", Padded(Broadening_Name(m.broadening), 80)});
    // Only the parameters that the chosen profile uses are listed. BROADEN_NONE and unknown kinds
    // print none.
    switch (m.broadening) {
    case BROADEN_GAUSS_FWHM:
    case BROADEN_LORENTZ_FWHM:
        fmt("(1x,a,g12.5)", {"Full width half-maximum = ", m.fwhm});
        break;
    case BROADEN_PSEUDO_VOIGT:
        fmt("(1x,a)", {"Pseudo-Voigt parameters:   u,       v,       w,       x,      Dg,          Dl"});
        fmt("(21x,4(2x,f7.3),2(4x,f9.3))", {m.pv_u, m.pv_v, m.pv_w, m.pv_x, m.pv_dg, m.pv_dl});
        break;
    case BROADEN_GAUSS_UVW:
        fmt("(1x,a)", {"Gaussian parameters:      u,       v,       w"});
        fmt("(21x,3(2x,f7.3))", {m.pv_u, m.pv_v, m.pv_w});
        break;
    case BROADEN_LORENTZ_UVW:
        fmt("(1x,a)", {"Lorentzian parameters:    u,       v,       w"});
        fmt("(21x,3(2x,f7.3))", {m.pv_u, m.pv_v, m.pv_w});
        break;
    default: break;
    }
    if (m.broadening != BROADEN_NONE)
        fmt("(1x,a)", {m.trim_origin ? "  Intensity near origin will be ignored" : "  Intensity near origin will be included"});
    blank();

    // The loops below index the model's tables with these limits, so the counts are capped at
    // MAX_L; the counts printed near the top are the uncapped ones.
    const int nl = std::min(m.n_layers, MAX_L), nu = std::min(m.n_unique_layers, MAX_L);
    for (int i = 1; i <= nl; ++i) {
        // Several layers may name the same fundamental layer. Its atoms are then listed once, in
        // the loop over f below.
        fmt("(1x,a,i4,a,i4)", {"LAYER ", i, " is equivalent to fundamental LAYER ", m.fund_layer(i)});
        fmt("(1x,a,g12.5)", {"   Existence probability = ", m.exist_prob(i)});
    }
    blank();
    for (int f = 1; f <= nu; ++f) {
        fmt("(1x,a,i4)", {"fundamental LAYER ", f});
        fmt("(1x,a,a)", {"symmetry = ", Padded(m.layer_symmetry(f) == CENTROSYMMETRIC ? "CENTROSYMMETRIC" : "NONE", 80)});
        fmt("(1x,a)", {"LAYER composition is:"});
        const std::vector<double> c = Composition(f, m);
        for (int t = 1; t <= Highest_Type(f, m); ++t) fmt("(23x,a,a,f7.2)", {Padded(m.type_name(t), 4), ":", c[t]});
        blank();
        for (int k = 1; k <= std::min(m.n_layer_atoms(f), MAX_A); ++k) {
            blank();
            fmt("(1x,a,i3,a,i2,a,a,a)", {"ATOM number", m.atom_number(k, f), " in layer", f, " is '", m.atom_name(k, f), "'"});
            fmt("(4x,a,8x,a,8x,a,10x,a,10x,a)", {"x_rel", "y_rel", "z_rel", "DW", "Occ"});
            fmt("(1x,5g13.5)", {m.atom_pos(1, k, f), m.atom_pos(2, k, f), m.atom_pos(3, k, f), m.atom_dw(k, f), m.atom_occ(k, f)});
            // The clamp keeps the lookups in the scattering tables within 1 to MAX_TA. An atom of
            // type 0 is thus shown with the data of type 1, although Composition leaves it out.
            const int t = std::clamp(m.atom_type(k, f), 1, MAX_TA);
            // Coefficients 1 to 8 are pairs of amplitude and exponent, 1 with 2, 3 with 4 and so
            // on, and 9 is the constant term, as CALC_FORM_FACTORS combines them. They are printed
            // in stored order.
            const auto coef = [&](int i) { return m.xray_coef(i, t); };
            switch (m.rad_type) {
            case X_RAY:
                fmt("(1x,a)", {"X-ray scattering factor data Ai, Bi"});
                fmt("(5g13.5)", {coef(1), coef(2), coef(3), coef(4), coef(5)});
                fmt("(4g13.5)", {coef(6), coef(7), coef(8), coef(9)});
                break;
            case NEUTRON:
                fmt("(1x,a)", {"Neutron scattering factor data"});
                fmt("(g13.5)", {m.neutron_b(t)});
                break;
            case ELECTRON:
                fmt("(1x,a)", {"Electron scattering factor data Ai, Bi and Z"});
                fmt("(5g13.5)", {coef(1), coef(2), coef(3), coef(4), coef(5)});
                // The electron factor is computed from electron_z minus the X-ray sum, so this
                // case lists the nine X-ray coefficients and then that number.
                fmt("(4g13.5,i4)", {coef(6), coef(7), coef(8), coef(9), m.electron_z(t)});
                break;
            default: screen(" ERROR: Illegal radiation type in DUMP");
            }
        }
        blank();
    }

    if (!m.explicit_sequence) {
        blank();
        fmt("(1x,a)", {"Average crystal composition is:"});
        // A fundamental layer counts with the existence probabilities of every layer equivalent to it.
        std::vector<double> A(MAX_TA + 1, 0.0);
        // g is the total weight of fundamental layer f. If layers 1 and 3 are both equivalent to
        // it with probabilities 0.2 and 0.3, g is 0.5, and a type with 4.0 atoms in f adds 2.0 to
        // A. A fundamental layer that no layer refers to adds nothing.
        for (int f = 1; f <= nu; ++f) {
            double g = 0.0;
            for (int i = 1; i <= nl; ++i)
                if (m.fund_layer(i) == f) g += m.exist_prob(i);
            const std::vector<double> c = Composition(f, m);
            for (int t = 1; t <= MAX_TA; ++t) A[t] += g * c[t];
        }
        // The sums are turned into fractions of all atoms: 1.0 and 3.0 are printed as 0.2500 and
        // 0.7500. With a total of zero each type gets 0 rather than a division by zero.
        double total = 0.0;
        for (int t = 1; t <= std::min(m.n_atom_types, MAX_TA); ++t) total += A[t];
        for (int t = 1; t <= std::min(m.n_atom_types, MAX_TA); ++t)
            fmt("(23x,a,a,f7.4)", {Padded(m.type_name(t), 4), ":", total != 0.0 ? A[t] / total : 0.0});
    }
    blank();

    fmt("(1x,a)", {"STACKING"});
    // Rounded to the nearest whole number, not truncated, so 49.9999 counts as 50 layers.
    const int N = static_cast<int>(std::lround(m.l_cnt));
    // Recursive stacking is tested first and wins if both flags are set. With neither flag, the
    // heading stands alone.
    if (m.recursive_stacking) {
        fmt("(1x,a,a,a)", {"Stacking is to be treated ", "RECURSIVELY", " by Layerfit."});
        if (m.infinite_stacking) fmt("(1x,a,a)", {"Number of layers along the fault direction is ", "INFINITE"});
        else fmt("(1x,a,i5,a)", {"There are ", N, " layers along the fault direction"});
    } else if (m.explicit_sequence) {
        // The random flag takes precedence over the semirandom one; the wording for a user's
        // sequence is what remains when both are off.
        fmt("(1x,a)", {m.random_sequence       ? "Sequencing is defined RANDOMLY by Layerfit."
                       : m.semirandom_sequence ? "Sequencing is defined SEMIRANDOMLY by Layerfit."
                                               : "Sequencing is defined EXPLICITLY by the user."});
        fmt("(1x,a,i4,a)", {"Sequence for ", N, " layers is:"});
        // Limits the reads of l_seq to its MAX_SEQ entries; a count of zero or less prints no
        // sequence records.
        const int n = std::clamp(N, 0, MAX_SEQ);
        // Each record holds up to 25 layer numbers, three columns each after a leading blank. A
        // sequence of 60 gives records for 1 to 25, 26 to 50 and 51 to 60.
        for (int q = 1; q <= n; q += 25) {
            std::string r = " ";
            for (int e = q; e <= std::min(n, q + 24); ++e) io::Format_Append(r, "(i3)", {m.l_seq(e)});
            rec(r);
        }
    }

    blank();
    blank();
    fmt("(1x,a)", {"TRANSITIONS"});
    fmt("(1x,a)", {"Layer stacking probabilities and stacking vectors."});
    fmt("(1x,a)", {"  i  j |   alpha_ij      Rx_ij        Ry_ij        Rz_ij"});
    fmt("(1x,a)", {"  -----|-------------------------------------------------"});
    for (int i = 1; i <= nl; ++i) {
        fmt("(1x,a)", {"       |"});
        // The tables take the second printed index first: the row labelled 1 2 shows alpha_ij(2,
        // 1) and the vector stack_vec(1..3, 2, 1). Swapping the arguments would list the
        // transposed table under the same labels.
        for (int j = 1; j <= nl; ++j)
            fmt("(1x,2i3,a,4(1x,g12.5))", {i, j, " |", m.alpha_ij(j, i), m.stack_vec(1, j, i), m.stack_vec(2, j, i), m.stack_vec(3, j, i)});
    }
    blank();
    fmt("(1x,a)", {"Anisotropic Layer stacking 'UNCERTAINTY' FACTORS."});
    fmt("(1x,a)", {"  i  j |     C11      C22      C33      C12      C13      C23"});
    fmt("(1x,a)", {"  -----|-------------------------------------------------------"});
    for (int i = 1; i <= nl; ++i) {
        fmt("(1x,a)", {"       |"});
        // Same index order as in the transitions table: row i, j reads element (j, i).
        for (int j = 1; j <= nl; ++j)
            fmt("(1x,2i3,a,6(1x,f8.3))", {i, j, " |", m.C11(j, i), m.C22(j, i), m.C33(j, i), m.C12(j, i), m.C13(j, i), m.C23(j, i)});
    }

    blank();
    blank();
    rec(" CALCULATION  ");
    // Modes 3 and 4 list the settings of their fitting method and get the EXPERIMENTAL section
    // further down; mode 0 lists the simulation range. Another mode only sends a message to the
    // screen, and the listing goes on.
    switch (m.calc_mode) {
    case 3:
        fmt("(a,a)", {" LOCAL_OPTIMIZER   ", Padded(m.opt_method, 20)});
        fmt("(a,i4)", {" MXFUN  ", m.opt_mxfun});
        fmt("(a,f10.4)", {" EPS  ", m.opt_eps});
        fmt("(a,i2)", {" IOUT  ", m.opt_iout});
        fmt("(a,f10.7)", {" ACC  ", m.opt_acc});
        break;
    case 4:
        rec(" LMA");
        if (m.lsq_boxp_on) fmt("(a,f5.2)", {" BOXP    ", m.lsq_boxp});
        fmt("(a,i4)", {" CORRMAX    ", m.lsq_corrmax});
        fmt("(a,i4)", {" MAXFUN     ", m.lsq_maxfun});
        fmt("(a,f10.4)", {" TOL     ", m.lsq_tol});
        fmt("(a,i2)", {" Nprint     ", m.lsq_nprint});
        break;
    case 0:
        rec(" SIMULATION");
        // Type 3 lists the powder range, types 4 and 1 share the selected-area line, and other
        // types leave just the SIMULATION heading.
        if (m.sim_type == 3) {
            rec(" ! Range of powder pattern:th2_min, th2_max, d_theta;   Scale_Factor and Background Level");
            fmt("(a,3f10.4,a,g14.5,a,f10.4)",
                {"POWDER", m.th2_min, m.th2_max, m.d_theta, "    ScaleF ", m.Scale_Factor, "   Bckg_Level ", m.Bckg_Level});
        } else if (m.sim_type == 4 || m.sim_type == 1) {
            rec(" !Selected Area Diffraction Pattern:: i_plane, l_upper, loglin, brightness");
            fmt("(a,i7,f11.4,i7,f10.4)", {"SADP", m.i_plane, m.l_upper, m.loglin, m.brightness});
        }
        break;
    default: io::Write_List(io::Console_Out, {"ERROR writing *.dmp file: Problem with calculation section"});
    }
    blank();
    blank();
    if (m.calc_mode == 3 || m.calc_mode == 4) {
        rec("  ");
        rec(" EXPERIMENTAL");
        fmt("(a,a)", {" FILE  ", Padded(m.obs_file, 20)});
        if (m.n_excluded > 0) {
            fmt("(a,i2)", {" EXCLUDED_REGIONS  ", m.n_excluded});
            // The regions are read from two vectors, so the loop stops at the shortest of the
            // count and both sizes. A count of 3 with two limits in each vector prints two
            // regions. Unlike the model's tables, these vectors are indexed from 0.
            const int n = std::min<int>(m.n_excluded, static_cast<int>(std::min(m.excluded_low.size(), m.excluded_high.size())));
            for (int r = 0; r < n; ++r) fmt("(2f10.4)", {m.excluded_low[r], m.excluded_high[r]});
        }
        fmt("(a,a)", {" FFORMAT  ", Padded(m.obs_format, 20)});
    }
}

}  // namespace bremtok::stacking

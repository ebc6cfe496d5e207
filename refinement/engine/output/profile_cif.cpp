// The powder-profile CIF of a pattern: the observed, calculated and background intensities of
// every point outside the excluded regions and the reflections inside the refined range.
#include "refinement/engine/output/profile_cif.h"

#include <cmath>
#include <set>

#include "halvane/base/fixed_text.h"
#include "halvane/base/format.h"
#include "refinement/engine/job/irefs.h"
#include "refinement/engine/output/cif_rows.h"

namespace bremtok::engine {

namespace io = halvane::io;
namespace text = halvane::text;

namespace {

// Produces the records of a pattern's powder CIF in a fixed order and hands each to a receiver.
// Profile_CIF_Records collects them in a list, while Write_Profile_CIF passes them on to the
// blocks of a whole-file write, so both give the same text. The header, the point count and the
// reflection list gather in a small buffer that is drained in runs; the point rows bypass it. One
// exclusion test serves the points and the reflections.
constexpr Integer Profile_Unit = 61;
constexpr Real Degrees_Per_Radian = 57.29578f;

bool Excluded(Integer p, Real x)
{
    const Pattern_Setup& ps = Job().Patterns;
    // Both ends belong to the region, and the count is capped at the extent of the region arrays.
    for (Integer k = 1; k <= std::min<Integer>(ps.Nex(p), IEXCL); ++k)
        if (x >= ps.Excl_Low(k, p) && x <= ps.Excl_High(k, p)) return true;
    return false;
}

void Template(std::vector<std::string>& r)
{
    const std::string in(42, ' ');
    const std::string in34(34, ' ');
    // A question mark is the CIF value for unknown. A text value opens and closes with a semicolon
    // in the first column, so these entries must not be indented and each item has to stay
    // directly before its value.
    const std::vector<std::string> t = {
        "#" + std::string(78, '='),
        "# 9. INSTRUMENT CHARACTERIZATION",
        "",
        "_exptl_special_details", "; ?", ";",
        "",
        "# if regions of the data are excluded, the reason(s) are supplied here:",
        "_pd_proc_info_excluded_regions", "; ?", ";",
        "",
        "# The following item is used to identify the equipment used to record",
        "# the powder pattern when the diffractogram was measured at a laboratory",
        "# other than the authors' home institution, e.g. when neutron or synchrotron",
        "# radiation is used.",
        "",
        "_pd_instr_location", "; ?", ";",
        "_pd_calibration_special_details           # description of the method used",
        in + "# to calibrate the instrument", "; ?", ";",
        "",
        "_diffrn_ambient_temperature    ?", "_diffrn_source                 ?", "_diffrn_source_target          ?",
        "_diffrn_source_type            ?",
        // The item and its "?" would touch in 31 columns: one blank keeps them two tokens.
        "_diffrn_measurement_device_type ?", "_diffrn_detector               ?",
        "_diffrn_detector_type          ?  # make or model of detector",
        "",
        "_pd_meas_scan_method           ?  # options are 'step', 'cont',", in34 + "# 'tof', 'fixed' or",
        in34 + "# 'disp' (= dispersive)",
        "_pd_meas_special_details", ";  ?", ";",
        "",
        "# The following two items identify the program(s) used (if appropriate).",
        "_computing_data_collection        ?", "_computing_data_reduction         ?",
        "",
        "# Describe any processing performed on the data, prior to refinement.",
        "# For example: a manual Lp correction or a precomputed absorption correction",
        "_pd_proc_info_data_reduction      ?",
        "",
        "# The following item is used for angular dispersive measurements only.",
        "",
        "_diffrn_radiation_monochromator   ?",
        "",
        "# The following items are used to define the size of the instrument.",
        "# Not all distances are appropriate for all instrument types.",
        "",
        "_pd_instr_dist_src/mono           ?", "_pd_instr_dist_mono/spec          ?", "_pd_instr_dist_src/spec           ?",
        "_pd_instr_dist_spec/anal          ?", "_pd_instr_dist_anal/detc          ?", "_pd_instr_dist_spec/detc          ?",
        "",
        "# 10. Specimen size and mounting information",
        "",
        "# The next three fields give the specimen dimensions in mm.  The equatorial",
        "# plane contains the incident and diffracted beam.",
        "",
        "_pd_spec_size_axial               ?       # perpendicular to", in + "# equatorial plane",
        "",
        "_pd_spec_size_equat               ?       # parallel to", in + "# scattering vector", in + "# in transmission",
        "",
        "_pd_spec_size_thick               ?       # parallel to", in + "# scattering vector", in + "# in reflection",
        "",
        "_pd_spec_mounting                         # This field should be", in + "# used to give details of the",
        in + "# container.", "; ?", ";",
        "",
        "_pd_spec_mount_mode               ?       # options are 'reflection'", in + "# or 'transmission'",
        "",
        "_pd_spec_shape                    ?       # options are 'cylinder'", in + "# 'flat_sheet' or 'irregular'",
        "",
    };
    for (const std::string& s : t) r.push_back(text::Pad(s, 92));
}

// The records of the file in order, each handed to emit once it is whole (a point's row only for
// the call: the rows are built in one buffer and never held all at once).
template <typename Emit>
void Emit_Profile_CIF(Integer p, Emit emit)
{
    const Job_Model& m = Job();
    const Pattern_Setup& ps = m.Patterns;
    std::vector<std::string> r;  // the records before and after the points, handed on in runs
    // Must run before the first point row and once more at the end: the rows go straight to emit,
    // so anything still held in r would come out after them or not at all.
    const auto drain = [&] {
        for (const std::string& s : r) emit(s);
        r.clear();
    };
    auto L = [&r](std::string s) { r.push_back(std::move(s)); };
    auto pad79 = [](std::string_view s) { return text::Pad(s, 79); };

    L(" ");
    L("#" + std::string(46, '='));
    L("# Powder diffraction pattern number " + io::Format("(i3)", {p}));
    L("#" + std::string(46, '='));
    L(" ");
    // A code with blanks would make two values of one item: it is written as the block name.
    const std::string code(text::Trimmed(ps.Data_File_Name(p).value));
    std::set<std::string> used;
    const bool blank = text::Is_Blank(code);
    // A data block needs a name, so a blank code falls back to data_profile while the block id
    // stays unknown. Otherwise heading and id carry the same name.
    const std::string name = blank ? std::string() : Cif_Block_Name(code, p, used);
    L(blank ? std::string("data_profile") : "data_" + name);
    L(" ");
    L(blank ? std::string("_pd_block_id      ?") : "_pd_block_id    " + name);
    Template(r);
    L("     ");
    const Integer job = ps.Job(p);
    // A job code outside these leaves the probe item out.
    if (job == 0 || job == 2) L("_diffrn_radiation_probe                x-rays ");
    else if (job == 1 || job == 3) L("_diffrn_radiation_probe                neutrons ");
    else if (job == 4 || job == -4) L("_diffrn_radiation_probe                electrons ");
    const Integer uni = ps.Uni(p);
    if (uni == 0) L("_diffrn_radiation_wavelength        " + io::Format("(f10.4)", {ps.Lambda1(p)}));
    L("     ");
    Agreement_Factor_Lines(r, p);
    L("  ");
    L("_pd_proc_ls_background_function   ");
    L(";   Bremtok Background function number  ");
    L(pad79(";"));
    L(std::string(79, ' '));
    L(pad79("_exptl_absorpt_process_details"));
    L(";   Bremtok Absorption/surface roughness correction    ");
    L(pad79(" No correction is applied ?."));
    L(pad79(";"));
    L(std::string(79, ' '));
    L(pad79("_pd_proc_ls_profile_function"));
    // The first semicolon opens a text value and the second closes it, which leaves the item with
    // an empty text; dropping one would swallow the items that follow.
    L(pad79(";"));
    L(pad79(";"));
    L(pad79("_pd_proc_ls_peak_cutoff 0.00500"));
    L("_pd_calc_method  \"   Rietveld Refinement\" ");
    L(std::string(79, ' '));
    L("#---- raw/calc data loop -----   ");
    const Real zero = m.Globals.Pattern_Par(1, p);
    // Only angles have range items; for the other kinds the item is left out rather than bare.
    if (uni == 0) {
        auto f146 = [](Real v) { return io::Format("(f14.6)", {v}); };
        L("_pd_meas_2theta_range_min " + f146(ps.Thmin(p)));
        L("_pd_meas_2theta_range_max " + f146(ps.Thmax(p)));
        L("_pd_meas_2theta_range_inc " + f146(ps.Step(p)));
        // The processed range is the measured one less the zero shift: Thmin 10 with a zero of
        // 0.05 gives 9.95. The increment is unaffected by the shift.
        L("_pd_proc_2theta_range_min " + f146(ps.Thmin(p) - zero));
        L("_pd_proc_2theta_range_max " + f146(ps.Thmax(p) - zero));
        L("_pd_proc_2theta_range_inc " + f146(ps.Step(p)));
    }
    L(" ");
    const Pattern_Points& pt = m.Points;
    const Real zero_i = m.Resolution.Zero_i(p), dtt1 = ps.Dtt1_Total(p);
    Integer rows = 0;
    // Counted ahead because the loop heading depends on it. The test is the one the writing loop
    // uses, so the number of points given after the rows agrees with them.
    for (Integer i = 1; i <= ps.NPTS(p); ++i) rows += Excluded(p, pt.TXV(i, p)) ? 0 : 1;
    // A loop needs rows: with every point excluded only the count is written.
    if (rows > 0) {
        L("loop_");
        L("_pd_proc_point_id");
        // The position column changes its meaning with Uni. The five names must stay in the order
        // of the five values of a row: number, position, observed with its uncertainty,
        // calculated, background.
        L(uni == 1 ? "_pd_proc_d_spacing " : uni == 2 ? "_pd_proc_energy_incident  " : "_pd_proc_2theta_corrected   ");
        L("_pd_proc_intensity_total");
        L("_pd_calc_intensity_total");
        L("_pd_proc_intensity_bkg_calc");
        L(" ");
    }
    Integer nref = 0;
    for (Integer ph = 1; ph <= NPHT; ++ph) nref += m.Reflections.Nref_Phase(ph, p);
    const Pattern_Reflections& rf = m.Reflections;
    // The sum over the phases is cut to the allocated extent, and without a reflection array the
    // list is empty.
    if (rf.IREFS.allocated()) nref = std::min<Integer>(nref, static_cast<Integer>(rf.IREFS.upper(1)));
    else nref = 0;
    drain();
    std::string row;
    // Room for more than the 132 columns of a finished row, so the one buffer can be reused from
    // point to point.
    row.reserve(160);
    for (Integer i = 1; i <= ps.NPTS(p); ++i) {
        const Real x = pt.TXV(i, p);
        if (Excluded(p, x)) continue;
        row.clear();
        const Real var = pt.VAR(i, p);
        // A variance of zero or below is passed on as an uncertainty of 0, which keeps the square
        // root away from negative values.
        const std::string su = Value_Su(pt.Y(i, p), var > 0.0f ? std::sqrt(var) : 0.0f);
        // Energies are written times 1000: with no zero shift 12.5 becomes 12500.0000, ten
        // characters.
        if (uni == 2) {
            // The energy needs more than eight columns: it has its own field before the intensity.
            io::Format_Append(row, "(i6,3x,f15.4,1x,a,1x,2f18.4)", {i, (x - zero) * 1000.0f, su, pt.YC(i, p), pt.BK(i, p)});
        } else {
            // Time of flight is turned into a d spacing by the linear term alone: x 15010, zero
            // 10, Zero_i 0 and Dtt1 7500 give 2.0. A Dtt1 of 0 gives 0 instead of a division by
            // zero. Angles only lose the zero shift.
            const Real v = uni == 1 ? (dtt1 != 0.0f ? (x - zero - zero_i) / dtt1 : 0.0f) : x - zero;
            io::Format_Append(row, "(i6,3x,f8.4,3x,a,1x,2f18.4)", {i, v, su, pt.YC(i, p), pt.BK(i, p)});
        }
        // Brings every row to the same 132 columns.
        row.resize(132, ' ');
        emit(row);
    }
    L("_pd_proc_number_of_points" + io::Format("(i7)", {rows}));
    L(" ");
    // The stored reflection positions carry no zero shift, so the limits they are compared with
    // have it taken off.
    const Real low = ps.Thmin(p) - zero, high = ps.Thmax(p) - zero;
    // Kept apart from r, since the loop heading must come before them and is wanted only when at
    // least one reflection passes.
    std::vector<std::string> reflections;
    for (Integer k = 1; k <= nref; ++k) {
        const Real pos = rf.REFS(k, 2, p);
        if (Excluded(p, pos) || pos < low || pos > high) continue;
        const Irefs_Fields f = Unpack_Irefs(rf.IREFS(k, p));
        const Integer n = f.Phase;
        const Integer v = rf.IHKL(k, p);
        // The seven values common to both index layouts, in the order of the names from
        // _refln_mult to _refln_d_spacing. The phase angle is converted from radians to degrees.
        const std::vector<io::Out_Item> tail{rf.MLT(k, p), n, "o", rf.FOBS(k, p), rf.FF(k, p),
                                             rf.FHASEN(k, p) * Degrees_Per_Radian, rf.REFS(k, 4, p)};
        std::vector<io::Out_Item> items;
        std::string format;
        // With propagation vectors the indices become fractional: h 1 with a component of 0.5 is
        // written as 1.50. A vector number outside 1 to N_EQ falls back to the integer indices,
        // because it could not index Kvec.
        if (n >= 1 && n <= NPHT && m.Phases.Nvk(n) != 0 && v >= 1 && v <= N_EQ) {
            items = {static_cast<Real>(f.h) + m.Phases.Kvec(n, v, 1), static_cast<Real>(f.k) + m.Phases.Kvec(n, v, 2),
                     static_cast<Real>(f.l) + m.Phases.Kvec(n, v, 3)};
            format = "(3f7.2,2i3,2x,a,2x,2f14.4,f8.2,f10.5)";
        } else {
            items = {f.h, f.k, f.l};
            format = "(3i4,2i3,2x,a,2x,2f14.4,f8.2,f10.5)";
        }
        // The common values follow the three indices, as both formats expect.
        items.insert(items.end(), tail.begin(), tail.end());
        reflections.push_back(io::Format(format, items));
    }
    if (!reflections.empty()) {
        for (std::string_view n : {"loop_", "      _refln_index_h", "      _refln_index_k", "      _refln_index_l",
                                   "      _refln_mult", "      _pd_refln_phase_id", "      _refln_observed_status",
                                   "      _refln_F_squared_meas", "      _refln_F_squared_calc", "      _refln_phase_calc",
                                   "      _refln_d_spacing"})
            L(text::Pad(n, 31));
        for (std::string& row : reflections) L(std::move(row));
    }
    L(" ");
    Character_Set_Lines(r);
    // Hands on the point count, the reflections and the closing lines, all still waiting in r.
    drain();
}

}  // namespace

std::vector<std::string> Profile_CIF_Records(Integer p)
{
    std::vector<std::string> records;
    // Each record is copied, as the view is good only during the call: the buffers behind it are
    // cleared or reused afterwards.
    Emit_Profile_CIF(p, [&](std::string_view s) { records.emplace_back(s); });
    return records;
}

void Write_Profile_CIF(std::string_view file_name, Integer p)
{
    // Records go into the blocks as they are formed, so a long pattern is not first gathered in a
    // list.
    Write_Whole_File(file_name, Profile_Unit,
                     [&](Record_Blocks& blocks) { Emit_Profile_CIF(p, [&](std::string_view s) { blocks.Add(s); }); });
}

}  // namespace bremtok::engine

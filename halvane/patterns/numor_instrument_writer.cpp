/*
 * Prints the current instrument with its orientation matrix, as keyword lines or as a readable
 * listing, replaces the wavelength and UB rows of an existing definition file, and fills in a
 * built-in instrument. All of this works on the shared Current_ variables of the numor_instrument
 * header. An update needs Current_Instrument_Set, which Load_Default_Instrument sets as its last
 * step, because the setting axes come from the instrument in memory and not from the file. Both
 * functions that change the orientation hand it to Set_Current_UB_Matrix and do not assign
 * Current_UB themselves. The update path reports failures through Set_Numor_Error and returns
 * early.
 */
#include <algorithm>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "halvane/base/fixed_text.h"
#include "halvane/base/format.h"
#include "halvane/base/keywords.h"
#include "halvane/base/string_basics.h"
#include "halvane/base/units.h"
#include "halvane/base/whole_file.h"
#include "halvane/patterns/numor_instrument.h"
#include "halvane/patterns/numor_records.h"

namespace halvane::patterns {

namespace {

// Ties a unit number to the two ways of output: items edited through a Fortran-style format, or
// one finished string as a record. It neither opens nor closes the unit, which must be ready for
// writing beforehand.
struct Writer {
    int unit;
    void line(std::string_view format, std::initializer_list<io::Out_Item> items) const
    {
        io::Write_Formatted(unit, format, items);
    }
    void text(std::string_view t) const { io::Write_Record(unit, t); }
};

// The geometry text decides here, not geom_code: "Laue" in exactly this case, anywhere in the
// text, is enough. Both output forms branch on the result, so editing an instrument's geom can
// change which lines are written.
bool Is_Laue(const Instrument_Type& ins) { return ins.geom.str().find("Laue") != std::string::npos; }

// Efficiencies as many to a line as the reader's 120 columns hold; it joins the lines of a row.
constexpr int Alphas_Per_Line = 15;

// The detector's efficiencies, when the array has the detector's shape: row i of the file is
// record i of the reader (first index i of a square detector, second index i of another).
void Write_Alphas(const Writer& out, const Instrument_Type& ins)
{
    // The loops below index up to h and v without further tests, so both extents must match first.
    // Without a matching array the whole block is left out, keyword included.
    const int h = ins.horiz_pxel, v = ins.vert_pxel;
    const auto& a = ins.det_alphas;
    if (!a.allocated() || a.extent(1) != h || a.extent(2) != v || h < 1) return;
    out.text("DET_ALPHAS");
    // Each row starts on a new line and is cut into pieces of 15 values: h = 32 gives columns
    // 1-15, 16-30 and 31-32. A full piece is 15 x 8 = 120 characters wide.
    for (int i = 1; i <= v; ++i)
        for (int first = 1; first <= h; first += Alphas_Per_Line) {
            std::string line;
            // The index order depends on the shape: row 2 of a 32 x 32 detector is a(2,1) to
            // a(2,32), while row 2 of one 64 wide and 32 high is a(1,2) to a(64,2). Using one
            // order for both would transpose the square case.
            for (int k = first; k <= std::min(h, first + Alphas_Per_Line - 1); ++k)
                line += io::Format("(f8.4)", {h == v ? a(i, k) : a(k, i)});
            out.text(line);
        }
}

// N is deduced from the arrays, so angular and displacement motors share this code. The format
// must take one text followed by three reals: minimum, maximum, offset.
template <std::size_t N>
void Motor_Lines(const Writer& out, int count, const std::array<text::Fixed_Text<12>, N>& names,
                 const std::array<std::array<float, 2>, N>& limits, const std::array<float, N>& offsets,
                 std::string_view format)
{
    // The count is a plain field that nothing ties to the array size: 20 motors with N = 15 give
    // 15 lines, and a negative count gives none.
    for (std::size_t j = 0; j < static_cast<std::size_t>(std::clamp<int>(count, 0, N)); ++j)
        out.line(format, {names[j], limits[j][0], limits[j][1], offsets[j]});
}

void Write_File_Form(const Writer& out, const Instrument_Type& ins)
{
    const bool laue = Is_Laue(ins);
    out.text("INFO " + ins.info.str());
    out.text("NAME " + ins.name.str());
    out.line("(a,i3,2x,a)", {"GEOM ", ins.geom_code, ins.geom});
    out.text("BLFR " + ins.bl_frame.str());
    out.text("DIST_UNITS " + ins.dist_units.str());
    out.text("ANGL_UNITS " + ins.angl_units.str());
    // The detector type is trimmed so that "ipsd" follows it after one blank, as in "DET_TYPE
    // Flat_rect ipsd   2".
    out.line("(a,i3)", {"DET_TYPE " + std::string(ins.det_type.trimmed()) + " ipsd ", ins.ipsd});
    out.line("(a,f8.3)", {"DIST_DET ", ins.dist_sdetr});
    if (laue) {
        out.line("(a,f8.3)", {"LAMBDA_MIN: ", ins.lambda_min});
        out.line("(a,f8.3)", {"LAMBDA_MAX: ", ins.lambda_max});
    }
    // Horizontal comes before vertical in both pairs, the reverse of the order in the struct. The
    // default four-circle instrument gives 64.000 64.000 32 32.
    out.line("(a,2f8.3,2i5)", {"DIM_XY ", ins.horiz_size, ins.vert_size, ins.horiz_pxel, ins.vert_pxel});
    out.line("(a,2f8.4)", {"GAPS_DET ", ins.anode_gap, ins.cathode_gap});
    out.line("(a,f8.5)", {"WAVE ", Current_Wavelength});
    // A Laue camera gets no UBMAT block. Update_Instrument_File requires one and therefore refuses
    // a file written in this form for such a camera.
    if (!laue) {
        out.text("UBMAT");
        for (const auto& row : Current_UB) out.line("(3f14.9)", {row[0], row[1], row[2]});
    }
    out.line("(a,9f6.1)", {"SETTING ", ins.e1[0], ins.e1[1], ins.e1[2], ins.e2[0], ins.e2[1], ins.e2[2], ins.e3[0],
                           ins.e3[1], ins.e3[2]});
    // The counts go out even when zero and stand ahead of the limit blocks, so the number of motor
    // rows is known before the first row appears.
    out.line("(a,i4)", {"NUM_ANG  ", ins.num_ang});
    out.line("(a,i4)", {"NUM_DISP ", ins.num_disp});
    if (ins.num_ang > 0) {
        out.text("ANG_LIMITS");
        Motor_Lines(out, ins.num_ang, ins.ang_names, ins.ang_limits, ins.ang_offsets, "(6x,a,2f8.2,f10.4)");
    }
    if (ins.num_disp > 0) {
        out.text("DISP_LIMITS");
        Motor_Lines(out, ins.num_disp, ins.disp_names, ins.disp_limits, ins.disp_offsets, "(6x,a,2f8.2,f10.4)");
    }
    out.line("(a,3f10.4)", {"DET_OFF ", ins.det_offset[0], ins.det_offset[1], ins.det_offset[2]});
    if (!laue && ins.vert_pxel <= 512 && ins.horiz_pxel <= 512) Write_Alphas(out, ins);
}

void Write_Listing(const Writer& out, const Instrument_Type& ins)
{
    const bool laue = Is_Laue(ins);
    const std::string rule = " " + std::string(75, '-');
    out.text(rule);
    out.text(" ---   INFORMATION ABOUT THE CURRENT INSTRUMENT AND ORIENTATION MATRIX   ---");
    out.text(rule);
    out.text(" ");
    out.text("        INFO: " + ins.info.str());
    out.text("        NAME: " + ins.name.str());
    out.text("        GEOM: " + ins.geom.str());
    out.text("    BL_FRAME: " + ins.bl_frame.str());
    out.text("  DIST_UNITS: " + ins.dist_units.str());
    out.text("  ANGL_UNITS: " + ins.angl_units.str());
    out.text("    DET_TYPE: " + ins.det_type.str());
    // Appends the instrument's own distance unit. The wavelength lines do not go through it
    // because their unit is fixed to Angstroms.
    auto length = [&](std::string_view label, float x) { out.line("(a,f8.3,1x,a)", {label, x, ins.dist_units}); };
    length("  DIST_SDETR: ", ins.dist_sdetr);
    if (laue) {
        out.line("(a,f8.3,a)", {"  LAMBDA_MIN: ", ins.lambda_min, " Angstroms"});
        out.line("(a,f8.3,a)", {"  LAMBDA_MAX: ", ins.lambda_max, " Angstroms"});
    }
    length("  HORIZ_SIZE: ", ins.horiz_size);
    length("   VERT_SIZE: ", ins.vert_size);
    length("   ANODE_GAP: ", ins.anode_gap);
    length(" CATHODE_GAP: ", ins.cathode_gap);
    out.line("(a,i5)", {"  HORIZ_PXEL: ", ins.horiz_pxel});
    out.line("(a,i5)", {"   VERT_PXEL: ", ins.vert_pxel});
    if (ins.num_ang > 0) {
        out.line("(a,i5)", {"  NUMBER_ANG: ", ins.num_ang});
        out.text("  Names of Angular Motors, Limits (Min-Max) and Offsets:   ");
        Motor_Lines(out, ins.num_ang, ins.ang_names, ins.ang_limits, ins.ang_offsets, "(9x,a,3f9.3)");
    }
    if (ins.num_disp > 0) {
        out.line("(a,i5)", {"  NUMBER_DISP: ", ins.num_disp});
        out.text("  Names of Displacement Motors, Limits (Min-Max) and Offsets:   ");
        Motor_Lines(out, ins.num_disp, ins.disp_names, ins.disp_limits, ins.disp_offsets, "(9x,a,3f9.3)");
    }
    out.line("(a,3f8.2)", {"  DET_OFFSET: ", ins.det_offset[0], ins.det_offset[1], ins.det_offset[2]});
    out.line("(a,3f8.3)", {"   e1_COMPNT: ", ins.e1[0], ins.e1[1], ins.e1[2]});
    out.line("(a,3f8.3)", {"   e2_COMPNT: ", ins.e2[0], ins.e2[1], ins.e2[2]});
    out.line("(a,3f8.3)", {"   e3_COMPNT: ", ins.e3[0], ins.e3[1], ins.e3[2]});
    out.text(" ");
    out.text("       ORIENTATION MATRIX  UB                       INVERSE OF UB-MATRIX");
    out.text(rule);
    out.text(" ");
    // Each printed line pairs row r of UB with row r of its inverse; the two matrices stand side
    // by side under the heading above.
    for (std::size_t r = 0; r < 3; ++r) {
        const auto& u = Current_UB[r];
        const auto& v = Current_UB_Inverse[r];
        out.line("(2x,3f11.6,8x,3f11.5)", {u[0], u[1], u[2], v[0], v[1], v[2]});
    }
    out.text(" ");
    if (!laue) out.line("(a,f8.4,a)", {"  WAVELENGTH:", Current_Wavelength, " angstroms"});
}

// Writes the lines, 120 characters each, through a temporary file renamed over the file;
// false after setting the error (the file is then as it was).
bool Write_Lines(const std::string& name, const std::vector<std::string>& lines, std::string_view open_message)
{
    // A unit number of zero or less means that none is free; the test comes first so that no open
    // is tried with it.
    const int unit = io::Lowest_Free_Unit();
    if (unit <= 0 || io::Open_Whole_File(unit, name) != 0) {
        Set_Numor_Error(std::string(open_message) + name);
        return false;
    }
    for (std::size_t i = 0; i < lines.size(); ++i)
        if (io::Write_Record(unit, text::Pad(lines[i], 120)) != 0) {
            // Closing with true gives up the partly written temporary file, so it does not replace
            // the target.
            io::Close_Unit(unit, true);
            Set_Numor_Error("Error updating the file: " + name + " at line:" +
                            io::Format("(i4)", {static_cast<int>(i) + 1}));
            return false;
        }
    // Success is known only after the close, so its status counts as much as that of the writes.
    if (io::Close_Unit(unit) != 0) {
        Set_Numor_Error(std::string(open_message) + name);
        return false;
    }
    return true;
}

}  // namespace

void Write_Current_Instrument(std::optional<int> unit, std::optional<bool> file_form)
{
    const Writer out{unit.value_or(io::Console_Out)};
    if (file_form) Write_File_Form(out, Current_Instrument);
    else Write_Listing(out, Current_Instrument);
}

void Update_Instrument_File(std::string_view file_name, const math3d::Mat3_SP& ub, float wave)
{
    if (!Current_Instrument_Set) {
        Set_Numor_Error(" Current Instrument not set! (call subroutine: Read_Current_Instrm) ");
        return;
    }
    const std::string name(text::Trimmed(file_name));
    int n = 0;
    strings::Count_File_Lines(name, n);
    if (n < 1) {
        Set_Numor_Error("Error opening the file: " + name + " => ZERO lines found!");
        return;
    }
    const int in = io::Lowest_Free_Unit();
    if (in <= 0 || io::Open_Unit(in, name, {io::Open_Status::Old, io::Open_Action::Read}) != 0) {
        Set_Numor_Error("Error opening the file: " + name);
        return;
    }
    std::vector<std::string> lines;
    // Every line is brought to exactly 120 characters, longer ones cut and shorter ones filled.
    // The backup and the new file are both written from these lines.
    for (std::string rec; io::Read_Record(in, rec) == 0;) lines.push_back(text::Pad(rec.substr(0, 120), 120));
    io::Close_Unit(in);

    // The WAVE line and the UBMAT line with the three rows after it, looked for before any
    // file is written: a file without them is not touched.
    std::size_t wave_line = lines.size(), ub_line = lines.size();
    // Column just past the keyword in the line as it stands, leading blanks counted: "  WAVE 0.71"
    // gives 2 + 4 = 6.
    std::size_t wave_key_end = 0;
    // An index equal to lines.size() means "not found yet"; the scan ends as soon as both keywords
    // have been met.
    for (std::size_t i = 0; i < lines.size() && !(wave_line < lines.size() && ub_line < lines.size()); ++i) {
        const std::string shifted = text::Adjust_Left(lines[i]);
        if (text::Is_Blank(shifted) || shifted[0] == '!' || shifted[0] == '#') continue;
        const std::string key = strings::U_Case(shifted.substr(0, shifted.find(' ')));
        if (key == "WAVE") {
            wave_line = i;
            wave_key_end = lines[i].find_first_not_of(' ') + key.size();
        } else if (key == "UBMAT" && ub_line == lines.size()) {
            ub_line = i;
        }
    }
    // The second test covers a missing UBMAT as well as a cut-off block: with 50 lines, UBMAT at
    // index 46 has its rows at 47 to 49 and passes, while index 47 is refused.
    if (wave_line == lines.size() || ub_line + 3 >= lines.size()) {
        Set_Numor_Error("Error updating the file: " + name + " => no WAVE line or no UBMAT block");
        return;
    }
    // The backup is written while the lines are still unchanged, so this must stay ahead of the
    // edits below. If it fails, the instrument file has not been touched.
    if (!Write_Lines(name + ".bak", lines, "Error opening the backup file: ")) {
        // The message names the backup as the file opened: the name and ".bak".
        return;
    }
    std::string& w = lines[wave_line];
    // Keeps the keyword and the one character after it, then puts the new number in ten columns:
    // "WAVE 0.7" becomes "WAVE" followed by 0.71000 for wave = 0.71. Whatever else stood on the
    // line is dropped.
    w = text::Pad(w.substr(0, wave_key_end + 1) + io::Format("(f10.5)", {wave}), 120);
    for (std::size_t r = 0; r < 3; ++r) lines[ub_line + 1 + r] = io::Format("(3f12.7)", {ub[r][0], ub[r][1], ub[r][2]});

    const auto& ins = Current_Instrument;
    math3d::Mat3_SP setting{};
    // The axes become the columns of the setting matrix: row 0 is e1[0], e2[0], e3[0].
    for (std::size_t i = 0; i < 3; ++i) setting[i] = {ins.e1[i], ins.e2[i], ins.e3[i]};
    Set_Current_UB_Matrix(wave, ub, setting);
    Write_Lines(name, lines, "Error updating the file: ");
}

void Load_Default_Instrument(std::optional<bool> laue, std::optional<std::array<float, 2>> lambda_limits)
{
    Instrument_Type& ins = Current_Instrument;
    ins.det_offset = {};
    ins.disp_offsets = {};
    ins.disp_limits = {};
    ins.ang_limits = {};
    ins.ang_names = {};
    ins.disp_names = {};
    ins.e1 = {1, 0, 0};
    ins.e2 = {0, 1, 0};
    ins.e3 = {0, 0, 1};
    float wave = 0.0f;
    if (laue) {
        ins.info = "Default Laue diffractrometer";
        ins.name = "LaueDiff";
        ins.geom = "Laue";
        // Limits given by the caller are taken as they come, without a check of their order.
        ins.lambda_min = lambda_limits ? (*lambda_limits)[0] : 0.7f;
        ins.lambda_max = lambda_limits ? (*lambda_limits)[1] : 5.5f;
        ins.geom_code = 3;
        ins.horiz_pxel = 2560;
        // With the sizes below this makes pixels of 0.1 mm both ways (256 / 2560 and 198 / 1980);
        // the four-circle default has 64 / 32 = 2 mm.
        ins.vert_pxel = 1980;
        ins.horiz_size = 256.0f;
        ins.vert_size = 198.0f;
        ins.anode_gap = ins.cathode_gap = 0.0f;
        ins.ang_names[0] = "Gamma";
        ins.ang_limits[0] = {2.0f, 175.0f};
        wave = 2.0f;
    } else {
        ins.info = "Default 4-cercles diffractrometer";
        ins.name = "4C-Diff";
        ins.geom = "4C-Diff High-Chi, Eulerian cradle";  // cut to its 15 characters
        ins.geom_code = 2;
        ins.horiz_pxel = ins.vert_pxel = 32;
        ins.horiz_size = ins.vert_size = 64.0f;
        ins.anode_gap = ins.cathode_gap = 2.0f;
        ins.ang_names[0] = "2Theta";
        ins.ang_limits[0] = {2.0f, 130.0f};
        wave = 0.71f;
    }
    ins.dist_sdetr = 488.0f;
    ins.bl_frame = "z-up";
    ins.dist_units = "mm";
    ins.angl_units = "deg";
    ins.det_type = "Flat_rect";
    ins.ipsd = 2;
    // Four motors for both instruments: slot 0 was filled in the branch above, slots 1 to 3 are
    // common and follow here.
    ins.num_ang = 4;
    ins.num_disp = 0;
    ins.ang_names[1] = "Omega";
    ins.ang_limits[1] = {1.0f, 49.0f};
    ins.ang_names[2] = "Chi";
    ins.ang_limits[2] = {77.0f, 202.0f};
    ins.ang_names[3] = "Phi";
    ins.ang_limits[3] = {-180.0f, 180.0f};
    // The old array may have another shape, so it is released first. The pixel counts must already
    // be set: the Laue case allocates 2560 x 1980 = 5,068,800 floats. Filling with 1 makes all
    // efficiencies equal.
    ins.det_alphas.deallocate();
    ins.det_alphas.allocate(ins.horiz_pxel, ins.vert_pxel);
    ins.det_alphas.fill(1.0f);
    // No setting is passed, which agrees with the unit axes e1, e2 and e3 assigned above.
    Set_Current_UB_Matrix(wave, Default_UB);
    Current_Instrument_Set = true;
}

}  // namespace halvane::patterns

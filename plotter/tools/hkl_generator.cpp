// The generator builds nothing of its own: the landed space-group builder, cell and sorted
// reflection list give the reflections; this file turns the plot window into an s range and
// the list back into positions of the plot's x-space.
#include "plotter/tools/hkl_generator.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "halvane/base/format.h"
#include "halvane/base/integer_arith.h"
#include "halvane/base/trig.h"
#include "halvane/crystal/reflection_generation.h"
#include "halvane/crystal/reflection_type.h"
#include "halvane/fitting/message_boxes.h"
#include "halvane/symmetry/set_spacegroup.h"
#include "halvane/symmetry/symmetry_state.h"
#include "plotter/core/axis_titles.h"
#include "plotter/core/profiles.h"
#include "plotter/plot/plot_drawing.h"
#include "plotter/plot/plot_mouse.h"
#include "plotter/plot/plot_state.h"
#include "resources/pendrake/hkl_dialogs.h"

namespace bremtok::pendrake {

namespace res = bremtok::resources::pendrake;
namespace text = halvane::text;
namespace sym = halvane::symmetry;
namespace cells = halvane::cells;
namespace refl = halvane::reflections;

// One instance shared by the setup dialog, the generator window and the generation itself; it
// keeps the cell and space group while the window is closed.
HKLGen_Settings& HKLGen()
{
    static HKLGen_Settings s;
    return s;
}

// The current markers. HKLGen_Generate replaces the list whole and HKLGen_Open empties it, so
// indexes taken from it hold only until then.
std::vector<HKLGen_Reflection>& HKLGen_List()
{
    static std::vector<HKLGen_Reflection> list;
    return list;
}

// Gives the six named cell parameters an index, lengths at 0 to 2 and angles at 3 to 5, so that
// loops can run over them. The result refers into s and can be assigned to; any k outside 0 to 4
// ends at gamma.
float& HKLGen_Value(HKLGen_Settings& s, int k)
{
    switch (k) {
    case 0: return s.hkl_a;
    case 1: return s.hkl_b;
    case 2: return s.hkl_c;
    case 3: return s.hkl_alpha;
    case 4: return s.hkl_beta;
    default: return s.hkl_gamma;
    }
}

namespace {

constexpr float Pi = std::numbers::pi_v<float>;
// HKLGen_Dialog reports a cancel with this text and Show_Failure compares against it, so both must
// use the same constant.
constexpr std::string_view Cancelled = "Cancelled";

std::string_view System() { return HKLGen().hkl_crystal_system.trimmed(); }
// Groups the systems in which b follows a while c stays free. Tetragonal belongs here too,
// although its gamma is 90.
bool Hexagonal_Axes(std::string_view s) { return s == "Tetragonal" || s == "Trigonal" || s == "Hexagonal"; }

// The names must match in spelling and case; an empty text, as left by a bad symbol, is not a
// known system.
bool Known_System(std::string_view s)
{
    for (std::string_view k : {"Triclinic", "Monoclinic", "Orthorhombic", "Tetragonal", "Trigonal", "Hexagonal", "Cubic"})
        if (s == k) return true;
    return false;
}

// Which parameters a crystal system leaves free: 0 a .. 5 gamma.
std::array<bool, 6> Free_Parameters(std::string_view s)
{
    // This table, Fix_Dependent and the test in Slider_Moved must agree: a parameter not free here
    // has to be supplied by Fix_Dependent.
    if (s == "Triclinic") return {true, true, true, true, true, true};
    if (s == "Monoclinic") return {true, true, true, false, true, false};
    if (s == "Orthorhombic") return {true, true, true, false, false, false};
    if (Hexagonal_Axes(s)) return {true, false, true, false, false, false};
    if (s == "Cubic") return {true, false, false, false, false, false};
    return {};
}

// The dependent parameters of a crystal system from the free ones; another text changes none.
void Fix_Dependent(std::string_view s, std::array<float, 6>& v)
{
    if (!Known_System(s) || s == "Triclinic") return;
    // The angles are set to 90 first and gamma to 120 afterwards, so the order matters. A
    // hexagonal cell with a 5 and c 13 becomes 5, 5, 13, 90, 90, 120 whatever its other values
    // were.
    if (s == "Monoclinic") v[3] = v[5] = 90.0f;
    else v[3] = v[4] = v[5] = 90.0f;
    if (Hexagonal_Axes(s)) v[1] = v[0];
    if (s == "Trigonal" || s == "Hexagonal") v[5] = 120.0f;
    if (s == "Cubic") v[1] = v[2] = v[0];
}

std::array<float, 6> Cell_Of(HKLGen_Settings& s)
{
    std::array<float, 6> v{};
    for (int k = 0; k < 6; ++k) v[static_cast<std::size_t>(k)] = HKLGen_Value(s, k);
    return v;
}

void Set_Cell(HKLGen_Settings& s, const std::array<float, 6>& v)
{
    for (int k = 0; k < 6; ++k) HKLGen_Value(s, k) = v[static_cast<std::size_t>(k)];
}

// I8 without its blanks on either side.
std::string Index_Text(int i)
{
    // The format pads on the left, so -1 arrives as six blanks and "-1"; the blanks are cut here
    // to let the labels set their own spacing.
    const std::string t(text::Trimmed(halvane::io::Format("(I8)", {i})));
    const std::size_t first = t.find_first_not_of(' ');
    return first == std::string::npos ? std::string() : t.substr(first);
}

std::string_view XSpace() { return Plot_State().XSpace.trimmed(); }

void Show_Failure(const std::string& message)
{
    if (text::Trimmed(message) != Cancelled) halvane::message_boxes::Error_Message(text::Trimmed(message));
}

// While generating, the sliders drive the cell and its number fields can only be read; otherwise
// the free numbers are typed and the sliders rest. Without a known system the number fields keep
// their state.
void Enable_Cell_Fields(bool generating)
{
    const std::array<bool, 6> free = Free_Parameters(System());
    for (int k = 0; k < 6; ++k) {
        const std::size_t i = static_cast<std::size_t>(k);
        const bool live = free[i];
        if (generating) {
            kit::WDialogFieldState(res::HKLGen_Slider[i], live ? kit::Field_Enabled : kit::Field_Read_Only);
            kit::WDialogFieldState(res::HKLGen_Fine[i], live ? kit::Field_Enabled : kit::Field_Read_Only);
            kit::WDialogFieldState(res::HKLGen_Cell[i], kit::Field_Read_Only);
        } else {
            kit::WDialogFieldState(res::HKLGen_Slider[i], kit::Field_Disabled);
            kit::WDialogFieldState(res::HKLGen_Fine[i], kit::Field_Read_Only);
            if (Known_System(System()))
                kit::WDialogFieldState(res::HKLGen_Cell[i], live ? kit::Field_Enabled : kit::Field_Read_Only);
        }
    }
}

// Switches the window from typing to sliding. It does so only after a first generation succeeds,
// so a failure leaves the typed cell open for correction.
void Start()
{
    bool failed = false;
    std::string message;
    HKLGen_Generate(failed, message);
    kit::WDialogSelect(res::Dialog_HKLGen);
    if (failed) return Show_Failure(message);
    // The sliders and Fine boxes report through field changes, so these are switched on for as
    // long as generating lasts; Stop switches them off.
    kit::WMessageEnable(kit::Field_Changed, true);
    Plot_Redraw();
    kit::WDialogSelect(res::Dialog_HKLGen);
    HKLGen_Settings& s = HKLGen();
    // Slider positions are relative to this base. It is taken after HKLGen_Generate, which has
    // just read the typed fields and completed the dependent parameters.
    s.hkl_base = Cell_Of(s);
    for (int slider : res::HKLGen_Slider) kit::WDialogPutTrackbar(slider, 0);
    Enable_Cell_Fields(true);
    kit::WDialogFieldState(res::HKLGen_Start, kit::Field_Disabled);
    kit::WDialogFieldState(res::HKLGen_Stop, kit::Field_Enabled);
    kit::WDialogFieldState(res::HKLGen_Change, kit::Field_Disabled);
    // The fields may still show old values for the dependent parameters; this writes the completed
    // cell back.
    HKLGen_Put_Cell();
}

void Slider_Moved(int k)
{
    const std::string_view system = System();
    // The same choice as Free_Parameters. The last branch serves alpha and gamma, which move
    // freely only in a triclinic cell.
    const bool acts = k == 0   ? Known_System(system)
                      : k == 1 ? system == "Triclinic" || system == "Monoclinic" || system == "Orthorhombic"
                      : k == 2 ? Known_System(system) && system != "Cubic"
                      : k == 4 ? system == "Triclinic" || system == "Monoclinic"
                               : system == "Triclinic";
    if (!acts) return;
    int p = 0;
    kit::WDialogGetTrackbar(res::HKLGen_Slider[static_cast<std::size_t>(k)], p);
    const float value = HKLGen_Slider_Value(k, p);
    // HKLGen_Generate reads the free parameters from these fields, so the new value must be
    // written before the call.
    kit::WDialogPutReal(res::HKLGen_Cell[static_cast<std::size_t>(k)], value, "(F10.3)");
    // Lengths tied to a follow it in number and slider: b and c in a cubic cell, b alone in the
    // other systems admitted here.
    if (k == 0 && (Hexagonal_Axes(system) || system == "Cubic")) {
        const int last = system == "Cubic" ? 2 : 1;
        for (int j = 1; j <= last; ++j) {
            kit::WDialogPutReal(res::HKLGen_Cell[static_cast<std::size_t>(j)], value, "(F10.3)");
            kit::WDialogPutTrackbar(res::HKLGen_Slider[static_cast<std::size_t>(j)], p);
        }
    }
    // A failed generation leaves the last list in place, so the redraw keeps showing those
    // markers.
    bool failed = false;
    std::string message;
    HKLGen_Generate(failed, message);  // a failure while sliding stays silent
    Plot_Redraw();
    kit::WDialogSelect(res::Dialog_HKLGen);
}

// Changes the slider's step without moving the cell: the value now shown becomes the new base and
// the slider returns to 0, which stands for that base.
void Fine_Changed(int k)
{
    const std::size_t i = static_cast<std::size_t>(k);
    HKLGen_Settings& s = HKLGen();
    float present = 0;
    kit::WDialogGetReal(res::HKLGen_Cell[i], present);
    s.hkl_base[i] = present;
    kit::WDialogPutTrackbar(res::HKLGen_Slider[i], 0);
    bool fine = false;
    kit::WDialogGetCheckBox(res::HKLGen_Fine[i], fine);
    const bool length = k < 3;
    s.hkl_div[i] = !fine ? 200.0f : length ? 10000.0f : 2000.0f;
    const std::string range = !fine ? "50%" : length ? "1%" : "5%";
    kit::WDialogPutString(res::HKLGen_Left[i], "-" + range);
    kit::WDialogPutString(res::HKLGen_Right[i], "+" + range);
}

// The open flag is cleared before the redraw, so HKLGen_Follow_Window and the pointer search leave
// the generator alone from then on. The settings stay for the next opening.
void Close()
{
    kit::WDialogUnload(res::Dialog_HKLGen);
    HKLGen().hkl_window_open = false;
    Set_Mode_Calculation(0);
    Set_Mode_Single();
    Plot_Redraw();
}

// Gives the cell index of a dialog field, or -1 when the field is not in ids; the callers test for
// k >= 0.
int Index_In(const std::array<int, 6>& ids, int id)
{
    const auto it = std::find(ids.begin(), ids.end(), id);
    return it == ids.end() ? -1 : static_cast<int>(it - ids.begin());
}

}  // namespace

// Here s is sin(theta)/lambda, which equals 1/(2d). c1 is the wavelength on a 2theta axis; on a
// TOF axis c1 and c2 are dtt1 and dtt2. The other axes use neither. On false, message holds the
// reason and the limits are not to be used.
bool HKLGen_S_Range(std::string_view xspace, float xmin, float xmax, float c1, float c2, float& smin, float& smax,
                    std::string& message)
{
    message.clear();
    if (xspace == "2theta") {
        // The axis holds twice the angle, hence the halving: 60 degrees at wavelength 1.5 gives
        // sin(30)/1.5 = 0.333.
        smin = halvane::mathgen::Sind_SP(xmin / 2.0f) / c1;
        smax = halvane::mathgen::Sind_SP(xmax / 2.0f) / c1;
    } else if (xspace == "TOF") {
        if (std::abs(c2) <= 1e-20f) {
            // Time of flight grows with d and so falls with s, which is why the right edge gives
            // smin. With c1 1000, a time of 2000 means d 2 and s 0.25.
            smin = c1 / (2.0f * xmax);
            smax = c1 / (2.0f * xmin);
        } else {
            // Solves t = c1*d + c2*d*d for d and takes the second root when the first is not
            // positive. With c1 3, c2 1 and t 10 the root is 7, d is 2 and s is 0.25. The negated
            // test also sends a NaN to the second formula, where it stays NaN and is refused
            // below.
            auto S_Of = [&](float t) {
                const float root = std::sqrt(c1 * c1 + 4.0f * c2 * t);
                float d = (root - c1) / (2.0f * c2);
                if (!(d > 0.0f)) d = -(root + c1) / (2.0f * c2);
                return 1.0f / (2.0f * d);
            };
            smin = S_Of(xmax);
            smax = S_Of(xmin);
        }
    } else if (xspace == "d-space") {
        // Large d means small s, so the edges change places here too.
        smin = 1.0f / (2.0f * xmax);
        smax = 1.0f / (2.0f * xmin);
    } else if (xspace == "q-space") {
        smin = xmin / (4.0f * Pi);
        smax = xmax / (4.0f * Pi);
    } else if (xspace == "s-space") {
        // This axis shows 1/d, which is twice the s used internally.
        smin = xmin / 2.0f;
        smax = xmax / 2.0f;
    } else {
        message = "xspace not permited";
        return false;
    }
    // A window at 0 in d or in TOF with dtt2 = 0 gives an infinite limit, a negative root a NaN.
    if ((smin <= 0.0f && smax <= 0.0f) || !std::isfinite(smin) || !std::isfinite(smax)) {
        message = "Bad window limits";
        return false;
    }
    // A window that begins at or below 0 starts at this small positive limit. For such a window
    // the product test below passes only if smax is at least 0.5.
    if (smin <= 0.0001f) smin = 0.0002f;
    if (smax * smin < 0.0001f) {
        message = "Error liminf*limsup < 0.0001";
        return false;
    }
    return true;
}

// The inverse of the conversions in HKLGen_S_Range, for one reflection; both must change together.
// It rejects no axis name: whatever is not matched is treated as s-space, so HKLGen_S_Range has to
// accept the axis first.
float HKLGen_Position(std::string_view xspace, float s, float c1, float c2)
{
    // 360/Pi doubles the angle and turns radians into degrees: s 0.3333 at wavelength 1.5 gives
    // asin(0.5), or 60 degrees. The product c1 * s must not exceed 1, or the result is NaN.
    if (xspace == "2theta") return 360.0f / Pi * std::asin(c1 * s);
    if (xspace == "TOF") return c1 / (2.0f * s) + c2 / (4.0f * s * s);
    if (xspace == "d-space") return 1.0f / (2.0f * s);
    if (xspace == "q-space") return 4.0f * Pi * s;
    return 2.0f * s;
}

// Builds the space group, then the cell, then the reflections, and stops at the first step that
// reports an error. list is written only after all three succeed, but crystal_system and built may
// already have changed when false is returned.
bool HKLGen_Reflections(std::string_view symbol, const std::array<float, 6>& cell, std::string_view xspace, float smin,
                        float smax, float c1, float c2, std::vector<HKLGen_Reflection>& list, std::string& message,
                        std::string& crystal_system, cells::Cell_Type& built)
{
    // The symmetry code reports through a shared flag, cleared here so that the test below speaks
    // of this symbol alone.
    sym::Clear_Symmetry_Error();
    sym::Space_Group_Type spg;
    sym::Set_SpaceGroup(symbol, spg);
    if (sym::Symmetry_Error) {
        message = std::string(text::Trimmed(sym::Symmetry_Error_Message.str()));
        return false;
    }
    crystal_system = std::string(spg.Crystal_System.trimmed());
    cells::Set_Crystal_Cell({cell[0], cell[1], cell[2]}, {cell[3], cell[4], cell[5]}, built);
    if (cells::Cell_Error) {
        message = "Wrong cell parameters";
        return false;
    }
    // The entries need room before the generator runs, so their number is estimated with a margin
    // of 0.2 on smax; max keeps at least one entry when the estimate is 0 or less.
    const int estimate = refl::Estimate_Num_Reflections(smax + 0.2f, built.Volume, 0.0f, spg.Multiplicity);
    std::vector<refl::Reflection_Entry_Type> entries(static_cast<std::size_t>(std::max(1, estimate)));
    int count = 0;
    refl::Clear_Reflection_Error();
    refl::Generate_Sorted_Hkl_Entries(built, spg, true, smin, smax, "s", count, entries);
    if (refl::Reflection_Error) {
        message = std::string(text::Trimmed(refl::Reflection_Error_Message.str()));
        return false;
    }
    list.assign(static_cast<std::size_t>(count), {});
    for (int j = 0; j < count; ++j) {
        const refl::Reflection_Entry_Type& e = entries[static_cast<std::size_t>(j)];
        HKLGen_Reflection& r = list[static_cast<std::size_t>(j)];
        // Every index gets a blank in front, so 1 0 -1 becomes " 1 0 -1".
        r.label = " " + Index_Text(e.Hkl[0]) + " " + Index_Text(e.Hkl[1]) + " " + Index_Text(e.Hkl[2]);
        r.pos = HKLGen_Position(xspace, e.Stl, c1, c2);
    }
    return true;
}

float HKLGen_Slider_Value(int k, int p)
{
    const HKLGen_Settings& s = HKLGen();
    const std::size_t i = static_cast<std::size_t>(k);
    return (static_cast<float>(p) / s.hkl_div[i] + 1.0f) * s.hkl_base[i];
}

// Returns true with the dialog still loaded, so the caller can read its fields and must unload it.
// An unknown axis returns false with the dialog already unloaded.
bool Open_HKLGen_Setup(std::string& message)
{
    const Diffraction_Pattern_Type& first = Loaded().Profiles[0];
    const auto& c = first.Conversion_Constants;
    kit::Register_Dialogs(res::HKL_Dialogs);
    kit::WDialogLoad(res::Dialog_HKLGen_Setup);
    kit::WDialogPutString(res::Setup_Symbol, HKLGen().hkl_spg_symbol.trimmed());
    const std::string_view xspace = XSpace();
    const int all[] = {res::Setup_2Theta, res::Setup_Wavelength, res::Setup_TOF, res::Setup_Dtt1, res::Setup_Dtt2};
    // All axis fields are switched off first, so each branch needs to enable only its own.
    for (int f : all) kit::WDialogFieldState(f, kit::Field_Disabled);
    const std::string_view scat = first.Scattering_Variable.trimmed();
    if (xspace == "2theta") {
        kit::WDialogFieldState(res::Setup_2Theta, kit::Field_Enabled);
        kit::WDialogFieldState(res::Setup_Wavelength, kit::Field_Enabled);
        kit::WDialogPutRadioButton(res::Setup_2Theta);
        // A file that gives no wavelength (GSAS) is offered the spectral lines' first.
        kit::WDialogPutReal(res::Setup_Wavelength, c[0] != 0.0f ? c[0] : Spectral().Lambda1, "(F10.6)");
    } else if (xspace == "TOF") {
        kit::WDialogFieldState(res::Setup_TOF, kit::Field_Enabled);
        kit::WDialogFieldState(res::Setup_Dtt1, kit::Field_Enabled);
        kit::WDialogFieldState(res::Setup_Dtt2, kit::Field_Enabled);
        kit::WDialogPutRadioButton(res::Setup_TOF);
        kit::WDialogPutReal(res::Setup_Dtt1, c[0]);
        kit::WDialogPutReal(res::Setup_Dtt2, c[1]);
    } else if (xspace == "d-space" || xspace == "q-space" || xspace == "s-space") {
        // On these axes the constants are shown for information only: their fields stay disabled
        // and the conversion does not need them.
        if (scat == "2theta") kit::WDialogPutReal(res::Setup_Wavelength, c[0], "(F10.6)");
        if (scat == "TOF") kit::WDialogPutReal(res::Setup_Dtt1, c[0]), kit::WDialogPutReal(res::Setup_Dtt2, c[1]);
    } else {
        message = "xspace not permitted for this operation";
        kit::WDialogUnload(res::Dialog_HKLGen_Setup);
        return false;
    }
    kit::WDialogShow(-1, -1, 0, kit::Modal);
    return true;
}

void HKLGen_Dialog(bool& failed, std::string& message)
{
    // Failure is assumed until the last line, so each early return counts as one and needs only
    // its message.
    failed = true;
    message.clear();
    HKLGen_Settings& s = HKLGen();
    const auto& c = Loaded().Profiles[0].Conversion_Constants;
    const std::string xspace(XSpace());
    if (!Open_HKLGen_Setup(message)) return;
    kit::WDialogSelect(res::Dialog_HKLGen_Setup);
    if (kit::Exit_State() != kit::Common_OK) {
        message = Cancelled;
        kit::WDialogUnload(res::Dialog_HKLGen_Setup);
        return;
    }
    std::string symbol;
    kit::WDialogGetString(res::Setup_Symbol, symbol);
    // The first profile's constants stand unless a 2theta or TOF axis replaces them with what the
    // user entered.
    float c1 = c[0], c2 = c[1];
    if (xspace == "2theta") {
        float lambda = 0;
        kit::WDialogGetReal(res::Setup_Wavelength, lambda);
        // Written as a negation so that a NaN is refused along with zero and negative values.
        if (!(lambda > 0.0f)) {
            message = "Bad wavelength";
            kit::WDialogUnload(res::Dialog_HKLGen_Setup);
            return;
        }
        c1 = lambda;
    } else if (xspace == "TOF") {
        float dtt1 = 0, dtt2 = 0;
        kit::WDialogGetReal(res::Setup_Dtt1, dtt1);
        kit::WDialogGetReal(res::Setup_Dtt2, dtt2);
        // Without dtt2 the time is dtt1 * d, so a dtt1 of 0 or less gives no usable d.
        if (std::abs(dtt2) <= 1e-20f && dtt1 <= 0.0f) {
            message = "Error: if dtt2=0 then dtt1 must be > 0";
            kit::WDialogUnload(res::Dialog_HKLGen_Setup);
            return;
        }
        c1 = dtt1, c2 = dtt2;
    }
    s.hkl_c1 = c1, s.hkl_c2 = c2;
    kit::WDialogUnload(res::Dialog_HKLGen_Setup);
    if (text::Trimmed(symbol).empty()) {
        message = "Empty SPGR field";
        return;
    }
    sym::Clear_Symmetry_Error();
    sym::Space_Group_Type spg;
    sym::Set_SpaceGroup(symbol, spg);
    // A rejected symbol leaves the system empty, so the single test below catches both a bad
    // symbol and an unfamiliar system.
    s.hkl_crystal_system = sym::Symmetry_Error ? std::string_view() : spg.Crystal_System.trimmed();
    if (!Known_System(System())) {
        message = "Bad SPGR, unknow CrystalSys";
        return;
    }
    // Keeps the builder's own form of the symbol, which may differ from the typed text; the window
    // shows it and HKLGen_Generate builds from it.
    s.hkl_spg_symbol = spg.HM_Symbol.trimmed();
    failed = false;
}

// Needs the generator window loaded, because it reads the free cell parameters from its fields.
// The list, the generated flag and the remembered window change only at the end, so a failure
// keeps the previous markers; the cell in the settings may have changed by then.
void HKLGen_Generate(bool& failed, std::string& message)
{
    failed = true;
    message.clear();
    HKLGen_Settings& s = HKLGen();
    const Main_Plot_Type& p = Main_Plot();
    const Diffraction_Pattern_Type& first = Loaded().Profiles[0];
    const float c1 = s.hkl_c1, c2 = s.hkl_c2;
    const std::string xspace(XSpace());
    float smin = 0, smax = 0;
    if (!HKLGen_S_Range(xspace, p.xmin_win, p.xmax_win, c1, c2, smin, smax, message)) return;
    std::array<float, 6> cell = Cell_Of(s);
    const std::array<bool, 6> free = Free_Parameters(System());
    kit::WDialogSelect(res::Dialog_HKLGen);
    // Only free parameters are read from the fields. The others start from the stored cell and are
    // then set by Fix_Dependent, so text left in their fields has no effect.
    for (int k = 0; k < 6; ++k)
        if (free[static_cast<std::size_t>(k)]) kit::WDialogGetReal(res::HKLGen_Cell[static_cast<std::size_t>(k)], cell[static_cast<std::size_t>(k)]);
    Fix_Dependent(System(), cell);
    Set_Cell(s, cell);
    if (std::any_of(cell.begin(), cell.end(), [](float v) { return !(v > 0.0f); })) {
        message = "Wrong cell parameters";
        return;
    }
    std::vector<HKLGen_Reflection> list;
    std::string system;
    cells::Cell_Type built;
    if (!HKLGen_Reflections(s.hkl_spg_symbol.trimmed(), cell, xspace, smin, smax, c1, c2, list, message, system, built))
        return;
    s.hkl_crystal_system = system;
    s.hkl_cell = built;
    // The marker tops follow the first profile's curve: each takes the intensity at the point
    // located for its position, or 0 where there is no such point. Locate_Interval_N counts points
    // from 1.
    for (HKLGen_Reflection& r : list) {
        const int j = halvane::mathgen::Locate_Interval_N(first.X, first.Num_Points, r.pos);
        r.top = j >= 1 && j <= static_cast<int>(first.Y.size()) ? first.Y[static_cast<std::size_t>(j - 1)] : 0.0f;
    }
    HKLGen_List() = std::move(list);
    s.generated = true;
    // The x limits this list was made for; HKLGen_Follow_Window compares them with the window.
    s.gen_xmin = p.xmin_win, s.gen_xmax = p.xmax_win;
    failed = false;
}

// Makes a new list when the x limits have moved since the last one; a change in y alone needs
// none. A success stores the new limits, so the next call returns at once, while a failure stays
// silent and is tried again. The generation selects the generator's dialog, which a caller using
// another one must allow for.
void HKLGen_Follow_Window()
{
    const HKLGen_Settings& s = HKLGen();
    const Main_Plot_Type& p = Main_Plot();
    if (!s.hkl_window_open || !s.generated || (p.xmin_win == s.gen_xmin && p.xmax_win == s.gen_xmax)) return;
    bool failed = false;
    std::string message;
    HKLGen_Generate(failed, message);
}

// Puts the window into its typing state, with Start and Change enabled and Stop off. It completes
// the cell in the settings but does not show it, so callers follow it with HKLGen_Put_Cell.
void HKLGen_Cell_Fields()
{
    HKLGen_Settings& s = HKLGen();
    kit::WDialogSelect(res::Dialog_HKLGen);
    kit::WDialogFieldState(res::HKLGen_Start, kit::Field_Enabled);
    kit::WDialogFieldState(res::HKLGen_Stop, kit::Field_Disabled);
    kit::WDialogFieldState(res::HKLGen_Change, kit::Field_Enabled);
    kit::WDialogPutString(res::HKLGen_Symbol, s.hkl_spg_symbol.trimmed());
    kit::WDialogPutString(res::HKLGen_System, s.hkl_crystal_system.trimmed());
    Enable_Cell_Fields(false);
    std::array<float, 6> cell = Cell_Of(s);
    Fix_Dependent(System(), cell);
    Set_Cell(s, cell);
}

void HKLGen_Put_Cell()
{
    HKLGen_Settings& s = HKLGen();
    kit::WDialogSelect(res::Dialog_HKLGen);
    for (int k = 0; k < 6; ++k) kit::WDialogPutReal(res::HKLGen_Cell[static_cast<std::size_t>(k)], HKLGen_Value(s, k), "(F10.3)");
}

// Brings texts, Fine boxes and divisors together to what Fine_Changed sets for an unticked box;
// changing one without the others would make the window disagree with HKLGen_Slider_Value.
void HKLGen_Reset_Ranges()
{
    kit::WDialogSelect(res::Dialog_HKLGen);
    for (std::size_t i = 0; i < 6; ++i) {
        kit::WDialogPutString(res::HKLGen_Left[i], "-50%");
        kit::WDialogPutString(res::HKLGen_Right[i], "+50%");
        kit::WDialogPutCheckBox(res::HKLGen_Fine[i], false);
        HKLGen().hkl_div[i] = 200.0f;
    }
}

void HKLGen_Open()
{
    bool failed = false;
    std::string message;
    HKLGen_Dialog(failed, message);
    if (failed) return Show_Failure(message);
    HKLGen_Settings& s = HKLGen();
    if (s.hkl_window_open) return;
    // Markers of an earlier session go before the window opens, and with generated false
    // HKLGen_Follow_Window waits for the first successful Start.
    HKLGen_List().clear();
    s.generated = false;
    Set_Mode_Calculation(4);
    // Needs no registration of its own: the setup dialog run just before has registered the same
    // set of dialogs.
    kit::WDialogLoad(res::Dialog_HKLGen);
    for (int slider : res::HKLGen_Slider) {
        kit::WDialogRangeTrackbar(slider, -40, 40);
        kit::WDialogTrackbarSteps(slider, 1, 10);
    }
    HKLGen_Reset_Ranges();
    HKLGen_Cell_Fields();
    HKLGen_Put_Cell();
    kit::WDialogShow(-1, -1, 0, kit::Modeless);
    // Set last, once the window is filled, because this flag admits both the pointer search and
    // HKLGen_Follow_Window.
    s.hkl_window_open = true;
}

// The window's message handler; it selects the dialog itself before field changes are served, as
// the functions called for them read the fields directly.
void ihand_winhklgen(int kind, const kit::Message& message)
{
    if (kind == kit::Close_Request) return Close();
    if (kind == kit::Push_Button) {
        switch (message.value1) {
        case res::HKLGen_Start: return Start();
        // Returns to the typing state with the cell the sliders have reached. The list stays, so
        // the markers can still be searched.
        case res::HKLGen_Stop:
            HKLGen_Cell_Fields();
            HKLGen_Put_Cell();
            kit::WMessageEnable(kit::Field_Changed, false);
            return Plot_Redraw();
        case res::HKLGen_Change: {
            bool failed = false;
            std::string text;
            HKLGen_Dialog(failed, text);
            // A cancelled or failed setup leaves the window's fields as they are.
            if (failed) return Show_Failure(text);
            HKLGen_Cell_Fields();
            return HKLGen_Put_Cell();
        }
        case 2: return Close();
        default: return;
        }
    }
    if (kind != kit::Field_Changed) return;
    kit::WDialogSelect(res::Dialog_HKLGen);
    // The Fine boxes are served whatever value2 holds, so they come before the test that lets
    // sliders act only when both values name the same field.
    if (const int k = Index_In(res::HKLGen_Fine, message.value1); k >= 0) return Fine_Changed(k);
    if (message.value1 != message.value2) return;
    if (const int k = Index_In(res::HKLGen_Slider, message.value1); k >= 0) return Slider_Moved(k);
}

}  // namespace bremtok::pendrake

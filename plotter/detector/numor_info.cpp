/*
 * Shows the numor on display in the panel's fields and prepares the orientation and detector
 * geometry with which a pixel is turned into hkl. NumorIndex in the shared Detector2D_State picks
 * the record, and a UB matrix accepted in the dialog takes precedence over the record's own.
 * Set_Up_Orientation has to run before Pixel_HKL, which works with what is current;
 * Show_Numor_Info calls it when HasGeometry2D is set. The dialog merely stores the typed matrix,
 * which takes effect at the next set-up.
 */
#include "plotter/detector/numor_info.h"

#include <cmath>

#include "halvane/base/format.h"
#include "halvane/fitting/diffractometer/detector_pixels.h"
#include "halvane/fitting/message_boxes.h"
#include "halvane/patterns/numor_instrument.h"
#include "kit/kit.h"
#include "plotter/core/start_config.h"
#include "plotter/detector/detector_state.h"
#include "plotter/detector/panel_fields.h"
#include "resources/pendrake/detector_dialogs.h"

namespace bremtok::pendrake {

namespace {

namespace io = halvane::io;
namespace res = bremtok::resources::pendrake;
using halvane::patterns::SXTAL_Numor_Type;

// NumorIndex counts from 1. With 0, meaning no numor, the cast wraps to a huge index and at()
// throws, so callers need an index of at least 1.
const SXTAL_Numor_Type& Shown() { return Detector2D().Numors2D.at(static_cast<std::size_t>(Detector2D().NumorIndex - 1)); }

// The same separator must join the rows for the dialog and split them afterwards, or the rows
// would not be found again.
std::string Line_Separator() { return Start_Config().OS_Tag == "WIND" ? "\r\n" : "\n"; }

// Reads three reals into the row when the part of the text holds them.
void Read_Row(std::string_view part, std::array<float, 3>& row, bool& ok)
{
    // Reading goes into a copy, so a part that fails halfway leaves the row as it was.
    std::array<float, 3> v = row;
    ok = io::Read_List_Internal(part, {v[0], v[1], v[2]}) == 0;
    if (ok) row = v;
}

}  // namespace

// Only the spellings listed match, after trimming; a different name, or another mix of capitals
// such as "j7Alt", gets the last set-up with 32 by 32 pixels.
Detector_Setup Detector_Setup_For(std::string_view name)
{
    const std::string n(text::Trimmed(name));
    if (n == "j7alt" || n == "J7ALT" || n == "J7alt") return {488.0f, 1.0f, 1.0f, 128, 128, 2};
    if (n == "v24" || n == "V24") return {760.0f, 2.5f, 1.56f, 640, 256, 3};
    return {488.0f, 2.0f, 2.0f, 32, 32, 2};
}

std::string Reflection_Line(const SXTAL_Numor_Type& numor)
{
    if (numor.Scan_Type == "q-scan") {
        const auto& a = numor.HKL_Min;
        const auto& b = numor.HKL_Max;
        return std::string(text::Trimmed(
            io::Format("(2(A,3F5.1),A)", {" => Q-scan: (", a[0], a[1], a[2], ") --> (", b[0], b[1], b[2], ")"})));
    }
    // Indices are rounded rather than cut off, so a stored 1.98 shows as 2 and not as 1.
    const auto h = [&](int i) { return static_cast<int>(std::lround(numor.HKL_Min[static_cast<std::size_t>(i)])); };
    return std::string(text::Trimmed(io::Format("(A,3I4,A)", {" ===> hkl: (", h(0), h(1), h(2), ")"})));
}

std::string Angle_Line(const SXTAL_Numor_Type& numor, int frame)
{
    float phi, chi, omega, gamma;
    // Frame_Angles gives phi first and gamma last, while the line is written in the reverse order:
    // gamma, omega, chi, phi.
    halvane::sxtal::Frame_Angles(numor, frame, phi, chi, omega, gamma);
    return std::string(text::Trimmed(io::Format("(4F12.4)", {gamma, omega, chi, phi})));
}

std::string UB_Text(const halvane::math3d::Mat3_SP& ub, std::string_view separator)
{
    std::string t;
    for (int i = 0; i < 3; ++i) {
        if (i > 0) t += separator;
        const auto& r = ub[static_cast<std::size_t>(i)];
        t += io::Format("(3F10.6)", {r[0], r[1], r[2]});
    }
    return t;
}

bool Read_UB_Text(std::string_view t, std::string_view separator, halvane::math3d::Mat3_SP& ub)
{
    // The first row is what stands before the first separator, the third what follows the last
    // one, and the second what lies between. Text without a separator is read as the third row
    // alone.
    const std::size_t first = t.find(separator), last = t.rfind(separator);
    const bool none = first == std::string_view::npos;
    bool ok = false;
    Read_Row(none ? std::string_view{} : t.substr(0, first), ub[0], ok);
    const std::size_t second = none ? 0 : first + separator.size();
    // With a single separator, first equals last and second lies beyond it, so last - second would
    // wrap around; the row is given empty text instead.
    Read_Row(none || last < second ? std::string_view{} : t.substr(second, last - second), ub[1], ok);
    Read_Row(none ? t : t.substr(last + separator.size()), ub[2], ok);
    return ok;
}

void Show_Numor_Info()
{
    Detector2D_State& s = Detector2D();
    const SXTAL_Numor_Type& n = Shown();
    kit::WDialogSelect(res::Dialog_Numor_Panel);
    kit::WDialogPutString(res::Panel_Header, n.Header.trimmed());
    kit::WDialogPutString(res::Panel_Title, n.Title.trimmed());
    kit::WDialogPutString(res::Panel_Reflection, Reflection_Line(n));
    if (s.ReciprocalView) {
        // In reciprocal space this field holds the number of planes along the view, and the
        // angles, wavelength and scan type are left as they are.
        kit::WDialogPutInteger(res::Panel_Frames, s.FrameCount);
    } else {
        kit::WDialogPutString(res::Panel_Angles, Angle_Line(n, s.FrameShown));
        kit::WDialogPutInteger(res::Panel_Frames, n.N_Frames);
        // The file's eight digits: the float widened to a double would show digits it never held.
        kit::WDialogPutReal(res::Panel_Wavelength, n.Wavelength, "(G0.8)");
        kit::WDialogPutString(res::Panel_Scan_Type, n.Scan_Type.trimmed());
    }
    if (s.HasGeometry2D) Set_Up_Orientation();
}

void Show_Frame_Angles()
{
    const Detector2D_State& s = Detector2D();
    // In the profile display and in a projection the frame buttons and the angles are left alone.
    if (s.DisplayMode2D == 1 || s.ProjectionOn) return;
    kit::WDialogSelect(res::Dialog_Numor_Panel);
    // With a single frame only the backward buttons are disabled; Frame_Step then holds the
    // forward ones at frame 1.
    const bool first = s.FrameShown <= 1, last = !first && s.FrameShown >= s.FrameCount;
    for (int f : {res::Panel_First_Frame, res::Panel_Previous_Frame})
        kit::WDialogFieldState(f, first ? kit::Field_Disabled : kit::Field_Enabled);
    for (int f : {res::Panel_Next_Frame, res::Panel_Last_Frame})
        kit::WDialogFieldState(f, last ? kit::Field_Disabled : kit::Field_Enabled);
    kit::WDialogPutInteger(res::Panel_Shown_Frame, s.FrameShown);
    if (!s.ReciprocalView && s.NumorIndex >= 1) kit::WDialogPutString(res::Panel_Angles, Angle_Line(Shown(), s.FrameShown));
}

void Read_UB_Matrix_Dialog()
{
    Detector2D_State& s = Detector2D();
    const std::string separator = Line_Separator();
    kit::WDialogLoad(res::Dialog_UB_Matrix);
    kit::WDialogShow(-1, -1, 0, kit::Semi_Modeless);
    kit::WDialogSelect(res::Dialog_UB_Matrix);
    // The dialog opens with the matrix typed earlier if there is one, otherwise with that of the
    // shown numor, and gets no text when neither exists.
    if (s.UB_FromDialog)
        kit::WDialogPutString(res::UB_Text, UB_Text(s.UB_Dialog, separator));
    else if (s.NumorsLoaded && s.NumorIndex >= 1)
        kit::WDialogPutString(res::UB_Text, UB_Text(Shown().UB, separator));
    for (;;) {
        int kind = 0;
        kit::Message m;
        kit::WMessage(kind, m);
        // Messages for other windows are dropped here, so the rest of the program does not react
        // until the dialog is answered.
        if (m.win != res::Dialog_UB_Matrix) continue;
        // Its close box answers as Cancel.
        if (kind == kit::Close_Request || (kind == kit::Push_Button && m.value1 == kit::Common_Cancel)) {
            kit::WDialogUnload(res::Dialog_UB_Matrix);
            kit::WDialogSelect(res::Dialog_Numor_Panel);
            return;
        }
        if (kind == kit::Push_Button && m.value1 == kit::Common_OK) break;
    }
    std::string t;
    // Three rows of 30 characters and two separators of two characters make 94, well within the
    // 256 asked for.
    kit::WDialogGetString(res::UB_Text, t, 256);
    if (Read_UB_Text(t, separator, s.UB_Dialog))
        s.UB_FromDialog = true;
    else
        halvane::message_boxes::Info_Message(" Error reading the UB-Matrix");
    kit::WDialogUnload(res::Dialog_UB_Matrix);
    kit::WDialogSelect(res::Dialog_Numor_Panel);
}

void Set_Up_Orientation()
{
    const Detector2D_State& s = Detector2D();
    const SXTAL_Numor_Type& n = Shown();
    halvane::patterns::Set_Current_UB_Matrix(n.Wavelength, s.UB_FromDialog ? s.UB_Dialog : n.UB);
    // The error is shown and cleared so that a later test of the flag does not report it again;
    // the geometry is still set.
    if (halvane::patterns::Numor_Error) {
        halvane::message_boxes::Error_Message(halvane::patterns::Numor_Error_Message.trimmed());
        halvane::patterns::Clear_Numor_Error();
    }
    if (s.UseInstrumentFile) {
        halvane::sxtal::Set_Detector_Geometry();
        return;
    }
    const Detector_Setup g = Detector_Setup_For(Instrument_Entry_Name(s.InstrumentEntry2D));
    halvane::sxtal::Set_Detector_Geometry(g.distance, g.pixel_width, g.pixel_height, g.pixels_x, g.pixels_y, g.type);
}

bool Pixel_HKL(int column, int row, int frame, halvane::math3d::Vec3_SP& hkl)
{
    halvane::math3d::Vec3_SP z1{};
    int status = 0;
    // This call takes the row before the column, the reverse of Pixel_HKL's own order. On failure
    // hkl keeps its old value.
    halvane::sxtal::Get_Z1_From_Pixel(row, column, frame, Shown(), z1, status);
    if (status != 0) return false;
    hkl = halvane::math3d::Matrix_Times_Vector_SP(halvane::patterns::Current_UB_Inverse, z1);
    return true;
}

}  // namespace bremtok::pendrake

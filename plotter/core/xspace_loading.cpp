// The decision table of a newly read profile against the present x-space.
#include "plotter/core/xspace_loading.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "kit/kit.h"
#include "plotter/core/axis_titles.h"
#include "plotter/core/xspace_conversion.h"
#include "resources/pendrake/dialogs.h"

namespace bremtok::pendrake {

namespace res = bremtok::resources::pendrake;

namespace {

// Parts the two lines of a refusal inside one message string.
constexpr char CR = '\r';
// Matched exactly, case included. A profile with one of these variables is accepted by an empty
// plot ("----") or by a plot of the very same variable, and refused otherwise; no conversion leads
// into or out of them.
constexpr std::array<std::string_view, 7> General = {"Lambda", "Energy", "Temperature", "Frequency",
                                                      "Time", "Distance", "r.l.u."};
constexpr const char* Merge_XSpaces = "It is not possible to merge different x-spaces";
constexpr const char* Not_Permitted = "conversion of xspace is not permitted";

bool Is_General(std::string_view v) { return std::find(General.begin(), General.end(), v) != General.end(); }

// Columns of the decision table.
enum class Column { Angle, TOF, Mono, General };

// The refusal of a row (the present x-space) and a column, when the cell refuses.
struct Refusal {
    // Null means that the cell does not refuse, and second is then not read. It does not yet mean
    // acceptance: in the d, q and s rows such a profile still has to be converted.
    const char* first;
    const char* second;
};

// The cells are picked by casting a Column to its number, so their order must follow the
// enumerators: Angle, TOF, Mono, General.
struct Row {
    std::string_view present;
    std::array<Refusal, 4> cells;  // by column; a null first text: not refused here
};

constexpr const char* Scattering = "It is not possible to merge different scattering variables";

// Built at the first call and kept for the rest of the run, so the row pointer and cell reference
// taken by Set_Profile_XSpace stay valid. The "----" row has empty cells because that case is
// settled before a cell is looked up; the row is there so that "----" counts as a known space.
const std::array<Row, 7>& Rows()
{
    static const std::array<Row, 7> rows = {{
        {"----", {}},
        {"2theta", {{{nullptr, nullptr},
                     {"Present space: 2theta, file in TOF,", "It is not possible to merge different scattering variables "},
                     {"Present Space: 2theta, file type Integrated Intensity,", Not_Permitted},
                     {"Present Space: 2theta, file type: General Abcisa,", Merge_XSpaces}}}},
        {"TOF", {{{"Present space: TOF, file in 2theta,", Scattering},
                  {nullptr, nullptr},
                  {"Present space: TOF, file type Integrated Intensity,", Not_Permitted},
                  {"Present Space: TOF, file type: General Abcisa,", Merge_XSpaces}}}},
        {"mono", {{{"Present space: Integrated Intensity, file in 2theta,", Not_Permitted},
                   {"Present space: Integrated Intensity, file in TOF,", Not_Permitted},
                   {"Present space: Integrated Intensity, file type Integrated Intensity,",
                    "only one profile of type Integrated Intensity can be plotted at same time"},
                   {"Present Space: Integrated Intensity, file type: General Abcisa,", Merge_XSpaces}}}},
        {"d-space", {{{nullptr, nullptr},
                      {nullptr, nullptr},
                      {"Present space: d-spacing, file type Integrated Intensity,",
                       "only a single Integrated Intensity type is allowed at the same time"},
                      {"Present Space: d-spacing, file type: General Abcisa,", Merge_XSpaces}}}},
        {"q-space", {{{nullptr, nullptr},
                      {nullptr, nullptr},
                      {"Present Space: q-space, file type Integrated Intensity ,",
                       "only one profile of type Integrated Intensity is allowed at same time"},
                      {"Present Space: q-space, file type: General Abcisa,", Merge_XSpaces}}}},
        {"s-space", {{{nullptr, nullptr},
                      {nullptr, nullptr},
                      {"Present Space: s-space, file type Integrated Intensity,",
                       "only one Integrated Intensity pattern is allowed at the same time"},
                      {"Present Space: s-space, file type: General Abcisa,", Merge_XSpaces}}}},
    }};
    return rows;
}

// Joins the texts as "first CR second"; a Not_Permitted refusal thus shows the two spaces on the
// first line and the reason on the second.
void Refuse(int& status, std::string& message, std::string_view first, std::string_view second)
{
    status = -1;
    text::Assign(message, std::string(first) + CR + std::string(second));
}

void Accept(int& status, std::string& message)
{
    status = 0;
    text::Assign(message, "noerror");
}

// The wavelength (dialog 124) or dtt (134) path: the constant tested, asked for when missing,
// tested again, then the test that keeps the conversion within the data.
bool Constants_Fit(int dialog, Diffraction_Pattern_Type& p, Profile_Info& info, int& status, std::string& message)
{
    // The wavelength dialog selects the wavelength check; another dialog number takes the dtt1
    // path, here and in the two dialog functions.
    const auto check = dialog == res::Dialog_Set_Lambda ? Check_Lambda : Check_Dtt1;
    check(p, info.File_Name, status, message);
    if (status != 0) {
        Open_Load_Constants_Dialog(dialog, p, info);
        // Cancel leaves the constants as they were and replaces the message of the failed check,
        // so the user reads about the cancelled load and not the missing constant.
        if (!Serve_Load_Constants_Dialog(dialog, p)) {
            status = -1;
            text::Assign(message, "Load profile cancelled");
            return false;
        }
        // The entered value gets one more test. If it fails too, the profile is refused with the
        // message of the check; the dialog does not come back.
        check(p, info.File_Name, status, message);
        if (status != 0) return false;
    }
    // Comes after the constant is known to pass, because the roots of the TOF equation depend on
    // dtt1 and dtt2. A usable constant can therefore still end in a refusal.
    if (dialog == res::Dialog_Set_Lambda)
        Check_Positive_Angle(p, info, status, message);
    else
        Check_TOF_Roots(p, info, status, message);
    return status == 0;
}

}  // namespace

void Open_Load_Constants_Dialog(int dialog, const Diffraction_Pattern_Type& p, const Profile_Info& info)
{
    kit::Register_Dialogs(res::Dialogs);
    kit::WDialogLoad(dialog);
    kit::WDialogPutString(res::Load_File_Name, info.File_Name.trimmed());
    // Slot 0 holds the wavelength for a 2theta profile and dtt1 for a TOF profile, with dtt2 in
    // slot 1, so the dialog number must match the profile's scattering variable.
    if (dialog == res::Dialog_Set_Lambda) {
        kit::WDialogPutReal(res::Load_Lambda, p.Conversion_Constants[0]);
    } else {
        kit::WDialogPutReal(res::Load_Dtt1, p.Conversion_Constants[0]);
        kit::WDialogPutReal(res::Load_Dtt2, p.Conversion_Constants[1]);
    }
    // Nothing else takes input while it is up; the loop below waits for its buttons.
    kit::WDialogShow(-1, -1, 0, kit::Semi_Modeless);
}

// Blocks until OK or Cancel of this dialog, which must have been opened before.
bool Serve_Load_Constants_Dialog(int dialog, Diffraction_Pattern_Type& p)
{
    bool ok = false;
    for (;;) {
        int kind = 0;
        kit::Message m;
        kit::WMessage(kind, m);
        // Messages of other kinds or from other windows are taken off the queue and dropped here,
        // not passed on.
        if (kind != kit::Push_Button || m.win != dialog) continue;
        if (m.value1 == kit::Common_OK) {
            ok = true;
            break;
        }
        if (m.value1 == kit::Common_Cancel) break;
    }
    // The field calls below name no dialog, so this one is made current first; they must also come
    // before the unload, which takes the fields away.
    kit::WDialogSelect(dialog);
    if (ok) {
        if (dialog == res::Dialog_Set_Lambda) {
            kit::WDialogGetReal(res::Load_Lambda, p.Conversion_Constants[0]);
        } else {
            kit::WDialogGetReal(res::Load_Dtt1, p.Conversion_Constants[0]);
            kit::WDialogGetReal(res::Load_Dtt2, p.Conversion_Constants[1]);
        }
    }
    kit::WDialogUnload(dialog);
    return ok;
}

// Finds the row of the present x-space and the column of the profile's variable, then refuses,
// accepts or converts by the cell. A TOF file in q-space, for example, meets a null cell, has its
// constants and roots tested, and goes from TOF to d and from d to Q.
void Set_Profile_XSpace(Diffraction_Pattern_Type& p, Profile_Info& info, int& status, std::string& message)
{
    // Stands as the answer for the unknown-space return below, which sets the message alone.
    status = -1;
    const std::string v(p.Scattering_Variable.trimmed());
    const std::string present(Plot_State().XSpace.trimmed());
    const Row* row = nullptr;
    for (const Row& r : Rows())
        if (r.present == present) row = &r;
    // A general present space has no row in the table, so row stays null and the block further
    // down decides.
    const bool general_row = Is_General(present);
    if (!row && !general_row) return text::Assign(message, "Pendrake in unknown X-space ");
    Column column;
    if (v == "2theta")
        column = Column::Angle;
    else if (v == "TOF")
        column = Column::TOF;
    else if (v == "mono")
        column = Column::Mono;
    else if (Is_General(v))
        column = Column::General;
    else {
        status = -1;
        return text::Assign(message, "Unknown scattering variable: " + v);
    }
    // Returns on both paths, so the code after it can rely on row being set. With "Energy"
    // present, an "Energy" file is accepted, while a "Time" file is refused with "Present Space:
    // Energy, file type General Abcisa " as the first line.
    if (general_row) {
        if (column == Column::General && v == present) return Accept(status, message);
        // In the order of the Column enumerators, which index it.
        static constexpr const char* kinds[] = {", file in 2Theta,", ", file in TOF,", ", file type Integrated Intensity ",
                                                ", file type General Abcisa "};
        const char* start = column == Column::Angle || column == Column::TOF ? "Present space: " : "Present Space: ";
        return Refuse(status, message, start + present + kinds[static_cast<int>(column)], Merge_XSpaces);
    }
    // The first profile decides the axis titles.
    if (present == "----") {
        Accept(status, message);
        if (column != Column::General) return Set_Axis_Titles(v);
        // The file's own labels are used for general variables. A Y label without an X label is
        // passed over and the titles follow from the variable alone.
        if (!p.X_Label.blank() && !p.Y_Label.blank()) return Set_Axis_Titles(v, std::nullopt, p.X_Label, p.Y_Label);
        if (!p.X_Label.blank()) return Set_Axis_Titles(v, std::nullopt, p.X_Label);
        return Set_Axis_Titles(v);
    }
    const Refusal& cell = row->cells[static_cast<int>(column)];
    if (cell.first) return Refuse(status, message, cell.first, cell.second);
    // The cells that do not refuse in these two rows are the ones where file and plot share the
    // same variable, so there is nothing to convert.
    if (present == "2theta" || present == "TOF") return Accept(status, message);
    // d-space, q-space or s-space, from 2theta or TOF.
    const bool angle = column == Column::Angle;
    // Must precede the conversions, which work in place and report no failure. On a refusal the
    // points are still untouched, though constants entered in the dialog stay in the pattern.
    if (!Constants_Fit(angle ? res::Dialog_Set_Lambda : res::Dialog_Set_Dtt, p, info, status, message)) return;
    if (angle)
        Convert_2Theta_To_D(p, info);
    else
        Convert_TOF_To_D(p, info);
    // The profile is in d-spacing by now. Q and s are reached from there, and a d-space plot needs
    // no further step.
    if (present == "q-space") Convert_D_To_Q(p, info);
    if (present == "s-space") Convert_D_To_S(p, info);
    status = 0;
}

}  // namespace bremtok::pendrake

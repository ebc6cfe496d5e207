// gnormix's main dialog: the record into the fields, the fields back with GETNUM's exact counts,
// and the k-vector, averaging, twin and domain-count reactions while the user edits.
#include "tools/gnormix/main_dialog.h"

#include <array>
#include <span>
#include <string>
#include <vector>

#include "halvane/base/fixed_text.h"
#include "halvane/base/format.h"
#include "halvane/base/words.h"
#include "halvane/fitting/message_boxes.h"
#include "kit/kit.h"
#include "resources/gnormix/dialogs.h"
#include "tools/gnormix/gnormix_state.h"
#include "tools/gnormix/red_file.h"
#include "tools/normix/wavelength.h"

namespace bremtok::gnormix {

namespace {

namespace io = halvane::io;
namespace res = resources::gnormix;
namespace text = halvane::text;

// Only the first 120 characters of a field count.
constexpr std::size_t Number_Field_Length = 120;
// The smallest number of grid rows Fill_Main_Dialog sets: with fewer domains the rows left over
// are blanked and disabled rather than removed.
constexpr int Spare_Rows = 3;

// The fields a check may mark, cleared at the start of each check.
constexpr int Checked_Fields[] = {res::Field_Cell,     res::Field_Wavelength, res::Field_Transformation,
                                  res::Field_K_Vector, res::Field_UB_Matrix,  res::Field_UB_Transformation};

// The cut comes before the trim, so blanks that end up last after the cut go too.
std::string Field_Text(int field, std::size_t length)
{
    std::string s;
    kit::WDialogGetString(field, s);
    return std::string(text::Trimmed(std::string_view(s).substr(0, std::min(s.size(), length))));
}

// The numbers of a text as GETNUM reads them; one place more than any field wants, so that an
// extra number makes the count wrong rather than vanish.
int Numbers_Of(std::string_view t, std::array<float, 10>& values)
{
    // GETNUM fills an integer array beside the real one; only the reals and the count are used
    // here.
    std::array<int, 10> integers{};
    int count = 0;
    halvane::strings::GETNUM(t.substr(0, std::min(t.size(), Number_Field_Length)), values, integers, count);
    return count;
}

// Ten numbers in a matrix field give a count of 10, not 9, and are refused. The output is written
// only on an exact count, so a bad field leaves the earlier values in the record; callers must go
// by the result and not by the values. N may be at most 9, or an extra number would go unnoticed.
template <std::size_t N>
bool Exact_Numbers(std::string_view t, std::array<float, N>& out)
{
    std::array<float, 10> v{};
    if (Numbers_Of(t, v) != static_cast<int>(N)) return false;
    std::copy_n(v.begin(), N, out.begin());
    return true;
}

std::string Matrix_Text(const Matrix& m, std::string_view format)
{
    return io::Format(format, {m[0], m[1], m[2], m[3], m[4], m[5], m[6], m[7], m[8]});
}

std::string Domain_Label(int n) { return "Domain " + std::to_string(n); }

bool Check_Box(int field)
{
    bool on = false;
    kit::WDialogGetCheckBox(field, on);
    return on;
}

// Only the state of the controls changes here; their contents are not cleared.
void Twin_Controls_State(bool enabled)
{
    for (int f : res::Twin_Controls) kit::WDialogFieldState(f, enabled ? kit::Field_Enabled : kit::Field_Disabled);
}

// Rows 1 to the count enabled and labelled, the spare rows up to the third disabled and blank.
void Label_Domain_Rows(int count)
{
    // For one domain, row 1 reads "Domain 1" and rows 2 and 3 are blank and disabled; for five
    // domains all five rows are in use. Fill_Main_Dialog sizes the grid before it calls this.
    for (int n = 1; n <= std::max(count, Spare_Rows); ++n) {
        const bool used = n <= count;
        kit::WGridLabelRow(res::Grid_Domains, n, used ? Domain_Label(n) : "");
        kit::WGridStateCell(res::Grid_Domains, 1, n, used ? kit::Field_Enabled : kit::Field_Disabled);
    }
}

// Row 0 marks the whole field, a higher row just that cell of the grid's first column. The result
// is false in every case, so a check can report and leave in one return. The mark stays until the
// next Check_Main_Dialog clears it.
bool Fail(int field, std::string_view message, int row = 0)
{
    if (row > 0)
        kit::WGridColourCell(field, 1, row, -1, Failed_Field_Background);
    else
        kit::WDialogColour(field, -1, Failed_Field_Background);
    halvane::message_boxes::Error_Message(message);
    return false;
}

// A value the .red file cannot hold in its field is refused here: written, it would be
// asterisks that neither Normix nor a later Open reads.
bool Fits(int field, std::string_view message, std::string_view format, std::span<const float> values, int row = 0)
{
    const std::string wide = Too_Wide_Value(format, values);
    if (wide.empty()) return true;
    return Fail(field, std::string(message) + "\n" + wide + " is too wide for its field of the .red file", row);
}

// An optional matrix field: empty gives zeros and not given; nine numbers give it.
bool Optional_Matrix(int field, Matrix& m, bool& given, std::string_view message)
{
    // The flag is cleared first and set only at the end, so text with a wrong count or a value too
    // wide leaves the matrix as not given.
    given = false;
    const std::string t = Field_Text(field, Number_Field_Length);
    if (t.empty()) {
        m = {};
        return true;
    }
    if (!Exact_Numbers(t, m)) return Fail(field, message);
    if (!Fits(field, message, Element_Field, m)) return false;
    given = true;
    return true;
}

// A real field read back: given exactly when the kit read a number.
void Real_Field(int field, float& value, bool& given)
{
    // Whether a number was read is known only from the kit's error, so an older error must be
    // cleared first, and this one is cleared afterwards to keep it from later tests. Without a
    // number the value keeps what it had, and only the flag tells that it does not count.
    kit::Clear_Error();
    float v = 0.0f;
    kit::WDialogGetReal(field, v);
    given = kit::Info_Error() == kit::Err_None;
    kit::Clear_Error();
    if (given) value = v;
}

}  // namespace

// Builds the form with its lists, ranges and first values; the job's own values come with
// Fill_Main_Dialog. The five grid rows are only a start, since that method sets the row count
// again.
void Load_Main_Dialog()
{
    kit::WDialogLoad(res::Dialog_Main);
    const std::vector<std::string> formats(res::Format_Entries.begin(), res::Format_Entries.end());
    const std::vector<std::string> types(res::Twin_Type_Entries.begin(), res::Twin_Type_Entries.end());
    kit::WDialogPutMenu(res::List_Format, formats, 1);
    kit::WDialogPutMenu(res::List_Twin_Type, types, 1);
    kit::WDialogRangeInteger(res::Spinner_Domains, res::Domain_Spinner_Low, res::Domain_Spinner_High);
    kit::WDialogPutInteger(res::Spinner_Domains, 0);
    kit::WDialogPutCheckBox(res::Box_Friedel, true);
    kit::WDialogPutReal(res::Field_Scale, 1.0, res::Format_Scale);
    kit::WGridRows(res::Grid_Domains, 5);
    for (int n = 1; n <= 5; ++n) kit::WGridLabelRow(res::Grid_Domains, n, Domain_Label(n));
}

// Copies the record into the fields and changes nothing in the record. Values whose flag says not
// given are shown blank, as zeros in a cell or matrix field would be read back as numbers typed by
// the user.
void Fill_Main_Dialog()
{
    const Red_Input_Type& d = Red_Input();
    kit::WDialogSelect(res::Dialog_Main);
    kit::WDialogPutString(res::Field_Code, State().Code);
    kit::WDialogPutString(res::Field_Title, d.Title);
    kit::WDialogPutCheckBox(res::Box_Powder, d.Powder_Output);
    const auto& c = d.Cell;
    kit::WDialogPutString(res::Field_Cell, d.Cell_Given ? io::Format("(3f12.6,2x,3f12.4)", {c[0], c[1], c[2], c[3], c[4], c[5]}) : "");
    kit::WDialogPutString(res::Field_Space_Group, d.Space_Group);
    // A new job starts from a working wavelength; a file's job without one shows it blank, not as
    // a value the file does not hold (a Run says it is missing).
    if (d.Wavelength_Given || text::Is_Blank(State().Red_File_Name))
        kit::WDialogPutReal(res::Field_Wavelength, d.Wavelength_Given ? d.Wavelength : 1.0, res::Format_Wavelength);
    else
        kit::WDialogClearField(res::Field_Wavelength);
    kit::WDialogPutString(res::Field_File, d.Reflection_File);
    // The record counts data types from 0 and the list its entries from 1; Check_Main_Dialog takes
    // the 1 off again.
    kit::WDialogPutOption(res::List_Format, d.Data_Type + 1);
    kit::WDialogPutString(res::Field_Transformation, d.Transformation_Given ? Matrix_Text(d.Transformation, "(9f12.4)") : "");
    kit::WDialogPutCheckBox(res::Box_Friedel, d.Friedel);
    // Unlike the wavelength, a missing scale factor is shown as 1.0 for a job from a file too.
    kit::WDialogPutReal(res::Field_Scale, d.Scale_Factor_Given ? d.Scale_Factor : 1.0, res::Format_Scale);
    const auto& k = d.K_Vector;
    kit::WDialogPutString(res::Field_K_Vector, d.K_Vector_Given ? io::Format("(3f10.4)", {k[0], k[1], k[2]}) : "");
    // The box is ticked only when a k-vector is given as well, the same rule that
    // Handle_Field_Change keeps while the user edits.
    if (!d.Domain_Average)
        kit::WDialogPutCheckBox(res::Box_Domains, false);
    else if (d.K_Vector_Given)
        kit::WDialogPutCheckBox(res::Box_Domains, true);
    const Twin_Law_Input& t = d.Twin_Law;
    // Two domains give three rows, five domains give five.
    kit::WGridRows(res::Grid_Domains, std::max(t.Domain_Count, Spare_Rows));
    if (!d.Twin) {
        kit::WDialogPutCheckBox(res::Box_Twin, false);
        Twin_Controls_State(false);
        return;
    }
    kit::WDialogPutCheckBox(res::Box_Twin, true);
    Twin_Controls_State(true);
    kit::WDialogPutString(res::Field_Twin_Name, t.Twin_Name);
    kit::WDialogPutString(res::Field_Diffractometer, t.Twin_Diffractometer);
    // The list has no entry 0, so a type not yet set shows the first entry.
    kit::WDialogPutOption(res::List_Twin_Type, std::max(t.Twin_Type, 1));
    if (t.Twin_Space_Group_Given) kit::WDialogPutString(res::Field_Twin_Space_Group, t.Twin_Space_Group);
    if (t.UB_Matrix_Given) kit::WDialogPutString(res::Field_UB_Matrix, Matrix_Text(t.UB_Matrix, "(9f10.4)"));
    if (t.UB_Transformation_Given)
        kit::WDialogPutString(res::Field_UB_Transformation, Matrix_Text(t.UB_Transformation, "(9f10.4)"));
    kit::WDialogPutInteger(res::Spinner_Domains, t.Domain_Count);
    // With no domains the whole grid is disabled; Handle_Field_Change enables it again when the
    // spinner leaves 0.
    if (t.Domain_Count == 0) {
        kit::WDialogFieldState(res::Grid_Domains, kit::Field_Disabled);
        return;
    }
    kit::WDialogFieldState(res::Grid_Domains, kit::Field_Enabled);
    Label_Domain_Rows(t.Domain_Count);
    // Grid rows count from 1, the stored matrices from 0.
    for (int n = 1; n <= t.Domain_Count; ++n)
        kit::WGridPutCellString(res::Grid_Domains, 1, n, Matrix_Text(t.Domain_Matrices[static_cast<std::size_t>(n - 1)], "(9f10.4)"));
}

// The test looks at the record and not at the fields, so Check_Main_Dialog must have read the form
// first. That check lets an empty wavelength pass, and it is refused here, where a run would need
// it.
bool Has_Run_Requirements()
{
    const Red_Input_Type& d = Red_Input();
    const int t = d.Data_Type;
    kit::WDialogSelect(res::Dialog_Main);
    if ((t == 0 || t == 1 || t == 2 || t == 8) && !d.Wavelength_Given)
        return Fail(res::Field_Wavelength, "No wavelength is given: Normix needs the wavelength (WAVE) for the layout of this "
                                           "reflection file. Type it in the Wavelength field.");
    // This need does not depend on the data type: a twin law with a UB matrix asks for the
    // wavelength with any reflection file.
    if (d.Twin && d.Twin_Law.UB_Matrix_Given && !d.Wavelength_Given)
        return Fail(res::Field_Wavelength, "No wavelength is given: Normix needs the wavelength (WAVE) for the twin law's UB "
                                           "matrix. Type it in the Wavelength field.");
    return true;
}

// Reads the fields straight into the record and stops at the first one that fails, after marking
// it and showing a box. On false, the fields read before it are already in the record and those
// after it still hold their earlier values, so a caller must not take the record as a whole for
// the form's contents.
bool Check_Main_Dialog()
{
    Red_Input_Type& d = Red_Input();
    kit::WDialogSelect(res::Dialog_Main);
    // Marks from the previous check go first, or a field put right since then would stay coloured.
    for (int f : Checked_Fields) kit::WDialogColour(f, -1, -1);
    for (int n = 1; n <= kit::Grid_Rows(res::Grid_Domains); ++n) kit::WGridColourCell(res::Grid_Domains, 1, n, -1, -1);
    State().Code = Field_Text(res::Field_Code, Code_Length);
    d.Title = Field_Text(res::Field_Title, Title_Length);
    d.Powder_Output = Check_Box(res::Box_Powder);
    // The cell is required: an empty field gives a count of 0 instead of 6 and fails, whereas an
    // empty matrix field passes.
    d.Cell_Given = Exact_Numbers(Field_Text(res::Field_Cell, Number_Field_Length), d.Cell);
    constexpr std::string_view Bad_Cell = "Bad Cell Parameters were introduced!";
    if (!d.Cell_Given) return Fail(res::Field_Cell, Bad_Cell);
    // The three lengths and the three angles have different field formats in the .red file, so
    // each half is tested against its own.
    if (!Fits(res::Field_Cell, Bad_Cell, Length_Field, std::span<const float>(d.Cell).first(3)) ||
        !Fits(res::Field_Cell, Bad_Cell, Angle_Field, std::span<const float>(d.Cell).last(3)))
        return false;
    d.Space_Group = Field_Text(res::Field_Space_Group, Space_Group_Length);
    Real_Field(res::Field_Wavelength, d.Wavelength, d.Wavelength_Given);
    if (d.Wavelength_Given && !Fits(res::Field_Wavelength, "Bad Wavelength!", Wavelength_Field, {&d.Wavelength, 1}))
        return false;
    // An empty wavelength is not a fault at this point; only a number that was read is judged.
    if (const std::string why = d.Wavelength_Given ? bremtok::normix::Wavelength_Fault(d.Wavelength) : std::string();
        !why.empty())
        return Fail(res::Field_Wavelength, "Bad Wavelength!\n" + why);
    d.Reflection_File = Field_Text(res::Field_File, Path_Length);
    int item = 1;
    kit::WDialogGetMenu(res::List_Format, item);
    // Entry 1 of the list becomes data type 0, and the clamp keeps the result within 0 to
    // Max_Data_Type.
    d.Data_Type = std::clamp(item - 1, 0, Max_Data_Type);
    if (!Optional_Matrix(res::Field_Transformation, d.Transformation, d.Transformation_Given,
                         "Incorrect Transformation Matrix!"))
        return false;
    d.Friedel = Check_Box(res::Box_Friedel);
    Real_Field(res::Field_Scale, d.Scale_Factor, d.Scale_Factor_Given);
    const std::string k = Field_Text(res::Field_K_Vector, Number_Field_Length);
    // An empty k-vector is allowed and just clears the flag. The averaging box is read only in the
    // other branch, once the vector has proved good.
    if (k.empty()) {
        d.K_Vector_Given = false;
    } else {
        d.K_Vector_Given = Exact_Numbers(k, d.K_Vector);
        if (!d.K_Vector_Given) return Fail(res::Field_K_Vector, "Incorrect Propagation Vector!");
        if (!Fits(res::Field_K_Vector, "Incorrect Propagation Vector!", Element_Field, d.K_Vector)) return false;
        d.Domain_Average = Check_Box(res::Box_Domains);
    }
    // Without the tick the twin law's values stay in the record, and Twin alone says that they do
    // not count.
    if (!Check_Box(res::Box_Twin)) {
        d.Twin = false;
        return true;
    }
    Twin_Law_Input& t = d.Twin_Law;
    t.Twin_Name = Field_Text(res::Field_Twin_Name, Twin_Name_Length);
    t.Twin_Diffractometer = Field_Text(res::Field_Diffractometer, Diffractometer_Length);
    t.Twin_Space_Group = Field_Text(res::Field_Twin_Space_Group, Twin_Space_Group_Length);
    t.Twin_Space_Group_Given = !t.Twin_Space_Group.empty();
    kit::WDialogGetMenu(res::List_Twin_Type, t.Twin_Type);
    int count = 0;
    kit::WDialogGetInteger(res::Spinner_Domains, count);
    // The count bounds the loop below, which uses it to index Domain_Matrices, so it is clamped
    // before any use.
    t.Domain_Count = std::clamp(count, 0, Max_Domains);
    for (int n = 1; n <= t.Domain_Count; ++n) {
        std::string cell;
        kit::WGridGetCellString(res::Grid_Domains, 1, n, cell);
        // The cut also decides what blank means: a cell with nothing in its first 120 characters
        // is taken as empty.
        cell = cell.substr(0, std::min(cell.size(), Number_Field_Length));
        Matrix& m = t.Domain_Matrices[static_cast<std::size_t>(n - 1)];
        // A blank cell is no error and gives a matrix of zeros for that domain.
        if (text::Is_Blank(cell))
            m = {};
        else if (!Exact_Numbers(cell, m))
            return Fail(res::Grid_Domains, "Bad TWIN Matrix parameters!", n);
        else if (!Fits(res::Grid_Domains, "Bad TWIN Matrix parameters!", Element_Field, m, n))
            return false;
    }
    if (!Optional_Matrix(res::Field_UB_Matrix, t.UB_Matrix, t.UB_Matrix_Given, "Bad UB Matrix parameters!")) return false;
    if (!Optional_Matrix(res::Field_UB_Transformation, t.UB_Transformation, t.UB_Transformation_Given,
                         "Bad UB-Tranf Vector parameters!"))
        return false;
    // Twin is set last, after the domain, UB and transformation matrices have all passed; a
    // failure on the way leaves it as it was.
    d.Twin = true;
    return true;
}

// Joins the fields into one text that can be compared with State().Unedited_Contents. The line end
// after each value keeps neighbours apart: "ab" and "c" differ from "a" and "bc". Nothing is
// checked or written to the record.
std::string Main_Dialog_Contents()
{
    kit::WDialogSelect(res::Dialog_Main);
    std::string all;
    const auto add = [&](std::string_view t) { (all += t) += '\n'; };
    for (const kit::Field_Template& f : res::Dialog_102_Fields) {
        std::string t;
        bool on = false;
        int n = 0;
        switch (f.kind) {
        case kit::Field_Kind::String:
        // Real fields are taken as typed text, so 1.0 changed to 1.00 counts as a difference, and
        // so does text that is no number.
        case kit::Field_Kind::Real: kit::WDialogGetString(f.id, t); add(t); break;
        case kit::Field_Kind::Check_Box: kit::WDialogGetCheckBox(f.id, on); add(on ? "1" : "0"); break;
        case kit::Field_Kind::Menu: kit::WDialogGetMenu(f.id, n); add(std::to_string(n)); break;
        case kit::Field_Kind::Spinner: kit::WDialogGetInteger(f.id, n); add(std::to_string(n)); break;
        case kit::Field_Kind::Grid:
            // Each row adds a line even when its cell is blank, so a changed number of rows
            // changes the text too.
            for (int row = 1; row <= kit::Grid_Rows(f.id); ++row) {
                kit::WGridGetCellString(f.id, 1, row, t);
                add(t);
            }
            break;
        default: break;
        }
    }
    // Errors that these reads may leave must not reach a later test of Info_Error.
    kit::Clear_Error();
    return all;
}

// Keeps the form consistent during editing. The k-vector flag and the domain count go into the
// record at once, because the reactions here depend on them; the other values wait for
// Check_Main_Dialog.
void Handle_Field_Change(int first, int second)
{
    Red_Input_Type& d = Red_Input();
    kit::WDialogSelect(res::Dialog_Main);
    if (first == res::Field_K_Vector) {
        std::array<float, 10> v{};
        // Only the count is noted: the numbers themselves are stored when the form is checked.
        d.K_Vector_Given = Numbers_Of(Field_Text(res::Field_K_Vector, Number_Field_Length), v) == 3;
    }
    // This stands before the test for a move between fields, so such a move enables Save and Run
    // as well.
    Enable_Save_Run();
    // A click names its field as left and entered; a move from one field to another acts on neither.
    if (first != second) return;
    if (first == res::Box_Domains) {
        // Averaging needs a k-vector, so a tick without one is taken back.
        if (Check_Box(res::Box_Domains) && !d.K_Vector_Given) kit::WDialogPutCheckBox(res::Box_Domains, false);
    } else if (first == res::Box_Twin) {
        const bool on = Check_Box(res::Box_Twin);
        Twin_Controls_State(on);
        if (on) Label_Domain_Rows(d.Twin_Law.Domain_Count);
    } else if (first == res::Spinner_Domains) {
        int n = 0;
        kit::WDialogGetInteger(res::Spinner_Domains, n);
        // The record still holds the count from before the click, so comparing n with m tells
        // whether a domain was taken away or added.
        const int m = d.Twin_Law.Domain_Count;
        if (n < m) {
            // From 5 to 4 the grid loses its last row. From 3 to 2 the row stays as a spare one,
            // and row 3 is emptied, disabled and loses its label.
            if (n >= Spare_Rows) {
                kit::WGridRows(res::Grid_Domains, m - 1);
            } else {
                kit::WGridClearCell(res::Grid_Domains, 1, m);
                kit::WGridStateCell(res::Grid_Domains, 1, m, kit::Field_Disabled);
                kit::WGridLabelRow(res::Grid_Domains, m, "");
            }
        } else if (n > m || n != 0) {
            // From 3 to 4 the grid grows by a row; from 1 to 2 the spare row 2 is already there
            // and only needs enabling and its label.
            if (n > Spare_Rows) kit::WGridRows(res::Grid_Domains, n);
            // A grid disabled for a law of no domains takes the first one typed.
            kit::WDialogFieldState(res::Grid_Domains, kit::Field_Enabled);
            kit::WGridStateCell(res::Grid_Domains, 1, n, kit::Field_Enabled);
            kit::WGridLabelRow(res::Grid_Domains, n, Domain_Label(n));
        }
        // The count is stored last, since the steps above need the old one.
        d.Twin_Law.Domain_Count = std::clamp(n, 0, Max_Domains);
    }
}

}  // namespace bremtok::gnormix

// The .red file of gnormix: the title, reflection file and output code by position, then keyword
// lines by their first five characters, values from the columns each key names, the twin-law
// block by its eight-character keys, and the writer's fixed layout, written whole.
#include "tools/gnormix/red_file.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <initializer_list>

#include "halvane/base/fixed_text.h"
#include "halvane/base/format.h"
#include "halvane/base/string_basics.h"
#include "halvane/base/units.h"
#include "halvane/base/whole_file.h"
#include "halvane/fitting/message_boxes.h"
#include "tools/normix/control_file.h"
#include "tools/normix/wavelength.h"

namespace bremtok::gnormix {

namespace {

namespace io = halvane::io;
namespace text = halvane::text;

// Columns count from 1 in the left-adjusted line.
std::string_view From_Column(std::string_view line, std::size_t column)
{
    return column - 1 < line.size() ? line.substr(column - 1) : std::string_view();
}

std::string Cut(std::string_view value, std::size_t length)
{
    return std::string(text::Trimmed(value.substr(0, std::min(value.size(), length))));
}

// Left-adjusted, trailing blanks removed, cut to its length.
std::string Text_Value(std::string_view value, std::size_t length)
{
    return Cut(text::Adjust_Left(value), length);
}

// From the first blank of the line on; a line without a blank gives a blank value.
std::string_view After_First_Blank(std::string_view line)
{
    const std::size_t blank = line.find(' ');
    return blank == std::string_view::npos ? std::string_view() : line.substr(blank);
}

// Free-format numbers: blanks or commas between them, what follows the last one ignored; each
// a finite number.
template <std::size_t N>
bool Read_Numbers(std::string_view values, std::array<float, N>& out)
{
    std::array<float, N> v{};
    std::vector<io::In_Item> items;
    for (float& x : v) items.emplace_back(x);
    if (io::Read_List_Internal(values, std::span<const io::In_Item>(items)) != 0) return false;
    // An infinity or NaN would be written back as a field no reader takes.
    if (!std::all_of(v.begin(), v.end(), [](float x) { return std::isfinite(x); })) return false;
    out = v;
    return true;
}

bool Read_Number(std::string_view values, float& out)
{
    std::array<float, 1> v{};
    if (!Read_Numbers(values, v)) return false;
    out = v[0];
    return true;
}

bool Read_Integer(std::string_view values, int& out)
{
    int v = 0;
    if (io::Read_List_Internal(values, {v}) != 0) return false;
    out = v;
    return true;
}

std::string Item_Error(std::string_view item)
{
    return "Error reading the Input Normix File, item: " + std::string(item);
}

std::string Twin_Error(std::string_view item)
{
    return "Error reading the TWIN law file, item: " + std::string(item);
}

// The twin-law block from lines[next] on, up to TWIN_end or the end; next becomes the line
// after it.
bool Read_Twin_Block(const std::vector<std::string>& lines, std::size_t& next, Twin_Law_Input& law,
                     std::string& message)
{
    law.Domain_Count = 0;
    law.Kept.clear();
    for (; next < lines.size(); ++next) {
        const std::string line(text::Trimmed(text::Adjust_Left(lines[next])));
        if (line.empty() || line[0] == '!' || line[0] == '#') continue;
        const std::string key = text::Pad(line, 8).substr(0, 8);
        // A value ends before its first "!".
        const std::string_view all = From_Column(line, 9);
        const std::string_view value = all.substr(0, std::min(all.size(), all.find('!')));
        if (key == "TWIN_nam") {
            law.Twin_Name = Text_Value(all, Twin_Name_Length);
        } else if (key == "TWIN_typ") {
            int type = 0;
            if (!Read_Integer(value, type)) {
                message = Twin_Error(key);
                return false;
            }
            if (type < 1 || type > 3) {
                message = "Illegal TWIN_typ: It should be 1,2 or 3!";
                return false;
            }
            law.Twin_Type = type;
        } else if (key == "TWIN_trf" || key == "TWIN_ubm") {
            Matrix m{};
            if (!Read_Numbers(value, m)) {
                message = Twin_Error(key);
                return false;
            }
            if (key == "TWIN_trf") {
                law.UB_Transformation = m;
                law.UB_Transformation_Given = true;
            } else {
                law.UB_Matrix = m;
                law.UB_Matrix_Given = true;
            }
        } else if (key == "TWIN_mat") {
            Matrix m{};
            if (!Read_Numbers(value, m)) {
                message = Twin_Error(key);
                return false;
            }
            if (law.Domain_Count >= Max_Domains) {
                message = Twin_Error(key) + ": more than 24 domains";
                return false;
            }
            law.Domain_Matrices[static_cast<std::size_t>(law.Domain_Count++)] = m;
        } else if (key == "TWIN_rot") {
            law.Kept.push_back({law.Domain_Count, line});
        } else if (key == "TWIN_mac") {
            law.Twin_Diffractometer = Text_Value(value, Diffractometer_Length);
        } else if (key == "TWIN_spg") {
            law.Twin_Space_Group = Text_Value(value, Twin_Space_Group_Length);
            law.Twin_Space_Group_Given = true;
        } else if (key == "TWIN_end") {
            ++next;
            return true;
        }
    }
    return true;
}

std::string Matrix_Text(const Matrix& m)
{
    return io::Format("(9(1x,f11.4))", {m[0], m[1], m[2], m[3], m[4], m[5], m[6], m[7], m[8]});
}

// The second and third lines as Normix takes them: from column 7 on, whatever their first word.
std::string Head_Value(std::string_view line)
{
    return Text_Value(From_Column(line, 7), Path_Length);
}

}  // namespace

Red_Input_Type& Red_Input()
{
    static Red_Input_Type data;
    return data;
}

void Clear_Red_Input(Red_Input_Type& data) { data = Red_Input_Type{}; }

bool Read_Red_Lines(const std::vector<std::string>& lines, Red_Input_Type& d, std::string& message)
{
    // Normix reads the title, the reflection file and the output code by position, so the
    // front end does too: a file Normix runs opens here with the same three values.
    if (!lines.empty()) {
        const std::string first(text::Trimmed(text::Adjust_Left(lines[0])));
        d.Title = halvane::strings::U_Case(text::Pad(first, 5).substr(0, 5)) == "TITLE"
                      ? Text_Value(From_Column(first, 6), Title_Length)
                      : Cut(first, Title_Length);
    }
    if (lines.size() > 1) d.Reflection_File = Head_Value(lines[1]);
    if (lines.size() > 2) d.Output_Name = Head_Value(lines[2]);
    // Without an HKL_T line Normix reads format 1: so does the front end, or a save would
    // write 0 and change the job.
    bool data_type_read = false;
    for (std::size_t k = 3; k < lines.size();) {
        // Lines are read whole: a long path stays whole.
        const std::string line(text::Trimmed(text::Adjust_Left(lines[k])));
        ++k;
        if (line.empty() || line[0] == '!') continue;
        const std::string key = halvane::strings::U_Case(text::Pad(line, 5).substr(0, 5));
        const auto bad = [&](std::string_view item) {
            message = Item_Error(item);
            return false;
        };
        if (key == "KVEC ") {
            if (!Read_Numbers(From_Column(line, 6), d.K_Vector)) {
                message = "Error reading the propagation vector!";
                return false;
            }
            d.K_Vector_Given = true;
        } else if (key == "TRANS") {
            if (!Read_Numbers(After_First_Blank(line), d.Transformation)) return bad("TRANS");
            d.Transformation_Given = true;
        } else if (key == "SCALE") {
            if (!Read_Number(From_Column(line, 7), d.Scale_Factor)) return bad("SCALE");
            d.Scale_Factor_Given = true;
        } else if (key == "SPGR ") {
            d.Space_Group = Text_Value(From_Column(line, 6), Space_Group_Length);
        } else if (key == "EPSIL") {
            if (!Read_Number(From_Column(line, 7), d.Epsilon)) return bad("EPSIL");
            d.Epsilon_Given = true;
        } else if (key == "NFRDL") {
            d.Friedel = false;
        } else if (key == "CELL ") {
            if (!Read_Numbers(From_Column(line, 6), d.Cell)) return bad("CELL");
            d.Cell_Given = true;
        } else if (key == "WAVE ") {
            if (!Read_Number(From_Column(line, 6), d.Wavelength)) return bad("WAVE");
            if (const std::string why = bremtok::normix::Wavelength_Fault(d.Wavelength); !why.empty()) {
                message = Item_Error("WAVE") + "\nLine " + std::to_string(k) + ": " + line + ": " + why;
                return false;
            }
            d.Wavelength_Given = true;
        } else if (key == "HKL_T") {
            int type = 0;
            // The dialog's format list has an entry for each of 0 to 9 only.
            if (!Read_Integer(From_Column(line, 6), type) || type < 0 || type > Max_Data_Type) return bad("HKL_T");
            d.Data_Type = type;
            data_type_read = true;
        } else if (key == "WARN ") {
            d.Kept.push_back(line);
        } else if (key == "POWDE") {
            d.Powder_Output = true;
        } else if (key == "TWIN ") {
            if (!Read_Twin_Block(lines, k, d.Twin_Law, message)) return false;
            d.Twin = true;
        } else if (key == "DOMAI") {
            d.Domain_Average = true;
        } else if (key == "STATI") {
            // Normix reads it (it changes the sigmas); the dialog has no field for it.
            d.Kept.push_back(line);
        }
    }
    if (!data_type_read && lines.size() > 2) d.Data_Type = 1;
    return true;
}

bool Read_Red_File(std::string_view file_name, Red_Input_Type& data)
{
    namespace mb = halvane::message_boxes;
    const std::string name(text::Trimmed(file_name));
    std::error_code ec;
    // The box's own text first, then the file and what is wrong with it.
    if (name.empty() || !std::filesystem::exists(name, ec)) {
        mb::Error_Message("Cannot Found the Input Normix File!\n" +
                          io::File_Reading_Problem(name, name.empty() ? "No file was named" : std::optional<std::string_view>()));
        return false;
    }
    int unit = -1;
    halvane::strings::Get_Free_Unit(unit);
    if (unit < 0 || io::Open_Unit(unit, name, {io::Open_Status::Old, io::Open_Action::Read}) != 0) {
        const std::string why = io::File_Reading_Problem(name);
        mb::Error_Message("Open procedure was impossible for the Input Normix File!\n" +
                          (why.empty() ? "The file " + name + " cannot be opened" : why));
        return false;
    }
    std::vector<std::string> lines;
    bool cut = false;
    bremtok::normix::Read_Control_Records(unit, lines, cut);
    io::Close_Unit(unit);
    if (const std::string binary = io::Not_Text_Message(lines, name); !binary.empty()) {
        mb::Error_Message(binary);
        return false;
    }
    // Normix refuses it: a cut line may read as another value.
    if (cut) {
        mb::Error_Message(io::Cut_File_Message(name, lines));
        return false;
    }
    // Normix takes the first three lines by position: a file without them is no job to show.
    if (lines.empty()) {
        mb::Error_Message(io::Nothing_Read_Message(name));
        return false;
    }
    if (lines.size() < 3) {
        mb::Error_Message("The file " + name +
                          " ends before its output code: a Normix input begins with its title, the reflection file "
                          "and the output code");
        return false;
    }
    std::string message;
    if (!Read_Red_Lines(lines, data, message)) {
        mb::Error_Message(message);
        return false;
    }
    // A value Normix refuses (SCALE 2e7, EPSIL 0.6, WARN -1, KVEC 0 0 1e9) would show in the form
    // as a job it runs, or as asterisks: Normix's own reader judges the file, its line named. A
    // twin law's UB matrix without WAVE stays a job to complete: Run says what is missing.
    bremtok::normix::Normix_Settings settings;
    std::string refused;
    if (!bremtok::normix::Read_Control_Lines(lines, settings, refused, name) &&
        refused.rfind(bremtok::normix::Ub_Needs_Wavelength, 0) != 0) {
        mb::Error_Message("Error reading the Input Normix File: Normix refuses it\n" +
                          std::string(text::Trimmed(text::Adjust_Left(std::string_view(refused).substr(refused.rfind(" =>", 0) == 0 ? 3 : 0)))));
        return false;
    }
    return true;
}

std::string Scale_Text(float scale) { return io::Format("(g12.4)", {scale}); }

std::string Too_Wide_Value(std::string_view field, std::span<const float> values)
{
    for (const float v : values) {
        const std::string written = io::Format(field, {v});
        if (written.find('*') == std::string::npos) continue;
        std::array<char, 32> shortest{};
        return std::string(shortest.data(), std::to_chars(shortest.begin(), shortest.end(), v).ptr);
    }
    return "";
}

// The numbers of a line keep a blank between them: one filling its whole field ran into the next
// and the line no longer read. The dialog refuses a value too wide for its field (Too_Wide_Value),
// so no field is written as asterisks.
std::vector<std::string> Red_File_Lines(const Red_Input_Type& d, std::string_view code)
{
    std::vector<std::string> out;
    const auto put = [&](std::string_view key, std::string_view value) { out.push_back(std::string(key) + std::string(value)); };
    put("TITLE ", text::Trimmed(d.Title));
    put("INPFIL ", text::Trimmed(d.Reflection_File));
    put("OUTFIL ", text::Trimmed(code));
    const auto& c = d.Cell;
    if (d.Cell_Given) put("CELL ", io::Format("(3(1x,f11.6),3(1x,f11.4))", {c[0], c[1], c[2], c[3], c[4], c[5]}));
    if (!text::Is_Blank(d.Space_Group)) put("SPGR ", text::Trimmed(d.Space_Group));
    if (d.Wavelength_Given) put("WAVE ", io::Format("(f12.5)", {d.Wavelength}));
    put("HKL_T ", io::Format("(i4)", {d.Data_Type}));
    if (d.Transformation_Given) put("TRANSF ", Matrix_Text(d.Transformation));
    if (!d.Friedel) put("NFRDL ", "");
    if (d.Scale_Factor_Given) put("SCALE ", Scale_Text(d.Scale_Factor));
    if (d.Powder_Output) put("POWDER ", "");
    if (d.Epsilon_Given) put("EPSIL ", io::Format("(f12.4)", {d.Epsilon}));
    const auto& k = d.K_Vector;
    if (d.K_Vector_Given) put("KVEC ", io::Format("(3(1x,f11.4))", {k[0], k[1], k[2]}));
    if (d.Domain_Average) put("DOMAIN ", "");
    for (const std::string& line : d.Kept) out.push_back(line);
    if (d.Twin) {
        const Twin_Law_Input& t = d.Twin_Law;
        put("TWIN ", "");
        put("TWIN_nam ", text::Trimmed(t.Twin_Name));
        // A law read without its type keeps none (0 is no type the reader takes).
        if (t.Twin_Type != 0) put("TWIN_typ ", io::Format("(i4)", {t.Twin_Type}));
        if (t.UB_Transformation_Given) put("TWIN_trf ", Matrix_Text(t.UB_Transformation));
        const auto kept_after = [&](int n) {
            for (const Kept_Line& l : t.Kept)
                if (std::min(l.after_domain, t.Domain_Count) == n) out.push_back(l.text);
        };
        kept_after(0);
        for (int n = 1; n <= t.Domain_Count; ++n) {
            put("TWIN_mat ", Matrix_Text(t.Domain_Matrices[static_cast<std::size_t>(n - 1)]));
            kept_after(n);
        }
        if (t.UB_Matrix_Given) put("TWIN_ubm ", Matrix_Text(t.UB_Matrix));
        put("TWIN_mac ", text::Trimmed(t.Twin_Diffractometer));
        if (t.Twin_Space_Group_Given) put("TWIN_spg ", text::Trimmed(t.Twin_Space_Group));
        put("TWIN_end ", "");
    }
    return out;
}

bool Write_Red_File(std::string_view file_name, std::string_view code, const Red_Input_Type& data)
{
    const std::vector<std::string> lines = Red_File_Lines(data, code);
    if (io::Write_Whole_File(text::Trimmed(file_name), lines, io::Whole_Kind::Users_File) != 0) {
        halvane::message_boxes::Error_Message("Save procedure was impossible for the Input Normix File!\n" +
                                              io::Write_Failure_Message(text::Trimmed(file_name)));
        return false;
    }
    return true;
}

}  // namespace bremtok::gnormix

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
#include "halvane/base/reading.h"
#include "halvane/base/string_basics.h"
#include "halvane/base/units.h"
#include "halvane/base/whole_file.h"
#include "halvane/fitting/message_boxes.h"
#include "tools/normix/control_file.h"
#include "tools/normix/twin_law.h"
#include "tools/normix/wavelength.h"

namespace bremtok::gnormix {

namespace {

namespace io = halvane::io;
namespace text = halvane::text;
namespace reading = halvane::reading;

std::string Cut(std::string_view value, std::size_t length)
{
    return std::string(text::Trimmed(value.substr(0, std::min(value.size(), length))));
}

// Left-adjusted, trailing blanks removed, cut to its length.
std::string Text_Value(std::string_view value, std::size_t length)
{
    return Cut(text::Adjust_Left(value), length);
}

// A keyword line: its first word, the rest after it and the record of that rest.
struct Keyword_Line {
    std::string_view word, rest;
    reading::Record values;
};

Keyword_Line Split_Line(std::string_view file, const std::vector<std::string>& lines, std::size_t k)
{
    Keyword_Line l;
    l.word = reading::First_Word(lines[k]);
    reading::Is_Keyword(lines[k], l.word, &l.rest);
    l.values = {file, static_cast<int>(k) + 1, l.rest};
    return l;
}

// Free-format numbers after the keyword, blanks or commas between them, each within its range;
// what follows the last one is passed over. The box's own words first, then the value and why.
template <std::size_t N>
bool Read_Numbers(const reading::Record& values, std::string_view box, std::string_view name, std::array<float, N>& out,
                  const reading::Range& range, std::string& message, std::string_view comment = "")
{
    std::array<float, N> v{};
    std::vector<reading::Item> items;
    for (float& x : v) items.push_back({x, name, range});
    const std::string refusal = reading::Read_Items(values, items, {.comment = comment});
    if (!refusal.empty()) {
        message = std::string(box) + "\n" + refusal;
        return false;
    }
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
// after it. Its keywords are a line's first word, case kept; a value ends before its first "!".
bool Read_Twin_Block(std::string_view file, const std::vector<std::string>& lines, std::size_t& next, Twin_Law_Input& law,
                     std::string& message)
{
    law.Domain_Count = 0;
    law.Kept.clear();
    for (; next < lines.size(); ++next) {
        const Keyword_Line l = Split_Line(file, lines, next);
        const std::string_view key = l.word;
        if (key.empty() || key[0] == '!' || key[0] == '#') continue;
        const std::string_view value = l.rest.substr(0, std::min(l.rest.size(), l.rest.find('!')));
        const auto matrix = [&](Matrix& m) {
            return Read_Numbers(l.values, Twin_Error(key), "element", m, bremtok::normix::Twin_Element_Range, message, "!");
        };
        if (key == "TWIN_nam") {
            law.Twin_Name = Text_Value(l.rest, Twin_Name_Length);
        } else if (key == "TWIN_typ") {
            int type = 0;
            if (const std::string refusal = reading::Read_Items(l.values, {{type, "twin-law type"}}, {.comment = "!"});
                !refusal.empty()) {
                message = Twin_Error(key) + "\n" + refusal;
                return false;
            }
            if (type < 1 || type > 3) {
                message = "Illegal TWIN_typ: It should be 1,2 or 3!\n" +
                          reading::Refusal(l.values, 1, "twin-law type", reading::First_Word(value), "is not 1, 2 or 3");
                return false;
            }
            law.Twin_Type = type;
        } else if (key == "TWIN_trf" || key == "TWIN_ubm") {
            Matrix m{};
            if (!matrix(m)) return false;
            if (key == "TWIN_trf") {
                law.UB_Transformation = m;
                law.UB_Transformation_Given = true;
            } else {
                law.UB_Matrix = m;
                law.UB_Matrix_Given = true;
            }
        } else if (key == "TWIN_mat") {
            Matrix m{};
            if (!matrix(m)) return false;
            if (law.Domain_Count >= Max_Domains) {
                message = Twin_Error(key) + ": more than 24 domains\n" + reading::Where(file, l.values.line);
                return false;
            }
            law.Domain_Matrices[static_cast<std::size_t>(law.Domain_Count++)] = m;
        } else if (key == "TWIN_rot") {
            law.Kept.push_back({law.Domain_Count, std::string(text::Trimmed(text::Adjust_Left(lines[next])))});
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

// The second and third lines as Normix takes them: from column 7 on, whatever their first word,
// whole.
std::string Head_Value(std::string_view line)
{
    return line.size() > 6 ? std::string(text::Trimmed(text::Adjust_Left(line.substr(6)))) : std::string();
}

}  // namespace

Red_Input_Type& Red_Input()
{
    static Red_Input_Type data;
    return data;
}

void Clear_Red_Input(Red_Input_Type& data) { data = Red_Input_Type{}; }

bool Read_Red_Lines(const std::vector<std::string>& lines, Red_Input_Type& d, std::string& message, std::string_view file)
{
    namespace nx = bremtok::normix;
    // Normix reads the title, the reflection file and the output code by position, so the
    // front end does too: a file Normix runs opens here with the same three values.
    if (!lines.empty()) {
        std::string_view rest;
        d.Title = nx::Is_Control_Keyword(reading::First_Word(lines[0]), "TITLE") && reading::Is_Keyword(lines[0], reading::First_Word(lines[0]), &rest)
                      ? Text_Value(rest, Title_Length)
                      : Text_Value(lines[0], Title_Length);
    }
    if (lines.size() > 1) d.Reflection_File = Head_Value(lines[1]);
    if (lines.size() > 2) d.Output_Name = Head_Value(lines[2]);
    // Without an HKL_T line Normix reads format 1: so does the front end, or a save would
    // write 0 and change the job.
    bool data_type_read = false;
    for (std::size_t k = 3; k < lines.size();) {
        const Keyword_Line l = Split_Line(file, lines, k);
        ++k;
        if (l.word.empty() || l.word[0] == '!') continue;
        const auto is = [&](std::string_view key) { return nx::Is_Control_Keyword(l.word, key); };
        const auto one = [&](std::string_view item, std::string_view name, float& to, const reading::Range& range) {
            std::array<float, 1> v{};
            if (!Read_Numbers(l.values, Item_Error(item), name, v, range, message)) return false;
            to = v[0];
            return true;
        };
        if (is("KVEC")) {
            if (!Read_Numbers(l.values, "Error reading the propagation vector!", "component", d.K_Vector, nx::Element_Range, message)) return false;
            d.K_Vector_Given = true;
        } else if (is("TRANS")) {
            if (!Read_Numbers(l.values, Item_Error("TRANS"), "element", d.Transformation, nx::Element_Range, message)) return false;
            d.Transformation_Given = true;
        } else if (is("SCALE")) {
            if (!one("SCALE", "scale factor", d.Scale_Factor, nx::Scale_Range)) return false;
            d.Scale_Factor_Given = true;
        } else if (is("SPGR")) {
            d.Space_Group = Text_Value(l.rest, Space_Group_Length);
        } else if (is("EPSIL")) {
            if (!one("EPSIL", "epsilon", d.Epsilon, nx::Epsilon_Range)) return false;
            d.Epsilon_Given = true;
        } else if (is("NFRDL")) {
            d.Friedel = false;
        } else if (is("CELL")) {
            std::array<float, 6> c{};
            const reading::Range &length = nx::Cell_Length_Range, &angle = nx::Cell_Angle_Range;
            if (const std::string refusal = reading::Read_Items(l.values, {{c[0], "a", length}, {c[1], "b", length}, {c[2], "c", length},
                                                                           {c[3], "alpha", angle}, {c[4], "beta", angle}, {c[5], "gamma", angle}});
                !refusal.empty()) {
                message = Item_Error("CELL") + "\n" + refusal;
                return false;
            }
            d.Cell = c;
            d.Cell_Given = true;
        } else if (is("WAVE")) {
            if (!one("WAVE", "wavelength", d.Wavelength, nx::Wavelength_Range)) return false;
            d.Wavelength_Given = true;
        } else if (is("HKL_T")) {
            // The dialog's format list has an entry for each of 0 to 9 only.
            if (const std::string refusal = reading::Read_Items(l.values, {{d.Data_Type, "layout of the reflection file", nx::Layout_Range}});
                !refusal.empty()) {
                message = Item_Error("HKL_T") + "\n" + refusal;
                return false;
            }
            data_type_read = true;
        } else if (is("WARN")) {
            // Kept as written, since the dialog has no field for it, but a value Normix would take.
            float warn = 0;
            if (!one("WARN", "warning fraction", warn, nx::Warning_Range)) return false;
            d.Kept.push_back(std::string(text::Trimmed(text::Adjust_Left(lines[k - 1]))));
        } else if (is("POWDE")) {
            d.Powder_Output = true;
        } else if (is("TWIN")) {
            if (!Read_Twin_Block(file, lines, k, d.Twin_Law, message)) return false;
            d.Twin = true;
        } else if (is("DOMAI")) {
            d.Domain_Average = true;
        } else if (is("STATI")) {
            // Normix reads it (it changes the sigmas); the dialog has no field for it.
            d.Kept.push_back(std::string(text::Trimmed(text::Adjust_Left(lines[k - 1]))));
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
    reading::Text_File file;
    if (const std::string refusal = reading::Read_Text_File(name, file); !refusal.empty()) {
        mb::Error_Message("Open procedure was impossible for the Input Normix File!\n" + refusal);
        return false;
    }
    // A refusal of a file whose last line has no line end says that the file may have been cut there.
    const auto refuse = [&](const std::string& message) {
        const std::string cut = reading::Cut_Note(file);
        mb::Error_Message(cut.empty() ? message : message + "\n" + cut);
        return false;
    };
    // Normix takes the first three lines by position: a file without them is no job to show.
    if (file.lines.empty()) return refuse(io::Nothing_Read_Message(name));
    if (file.lines.size() < 3)
        return refuse("The file " + name +
                      " ends before its output code: a Normix input begins with its title, the reflection file "
                      "and the output code");
    std::string message;
    if (!Read_Red_Lines(file.lines, data, message, name)) return refuse(message);
    // A value Normix refuses (SCALE 2e7, EPSIL 0.6, WARN -1, KVEC 0 0 1e9) would show in the form
    // as a job it runs, or as asterisks: Normix's own reader judges the file, its line named. A
    // twin law's UB matrix without WAVE stays a job to complete: Run says what is missing.
    bremtok::normix::Normix_Settings settings;
    std::string refused;
    if (!bremtok::normix::Read_Control_Lines(file.lines, settings, refused, name) &&
        refused.rfind(bremtok::normix::Ub_Needs_Wavelength, 0) != 0)
        return refuse("Error reading the Input Normix File: Normix refuses it\n" +
                      std::string(text::Trimmed(text::Adjust_Left(std::string_view(refused).substr(refused.rfind(" =>", 0) == 0 ? 3 : 0)))));
    // Every value read whole: a last line without its line end is taken as written, and said so.
    if (file.unended && !text::Is_Blank(file.lines.back()))
        mb::Warning_Message(reading::Unended_Line_Warning(name, static_cast<int>(file.lines.size())));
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

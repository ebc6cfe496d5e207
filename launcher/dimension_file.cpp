// The launcher's dimension-file editor.
#include "launcher/dimension_file.h"

#include <limits>

#include "halvane/base/fixed_text.h"
#include "halvane/base/format.h"
#include "halvane/base/whole_file.h"
#include "halvane/fitting/message_boxes.h"
#include "kit/kit.h"
#include "launcher/records.h"
#include "launcher/runner.h"
#include "resources/tvk/dialogs.h"

namespace bremtok::launcher {

namespace text = halvane::text;
namespace io = halvane::io;
namespace res = resources::tvk;

namespace {

constexpr std::size_t Integer_Width = 7;
constexpr std::size_t Shorten_Width = 7;  // f6.3 and a blank

// The first line from the fifth on that holds "shorten"; its index, or npos.
std::size_t Shorten_Line(std::span<const std::string> lines)
{
    for (std::size_t k = 4; k < lines.size(); ++k)
        if (lines[k].find(engine::Shorten_Key) != std::string::npos) return k;
    return std::string::npos;
}

std::string Line_Name(std::size_t k) { return "line " + std::to_string(k + 1) + " of the dimension file"; }

}  // namespace

std::vector<std::string> Dimension_Template()
{
    // Each comment's "!" in column 23, as the file has always been laid out.
    auto line = [](std::string_view key, std::string value_part, std::string_view comment) {
        std::string l = std::string(key) + std::string(10 - key.size(), ' ') + value_part;
        return l + std::string(22 - l.size(), ' ') + "! " + std::string(comment);
    };
    std::vector<std::string> lines;
    for (const engine::Dimension_Line& d : engine::Dimension_Lines)
        lines.push_back(line(d.key, "= " + io::Format("(i5)", {d.standard}), d.comment));
    lines.push_back(line(engine::Shorten_Key, "=  " + std::string(engine::Standard_Shorten), engine::Shorten_Comment));
    return lines;
}

std::vector<std::string> Read_Dimension_Lines(const std::string& file)
{
    std::vector<std::string> lines = Read_Records(file);
    if (lines.size() < 4) return Dimension_Template();
    return lines;
}

Dimension_Values Dimension_Values_Of(std::span<const std::string> lines)
{
    Dimension_Values v;
    if (lines.size() < 4) return v;
    int* fields[] = {&v.points, &v.reflections, &v.parameters, &v.overlaps};
    for (std::size_t k = 0; k < 4; ++k) {
        const std::string& line = lines[k];
        const std::size_t equal = line.find('=');
        if (equal == std::string::npos) continue;
        const std::size_t bang = line.find('!', equal);
        int value = 0;
        if (io::Read_List_Internal(line.substr(equal + 1, bang == std::string::npos ? std::string::npos : bang - equal - 1),
                                   {value}) == 0)
            *fields[k] = value;
    }
    if (const std::size_t k = Shorten_Line(lines); k != std::string::npos) {
        const std::size_t equal = lines[k].find('=');
        double value = 0;
        if (equal != std::string::npos && io::Read_List_Internal(lines[k].substr(equal + 1), {value}) == 0) {
            v.shorten = value;
            // The number as written: the first word after "=" (the list read stops at a blank,
            // a comma or a slash).
            const std::string after = text::Adjust_Left(lines[k].substr(equal + 1));
            v.shorten_text = after.substr(0, after.find_first_of(" ,/!\t"));
        }
    }
    return v;
}

std::optional<std::string> Rewrite_Dimension_Lines(std::vector<std::string>& lines, const Dimension_Values& values,
                                                   const Dimension_Values& shown)
{
    std::vector<std::string> out = lines;
    const int numbers[] = {values.points, values.reflections, values.parameters, values.overlaps};
    const int were[] = {shown.points, shown.reflections, shown.parameters, shown.overlaps};
    for (std::size_t k = 0; k < 4 && k < out.size(); ++k) {
        if (numbers[k] == were[k]) continue;
        std::string& line = out[k];
        const std::size_t equal = line.find('=');
        const std::size_t bang = equal == std::string::npos ? std::string::npos : line.find('!', equal);
        if (bang == std::string::npos) return Line_Name(k) + " has no \"=\" followed by \"!\"";
        if (bang < equal + 2 + Integer_Width) return Line_Name(k) + " has no room for 7 digits between \"=\" and \"!\"";
        const std::string number = io::Format("(i7)", {numbers[k]});
        if (number.find('*') != std::string::npos) return "The value " + std::to_string(numbers[k]) + " is too wide for " + Line_Name(k);
        // The whole span: an old digit just before "!" would otherwise join the new number.
        line.replace(equal + 1, bang - equal - 1, std::string(bang - equal - 1, ' '));
        line.replace(equal + 1, Integer_Width, number);
    }
    if (const std::size_t k = Shorten_Line(out); k != std::string::npos && values.shorten != shown.shorten) {
        std::string& line = out[k];
        const std::size_t equal = line.find('=');
        if (equal == std::string::npos) return Line_Name(k) + " has no \"=\"";
        const std::size_t from = equal + 2;
        if (line.find('!', equal) < from + Shorten_Width) return Line_Name(k) + " has no room for the fraction before its \"!\"";
        const std::string fraction = io::Format("(f6.3)", {values.shorten});
        if (fraction.find('*') != std::string::npos) return "The fraction is too wide for " + Line_Name(k);
        if (line.size() < from + Shorten_Width) line.resize(from + Shorten_Width, ' ');
        line.replace(from, Shorten_Width, fraction + " ");
    }
    for (std::string& line : out) line.resize(text::Len_Trim(line));
    lines = std::move(out);
    return std::nullopt;
}

Dimension_Values Open_Dimensions_Dialog(const Launcher_State& state)
{
    const Dimension_Values v = Dimension_Values_Of(Read_Dimension_Lines(state.Dim_File));
    kit::WDialogLoad(res::Dialog_Dimensions);
    // The spin fields have no limits of their own: the whole integer range.
    for (int field : {res::Dim_Points, res::Dim_Reflections, res::Dim_Parameters, res::Dim_Overlaps})
        kit::WDialogRangeInteger(field, std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
    kit::WDialogPutInteger(res::Dim_Points, v.points);
    kit::WDialogPutInteger(res::Dim_Reflections, v.reflections);
    kit::WDialogPutInteger(res::Dim_Parameters, v.parameters);
    kit::WDialogPutInteger(res::Dim_Overlaps, v.overlaps);
    kit::WDialogPutString(res::Dim_Shorten, v.shorten_text);
    kit::WDialogShow(-1, -1, 0, kit::Semi_Modeless);
    return v;
}

void Serve_Dimensions_Dialog(const Launcher_State& state, const Dimension_Values& shown)
{
    for (;;) {
        const int button = Next_Dialog_Button(res::Dialog_Dimensions);
        if (button == 2) break;
        if (button != 1) continue;
        Dimension_Values v;
        kit::WDialogSelect(res::Dialog_Dimensions);
        kit::WDialogGetInteger(res::Dim_Points, v.points);
        kit::WDialogGetInteger(res::Dim_Reflections, v.reflections);
        kit::WDialogGetInteger(res::Dim_Parameters, v.parameters);
        kit::WDialogGetInteger(res::Dim_Overlaps, v.overlaps);
        kit::WDialogGetReal(res::Dim_Shorten, v.shorten);
        if (v.points == shown.points && v.reflections == shown.reflections && v.parameters == shown.parameters &&
            v.overlaps == shown.overlaps && v.shorten == shown.shorten)
            break;  // nothing changed: nothing is written
        // Read again: the file may have changed since the dialog opened.
        std::vector<std::string> lines = Read_Dimension_Lines(state.Dim_File);
        if (const std::optional<std::string> refused = Rewrite_Dimension_Lines(lines, v, shown)) {
            halvane::message_boxes::Error_Message(*refused + " (" + state.Dim_File + ")");
            continue;
        }
        if (io::Write_Whole_File(state.Dim_File, lines, io::Whole_Kind::Users_File) != 0) {
            halvane::message_boxes::Error_Message("The dimension file " + state.Dim_File + " could not be written");
            continue;
        }
        break;
    }
    kit::WDialogUnload(res::Dialog_Dimensions);
}

void Edit_Dimensions(const Launcher_State& state)
{
    const Dimension_Values shown = Open_Dimensions_Dialog(state);
    Serve_Dimensions_Dialog(state, shown);
}

}  // namespace bremtok::launcher

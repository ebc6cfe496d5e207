// The launcher's dimension-file editor.
#include "launcher/dimension_file.h"

#include <limits>

#include "halvane/base/fixed_text.h"
#include "halvane/base/format.h"
#include "halvane/base/reading.h"
#include "halvane/base/units.h"
#include "halvane/base/whole_file.h"
#include "halvane/fitting/message_boxes.h"
#include "kit/kit.h"
#include "launcher/runner.h"
#include "resources/tvk/dialogs.h"

namespace bremtok::launcher {

namespace text = halvane::text;
namespace io = halvane::io;
namespace reading = halvane::reading;
namespace res = resources::tvk;

namespace {

// Places a size is written in, matching the (i7) format in Rewrite_Dimension_Lines; change both
// together.
constexpr std::size_t Integer_Width = 7;
constexpr std::size_t Shorten_Width = 7;  // f6.3 and a blank

// The first line from the fifth on that holds "shorten"; its index, or npos.
std::size_t Shorten_Line(std::span<const std::string> lines)
{
    // The search starts behind the four size lines, so the word in one of their comments does not
    // count. It may stand anywhere in a later line, and the first such line wins.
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
        // The key may have at most 10 characters and, with its value part, the line at most 22
        // before the comment; beyond that the unsigned subtraction would wrap round to a huge
        // count. "=" lands at index 10 and "!" at index 22.
        std::string l = std::string(key) + std::string(10 - key.size(), ' ') + value_part;
        return l + std::string(22 - l.size(), ' ') + "! " + std::string(comment);
    };
    std::vector<std::string> lines;
    for (const engine::Dimension_Line& d : engine::Dimension_Lines)
        lines.push_back(line(d.key, "= " + io::Format("(i5)", {d.standard}), d.comment));
    // Two blanks after "=" put the first digit at index 13, where Rewrite_Dimension_Lines also
    // puts it: (f6.3) turns 0.5 into " 0.500", written from index 12.
    lines.push_back(line(engine::Shorten_Key, "=  " + std::string(engine::Standard_Shorten), engine::Shorten_Comment));
    return lines;
}

// The result has at least the four size lines, whatever the state of the file, because each
// fallback is the full template. notes may be null, as when the lines are read again for saving.
std::vector<std::string> Read_Dimension_Lines(const std::string& file, std::vector<std::string>* notes)
{
    const auto note = [notes](std::string text) {
        if (notes) notes->push_back(std::move(text));
    };
    // No file: brk2k's values, nothing to tell.
    if (!io::File_Reading_Problem(file).empty()) return Dimension_Template();
    reading::Text_File text;
    if (const std::string refusal = reading::Read_Text_File(file, text); !refusal.empty()) {
        note(refusal + ": brk2k's values are shown");
        return Dimension_Template();
    }
    const std::string cut = reading::Cut_Note(text);
    // One missing size line is enough to drop the file's lines altogether: the template replaces
    // them, and a later save builds on the template.
    if (text.lines.size() < engine::Dimension_Lines.size()) {
        note(text.name + " holds " + std::to_string(text.lines.size()) + " of the 4 lines of brk2k's sizes: brk2k's values are shown" +
             (cut.empty() ? "" : "\n" + cut));
        return Dimension_Template();
    }
    // An unended last line is reported, but the lines are kept and used.
    if (text.unended) note(reading::Unended_Line_Warning(text.name, static_cast<int>(text.lines.size())));
    return text.lines;
}

// The size lines are taken by position, not by key: the first is points, then reflections,
// parameters and overlaps. With fewer than four lines the defaults come back without a note.
Dimension_Values Dimension_Values_Of(std::span<const std::string> lines, std::string_view file)
{
    Dimension_Values v;
    if (lines.size() < engine::Dimension_Lines.size()) return v;
    // A value that does not read keeps brk2k's, and says so.
    const auto kept = [&v](const std::string& why, std::string_view standard) {
        v.notes.push_back(why + ": brk2k's " + std::string(standard) + " is shown in its place");
    };
    // The order has to match engine::Dimension_Lines and the two arrays in
    // Rewrite_Dimension_Lines, or values would land in the wrong lines.
    int* fields[] = {&v.points, &v.reflections, &v.parameters, &v.overlaps};
    for (std::size_t k = 0; k < engine::Dimension_Lines.size(); ++k) {
        const std::string& line = lines[k];
        const std::string standard = std::to_string(engine::Dimension_Lines[k].standard);
        const reading::Record r{file, static_cast<int>(k) + 1, line};
        const std::size_t equal = line.find('=');
        if (equal == std::string::npos) {
            kept(reading::Where(file, r.line) + ": \"" + std::string(text::Trimmed(line)) + "\" has no \"=\" before its value", standard);
            continue;
        }
        // The value stands between the "=" and the comment's "!": one whole number, nothing more.
        const std::size_t bang = line.find('!', equal);
        // From "=  12000    ! text" this leaves "  12000    ". Without a "!" the rest of the line
        // is taken.
        const std::string span = line.substr(equal + 1, bang == std::string::npos ? std::string::npos : bang - equal - 1);
        int value = 0;
        // The number is read into a local and copied to its field only on success, so a refused
        // line leaves the default in place. Zero and negative values are refused.
        if (const std::string why = reading::Read_Items({file, r.line, span}, {{value, engine::Dimension_Lines[k].key, {1, reading::Default_Bound, "above 0"}}},
                                                        {}, true);
            !why.empty()) {
            kept(why, standard);
            continue;
        }
        *fields[k] = value;
    }
    // Without such a line the default fraction stays and no note is made.
    if (const std::size_t k = Shorten_Line(lines); k != std::string::npos) {
        const std::size_t equal = lines[k].find('=');
        if (equal == std::string::npos) {
            kept(reading::Where(file, static_cast<int>(k) + 1) + ": \"" + std::string(text::Trimmed(lines[k])) + "\" has no \"=\" before its value",
                 std::string(engine::Standard_Shorten));
        } else {
            double value = 0;
            std::string written;
            // Here the reader itself stops at the "!". The lower bound is the smallest normal
            // single-precision number, so zero, negative values and anything tinier are refused.
            const std::string why = reading::Read_Items({file, static_cast<int>(k) + 1, lines[k].substr(equal + 1)},
                                                        {{value, engine::Shorten_Key, {0x1p-126, 1.0, "above 0, at most 1"}}},
                                                        {.comment = "!"}, true);
            if (!why.empty()) {
                kept(why, std::string(engine::Standard_Shorten));
            } else {
                // Number and text are kept as a pair: the dialog shows the text, and the number is
                // what a later change is measured against. A reformatted text could read back as
                // another number and look like an edit.
                v.shorten = value;
                // The number as written.
                v.shorten_text = reading::Words(lines[k].substr(equal + 1), {.comment = "!"})[0].text;
            }
        }
    }
    return v;
}

// Changes are measured against shown, the values the dialog opened with, not against lines. A
// value the user left alone therefore keeps whatever the file holds by now.
std::optional<std::string> Rewrite_Dimension_Lines(std::vector<std::string>& lines, const Dimension_Values& values,
                                                   const Dimension_Values& shown)
{
    // The work is done on a copy, and lines is replaced at the very end, so a refusal halfway
    // leaves the caller's lines untouched.
    std::vector<std::string> out = lines;
    const int numbers[] = {values.points, values.reflections, values.parameters, values.overlaps};
    const int were[] = {shown.points, shown.reflections, shown.parameters, shown.overlaps};
    for (std::size_t k = 0; k < 4 && k < out.size(); ++k) {
        if (numbers[k] == were[k]) continue;
        std::string& line = out[k];
        const std::size_t equal = line.find('=');
        // "!" is sought behind the "=", so one test of bang covers both a missing "=" and a
        // missing "!".
        const std::size_t bang = equal == std::string::npos ? std::string::npos : line.find('!', equal);
        if (bang == std::string::npos) return Line_Name(k) + " has no \"=\" followed by \"!\"";
        // At least 8 characters must lie between the two signs: 7 for the number and a blank
        // before "!". With "=" at index 10, "!" may stand at 19 or later; the template has it at
        // 22.
        if (bang < equal + 2 + Integer_Width) return Line_Name(k) + " has no room for 7 digits between \"=\" and \"!\"";
        const std::string number = io::Format("(i7)", {numbers[k]});
        // The format fills the field with asterisks when a number does not fit: 9999999 is the
        // largest that does, 10000000 is refused.
        if (number.find('*') != std::string::npos) return "The value " + std::to_string(numbers[k]) + " is too wide for " + Line_Name(k);
        // The writer writes what the readers take: a size of 1 or more.
        if (numbers[k] < 1) return "The value " + std::to_string(numbers[k]) + " of " + Line_Name(k) + " is not above 0";
        // The whole span: an old digit just before "!" would otherwise join the new number.
        line.replace(equal + 1, bang - equal - 1, std::string(bang - equal - 1, ' '));
        // Blanks and number replace characters one for one, so "!" keeps its column.
        line.replace(equal + 1, Integer_Width, number);
    }
    if (const std::size_t k = Shorten_Line(out); k != std::string::npos && values.shorten != shown.shorten) {
        std::string& line = out[k];
        const std::size_t equal = line.find('=');
        if (equal == std::string::npos) return Line_Name(k) + " has no \"=\"";
        const std::size_t from = equal + 2;
        // A line without "!" passes, since find then gives npos, the largest value; it is
        // lengthened below if it is too short. With "=" at index 10, a "!" must stand at 19 or
        // later.
        if (line.find('!', equal) < from + Shorten_Width) return Line_Name(k) + " has no room for the fraction before its \"!\"";
        const std::string fraction = io::Format("(f6.3)", {values.shorten});
        if (fraction.find('*') != std::string::npos) return "The fraction is too wide for " + Line_Name(k);
        // Written as a negation so that a NaN, which fails every comparison, is refused too.
        if (!(values.shorten > 0.0 && values.shorten <= 1.0)) return "The fraction " + fraction + " of " + Line_Name(k) + " is not above 0, at most 1";
        if (line.size() < from + Shorten_Width) line.resize(from + Shorten_Width, ' ');
        // The six characters of the fraction and one blank fill exactly Shorten_Width, so the rest
        // of the line does not shift.
        line.replace(from, Shorten_Width, fraction + " ");
    }
    // This trims trailing blanks from all lines, including those whose values did not change.
    for (std::string& line : out) line.resize(text::Len_Trim(line));
    lines = std::move(out);
    return std::nullopt;
}

Dimension_Values Read_Dimension_File(const std::string& file)
{
    std::vector<std::string> notes;
    Dimension_Values v = Dimension_Values_Of(Read_Dimension_Lines(file, &notes), file);
    // Notes on the file as a whole go ahead of those on single values.
    v.notes.insert(v.notes.begin(), notes.begin(), notes.end());
    return v;
}

// The notes are joined by line breaks; an empty result means there is nothing to tell, and
// Open_Dimensions_Dialog then shows no box.
std::string Dimension_Notes(const Dimension_Values& v)
{
    std::string said;
    for (const std::string& n : v.notes) said += (said.empty() ? "" : "\n") + n;
    return said;
}

Dimension_Values Open_Dimensions_Dialog(const Launcher_State& state)
{
    // These values are also the return value: Serve_Dimensions_Dialog needs them as its baseline,
    // and it is the one that unloads the dialog again.
    const Dimension_Values v = Read_Dimension_File(state.Dim_File);
    if (const std::string said = Dimension_Notes(v); !said.empty()) halvane::message_boxes::Warning_Message(said);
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
        // Button 1 saves and button 2 leaves without writing; anything else just waits for the
        // next one.
        if (button != 1) continue;
        Dimension_Values v;
        // The calls below name a field but no dialog, so the right dialog has to be selected
        // first.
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
        // Only values that differ from shown go into the lines just read. On a refusal the dialog
        // stays open for a correction, and the next try starts from a new reading of the file.
        if (const std::optional<std::string> refused = Rewrite_Dimension_Lines(lines, v, shown)) {
            halvane::message_boxes::Error_Message(*refused + " (" + state.Dim_File + ")");
            continue;
        }
        // A failed write also keeps the dialog open, so the entries are not lost.
        if (io::Write_Whole_File(state.Dim_File, lines, io::Whole_Kind::Users_File) != 0) {
            halvane::message_boxes::Error_Message("The dimension file " + state.Dim_File + " could not be written");
            continue;
        }
        break;
    }
    // Leaving, saving and finding nothing changed all end the loop by break, so the dialog is
    // unloaded once in each case.
    kit::WDialogUnload(res::Dialog_Dimensions);
}

void Edit_Dimensions(const Launcher_State& state)
{
    const Dimension_Values shown = Open_Dimensions_Dialog(state);
    Serve_Dimensions_Dialog(state, shown);
}

}  // namespace bremtok::launcher

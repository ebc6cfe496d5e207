// The window program's start-up before its window opens.
#include "refinement/gui/start_up.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "halvane/base/fixed_text.h"
#include "halvane/base/format.h"
#include "halvane/base/reading.h"
#include "kit/kit.h"
#include "refinement/engine/job/job_model.h"
#include "refinement/engine/output/whole_file.h"

namespace bremtok::gui {

namespace io = halvane::io;
namespace reading = halvane::reading;
namespace text = halvane::text;

GUI_State& GUI()
{
    static GUI_State state;
    return state;
}

void Set_System(GUI_State& state, int os_code, char separator)
{
    state.os_tag = os_code == kit::Os_Windows ? "WIND" : "UNIX";
    state.os_flavour = os_code == kit::Os_Windows ? "WIN" : os_code == kit::Os_Linux ? "LIN" : "MAC";
    state.separator = separator;
}

std::string With_Separator(std::string_view directory, char separator)
{
    std::string d(text::Trimmed(directory));
    if (!d.empty() && d.back() != separator) d += separator;
    return d;
}

void Set_Suite_Files(GUI_State& state, std::string_view variable_value)
{
    state.suite_directory = With_Separator(variable_value, state.separator);
    // The last job goes where Pendrake reads it: bremtok.dir in the settings directory, beside
    // tvk.set (the suite directory on Windows, HOME's .bks elsewhere; none without HOME).
    const bool windows = state.os_tag == "WIND";
    state.last_directory_file.clear();
    if (windows || !state.suite_directory.empty())
        state.last_directory_file = state.suite_directory + (windows ? "" : std::string(".bks") + state.separator) +
                                    "bremtok.dir";
    state.dimension_file = state.suite_directory + "bremtok.dim";
}

float Shorten_From(const reading::Text_File& file, float current, std::string* note)
{
    for (std::size_t n = 0; n < file.lines.size(); ++n) {
        const std::string& line = file.lines[n];
        if (line.find("shorten") == std::string::npos) continue;
        const std::size_t eq = line.find('=');
        if (eq == std::string::npos) return current;
        // A share of the screen: above 0, at most the whole of it; a value that is none keeps
        // the default, and says so.
        float value = Default_Shorten;
        const std::string why = reading::Read_Items({file.name, static_cast<int>(n) + 1, std::string_view(line).substr(eq + 1)},
                                                    {{value, "shorten", {0x1p-126, 1.0, "above 0, at most 1"}}}, {.comment = "!"});
        if (why.empty()) return value;
        if (note) *note = " => " + why + ": the window takes " + io::Format("(f4.2)", {Default_Shorten}) + " of the screen";
        return Default_Shorten;
    }
    return current;
}

float Read_Shorten(const std::string& dimension_file, float current, std::string* note)
{
    std::error_code ec;
    if (!std::filesystem::is_regular_file(dimension_file, ec)) return current;
    reading::Text_File file;
    if (const std::string refusal = reading::Read_Text_File(dimension_file, file); !refusal.empty()) {
        if (note) *note = " => " + refusal + ": the window takes " + io::Format("(f4.2)", {Default_Shorten}) + " of the screen";
        return Default_Shorten;
    }
    const float shorten = Shorten_From(file, current, note);
    // A whole file without its last line end is read; the pane says where a cut would fall.
    if (file.unended && note && note->empty()) *note = " => " + reading::Unended_Line_Warning(file.name, static_cast<int>(file.lines.size()));
    return shorten;
}

int Window_Side(int screen_pixels, float shorten)
{
    const double side = std::round(static_cast<double>(screen_pixels) * static_cast<double>(shorten));
    if (!(side >= 1.0)) return 1;
    // A share above the whole screen (or not a number) cannot be shown: the screen.
    return side > screen_pixels ? std::max(screen_pixels, 1) : static_cast<int>(side);
}

void Set_Working_Directory(GUI_State& state, bool have_arguments, const std::string& current_directory)
{
    const std::string& file = state.last_directory_file;
    std::error_code made;
    if (const std::filesystem::path folder = std::filesystem::path(file).parent_path(); !folder.empty())
        std::filesystem::create_directories(folder, made);
    // The folder the user started in, with or without words: a series typed in the dialog names
    // the files there. The last job's file is only kept up for the plotter.
    state.working_directory = With_Separator(current_directory, state.separator);
    std::error_code ec;
    if (have_arguments || file.empty() || !std::filesystem::exists(file, ec)) {
        state.last_directory_kept = engine::Write_Whole_File(file, std::vector<std::string>{});
        return;
    }
    state.last_directory_kept = static_cast<bool>(std::ifstream(file));
}

bool Write_Last_Directory(const GUI_State& state, std::string_view code)
{
    const std::vector<std::string> lines = {std::string(text::Trimmed(state.working_directory)),
                                            std::string(text::Trimmed(code))};
    return engine::Write_Whole_File(state.last_directory_file, lines);
}

void Keep_Last_Directory(const GUI_State& state)
{
    if (state.last_directory_kept)
        Write_Last_Directory(state, std::string(engine::Job().Patterns.Data_File_Name(0).trimmed()));
}

void Start_Up(GUI_State& state)
{
    state.message_unit = Pane_Unit;
    state.command_line_text.clear();
    state.shorten = Default_Shorten;
    Set_System(state, kit::Info_Op_System(), kit::Path_Separator());
    std::string value;
    if (!kit::IOsVariable(state.os_tag == "WIND" ? "BREMTOK" : "HOME", value)) value.clear();
    Set_Suite_Files(state, value);
    state.settings_note.clear();
    state.shorten = Read_Shorten(state.dimension_file, state.shorten, &state.settings_note);
    std::string current;
    kit::IOsDirName(current);
    Set_Working_Directory(state, kit::IOsArgCount() > 0, current);
    if (!state.working_directory.empty()) kit::IOsDirChange(state.working_directory);
}

}  // namespace bremtok::gui

// The state of the window program shared by its main program, job choice and shell routines.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "halvane/base/program.h"

namespace bremtok::gui {

// The version the window build shows in its banners: the suite's one version.
inline const std::string_view Window_Version = halvane::program::Suite_Version();

inline constexpr int Pane_Unit = 6;  // the message unit that means the output pane

struct GUI_State {
    std::string os_tag;      // "WIND" or "UNIX"
    std::string os_flavour;  // "WIN", "LIN" or "MAC"
    char separator = '/';
    std::string suite_directory;      // with a trailing separator when not blank
    std::string last_directory_file;  // bremtok.dir in the settings directory, where Pendrake reads it
    std::string dimension_file;       // bremtok.dim
    std::string working_directory;    // with a trailing separator when not blank
    std::string command_line_text;    // the words of a sequential series
    bool last_directory_kept = false;  // "Run" and the end rewrite the last-directory file
    int sequential_mode = 0;
    bool job_loaded = false;  // a job was loaded or run: Edit PCR and the plot events need one
    bool multi_pattern = false;
    float shorten = 0.7f;
    std::string settings_note;  // what of the dimension file was not taken, for the pane
    int output_pane = 0;
    int plot_pane = 0;
    int message_unit = Pane_Unit;
    std::vector<std::string> finish_lines;  // what the last job's listing said of the finish request that ended it
};

GUI_State& GUI();

}  // namespace bremtok::gui

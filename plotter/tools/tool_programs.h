// What the plot's runs of other programs share: the argument vector's program and console words,
// the profile files of a run and whether the run wrote them, and the load of the profile a run
// wrote as the next loaded profile; the button loop of their dialogs.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace bremtok::pendrake {

// The program element of a start: a name with a directory made whole (a start may change folder), else beside a non-blank
// Suite_Path when it runs from there, else the kit's search (BREMTOK, the program's folder, PATH).
std::string Tool_Program(std::string_view suite_path, std::string_view exe);

// The console prefix's words (a terminal) before the program, each quoted text one word.
std::vector<std::string> Console_Words(std::string_view prefix);

// A text without what precedes its last separator.
std::string Bare_Name(std::string_view name, char separator);

// The modification times of candidate profile files before a run, to tell a fresh one after it.
struct Run_Outputs {
    std::vector<std::string> names;
    std::vector<std::optional<std::filesystem::file_time_type>> before;
};
Run_Outputs Note_Outputs(std::vector<std::string> names);
// The first candidate that the run wrote (absent before, or changed since); blank when none.
std::string Fresh_Output(const Run_Outputs& outputs);

// The last line of a listing that reports an error, left-adjusted; blank when there is none.
std::string Last_Listing_Error(const std::string& listing);

// Starts the vector and waits (repaints only): false, with a box, when nothing could start.
bool Start_Waiting(const std::vector<std::string>& argv);

// Starts the vector and waits (repaints only). A start that failed, a non-zero status or no fresh
// profile shows one box with the reason and the listing's last error line; else the fresh file.
std::optional<std::string> Run_For_Profile(const std::vector<std::string>& argv, const Run_Outputs& outputs,
                                           const std::string& listing);

// The next push button of a shown dialog, its close box counting as Cancel (2); an expose of the
// main window puts the plot bitmap back, every other message is passed over.
int Next_Dialog_Button(int dialog);

// Reads a profile file into the next slot: false, with the box shown ("PRF File not found" or
// "Unknown PRF Format", then the reader's message naming the file) or "profile table full", and
// nperfiles as before.
bool Load_Run_Profile(const std::string& file);

}  // namespace bremtok::pendrake

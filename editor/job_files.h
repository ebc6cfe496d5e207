// The editor's one job: new, open, save, save as, reload and close through the engine's reader
// and writer, the check for a control file rewritten by another program, the status bar and the
// command line.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "refinement/engine/job/job_model.h"

namespace bremtok::editor {

// Size in bytes (-1: no file), then year, month, day, hour, minute, second of the last change.
using File_Stamp = std::array<long long, 7>;

struct Editor_State {
    std::string code;        // the control file without ".pcr"; blank: no job
    bool saved = false;      // the writer wrote the job since it was loaded or made
    bool new_job = false;
    bool job_open = false;   // a job is loaded, made or imported (the commands are enabled)
    File_Stamp stamp{};
    std::string written;     // the writer's text of the job when it was last read or written
};

Editor_State& State();

File_Stamp Stamp_Of(const std::string& file);

// The code of a chosen path: the path without its file name's extension (a "." in a folder
// name is not one).
std::string Code_Of_Path(std::string_view path, char separator);

// The folder part of a path, blank without a separator.
std::string Dir_Part(std::string_view path, char separator);

// A fresh job model in place of the open one (given back through previous when asked), its
// arrays read from the dimension file, allocated and reset. The reason when the engine stopped
// on the way, else blank.
std::string Fresh_Job_Model(std::unique_ptr<engine::Job_Model>* previous = nullptr);

// The command line's file: its path with a ".pcr" at its end removed; blank without one.
std::string Read_Command_Line(std::string_view argument);

// The job written as the writer writes it into file (a new or an old file), the signed Nba and
// doubled Nvk of the open job put back afterwards. Empty when written, else the reason. With
// unreadable given, a job the reader would refuse writes nothing and *unreadable says why.
std::string Write_Job_To(const std::string& file, std::string* unreadable = nullptr);

// The job's codes numbered as a write numbers them: the -k vectors and, under automatic
// numbering, the site constraints added; by hand, the new codes given numbers and the holes
// closed. The codes are left decoded; the engine may stop on the way.
void Number_Codes();

// What the job lacks that the refinement program refuses a control file without, one line each
// naming the dialog and field where it is given; empty when nothing is missing.
std::vector<std::string> Missing_For_Run();

// A box's second line about a file it names: the file and the system's reason it cannot be had.
std::string Missing_File_Line(const std::string& file);

// Where a file selector opens: the folder chosen last in this run, else the job's own or the one
// the program started in (the settings' last directory is another run's).
std::string Selector_Folder();

// The engine's writer pads some lines with blanks the reader never needs; the user's file keeps
// none. The file rewritten without them: empty, or why it could not be (the system's reason).
std::string Drop_Trailing_Blanks(const std::string& file);

// The writer's text of the job as it stands (written into a private folder, read, removed).
std::string Writer_Text();

// The writer's text differs from the one last read or written.
bool Job_Modified(const Editor_State& s);

// Reads code.pcr into a fresh model; on success it becomes the job, else the open job stays and
// a box says why. True when loaded.
bool Load_Job(Editor_State& s, const std::string& code);
bool Reload_Job(Editor_State& s);
// Writes the job into code.pcr; with a blank code the save selector names it, and an existing
// file is replaced only after a Yes. False when cancelled or not written.
bool Save_Job(Editor_State& s);
void Save_Job_As(Editor_State& s);
void Open_Job(Editor_State& s);
void Close_Job(Editor_State& s);
// The cycles a new job refines for, as the examples do: one cycle hardly moves a parameter.
inline constexpr int New_Job_Cycles = 20;
void New_Job(Editor_State& s);
// Asks whether a modified job is saved first: false when the user cancels.
bool Settle_Modified_Job(Editor_State& s);
void Check_External_Change(Editor_State& s);

void Update_Status_Bar(const Editor_State& s);
// The job's commands by state; those of its file (reload, print, its views, the run) only once it
// has one.
void Enable_File_Menu(bool state, const Editor_State& s);
void Enable_Main_Buttons(bool state);

// The folder of the editor's own scratch files (made once, private to the user).
const std::string& Private_Folder();
void Remove_Private_Folder();

}  // namespace bremtok::editor

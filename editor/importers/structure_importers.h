// The editor's structure importers: a new job of one pattern and one phase made from an SHX
// (.ins, .res), CIF or free-format keyword file, left unsaved for the dialogs to complete.
#pragma once

#include <string>

#include "editor/job_files.h"

namespace bremtok::editor {

// The file is code.ins, else code.res; code.cif; the path itself. True when a job was made; a
// refused file changes nothing and a box says why. The job made has no file to rewrite yet:
// its first save goes through the save selector.
bool Import_Shx(Editor_State& s, const std::string& code);
bool Import_Cif(Editor_State& s, const std::string& code);
bool Import_Free_Format(Editor_State& s, const std::string& path);

// The conversions of the Tools menu: a modified job settled first, then the file's selector
// (from the last directory, which becomes the chosen one), then the import.
// True when a job was imported.
bool Import_Shx_File(Editor_State& s);
bool Import_Cif_File(Editor_State& s);
bool Import_Free_Format_File(Editor_State& s);

// An import's undo: from Hold_Import_Undo on, the first import that makes a job keeps the job
// and the editor's state it replaced; Undo_Import puts them back with the window's buttons,
// menus, status bar and picture (nothing when no import made a job); Drop_Import_Undo forgets
// them. The template dialog a conversion opens is cancelled so.
void Hold_Import_Undo();
void Undo_Import(Editor_State& s);
void Drop_Import_Undo();

// The shape of a new job: one pattern, one phase contributing to it, the single-pattern layout
// and automatic numbering.
void Set_New_Job_Shape();

}  // namespace bremtok::editor

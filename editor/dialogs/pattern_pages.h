// The patterns dialog and the pages of one pattern it opens: background kind, excluded regions,
// data file and peak shape, diffraction geometry and resolution file, user scattering sets. Each
// has a show step and a serve step (a script acts between them); the plain call does both.
#pragma once

#include <string>
#include <string_view>

#include "kit/kit.h"

namespace bremtok::editor {

void Show_Patterns_Dialog();
void Serve_Patterns_Dialog();
void Edit_Patterns();
// The pattern the dialog shows (0: none).
int Pattern_Shown();

// A file chosen in the kit's selector under the pages' title, opened in the editor's last
// directory; extension is added to a name without one. False when the user cancels.
bool Choose_Input_File(std::string_view filter, std::string& name, const std::string& extension);

void Show_Background_Kind_Page(int pattern);
void Serve_Background_Kind_Page(int pattern);
void Edit_Background(int pattern);

void Show_Excluded_Regions_Page(int pattern);
void Serve_Excluded_Regions_Page(int pattern);
void Edit_Excluded_Regions(int pattern);

void Show_Data_File_Page(int pattern);
// One message to the page as its loop gives it; true when the page closes.
bool Data_File_Message(int pattern, int kind, const kit::Message& m);
void Serve_Data_File_Page(int pattern);
void Edit_Data_File(int pattern);

// The kind of job that refines a pattern of kind's radiation: kind itself when it refines.
int Refining_Kind(int kind);
// The Radiation page's caption of a kind of job ("Pattern Calculation (X-Ray)"); blank for none.
std::string_view Job_Kind_Caption(int kind);

// The first of ".dat", ".csv", ".xrdml" for which the control-file code names a file; blank
// when none does.
std::string Default_Data_Extension(const std::string& code);

// Pattern p read from its resolution file (a box says why it failed), and the 22 profile values
// the file gives cleared in phases 1 to phases of that pattern.
void Read_Resolution_For_New_Job(int p, int phases);

void Show_Geometry_Page(int pattern);
bool Geometry_Message(int pattern, int kind, const kit::Message& m);
void Serve_Geometry_Page(int pattern);
void Edit_Geometry(int pattern);

void Show_Scattering_Sets_Page(int pattern);
void Serve_Scattering_Sets_Page(int pattern);
void Edit_Scattering_Sets(int pattern);

}  // namespace bremtok::editor

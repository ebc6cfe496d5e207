// What leaves the input model: a CIF file imported as a kvf file, the run of Linkval on the
// code's kvf file, and the outside structure viewer started on the file Linkval wrote.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace bremtok::glinkval {

// Chooses a CIF file and writes it as the code's "_kvf.kvf" file, whose code Code becomes;
// false when the selector was cancelled or the import failed (the model as it was).
bool Import_Cif();
// The import of a named CIF file (the selector's answer): false after a reported failure, which
// leaves the model as it was.
bool Import_Cif_File(const std::string& name);

// The last line Linkval wrote on its console before its closing line of a failed run.
std::string Last_Error_Line(const std::vector<std::string>& console_lines);

// Runs Linkval on the code and waits; true when the code's listing is to be shown: the run ended
// well, or it failed (reported in a box) after writing a fresh listing.
bool Run_Linkval(std::string_view program);

// The viewer's words: the path setting as one word when it holds no double quote, else split by
// its quotes; then the code's "_str.vesta" file.
std::vector<std::string> Viewer_Command(std::string_view viewer_path, std::string_view code);
void Run_Structure_Viewer();

}  // namespace bremtok::glinkval

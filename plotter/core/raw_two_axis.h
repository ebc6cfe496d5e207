// The reader of raw multi-detector two-axis files (.h93, .9k5, .9k5p): one profile in 2theta per
// detector, appended to the loaded profiles, with the detector's offset and efficiency applied.
#pragma once

#include <string>
#include <string_view>

namespace bremtok::pendrake {

// Whether the counts are divided by the detectors' efficiencies; set by the opener's dialog.
bool& Efficiency_Correction();

// Reads the file into profiles count + 1 to count + n and raises count by n. On failure (failed
// true, the message cut or padded to its length) count and every slot stay as they were; a file
// that would pass Max_Profiles is refused.
// Every value is read whole (a damaged or missing one refuses the file, naming its line and word);
// a whole file whose last line has no line end sets warning, when given, to the layer's warning.
void Read_Raw_Two_Axis_File(std::string_view file_name, int n, int& count, bool& failed, std::string& message,
                            std::string* warning = nullptr);

}  // namespace bremtok::pendrake

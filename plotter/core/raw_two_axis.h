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
void Read_Raw_Two_Axis_File(std::string_view file_name, int n, int& count, bool& failed, std::string& message);

}  // namespace bremtok::pendrake

// The job written back as a kvf file with the refined values: the input blocks walked line by
// line, refined keywords rewritten, each phase's structure written whole, every other line in
// a closing fit-info block.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace bremtok::pairdist {

// Written to a temporary file beside the target and renamed over it (the target may be the job
// file read). A failed open stops the program.
void Write_Refined_KVF(std::string_view file_name, std::optional<float> chi2 = std::nullopt);

// The GVARY or GFIX line of a pattern block (pattern true) or a phase block without the names
// that belong to the other kind of block, removed as whole words; empty when only the keyword is left.
std::string Reduced_Instruction(std::string_view line, bool pattern);

}  // namespace bremtok::pairdist

// The job written back as a kvf file with the refined values: the input blocks walked line by
// line, refined keywords rewritten, each phase's structure written whole, every other line in
// a closing fit-info block.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "halvane/base/matrix_ref.h"

namespace bremtok::pairdist {

// Written to a temporary file beside the target and renamed over it (the target may be the job
// file read). A failed open stops the program.
void Write_Refined_KVF(std::string_view file_name, std::optional<float> chi2 = std::nullopt);

// The GVARY or GFIX line of a pattern block (pattern true) or a phase block without the names
// that belong to the other kind of block, removed as whole words; empty when only the keyword is left.
std::string Reduced_Instruction(std::string_view line, bool pattern);

// Four unsigned fields of a 64-bit word: bits 0-9, 10-19, 20-39 and 40-53.
std::array<std::int64_t, 4> Bit_Fields(std::uint64_t word);

// Row i of output gets the fields of word i (columns 1-4); Last_Bit_Fields those of the last word.
inline std::array<std::int64_t, 4> Last_Bit_Fields{};
void Unpack_Bit_Fields(halvane::mathgen::Matrix_Ref<int> output, std::span<const std::uint64_t> words);
// The four fields into output[0..3].
void Unpack_Bit_Fields_One(std::span<int> output, std::uint64_t word);

}  // namespace bremtok::pairdist

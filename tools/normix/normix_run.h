// Normix's run: the command line or dialogue, the files, and the stages in order.
#pragma once

#include <span>
#include <string>

namespace bremtok::normix {

// One run for the command-line words (the code first); ends through program::Stop_Program,
// with status 0 after the end prompt, 1 after any stop.
[[noreturn]] void Run_Normix(std::span<const std::string> words);

}  // namespace bremtok::normix

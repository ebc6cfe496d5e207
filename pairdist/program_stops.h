// The pair-distribution program's fatal stops, its banner and the scattering weight of a label.
#pragma once

#include <optional>
#include <string_view>

namespace bremtok::pairdist {

// The message, " => Pairdist aborted! " and the prompt for Enter on the console, then a stop
// with a non-zero status.
[[noreturn]] void Abort_Program(std::string_view message);
// The same with " => Program terminated! ": the program-wide fatal stop.
[[noreturn]] void Terminate_Program(std::string_view message);

// The program's banner on the unit (the console when absent).
void Write_Banner(std::optional<int> unit = std::nullopt);

// The atomic number (kind 0, X-rays) or the neutron scattering length (kind 1) of the
// label's element; any other kind stops the program.
float Scattering_Weight(int kind, std::string_view label);

}  // namespace bremtok::pairdist

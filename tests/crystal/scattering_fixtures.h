// Test helper for the scattering tables: the fixture readers and the number of a field.
#pragma once

#include <string>

#include "common/fixture_lines.h"

namespace scattest {

using bremtok_test::Fixture_Words;

inline double Num(const std::string& s) { return std::stod(s); }

}  // namespace scattest

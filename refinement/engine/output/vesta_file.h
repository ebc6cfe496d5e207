// The VESTA project file of the end of a run: which CIF and density grid to import, the box,
// the bond rules of the atoms of phase 1 and fixed style settings.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "refinement/engine/job/job_model.h"

namespace bremtok::engine {

// The name of the file written and its records. With a phase (the callers pass the option "p"
// with it) the file imports that phase's magnetic CIF, otherwise the structure CIF of the run;
// either name is the one the run writes.
struct Vesta_File {
    std::string name;
    std::vector<std::string> records;
};
Vesta_File Vesta_File_Records(std::optional<std::string_view> option, std::optional<Integer> phase);

// Writes the file, replaced whole; a failure is reported with Write_Message.
void Write_VESTA_File(std::optional<std::string_view> option = std::nullopt, std::optional<Integer> phase = std::nullopt);

}  // namespace bremtok::engine

// Fuzz target: the space-group builder in each of its modes on outside texts.
// Input: the mode on the first line ("-": no mode, the text decides; "=": no mode and the Hall
// build asked for; else the mode itself, e.g. "HMS", "ITC", "HAL", "GEN", "FIX"), the symbol on
// the second, then one generator or operator text a line (none: no generators given).
//
// Damage table: none, symbols typed or given inside structure files: their readers' tables reach them
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "fuzz/fuzz_input.h"
#include "fuzz/symmetry_checks.h"
#include "halvane/symmetry/set_spacegroup.h"
#include "halvane/symmetry/spacegroup_record_io.h"

namespace symmetry = halvane::symmetry;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const auto lines = bremtok_fuzz::Lines(bremtok_fuzz::As_Text(data, size));
    const std::string_view mode_line = bremtok_fuzz::Line(lines, 0);
    const bool no_mode = mode_line == "-" || mode_line == "=";
    const std::optional<std::string_view> mode = no_mode ? std::nullopt : std::optional(mode_line);
    const std::optional<std::string_view> hall_request =
        mode_line == "=" ? std::optional<std::string_view>("hall") : std::nullopt;
    std::vector<std::string> texts;
    for (std::size_t k = 2; k < lines.size() && texts.size() < 400; ++k) texts.emplace_back(lines[k]);

    symmetry::Space_Group_Type spg;
    if (texts.empty()) {
        symmetry::Set_SpaceGroup(bremtok_fuzz::Line(lines, 1), spg, std::nullopt, std::nullopt, mode, hall_request);
    } else {
        symmetry::Set_SpaceGroup(bremtok_fuzz::Line(lines, 1), spg, std::span<const std::string>(texts),
                                 static_cast<int>(texts.size()), mode, hall_request);
    }
    if (symmetry::Symmetry_Error) return 0;

    bremtok_fuzz::Check(spg.Multiplicity >= 1 && static_cast<std::size_t>(spg.Multiplicity) == spg.Ops.size(),
                        "Set_SpaceGroup: Multiplicity and the operator list disagree");
    bremtok_fuzz::Check(spg.Op_Symbols.size() == spg.Ops.size(), "Set_SpaceGroup: one text per operator");
    bremtok_fuzz::Check(spg.Num_Centring >= 1 && static_cast<std::size_t>(spg.Num_Centring) == spg.Centring_Vectors.size(),
                        "Set_SpaceGroup: centring count and vectors disagree");
    bremtok_fuzz::Check(spg.Wyckoff.Num_Orbits >= 0 && spg.Wyckoff.Num_Orbits <= symmetry::Max_Wyckoff_Orbits,
                        "Set_SpaceGroup: orbit count");
    std::vector<halvane::math3d::Mat3_I> rotations;
    for (const auto& op : spg.Ops) rotations.push_back(op.Rot);
    bremtok_fuzz::Check_Point_Operations(rotations, "Set_SpaceGroup: an operator that is no point operation");

    // The built record survives its stored form.
    const std::string bytes = symmetry::Encode_SpaceGroup(spg);
    std::size_t pos = 0;
    bool ok = false;
    symmetry::Space_Group_Type back;
    symmetry::Decode_SpaceGroup(bytes, pos, back, ok);
    bremtok_fuzz::Check(ok && pos == bytes.size(), "a built space group does not read back from its stored form");
    bremtok_fuzz::Check(back.Ops.size() == spg.Ops.size(), "the stored form loses operators");
    return 0;
}

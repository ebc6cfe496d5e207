// The groups of the last symbols built, kept per thread.
#include "halvane/symmetry/kept_spacegroups.h"

#include <bit>
#include <cstdint>
#include <string>
#include <vector>

#include "halvane/base/math_state.h"
#include "halvane/symmetry/set_spacegroup.h"
#include "halvane/symmetry/spacegroup_table.h"
#include "halvane/symmetry/symmetry_state.h"

namespace halvane::symmetry {

namespace {

// What a successful build leaves behind: it reads only the symbol, the mode, the compiled-in
// tables and Math_Eps, so the same key gives the same record and message, and it sets
// Hexagonal_Flag from the record. A failure may stop before the flag is set, so failures are
// not kept.
struct Kept_Build {
    bool used = false;
    std::string symbol;
    bool has_mode = false;
    std::string mode;
    std::uint32_t eps_bits = 0;
    Space_Group_Type spg;
    Error_Message message;
};

// A few records: each holds the Wyckoff orbits' texts, and a read meets few symbols and settings.
constexpr std::size_t Kept_Builds = 8;

// Made as the builds come: a program that meets one symbol makes one record, not all of them.
thread_local std::vector<Kept_Build> kept;
thread_local std::size_t next = 0;

}  // namespace

const Space_Group_Type* Kept_SpaceGroup(std::string_view symbol, std::optional<std::string_view> mode)
{
    const std::uint32_t eps_bits = std::bit_cast<std::uint32_t>(mathgen::Math_Eps);
    for (const Kept_Build& k : kept) {
        if (!k.used || k.eps_bits != eps_bits || k.symbol != symbol || k.has_mode != mode.has_value() ||
            (mode && k.mode != *mode)) {
            continue;
        }
        if (!symtab::SpaceGroup_Table_Allocated()) symtab::Load_SpaceGroup_Table();
        Symmetry_Error = false;
        Symmetry_Error_Message = k.message;
        Hexagonal_Flag = k.spg.Hexagonal_Ops;
        return &k.spg;
    }
    // A record a failed build left unused first, then a new one, then the oldest kept.
    std::size_t slot = 0;
    while (slot < kept.size() && kept[slot].used) ++slot;
    if (slot == kept.size()) {
        if (kept.size() < Kept_Builds) {
            kept.reserve(Kept_Builds);
            kept.emplace_back();
        } else {
            slot = next;
        }
    }
    Kept_Build& k = kept[slot];
    k.used = false;
    Set_SpaceGroup_Deferring_Wyckoff(symbol, k.spg, mode);
    if (Symmetry_Error) return nullptr;
    if (kept.size() == Kept_Builds && slot == next) next = (next + 1) % Kept_Builds;
    k.used = true;
    k.symbol = symbol;
    k.has_mode = mode.has_value();
    k.mode = mode.value_or("");
    k.eps_bits = eps_bits;
    k.message = Symmetry_Error_Message;
    return &k.spg;
}

void Forget_Kept_SpaceGroups()
{
    std::vector<Kept_Build>().swap(kept);
    next = 0;
}

}  // namespace halvane::symmetry

// The per-pattern, per-phase and per-atom items of the job model as data: which index of each
// table runs over pattern, phase or atom slots, the order in which a phase deletion takes them,
// the tables the pattern resize owns, and the tables no editing operation moves (with why).
//
// Every move of the editing operations goes through Move_Slots, one overlap-safe block move along
// one index over the full extents of the others.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

#include "refinement/engine/job/job_model.h"

namespace bremtok::engine {

using halvane::arrays::Index;

enum class Slot_Kind : std::uint8_t { Pattern, Phase, Atom };

// One index of a table that runs over the slots of one kind (dimension counted from 1).
struct Slot_Axis {
    Slot_Kind kind;
    int dim;
};

// How the pattern resize sizes a table it owns: count slots, or at least two.
enum class Resize_Rule : std::uint8_t { None, Count, At_Least_Two };

struct Model_Item {
    std::string_view name;          // "Phases.Nat": the Job_Model member, then the field
    int step = 0;                   // position in the phase deletion (0: no phase or atom index)
    std::vector<Slot_Axis> axes;    // one or two slot indices
    bool dynamic = false;           // allocated per job: moves stay inside its extents
    Resize_Rule resize = Resize_Rule::None;  // owned by Increase_Patterns / Decrease_Patterns
    std::size_t element_bytes = 0;
    int rank = 0;

    std::function<bool(Job_Model&)> allocated;
    std::function<Bounds(Job_Model&, int dim)> bounds;
    // Slots from .. from+count-1 of index dim to to .. to+count-1, every other index over its
    // whole extent, as if the source were first copied aside; ranges are cut to the extent.
    std::function<void(Job_Model&, int dim, Index from, Index to, Index count)> move;
    // A dynamic table too short for slot upper along dim grows to it, keeping its elements.
    std::function<bool(Job_Model&, int dim, Index upper)> grow;
    // The pattern resize: a new table with slot count slots along dim (lower bound 1), filled
    // from the old by source(k) (0: left as allocated), put in place only when every table of the
    // resize has its storage; allocation failures are reported by false.
    std::function<bool(Job_Model&, int dim, Index slots)> prepare;
    std::function<void(Job_Model&, int dim, const std::function<Index(Index)>& source)> commit;
    std::function<void()> discard;
    std::function<std::uint64_t(Job_Model&)> hash;

    const Slot_Axis* axis(Slot_Kind kind) const
    {
        for (const Slot_Axis& a : axes)
            if (a.kind == kind) return &a;
        return nullptr;
    }
};

// Tables with a pattern, phase or atom index that no editing operation moves.
struct Excluded_Item {
    std::string_view name;
    std::string_view reason;
};

// Every moved or resized table, in the order of the phase deletion's steps (pattern-only tables
// after them), and the excluded tables.
const std::vector<Model_Item>& Model_Items();
const std::vector<Excluded_Item>& Excluded_Items();
const Model_Item* Find_Model_Item(std::string_view name);

// The test seam of the resize: the k-th allocation from now fails (0: none fails).
void Fail_Resize_Allocation(int k);
// Counts an allocation of the resize; false when it is the one Fail_Resize_Allocation named.
bool Resize_Allocation_Allowed();

}  // namespace bremtok::engine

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

struct Model_Item;

// The operations on one table type; every table of that type shares them.
struct Item_Ops {
    bool (*allocated)(const Model_Item&, Job_Model&);
    Bounds (*bounds)(const Model_Item&, Job_Model&, int dim);
    void (*move)(const Model_Item&, Job_Model&, int dim, Index from, Index to, Index count);
    bool (*grow)(const Model_Item&, Job_Model&, int dim, Index upper);
    std::function<void(Job_Model&, const std::function<Index(Index)>&)> (*prepare)(const Model_Item&, Job_Model&, int dim,
                                                                                  Index slots);
    std::uint64_t (*hash)(const Model_Item&, Job_Model&);
};

// The one or two slot indices of a table.
struct Slot_Axes {
    std::array<Slot_Axis, 2> list{};
    int count = 0;
    const Slot_Axis* begin() const { return list.data(); }
    const Slot_Axis* end() const { return list.data() + count; }
    std::size_t size() const { return static_cast<std::size_t>(count); }
    bool empty() const { return count == 0; }
};

struct Model_Item {
    std::string_view name;          // "Phases.Nat": the Job_Model member, then the field
    int step = 0;                   // position in the phase deletion (0: no phase or atom index)
    Slot_Axes axes;
    bool dynamic = false;           // allocated per job: moves stay inside its extents
    Resize_Rule resize = Resize_Rule::None;  // owned by Increase_Patterns / Decrease_Patterns
    std::size_t element_bytes = 0;
    int rank = 0;
    const Item_Ops* ops = nullptr;
    void (*access)() = nullptr;     // the table's accessor, typed again by its operations

    bool allocated(Job_Model& m) const { return ops->allocated(*this, m); }
    Bounds bounds(Job_Model& m, int dim) const { return ops->bounds(*this, m, dim); }
    // Slots from .. from+count-1 of index dim to to .. to+count-1, every other index over its
    // whole extent, as if the source were first copied aside; ranges are cut to the extent.
    void move(Job_Model& m, int dim, Index from, Index to, Index count) const { ops->move(*this, m, dim, from, to, count); }
    // A dynamic table too short for slot upper along dim grows to it, keeping its elements.
    bool grow(Job_Model& m, int dim, Index upper) const { return ops->grow(*this, m, dim, upper); }
    // The pattern resize: storage for a table of slots slots along dim (lower bound 1); the
    // function returned puts it in place, slot k filled from old slot source(k) (0 or a slot
    // the old table lacks: left as allocated). An empty function: the storage is not there.
    std::function<void(Job_Model&, const std::function<Index(Index)>&)> prepare(Job_Model& m, int dim, Index slots) const
    {
        return ops->prepare(*this, m, dim, slots);
    }
    std::uint64_t hash(Job_Model& m) const { return ops->hash(*this, m); }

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

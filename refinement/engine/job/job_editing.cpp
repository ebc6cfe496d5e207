// Deleting and copying patterns and phases of the job model, and the pattern-array resize.
#include "refinement/engine/job/job_editing.h"

#include <algorithm>
#include <functional>
#include <vector>

#include "refinement/engine/job/messages.h"
#include "refinement/engine/job/model_items.h"

namespace bremtok::engine {

namespace {

Integer Pattern_Limit() { return std::clamp<Integer>(Edit_Limits().Patterns, 0, NPATT); }

Integer Slots_For(Resize_Rule rule, Integer count) { return rule == Resize_Rule::At_Least_Two ? std::max(count, 2) : count; }

// Every allocated dynamic pattern array goes to the slot count for new_count; slot k of the new
// array is filled from old slot source(k, rule). New storage is obtained for every array before
// any old one is given up, so a failure changes nothing.
bool Resize_Patterns(Integer new_count, const std::function<Index(Index, Resize_Rule)>& source)
{
    Job_Model& m = Job();
    std::vector<const Model_Item*> owned;
    for (const Model_Item& it : Model_Items())
        if (it.resize != Resize_Rule::None && it.allocated(m)) owned.push_back(&it);
    using Commit = std::function<void(Job_Model&, const std::function<Index(Index)>&)>;
    std::vector<Commit> commits;
    bool ok = true;
    for (const Model_Item* it : owned) {
        commits.push_back(it->prepare(m, it->axis(Slot_Kind::Pattern)->dim, Slots_For(it->resize, new_count)));
        ok = static_cast<bool>(commits.back()) && ok;
    }
    if (!ok) {
        Write_Message(" => Error Allocating the incremented Pattern Arrays");
        return false;  // the new storage goes with the commits; the old arrays were not touched
    }
    for (std::size_t k = 0; k < owned.size(); ++k) {
        const Resize_Rule rule = owned[k]->resize;
        commits[k](m, [&](Index slot) { return source(slot, rule); });
    }
    return true;
}

// The memory count of one pattern slot of the resized arrays, as the reports take it.
std::int64_t Slot_Bytes(bool y_changes)
{
    const Job_Dimensions& d = Job().Dimensions;
    const std::int64_t r = std::max<Integer>(d.MaxREFLX, 0), n = std::max<Integer>(d.MaxPOINT, 0);
    return 121 * r + 24 * n + (y_changes ? 4 * n : 0);
}

bool In_Range(Integer n, Integer count, std::string_view message)
{
    if (n >= 1 && n <= count) return true;
    Write_Message(message);
    return false;
}

// A dynamic table too short for the new slot grows first, before anything else is changed.
bool Grow_For(Slot_Kind kind, Index slot)
{
    Job_Model& m = Job();
    for (const Model_Item& it : Model_Items()) {
        const Slot_Axis* a = it.axis(kind);
        if (!a || !it.dynamic || it.resize != Resize_Rule::None) continue;
        if (!it.grow(m, a->dim, slot)) return false;
    }
    return true;
}

}  // namespace

Editing_Limits& Edit_Limits()
{
    static Editing_Limits limits;
    return limits;
}

bool Increase_Patterns()
{
    const Integer np = Job().Flags.N_Patterns;
    if (np >= Pattern_Limit()) {
        Write_Message(" => Error increasing the number of Patterns. You have the maximum possible!");
        return false;
    }
    const auto keep = [np](Index k, Resize_Rule rule) -> Index { return k <= Slots_For(rule, np) ? k : 0; };
    if (!Resize_Patterns(np + 1, keep)) return false;
    Job().Dimensions.Allocated_Memory += Slot_Bytes(np > 1);
    return true;
}

bool Decrease_Patterns(Integer n)
{
    const Integer np = Job().Flags.N_Patterns;
    if (np <= 1) {
        Write_Message(" => Error decreasing the number of Patterns. You have 0 Patterns to delete!");
        return false;
    }
    if (!In_Range(n, np, " => Error decreasing the number of Patterns. No such Pattern!")) return false;
    // Slots behind n move down; a slot beyond the patterns (Y and VAR keep two) keeps its own.
    const auto drop = [n, np](Index k, Resize_Rule) -> Index { return k < n ? k : (k < np ? k + 1 : k); };
    if (!Resize_Patterns(np - 1, drop)) return false;
    Job().Dimensions.Allocated_Memory -= Slot_Bytes(np > 2);
    return true;
}

bool Delete_Pattern(Integer n)
{
    Job_Model& m = Job();
    const Integer np = m.Flags.N_Patterns;
    if (!In_Range(n, std::max(np, 1), " => Error deleting the Pattern. No such Pattern!")) return false;
    // The arrays first: when they cannot be resized nothing has moved.
    if (!Decrease_Patterns(n)) return false;
    for (const Model_Item& it : Model_Items()) {
        const Slot_Axis* a = it.axis(Slot_Kind::Pattern);
        if (a && it.resize == Resize_Rule::None) it.move(m, a->dim, n + 1, n, np - n);
    }
    return true;
}

bool Copy_Pattern(Integer n)
{
    Job_Model& m = Job();
    const Integer np = m.Flags.N_Patterns;
    if (np >= Pattern_Limit()) {
        Write_Message(" => Error copying the Pattern. You already have the maximum number of patterns allowed!");
        return false;
    }
    if (!In_Range(n, np, " => Error copying the Pattern. No such Pattern!")) return false;
    if (!Grow_For(Slot_Kind::Pattern, np + 1)) {
        Write_Message(" => Error Allocating the incremented Pattern Arrays");
        return false;
    }
    if (!Increase_Patterns()) return false;
    for (const Model_Item& it : Model_Items())
        if (const Slot_Axis* a = it.axis(Slot_Kind::Pattern)) it.move(m, a->dim, n, np + 1, 1);
    return true;
}

Phase_Atom_Range Phase_Atoms_Of(Integer n)
{
    const Table<Integer, 1>& nat = Job().Phases.Nat;
    Phase_Atom_Range r;
    for (Integer p = 1; p <= std::min(n, NPHT); ++p) {
        if (p < n) r.before += nat(p);
        r.through += nat(p);
    }
    return r;
}

bool Delete_Phase(Integer n)
{
    Job_Model& m = Job();
    const Integer nph = m.Flags.Nph;
    if (nph <= 0) {
        Write_Message(" => Error deleting Phase. None phase is defined at the moment!");
        return false;
    }
    if (!In_Range(n, nph, " => Error deleting Phase. No such Phase!")) return false;
    // Taken before Nat itself moves.
    const Phase_Atom_Range atoms = Phase_Atoms_Of(n);
    for (const Model_Item& it : Model_Items()) {
        if (const Slot_Axis* a = it.axis(Slot_Kind::Phase)) {
            it.move(m, a->dim, n + 1, n, nph - n);
        } else if (const Slot_Axis* b = it.axis(Slot_Kind::Atom)) {
            // Also for the last phase: the positions behind it come down as well.
            it.move(m, b->dim, atoms.through + 1, atoms.before + 1, it.bounds(m, b->dim).upper - atoms.through);
        }
    }
    return true;
}

bool Copy_Phase(Integer n)
{
    Job_Model& m = Job();
    const Integer nph = m.Flags.Nph;
    if (nph >= NPHT) {
        Write_Message(" => Error copying the Phase. You already have the maximum number of phases allowed!");
        return false;
    }
    if (!In_Range(n, nph, " => Error copying the Phase. No such Phase!")) return false;
    const Integer total = Phase_Atoms_Of(nph).through;
    const Phase_Atom_Range atoms = Phase_Atoms_Of(n);
    if (m.Phases.Nat(n) + total > NATS) {
        Write_Message(" => Error copying the Phase. The maximum number of atoms allowed was superada!");
        return false;
    }
    if (!Grow_For(Slot_Kind::Phase, nph + 1)) {
        Write_Message(" => Error copying the Phase. Not enough memory for its tables!");
        return false;
    }
    for (const Model_Item& it : Model_Items()) {
        if (const Slot_Axis* a = it.axis(Slot_Kind::Phase)) {
            it.move(m, a->dim, n, nph + 1, 1);
        } else if (const Slot_Axis* b = it.axis(Slot_Kind::Atom)) {
            it.move(m, b->dim, atoms.before + 1, total + 1, it.bounds(m, b->dim).upper - total);
        }
    }
    return true;
}

}  // namespace bremtok::engine

// The registry of the job model's slot-indexed tables and the one block move they all use.
#include "refinement/engine/job/model_items.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <type_traits>

namespace bremtok::engine {

namespace {

// Gives the element type and rank of either table template, so the functions below take both kinds
// through one parameter. The primary template is only declared, so using it with another type
// fails to compile rather than picking a wrong rank.
template <typename Tab>
struct Table_Traits;
template <typename T, int R>
struct Table_Traits<Table<T, R>> {
    using type = T;
    static constexpr int rank = R;
};
template <typename T, int R>
struct Table_Traits<Rare_Table<T, R>> {
    using type = T;
    static constexpr int rank = R;
};

// Inner block, slot extent and outer count of a table along dim: element (i, s, o) of the
// column-major storage is i + inner * (s + extent * o).
template <typename Tab>
void Split(const Tab& a, int dim, Index& inner, Index& extent, Index& outer)
{
    // Dimensions count from 1 here, as in extent, lower and upper. With extents 3, 4 and 5 and dim
    // 2, inner is 3, extent 4 and outer 5, and element (1, 2, 3) counted from zero lies at 1 + 3 *
    // (2 + 4 * 3) = 43. For dim 1 inner stays 1 and for the last dimension outer stays 1, because
    // the loops then have no turns.
    constexpr int R = Table_Traits<Tab>::rank;
    inner = 1;
    outer = 1;
    for (int d = 1; d < dim; ++d) inner *= a.extent(d);
    extent = a.extent(dim);
    for (int d = dim + 1; d <= R; ++d) outer *= a.extent(d);
}

// Copies count slots along dim from one place to another within the same table, leaving its bounds
// as they are. Source slots outside the target range keep their old contents, so a caller that
// closes a gap still has to deal with the slot left over at the end. Elements are copy-assigned,
// which for elements that own storage is only as deep as their own assignment.
template <typename Tab>
void Move_Slots(Tab& a, int dim, Index from, Index to, Index count)
{
    using T = typename Table_Traits<Tab>::type;
    // Tested before the bounds are read: a table without storage has nothing to move, and moving a
    // slot onto itself would change nothing.
    if (!a.allocated() || count <= 0 || from == to) return;
    const Index lo = a.lower(dim), hi = a.upper(dim);
    // A start below the lower bound drops the whole move instead of being clipped, since clipping
    // would shift which slot lands where. An overrun at the upper end only shortens the move.
    if (from < lo || to < lo) return;
    // Limits the run so that both source and target end inside the table. With slots 1 to 8, from
    // 3, to 2 and count 10, the limits are 10, 6 and 7, so slots 3 to 8 go to 2 to 7 and slot 8
    // keeps its value. A start beyond hi makes the count zero or negative, which the next line
    // catches.
    count = std::min({count, hi - from + 1, hi - to + 1});
    if (count <= 0) return;
    Index inner, extent, outer;
    Split(a, dim, inner, extent, outer);
    const Index n = count * inner;
    // The slots of one outer index lie together, but the next outer index starts a full inner *
    // extent further on. The move is therefore repeated for each outer block, never run across the
    // boundary between two blocks.
    for (Index o = 0; o < outer; ++o) {
        T* slab = a.data() + o * inner * extent;
        T* src = slab + (from - lo) * inner;
        T* dst = slab + (to - lo) * inner;
        // Source and target may overlap, so the direction matters. Going down, a forward copy
        // reads each element before it is overwritten; going up, the copy has to run from the end.
        // Moving slots 1 to 3 to 2 to 4 forwards would fill all of 2 to 4 with slot 1.
        if (dst < src) std::copy(src, src + n, dst);
        else std::copy_backward(src, src + n, dst + n);
    }
}

// Folds one word into a running hash. The shifts of h make the result depend on the order of the
// calls, so equal values in other positions normally give another hash. Unsigned arithmetic wraps,
// so overflow is well defined.
std::uint64_t Mix(std::uint64_t h, std::uint64_t v)
{
    h ^= v + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2);
    return h;
}

// Hashes n bytes in words of eight and then the rest. For n = 11 it mixes one full word, then a
// word holding the last three bytes. The words are read in the byte order of the machine, so
// hashes are comparable only between machines that share it.
std::uint64_t Hash_Bytes(std::uint64_t h, const unsigned char* p, std::size_t n)
{
    std::size_t i = 0;
    for (; i + 8 <= n; i += 8) {
        std::uint64_t w;
        // Copied rather than read through a cast pointer, because p need not be aligned for a
        // 64-bit word.
        std::memcpy(&w, p + i, 8);
        h = Mix(h, w);
    }
    // Starts at zero so that the bytes not filled by the copy are defined. The length goes in with
    // the tail, which tells apart inputs that differ only in trailing zero bytes; the final Mix
    // runs even when nothing is left over, so an empty input changes h as well.
    std::uint64_t tail = 0;
    std::memcpy(&tail, p + i, n - i);
    return Mix(h, tail ^ n);
}

// Hashes the bounds and then the contents as far as the element type allows: raw bytes for
// trivially copyable elements, the characters for elements with str(), and nothing more for other
// records. For that last kind an equal hash says only that the bounds agree; a change inside a
// record does not show.
template <typename Tab>
std::uint64_t Hash_Table(const Tab& a)
{
    using T = typename Table_Traits<Tab>::type;
    constexpr int R = Table_Traits<Tab>::rank;
    // A table without storage hashes to 0. An allocated one starts from 1 and goes on to mix in
    // its bounds.
    std::uint64_t h = a.allocated() ? 1 : 0;
    if (!a.allocated()) return h;
    // Both bounds of each dimension go in, so a 2 by 3 and a 3 by 2 table with the same bytes
    // start from different values, and so do slots 1 to 6 and slots 2 to 7.
    for (int d = 1; d <= R; ++d) h = Mix(Mix(h, static_cast<std::uint64_t>(a.lower(d))), static_cast<std::uint64_t>(a.upper(d)));
    if constexpr (std::is_trivially_copyable_v<T>) {
        return Hash_Bytes(h, reinterpret_cast<const unsigned char*>(a.data()), static_cast<std::size_t>(a.size()) * sizeof(T));
    } else if constexpr (requires(const T& t) { t.str(); }) {
        // Each text is hashed separately with its own length, so "ab", "c" and "a", "bc" are not
        // fed in as the same run of characters.
        for (const T& t : a) h = Hash_Bytes(h, reinterpret_cast<const unsigned char*>(t.str().data()), t.str().size());
        return h;
    } else {
        return h;  // records with lists of their own: extents only
    }
}

// The size of an element: the declared length for a type with a static length(), otherwise sizeof.
// The two can differ, because sizeof would count how such a text is held rather than its
// characters.
template <typename T>
constexpr std::size_t Element_Bytes()
{
    if constexpr (requires { T::length(); }) return T::length();
    else return sizeof(T);
}

// The operations of one table type, reached through the item's accessor.
template <typename Tab>
struct Typed {
    using T = typename Table_Traits<Tab>::type;
    static constexpr int R = Table_Traits<Tab>::rank;
    using Get = Tab& (*)(Job_Model&);

    // Casts the stored pointer back to its real type before calling it. This is valid only when
    // Tab is the type the accessor was made for; Make guarantees it by setting access and ops from
    // the same Tab. An item whose ops and access came from different tables would have undefined
    // behaviour here.
    static Tab& table(const Model_Item& it, Job_Model& m) { return reinterpret_cast<Get>(it.access)(m); }

    // A table whose storage comes at its first write is there with its extents all along (its
    // elements default until then; a move among defaults changes nothing).
    static bool allocated(const Model_Item& it, Job_Model& m)
    {
        // The answer for a Rare_Table is fixed at compile time and does not ask the table, so it
        // can differ from the table's own allocated(), which Move_Slots, grow, prepare and the
        // hash consult.
        if constexpr (std::is_same_v<Tab, Rare_Table<T, R>>) return true;
        else return table(it, m).allocated();
    }

    // An unallocated table reports 1 to 0, an empty range, so a loop from lower to upper takes no
    // turns and needs no test of its own.
    static Bounds bounds(const Model_Item& it, Job_Model& m, int dim)
    {
        const Tab& a = table(it, m);
        return allocated(it, m) ? Bounds{a.lower(dim), a.upper(dim)} : Bounds{1, 0};
    }

    static void move(const Model_Item& it, Job_Model& m, int dim, Index from, Index to, Index count)
    {
        // Move_Slots asks the table itself about its storage. A Rare_Table that reports no storage
        // yet is therefore left as it is, although allocated() above answers true for it.
        Move_Slots(table(it, m), dim, from, to, count);
    }

    // A copy of a with slot extent upper along dim (the other extents and lower bounds kept).
    static bool grow(const Model_Item& it, Job_Model& m, int dim, Index upper)
    {
        Tab& a = table(it, m);
        // Growing never shrinks: a table already reaching upper, or one without storage, counts as
        // success. This test also comes before Resize_Allocation_Allowed, so only tables that
        // really need new storage use up a step of its countdown.
        if (!a.allocated() || a.upper(dim) >= upper) return true;
        std::array<Bounds, R> b;
        // The array counts from 0 and the dimensions from 1, hence d - 1. Only the upper bound
        // along dim changes, so the existing slots keep their numbers.
        for (int d = 1; d <= R; ++d) b[d - 1] = Bounds{a.lower(d), d == dim ? upper : a.upper(d)};
        Tab next;
        // Nothing has been written to the table yet, so returning false leaves it with its old
        // storage and contents. The test hook is asked first, and when it refuses no allocation is
        // attempted.
        if (!Resize_Allocation_Allowed() || !next.allocate_bounds(b)) return false;
        Index inner, extent, outer, n_inner, n_extent, n_outer;
        Split(a, dim, inner, extent, outer);
        Split(next, dim, n_inner, n_extent, n_outer);
        // Each outer block is copied whole to its new, wider place. With extents 3, 4 and 2
        // growing to 6 slots along dim 2, a block is 12 elements, and the second goes from offset
        // 12 to offset 18. One copy over the entire table would be right only when outer is 1. The
        // added slots keep what the new allocation gave them.
        for (Index o = 0; o < outer; ++o)
            std::copy(a.data() + o * inner * extent, a.data() + (o + 1) * inner * extent, next.data() + o * inner * n_extent);
        // The table object itself stays and only takes over the new storage, so references to the
        // table remain good while pointers to its old elements do not.
        a = std::move(next);
        return true;
    }

    // Splits a resize in two: the storage is obtained now, where it can fail without harm, and the
    // returned function later fills it and puts it in place. The table is not changed until that
    // function runs. Its argument source maps each new slot number to the old slot whose contents
    // it takes.
    static std::function<void(Job_Model&, const std::function<Index(Index)>&)> prepare(const Model_Item& it, Job_Model& m,
                                                                                      int dim, Index slots)
    {
        const Tab& a = table(it, m);
        if (!a.allocated()) return {};  // the resize leaves tables the job never allocated alone
        std::array<Bounds, R> b;
        // The new table counts its slots from 1 along dim whatever the old lower bound was; the
        // other dimensions keep both bounds.
        for (int d = 1; d <= R; ++d) b[d - 1] = d == dim ? Bounds{1, slots} : Bounds{a.lower(d), a.upper(d)};
        // Held by a shared pointer because std::function needs a copyable target. Copies of the
        // returned function therefore share one new table instead of each carrying its own.
        auto next = std::make_shared<Tab>();
        if (!Resize_Allocation_Allowed() || !next->allocate_bounds(b)) return {};
        // The function keeps the address of the item, not a copy, so the item has to outlive it.
        // Items in the list from Model_Items do, since that list lasts to the end of the program.
        const Model_Item* item = &it;
        return [item, dim, next](Job_Model& model, const std::function<Index(Index)>& source) {
            // The old table is looked up again in the model passed in, so element values written
            // after prepare are carried over. Its extents in the other dimensions must still be
            // those seen by prepare, because the offsets into the new storage rely on equal inner
            // and outer.
            Tab& old = table(*item, model);
            Index inner, extent, outer, n_inner, n_extent, n_outer;
            Split(old, dim, inner, extent, outer);
            Split(*next, dim, n_inner, n_extent, n_outer);
            const Index lo = old.lower(dim);
            for (Index k = 1; k <= n_extent; ++k) {
                const Index s = source(k);
                // A source outside the old bounds marks a new slot without a predecessor, which
                // keeps its freshly allocated contents. With old slots 1 and 2 and sources 1, 0,
                // 2, new slot 1 takes old 1, slot 2 stays fresh and slot 3 takes old 2.
                if (s < lo || s > old.upper(dim)) continue;
                for (Index o = 0; o < outer; ++o) {
                    const T* src = old.data() + o * inner * extent + (s - lo) * inner;
                    // Copies rather than moves, so source may name the same old slot for several
                    // new ones. The old slot is offset by its lower bound and the new one by 1,
                    // matching the bounds set in prepare.
                    std::copy(src, src + inner, next->data() + o * inner * n_extent + (k - 1) * inner);
                }
            }
            // Hands the prepared storage to the table, so the function is good for one call: the
            // shared new table has been moved from afterwards.
            old = std::move(*next);
        };
    }

    static std::uint64_t hash(const Model_Item& it, Job_Model& m) { return Hash_Table(table(it, m)); }

    // One constant set of function pointers for each table type, shared by all items of that type.
    // The list is positional, so its order has to follow the members of Item_Ops.
    static constexpr Item_Ops ops{allocated, bounds, move, grow, prepare, hash};
};

// Builds an item from a plain accessor, from whose return type Tab is deduced. That one Tab fixes
// the element size, the rank, the operations and the cast that Typed::table undoes. The name is
// kept as a view, so its characters must outlive the item; the macros below pass string literals.
template <typename Tab>
Model_Item Make(std::string_view name, Tab& (*get)(Job_Model&), std::initializer_list<Slot_Axis> axes, bool dynamic = false,
                Resize_Rule resize = Resize_Rule::None)
{
    Model_Item it;
    it.name = name;
    for (const Slot_Axis& a : axes) it.axes.list[static_cast<std::size_t>(it.axes.count++)] = a;
    it.dynamic = dynamic;
    it.resize = resize;
    it.element_bytes = Element_Bytes<typename Typed<Tab>::T>();
    it.rank = Typed<Tab>::R;
    it.ops = &Typed<Tab>::ops;
    // A function pointer may be converted to another function pointer type and back unchanged, but
    // must not be called in between. Typed::table converts it back first.
    it.access = reinterpret_cast<void (*)()>(get);
    return it;
}

// Short forms for the tables below. The number is the dimension, counted from 1, that the pattern,
// phase or atom slot runs along: H(1), P(2) means phases along the first dimension and patterns
// along the second.
constexpr Slot_Axis P(int d) { return {Slot_Kind::Pattern, d}; }
constexpr Slot_Axis H(int d) { return {Slot_Kind::Phase, d}; }
constexpr Slot_Axis A(int d) { return {Slot_Kind::Atom, d}; }

// The accessor goes in as a plain function pointer, so that the operations are made once per
// table type rather than once per table.
#define ACCESS(rec, field) +[](Job_Model& m) -> auto& { return m.rec.field; }
// The name is made from the two arguments, so ITEM(Phases, Nat, H(1)) is registered as
// "Phases.Nat" and reaches m.Phases.Nat. Renaming a member therefore also changes the name that
// Find_Model_Item has to be given.
#define ITEM(rec, field, ...) Make(#rec "." #field, ACCESS(rec, field), {__VA_ARGS__})
// The same as ITEM with the dynamic flag set; the resize rule stays None.
#define DYNAMIC(rec, field, ...) Make(#rec "." #field, ACCESS(rec, field), {__VA_ARGS__}, true)
// Takes a single dimension, which is entered as a pattern axis, and sets the dynamic flag together
// with the named resize rule.
#define RESIZED(rec, field, rule, dim) Make(#rec "." #field, ACCESS(rec, field), {P(dim)}, true, Resize_Rule::rule)

std::vector<Model_Item> Build()
{
    // Entries here have a phase or an atom axis, some with a pattern axis beside it. The order is
    // significant: the position of an entry decides its step, so inserting one renumbers those
    // after it.
    std::vector<Model_Item> v = {
        // Phase header and symmetry settings.
        ITEM(Phases, Nat, H(1)), ITEM(Phases, Dis, H(1)), ITEM(Phases, Ang, H(1)), ITEM(Phases, Mom, H(1)),
        ITEM(Phases, Jbt, H(1)), ITEM(Phases, Nsym, H(1)), ITEM(Phases, Cen, H(1)), ITEM(Phases, Laue, H(1)),
        ITEM(Phases, Symm_Factor_Sq, H(1)), ITEM(Phases, Symm_Factor, H(1)), ITEM(Phases, MagMat, H(1)),
        ITEM(Phases, N_Bas, H(1)), ITEM(Phases, DepMat, H(1)), ITEM(Phases, Isy, H(1)),
        ITEM(Phases, Atom_Extra_Lines, H(1)), ITEM(Phases, Str, H(1)), ITEM(Phases, Furth, H(1)),
        ITEM(Phase_Params, Strain_Model, H(1)), ITEM(Phase_Params, Size_Model, H(1)), ITEM(Phase_Params, ModS, H(1)),
        ITEM(Phases, More, H(1)), ITEM(Phases, Jvi, H(1)), ITEM(Phases, Jdi, H(1)), ITEM(Phases, Hel, H(1)),
        ITEM(Phases, Sol, H(1)), ITEM(Phases, Ter, H(1)), ITEM(Phases, Mag_Space_Group_Phase, H(1)),
        ITEM(Phases, N_Mag_Group_Lines, H(1)), ITEM(Phases, Nvk, H(1)), ITEM(Phases, K_Not_Equivalent, H(1)),
        ITEM(Phases, Mom_Count, H(1)), ITEM(Phases, Dis_Count, H(1)), ITEM(Phases, Ang_Count, H(1)),
        ITEM(Phases, Fixed_Operators, H(1)), ITEM(Phases, N_Commands, H(1)), ITEM(Phases, Layer_Axis, H(1)),
        ITEM(Phases, Layer_Order, H(1)), ITEM(Phases, Multicell_Matrix, H(3)), ITEM(Phases, Multicell_Origin, H(2)),
        ITEM(Phases, Eff_Moment, H(1)), ITEM(Phases, N_Domains, H(1)),
        // Space-group records (deep copies), cells, per-operator tables.
        ITEM(Phases, Spg, H(1)), ITEM(Phases, MSpg, H(1)), ITEM(Phases, Phase_Cell, H(1)),
        ITEM(Phases, Symmetry_Source, H(1)), ITEM(Phases, Sym_Rot_Index, H(1)), ITEM(Phases, Time_Rev, H(1)),
        ITEM(Phases, Dep_Rot_Index, H(1)), ITEM(Phases, Mag_Rot_Index, H(1)), ITEM(Phases, Sym_Trans, H(1)),
        // Magnetic symmetry and propagation vectors.
        ITEM(Phases, Mag_Phase, H(1)), ITEM(Phases, Bas_Imag_Flag, H(2)), ITEM(Phases, Dep_Phase, H(1)),
        ITEM(Phases, Kvec, H(1)), ITEM(Atoms, Mag_Vector_Used, H(1)), ITEM(Atoms, Mod_Vector_Used, H(1)),
        ITEM(Phases, Kvec_Code, H(1)), ITEM(Phases, Kvec_Number, H(1)), ITEM(Phases, Kvec_Minus_Equiv, H(1)),
        // Magnetic and site indices of the atoms.
        ITEM(Atoms, Mag, A(1)), ITEM(Atoms, Dep, A(1)), ITEM(Atoms, Vek, A(1)), ITEM(Atoms, Dvek, A(1)),
        ITEM(Atoms, In, A(1)), ITEM(Atoms, Fin, A(1)), ITEM(Atoms, N_t, A(1)), ITEM(Atoms, Atom_Mult, A(1)),
        ITEM(Atoms, Nki, A(1)), ITEM(Atoms, Imag, A(1)),
        // Peak shape and settings of each phase in each pattern.
        ITEM(Profile_Args, PVII, H(1), P(2)), ITEM(Xtal, Phase_UB_Given, H(1)), ITEM(Phases, Phase_Excluded, H(1)),
        ITEM(Phases, Ph_Shift, H(1), P(2)), ITEM(Phases, Nsp_Ref, H(1), P(2)), ITEM(Phases, Jtyp, H(1), P(2)),
        ITEM(Phases, Contributes, H(1), P(2)), ITEM(Phases, Dlim, H(1), P(2)), ITEM(Phases, RMua, H(1), P(2)),
        ITEM(Phases, RMub, H(1), P(2)), ITEM(Phases, RMuc, H(1), P(2)), ITEM(Phase_Params, PO_Naxes, H(1), P(2)),
        ITEM(Phase_Params, PO_Int_Steps, H(1), P(2)), ITEM(Phases, Pr1, H(1), P(2)), ITEM(Phases, Pr2, H(1), P(2)),
        ITEM(Phases, Pr3, H(1), P(2)), ITEM(Phase_Params, PO_Direction, H(3), P(4)), ITEM(Phases, Npr, H(1), P(2)),
        ITEM(Reflections, Nref_Phase, H(1), P(2)), ITEM(Phases, Irf, H(1), P(2)), ITEM(Xtal, Phase_ipow, H(1), P(2)),
        ITEM(Xtal, Phase_itypd, H(1), P(2)), ITEM(Xtal, Phase_Ext_Switch, H(1), P(2)),
        ITEM(Reflections, Nref_Xtal, H(1), P(2)),
        // Agreement values of each phase in each pattern, cell matrices, broadening rules.
        ITEM(Reflections, Nobs_Xtal, H(1), P(2)), ITEM(Reflections, Nobs_Xtal_Nuc, H(1), P(2)),
        ITEM(Reflections, Nobs_Xtal_Sat, H(1), P(2)), ITEM(Phase_Params, Num_ScaleFact, H(1), P(2)),
        ITEM(Phases, R_Bragg, H(1), P(2)), ITEM(Phases, ATZ, H(1)), ITEM(Phases, Occ_Factor, H(1)),
        ITEM(Reflections, SumF_Xtal, H(1), P(2)), ITEM(Reflections, SumF2_Xtal, H(1), P(2)),
        ITEM(Reflections, SumF2w_Xtal, H(1), P(2)), ITEM(Reflections, SumF_Xtal_Nuc, H(1), P(2)),
        ITEM(Reflections, SumF2_Xtal_Nuc, H(1), P(2)), ITEM(Reflections, SumF4w_Xtal_Nuc, H(1), P(2)),
        ITEM(Reflections, SumF_Xtal_Sat, H(1), P(2)), ITEM(Reflections, SumF2_Xtal_Sat, H(1), P(2)),
        ITEM(Reflections, SumF4w_Xtal_Sat, H(1), P(2)), ITEM(Reflections, Variance_Sum_Xtal, H(1), P(2)),
        ITEM(Reflections, Mean_Variance_Xtal, H(1), P(2)), ITEM(Reflections, Sum_Flip_Xtal, H(1), P(2)),
        ITEM(Reflections, Sum_wFlip2_Xtal, H(1), P(2)), ITEM(Xtal, Phase_Lambda, H(1), P(2)),
        ITEM(Phases, Brind, H(1), P(2)), ITEM(Profile_Args, ETA_CUR, H(1), P(2)),
        ITEM(Profile_Args, ETA_RIGHT, H(1), P(2)), ITEM(Phases, Chi2_Xtal, H(1), P(2)),
        ITEM(Phase_Params, Cell_Pattern, H(2), P(3)), ITEM(Phases, Cell_Volume, H(1), P(2)),
        ITEM(Phases, Cell_Volume_Variance, H(1), P(2)), ITEM(Phases, Scale_Variance, H(1), P(2)),
        ITEM(Bragg_Statistics, R_Bragg, P(1), H(2)), ITEM(Bragg_Statistics, R_F, P(1), H(2)),
        ITEM(Bragg_Statistics, Sum_Iobs, P(1), H(2)), ITEM(Bragg_Statistics, Chi2_Bragg, P(1), H(2)),
        ITEM(Xtal, Phase_UB, H(3)), ITEM(Phase_Params, Strain_Axis, H(2)), ITEM(Phase_Params, Platelet_Vector, H(2)),
        ITEM(Phase_Params, Shift_Axis, H(2)), ITEM(Phase_Params, Shift_Condition, H(3)),
        ITEM(Phase_Params, N_Shift_Zero_Cond, H(1)), ITEM(Phase_Params, Size_Condition_Int, H(3)),
        ITEM(Phase_Params, Size_Condition_Real, H(3)), ITEM(Phase_Params, N_Size_Zero_Cond, H(1)),
        ITEM(Phase_Params, Ext_Model, H(1)), ITEM(Phases, N_Cations, H(1)),
        // Bond valence, soft constraints, atom tables, phase-pattern parameters, texts.
        ITEM(Phases, N_Anions, H(1)), ITEM(Atoms, Spc, A(1)), ITEM(Atoms, Cov_Radius, A(1)),
        ITEM(Phases, Max_Dist, H(1)), ITEM(Phases, Max_Angle, H(1)), ITEM(Phases, Bvs_Tolerance, H(1)),
        ITEM(Phases, Bvs_Word, H(1)), ITEM(Phases, Cation_Names, H(2)), ITEM(Phases, Anion_Names, H(2)),
        ITEM(Phases, Dis_Labels, H(2)), ITEM(Phases, Dis_Rot, H(1)), ITEM(Phases, Dis_Trans, H(2)),
        ITEM(Phases, Dis_Value, H(1)), ITEM(Phases, Dis_Sigma, H(1)), ITEM(Phases, Dis_Calc, H(1)),
        ITEM(Phases, Dis_Chi2, H(1)), ITEM(Phases, Dis_Rms, H(1)), ITEM(Phases, Dis_Atoms, H(2)),
        ITEM(Phases, Ang_Atoms, H(2)), ITEM(Phases, Ang_Labels, H(2)), ITEM(Phases, Ang_Rot, H(2)),
        ITEM(Phases, Ang_Trans, H(3)), ITEM(Phases, Ang_Value, H(1)), ITEM(Phases, Ang_Sigma, H(1)),
        ITEM(Phases, Ang_Calc, H(1)), ITEM(Phases, Ang_Chi2, H(1)), ITEM(Phases, Ang_Rms, H(1)),
        ITEM(Phases, Mom_Label, H(1)), ITEM(Phases, Mom_Value, H(1)), ITEM(Phases, Mom_Sigma, H(1)),
        ITEM(Phases, Mom_Calc, H(1)), ITEM(Phases, Mom_Chi2, H(1)), ITEM(Phases, Mom_Rms, H(1)),
        ITEM(Scattering, Atom_Species, A(1), P(2)), ITEM(Scattering, Atom_Mag_Species, A(1), P(2)),
        ITEM(Atoms, Atom_Par, A(1)), ITEM(Atoms, Atom_Par_Number, A(1)), ITEM(Atoms, Atom_Code, A(1)),
        ITEM(Atoms, Angle_Read_In_Radians, A(1)), ITEM(Phase_Params, Phase_Par, H(1), P(3)),
        ITEM(Phase_Params, Phase_Par_Code, H(1), P(3)), ITEM(Phase_Params, Phase_Par_Number, H(1), P(3)),
        DYNAMIC(Phase_Params, Special_Hkl, H(3), P(4)), ITEM(Phases, Phase_Commands, H(2)),
        DYNAMIC(Phases, Mag_Group_Lines, H(1)), ITEM(Phases, Phase_Name, H(1)), ITEM(Phases, Phase_Note, H(1)),
        ITEM(Phases, Spg_Symbol, H(1)),
        ITEM(Phases, Nvk_Negative, H(1)), ITEM(Phase_Params, Furth_Label, H(2)), ITEM(Atoms, Atom, A(1)),
        ITEM(Atoms, Typ, A(1)), ITEM(Atoms, Atom_Comment, A(1)), ITEM(Phase_Params, Cell_Info, H(1)),
        // Further per-phase values of this job model: flags of the phase and its commands,
        // symmetry modes, moment tables and the values the set-up and the cycles keep.
        ITEM(Phases, Mag_Only, H(1)), ITEM(Phases, Shubnikov_Group, H(1)), ITEM(Phases, Mag_Symmetry_Below, H(1)),
        ITEM(Phases, Has_Content, H(1)), ITEM(Phases, NN_Grid, H(2)), ITEM(Phases, Mag_Merge, H(1)),
        ITEM(Phases, Save_Mag_Strf, H(1)), ITEM(Phases, Mag_Domain_Index, H(1)), ITEM(Phases, Hkl_File, H(1), P(2)),
        ITEM(Phases, Cell_Built, H(1)), ITEM(Phases, No_Atom_Codes, H(1)), ITEM(Phases, Moments_Ready, H(1)),
        ITEM(Phases, Mode_Positions_Ready, H(1)), ITEM(Phases, MagPh_Folded, H(1)),
        ITEM(Phases, Phase_Atom_Param_Count, H(1)), ITEM(Phases, Phase_Scale_Ratio, H(1)),
        ITEM(Phases, Saved_Cell_Limits, H(3)), ITEM(Phases, Calc_Mode_Phase, H(1)),
        ITEM(Phases, Moment_Components, H(3)), ITEM(Phases, Moment_Sigmas, H(3)),
        ITEM(Phase_Params, Phase_Par_Base, H(1)), ITEM(Atoms, N_vector_modes, H(1)), ITEM(Atoms, N_Mag_Modes, H(1)),
        ITEM(Atoms, N_Amp, H(1)), ITEM(Atoms, N_Mag_Amp, H(1)), DYNAMIC(Atoms, Pol_Vector, H(2)),
        DYNAMIC(Atoms, Mag_Pol_Vector, H(2)), ITEM(Atoms, Amp_Select, H(2)), ITEM(Atoms, Amp_Name, H(2)),
        ITEM(Atoms, Amp_Value, H(2)), ITEM(Atoms, Amp_Code, H(2)), ITEM(Atoms, Max_Amplitude, H(1)),
        ITEM(Atoms, Max_Amplitude_Given, H(1)), ITEM(Atoms, Mag_Max_Amplitude, H(1)),
        ITEM(Atoms, Mag_Max_Amplitude_Given, H(1)),
    };
    // The first entry gets step 2, the second 3 and so on. This has to run before the pattern
    // tables are appended, or they would be numbered too.
    for (std::size_t k = 0; k < v.size(); ++k) v[k].step = static_cast<int>(k) + 2;  // step 1 takes the offsets

    // Tables whose only axis is the pattern. They keep the step that a new Model_Item starts with,
    // and the resized ones at the end carry the rule by which their slot count is chosen.
    const std::vector<Model_Item> patterns = {
        // Pattern line flags, files, job and output settings.
        ITEM(Flags, Pattern_Flag, P(1)), ITEM(Flags, W_PAT, P(1)), ITEM(Patterns, Irf_File, P(1)),
        ITEM(Patterns, Data_File_Name, P(1)), ITEM(Patterns, Data_File_Ext, P(1)), ITEM(Patterns, Spr_File, P(1)),
        ITEM(Patterns, Calc_Mode, P(1)), ITEM(Patterns, Bkg_Refined, P(1)), ITEM(Patterns, Ipr, P(1)),
        ITEM(Patterns, Ppl, P(1)), ITEM(Patterns, Ioc, P(1)), ITEM(Patterns, Ls1, P(1)), ITEM(Patterns, Ls2, P(1)),
        ITEM(Patterns, Ls3, P(1)), ITEM(Patterns, Hkl, P(1)), ITEM(Patterns, Fou, P(1)),
        ITEM(Patterns, Ratio_Negative, P(1)), ITEM(Patterns, Nsc, P(1)), ITEM(Patterns, Job, P(1)),
        ITEM(Patterns, Npr, P(1)), ITEM(Patterns, Prf, P(1)), ITEM(Patterns, Nor, P(1)), ITEM(Patterns, Iwg, P(1)),
        ITEM(Patterns, Ilo, P(1)), ITEM(Patterns, Bkg_Sign, P(1)), ITEM(Patterns, Res, P(1)), ITEM(Patterns, Ste, P(1)),
        ITEM(Patterns, Iabscor, P(1)), ITEM(Patterns, Ana, P(1)), ITEM(Patterns, MORE, P(1)), ITEM(Patterns, Uni, P(1)),
        ITEM(Patterns, Cor, P(1)), ITEM(Patterns, Constant_Step, P(1)), ITEM(Patterns, Nba, P(1)),
        ITEM(Patterns, Nex, P(1)), ITEM(Patterns, Ins, P(1)), ITEM(Patterns, Anm, P(1)), ITEM(Patterns, Int, P(1)),
        ITEM(Patterns, Neutron_Pattern, P(1)), ITEM(Patterns, Dum_Factor, P(1)), ITEM(Patterns, Bkg_Window, P(1)),
        // Range, instrument and the values the readers and the set-up keep.
        ITEM(Patterns, Thmin, P(1)), ITEM(Patterns, Plot_Min, P(1)), ITEM(Patterns, Plot_Max, P(1)),
        ITEM(Patterns, Step, P(1)), ITEM(Patterns, Thmax, P(1)), ITEM(Patterns, muR, P(2)), ITEM(Patterns, Cthm, P(1)),
        ITEM(Patterns, Rpolarz, P(1)), ITEM(Patterns, AsyLim, P(1)), ITEM(Patterns, Bkpos, P(1)),
        ITEM(Patterns, Wdt, P(1)), ITEM(Patterns, PSD, P(1)), ITEM(Patterns, Sent0, P(1)),
        ITEM(Patterns, Lambda_Weight, P(2)), ITEM(Patterns, Halfwidth_UVW, P(3)), ITEM(Patterns, Shape_XY, P(2)),
        ITEM(Patterns, Lambda1, P(1)), ITEM(Patterns, Lambda2, P(1)), ITEM(Patterns, Data_Norm_Factor, P(1)),
        ITEM(Patterns, TwoTheta_Bank, P(1)), ITEM(Patterns, Dtt1_Total, P(1)), ITEM(Patterns, Dtt2_Total, P(1)),
        ITEM(Patterns, Dtt1t_Total, P(1)), ITEM(Patterns, Dtt2t_Total, P(1)), ITEM(Patterns, NPTS, P(1)),
        ITEM(Patterns, Ymax, P(1)), ITEM(Patterns, TSAMP, P(1)), ITEM(Patterns, Pattern_Numor, P(1)),
        ITEM(Patterns, Anode_Index, P(1)), ITEM(Patterns, Cnt_Factor, P(1)), ITEM(Patterns, Ds_Geometry_Flag, P(1)),
        ITEM(Patterns, Bac_File_Flag, P(1)), ITEM(Patterns, Xray_Data_Flag, P(1)), ITEM(Patterns, Bk_All_Points, P(1)),
        ITEM(Patterns, Bkg_File, P(1)),
        // Regions, background points, corrections.
        ITEM(Patterns, Excl_Low, P(2)), ITEM(Patterns, Excl_High, P(2)), ITEM(Patterns, Bkg_Pos, P(2)),
        ITEM(Setup_Work, Cor_Count, P(1)), ITEM(Setup_Work, Cor_Kind, P(1)), ITEM(Setup_Work, Cor_Model, P(1)),
        ITEM(Setup_Work, Cor_Value, P(2)), ITEM(Setup_Work, Cor_Second, P(2)), ITEM(Setup_Work, Cor_Polynomial, P(1)),
        // Agreement values of the pattern.
        ITEM(Statistics, SumYdif_All, P(1)), ITEM(Statistics, SumYdif_Bragg, P(1)), ITEM(Statistics, SumYobs_All, P(1)),
        ITEM(Statistics, SumYobs_Bragg, P(1)), ITEM(Statistics, SumYcal_All, P(1)), ITEM(Statistics, SumYcal_Bragg, P(1)),
        ITEM(Statistics, SumwYobsSQ_All, P(1)), ITEM(Statistics, SumwYobsSQ_Bragg, P(1)),
        ITEM(Statistics, Residual_All, P(1)), ITEM(Statistics, Residual_Bragg, P(1)), ITEM(Statistics, SumYnet_All, P(1)),
        ITEM(Statistics, SumYnet_Bragg, P(1)), ITEM(Statistics, SumwYnetSQ_All, P(1)),
        ITEM(Statistics, SumwYnetSQ_Bragg, P(1)), ITEM(Statistics, Deviance_All, P(1)),
        ITEM(Statistics, Deviance_Bragg, P(1)), ITEM(Statistics, Inv_Calc_Sixth_All, P(1)),
        ITEM(Statistics, Inv_Calc_Sixth_Bragg, P(1)), ITEM(Statistics, DW_Stat_All, P(1)),
        ITEM(Statistics, DW_Stat_Bragg, P(1)), ITEM(Statistics, Rp_All, P(1)), ITEM(Statistics, Rp_Bragg, P(1)),
        ITEM(Statistics, Rwp_All, P(1)), ITEM(Statistics, Rwp_Bragg, P(1)), ITEM(Statistics, Rp_Net_All, P(1)),
        ITEM(Statistics, Rp_Net_Bragg, P(1)), ITEM(Statistics, Rwp_Net_All, P(1)), ITEM(Statistics, Rwp_Net_Bragg, P(1)),
        ITEM(Statistics, Dof_All, P(1)), ITEM(Statistics, Dof_Bragg, P(1)), ITEM(Statistics, Rexp_All, P(1)),
        ITEM(Statistics, Rexp_Bragg, P(1)), ITEM(Statistics, Chi2_All, P(1)), ITEM(Statistics, Chi2_Bragg, P(1)),
        ITEM(Statistics, Dev_Star_All, P(1)), ITEM(Statistics, Dev_Star_Bragg, P(1)), ITEM(Statistics, DW_Exp_All, P(1)),
        ITEM(Statistics, DW_Exp_Bragg, P(1)), ITEM(Statistics, N_Sigma_GoF_All, P(1)),
        ITEM(Statistics, N_Sigma_GoF_Bragg, P(1)), ITEM(Statistics, Scor_All, P(1)), ITEM(Statistics, Scor_Bragg, P(1)),
        ITEM(Statistics, Rexp_Net_All, P(1)), ITEM(Statistics, Rexp_Net_Bragg, P(1)), ITEM(Statistics, NPTS_KR, P(1)),
        ITEM(Statistics, NPTS_Bragg, P(1)),
        // Additional scattering factors and the scattering data of each pattern.
        ITEM(Patterns, Scat_Type, P(2)), ITEM(Patterns, Scat_Count, P(2)), ITEM(Patterns, Scat_Coef, P(3)),
        ITEM(Patterns, Scat_X, P(3)), ITEM(Patterns, Scat_Value, P(3)), ITEM(Patterns, Scat_Extra_X, P(2)),
        ITEM(Patterns, Scat_Extra_Y, P(2)), ITEM(Patterns, Scat_Name, P(2)), ITEM(Patterns, N_Scat_Entries, P(1)),
        ITEM(Scattering, Species_Name, P(2)), ITEM(Scattering, Species_Count, P(1)),
        ITEM(Scattering, Species_Kind, P(2)), ITEM(Scattering, Form_Table_Count, P(2)),
        ITEM(Scattering, Form_Coeff, P(3)), ITEM(Scattering, Form_Table_X, P(3)), ITEM(Scattering, Scatt_Real, P(2)),
        ITEM(Scattering, Scatt_Imag, P(2)), ITEM(Scattering, Form_Points_S, P(2)), ITEM(Scattering, Form_Points_F, P(2)),
        // Global parameters.
        ITEM(Globals, Pattern_Par, P(2)), ITEM(Globals, Pattern_Par_Code, P(2)), ITEM(Globals, Pattern_Par_Number, P(2)),
        // The dynamic pattern arrays, in the order of the resize.
        RESIZED(Reflections, SPEC_REF, Count, 2), RESIZED(Reflections, IREFS, Count, 2),
        RESIZED(Reflections, extraSXinfo, Count, 2), RESIZED(Reflections, MLT, Count, 2),
        RESIZED(Reflections, ICOD, Count, 2), RESIZED(Reflections, IHKL, Count, 2), RESIZED(Reflections, FF, Count, 2),
        RESIZED(Reflections, FHASEN, Count, 2), RESIZED(Reflections, HALFL, Count, 2),
        RESIZED(Reflections, HALFG, Count, 2), RESIZED(Reflections, GAM, Count, 2), RESIZED(Reflections, GGI, Count, 2),
        RESIZED(Reflections, CCI, Count, 2), RESIZED(Reflections, ALFI, Count, 2), RESIZED(Reflections, BETI, Count, 2),
        RESIZED(Reflections, SL_I, Count, 2), RESIZED(Reflections, DL_I, Count, 2), RESIZED(Reflections, ASFA, Count, 2),
        RESIZED(Reflections, BSFA, Count, 2), RESIZED(Reflections, FOBS, Count, 2), RESIZED(Reflections, SIGM, Count, 2),
        RESIZED(Reflections, CORR, Count, 2), RESIZED(Reflections, REFS, Count, 3),
        RESIZED(Reflections, Position_Free_Factor, Count, 2), RESIZED(Points, TXV, Count, 2),
        RESIZED(Points, Y, At_Least_Two, 2), RESIZED(Points, VAR, At_Least_Two, 2), RESIZED(Points, YC, Count, 2),
        RESIZED(Points, BK, Count, 2), RESIZED(Points, KR, Count, 2), RESIZED(Points, IWW, Count, 2),
        // Beyond those: one weighting record per pattern and the magnetic vectors of each pattern.
        RESIZED(Patterns, WGHT, Count, 1), RESIZED(Reflections, Mhv, Count, 3),
    };
    v.insert(v.end(), patterns.begin(), patterns.end());
    return v;
}

#undef ACCESS
#undef ITEM
#undef DYNAMIC
#undef RESIZED

// The one counter behind Fail_Resize_Allocation and Resize_Allocation_Allowed, returned by
// reference so that both work on the same value. Zero, its starting value, means no refusal is
// pending.
int& Failure_Countdown()
{
    static int k = 0;
    return k;
}

}  // namespace

// Builds the list at the first call and hands out the same one from then on. As it is constant and
// never rebuilt, pointers to its items stay valid, which Find_Model_Item and the functions made by
// prepare depend on.
const std::vector<Model_Item>& Model_Items()
{
    static const std::vector<Model_Item> items = Build();
    return items;
}

// Tables left out of the registry on purpose, each with the reason. None of the names occurs in
// Model_Items, so a table that is added there should leave this list. The entry "Resolution.*"
// stands for a whole record; the pattern is plain text here and is not expanded.
const std::vector<Excluded_Item>& Excluded_Items()
{
    static const std::vector<Excluded_Item> items = {
        {"Patterns.N_Bkg_Profiles", "background profiles of the pattern"},
        {"Patterns.Bkg_Profile_File", "background profiles of the pattern"},
        {"Setup_Work.Add_Back_Profiles", "background profiles of the pattern"},
        {"Patterns.Laue_Sets", "Laue set of the pattern"},
        {"Patterns.Inc_Spect", "Laue set of the pattern"},
        {"Patterns.Abs_Model", "Laue set of the pattern"},
        {"Patterns.Det_Eff", "Laue set of the pattern"},
        {"Patterns.Delta_Stl", "Laue set of the pattern"},
        {"Patterns.Laue_File", "Laue set of the pattern"},
        {"Patterns.Lambda_Min", "Laue set of the pattern"},
        {"Patterns.Lambda_Max", "Laue set of the pattern"},
        {"Patterns.Lambda_Norm", "Laue set of the pattern"},
        {"Patterns.Histogram_File", "Laue set of the pattern"},
        {"Patterns.Spectrum_Histogram", "Laue set of the pattern"},
        {"Patterns.Histogram_Points", "Laue set of the pattern"},
        {"Patterns.Laue_Multiphase", "Laue set of the pattern"},
        {"Patterns.Vary_Line", "instruction text of the pattern"},
        {"Patterns.Fix_Line", "instruction text of the pattern"},
        {"Patterns.Has_Vary", "instruction text of the pattern"},
        {"Patterns.Has_Fix", "instruction text of the pattern"},
        {"Reflections.Code_ph", "phase of each reflection less one, of fixed extent and made again by each run"},
        {"Setup_Work.Phase_Form_Lookup", "work table cleared before each phase"},
        {"Setup_Work.Occ_Ratio", "work table of the phase last listed"},
        {"Resolution.*", "instrument values taken from the resolution file of the pattern"},
    };
    return items;
}

// Looks for the full name, record and field, by exact comparison: "Phases.R_Bragg" and
// "Bragg_Statistics.R_Bragg" are two items, and "R_Bragg" alone finds none. An unknown name, which
// includes the excluded ones, gives a null pointer that the caller has to test.
const Model_Item* Find_Model_Item(std::string_view name)
{
    for (const Model_Item& it : Model_Items())
        if (it.name == name) return &it;
    return nullptr;
}

// Arranges for the k-th following request for resize storage to be refused, so that the failure
// paths of grow and prepare can be exercised. Zero or a negative k cancels a pending refusal.
void Fail_Resize_Allocation(int k) { Failure_Countdown() = k; }

bool Resize_Allocation_Allowed()
{
    int& k = Failure_Countdown();
    if (k <= 0) return true;
    // Counts down and refuses exactly once, when zero is reached. After Fail_Resize_Allocation(2)
    // the first call goes from 2 to 1 and allows, the second goes from 1 to 0 and refuses, and
    // later calls find 0 and allow again. Every call counts, so it should be asked once for each
    // allocation.
    return --k != 0;
}

}  // namespace bremtok::engine

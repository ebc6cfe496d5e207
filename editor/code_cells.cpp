/*
 * Links the codewords stored in the job's tables to the grid cells that show them. A fill counts
 * the code numbers of the whole job once, takes a status word for each codeword from those counts,
 * and draws value, colour and tick from it. A click goes the other way: the tick changes the
 * codeword in the shared scratch state, which the caller must have loaded beforehand, and the pair
 * is redrawn. The name lists walk the same tables one kind at a time and are kept until rebuilt or
 * freed.
 */
#include "editor/code_cells.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>

#include "refinement/engine/names/param_names.h"

namespace bremtok::editor {

namespace {

using engine::Job;
using engine::Job_Model;

// Clamped to the table size, so that a bad count in the flags cannot send the walks past the
// arrays.
int Patterns(const Job_Model& job) { return std::clamp<int>(job.Flags.N_Patterns, 0, engine::NPATT); }
int Phases(const Job_Model& job) { return std::clamp<int>(job.Flags.Nph, 0, engine::NPHT); }

// Every codeword a status count scans, in its order: the atoms phase after phase, the vector
// components, the phase-pattern slots pattern by pattern, the pattern globals.
template <typename Visit>
void Walk_Codewords(Visit&& visit)
{
    Job_Model& job = Job();
    // Atoms of all phases lie in one table, and first is the running start of a phase. With 3 and
    // 2 atoms the phases take 1..3 and 4..5; an empty phase gives last = first - 1 and moves
    // nothing.
    int first = 1;
    for (int ph = 1; ph <= Phases(job); ++ph) {
        const int last = std::min(first + std::max<int>(job.Phases.Nat(ph), 0) - 1, engine::NATS);
        for (int i = first; i <= last; ++i)
            for (int s = 1; s <= engine::NAT_P; ++s) visit(job.Atoms.Atom_Code(i, s));
        first = last + 1;
    }
    for (int ph = 1; ph <= Phases(job); ++ph)
        for (int v = 1; v <= std::clamp<int>(job.Phases.Nvk(ph), 0, engine::N_EQ); ++v)
            for (int c = 1; c <= 3; ++c) visit(job.Phases.Kvec_Code(ph, v, c));
    for (int m = 1; m <= Patterns(job); ++m)
        for (int ph = 1; ph <= Phases(job); ++ph)
            for (int s = 1; s <= engine::MPAR; ++s) visit(job.Phase_Params.Phase_Par_Code(ph, s, m));
    for (int m = 1; m <= Patterns(job); ++m)
        for (int s = 1; s <= engine::NGL; ++s) visit(job.Globals.Pattern_Par_Code(s, m));
}

Integer Capped(double r)
{
    // Written as a negated "less than" so that NaN also yields the limit; converting NaN or a too
    // large value to an integer would be undefined.
    if (!(r < static_cast<double>(engine::Codeword_Number_Limit))) return engine::Codeword_Number_Limit;
    return static_cast<Integer>(r);
}

int Status_Colour(std::string_view status)
{
    if (status == Status_Shared) return Colour_Shared;
    if (status == Status_Refined) return Colour_Refined;
    if (status == Status_Fixed) return Colour_Fixed;
    return -1;
}

// The status of a codeword whose number is counted by count(N).
template <typename Count>
std::string_view Status_By(Real c, Count&& count)
{
    const Real a = std::fabs(c);
    // The order of the tests matters: near 0 is fixed, near 1 in size is refined, and other
    // codewords without a number, such as 5, are refined too. Only a numbered one, such as 211
    // with N = 21, needs the count, and it is shared from two carriers up.
    if (a <= 0.001f) return Status_Fixed;
    if (std::fabs(1.0f - a) <= 0.001f) return Status_Refined;
    const Integer n = Own_Code_Number(c);
    if (n == 0) return Status_Refined;
    return count(n) >= 2 ? Status_Shared : Status_Refined;
}

// Walks every codeword of the job on each call, which suits a single click; a fill of many cells
// uses Count_Code_Numbers instead.
Integer Scan_Count(Integer n)
{
    Integer count = 0;
    Walk_Codewords([&](Real code) { count += Scanned_Code_Number(code) == n; });
    return count;
}

struct Name_List {
    std::vector<std::string> names;
    Integer count = 0;
};

std::array<Name_List, 4>& Lists()
{
    static std::array<Name_List, 4> l;
    return l;
}

int Key_Index(std::string_view key)
{
    std::string k(key);
    for (char& ch : k) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    // The positions here are the kinds that Walk_Kind switches on and the indices into Lists, so
    // the three must change together.
    static constexpr std::array<std::string_view, 4> keys = {"gl", "xl", "pa", "nv"};
    for (int i = 0; i < 4; ++i)
        if (k == keys[static_cast<std::size_t>(i)]) return i;
    return -1;
}

// Every codeword of a kind with its name maker, in the list's order.
template <typename Visit>
void Walk_Kind(int kind, Visit&& visit)
{
    // The visitor receives a callable that makes the name, not the name itself, so a pass that
    // just counts builds no strings.
    Job_Model& job = Job();
    switch (kind) {
        case 0:
            for (int m = 1; m <= Patterns(job); ++m)
                for (int s = 1; s <= engine::NGL; ++s)
                    visit(job.Globals.Pattern_Par_Code(s, m), [=](std::string& n) { engine::Pattern_Parameter_Name(s, m, n); });
            break;
        case 1: {
            int first = 1;
            for (int ph = 1; ph <= Phases(job); ++ph) {
                const int last = std::min(first + std::max<int>(job.Phases.Nat(ph), 0) - 1, engine::NATS);
                for (int i = first; i <= last; ++i)
                    for (int s = 1; s <= engine::NAT_P; ++s)
                        visit(job.Atoms.Atom_Code(i, s), [=](std::string& n) { engine::Atom_Parameter_Name(i, s, ph, n); });
                first = last + 1;
            }
            break;
        }
        case 2:
            for (int m = 1; m <= Patterns(job); ++m)
                for (int ph = 1; ph <= Phases(job); ++ph)
                    for (int s = 1; s <= engine::MPAR; ++s)
                        visit(job.Phase_Params.Phase_Par_Code(ph, s, m),
                              [=](std::string& n) { engine::Phase_Pattern_Parameter_Name(ph, s, m, n); });
            break;
        default:
            for (int ph = 1; ph <= Phases(job); ++ph)
                for (int v = 1; v <= std::clamp<int>(job.Phases.Nvk(ph), 0, engine::N_EQ); ++v)
                    for (int c = 1; c <= 3; ++c)
                        visit(job.Phases.Kvec_Code(ph, v, c),
                              [=](std::string& n) { engine::Propagation_Vector_Parameter_Name(ph, v, c, n); });
            break;
    }
}

}  // namespace

// Rounds before dividing, unlike the scanned reading: 209.6 becomes 210 and gives 21 here, while
// Scanned_Code_Number cuts 20.96 to 20.
Integer Own_Code_Number(Real c) { return Capped(std::round(std::fabs(static_cast<double>(c)))) / 10; }

Integer Scanned_Code_Number(Real c) { return Capped(std::fabs(c) / 10.0f); }

void Split_Codeword(Real c, Integer& number, Real& multiplier)
{
    number = Own_Code_Number(c);
    // fmod keeps the sign of c, so -215.5 splits into number 21 and multiplier -5.5.
    multiplier = std::fmod(c, 10.0f);
}

Code_Counts Count_Code_Numbers()
{
    Code_Counts counts;
    Walk_Codewords([&](Real code) {
        if (const Integer n = Scanned_Code_Number(code); n != 0) ++counts.by_number[n];
    });
    return counts;
}

std::string_view Code_Status(Real c, const Code_Counts& counts)
{
    return Status_By(c, [&](Integer n) {
        const auto it = counts.by_number.find(n);
        return it == counts.by_number.end() ? 0 : it->second;
    });
}

std::string_view Code_Status(Real c) { return Status_By(c, Scan_Count); }

Integer Count_Code_Sharers(Real c)
{
    const Integer n = Own_Code_Number(c);
    // The codeword itself is taken off the count, so 0 means that no other carries its number; -1
    // marks a codeword without a number.
    return n == 0 ? -1 : Scan_Count(n) - 1;
}

int Code_Cell_Colour(int grid, int column, int row)
{
    int foreground = -1, background = -1;
    kit::Grid_Cell_Colour(grid, column, row, foreground, background);
    return foreground;
}

void Put_Code_Cell(int grid, int column, int row, double value, std::string_view status, std::string_view format)
{
    if (const int colour = Status_Colour(status); colour >= 0) kit::WGridColourCell(grid, column, row, colour, -1);
    kit::WGridPutCellReal(grid, column, row, value, format);
    kit::WGridPutCellCheckBox(grid, column + 1, row, status != Status_Fixed);
}

void Get_Code_Cell(int grid, int column, int row, Real& codeword)
{
    bool on = false;
    kit::WGridGetCellCheckBox(grid, column, row, on);
    // Unticking discards the number: 211 becomes 0, and ticking again gives 1, not 211.
    if (!on) codeword = 0.0f;
    else if (std::fabs(codeword) < 0.001f) codeword = 1.0f;
}

void On_Code_Cell_Clicked(const kit::Message& m, int pair_width, std::string_view format)
{
    const int grid = m.value2;
    const int column = m.column;
    const int row = m.row;
    // A message whose old and new cells differ is a move, not a click. Check boxes sit at
    // multiples of pair_width, so width 2 accepts columns 2, 4, 6; testing the width first also
    // avoids a remainder by zero.
    if (m.old_column != column || m.old_row != row || pair_width < 1 || column < pair_width || column % pair_width != 0)
        return;
    Scratch_State& s = Scratch();
    Get_Code_Cell(grid, column, row, s.codeword);
    // Cleared so that the error read below can come only from this cell. If the value does not
    // read, the scratch codeword has already changed but the cells are not redrawn.
    kit::Clear_Error();
    kit::WGridGetCellReal(grid, column - 1, row, s.value);
    if (kit::Info_Error() != kit::Err_None) return;
    s.status = Code_Status(s.codeword);
    Put_Code_Cell(grid, column - 1, row, s.value, s.status, format);
}

void Redraw_Code_Cells(int grid, std::initializer_list<int> value_columns, int first_row, int last_row,
                       std::string_view status, std::string_view format)
{
    Scratch_State& s = Scratch();
    for (int row = first_row; row <= last_row; ++row)
        for (int column : value_columns) {
            kit::Clear_Error();
            kit::WGridGetCellReal(grid, column, row, s.value);
            if (kit::Info_Error() != kit::Err_None) continue;
            Put_Code_Cell(grid, column, row, s.value, status, format);
        }
    // A skipped last cell would otherwise leave its read error for the next caller to find.
    kit::Clear_Error();
}

Scratch_State& Scratch()
{
    static Scratch_State s;
    return s;
}

void List_Refined_Names(std::string_view key)
{
    const int kind = Key_Index(key);
    if (kind < 0) return;
    Name_List& list = Lists()[static_cast<std::size_t>(kind)];
    Integer count = 0;
    Walk_Kind(kind, [&](Real code, auto&&) { count += Own_Code_Number(code) != 0; });
    list.count = count;
    // Leaves the earlier names in place while the count is already 0, so callers must go by the
    // count and not by the size of the list.
    if (count == 0) return;
    list.names.clear();
    list.names.reserve(static_cast<std::size_t>(count));
    Walk_Kind(kind, [&](Real code, auto&& name_of) {
        // The same test as in the counting pass, so the reserve fits. A codeword of 1 is refined
        // but has no number, and is not listed.
        if (Own_Code_Number(code) == 0) return;
        std::string name(20, ' ');
        name_of(name);
        list.names.push_back(std::move(name));
    });
}

void Free_Refined_Names()
{
    // The counts stay as they were; only the names go.
    for (Name_List& l : Lists()) {
        l.names.clear();
        l.names.shrink_to_fit();
    }
}

const std::vector<std::string>& Refined_Names(std::string_view key)
{
    // Gives an unknown key something lasting to refer to. For a known key the caller holds the
    // live list, which the next build or free changes.
    static const std::vector<std::string> none;
    const int kind = Key_Index(key);
    return kind < 0 ? none : Lists()[static_cast<std::size_t>(kind)].names;
}

Integer Refined_Name_Count(std::string_view key)
{
    const int kind = Key_Index(key);
    return kind < 0 ? 0 : Lists()[static_cast<std::size_t>(kind)].count;
}

}  // namespace bremtok::editor

// Symview's answers on a space group.
#include "tools/symview/group_answers.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "halvane/base/reading.h"
#include "halvane/base/fixed_text.h"
#include "halvane/base/format.h"
#include "halvane/base/fractions.h"
#include "halvane/base/small_solvers.h"
#include "halvane/base/string_error.h"
#include "halvane/crystal/reflection_conditions.h"
#include "halvane/symmetry/derive_hall_symbol.h"
#include "halvane/symmetry/listed_operators.h"
#include "halvane/symmetry/operator_text.h"
#include "halvane/symmetry/orbits.h"
#include "halvane/symmetry/set_spacegroup.h"
#include "halvane/symmetry/setting_change.h"
#include "halvane/symmetry/spacegroup_listing.h"
#include "halvane/symmetry/spacegroup_copy.h"
#include "halvane/symmetry/symmetry_elements.h"
#include "halvane/symmetry/wyckoff_positions.h"
#include "tools/spintab/magnetic_listings.h"

namespace bremtok::symview {

namespace io = halvane::io;
namespace text = halvane::text;
namespace sym = halvane::symmetry;
using spintab::Append_Line;
using spintab::CR_LF;

namespace {

// Taking the smaller length keeps a short line as it is; resize with length alone would lengthen
// it with null characters.
std::string Cut(std::string line, std::size_t length)
{
    line.resize(std::min(line.size(), length));
    return line;
}

// Whether the groups hold the same operators, translations taken modulo the lattice.
bool Same_Operators(const sym::Space_Group_Type& a, const sym::Space_Group_Type& b)
{
    const int n = a.Multiplicity;
    // Empty groups, unequal counts and counts beyond the stored operators are all refused here, so
    // the searches below, which step n places from begin(), stay inside both lists.
    if (n <= 0 || n != b.Multiplicity || n > static_cast<int>(std::min(a.Ops.size(), b.Ops.size()))) return false;
    const auto same = [](const sym::Symmetry_Operator_Type& p, const sym::Symmetry_Operator_Type& q) {
        if (p.Rot != q.Rot) return false;
        for (int i = 0; i < 3; ++i) {
            // Translations that differ by a whole lattice step count as equal: 0.75 and -0.25 give
            // d = 1.0, which rounds to 1 and leaves 0. The tolerance of 2e-4 absorbs
            // single-precision fractions such as 1/3.
            const float d = p.Tr[i] - q.Tr[i];
            if (std::fabs(d - std::round(d)) > 2e-4f) return false;
        }
        return true;
    };
    // Only a's operators are looked up in b. With equal counts this one-way search is enough as
    // long as a lists no operator twice.
    return std::all_of(a.Ops.begin(), a.Ops.begin() + n, [&](const sym::Symmetry_Operator_Type& p) {
        return std::any_of(b.Ops.begin(), b.Ops.begin() + n, [&](const sym::Symmetry_Operator_Type& q) { return same(p, q); });
    });
}

// A group carried into a setting is named by the table's symbol of that setting, where the
// table has one whose operators are exactly the group's, and takes that setting's Wyckoff
// letters: one setting, one lettering, however it is reached. False when no table setting is it.
bool Name_In_Setting(sym::Space_Group_Type& g)
{
    // This runs on g itself before any return, so what it does to g stays even when the answer is
    // false.
    sym::Complete_Wyckoff_Positions(g);
    // The symbols are derived on a copy, so a doubtful name does not reach g before the table has
    // confirmed it.
    sym::Space_Group_Type named = g;
    sym::Derive_Hall_Symbol(named);
    const bool found = !sym::Symmetry_Error && named.Spg_Number == g.Spg_Number && named.HM_Symbol.trimmed() != "Unknown";
    // The error flag is shared by the whole library. Having no name is an ordinary outcome here,
    // so the flag is read into found first and then cleared; left set, it would look like a
    // failure to the next code that tests it.
    sym::Clear_Symmetry_Error();
    if (!found) return false;
    sym::Space_Group_Type table;
    sym::Set_SpaceGroup(named.HM_Symbol.trimmed(), table);
    // A matching number and a readable symbol do not settle the setting, since the same group may
    // sit on another origin. The group rebuilt from the symbol must therefore have the same
    // operators before its names are taken over.
    const bool same = !sym::Symmetry_Error && Same_Operators(g, table);
    sym::Clear_Symmetry_Error();
    if (!same) return false;
    g.HM_Symbol = table.HM_Symbol;
    g.Hall_Symbol = table.Hall_Symbol;
    // The table's letters are taken only when both records hold the same number of orbits;
    // otherwise g keeps its own positions under the new symbols.
    if (table.Wyckoff.Num_Orbits == g.Wyckoff.Num_Orbits) g.Wyckoff = table.Wyckoff;
    return true;
}

// The new coordinates in terms of the old, x' = P^-1 (x - origin), P's columns the new basis
// vectors: "x-1/4,y-1/4,z-1/4" for a,b,c;1/4,1/4,1/4. The setting has been applied, so P inverts.
std::string Change_Of_Basis(const spintab::Setting& t)
{
    halvane::math3d::Mat3_SP pinv{};
    int fail = 0;
    halvane::math3d::Invert_Matrix_3x3(sym::Setting_Matrix_P(t.matrix, std::nullopt), pinv, fail);
    halvane::math3d::Vec3_SP shift{};
    // The shift is -P^-1 times the origin. With c doubled and the origin at 0,0,1/2, the last
    // diagonal element of P^-1 is 1/2 and the shift along z is -(1/2 * 1/2) = -1/4, so z' = z/2 -
    // 1/4.
    for (std::size_t i = 0; i < 3; ++i)
        for (std::size_t j = 0; j < 3; ++j) shift[i] -= pinv[i][j] * t.origin[j];
    std::string xyz(80, ' ');
    sym::Build_Xyz_String_Real(pinv, shift, xyz);
    return std::string(text::Trimmed(xyz));
}

}  // namespace

Group_Names Names_Of(const sym::Space_Group_Type& g)
{
    return {std::string(g.HM_Symbol.trimmed()), std::string(g.Hall_Symbol.trimmed())};
}

// Callers show the first this many entries of Op_Symbols, so each choice is a leading part of the
// full list and depends on the order in which the library stores the operators.
int Operator_Count(const sym::Space_Group_Type& g, Operator_Choice choice)
{
    switch (choice) {
    case Operator_Choice::Full_List: return g.Multiplicity;
    case Operator_Choice::Reduced_Set: return g.Num_Reduced_Ops;
    // With 24 reduced operators the count is 24 when Centring_Kind is 1 and 48 for any other kind,
    // where each reduced operator also counts with its inverted partner.
    case Operator_Choice::No_Centring: return g.Centring_Kind == 1 ? g.Num_Reduced_Ops : 2 * g.Num_Reduced_Ops;
    case Operator_Choice::None: break;
    }
    return 0;
}

std::optional<std::string> Build_Group(std::string_view symbol, const std::vector<std::string>* generators,
                                       sym::Space_Group_Type& current)
{
    // The pointer alone decides the source: when generators is not null, symbol is not read, even
    // if the list is empty.
    sym::Space_Group_Type built;
    if (generators) {
        // Closed into the whole group they generate, and named by its number.
        sym::Set_SpaceGroup_From_Generators(*generators, built);
    } else {
        sym::Set_SpaceGroup(symbol, built);
    }
    if (sym::Symmetry_Error) {
        // The box speaks to the user: the library's routine name is no part of the reason.
        std::string reason(text::Trimmed(text::Adjust_Left(sym::Symmetry_Error_Message.str())));
        // A message such as "Set_SpaceGroup: reason" is cut to "reason"; one without that prefix
        // passes unchanged.
        if (constexpr std::string_view routine = "Set_SpaceGroup:"; reason.starts_with(routine))
            reason = text::Trimmed(text::Adjust_Left(std::string_view(reason).substr(routine.size())));
        return reason;
    }
    current = std::move(built);
    return std::nullopt;
}

std::vector<std::string> Split_Generators(std::string_view field)
{
    std::vector<std::string> gens;
    // For an all-blank field find_first_not_of returns npos, and the min turns that into the
    // field's size. The result is an empty rest, where substr(npos) would throw.
    std::string_view rest = field.substr(std::min(field.find_first_not_of(' '), field.size()));
    // Once ten pieces are stored the loop ends, and the text after them is dropped without a
    // message.
    while (static_cast<int>(gens.size()) < Max_Generators) {
        const std::size_t semi = rest.find(';');
        if (semi == std::string_view::npos) {
            // Only the last piece is tested for blanks. "a;b;" therefore gives two generators,
            // while "a;;b" gives three with a blank one in the middle.
            if (!text::Is_Blank(rest)) gens.push_back(text::Pad(rest.substr(0, Generator_Length), Generator_Length));
            break;
        }
        // An overlong piece loses its end, but the search resumes after its semicolon, so the part
        // cut off does not become a generator of its own.
        gens.push_back(text::Pad(rest.substr(0, std::min(semi, Generator_Length)), Generator_Length));
        rest = rest.substr(semi + 1);
    }
    return gens;
}

// The blanks must be gone before this comparison. A shorter text such as "a,b,c" is not equal to
// the eleven characters and so goes through Change_Setting.
bool Is_Standard_Setting(std::string_view stripped) { return stripped.substr(0, 11) == "a,b,c;0,0,0"; }

namespace {

// The first operator of the group whose rotation the new basis (rows: its vectors in the old
// ones) leaves fractional, as its x,y,z text; "" when every one stays integral.
std::string Fractional_Operator(const sym::Space_Group_Type& g, const halvane::math3d::Mat3_SP& rows)
{
    halvane::math3d::Mat3_SP p{}, inverse{};
    // The setting's rows are turned into the columns of P, the form needed for P^-1 R P below.
    for (std::size_t i = 0; i < 3; ++i)
        for (std::size_t j = 0; j < 3; ++j) p[i][j] = rows[j][i];
    int failed = 0;
    halvane::math3d::Invert_Matrix_3x3(p, inverse, failed);
    // A basis that cannot be inverted gives the same empty answer as one that keeps every
    // rotation; the caller then adds nothing to the library's message.
    if (failed != 0) return {};
    // A negative multiplicity is raised to 0 before the cast, which would otherwise make it a huge
    // unsigned count.
    const std::size_t n = std::min(g.Ops.size(), static_cast<std::size_t>(std::max(0, g.Multiplicity)));
    for (std::size_t k = 0; k < n; ++k) {
        const auto& r = g.Ops[k].Rot;
        for (std::size_t i = 0; i < 3; ++i)
            for (std::size_t j = 0; j < 3; ++j) {
                // One element of P^-1 R P, the rotation in the new basis. For the basis 2a,b,c and
                // a fourfold rotation about c, the element in row 1, column 2 is 1/2 * -1 * 1 =
                // -0.5, so that operator is reported.
                double v = 0.0;
                for (std::size_t a = 0; a < 3; ++a)
                    for (std::size_t b = 0; b < 3; ++b)
                        v += static_cast<double>(inverse[i][a]) * r[a][b] * static_cast<double>(p[b][j]);
                // The tolerance of 1e-3 covers the rounding of a single-precision inverse. An
                // operator without a stored text is named by its place counted from 1, as "#5".
                if (std::fabs(v - std::round(v)) > 1.0e-3)
                    return k < g.Op_Symbols.size() ? std::string(g.Op_Symbols[k].trimmed()) : std::string("#") + std::to_string(k + 1);
            }
    }
    return {};
}

}  // namespace

std::optional<std::string> Change_Setting(std::string_view stripped, sym::Space_Group_Type& current, Group_Names* names)
{
    std::string why;
    const std::optional<spintab::Setting> t = spintab::Read_Setting(stripped, why);
    if (!t) return why;
    // The determinant carries the handedness: "b,a,c" swaps two axes, gives -1 and is refused
    // before the library is asked.
    if (const float det = halvane::math3d::Determinant_3x3_R(t->matrix); det < 0.0f)
        return "The setting " + std::string(stripped) + " is left-handed (determinant " +
               std::string(text::Trimmed(text::Adjust_Left(io::Format("(f8.2)", {det})))) + "): give a right-handed basis";
    // Results go into moved and then copied, while current is only read. Each early return below
    // can therefore leave without undoing anything.
    sym::NonConv_Space_Group_Type moved;
    sym::Setting_Change_NonConv(t->matrix, t->origin, current, moved);
    if (sym::Symmetry_Error) return std::string(sym::Symmetry_Error_Message.trimmed());
    // The calculator's record holds integer rotations: a setting whose operators are not
    // integral in the new cell is refused here with the library's message.
    sym::Space_Group_Type copied;
    sym::Copy_SpgN_To_Spg(moved, copied);
    if (sym::Symmetry_Error) {
        // The library's words, with the operator that makes the basis none of the group's.
        std::string message(sym::Symmetry_Error_Message.trimmed());
        // current still holds the group before the change, so the operator is quoted in the old
        // axes, as the listing showed it.
        if (const std::string op = Fractional_Operator(current, t->matrix); !op.empty()) {
            const std::string basis(stripped.substr(0, std::min(stripped.find(';'), stripped.size())));
            message += ": the operator " + op + " of the group is not integral in the basis " + basis +
                       " (the new cell is no cell of the group's lattice: give a basis its rotations keep)";
        }
        return message;
    }
    // The special positions follow the change of basis.
    sym::Carry_Wyckoff_Positions(current, t->matrix, t->origin, copied);
    if (sym::Symmetry_Error) return std::string(sym::Symmetry_Error_Message.trimmed());
    // The old symbols must be read before current is overwritten at the end, since a setting
    // without a table name is called by them plus the change of basis.
    const Group_Names from = Names_Of(current);
    // Naming comes after the Wyckoff positions have been carried over, because it compares their
    // number with the table's and may replace them.
    const bool named = Name_In_Setting(copied);
    if (names) {
        const std::string change = " (" + Change_Of_Basis(*t) + ")";
        *names = named ? Names_Of(copied) : Group_Names{from.hm + change, from.hall + change};
    }
    current = std::move(copied);
    return std::nullopt;
}

void Write_Setting_Information(const sym::Space_Group_Type& g, Output_Text& out)
{
    spintab::Set_Text(out, "Setting: " + std::string(g.Setting_Type.trimmed()) + std::string(CR_LF) + std::string(CR_LF));
    const int n = std::min(g.Num_Centring, static_cast<int>(g.Centring_Vectors.size()));
    for (int i = 2; i <= n; ++i) {
        std::string v(90, ' ');
        halvane::strings::Get_Vector_Text_Denom24(g.Centring_Vectors[static_cast<std::size_t>(i - 1)], v);
        const std::string line = io::Format("(a,i3,a)", {"   Lattice centring vector # ", i - 1, "   " + std::string(text::Trimmed(v))});
        Append_Line(out, Cut(line, 90));
    }
}

void Write_Operator_Listing(const sym::Space_Group_Type& g, int n, Output_Text& out)
{
    spintab::Set_Text(out, "");
    // The requested count may exceed the stored texts and is cut to them; a count of 0 leaves the
    // listing empty.
    n = std::min(n, static_cast<int>(g.Op_Symbols.size()));
    for (int i = 1; i <= n; ++i) {
        const std::string& op = g.Op_Symbols[static_cast<std::size_t>(i - 1)].str();
        bool valid = false;
        std::string element(80, ' ');
        // The first call decides whether the text reads as an operator. Only then is the element
        // symbol looked up, in the same string, so otherwise the line shows what the first call
        // left there.
        sym::Get_Operator_Type_Xyz(op, valid, &element);
        if (valid) sym::Get_Symmetry_Symbol_Xyz(op, element);
        const std::string line =
            io::Format("(a,i4,a,t14,a,t45,a)", {"SymmOp", i, ":", text::Pad(op, sym::Op_Symbol_Length),
                                                "Symbol: " + std::string(text::Trimmed(element))});
        // The line break goes before each line except the first, which is why the listing ends
        // without one.
        if (!out.text.empty()) spintab::Append(out, CR_LF);
        spintab::Append(out, text::Trimmed(Cut(line, 260)));
    }
    // An error met while reading one operator must not stay in the shared flag, where a later
    // Build_Group or Change_Setting tests it.
    sym::Clear_Symmetry_Error();
}

void Write_Wyckoff_Positions(const sym::Space_Group_Type& g, std::string_view name, Output_Text& out)
{
    spintab::Set_Text(out, "");
    // room is declared before w and lives as long, since the reference returned may point into it.
    sym::Space_Group_Type room;
    const auto& w = sym::Wyckoff_Positions(g, room);
    if (w.Num_Orbits <= 0) return;
    spintab::Append(out, "Special Wyckoff Positions for " + std::string(name));
    spintab::Append(out, CR_LF);
    Append_Line(out, "    Multp    Site           Representative Coordinates (centring translations excluded)");
    constexpr std::string_view letters = "abcdefghijklmnopqrstuvwxyz";
    // Columns as wide as the longest text needs, so that long coordinates do not run together.
    const int width = sym::Wyckoff_Column_Width(w);
    // The tab stops follow the width: 20 gives columns 30, 50 and 70, and 26 gives 30, 56 and 82.
    const std::string format =
        "(a,a,t15,a,t30,a,t" + std::to_string(30 + width) + ",a,t" + std::to_string(30 + 2 * width) + ",a)";
    // The letter comes from the orbit's index, so orbit 1 is "a", and counting down lists the last
    // letter first.
    for (int j = std::min(w.Num_Orbits, sym::Max_Wyckoff_Orbits); j >= 1; --j) {
        const auto& orbit = w.Orbits[static_cast<std::size_t>(j - 1)];
        std::string multp = io::Format("(i3)", {orbit.Multp});
        std::string site = text::Pad(letters.substr(static_cast<std::size_t>(j - 1), 1), 12);
        const int positions = std::clamp(orbit.Num_Positions, 0, sym::Max_Orbit_Positions);
        // The bound is the number of positions rounded up to a multiple of three: 4 gives 6, so
        // two lines, the second with two blank columns. With 0 positions no line is written.
        for (int first = 0; first < (positions + 2) / 3 * 3; first += 3) {
            std::array<std::string, 3> xyz;
            for (int k = 0; k < 3; ++k)
                xyz[static_cast<std::size_t>(k)] =
                    first + k < positions ? text::Pad(orbit.Positions[static_cast<std::size_t>(first + k)].str(), 40)
                                          : std::string(40, ' ');
            const std::string line = io::Format(format, {"    ", multp, site, xyz[0], xyz[1], xyz[2]});
            Append_Line(out, Cut(line, 260));
            // Further lines of the same orbit leave the multiplicity and the letter blank, at the
            // same widths so that the coordinates stay aligned.
            multp = "   ";
            site = std::string(12, ' ');
        }
    }
}

void Write_Reflection_Conditions(const sym::Space_Group_Type& g, Output_Text& out)
{
    // These blank lines are the room the library writes into; k returns how many were used, and
    // only those are shown.
    std::vector<std::string> lines(100, std::string(132, ' '));
    int k = 0;
    halvane::reflections::Get_Reflection_Conditions(g, k, lines);
    spintab::Set_Text(out, "");
    for (int i = 0; i < k; ++i) Append_Line(out, lines[static_cast<std::size_t>(i)]);
}

std::string Write_Orbit(const sym::Space_Group_Type& g, std::string_view field, Output_Text& out)
{
    // x y z, typed: each whole, none left out and none more.
    std::array<float, 3> x{};
    constexpr halvane::reading::Range coordinate{-50.0, 50.0, "-50 to 50"};
    if (std::string why = halvane::reading::Read_Items({"the field x y z", 0, field.substr(0, 90)},
                                                      {{x[0], "x", coordinate}, {x[1], "y", coordinate}, {x[2], "z", coordinate}}, {}, true);
        !why.empty())
        return why;
    // The room for the images must exist before the call. 192 is the multiplicity of the general
    // position in the largest standard groups, such as F m -3 m.
    std::vector<halvane::math3d::Vec3_SP> images(Max_Orbit_Images);
    int k = 0;
    sym::Get_Point_Orbit({x[0], x[1], x[2]}, g, k, images);
    spintab::Set_Text(out, "  Equivalent positions of the atom provided in Orbit of an Atom");
    spintab::Append(out, CR_LF);
    Append_Line(out, "  =============================================================");
    spintab::Append(out, CR_LF);
    for (int i = 1; i <= k; ++i) {
        const auto& p = images[static_cast<std::size_t>(i - 1)];
        Append_Line(out, Cut(io::Format("(i3,a,3f10.6)", {i, ": ", p[0], p[1], p[2]}), 90));
    }
    return {};
}

}  // namespace bremtok::symview

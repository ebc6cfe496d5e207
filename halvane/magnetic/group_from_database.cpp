// Magnetic space group from the database.
#include "halvane/magnetic/group_from_database.h"

#include <array>
#include <string>

#include "halvane/base/format.h"
#include "halvane/base/integer_arith.h"
#include "halvane/base/string_basics.h"
#include "halvane/magnetic/magnetic_database.h"
#include "halvane/magnetic/magnetic_operators.h"
#include "halvane/magnetic/magnetic_setting_change.h"

namespace halvane::magnetic {

namespace {

// last is inclusive and the table must stay in ascending order, because the first row with g <=
// last is taken: 98 is Monoclinic, 99 Orthorhombic. The final row has to reach the highest group
// number, or some groups would get no system.
struct System_Range {
    int last;
    const char* name;
};
// The crystal systems of the database's numbering, by the last group of each.
constexpr std::array<System_Range, 7> Systems{{{7, "Triclinic"},
                                               {98, "Monoclinic"},
                                               {660, "Orthorhombic"},
                                               {1230, "Tetragonal"},
                                               {1338, "Trigonal"},
                                               {1502, "Hexagonal"},
                                               {1651, "Cubic"}}};

// The text before its first blank, and what follows it left-adjusted.
std::string_view First_Word(std::string_view s, std::string_view* rest = nullptr)
{
    // The word and rest are views into the caller's text, so that text must outlive them.
    const std::size_t a = s.find_first_not_of(' ');
    if (a == std::string_view::npos) {
        if (rest) *rest = {};
        return {};
    }
    s.remove_prefix(a);
    // Without a further blank, find returns npos; limiting it to the size keeps the substr calls
    // below in range and leaves rest empty.
    const std::size_t b = std::min(s.find(' '), s.size());
    if (rest) {
        std::string_view r = s.substr(b);
        const std::size_t c = r.find_first_not_of(' ');
        *rest = c == std::string_view::npos ? std::string_view{} : r.substr(c);
    }
    return s.substr(0, b);
}

int Number_Before_Point(std::string_view label)
{
    int n = 0;
    // "62.441" gives 62. A label without a point is read whole, and one that does not read as an
    // integer gives 0.
    const std::size_t p = label.find('.');
    if (!Read_Free_Integer(label.substr(0, p), n)) n = 0;
    return n;
}

// Parent_Symbol: primes and blanks removed from the first 20 characters of the symbol; for a
// type-4 group the lattice subscript of the OG symbol goes first.
std::string Parent_From_Symbol(std::string_view symbol, bool og_type4)
{
    // Padding to 20 guarantees that the characters indexed below exist, even for a very short
    // symbol.
    std::string s = text::Pad(symbol, 20);
    if (og_type4) {
        // The subscript is an underscore and one character, or two when it starts with 2.
        // "P_2cmm2" loses "_2c" and becomes "Pmm2"; "P_Immm" loses "_I" and becomes "Pmmm".
        const std::size_t last = s[2] == '2' ? 4 : 3;
        for (std::size_t i = 1; i < last; ++i) s[i] = ' ';
    }
    for (std::size_t i = 0; i < text::Len_Trim(s); ++i)
        if (s[i] == '\'') s[i] = ' ';
    return strings::Remove_Blanks(s);
}

bool Find_Group(std::string_view group_id, int& g)
{
    // A text that reads as an integer is taken as a group number for good: when it is out of range
    // the search by symbol is not tried.
    if (Read_Free_Integer(group_id, g)) {
        if (g >= 1 && g <= Num_Magnetic_Groups) return true;
        Set_Magnetic_Error(" => The number of the Shubnikov group: " + io::Format("(i4)", {g}) + " is illegal!");
        return false;
    }
    const std::string_view id = text::Trimmed(group_id);
    // The comparison is exact, including case, and accepts BNS and OG symbols alike; the
    // lowest-numbered group that matches wins. After a failed search g is one past the last group
    // and must not be used.
    for (g = 1; g <= Num_Magnetic_Groups; ++g) {
        const Db_Group& d = Db_Group_Of(g);
        if (id == d.BNS_Symbol.trimmed() || id == d.OG_Symbol.trimmed()) return true;
    }
    Set_Magnetic_Error(" => The BNS symbol: " + std::string(id) + " is illegal! ");
    return false;
}

}  // namespace

bool Read_Free_Integer(std::string_view text, int& value)
{
    const std::size_t first = text.find_first_not_of(' ');
    // A list-directed read takes a leading comma or slash as a null value and succeeds without
    // storing anything, which would pass here as the number 0.
    if (first == std::string_view::npos || text[first] == ',' || text[first] == '/') return false;
    int v = 0;
    if (io::Read_List_Internal(text, {v}) != 0) return false;
    // Assigned on success alone, so a caller's value survives a failed read.
    value = v;
    return true;
}

void Set_Magnetic_Group_BNS(std::string_view group_id, std::string_view setting, Magnetic_Space_Group_Type& MGp,
                            std::optional<std::string_view> parent_text, std::optional<bool> mxmymz,
                            std::optional<bool> /*keep_database*/)
{
    // The result is cleared first and filled by the last statement, so an early return leaves a
    // default group plus the error. The text arguments must not be views into MGp, as they are
    // read after this reset.
    MGp = Magnetic_Space_Group_Type{};
    Clear_Magnetic_Error();
    if (!Db_Loaded) {
        Read_Magnetic_Database();
        if (Db_Error) {
            Set_Magnetic_Error(Db_Error_Message.trimmed());
            return;
        }
    }
    int g = 0;
    if (!Find_Group(group_id, g)) return;
    const Db_Group& d = Db_Group_Of(g);
    const std::string_view trimmed_setting = text::Trimmed(setting);
    // Exact text comparison: another spelling of the identity, for instance with spaces, still
    // goes through the setting change.
    const bool change = !text::Is_Blank(setting) && trimmed_setting != "a,b,c;0,0,0";

    Magnetic_Space_Group_Type w;
    w.Shubnikov_Number = g;
    w.BNS_Number = d.BNS_Number.str();
    w.OG_Number = d.OG_Number.str();
    w.BNS_Symbol = d.BNS_Symbol.str();
    w.OG_Symbol = d.OG_Symbol.str();
    w.Mag_Type = d.Mag_Type;
    w.Standard_Setting = true;
    w.MxMyMz_Notation = mxmymz.value_or(false);
    w.Magnetic_Cell = true;
    w.Constraints_Given = false;
    w.Trn_From_Parent = "";
    w.Trn_To_Standard = "a,b,c;0,0,0";
    w.Trn_From_Standard = "a,b,c;0,0,0";

    // The number is optional. "Pnma 62 a,b,c;0,0,0" gives symbol, number and transformation; in
    // "Pnma a,b,c;0,0,0" the second word is no integer, so it becomes the transformation and the
    // number is 0. A lone symbol leaves the transformation empty.
    if (parent_text) {
        std::string_view rest;
        w.Parent_Symbol = First_Word(*parent_text, &rest);
        std::string_view after;
        const std::string_view second = First_Word(rest, &after);
        int number = 0;
        if (Read_Free_Integer(second, number)) {
            w.Parent_Number = number;
            w.Trn_From_Parent = First_Word(after);
        } else {
            w.Parent_Number = 0;
            w.Trn_From_Parent = second;
        }
    } else if (w.Mag_Type < 4) {
        w.Parent_Number = Number_Before_Point(w.BNS_Number.str());
        w.Parent_Symbol = Parent_From_Symbol(w.BNS_Symbol.str(), false);
    } else {
        // For type 4 the OG label carries the number of the parent space group, while the BNS
        // label is built on the subgroup without time reversal.
        w.Parent_Number = Number_Before_Point(w.OG_Number.str());
        w.Parent_Symbol = Parent_From_Symbol(w.OG_Symbol.str(), true);
    }
    for (const auto& s : Systems)
        if (g <= s.last) {
            w.Crystal_System = s.name;
            break;
        }
    // A type-4 BNS symbol begins with a letter, underscore and subscript, such as "P_a"; the
    // others have the letter alone.
    w.Lattice_Letter = w.BNS_Symbol.str().substr(0, w.Mag_Type == 4 ? 3 : 1);
    w.Lattice_Symbol = w.Lattice_Letter.str();

    // The operators come from the group's operator list: the general position of a grey group
    // lists each position once, without its time-reversed twin, and the general positions of
    // the other groups do not follow the order of the operator list.
    const std::size_t p = d.BNS_Ops.size();
    if (p == 0 || d.BNS_Lattice.size() < 3) {
        Set_Magnetic_Error(io::Format("(a,i5)", {" => The database holds no complete description of group", g}));
        return;
    }
    // The first three stored vectors are skipped and the zero vector is counted, so N vectors give
    // N - 3 + 1 centrings: four give two. The count must agree with the size of BNS_Lattice, since
    // the loop below writes up to index N - 3.
    w.Num_Centring = d.BNS_Num_Lattice() - 2;
    w.Centring_Vectors.assign(static_cast<std::size_t>(w.Num_Centring), math3d::Vec3_SP{0.0f, 0.0f, 0.0f});
    for (std::size_t k = 3; k < d.BNS_Lattice.size(); ++k)
        for (int i = 0; i < 3; ++i)
            w.Centring_Vectors[k - 2][i] =
                static_cast<float>(d.BNS_Lattice[k].Num[i]) / static_cast<float>(d.BNS_Lattice[k].Denom);

    const std::size_t n = p * static_cast<std::size_t>(w.Num_Centring);
    w.Multiplicity = static_cast<std::int32_t>(n);
    w.Ops.resize(n);
    w.MOps.resize(n);
    w.Op_Symbols.resize(n);
    w.MOp_Symbols.resize(n);
    for (std::size_t j = 0; j < p; ++j) {
        const Db_Operator& o = d.BNS_Ops[j];
        const math3d::Mat3_I rot = Db_Point_Matrix(d, o.Point);
        // An all-zero matrix is the sign that the point operator was not found; no symmetry
        // operation has one.
        if (rot == math3d::Mat3_I{}) {
            Set_Magnetic_Error(io::Format("(a,i5)", {" => The database names an unknown point operator in group", g}));
            return;
        }
        w.Ops[j].Rot = rot;
        for (int i = 0; i < 3; ++i) w.Ops[j].Tr[i] = static_cast<float>(o.Trans[i]) / static_cast<float>(o.Denom);
        w.MOps[j].Rot = Moment_Matrix(rot, o.Time < 0 ? -1 : 1);
        w.MOps[j].Phase = static_cast<float>(o.Time);
    }
    // Block 0 belongs to the zero vector and is already filled. Operator j with centring k goes to
    // k * p + j: with p = 8, j = 3 and k = 1 the index is 11. The moment part is copied unchanged
    // because a centring translation neither rotates nor reverses moments.
    for (std::size_t k = 1; k < static_cast<std::size_t>(w.Num_Centring); ++k)
        for (std::size_t j = 0; j < p; ++j) {
            const std::size_t m = k * p + j;
            w.Ops[m].Rot = w.Ops[j].Rot;
            const auto& t = w.Ops[j].Tr;
            const auto& c = w.Centring_Vectors[k];
            // A sum such as 1/2 + 1/2 reaches a whole cell and has to be brought back.
            w.Ops[m].Tr = mathgen::Reduce_Into_Unit_Cell(math3d::Vec3_SP{t[0] + c[0], t[1] + c[1], t[2] + c[2]});
            w.MOps[m] = w.MOps[j];
        }
    // Runs once rotations, translations and moment parts are complete for all n operators, centred
    // copies included.
    for (std::size_t m = 0; m < n; ++m) Set_Operator_Texts(w, m);
    Collect_Anti_Translations(w);
    Classify_Centre(w, p);
    // Centring_Kind is not assigned in this function, so this line has to stay after the
    // classifying call. Kind 2 halves the list: p = 8 gives 4.
    w.Num_Reduced_Ops = static_cast<std::int32_t>(w.Centring_Kind == 2 ? p / 2 : p);

    // The group is complete in its standard setting by now, and a requested setting is derived
    // from that.
    if (change) Set_Magnetic_Space_Group(setting, w, MGp);
    else MGp = std::move(w);
}

}  // namespace halvane::magnetic

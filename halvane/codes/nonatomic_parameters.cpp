// gfix and gvary lines on a non-atomic parameter list: pieces, labels, groups and the cell
// constraints of a crystal system.
#include "halvane/codes/nonatomic_parameters.h"

#include <algorithm>

#include "halvane/base/error_pair.h"
#include "halvane/base/format.h"
#include "halvane/base/string_basics.h"
#include "halvane/base/words.h"
#include "halvane/codes/code_groups.h"
#include "halvane/codes/codes_error.h"
#include "halvane/codes/instruction_lines.h"
#include "halvane/codes/instruction_words.h"
#include "halvane/codes/refinement_code_tables.h"

namespace halvane::codes {

// Fixes and frees parameters that belong to no atom, keeping a list and the shared refinement
// tables in step. A gfix or gvary line is cut into pieces at the names of this table, a piece is
// read as a group word or as labels with numbers, and Set_NonAtomic_Codes picks the parameters
// concerned. Codes are then given by Add_NonAtomic_Code and taken back by Delete_NonAtomic_Code.
// Since a removal renumbers higher codes, a code must be read from the list right before it is
// used.
const std::array<std::string_view, NonAtomic_Name_Count> NonAtomic_Code_Names = {
    "Scalef", "Cell-a", "Cell-b", "Cell-c", "C-alpha", "C-beta", "C-gamma", "Cell",   "Up",     "Vp",
    "Wp",     "Xp",     "Yp",     "Xfract", "Size",    "Gsize",  "Strain",  "LStrain", "Qbroad", "Qdamp",
    "delta1", "delta2", "Lratio", "Sharpf", "Sratio",  "Zero",   "Diff1",   "Diff2",  "eta",    "sig2",
    "sig1",   "sig0",   "gamm2",  "gamm1",  "gamm0",   "alph0",  "alph1",   "beta0",  "beta1",  "kappa",
    "Bover",  "Abs1",   "Abs2",   "Extinct", "BCExt1", "BCExt2", "Ext11",   "Ext22",  "Ext33",  "Ext12",
    "Ext13",  "Ext23",  "S400",   "S040",   "S004",    "S220",   "S202",    "S022",   "S211",   "S121",
    "S112",   "S310",   "S301",   "S130",   "S103",    "S013",   "S031",    "Sizh2",  "Sizk2",  "Sizl2",
    "Siz2hk", "Siz2hl", "Siz2kl", "kx",     "ky",      "kz",     "bkg",     "bkg_",   "kx_",    "ky_",
    "kz_",    "Sc_",    "sycos",  "sysin",  "Dom_",    "sycos_", "sysin_"};

namespace {

constexpr std::size_t Search_Length = 150;
constexpr std::size_t Padded_Name = 10;
constexpr std::size_t Word_Length = 20;
constexpr std::size_t Max_Piece_Words = 30;

// Key k is Group_Words[k-1].
constexpr std::string_view Group_Words[8] = {"bkg", "cell", "uvw", "asize", "astrain", "extinct", "scalefs", "all"};

// Two digits of the suffix number, empty without one.
std::string Suffix_Digits(std::optional<int> suffix) { return suffix ? io::Format("(i2.2)", {*suffix}) : ""; }

// Walks over the list stay within both the declared count and the stored entries; a negative count
// gives an empty walk.
std::size_t Count_Of(const NonAtomic_Parameter_List_Type& list)
{
    return std::min(list.Params.size(), static_cast<std::size_t>(std::max(list.Num_Params, 0)));
}

std::string Lower_Name(const NonAtomic_Parameter_Type& p) { return strings::L_Case(p.Name.trimmed()); }

// Both texts must occur somewhere in the lower-case name: with suffix 1, "cell-a_01" passes and
// "cell-a_02" does not. Without a suffix the second test holds for any name.
bool Is_Cell(std::string_view lower, std::string_view s)
{
    return lower.find("cell") != std::string_view::npos && lower.find(s) != std::string_view::npos;
}

// The uvw names are compared whole, those of keys 1 and 4 to 7 by how they begin, and key 8 falls
// to the default. Names beginning with bcext join the extinct group when fixing, while freeing
// leaves them alone.
bool Selected(int key, std::string_view lower, std::string_view s, bool fixing)
{
    switch (key) {
    case 1: return lower.starts_with("bkg");
    case 2: return Is_Cell(lower, s);
    case 3: return lower == "up" || lower == "vp" || lower == "wp";
    case 4: return lower.starts_with("siz") || lower.starts_with("gsiz");
    case 5: return lower.starts_with("str") || lower.starts_with("lstr");
    case 6: return lower.starts_with("ext") || (fixing && lower.starts_with("bcext"));
    case 7: return lower.starts_with("sc");
    default: return true;
    }
}

// First position of the padded name in upper that starts a word: glued onto another word
// ("Strain" in "LStrain", "eta" in "C-beta") it would cut that word in two.
int Word_Position(std::string_view upper, std::string_view name)
{
    // The trailing blanks are part of the search, so "Cell" with its six blanks is not found in
    // "Cell-a". The result counts from 1, and 0 means the name is absent.
    const std::string padded = text::Pad(strings::U_Case(name), Padded_Name);
    for (std::size_t from = 0;;) {
        const std::size_t p = upper.find(padded, from);
        if (p == std::string_view::npos) return 0;
        if (p == 0 || upper[p - 1] == ' ') return static_cast<int>(p + 1);
        from = p + 1;
    }
}

// New codes for the six cell parameters from k0 (0-based) under the crystal system: the codes
// they carried are given back first, so that a second line does not leave parameters no field
// carries.
void Cell_Constraints(NonAtomic_Parameter_List_Type& list, std::size_t k0, std::string_view crystal_system,
                      const Limits& lim)
{
    const std::string cs(crystal_system);
    const std::size_t blank = cs.find(' ');
    const std::string system = cs.substr(0, std::min<std::size_t>(blank == std::string::npos ? cs.size() : blank, 15));
    const std::string axis = blank == std::string::npos ? "" : cs.substr(blank + 1, 5);
    const bool mono = system == "Monoclinic";
    // Letters are tried in the order b, c, a and the first present wins. A monoclinic cell naming
    // none keeps a blank here and gets its three lengths freed but no angle.
    const char unique = !mono ? ' '
                        : axis.find('b') != std::string::npos ? 'b'
                        : axis.find('c') != std::string::npos ? 'c'
                        : axis.find('a') != std::string::npos ? 'a'
                                                              : ' ';
    // The number of new codes must agree with the calls that issue them below: a tetragonal cell
    // needs two, one shared by a and b and one for c. An unlisted system leaves the list and the
    // tables untouched, without an error.
    int needed = 0;
    if (system == "Triclinic") needed = 6;
    else if (mono) needed = unique == ' ' ? 3 : 4;
    else if (system == "Orthorhombic") needed = 3;
    else if (system == "Tetragonal" || system == "Trigonal" || system == "Hexagonal") needed = 2;
    else if (system == "Cubic") needed = 1;
    else return;

    // The pointer c reaches six entries, so they must exist before it is used: with 8 parameters
    // and k0 = 3 the sum is 9 and the call fails here.
    if (k0 + 6 > Count_Of(list)) {
        Set_Error(Codes_Error, Codes_Error_Message,
                  Message("Fewer than six cell parameters from ", list.Params[k0].Name.trimmed()));
        return;
    }
    NonAtomic_Parameter_Type* const c = &list.Params[k0];
    // A code shared by several cell parameters fills one table entry, so it counts once. If a, b
    // and c share the only code and the new system is orthorhombic, three are needed, one comes
    // free and the room test asks for two.
    std::array<int, 6> held{};
    int distinct = 0;
    for (std::size_t j = 0; j < 6; ++j)
        if (c[j].Code != 0 && std::find(held.begin(), held.begin() + distinct, c[j].Code) == held.begin() + distinct)
            held[static_cast<std::size_t>(distinct++)] = c[j].Code;
    // Room is tested before anything is removed, so a return here leaves the old codes and values
    // as they were.
    if (!Room_For_Parameters(needed - distinct)) return;
    // Each code is read afresh because a removal clears its other carriers and lowers the higher
    // ones: codes 3, 3, 3, 4 become 0, 0, 0, 3 after the first removal, and the last 3 goes in its
    // turn.
    for (std::size_t j = 0; j < 6; ++j) {
        if (c[j].Code == 0) continue;
        Delete_NonAtomic_Code(c[j].Code, list);
        if (Codes_Error) return;
    }

    const int k = static_cast<int>(k0) + 1;  // a, b, c, alpha, beta, gamma are k .. k+5
    // After a first error the remaining calls do nothing. With same false the parameter takes the
    // last code issued, so no new code may come between it and the parameter it is meant to share
    // with.
    const auto add = [&](int j, bool same = true) {
        if (!Codes_Error) Add_NonAtomic_Code(k + j, list, lim.low, lim.high, lim.step, lim.condition, same);
    };
    if (system == "Triclinic") {
        for (int j = 0; j < 6; ++j) add(j);
    } else if (mono) {
        for (int j = 0; j < 3; ++j) add(j);
        // Offsets from a: 3 is alpha, 4 beta and 5 gamma, so unique axis b frees beta and sets
        // alpha and gamma to 90.
        const int free_angle = unique == 'a' ? 3 : unique == 'b' ? 4 : 5;
        if (unique != ' ') {
            for (int j = 3; j < 6; ++j)
                if (j != free_angle) c[j].Value = 90.0f;
            add(free_angle);
        }
    } else if (system == "Orthorhombic") {
        for (int j = 3; j < 6; ++j) c[j].Value = 90.0f;
        for (int j = 0; j < 3; ++j) add(j);
    } else if (system == "Cubic") {
        c[1].Value = c[2].Value = c[0].Value;
        for (int j = 3; j < 6; ++j) c[j].Value = 90.0f;
        add(0);
        add(1, false);
        add(2, false);
    } else {
        c[1].Value = c[0].Value;
        c[3].Value = c[4].Value = 90.0f;
        c[5].Value = system == "Tetragonal" ? 90.0f : 120.0f;
        add(0);
        // b must join a before c gets its code: with 5 parameters in use, a takes 6, b shares 6
        // and c takes 7, while freeing c first would tie b to c.
        add(1, false);
        add(2);
    }
}

}  // namespace

void Read_Global_Refinement_Codes(const structure_files::File_Lines_Type& lines, int first, int last,
                                  NonAtomic_Parameter_List_Type& list, std::optional<std::string_view> crystal_system,
                                  std::optional<int> suffix, std::string_view file)
{
    Walk_Instruction_Lines(lines, first, last, Line_Start::As_Written, [&](std::string& line, std::string_view) {
        const std::string key5 = strings::L_Case(line.substr(0, 5));
        if (key5 != "gfix " && key5 != "gvary") return true;
        const std::string_view mode = key5 == "gfix " ? "gfix" : "gvar";
        strings::Cut_String(line);
        std::array<std::string, Max_NonAtomic_Pieces> pieces;
        int n = 0;
        Split_NonAtomic_Line(line, pieces, n);
        if (Codes_Error) return false;
        for (int p = 0; p < n; ++p) {
            std::string& piece = pieces[static_cast<std::size_t>(p)];
            const std::string key_text =
                std::string(text::Trimmed(text::Pad(strings::L_Case(text::Trimmed(text::Adjust_Left(piece))), Word_Length)));
            int key = 0;
            for (int g = 0; g < 8; ++g)
                if (key_text == Group_Words[g]) key = g + 1;
            // Under key 0 the first word is itself a label and has to stay.
            if (key > 0) strings::Cut_String(piece);
            Apply_NonAtomic_Code_Labels(piece, key, mode, key_text, list, crystal_system, suffix);
            if (Codes_Error) return false;
        }
        return true;
    }, file);
}

void Split_NonAtomic_Line(std::string_view line, std::span<std::string> pieces, int& n)
{
    // Padding gives a name at the very end of the line the blanks it needs to match.
    const std::string source = text::Pad(line.substr(0, std::min(line.size(), Search_Length)), Search_Length);
    const std::string upper = strings::U_Case(source);
    std::array<int, NonAtomic_Name_Count> pos{};
    for (std::size_t k = 0; k < pos.size(); ++k) pos[k] = Word_Position(upper, NonAtomic_Code_Names[k]);

    Cut_Into_Pieces(line, source, pos, pieces, n, "pieces in a gfix or gvary line: ");
}

void Apply_NonAtomic_Code_Labels(std::string_view piece, int key, std::string_view mode, std::string_view key_text,
                                 NonAtomic_Parameter_List_Type& list, std::optional<std::string_view> crystal_system,
                                 std::optional<int> suffix)
{
    Clear_Codes_Error();
    // Nothing left after the keyword means the whole group, with limits, step and condition zero.
    if (text::Is_Blank(piece)) {
        Set_NonAtomic_Codes(key, mode, key_text, 0.0f, 0.0f, 0.0f, 0, list, crystal_system, suffix);
        return;
    }
    std::vector<std::string> words;
    if (!Split_Instruction_Words(piece, Max_Piece_Words, Word_Length, "a piece", words)) return;
    std::vector<bool> number(words.size());
    for (std::size_t w = 0; w < words.size(); ++w) number[w] = Is_Number(words[w]);

    if (std::find(number.begin(), number.end(), false) == number.end()) {
        Limits lim;
        if (!Limits_Of_Numbers(piece, lim)) {
            if (!Codes_Error) Set_Error(Codes_Error, Codes_Error_Message, Message("Maximum of 4 numbers in ", key_text));
            return;
        }
        Set_NonAtomic_Codes(key, mode, key_text, lim.low, lim.high, lim.step, lim.condition, list, crystal_system,
                            suffix);
        return;
    }

    const std::string s = Suffix_Digits(suffix);
    const std::size_t count = Count_Of(list);
    for (std::size_t w = 0; w < words.size(); ++w) {
        if (number[w]) continue;
        std::string label(text::Trimmed(strings::U_Case(words[w])));
        // With suffix 1 the label "CELL-A" becomes "CELL-A_01"; a label that already contains the
        // digits stays as it is.
        if (!s.empty() && label.find(s) == std::string::npos) label = text::Pad(label + "_" + s, Word_Length);
        label = std::string(text::Trimmed(label));
        // A label may be just part of a name, and the first parameter containing it is taken, so
        // the order of the list decides between several.
        std::size_t k = 0;
        while (k < count && strings::U_Case(list.Params[k].Name.str()).find(label) == std::string::npos) ++k;
        if (k == count) {
            Set_Error(Codes_Error, Codes_Error_Message, Message(" NonAtomic label not found for ", piece));
            return;
        }
        Limits lim;
        if (!Limits_After(words, number, w, lim)) return;
        // The full stored name replaces the label since key 0 compares whole names.
        const std::string name = list.Params[k].Name.str();
        Set_NonAtomic_Codes(key, mode, name, lim.low, lim.high, lim.step, lim.condition, list, crystal_system, suffix);
        if (Codes_Error) return;
    }
}

void Set_NonAtomic_Codes(int key, std::string_view mode, std::string_view name, float low, float high, float step,
                         int condition, NonAtomic_Parameter_List_Type& list,
                         std::optional<std::string_view> crystal_system, std::optional<int> suffix)
{
    Clear_Codes_Error();
    if (text::Is_Blank(name)) {
        Set_Error(Codes_Error, Codes_Error_Message, "No name for a parameter to be refined");
        return;
    }
    const bool fixing = mode == "gfix";
    if (!fixing && mode != "gvar") return;
    if (key < 0 || key > 8) {
        Set_Error(Codes_Error, Codes_Error_Message, Message("Incompatible information for this Non-atomic parameter ", name));
        return;
    }
    const std::string s = Suffix_Digits(suffix);
    const std::string lname = strings::L_Case(text::Trimmed(name));
    const std::size_t count = Count_Of(list);

    // Fixing stops at the first parameter of that name, coded or not. Freeing passes over coded
    // ones and gives a code to the first still fixed. A name that is not found changes nothing and
    // sets no error.
    if (key == 0) {
        for (std::size_t k = 0; k < count; ++k) {
            NonAtomic_Parameter_Type& p = list.Params[k];
            if (Lower_Name(p) != lname) continue;
            if (fixing) {
                if (p.Code != 0) Delete_NonAtomic_Code(p.Code, list);
                return;
            }
            if (p.Code != 0) continue;
            Add_NonAtomic_Code(static_cast<int>(k + 1), list, low, high, step, condition);
            return;
        }
        return;
    }

    // The first name holding "cell" and the suffix marks where a stands, and the five entries
    // after it are taken as the rest of the cell. Fixing goes to the general loop below instead.
    if (!fixing && key == 2 && crystal_system) {
        std::size_t k0 = 0;
        while (k0 < count && !Is_Cell(Lower_Name(list.Params[k0]), s)) ++k0;
        if (k0 == count) {
            Set_Error(Codes_Error, Codes_Error_Message, "No parameter name contains cell: no cell constraints");
            return;
        }
        Cell_Constraints(list, k0, *crystal_system, Limits{low, high, step, condition});
        return;
    }

    // Codes are handed out in list order: if 4 are in use and three fixed parameters are selected,
    // they get 5, 6 and 7. One already free keeps its code and limits.
    for (std::size_t k = 0; k < count; ++k) {
        NonAtomic_Parameter_Type& p = list.Params[k];
        if (!Selected(key, Lower_Name(p), s, fixing)) continue;
        // Each code is read only now: the removals before it renumber it.
        if (fixing && p.Code != 0) Delete_NonAtomic_Code(p.Code, list);
        else if (!fixing && p.Code == 0) Add_NonAtomic_Code(static_cast<int>(k + 1), list, low, high, step, condition);
        if (Codes_Error) return;
    }
}

void Add_NonAtomic_Code(int k, NonAtomic_Parameter_List_Type& list, float low, float high, float step, int condition,
                        std::optional<bool> same)
{
    const int count = static_cast<int>(Count_Of(list));
    if (k < 1 || k > count) {
        Set_Error(Codes_Error, Codes_Error_Message,
                  io::Format("(a,i0,a,i0)", {" Add_NonAtomic_Code: no parameter ", k, " among 1 to ", count}));
        return;
    }
    NonAtomic_Parameter_Type& p = list.Params[static_cast<std::size_t>(k - 1)];
    if (same.value_or(true)) {
        if (!Register_Parameter(p.Value, p.Name.str(), "", low, high, step, condition, k)) return;
    } else if (Param_Count < 1) {
        return;  // no code issued yet to share
    }
    // Param_Count is now either the number just registered or, when sharing, that of the last
    // parameter registered before the call.
    p.Code = Param_Count;
    p.Mult = 1.0f;
}

void Delete_NonAtomic_Code(int n, NonAtomic_Parameter_List_Type& list)
{
    if (n < 1) {
        Set_Error(Codes_Error, Codes_Error_Message,
                  " Delete_NonAtomic_Code: parameter numbers start at 1, nothing was removed");
        return;
    }
    const std::size_t count = Count_Of(list);
    bool found = false;
    // Removing 5 from codes 2, 5, 5, 7 leaves 2, 0, 0, 6, matching the tables once their entry 5
    // is gone.
    for (std::size_t k = 0; k < count; ++k) {
        NonAtomic_Parameter_Type& p = list.Params[k];
        if (p.Code == n) {
            p.Code = 0;
            p.Mult = 0.0f;
            found = true;
        } else if (p.Code > n) {
            --p.Code;
        }
    }
    // Done once after the loop, however many parameters shared the code, since they shared a
    // single entry.
    if (found) Delete_Parameter(n);
}

}  // namespace halvane::codes

// Symbol resolution and the five building modes of the space-group builder.
#include "halvane/symmetry/set_spacegroup.h"

#include <algorithm>
#include <array>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "halvane/base/fixed_text.h"
#include "halvane/base/format.h"
#include "halvane/base/string_basics.h"
#include "halvane/base/words.h"
#include "halvane/symmetry/centring.h"
#include "halvane/symmetry/full_operator_list.h"
#include "halvane/symmetry/generator_analysis.h"
#include "halvane/symmetry/hall_from_generators.h"
#include "halvane/symmetry/hall_interpreter.h"
#include "halvane/symmetry/hm_interpreter.h"
#include "halvane/symmetry/hm_spelling.h"
#include "halvane/symmetry/it_generators.h"
#include "halvane/symmetry/laue_class.h"
#include "halvane/symmetry/lattice_from_operators.h"
#include "halvane/symmetry/lattice_vectors.h"
#include "halvane/symmetry/operator_text.h"
#include "halvane/symmetry/spacegroup_table.h"
#include "halvane/symmetry/wyckoff_positions.h"

namespace halvane::symmetry {

namespace {

// Lookups cut 12 (H-M) or 16 (Hall) characters from the work symbol, so this width must not fall
// below 16.
constexpr std::size_t Work_Symbol_Length = 20;
constexpr std::size_t Generator_Text_Length = 130;
// Eight semicolons separate at most nine generators, the limit that Build_IT_Generators checks.
constexpr int Max_Separators = 8;
constexpr std::size_t Generator_Cut = 20;

// Work state of one build, kept between its steps.
struct Builder_State {
    std::string symbol = std::string(Work_Symbol_Length, ' ');
    std::string mode = "   ";
    int index = -1;  // 1-based table position, -1 for none
    std::vector<math3d::Mat3_I> rotations = std::vector<math3d::Mat3_I>(Max_Work_Operators);
    std::vector<math3d::Vec3_SP> translations = std::vector<math3d::Vec3_SP>(Max_Work_Operators);
    int system = 0;
    // Lattice_Fields accepts 0 to 2 as an index into Centre_Texts. 0 goes with an inversion centre
    // away from the origin, held in centre, and 2 with one at the origin.
    int centring_kind = 1;
    int lattice = 0;
    int n_ops = 0;
    int n_generators = 0;
    text::Fixed_Text<2> lattice_symbol;
    math3d::Vec3_SP centre{};
};

// One object serves all builds and keeps its values between them, so Build_SpaceGroup resets the
// scalar fields first. The two operator lists are not cleared: entries beyond the current count
// may come from an earlier build. Builds must not overlap or nest.
Builder_State Work;

// Positions of the entries whose Hermann-Mauguin symbol the interpreter would read otherwise.
constexpr std::array<int, 7> Hall_Built_Entries = {211, 213, 215, 375, 429, 457, 463};

const std::vector<symtab::SpaceGroup_Entry_Type>& Rows() { return symtab::Compiled_SpaceGroup_Rows(); }

// A text as blank-padded comparison sees it.
std::string_view Without_Trailing_Blanks(std::string_view s)
{
    while (!s.empty() && s.back() == text::Blank) s.remove_suffix(1);
    return s;
}

// The first row of each text, found once: a build looks its symbol up in several ways, and a
// scan of every row compared each time cost a first read more than interpreting the symbol.
class Row_Index {
public:
    // The map holds views, not copies, so the characters behind texts must outlive the index.
    // emplace leaves an existing key alone, which is why the first of several rows with equal text
    // wins. Positions are stored 1-based.
    explicit Row_Index(const std::vector<std::string_view>& texts)
    {
        for (std::size_t i = 0; i < texts.size(); ++i)
            rows_.emplace(Without_Trailing_Blanks(texts[i]), static_cast<int>(i) + 1);
    }
    int Find(std::string_view key) const
    {
        const auto at = rows_.find(Without_Trailing_Blanks(key));
        return at != rows_.end() ? at->second : -1;
    }

private:
    std::unordered_map<std::string_view, int> rows_;
};

// Looks up the first 12 characters of the work symbol, and tries the list of known misspellings
// after the exact text fails. The index is built on the first call and reused.
int Find_HM(std::string_view work_symbol)
{
    static const Row_Index index = [] {
        std::vector<std::string_view> texts;
        for (const auto& e : Rows()) texts.push_back(e.HM_Symbol.str());
        return Row_Index(texts);
    }();
    const std::string_view key = work_symbol.substr(0, 12);
    const int row = index.Find(key);
    if (row > 0) return row;
    const int misspelt = symtab::Misspelt_HM_Row(key);
    return misspelt > 0 ? misspelt : -1;
}

int Find_Hall(std::string_view work_symbol)
{
    // The upper-case copies are static because the index below keeps views into them, and they
    // must be declared first so that they exist when it is built. The work symbol is upper-case
    // too, which makes the match independent of case.
    static const std::vector<std::string> upper = [] {
        std::vector<std::string> u;
        for (const auto& e : Rows()) u.push_back(strings::U_Case(e.Hall_Symbol.str()));
        return u;
    }();
    static const Row_Index index(std::vector<std::string_view>(upper.begin(), upper.end()));
    return index.Find(work_symbol.substr(0, 16));
}

// A group with several settings has several rows; the one that comes first in the table is
// returned.
int Find_Number(int number)
{
    for (std::size_t i = 0; i < Rows().size(); ++i)
        if (Rows()[i].IT_Number == number) return static_cast<int>(i) + 1;
    return -1;
}

// The index is 1-based. With 0 or -1 the unsigned position wraps to a huge value and at() throws,
// so callers test Work.index > 0 beforehand.
const symtab::SpaceGroup_Entry_Type& Entry(int index) { return Rows().at(static_cast<std::size_t>(index) - 1); }

void Table_Fields(Space_Group_Type& spg, int index)
{
    const symtab::SpaceGroup_Entry_Type& e = Entry(index);
    spg.Spg_Number = e.IT_Number;
    spg.HM_Symbol = e.HM_Symbol.str();
    spg.Hall_Symbol = e.Hall_Symbol.str();
    std::string laue(5, ' '), point_group(5, ' ');
    Laue_Symbol_Of_Number(e.Laue_Code, laue);
    Point_Group_Symbol_Of_Number(e.Point_Group_Code, point_group);
    spg.Laue_Class = laue;
    spg.Point_Group = point_group;
    spg.Setting_Choice = e.Setting_Code.str();
    // Limits are stored in 24ths of a cell edge, three lower ones followed by three upper ones: a
    // stored 12 becomes 0.5.
    for (std::size_t i = 0; i < 3; ++i) {
        spg.Asym_Unit[i][0] = static_cast<float>(e.Asu_Limits[i]) / 24.0f;
        spg.Asym_Unit[i][1] = static_cast<float>(e.Asu_Limits[i + 3]) / 24.0f;
    }
}

void Crystal_System_Field(Space_Group_Type& spg)
{
    // A system outside 1 to 7 leaves the field as it was.
    if (Work.system >= 1 && Work.system <= 7) spg.Crystal_System = Crystal_System_Names[static_cast<std::size_t>(Work.system - 1)];
}

// The lattice and centring components that every mode copies in.
void Lattice_Fields(Space_Group_Type& spg, bool set_generators)
{
    // The lattice comes from the module's Current_Lattice and not from Work, so this has to run
    // after the operators have been interpreted and before another build changes it.
    spg.Lattice_Letter = std::string(1, Current_Lattice.Lattice_Char);
    // The clamp keeps the copied range inside the array and makes sure that at least one vector is
    // taken.
    spg.Num_Centring = std::clamp(Current_Lattice.Num_Lattice_Points, 1, Max_Lattice_Points);
    spg.Centring_Vectors.assign(Current_Lattice.Lattice_Translations.begin(),
                                Current_Lattice.Lattice_Translations.begin() + spg.Num_Centring);
    spg.Lattice_Symbol = Work.lattice_symbol;
    if (Work.lattice >= 1 && Work.lattice <= 8) spg.Bravais_Text = Bravais_Texts[static_cast<std::size_t>(Work.lattice - 1)];
    // An inversion whose translation is a lattice translation lies at the origin.
    if (Work.centring_kind == 0 &&
        Is_Lattice_Vector({2.0f * Work.centre[0], 2.0f * Work.centre[1], 2.0f * Work.centre[2]},
                          std::string(1, Current_Lattice.Lattice_Char))) {
        Work.centring_kind = 2;
        Work.centre = {0.0f, 0.0f, 0.0f};
    }
    spg.Centring_Kind = Work.centring_kind;
    if (Work.centring_kind >= 0 && Work.centring_kind <= 2) {
        spg.Centre_Text = Centre_Texts[static_cast<std::size_t>(Work.centring_kind)].str();
    }
    spg.Centre_Coord = Work.centre;
    spg.Num_Reduced_Ops = Work.n_ops;
    // Modes that work out their own generator count pass false, so that the value they stored is
    // not overwritten.
    if (set_generators) spg.Num_Generators = std::max(Work.n_generators, 0);
}

// Reads the texts into the work lists; the first that does not read ends the build.
bool Read_Operators(std::span<const std::string> texts)
{
    // The work lists have a fixed length of Max_Work_Operators, so the size is tested before
    // anything is written to them.
    if (texts.size() > static_cast<std::size_t>(Max_Work_Operators)) {
        Set_Symmetry_Error(" Set_SpaceGroup: more than 384 operators given");
        return false;
    }
    for (std::size_t k = 0; k < texts.size(); ++k) {
        Read_Xyz_Operator(texts[k], 1, Work.rotations[k], &Work.translations[k]);
        if (Symmetry_Error) return false;
    }
    return true;
}

void Analyse_Generators(int n)
{
    // The count goes in as the number of generators read. Whatever Work.n_ops holds after the
    // analysis is what Lattice_Fields records as Num_Reduced_Ops.
    Work.n_ops = n;
    text::Fixed_Text<20> lattice_text;
    Reduced_Operators_From_Generators(Work.system, Work.centring_kind, Work.lattice, Work.n_ops, Work.rotations,
                                      Work.translations, Work.lattice_symbol, Work.centre, Work.n_generators,
                                      lattice_text);
}

void Interpret_Hall(std::string_view symbol)
{
    Interpret_Hall_Symbol(Work.system, Work.centring_kind, Work.lattice, Work.n_ops, Work.rotations, Work.translations,
                          Work.lattice_symbol, Work.centre, Work.n_generators, symbol);
}

void Interpret_HM(std::string_view symbol)
{
    // Unlike the Hall call, this one passes neither the centre nor the generator count, so
    // Build_HM has to supply both itself.
    Interpret_HM_Symbol(Work.system, Work.centring_kind, Work.lattice, Work.n_ops, Work.rotations, Work.translations,
                        Work.lattice_symbol, symbol);
}

// The given texts, checked against the count.
std::optional<std::span<const std::string>> Given_Texts(const std::optional<std::span<const std::string>>& generators,
                                                         const std::optional<int>& count)
{
    if (!generators || !count) return std::nullopt;
    // The negative test comes first because the cast would turn -1 into a huge unsigned number.
    if (*count < 0 || static_cast<std::size_t>(*count) > generators->size()) {
        Set_Symmetry_Error(" Set_SpaceGroup: the count of operators exceeds the texts given");
        return std::nullopt;
    }
    // Texts beyond the count are ignored: five texts with a count of 3 give the first three.
    return generators->first(static_cast<std::size_t>(*count));
}

// The bounds follow the numbering of the space groups by crystal class, and each test relies on
// the ones above it. Number 62 falls in 16 to 74 and gives 2; 225 passes every test and gives 3.
int Generators_Of_Number(int number)
{
    if (number <= 2) return 0;
    if (number <= 15) return 1;
    if (number <= 74) return 2;
    if (number <= 88) return 1;
    if (number <= 142) return 2;
    if (number <= 148) return 1;
    if (number <= 167) return 2;
    if (number <= 176) return 1;
    if (number <= 194) return 2;
    return 3;
}

// Takes the operators as they stand, without reducing them to generators. The first letter of the
// symbol goes to the lattice search, or 'Z' when the symbol is blank; the letter returned in found
// is not used.
void Build_Fixed(std::string_view symbol, Space_Group_Type& spg, std::span<const std::string> texts)
{
    if (!Read_Operators(texts)) return;
    const int n = static_cast<int>(texts.size());
    const char letter = text::Is_Blank(symbol) ? 'Z' : symbol[0];
    char found = ' ';
    Lattice_From_Operators(Work.system, Work.centring_kind, Work.lattice, n, Work.rotations, Work.translations,
                           Work.lattice_symbol, Work.centre, found, letter);
    if (Symmetry_Error) return;
    Work.n_ops = n;
    // The word is not blank, so Build_SpaceGroup still goes on to the Wyckoff step for this mode.
    spg.HM_Symbol = "unknown";
    spg.Hall_Symbol = "unknown";
    spg.Laue_Class = "";
    spg.Setting_Choice = "Fixed symmetry operators (no info)";
    spg.Crystal_System = "";
    spg.Setting_Type = "Non-Conventional (user-given operators)";
    // One less than the number of operators, but not below zero: 4 operators give 3, an empty list
    // gives 0.
    spg.Num_Generators = std::max(n - 1, 0);
    Lattice_Fields(spg, false);
}

void Build_Generated(Space_Group_Type& spg, std::span<const std::string> texts)
{
    // Every text is checked before any of them is used, so one invalid operator stops the build
    // with the record's fields still unset by this mode.
    for (const std::string& t : texts) {
        bool valid = false;
        Get_Operator_Type_Xyz(t, valid);
        if (!valid) return;
    }
    spg.Generalized_Hall = Generalized_Hall_From_Generators(texts, static_cast<int>(texts.size()), 90);
    // Failing to find a generalized Hall symbol does not fail the build. Its error is dropped
    // here, before the operators are read, so that errors from reading and analysis are kept.
    Clear_Symmetry_Error();
    if (!Read_Operators(texts)) return;
    Analyse_Generators(static_cast<int>(texts.size()));
    if (Symmetry_Error) return;
    Crystal_System_Field(spg);
    spg.Setting_Type = "Non-Conventional (user-given operators)";
    Lattice_Fields(spg, true);
}

void Build_Hall(Space_Group_Type& spg)
{
    Interpret_Hall(Work.symbol);
    if (Symmetry_Error) return;
    // A Hall symbol that matches no row is still built from its own text; the record then gets
    // number 0 and the first 16 characters of the work symbol.
    if (Work.index > 0) {
        Table_Fields(spg, Work.index);
    } else {
        spg.Hall_Symbol = Work.symbol.substr(0, 16);
        spg.Spg_Number = 0;
    }
    Crystal_System_Field(spg);
    spg.Setting_Type = "Generated from Hall symbol";
    Lattice_Fields(spg, true);
}

void Build_HM(std::string_view symbol, Space_Group_Type& spg)
{
    Work.centre = {0.0f, 0.0f, 0.0f};
    const std::size_t colon = symbol.find(':');
    // A colon marks a setting choice. With a table row, as for "F d -3 m:2" when it is found, the
    // row's Hall symbol is interpreted, since it fixes the origin and axes. Without a row the part
    // before the colon is read as a plain H-M symbol.
    const bool from_hall = colon != std::string_view::npos && Work.index > 0;
    if (colon == std::string_view::npos) {
        Work.symbol = text::Pad(symbol, Work_Symbol_Length);
        Interpret_HM(Work.symbol);
    } else if (from_hall) {
        Work.symbol = text::Pad(Entry(Work.index).Hall_Symbol.str(), Work_Symbol_Length);
        Interpret_Hall(Work.symbol);
    } else {
        Work.symbol = text::Pad(symbol.substr(0, colon), Work_Symbol_Length);
        Interpret_HM(Work.symbol);
    }
    if (Symmetry_Error) return;
    if (Work.index > 0) {
        Table_Fields(spg, Work.index);
    } else {
        // The record keeps the full text, colon part included, although only the part before the
        // colon was interpreted.
        spg.HM_Symbol = text::Pad(symbol, Work_Symbol_Length);
        spg.Num_Generators = 0;
    }
    Crystal_System_Field(spg);
    if (from_hall) {
        spg.Setting_Type = "Generated from Hall symbol";
        // Only the Hall interpreter counts generators. On the H-M path the count comes from the
        // group number, or stays 0 without a row, and Lattice_Fields is told not to replace it.
        spg.Num_Generators = std::max(Work.n_generators, 0);
    } else {
        spg.Setting_Type = "IT (Generated from Hermann-Mauguin symbol)";
        if (Work.index > 0) spg.Num_Generators = Generators_Of_Number(Entry(Work.index).IT_Number);
    }
    Lattice_Fields(spg, false);
}

void Build_IT_Generators(std::string_view symbol, Space_Group_Type& spg)
{
    std::string gen_text(Generator_Text_Length, ' ');
    symtab::Lookup_IT_Generators(Work.symbol, gen_text);
    // The symbol tables keep an error flag of their own; it has to be turned into the symmetry
    // error, or the caller would not see the failure.
    if (symtab::Symbol_Tables_Error) {
        return Set_Symmetry_Error(" Problems in SpaceGroup: " + std::string(text::Trimmed(Work.symbol)) +
                                  " => the HM symbol or the number is incorrect ");
    }
    std::vector<std::string> texts;
    std::size_t start = 0;
    // Splits at semicolons: "a;b;c" gives three texts. The last piece has no semicolon after it
    // and runs to the end of the buffer, so even a text without separators yields one generator.
    for (;;) {
        const std::size_t semicolon = gen_text.find(';', start);
        if (semicolon == std::string::npos) {
            texts.push_back(text::Pad(std::string_view(gen_text).substr(start), Generator_Cut));
            break;
        }
        texts.push_back(text::Pad(std::string_view(gen_text).substr(start, semicolon - start), Generator_Cut));
        start = semicolon + 1;
    }
    if (static_cast<int>(texts.size()) > Max_Separators + 1) {
        return Set_Symmetry_Error(" Set_SpaceGroup: more than nine generators in the generator table");
    }
    if (!Read_Operators(texts)) return;
    Analyse_Generators(static_cast<int>(texts.size()));
    if (Symmetry_Error) return;
    // Table fields are written only once the operators have been read and analysed. Without a row
    // the caller's symbol is stored instead.
    if (Work.index > 0) {
        Table_Fields(spg, Work.index);
        spg.Setting_Type = "Generated from explicit IT generators";
    } else {
        spg.HM_Symbol = text::Pad(symbol, Work_Symbol_Length);
    }
    Crystal_System_Field(spg);
    Lattice_Fields(spg, true);
}

}  // namespace

namespace {

// Works in three stages: choose a mode and a table row from the symbol, let that mode's builder
// fill Work and the record, then expand the full operator list and the Wyckoff positions. A
// failure is left in the module error state and ends the build at once.
void Build_SpaceGroup(std::string_view symbol, Space_Group_Type& spg, std::optional<std::span<const std::string>> generators,
                      std::optional<int> count, std::optional<std::string_view> mode,
                      std::optional<std::string_view> hall_request, bool defer_wyckoff)
{
    Reset_SpaceGroup(spg);
    // The build reads the compiled rows; the setting table is left loaded for the callers that
    // read it. The Wyckoff table is loaded only by those who ask: a build takes its one row.
    if (!symtab::SpaceGroup_Table_Allocated()) symtab::Load_SpaceGroup_Table();
    Work.mode = "   ";
    Work.index = -1;
    Work.system = 0;
    Work.centring_kind = 1;
    Work.lattice = 0;
    Work.n_ops = 0;
    Work.n_generators = 0;
    Work.lattice_symbol = "";
    Work.centre = {0.0f, 0.0f, 0.0f};
    // Left-aligned, padded and upper-case is the form the table lookups expect; the builders that
    // store the caller's text use the untouched symbol.
    Work.symbol = strings::U_Case(text::Pad(text::Adjust_Left(symbol), Work_Symbol_Length));
    std::string hm_text(symbol);  // the symbol an H-M build reads: the caller's, or its table spelling
    // Used after a direct H-M lookup has failed. The texts change only when the table spelling
    // leads to a row, so a failed attempt leaves them ready for the next lookup.
    const auto Find_Spelling = [&] {
        const std::string table = Table_HM_Spelling(symbol);
        if (table.empty()) return;
        Work.index = Find_HM(strings::U_Case(text::Pad(table, Work_Symbol_Length)));
        if (Work.index < 0) return;
        hm_text = table;
        Work.symbol = strings::U_Case(text::Pad(table, Work_Symbol_Length));
    };

    if (mode) {
        Work.mode = strings::U_Case(text::Pad(text::Adjust_Left(*mode), 3));
        if (Work.mode == "HMS") {
            Work.index = Find_HM(Work.symbol);
        } else if (Work.mode == "ITC") {
            int number = 0;
            if (io::Read_List_Internal(Work.symbol, {number}) == 0) {
                // The generators are those of one setting of the group: the row is the one of
                // that setting (origin choice 2 where the group has two), so that the record's
                // symbols describe its operators.
                Work.index = -1;
                // The range test guards the table index below; the generator table is filled on
                // first use.
                if (number >= 1 && number <= 230) {
                    if (!symtab::IT_Generators_Loaded) symtab::Fill_IT_Generator_Table();
                    const std::string setting =
                        strings::U_Case(symtab::IT_Generator_Table[static_cast<std::size_t>(number - 1)].str().substr(0, 10));
                    Work.index = Find_HM(text::Pad(setting, Work_Symbol_Length));
                    // A setting text that leads to a row of another group is rejected, and the
                    // first row with the right number is taken instead.
                    if (Work.index > 0 && Entry(Work.index).IT_Number != number) Work.index = -1;
                }
                if (Work.index < 0) Work.index = Find_Number(number);
            } else {
                // Text that does not read as a number is taken as an H-M symbol.
                Work.index = Find_HM(Work.symbol);
            }
        } else if (Work.mode == "HAL") {
            Work.index = Find_Hall(Work.symbol);
        }
        if (Work.mode == "HMS" && Work.index < 0) {
            Find_Spelling();
        }
    } else {
        std::array<float, 10> values{};
        std::array<int, 10> ivalues{};
        int numbers = 0;
        strings::GETNUM(Work.symbol, values, ivalues, numbers);
        // GETNUM is used here only to find out whether the text is a number, so its complaint
        // about an ordinary symbol must not linger.
        strings::Clear_String_Error();
        if (numbers == 1) {
            const int number = ivalues[0];
            if (number < 1 || number > 230) return Set_Symmetry_Error(" Number of Space Group out of limits");
            Work.index = Find_Number(number);
            if (Work.index > 0) {
                // A bare number is built from the Hall symbol of the group's first row: "62" takes
                // the first row numbered 62 and goes on in mode HAL.
                Work.symbol = text::Pad(Entry(Work.index).Hall_Symbol.str(), Work_Symbol_Length);
                Work.mode = "HAL";
            }
        } else {
            Work.index = Find_HM(Work.symbol);
            // An exact Hall symbol is tested before respelling, so that it is not taken for a
            // loosely written H-M symbol.
            if (Work.index < 0 && Find_Hall(Work.symbol) < 0) {
                // A spelling of a table symbol before anything else: an H-M text read as a
                // Hall symbol gives another group without a word.
                Find_Spelling();
            }
            if (Work.index > 0) {
                Work.mode = "HMS";
                // Only the presence of hall_request counts; its text is not read.
                if (hall_request) {
                    Work.mode = "HAL";
                    Work.symbol = text::Pad(Entry(Work.index).Hall_Symbol.str(), Work_Symbol_Length);
                }
                if (Work.mode == "HMS" &&
                    std::find(Hall_Built_Entries.begin(), Hall_Built_Entries.end(), Work.index) != Hall_Built_Entries.end()) {
                    Work.mode = "HAL";
                    Work.symbol = text::Pad(Entry(Work.index).Hall_Symbol.str(), Work_Symbol_Length);
                }
            } else {
                // With no H-M row the choices are tried in order: a tabled Hall symbol, supplied
                // generators, then a text that has the form of a Hall symbol. Generators therefore
                // come before a Hall symbol that is not in the table.
                Work.index = Find_Hall(Work.symbol);
                if (Work.index > 0) {
                    Work.mode = "HAL";
                } else if (generators) {
                    Work.mode = "GEN";
                } else if (Reads_As_Hall_Symbol(symbol)) {
                    Work.mode = "HAL";
                } else {
                    return Set_Symmetry_Error(" Set_SpaceGroup: " + std::string(text::Trimmed(symbol)) +
                                              " is neither a Hermann-Mauguin symbol nor a Hall symbol");
                }
            }
        }
    }

    if (Work.mode == "FIX") {
        if (!generators || !count) return Set_Symmetry_Error(" Generators should be provided if FIX option is Used");
        const auto texts = Given_Texts(generators, count);
        if (!texts) return;
        Build_Fixed(symbol, spg, *texts);
    } else if (Work.mode == "GEN") {
        if (!generators || !count) {
            return Set_Symmetry_Error(" Generators should be provided in GEN calling Set_SpaceGroup");
        }
        const auto texts = Given_Texts(generators, count);
        if (!texts) return;
        Build_Generated(spg, *texts);
    } else if (Work.mode == "HAL") {
        Build_Hall(spg);
    } else if (Work.mode == "HMS") {
        // hm_text holds the table spelling when one was substituted, so the interpreter reads the
        // same symbol that gave the row.
        Build_HM(hm_text, spg);
    } else if (Work.mode == "ITC") {
        Build_IT_Generators(symbol, spg);
    } else {
        // Reached by a mode name that is none of the five, or by a number without a table row,
        // which leaves the mode blank.
        return Set_Symmetry_Error(" Problems in SpaceGroup");
    }
    // The builders return early without a status, so the error flag decides whether the work lists
    // may be expanded.
    if (Symmetry_Error) return;

    Build_Full_Operator_List(spg, Work.mode, Work.index, Work.rotations, Work.translations);
    if (Symmetry_Error) return;
    // Without an H-M symbol the record is finished here and no Wyckoff positions are attached.
    if (spg.HM_Symbol.blank()) return;
    // The reset above cleared the Wyckoff table, and no builder writes it.
    if (defer_wyckoff) Defer_Cleared_Wyckoff_Positions(spg);
    else Fill_Wyckoff_Positions(spg);
}

}  // namespace

void Set_SpaceGroup(std::string_view symbol, Space_Group_Type& spg, std::optional<std::span<const std::string>> generators,
                    std::optional<int> count, std::optional<std::string_view> mode,
                    std::optional<std::string_view> hall_request)
{
    Build_SpaceGroup(symbol, spg, generators, count, mode, hall_request, false);
}

// No generators can be passed this way, so the modes FIX and GEN end in an error; symbols and
// numbers resolve as in Set_SpaceGroup.
void Set_SpaceGroup_Deferring_Wyckoff(std::string_view symbol, Space_Group_Type& spg, std::optional<std::string_view> mode)
{
    Build_SpaceGroup(symbol, spg, std::nullopt, std::nullopt, mode, std::nullopt, true);
}

}  // namespace halvane::symmetry

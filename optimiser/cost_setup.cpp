// Reading of the cost-function lines of xx.kvf and the two cost reports.
#include "optimiser/cost_setup.h"

#include <algorithm>
#include <span>
#include <string>
#include <vector>

#include "halvane/base/format.h"
#include "halvane/base/reading.h"
#include "halvane/base/string_basics.h"
#include "halvane/base/units.h"
#include "halvane/structure/coordination.h"
#include "halvane/structure/geometry_state.h"
#include "optimiser/program_state.h"

namespace bremtok::optimiser {

namespace {

namespace io = halvane::io;
namespace text = halvane::text;
namespace reading = halvane::reading;
namespace bv = halvane::bond_valence;

// Turns the lines of the .kvf file into the shared Cost_Function_Setup and prints two reports from
// it. Readn_Set_CostFunctPars resets the record, reads the damin lines as one batch, then takes
// the other keyword lines in file order, so a coor line has to stand above the opti line that
// names coordination. When every line has been read it scales the weights to a sum of 1 and, for
// costs 5, 6 and 9, builds the bond-valence configuration and the neighbour table. The first
// failure stores its message in the record and ends the reading, so callers must look at
// Cost_Error before using the rest.
void Set_Cost_Error(std::string_view message)
{
    Cost_Function_Setup.Cost_Error = true;
    Cost_Function_Setup.Cost_Error_Message = message;
}

// A keyword of these lines is known by the first four letters of the line's first word
// ("coordination" is coor, "radiation" radi), tol and dmax only whole, case ignored.
bool Is_Cost_Keyword(std::string_view word, std::string_view key)
{
    // These keys need the whole word, so "tolerance" is not taken for tol. The other keys compare
    // their own length only, and the size test below keeps a shorter word from matching.
    if (key == "tol" || key == "dmax" || key == "damin") return halvane::strings::L_Case(word) == key;
    return word.size() >= key.size() && halvane::strings::L_Case(word.substr(0, key.size())) == key;
}

constexpr reading::Word_Rules Rules{.comment = "!"};
// A weight of 0 is accepted: the cost function is then active and reported but adds nothing to the
// total.
constexpr reading::Range Weight_Range{0, 1.0e6, "0 to 1e6"};

// The cost functions in the order their weights are set from an opti line: bvs_coulomb after
// bond-valence, so that its first weight is the bond-valence one when both are named.
constexpr int Search_Order[Num_Costs] = {0, 1, 7, 2, 3, 4, 5, 6, 8, 9, 10, 11};

// The words of an opti line: each a cost function's name, each name with its weight after it
// when one is written (1 when not; bvs_coulomb two), the first of a repeated name counting.
// A word that is neither a name nor a weight is refused, and so is a weight that does not read.
bool Read_Opti_Line(const reading::Record& r)
{
    auto& c = Cost_Function_Setup;
    const std::vector<reading::Word> words = reading::Words(r.text, Rules);
    // The whole line is gathered here before the set-up record is touched, so a refused word
    // leaves the weights as they were.
    std::array<bool, Num_Costs> named{};
    std::array<std::array<float, 2>, Num_Costs> weights{};
    for (std::size_t k = 0; k < words.size();) {
        const std::string_view word = words[k].text;
        const std::string name = halvane::strings::L_Case(word);
        const auto found = std::find(Cost_Names.begin(), Cost_Names.end(), name);
        if (found == Cost_Names.end()) {
            // The word's position is given counting from 1, and the reason depends on whether the
            // word looks like a number. A second number after a name that takes one weight also
            // ends here, since the loop below leaves it to be read as a name.
            Set_Cost_Error(" => Error reading the opti line: " +
                           reading::Refusal(r, static_cast<int>(k) + 1, "cost function", word,
                                            reading::Meant_As_Number(word) ? "is a weight without a cost function before it"
                                                                            : "is no cost function of Heatwalk"));
            return false;
        }
        const std::size_t n = static_cast<std::size_t>(found - Cost_Names.begin());
        ++k;
        std::array<float, 2> w{1.0f, 1.0f};
        std::size_t read = 0;
        // Takes numbers until the name has its share or a non-number comes. With "fobs-fcal 2
        // dis-restr", the 2 goes to fobs-fcal, k moves to dis-restr, and that one finds no number
        // and keeps its 1.
        for (; read < (n == 6 ? 2u : 1u) && k < words.size() && reading::Meant_As_Number(words[k].text); ++read, ++k)
            if (std::string why = reading::Number_Problem(words[k].text, w[read], Weight_Range); !why.empty()) {
                Set_Cost_Error(" => Error reading the opti line: " +
                               reading::Refusal(r, static_cast<int>(k) + 1, "weight of " + name, words[k].text, why));
                return false;
            }
        // bvs_coulomb weighs two terms: one weight alone would leave the other to a default.
        if (n == 6 && read == 1) {
            Set_Cost_Error(" => Error reading the opti line: " + reading::Missing_Item_Refusal(r, static_cast<int>(k) + 1, "Coulomb weight of bvs_coulomb"));
            return false;
        }
        // The repeated name's weights were still read and checked above, and k already stands
        // behind them, so skipping here loses no place in the line.
        if (named[n]) continue;
        named[n] = true;
        weights[n] = w;
    }
    // Each of the twelve is either set or cleared here, so a second opti line replaces the choice
    // of the first one instead of adding to it.
    for (int n : Search_Order) {
        const std::size_t i = static_cast<std::size_t>(n);
        // Coordination needs the expected numbers of a coor line read earlier; without them it
        // stays off although it was named.
        const bool on = named[i] && (n != 8 || c.Coordination_Read);
        if (!on) {
            c.Cost_Active[i] = 0;
            c.Cost_Weight[i] = 0.0f;
            continue;
        }
        c.Cost_Active[i] = 1;
        if (n == 6) {
            // The bond-valence part of cost 6 is kept in slot 5, which the earlier pass for 5 may
            // just have cleared. "bvs_coulomb 2 3" alone gives weights 2 and 3 in slots 5 and 6,
            // with Cost_Active[5] still 0; hence 5 must come before 6 in Search_Order.
            c.Cost_Weight[5] = weights[i][0];
            c.Cost_Weight[6] = weights[i][1];
            continue;
        }
        c.Cost_Weight[i] = weights[i][0];
        if (n == 8) {
            // The norm is 100 over the sum of the expected numbers: 4, 4 and 2 add up to 10 and
            // give 10.
            float sum = 0.0f;
            for (const auto& a : Atoms.Atoms) sum += a.Free_Vars[3];
            // No expected coordination at all: a norm of 0 rather than a division by zero.
            c.Coord_Norm = sum != 0.0f ? 100.0f / sum : 0.0f;
        }
    }
    return true;
}

// One expected coordination number per atom, in the order of the atoms.
bool Read_Coordination_Line(const reading::Record& r)
{
    std::vector<float> v(Atoms.Atoms.size(), 0.0f);
    std::vector<std::string> names;
    names.reserve(v.size());
    for (const auto& a : Atoms.Atoms)
        names.push_back("coordination of " + (a.Label.blank() ? "atom " + std::to_string(names.size() + 1) : std::string(a.Label.trimmed())));
    std::vector<reading::Item> items;
    // Every item writes its number into v[i], so v must keep its size and place until the values
    // are copied to the atoms.
    for (std::size_t i = 0; i < v.size(); ++i) items.push_back({v[i], names[i], {0, 100, "0 to 100"}});
    if (std::string refusal = reading::Read_Items(r, items, Rules); !refusal.empty()) {
        Set_Cost_Error(" => Error reading the coordination line: " + refusal);
        return false;
    }
    // Reached only when the whole line has been read, so a refused line changes no atom. Slot 3
    // holds the expected coordination, which the opti line sums and the final report prints.
    for (std::size_t i = 0; i < v.size(); ++i) Atoms.Atoms[i].Free_Vars[3] = v[i];
    Cost_Function_Setup.Coordination_Read = true;
    return true;
}

// Reads the one required number of a dmax, tol or wave line straight into value; key and name
// serve the error message only.
bool Read_Value(const reading::Record& r, std::string_view key, std::string_view name, float& value, const reading::Range& range)
{
    if (std::string refusal = reading::Read_Items(r, {{value, name, range}}, Rules); !refusal.empty()) {
        Set_Cost_Error(" => Error reading the " + std::string(key) + " line: " + refusal);
        return false;
    }
    return true;
}

// damin s1 s2 dmin power: the species taken whole (two characters at most, as the tables name
// them), the distance and the power within their ranges.
bool Read_Anti_Bump(std::span<const reading::Record> lines)
{
    auto& c = Cost_Function_Setup;
    const std::size_t n = lines.size();
    // The tables get their full size at once, one entry per damin line, because the distance and
    // the power are read directly into entry k.
    c.Bump_Count = static_cast<int>(n);
    c.Bump_Species_1.assign(n, "");
    c.Bump_Species_2.assign(n, "");
    c.Bump_Dmin.assign(n, 0.0f);
    c.Bump_Power.assign(n, 0);
    for (std::size_t k = 0; k < n; ++k) {
        std::string a, b;
        // The lower limit 0x1p-126 is the smallest normal float, so a distance of 0 is refused as
        // well as a negative one.
        if (std::string refusal = reading::Read_Items(lines[k], {{a, "first species"}, {b, "second species"},
                                                                 {c.Bump_Dmin[k], "shortest distance", {0x1p-126, 20, "above 0, at most 20 A"}},
                                                                 {c.Bump_Power[k], "power", {1, 64}}}, Rules);
            !refusal.empty()) {
            Set_Cost_Error(" => Error reading the damin line: " + refusal);
            return false;
        }
        // The species fields hold two characters, so a longer name is refused before it is stored.
        for (const std::string* s : {&a, &b})
            if (std::string why = reading::Name_Problem(lines[k], "species", *s, 2); !why.empty()) {
                Set_Cost_Error(" => Error reading the damin line: " + why);
                return false;
            }
        c.Bump_Species_1[k] = a;
        c.Bump_Species_2[k] = b;
    }
    return true;
}

// Carries an error of the bond-valence library over to the set-up record, cut to 132 characters.
// The library's flag stays up until cleared, so it has to be cleared before the first call that is
// checked this way.
bool BV_Failed()
{
    if (!bv::BV_Error_Flag) return false;
    Set_Cost_Error(bv::BV_Error_Text.str().substr(0, 132));
    return true;
}

}  // namespace

void Readn_Set_CostFunctPars(const halvane::structure_files::File_Lines_Type& lines, std::string_view file_name)
{
    // A fresh record also drops the error, weights and tables of an earlier call.
    Cost_Function_Setup = Cost_Function_Setup_Type{};
    auto& c = Cost_Function_Setup;
    const std::string file = file_name.empty() ? Code + ".kvf" : std::string(file_name);
    // Each line's keyword and the record of what follows it.
    struct Line {
        std::string_view word;
        reading::Record values;
    };
    // The keywords are views into lines, not copies, so lines must outlive this list.
    std::vector<Line> keyed;
    std::vector<reading::Record> damin;
    for (std::size_t i = 0; i < lines.Lines.size(); ++i) {
        const std::string_view l = lines.Lines[i];
        const std::string_view word = reading::First_Word(l);
        if (word.empty() || word[0] == '!' || word[0] == '#') continue;
        std::string_view rest;
        // The word is already known, so the call serves only to obtain the rest of the line behind
        // it.
        reading::Is_Keyword(l, word, &rest);
        const reading::Record values{file, static_cast<int>(i) + 1, rest};
        // Damin lines are set apart because their tables are sized by their number. They are also
        // read first, so a mistake in one is reported before a mistake higher up in another line.
        if (Is_Cost_Keyword(word, "damin")) damin.push_back(values);
        else keyed.push_back({word, values});
    }
    if (!damin.empty() && !Read_Anti_Bump(damin)) return;

    float tolerance = 20.0f;  // the configuration's own default when no tol line is given
    // A word that matches no keyword is passed over without an error, as other lines of the file
    // have their own readers. Where dmax, tol or wave is repeated, the last line counts.
    for (const Line& l : keyed) {
        const auto is = [&](std::string_view key) { return Is_Cost_Keyword(l.word, key); };
        bool ok = true;
        if (is("coor")) ok = Read_Coordination_Line(l.values);
        else if (is("opti")) ok = Read_Opti_Line(l.values);
        else if (is("dmax")) ok = Read_Value(l.values, "dmax", "longest distance", c.Dist_Max, {0x1p-126, 20, "above 0, at most 20 A"});
        else if (is("tol")) ok = Read_Value(l.values, "tol", "tolerance", tolerance, {0, 100, "0 to 100 percent"});
        else if (is("radi")) {
            // With neither word found the radiation keeps its default, NUC; if both occur, the
            // electron one wins because it is tested last.
            const std::string s = halvane::strings::L_Case(l.values.text);
            if (text::Index(s, "xra") > 0 || text::Index(s, "x-ra") > 0) c.Radiation = "XRA";
            if (text::Index(s, "elect") > 0) c.Radiation = "ELE";
        } else if (is("wave")) ok = Read_Value(l.values, "wave", "wavelength", c.Wavelength, {0x1p-126, 100, "above 0, at most 100 A"});
        if (!ok) return;
    }

    // The sum is complete before any weight is divided: weights 2, 1 and 1 become 0.5, 0.25 and
    // 0.25. Both weights of bvs_coulomb count in it.
    float sum = 0.0f;
    for (float w : c.Cost_Weight) sum += w;
    // Nothing weighted: the weights stay 0.
    if (sum != 0.0f)
        for (float& w : c.Cost_Weight) w /= sum;

    if (c.Cost_Active[5] == 0 && c.Cost_Active[6] == 0 && c.Cost_Active[9] == 0) return;
    if (Atoms.Num_Atoms <= 0 || Atoms.Atoms.empty()) {
        Set_Cost_Error(" Fatal Error: 0 atoms! => Atom-list must be allocated before calling Readn_Set_CostFunctPars");
        return;
    }
    bv::Allocate_Bond_Valence_Config(Atoms.Num_Atoms, c.BV_Config);
    c.BV_Config.Atoms = Atoms.Atoms;
    // Makes the list as long as the atom count the configuration was allocated for, whatever the
    // length of the program's own vector.
    c.BV_Config.Atoms.resize(static_cast<std::size_t>(Atoms.Num_Atoms));
    bv::Clear_Bond_Valence_Error();
    bv::Species_Options options;
    options.multiplicity = Space_Group.Multiplicity;
    options.tolerance = tolerance;
    bv::Set_Species_List(c.BV_Config, options);
    if (BV_Failed()) return;

    halvane::geometry::Clear_Geometry_Error();
    // Uses Dist_Max, so it has to wait until a dmax line has been read.
    halvane::geometry::Allocate_Coordination_Info(Atoms, Space_Group.Multiplicity, c.Dist_Max, c.Max_Coordination);
    // The cost functions fill this table at every evaluation: without it they cannot run.
    if (halvane::geometry::Geometry_Error) {
        Set_Cost_Error(halvane::geometry::Geometry_Error_Text.str().substr(0, 132));
        return;
    }
    // The anti-bump cost alone goes without the bond-valence parameters, so missing ones cannot
    // stop such a run.
    if (c.Cost_Active[5] != 0 || c.Cost_Active[6] != 0) {
        bv::Set_BV_Parameter_Tables(c.BV_Config);
        if (BV_Failed()) return;
    }
}

namespace {

// Headings of the reports by number; 6 has a second one, the Coulomb line.
constexpr std::array<std::string_view, Num_Costs> Headings = {
    "  => Cost(F2obs-F2cal): Optimization of C0=Sum|F2obs-F2cal|/Sum|F2obs|, with weight: ",
    "  => Cost(Fobs-Fcal): Optimization of C1=Sum|Fobs-Fcal|/Sum|Fobs|, with weight: ",
    "  => Cost(dis-restr): Optimization of C2=Sum{w(dobs-dcal)^2}, w=1/var(d),with weight: ",
    "  => Cost(Ang-restr): Optimization of C3=Sum{w(Ang_obs-Ang_cal)^2}, w=1/var(Ang),with weight: ",
    "  => Cost(Tor-restr): Optimization of C4=Sum{w(Tor_obs-Tor_cal)^2}, w=1/var(Tor),with weight: ",
    "  => Cost(bond-valence): Optimization of C5=Sum{|q-BVS|/tot_Atoms}, with weight: ",
    "  => Cost(bond-valence): Optimization of C5=Sum{|q-BVS|/tot_Atoms}}, with weight: ",
    "  => Cost(FoFc-Powder): Optimization of C7=Sum|Gobs-Sum(Fcal)|/Sum|Gobs|, with weight: ",
    "  => Cost(Coordination): Optimization of C8=Sum|Coord-Efcn|/Sum|Coord|, with weight: ",
    "  => Cost(Anti_Bump): Optimization of C9=Sum{(dmin/d)**power}, with weight: ",
    "  => Cost(Powder_Profile): Optimization of C10=Sum{|yiobs-yicalc|/|yiobs|}, with weight: ",
    "  => Cost(Powder_WProfile): Optimization of C11=Sum{w(yiobs-yicalc)^2/(N-P)}=Chi2, with weight: "};
// Cost 6 prints two lines, its entry in Headings with the weight of slot 5 and then this one with
// the weight of slot 6.
constexpr std::string_view Coulomb_Heading = "  => Cost(Coulomb): Optimization of C6=Sum{qi qj/dij},          with weight: ";
constexpr std::string_view Final_Heading_11 =
    "  => Cost(Powder_WProfile): Optimization of C11=Sum{w(yiobs-yicalc)^2/(N-P)}, with weight: ";

// Bond-valence named beside bvs_coulomb enters the total once, as the first line of 6.
bool Listed_Under_6(int n) { return n == 5 && Cost_Function_Setup.Cost_Active[6] != 0; }

void Write_Title(int unit, std::string_view rule, std::string_view title)
{
    io::Write_Record(unit, "");
    io::Write_Record(unit, rule);
    io::Write_Record(unit, title);
    io::Write_Record(unit, rule);
    io::Write_Record(unit, "");
}

}  // namespace

void Write_CostFunctPars(int unit)
{
    const auto& c = Cost_Function_Setup;
    Write_Title(unit, "==================================", "= Cost functions to be minimized =");
    for (int n = 0; n < Num_Costs; ++n) {
        // When 5 and 6 are both active, 5 is passed over here, and its weight appears on the first
        // line of 6 instead.
        if (c.Cost_Active[n] == 0 || Listed_Under_6(n)) continue;
        io::Write_Formatted(unit, "(a,f8.4)", {Headings[n], c.Cost_Weight[n == 6 ? 5 : n]});
        if (n == 6) io::Write_Formatted(unit, "(a,f8.4)", {Coulomb_Heading, c.Cost_Weight[6]});
    }
}

void Write_FinalCost(int unit)
{
    const auto& c = Cost_Function_Setup;
    Write_Title(unit, "=====================================", "= Final Cost of minimized functions =");
    for (int n = 0; n < Num_Costs; ++n) {
        if (c.Cost_Active[n] == 0 || Listed_Under_6(n)) continue;
        const std::string_view heading = n == 11 ? Final_Heading_11 : Headings[n];
        // Cost 6 borrows slot 5 for its first line, for the value as well as the weight; its own
        // slot follows on the Coulomb line.
        const int k = n == 6 ? 5 : n;
        io::Write_Formatted(unit, "(a,f8.4,a,f12.4)", {heading, c.Cost_Weight[k], "  Final Cost: ", c.Cost_Value[k]});
        if (n == 6)
            io::Write_Formatted(unit, "(a,f8.4,a,f12.4)",
                                {Coulomb_Heading, c.Cost_Weight[6], "  Final Cost: ", c.Cost_Value[6]});
        if (n >= 8) io::Write_Record(unit, "");
        // Atoms with an expected coordination under 0.001, such as a 0 on the coor line, are left
        // out. The expected number is printed first and the calculated one, from slot 2, after it.
        if (n == 8)
            for (const auto& a : c.BV_Config.Atoms)
                if (a.Free_Vars[3] >= 0.001f)
                    io::Write_Formatted(unit, "(a,a,2f8.4)", {"  Obs-Calc Coordination for Atom ",
                                                              text::Pad(a.Label.str(), 20), a.Free_Vars[3],
                                                              a.Free_Vars[2]});
    }
}

}  // namespace bremtok::optimiser

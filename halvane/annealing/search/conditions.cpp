// The SIM_ANN block reader and the listing of the annealing conditions.
#include "halvane/annealing/search/conditions.h"

#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>

#include "halvane/annealing/search/annealing_error.h"
#include "halvane/annealing/search/state_vectors.h"
#include "halvane/base/format.h"
#include "halvane/base/reading.h"
#include "halvane/base/string_basics.h"
#include "halvane/base/units.h"

namespace halvane::annealing {

namespace {

// A keyword is known by the first seven letters of the line's first word ("THRESHOLD" is
// THRESHO), case ignored.
bool Is_Condition(std::string_view word, std::string_view key)
{
    // The size test comes first, so a word shorter than the key never matches: "TEMP" is not
    // TEMPARM. Only the word is put in capitals, so a key must be passed in capitals.
    return word.size() >= key.size() && strings::U_Case(word.substr(0, key.size())) == key;
}

// The text after the keyword's word up to the first "!", leading and trailing blanks off.
std::string_view Before_Comment(std::string_view rest)
{
    // With no "!", find returns npos and min falls back to the size, so the whole rest is kept.
    // For " My cost ! note" the result is "My cost". The view points into the caller's line and
    // must not outlive it.
    return text::Trimmed(rest.substr(0, std::min(rest.size(), rest.find('!'))));
}

}  // namespace

// Finds the block's head, then applies the lines below it in file order, so a repeated keyword
// overwrites the values of the earlier one. The first refused value ends the reading; a missing
// TEMPARM or ALGOR_T line is found only after the last line.
void Read_SimAnn_Conditions(const structure_files::File_Lines_Type& file, SimAnn_Conditions_Type& c, std::string_view file_name)
{
    // The defaults go in before anything can fail, so a record used for an earlier file keeps none
    // of its old values, even when there is no block.
    c = SimAnn_Conditions_Type{};
    // The line count is held to both the stored lines and Num_Lines. A negative Num_Lines counts
    // as 0, which leads to the refusal for a missing block.
    const std::size_t n = std::min(file.Lines.size(), static_cast<std::size_t>(std::max(file.Num_Lines, 0)));
    std::size_t head = n;
    for (std::size_t k = 0; k < n; ++k)
        // The block's head: the line's first word SIM_ANN, whole and in capitals, as ever.
        if (reading::First_Word(file.Lines[k]) == "SIM_ANN") {
            head = k;
            break;
        }
    if (head == n) {
        Set_SimAnn_Error(reading::Naming_File(" => No Simulated Annealing conditions in input file", file_name));
        return;
    }

    constexpr std::string_view Temparm_Words =
        " => Unable to set Simulated Annealing conditions (Error in line: TemParM T_ini anneal num_temps num_therm)";
    constexpr std::string_view Algor_Words =
        " => Unable to set Simulated Annealing conditions (Error in line: Algor_T  nalgor  num_conf  nm_cycl   num_therm)";
    // A value that is no number a run can anneal with (a NaN temperature, a cooling factor of 0,
    // a seed that is a word) stops the reading, naming its line: the run would go on with
    // "Temp: NaN", or from the clock where the file asked for a seed.
    const auto read = [&](std::string_view words, const reading::Record& values, std::initializer_list<reading::Item> items) {
        // The items refer to fields of the record, so values are read straight into it. An empty
        // refusal means success; otherwise the keyword's own words go in front of it, and the
        // caller must return at once on false.
        const std::string refusal = reading::Read_Items(values, items, {.comment = "!"});
        if (refusal.empty()) return true;
        Set_SimAnn_Error(std::string(words) + ": " + refusal);
        return false;
    };
    // 0x1p-126 is the smallest normal float, so the lower bound shuts out zero, negative numbers
    // and subnormal values in one test.
    constexpr reading::Range Temperature{0x1p-126, 1.0e6, "above 0, at most 1e6"};
    constexpr reading::Range Factor{0x1p-126, 1, "above 0, at most 1"};
    constexpr reading::Range Percent{0, 100, "0 to 100"};
    bool temparm = false, algor_t = false;
    for (std::size_t k = head + 1; k < n; ++k) {
        const std::string_view line = file.Lines[k];
        const std::string_view word = reading::First_Word(line);
        // The empty test must stand before word[0], which a blank line does not have.
        if (word.empty() || word[0] == '!') continue;
        std::string_view rest;
        // The word comes from this same line, so the result is of no interest; the call is made
        // for rest, the text after the keyword.
        reading::Is_Keyword(line, word, &rest);
        const reading::Record values{file_name, static_cast<int>(k) + 1, rest};
        const auto is = [&](std::string_view key) { return Is_Condition(word, key); };
        if (is("COSTNAM")) {
            // A name is kept whole: one cut to its field would be another.
            const std::string_view name = Before_Comment(rest);
            if (std::string why = reading::Name_Problem(values, "cost name", name, c.Cost_Name.length()); !why.empty()) {
                Set_SimAnn_Error(" => " + why);
                return;
            }
            c.Cost_Name = name;
        } else if (is("THRESHO")) {
            if (!read(" => Unable to set Simulated Annealing conditions (THRESHO threshold)", values, {{c.Threshold, "threshold"}}))
                return;
        } else if (is("TEMPARM")) {
            if (!read(Temparm_Words, values, {{c.Initial_Temperature, "initial temperature", Temperature},
                                              {c.Anneal_Factor, "annealing factor", Factor},
                                              {c.Num_Temps, "number of temperatures", {1, 1.0e6}}}))
                return;
            // Set only after all three values were accepted, so the test after the loop can rely
            // on it.
            temparm = true;
        } else if (is("ALGOR_T")) {
            // At least one Monte-Carlo cycle is required, while 0 thermalisation cycles are
            // allowed. The record's default of 0 cycles lies outside this range, so a run cannot
            // rest on the defaults without this line.
            if (!read(Algor_Words, values, {{c.Algorithm, "algorithm", {0, 2}}, {c.Num_Conf, "number of configurations", {1, Max_Configurations}},
                                            {c.Num_MC_Cycles, "Monte-Carlo cycles", {1, 1.0e8}}, {c.Num_Therm, "thermalisation cycles", {0, 1.0e8}},
                                            {c.Accept, "acceptance", Percent}}))
                return;
            algor_t = true;
        } else if (is("SEEDVAL")) {
            // 0 is also the record's default and is listed as a seed from the system clock.
            if (!read(" => Unable to set Simulated Annealing conditions (SEEDVAL seed)", values, {{c.Seed, "seed"}})) return;
        } else if (is("INITCON")) {
            // Only the first three letters count, in either case, so "random" leaves Init_Config
            // as it stands. Another word, or none at all, selects the given values.
            if (!strings::U_Case(reading::First_Word(rest)).starts_with("RAN")) c.Init_Config = 1;
        }
    }
    if (temparm && algor_t) return;
    // No single line is at fault here, so the message names the file alone. When both lines are
    // missing, TEMPARM is the one reported.
    Set_SimAnn_Error(reading::Naming_File(!temparm ? Temparm_Words : Algor_Words, file_name));
}

void List_SimAnn_Conditions(int unit, const SimAnn_Conditions_Type& c)
{
    io::Write_Formatted(unit, "(/,a)", {"     ===================================="});
    io::Write_Formatted(unit, "(a)", {"     =  SIMULATED ANNEALING CONDITIONS  ="});
    io::Write_Formatted(unit, "(a,/)", {"     ===================================="});
    io::Write_Formatted(unit, "(a)", {" =>               Cost Function name: " + std::string(c.Cost_Name.trimmed())});
    io::Write_Formatted(unit, "(a,f8.3)", {" =>              Initial Temperature: ", c.Initial_Temperature});
    io::Write_Formatted(unit, "(a,f8.3)", {" =>                 Annealing Factor: ", c.Anneal_Factor});
    io::Write_Formatted(unit, "(a,i4)", {" =>   Maximum number of Temperatures: ", c.Num_Temps});
    // Algorithms 0 and 1 share one text, since they differ only in where the first steps come
    // from; 2 is the constant-step one.
    io::Write_Formatted(unit, "(a)", {c.Algorithm == 0 || c.Algorithm == 1 ? " => Corana's variable step algorithm  "
                                                                           : " => Const. step conventional algorithm "});
    io::Write_Formatted(unit, "(a,i4)", {" =>  Number of Montecarlo cycles/Temp: ", c.Num_MC_Cycles});
    io::Write_Formatted(unit, "(a,i4)", {" =>   Number of thermalization cycles: ", c.Num_Therm});
    // The threshold is listed only when there is more than one configuration, so a THRESHO value
    // read for a single one does not show.
    if (c.Num_Conf <= 1) {
        io::Write_Formatted(unit, "(a)", {" => Conventional SAnn single configuration "});
    } else {
        io::Write_Formatted(unit, "(a,i8)", {" => Number of paralell configurations: ", c.Num_Conf});
        io::Write_Formatted(unit, "(a,f8.3)", {" =>   Cost threshold for good configs: ", c.Threshold});
    }
    if (c.Seed != 0)
        io::Write_Formatted(unit, "(a,i8)", {" =>     Initial Seed selected by user: ", c.Seed});
    else
        io::Write_Formatted(unit, "(a)", {" => Random Seed selected from system clock "});
    io::Write_Formatted(unit, "(a)", {c.Init_Config != 0 ? " =>    Initial configuration as given  "
                                                        : " =>    Initial random configuration "});
}

}  // namespace halvane::annealing

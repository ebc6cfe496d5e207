// The SIM_ANN block reader and the listing of the annealing conditions.
#include "halvane/annealing/search/conditions.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <string>
#include <string_view>

#include "halvane/annealing/search/annealing_error.h"
#include "halvane/base/format.h"
#include "halvane/base/string_basics.h"
#include "halvane/base/units.h"

namespace halvane::annealing {

namespace {

constexpr std::size_t Used_Columns = 80;

// Columns first..80 of a line (1-based), or an empty text.
std::string_view Columns(std::string_view line, std::size_t first)
{
    line = line.substr(0, std::min(line.size(), Used_Columns));
    return first - 1 < line.size() ? line.substr(first - 1) : std::string_view{};
}

// The cost name: from column 8 to the column before the first "!" of columns 1 to 80, else to
// the last non-blank character of the whole line; case kept, leading blanks off.
std::string Cost_Name_Of(std::string_view line)
{
    const std::size_t bang = line.substr(0, std::min(line.size(), Used_Columns)).find('!');
    std::string_view name = line.size() > 7 ? line.substr(7) : std::string_view{};
    if (bang != std::string_view::npos) name = bang > 7 ? line.substr(7, bang - 7) : std::string_view{};
    return text::Adjust_Left(text::Trimmed(name));
}

// The threshold is the value after the keyword's word, however long the word is written
// ("THRESHO 25.0", "THRESHOLD 25.0"); 25.0 when none can be read.
float Threshold_Of(std::string_view line)
{
    const std::string_view used = Columns(line, 1);
    const std::size_t end = used.find_first_of(" ,\t");
    float value = 25.0f;
    if (end == std::string_view::npos || io::Read_List_Internal(used.substr(end), {value}) != 0) value = 25.0f;
    return value;
}

}  // namespace

void Read_SimAnn_Conditions(const structure_files::File_Lines_Type& file, SimAnn_Conditions_Type& c)
{
    c = SimAnn_Conditions_Type{};
    const std::size_t n = std::min(file.Lines.size(), static_cast<std::size_t>(std::max(file.Num_Lines, 0)));
    std::size_t head = n;
    for (std::size_t k = 0; k < n; ++k)
        if (file.Lines[k].starts_with("SIM_ANN")) {
            head = k;
            break;
        }
    if (head == n) {
        Set_SimAnn_Error(" => No Simulated Annealing conditions in input file ");
        return;
    }

    // A value that reads but is no number a run can anneal with (a NaN temperature, a cooling
    // factor of 0) stops the reading with its line: the run would go on with "Temp: NaN".
    const auto refuse = [&](std::size_t k, std::string_view key, std::string_view values, std::string_view need) {
        Set_SimAnn_Error(" => Line " + std::to_string(k + 1) + " of the file, " + std::string(key) + " " +
                         std::string(text::Trimmed(text::Adjust_Left(values))) + ": " + std::string(need));
    };
    bool temparm = false, algor_t = false, complete = false;
    for (std::size_t k = head + 1; k < n; ++k) {
        const std::string& as_written = file.Lines[k];
        const std::string line = strings::U_Case(Columns(as_written, 1));
        const std::string_view key = std::string_view(line).substr(0, std::min<std::size_t>(line.size(), 7));
        const std::string_view values = Columns(line, 8);
        bool failed = false;
        if (key == "COSTNAM") {
            c.Cost_Name = Cost_Name_Of(as_written);
        } else if (key == "THRESHO") {
            c.Threshold = Threshold_Of(line);
            if (!std::isfinite(c.Threshold)) return refuse(k, key, Columns(as_written, 8), "the threshold is no finite number");
        } else if (key == "TEMPARM") {
            failed = io::Read_List_Internal(values, {c.Initial_Temperature, c.Anneal_Factor, c.Num_Temps}) != 0;
            if (!failed && !(std::isfinite(c.Initial_Temperature) && c.Initial_Temperature > 0.0f &&
                             std::isfinite(c.Anneal_Factor) && c.Anneal_Factor > 0.0f && c.Num_Temps >= 1))
                return refuse(k, key, Columns(as_written, 8), "the temperature and the factor must be positive numbers, the temperatures at least 1");
            temparm = temparm || !failed;
        } else if (key == "ALGOR_T") {
            failed = io::Read_List_Internal(values, {c.Algorithm, c.Num_Conf, c.Num_MC_Cycles, c.Num_Therm, c.Accept}) != 0;
            if (!failed && !std::isfinite(c.Accept)) return refuse(k, key, Columns(as_written, 8), "the acceptance is no finite number");
            algor_t = algor_t || !failed;
        } else if (key == "SEEDVAL") {
            if (io::Read_List_Internal(values, {c.Seed}) != 0) c.Seed = 0;
        } else if (key == "INITCON") {
            const std::string word = text::Adjust_Left(values);
            if (!word.starts_with("RAN")) c.Init_Config = 1;
        }
        complete = complete || (temparm && algor_t);
        if (failed) break;
    }
    if (complete) return;
    if (!temparm)
        Set_SimAnn_Error(" => Unable to set Simulated Annealing conditions (Error in line: TemParM T_ini anneal num_temps num_therm)");
    else
        Set_SimAnn_Error(" => Unable to set Simulated Annealing conditions (Error in line: Algor_T  nalgor  num_conf  nm_cycl   num_therm)");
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
    io::Write_Formatted(unit, "(a)", {c.Algorithm == 0 || c.Algorithm == 1 ? " => Corana's variable step algorithm  "
                                                                           : " => Const. step conventional algorithm "});
    io::Write_Formatted(unit, "(a,i4)", {" =>  Number of Montecarlo cycles/Temp: ", c.Num_MC_Cycles});
    io::Write_Formatted(unit, "(a,i4)", {" =>   Number of thermalization cycles: ", c.Num_Therm});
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

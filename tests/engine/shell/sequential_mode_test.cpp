// The summary line of the sequential mode, column by column (the runs themselves are tested as a
// process in brk2k_process_test).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "refinement/engine/shell/sequential_mode.h"

namespace {

using bremtok::engine::Sequential_Summary_Line;

std::string At_Column(std::string line, std::size_t column, const std::string& text)
{
    if (line.size() < column - 1) line.resize(column - 1, ' ');
    return line.substr(0, column - 1) + text;
}

TEST(SequentialMode, SummaryColumns)
{
    struct Case {
        std::string name;
        bool multi;
        int count;
        float chi2;
        std::string expected;
    };
    const std::string head = "      ## Bremtok processing ";
    const std::string name40 = "a_data_file_name_of_forty_characters.dat";
    const std::vector<Case> cases = {
        // General notation in twelve columns: fixed with four trailing blanks inside 0.1 .. 1000,
        // exponent form outside.
        {"yy1.dat", false, 1, 1.234f, At_Column(head + "yy1.dat", 60, ": Chi2 =     1.23    ")},
        {"d a&t|001.dat", false, 2, 797.2f, At_Column(head + "d a&t|001.dat", 60, ": Chi2 =     797.    ")},
        {"yy2.dat", false, 3, 12345.0f, At_Column(head + "yy2.dat", 60, ": Chi2 =    0.123E+05")},
        // A name that reaches column 60 is overwritten from there on.
        {name40, false, 4, 2.5f, At_Column(head + name40, 60, ": Chi2 =     2.50    ")},
        {"", true, 7, 0.5f,
         At_Column("      ## Bremtok processing sequential multi_pattern file number:   7", 72, ": Chi2 =    0.500    ")},
    };
    for (const Case& c : cases) EXPECT_EQ(Sequential_Summary_Line(c.name, c.multi, c.count, c.chi2), c.expected) << c.name;
}

}  // namespace

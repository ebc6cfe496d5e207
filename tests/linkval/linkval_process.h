// Test helper: Linkval run as a process in the current directory, and the fixtures it reads.
#pragma once

#include <algorithm>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "common/process.h"
#include "common/work_dir.h"

namespace linkval_test {

inline std::string Fixture(const std::string& name)
{
    return bremtok_test::Read_File(std::string(BREMTOK_FIXTURES) + "/" + name);
}

inline bremtok_test::Process_Result Run_Linkval(const std::vector<std::string>& words, const std::string& input = "")
{
    std::vector<std::string> argv{BREMTOK_LINKVAL};
    argv.insert(argv.end(), words.begin(), words.end());
    return bremtok_test::Run_Process(argv, {std::filesystem::current_path().string(), input, {}});
}

inline bool Has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// The bond-valence sum of each atom in the summary file code_sum.bvs.
inline std::map<std::string, double> Summary_Sums(const std::string& code)
{
    std::map<std::string, double> sums;
    for (std::string l : bremtok_test::Lines_Of(bremtok_test::Read_File(code + "_sum.bvs"))) {
        if (l.size() < 5 || l.rfind("    ", 0) != 0 || l[4] == ' ') continue;
        std::replace(l.begin(), l.end(), '(', ' ');
        std::replace(l.begin(), l.end(), ')', ' ');
        std::istringstream in(l);
        std::string label;
        double eff, dav, sig, distortion, q, sum;
        if (in >> label >> eff >> dav >> sig >> distortion >> q >> sum) sums[label] = sum;
    }
    return sums;
}

}  // namespace linkval_test

// A pair-distribution job of the tests: read from a kvf text in its own directory, its pairs
// weighted and every pattern given its grid Rmin + k Rstep; files are written beside it first.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "common/capture.h"
#include "common/work_dir.h"
#include "pairdist/kvf_reader.h"
#include "pairdist/pair_weights.h"
#include "pairdist/pdf_job.h"

namespace bremtok_test {

inline bool Load_PDF_Job(const std::string& dir_name, const std::string& kvf,
                         const std::vector<std::pair<std::string, std::string>>& files = {})
{
    using namespace bremtok::pairdist;
    Work_Dir dir(dir_name);
    Write_File("job.kvf", kvf);
    for (const auto& [name, text] : files) Write_File(name, text);
    Console_Capture console;
    New_PDF_Job();
    bool ok = false;
    Read_PDF_Kvf("job", "KVF", ok);
    if (!ok) return false;
    Set_Pair_Weights();
    for (PDF_Pattern& p : Job().Patterns) {
        p.R.resize(static_cast<std::size_t>(p.Num_Points));
        for (std::size_t k = 0; k < p.R.size(); ++k) p.R[k] = p.Rmin + static_cast<float>(k) * p.Rstep;
    }
    return true;
}

}  // namespace bremtok_test

// The pair-distribution benchmarks' jobs: read from KVF text the way the program reads them, from a
// file in a scratch directory, so the job set-up is the program's own.
#pragma once

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "pairdist/kvf_reader.h"
#include "pairdist/pair_weights.h"
#include "pairdist/pdf_job.h"

namespace bremtok_bench {

// A fixture job with every Biso set to biso; a non-empty range replaces its PDF_RANGE line, and
// after_range is written after it.
inline std::string PDF_Fixture_Text(const std::string& fixture, const std::string& range, const std::string& after_range,
                                    const std::string& biso)
{
    std::ifstream in(std::string(BREMTOK_FIXTURE_DIR) + "/structures/" + fixture);
    std::ostringstream out;
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("PDF_RANGE", 0) == 0) {
            out << (range.empty() ? line : range) << "\n" << after_range;
            continue;
        }
        if (line.rfind("Atom ", 0) == 0) {
            std::istringstream w(line);
            std::string key, label, symbol, x, y, z, b, occ;
            w >> key >> label >> symbol >> x >> y >> z >> b >> occ;
            out << key << " " << label << " " << symbol << " " << x << " " << y << " " << z << " " << biso << " " << occ << "\n";
            continue;
        }
        out << line << "\n";
    }
    return out.str();
}

// Reads the text as job file code.kvf; a job that does not read aborts.
inline void Load_PDF_Text(const std::string& text, const std::string& code)
{
    namespace pd = bremtok::pairdist;
    const auto dir = std::filesystem::temp_directory_path() / ("bremtok_pdf_bench_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const auto previous = std::filesystem::current_path();
    std::filesystem::current_path(dir);
    std::ofstream(code + ".kvf") << text;
    pd::New_PDF_Job();
    bool ok = false;
    pd::Read_PDF_Kvf(code, "KVF", ok);
    std::filesystem::current_path(previous);
    std::filesystem::remove_all(dir);
    if (!ok) std::abort();
    pd::Set_Pair_Weights();
}

}  // namespace bremtok_bench

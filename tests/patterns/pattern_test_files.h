// Test helper of the pattern-module tests: files written into a fresh directory and read back.
#pragma once

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "common/work_dir.h"
#include "halvane/patterns/pattern_file.h"

namespace bremtok_test {

// The pattern module's error message without its trailing blanks.
inline std::string Pattern_Message() { return std::string(halvane::patterns::Patterns_Error_Message.trimmed()); }

inline std::string Fixture(const std::string& name) { return std::string(BREMTOK_FIXTURES) + "/" + name; }

inline std::string Shared_Data(const std::string& name)
{
    const std::filesystem::path beside = std::filesystem::path(BREMTOK_SOURCE).parent_path() / "shared" / "data" / name;
    if (std::filesystem::exists(beside)) return beside.string();
    return "/work/shared/data/" + name;
}

// The numbers of each line of a fixture file.
inline std::vector<std::vector<double>> Number_Rows(const std::string& path)
{
    std::vector<std::vector<double>> rows;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);) {
        std::istringstream s(line);
        std::vector<double> row;
        for (double v; s >> v;) row.push_back(v);
        if (!row.empty()) rows.push_back(row);
    }
    return rows;
}

// Writes content to name in the current directory and reads it by the format name.
inline halvane::patterns::Diffraction_Pattern_Type Read_Text(const std::string& name, const std::string& content,
                                                           std::optional<std::string_view> mode, bool sig = false,
                                                           std::string* header = nullptr)
{
    Write_File(name, content);
    halvane::patterns::Diffraction_Pattern_Type p;
    halvane::patterns::Read_Pattern_File(name, p, mode, header, sig);
    return p;
}

}  // namespace bremtok_test

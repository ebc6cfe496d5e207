// The reference data of Latview's spots and cell search (cell_reference.txt, from cctbx and
// numpy) by their keys, and a fixture pair copied into a folder of a session's own and opened.
#pragma once

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "latview_session.h"

namespace latview_test {

// The numbers of the line that starts with the key, and the lines that follow it.
struct Reference_Entry {
    std::vector<double> values;
    std::vector<std::vector<double>> rows;
    std::vector<std::string> words;  // the rows' first words
};

inline Reference_Entry Reference(const std::string& key, int rows = 0)
{
    std::ifstream in(Fixture("cell_reference.txt"));
    std::string line;
    Reference_Entry e;
    while (std::getline(in, line)) {
        std::istringstream s(line);
        std::string word;
        s >> word;
        if (word != key) continue;
        if (key.find("system") != std::string::npos) {
            s >> word;
            e.words.push_back(word);
        }
        for (double x; s >> x;) e.values.push_back(x);
        for (int r = 0; r < rows && std::getline(in, line); ++r) {
            std::istringstream rs(line);
            std::vector<double> row;
            std::string first;
            rs >> first;
            e.words.push_back(first);
            // A word in the first place keeps its column, as not a number.
            try {
                row.push_back(std::stod(first));
            } catch (...) {
                row.push_back(std::nan(""));
            }
            for (double x; rs >> x;) row.push_back(x);
            e.rows.push_back(row);
        }
        break;
    }
    return e;
}

// The kvf fixture and the data file it names, copied into data/ and opened through the selector.
inline void Open_Fixtures(const Session& session, const std::string& kvf, const std::string& data)
{
    const std::filesystem::path dir = session.Work() / "data";
    std::filesystem::create_directories(dir);
    for (const std::string& f : {kvf, data})
        std::filesystem::copy_file(Fixture(f), dir / f, std::filesystem::copy_options::overwrite_existing);
    Open((dir / kvf).string());
}

}  // namespace latview_test

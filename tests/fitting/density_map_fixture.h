// Reads tests/fitting/fixtures/density_maps.txt (scripts/make_density_map_fixtures.py): blocks
// that begin with a keyword line, maps as "n1 n2 n3" and their values first index fastest.
#pragma once

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "halvane/fitting/maps/density_maps.h"

namespace density_map_fixture {

struct Reader {
    std::ifstream in{std::string(BREMTOK_FIXTURES) + "/density_maps.txt"};

    // Words of the next line whose first word is key (skipping others).
    bool next(const std::string& key, std::vector<std::string>& words)
    {
        std::string line;
        while (std::getline(in, line)) {
            std::istringstream s(line);
            std::string w;
            words.clear();
            while (s >> w) words.push_back(w);
            if (!words.empty() && words[0] == key) return true;
        }
        return false;
    }
    template <typename T>
    T read()
    {
        T v{};
        in >> v;
        return v;
    }
    halvane::maps::Map map()
    {
        const int n1 = read<int>(), n2 = read<int>(), n3 = read<int>();
        halvane::maps::Map m(n1, n2, n3);
        for (float& v : m) v = read<float>();
        return m;
    }
};

}  // namespace density_map_fixture

// What the window programs' damage-table drivers share: the readers by name, each opening a file
// as the program's command does, and the run that prints every box the user would see.
#pragma once

#include <algorithm>
#include <cstdio>
#include <functional>
#include <map>
#include <string>

#include "kit/kit.h"
#include "kit/script.h"

namespace bremtok_driver {

// Each reader: true when the file was taken.
using Readers = std::map<std::string, std::function<bool(const std::string&)>>;

// Whether an error box was shown (a warning box is no refusal).
inline bool Error_Shown()
{
    for (const kit::script::Box_Shown& b : kit::script::Boxes())
        if (b.title == "Error Message") return true;
    return false;
}

// `<program> <what> <file>`: 1 when the file was refused, 0 when it was read, 2 for a wrong call.
inline int Run(const char* program, const Readers& readers, int argc, char** argv)
{
    if (argc != 3 || !readers.count(argv[1])) {
        std::fprintf(stderr, "usage: %s <what> <file>, what one of:", program);
        for (const auto& [what, read] : readers) std::fprintf(stderr, " %s", what.c_str());
        std::fprintf(stderr, "\n");
        return 2;
    }
    kit::WInitialise();
    const bool read = readers.at(argv[1])(argv[2]);
    for (kit::script::Box_Shown b : kit::script::Boxes()) {
        std::replace(b.text.begin(), b.text.end(), '\r', '\n');
        std::printf("%s: %s\n", b.title.c_str(), b.text.c_str());
    }
    return read ? 0 : 1;
}

}  // namespace bremtok_driver

// Pendrake's readers as the damage table runs them: `pendrake_read <what> <file>` opens the file
// through the routine its menu command calls, on the headless kit, and prints every box the user
// would see; the status is 1 when the file was refused, 0 when it was read.
#include <algorithm>
#include <cstdio>
#include <functional>
#include <map>
#include <string>

#include "kit/script.h"
#include "plotter/core/pattern_opening.h"
#include "plotter/core/profiles.h"
#include "plotter/generic/gdf_reader.h"

namespace {

namespace pd = bremtok::pendrake;

// Each reader: its opening as the menu makes it, true when the file was taken.
const std::map<std::string, std::function<bool(const std::string&)>>& Readers()
{
    static const std::map<std::string, std::function<bool(const std::string&)>> readers = {
        {"prf",
         [](const std::string& file) {
             const int before = pd::Loaded().nperfiles;
             pd::Open_Prf_File(file);
             return pd::Loaded().nperfiles > before;
         }},
        {"gdf",
         [](const std::string& file) {
             int failure = 1;
             pd::Read_Generic_Data_File(file, failure);
             return failure == 0;
         }},
    };
    return readers;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 3 || !Readers().count(argv[1])) {
        std::fprintf(stderr, "usage: pendrake_read <what> <file>, what one of:");
        for (const auto& [what, read] : Readers()) std::fprintf(stderr, " %s", what.c_str());
        std::fprintf(stderr, "\n");
        return 2;
    }
    const bool read = Readers().at(argv[1])(argv[2]);
    for (kit::script::Box_Shown b : kit::script::Boxes()) {
        std::replace(b.text.begin(), b.text.end(), '\r', '\n');
        std::printf("%s: %s\n", b.title.c_str(), b.text.c_str());
    }
    return read ? 0 : 1;
}

// Fuzz target: Read_Data_Line on an outside file. Input: the file's bytes, read into lines of
// 40 characters until the end.
//
// Damage table: none, no program reads a file through Pairdist's Read_Data_Line
#include <string>

#include "fuzz/fuzz_input.h"
#include "halvane/base/fixed_text.h"
#include "pairdist/number_texts.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const bremtok_fuzz::Memory_Unit unit(bremtok_fuzz::Fuzz_Unit, bremtok_fuzz::As_Text(data, size));
    for (std::size_t guard = 0; guard <= size + 1; ++guard) {
        std::string line(40, '?');
        int status = 0;
        bremtok::pairdist::Read_Data_Line(unit.unit(), line, status);
        if (status != 0) {
            bremtok_fuzz::Check(line == std::string(40, '?'), "a failed read changed the line");
            return 0;
        }
        bremtok_fuzz::Check(line.size() == 40, "line changed its length");
        bremtok_fuzz::Check(line[0] != ' ' && line[0] != '!' && line.find('!') == std::string::npos, "comment or blank returned");
    }
    bremtok_fuzz::Check(false, "Read_Data_Line never reached the end");
    return 0;
}

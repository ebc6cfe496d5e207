// Fuzz target: Read_Checked_Data_File on an outside column file. Input: byte 1 picks the
// separator (blank, comma, semicolon, tab), byte 2 the extra comment character (none, '%', a
// blank, '*'); the rest is the file.
//
// (The first line of a plain-column file stands where a heading may: a word there begins one.)
// Damage table: Pairdist's observed G(r) in plain columns
//   run: Pairdist cu
//   fixture: pairdist_columns
//   damage: cu.gr
//   outputs: cu_pdf.out cu.prf cu.cif cu.vesta cu_new.kvf
//   texts: 1
#include <array>
#include <cstdio>
#include <optional>
#include <string>

#include "fuzz/fuzz_input.h"
#include "halvane/base/arrays.h"
#include "halvane/base/program.h"
#include "halvane/base/units.h"
#include "pairdist/checked_data_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    namespace io = halvane::io;
    using bremtok_fuzz::Check;
    io::Close_Unit(io::Console_Out);
    io::Attach_Unit(io::Console_Out, std::fopen("/dev/null", "w"), true);

    constexpr std::array<char, 4> Separators{' ', ',', ';', '\t'};
    constexpr std::array<char, 4> Comments{'\0', '%', ' ', '*'};
    const std::size_t skip = size < 2 ? size : 2;
    const std::optional<char> separator =
        size > 0 ? std::optional<char>(Separators[data[0] % 4]) : std::nullopt;
    const char c = size > 1 ? Comments[data[1] % 4] : '\0';
    const std::optional<char> comment = c ? std::optional<char>(c) : std::nullopt;
    const std::string file = bremtok_fuzz::Input_File(data + skip, size - skip, ".dat");

    std::size_t lines = 0;
    for (std::size_t k = skip; k < size; ++k) lines += data[k] == '\n';
    lines += 1;

    halvane::arrays::Array<float, 2> values;
    std::array<int, 2> dims{-7, -7};
    bool ok = true;
    try {
        bremtok::pairdist::Read_Checked_Data_File(file + ".dat", values, separator, comment, dims, &ok);
    } catch (const halvane::program::Program_Stop&) {
        Check(false, "a readable file stopped the program");
    }
    Check(values.allocated(), "no data array");
    Check(dims[0] >= 0 && dims[1] >= 0, "negative dimensions");
    Check(static_cast<std::size_t>(dims[0]) <= lines, "more rows than lines");
    Check(ok == (dims[0] > 0), "ok does not say whether rows were read");
    if (dims[0] > 0) {
        Check(dims[1] >= 1, "rows without columns");
        Check(values.extent(1) == dims[0] && values.extent(2) == dims[1], "array and dimensions differ");
    } else {
        Check(values.empty(), "rows in a refused file");
    }
    io::Close_Unit(io::Console_Out);
    return 0;
}

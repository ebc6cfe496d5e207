// Fuzz target: READ_SFC_FILE and LIST_SFC_TYPES on an outside scattering-factor file. Input: the
// first line holds the layer labels (up to 30, cut into fours, over two fundamental layers) and
// the radiation digit in front of them; the rest is the file.
//
// Damage table: none, the scattering-factor table the suite ships (data.sfc in its folder), no file of a user's
#include <algorithm>
#include <cmath>
#include <string>

#include "fuzz/fuzz_input.h"
#include "stacking/sfc_file.h"

namespace st = bremtok::stacking;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    halvane::io::Close_Unit(halvane::io::Console_Out);
    const std::string_view text = bremtok_fuzz::As_Text(data, size);
    const auto lines = bremtok_fuzz::Lines(text);
    const std::string_view head = bremtok_fuzz::Line(lines, 0);
    const std::string_view body = bremtok_fuzz::After_Lines(text, 1);
    const std::string path = bremtok_fuzz::Input_File(reinterpret_cast<const std::uint8_t*>(body.data()), body.size(), ".sfc");
    st::Stacking_Model& m = st::Model();
    st::Reset_Stacking_Model(m);
    m.sfc_path = path + ".sfc";
    m.rad_type = head.empty() ? st::X_RAY : (static_cast<unsigned char>(head[0]) % 3);
    const std::string_view labels = head.empty() ? head : head.substr(1);
    m.n_layers = m.n_unique_layers = 2;
    m.fund_layer(1) = 1;
    m.fund_layer(2) = 2;
    const int count = static_cast<int>(std::min<std::size_t>((labels.size() + 3) / 4, 30));
    for (int k = 0; k < count; ++k) {
        const int f = 1 + k % 2;
        const int a = ++m.n_layer_atoms(f);
        std::string name(labels.substr(static_cast<std::size_t>(4 * k), 4));
        name.resize(4, ' ');
        m.atom_name(a, f) = name;
    }
    const bool opened = st::Open_Scattering_Factor_File(m);
    bremtok_fuzz::Check(opened, "input file not opened");
    const bool ok = st::READ_SFC_FILE(m);
    bremtok_fuzz::Check(!halvane::io::Is_Unit_Open(st::SFC_UNIT), "file left open");
    bremtok_fuzz::Check(m.n_atom_types <= st::MAX_TA, "types beyond the table");
    for (int f = 1; f <= 2; ++f)
        for (int a = 1; a <= m.n_layer_atoms(f) && ok; ++a)
            bremtok_fuzz::Check(m.atom_type(a, f) >= 1 && m.atom_type(a, f) <= m.n_atom_types, "atom type outside the types");
    st::LIST_SFC_TYPES(m);
    bremtok_fuzz::Check(!halvane::io::Is_Unit_Open(st::SFC_UNIT), "listing left the file open");
    return 0;
}

// Fuzz target: Sgprobe's readers. The input's lines up to a line "====" are a keyword file, the
// rest a reflection file read in every layout (powder, fixed columns, free format, CIF loop) and
// tested in the keyword file's crystal system; the same bytes are browsed as a list's header and
// as a CIF, and searched for the two CIF look-ups.
//
// Damage table: none, Sgprobe is a window program whose form reads them: tests/sgprobe damages them there
//
// (Sgprobe_Settings, Sgprobe_Reading, Sgprobe_Damaged_Free_Format and Sgprobe_Dialog: every value
// of the keyword file and of a free-format list damaged, each cut in every line.)
#include <algorithm>
#include <string>
#include <vector>

#include "fuzz/fuzz_input.h"
#include "fuzz/kit_fuzz.h"
#include "halvane/base/fixed_text.h"
#include "halvane/symmetry/spacegroup_table.h"
#include "resources/sgprobe/dialogs.h"
#include "tools/sgprobe/reflection_files.h"
#include "tools/sgprobe/settings.h"
#include "tools/sgprobe/sgprobe_dialog.h"
#include "tools/sgprobe/space_group_test.h"

namespace sg = bremtok::sgprobe;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    bremtok_fuzz::Fresh_Kit();
    static const bool loaded = [] {
        halvane::symtab::Load_SpaceGroup_Table();
        kit::Register_Dialogs(bremtok::resources::sgprobe::Dialogs);
        return true;
    }();
    (void)loaded;
    std::vector<std::string> keywords, reflections;
    bool in_keywords = true;
    for (const std::string_view l : bremtok_fuzz::Lines(bremtok_fuzz::As_Text(data, size))) {
        std::string line(l);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (in_keywords && line == "====") {
            in_keywords = false;
            continue;
        }
        (in_keywords ? keywords : reflections).push_back(line);
    }
    if (in_keywords) reflections = keywords;

    sg::Sgprobe_Settings s;
    const std::string refusal = sg::Read_Input_Lines(keywords, s);
    if (!refusal.empty()) {
        bremtok_fuzz::Check(refusal.starts_with("Illegal crystal system: ") ||
                                refusal.starts_with("Crystallographic system was undefined!") || refusal.starts_with("Error reading "),
                            "unknown refusal");
        s = sg::Sgprobe_Settings{};
    }
    bremtok_fuzz::Check(s.Title.size() <= sg::Title_Length, "title too long");
    // The merit's generation grows with the cube of cell over wavelength: the readers are what is fuzzed.
    for (int k = 0; k < 3; ++k) s.Cell_Par[static_cast<std::size_t>(k)] = std::min(s.Cell_Par[static_cast<std::size_t>(k)], 12.0f);
    if (s.Wavelength > 0.0f) s.Wavelength = std::max(s.Wavelength, 0.7f);

    for (int layout = 0; layout < 4; ++layout) {
        sg::Sgprobe_Settings run = s;
        run.Powder_Data = layout == 3;
        run.Hkl_Format = layout;
        sg::Reflection_Data d;
        const std::string error = sg::Read_Reflections(reflections, "input", run, d);
        bremtok_fuzz::Check(d.N_Refl >= 0 && static_cast<std::size_t>(d.N_Refl) < sg::Reflection_Capacity(reflections.size()),
                            "more reflections than room");
        bremtok_fuzz::Check(d.Hkl.size() == static_cast<std::size_t>(d.N_Refl), "arrays of another size");
        if (!error.empty()) continue;
        std::string name;
        const sg::Test_Output out = sg::Probe_Space_Groups(run, d, name);
        bremtok_fuzz::Check(out.Order.size() == (out.Error.empty() ? out.Groups.size() : 0), "groups listed other than accepted");
        bremtok_fuzz::Check(out.Stop.empty() || out.Groups.empty(), "groups after too few good reflections");
    }

    for (const char* key : {"wave", "symmetry"}) {
        std::string value = "x";
        sg::Read_CIF_Item(reflections, key, value);
        bremtok_fuzz::Check(value.size() <= 64, "look-up value beyond 64 characters");
    }

    // Browse, as a list's header and as a CIF.
    for (const char* ext : {".hkl", ".cif"}) {
        const std::string file = bremtok_fuzz::Input_File(data, size, ext) + ext;
        kit::script::Reset();
        kit::Window_Options o;
        kit::WindowOpen(o);
        sg::Sgprobe_Settings b;
        sg::Load_Sgprobe_Dialog(b);
        kit::script::Answer(kit::Common_OK, file);
        sg::Browse_Reflection_File(b);
        bremtok_fuzz::Check(b.Cif_Input == (std::string(ext) == ".cif"), "CIF mark of another extension");
    }
    return 0;
}

// Fuzz target: gfix and gvary lines on non-atomic parameters over outside text. Input: the
// lines of a file. The first line, trimmed, is also the crystal system of a second reading
// (suffix number 1). The list holds a pattern's scale, cell, background, size, strain and
// extinction terms, the scale and cell of a phase with suffix _01, and two cell lengths _02 at
// its end (fewer than six). Each line is read on its own, then the whole file, and each line is
// cut into pieces by itself. Checks: every number 1..Param_Count carried and none higher, each
// parameter's vector entry pointing at a carrier of its code, the vectors never overrun, the
// list keeps its size, texts their lengths; the values moved back with "V" twice equal once,
// and clearing leaves no code.
//
// Damage table: the gfix and gvary lines of non-atomic parameters (Pairdist's fit set-up reads them)
//   table: pdf_refinement_setup
#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "fuzz/codes_fuzz.h"
#include "fuzz/fuzz_input.h"
#include "halvane/base/fixed_text.h"
#include "halvane/codes/code_clearing.h"
#include "halvane/codes/codes_error.h"
#include "halvane/codes/nonatomic_parameters.h"
#include "halvane/codes/refinement_code_tables.h"
#include "halvane/codes/vector_to_records.h"

namespace hc = halvane::codes;
using bremtok_fuzz::Check;
using bremtok_fuzz::Check_Dense;

namespace {

constexpr int Capacity = 24;  // below the 30 parameters of the list: the limit is met

hc::NonAtomic_Parameter_List_Type List()
{
    static const char* const names[] = {"Scalef",   "Cell-a",   "Cell-b",    "Cell-c",    "C-alpha",   "C-beta",
                                        "C-gamma",  "Cell",     "bkg_01",    "bkg_02",    "Up",        "Vp",
                                        "Size",     "Gsize",    "Strain",    "LStrain",   "Extinct",   "BCExt1",
                                        "Ext11",    "Sc_1",     "Scalef_01", "Cell-a_01", "Cell-b_01", "Cell-c_01",
                                        "C-alpha_01", "C-beta_01", "C-gamma_01", "Zero",  "Cell-a_02", "Cell-b_02"};
    hc::NonAtomic_Parameter_List_Type l;
    float v = 1.0f;
    for (const char* n : names) {
        hc::NonAtomic_Parameter_Type p;
        p.Name = n;
        p.Value = v;
        v += 0.5f;
        l.Params.push_back(p);
    }
    l.Num_Params = static_cast<int>(l.Params.size());
    return l;
}

void Check_List(const hc::NonAtomic_Parameter_List_Type& l, std::size_t size)
{
    Check(l.Params.size() == size && l.Num_Params == static_cast<int>(size), "the list changed its size");
    std::vector<int> codes;
    for (const auto& p : l.Params) {
        codes.push_back(p.Code);
        Check(p.Name.str().size() == 20, "a name lost its length");
        Check(p.Code == 0 || p.Mult == 1.0f, "a coded parameter without multiplier 1");
    }
    Check_Dense(codes);
    for (int k = 1; k <= hc::Param_Count; ++k) {
        const int a = hc::Param_Atom(k);
        Check(a >= 1 && a <= static_cast<int>(size) && l.Params[static_cast<std::size_t>(a - 1)].Code == k,
              "a vector entry points at a parameter that does not carry it");
    }
}

void Read(const halvane::structure_files::File_Lines_Type& file, std::optional<std::string_view> system,
          std::optional<int> suffix)
{
    bremtok_fuzz::Fresh_Code_Tables(Capacity);
    hc::NonAtomic_Parameter_List_Type l = List();
    const std::size_t size = l.Params.size();
    // Line by line, so that the checks hold after every one; then the whole range at once.
    for (int i = 0; i <= file.Num_Lines; ++i) {
        hc::Read_Global_Refinement_Codes(file, i == 0 ? 1 : i, i == 0 ? file.Num_Lines : i, l, system, suffix);
        Check_List(l, size);
    }
    hc::Vector_To_NonAtomic_Parameters(l, "V");
    Check(!hc::Codes_Error, "a dense list refused by the vector");
    hc::NonAtomic_Parameter_List_Type twice = l;
    hc::Vector_To_NonAtomic_Parameters(twice, "v");
    for (std::size_t k = 0; k < size; ++k)
        Check(twice.Params[k].Value == l.Params[k].Value, "values moved twice differ from once");
    hc::Clear_Refinement_Codes(nullptr, nullptr, nullptr, nullptr, nullptr, &l);
    for (const auto& p : l.Params) Check(p.Code == 0 && p.Mult == 0.0f, "a code left after clearing");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view input = bremtok_fuzz::As_Text(data, size);
    const halvane::structure_files::File_Lines_Type file = bremtok_fuzz::Instruction_File(input);

    for (const std::string& line : file.Lines) {
        std::array<std::string, hc::Max_NonAtomic_Pieces> pieces;
        int n = -1;
        hc::Clear_Codes_Error();
        hc::Split_NonAtomic_Line(line, pieces, n);
        Check(n >= 1 && n <= hc::Max_NonAtomic_Pieces, "a piece count outside 1..5");
        for (const std::string& p : pieces) Check(p.size() == hc::NonAtomic_Piece_Length, "a piece lost its length");
    }

    Read(file, std::nullopt, std::nullopt);
    const std::string system =
        file.Lines.empty() ? std::string() : std::string(halvane::text::Trimmed(file.Lines[0].substr(0, 20)));
    Read(file, system, 1);
    return 0;
}

// Fuzz target: symmetry-operator texts ("-x+1/2,y,-z") read as texts and as file lines, checked and written back.
// Input: the operator text on the first line, the 1-based start column on the second
// (1 when it holds no number).
//
// Damage table: none, operator texts inside structure and control files: their readers' tables reach them
#include <cmath>
#include <string>

#include "fuzz/fuzz_input.h"
#include "halvane/symmetry/operator_text.h"

namespace symmetry = halvane::symmetry;
namespace math3d = halvane::math3d;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const auto lines = bremtok_fuzz::Lines(bremtok_fuzz::As_Text(data, size));
    const std::string_view text = bremtok_fuzz::Line(lines, 0);
    const int start = bremtok_fuzz::Leading_Number(bremtok_fuzz::Line(lines, 1), -5, 1000, 1);

    math3d::Mat3_I rot{};
    symmetry::Read_Xyz_Operator(text, start, rot, nullptr, false);

    math3d::Vec3_SP tr{};
    symmetry::Read_Xyz_Operator(text, start, rot, &tr);
    const bool read = !symmetry::Symmetry_Error;

    math3d::Mat3_I file_rot{};
    math3d::Vec3_SP file_tr{};
    symmetry::Read_File_Operator(text, file_rot, file_tr);
    if (!symmetry::Symmetry_Error)
        for (float t : file_tr) bremtok_fuzz::Check(std::fabs(t * 24.0f - std::round(t * 24.0f)) < 1e-4f, "Read_File_Operator left a translation off the 24ths");

    bool valid = false;
    std::string kind(30, ' ');
    symmetry::Get_Operator_Type_Xyz(text, valid, &kind);
    bremtok_fuzz::Check(kind.size() == 30, "Get_Operator_Type_Xyz changed the length of kind");
    symmetry::Get_Operator_Type_Xyz(text, valid);

    std::string written(60, ' ');
    symmetry::Build_Xyz_String(rot, tr, written);
    bremtok_fuzz::Check(written.size() == 60, "Build_Xyz_String changed the length");
    math3d::Mat3_SP real{};
    for (std::size_t i = 0; i < 3; ++i)
        for (std::size_t j = 0; j < 3; ++j) real[i][j] = static_cast<float>(rot[i][j]) / 2.0f;
    std::string written_real(80, ' ');
    symmetry::Build_Xyz_String_Real(real, tr, written_real);
    bremtok_fuzz::Check(written_real.size() == 80, "Build_Xyz_String_Real changed the length");

    bool small = true;
    for (float t : tr) small = small && std::fabs(t) < 99.0f;
    if (read && small) {
        // An operator read and written reads back as itself.
        math3d::Mat3_I rot2{};
        math3d::Vec3_SP tr2{};
        symmetry::Read_Xyz_Operator(written, 1, rot2, &tr2);
        bremtok_fuzz::Check(!symmetry::Symmetry_Error, "a written operator does not read back");
        bremtok_fuzz::Check(rot2 == rot, "a written operator reads back with another rotation");
        for (std::size_t i = 0; i < 3; ++i)
            bremtok_fuzz::Check(std::fabs(tr2[i] - tr[i]) <= 2.5e-4f, "a written operator reads back with another translation");
    }
    return 0;
}

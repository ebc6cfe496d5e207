// Every test of this folder starts with the error pairs of the structure library and those below
// it clear: a test that reads a flag must not see one an earlier test left set.
#include <gtest/gtest.h>

#include "halvane/base/math_state.h"
#include "halvane/base/string_error.h"
#include "halvane/crystal/atom_type.h"
#include "halvane/crystal/cell_type.h"
#include "halvane/structure/export_writers.h"
#include "halvane/structure/geometry_state.h"
#include "halvane/structure/molecule_state.h"
#include "halvane/structure/structure_file_state.h"
#include "halvane/symmetry/symmetry_state.h"

namespace {

class Clean_State : public testing::EmptyTestEventListener {
    void OnTestStart(const testing::TestInfo&) override
    {
        halvane::structure_files::Clear_Structure_File_Error();
        halvane::structure_files::Clear_Structure_File_Note();
        halvane::geometry::Clear_Geometry_Error();
        halvane::molecules::Clear_Molecule_Error();
        halvane::exports::Clear_Export_Error();
        halvane::cells::Clear_Cell_Error();
        halvane::atoms::Clear_Atom_Error();
        halvane::symmetry::Clear_Symmetry_Error();
        halvane::strings::Clear_String_Error();
        halvane::mathgen::Clear_Math_Error();
    }
};

const bool Registered = [] {
    testing::UnitTest::GetInstance()->listeners().Append(new Clean_State);
    return true;
}();

}  // namespace

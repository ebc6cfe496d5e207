// Linkval on a kvf file with an ATOM line that does not read: refused with the line's number,
// status 1 and the earlier results kept, whether the line is the first atom or the last.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/damaged_input.h"
#include "common/text_edits.h"
#include "linkval/linkval_process.h"

namespace {

TEST(LinkvalDamagedAtomLine, EveryUnreadableAtomLineIsRefusedByItsLine)
{
    const std::string rutile = linkval_test::Fixture("rutile.kvf");
    const auto damaged = [&](const std::string& from, const std::string& to) {
        return std::vector<std::pair<std::string, std::string>>{{"x.kvf", bremtok_test::Edited(rutile, {{from, to}})}};
    };
    const std::vector<bremtok_test::Damaged_Case> cases = {
        {"first_atom", damaged("Ti    0.00000   0.00000   0.00000  0.500 0.125000  0.0   4.0", "Ti    0.00000   0.00000"), {"x"},
         "Error reading Coordinates of atom:Ti (line 6)"},
        {"last_atom", damaged("0.30479   0.30479   0.00000  0.500", "0.30479   y   0.00000  0.500"), {"x"},
         "Error reading Coordinates of atom:O (line 7)"},
        // A sigma that is no number is not taken as none, nor a Biso NaN as 0.
        {"infinite_sigma", damaged("0.30479   0.30479   0.00000  0.500", "0.30479(Inf)   0.30479   0.00000  0.500"), {"x"},
         "The word 0.30479(Inf) of atom O is not a number (line 7) (file x.kvf)"},
        {"sigma_beyond_single_precision", damaged("0.30479   0.30479   0.00000  0.500", "0.30479(1e39)   0.30479   0.00000  0.500"),
         {"x"}, "A parameter of atom O is not a number of single precision (line 7) (file x.kvf)"},
        {"biso_nan", damaged("0.30479   0.30479   0.00000  0.500", "0.30479   0.30479   0.00000  NaN"), {"x"},
         "The word NaN of atom O is not a number (line 7) (file x.kvf)"},
        // A cell its group does not keep: P 42/m n m with a = 4.5937 and b = 6 A.
        {"b_not_a", damaged("CELL 4.59370 4.59370", "CELL 4.59370 6.00000"), {"x"},
         " => The cell 4.5937 6.0000 2.9587 90.000 90.000 90.000 breaks the metric of P 42/m n m (a off by 0.7496 A) (file x.kvf)"},
        {"cell_of_no_volume", damaged("CELL 4.59370 4.59370", "CELL -4.59370 4.59370"), {"x"},
         " => The cell -4.5937 4.5937 2.9587 90.000 90.000 90.000 is no unit cell"},
    };
    for (const auto& c : cases)
        bremtok_test::Check_Damaged_Run(BREMTOK_LINKVAL, c, {{"x.bvs", "good listing\n"}, {"KVF_file.kvf", "good kvf\n"}});
}

}  // namespace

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
         "x.kvf, line 6: \"ATOM  Ti     Ti    0.00000   0.00000\" ends before item 6 (z)"},
        {"last_atom", damaged("0.30479   0.30479   0.00000  0.500", "0.30479   y   0.00000  0.500"), {"x"},
         "x.kvf, line 7, item 5 (y): \"y\" is not a number"},
        // A sigma that is no number is not taken as none, nor a Biso NaN as 0.
        {"infinite_sigma", damaged("0.30479   0.30479   0.00000  0.500", "0.30479(Inf)   0.30479   0.00000  0.500"), {"x"},
         "x.kvf, line 7, item 4 (x): \"0.30479(Inf)\" is not a number"},
        {"sigma_beyond_single_precision", damaged("0.30479   0.30479   0.00000  0.500", "0.30479(1e39)   0.30479   0.00000  0.500"),
         {"x"}, "x.kvf, line 7, item 4 (x): \"0.30479(1e39)\" is not a number"},
        {"biso_nan", damaged("0.30479   0.30479   0.00000  0.500", "0.30479   0.30479   0.00000  NaN"), {"x"},
         "x.kvf, line 7, item 7 (Biso): \"NaN\" is not a finite number"},
        // A cell its group does not keep: P 42/m n m with a = 4.5937 and b = 6 A.
        {"b_not_a", damaged("CELL 4.59370 4.59370", "CELL 4.59370 6.00000"), {"x"},
         " => The cell 4.5937 6.0000 2.9587 90.000 90.000 90.000 breaks the metric of P 42/m n m (a off by 0.7496 A) (file x.kvf)"},
        {"cell_of_no_volume", damaged("CELL 4.59370 4.59370", "CELL -4.59370 4.59370"), {"x"},
         "x.kvf, line 3, item 2 (a): \"-4.59370\" is outside its range above 0 and below 10^5"},
    };
    for (const auto& c : cases)
        bremtok_test::Check_Damaged_Run(BREMTOK_LINKVAL, c, {{"x.bvs", "good listing\n"}, {"KVF_file.kvf", "good kvf\n"}});
}

}  // namespace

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
         "The word y of atom O is not a number (line 7)"},
    };
    for (const auto& c : cases)
        bremtok_test::Check_Damaged_Run(BREMTOK_LINKVAL, c, {{"x.bvs", "good listing\n"}, {"KVF_file.kvf", "good kvf\n"}});
}

}  // namespace

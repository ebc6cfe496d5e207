// What gnormix's tests share: a fresh headless kit with the program's resources and a
// cleared .red record, in a working folder of the test's own.
#pragma once

#include <cstdlib>
#include <string>
#include <vector>

#include "common/work_dir.h"
#include "kit/kit.h"
#include "kit/script.h"
#include "tools/gnormix/red_file.h"

namespace gnormix_test {

class Session {
public:
    explicit Session(const std::string& name) : dir_("gnormix_" + name)
    {
        kit::WInitialise();
        kit::script::Reset();
        kit::Clear_Error();
        bremtok::gnormix::Clear_Red_Input(bremtok::gnormix::Red_Input());
    }
    const std::filesystem::path& path() const { return dir_.path(); }

private:
    bremtok_test::Work_Dir dir_;
};

// The texts of the boxes shown since the last reset.
inline std::vector<std::string> Box_Texts()
{
    std::vector<std::string> texts;
    for (const auto& b : kit::script::Boxes()) texts.push_back(b.text);
    return texts;
}

}  // namespace gnormix_test

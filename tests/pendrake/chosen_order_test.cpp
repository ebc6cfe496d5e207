// Files chosen together in File/Open's selector load in the order the selector lists them, by
// name with runs of digits by value, whatever order the selector answered in: a series stacks
// in its own order, a number written with leading zeros by its value.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "user_session.h"

namespace {

using namespace pendrake_test;
namespace fs = std::filesystem;

TEST(Pendrake_Chosen_Order, FilesChosenTogetherLoadInNameOrder)
{
    struct Case {
        const char* what;
        std::vector<std::string> answered;
    };
    const std::vector<std::string> order = {"run1.dat", "run2.dat", "run003.dat", "run10.dat", "run10b.dat", "series.dat"};
    const Case cases[] = {
        {"as listed", order},
        {"last first", {order.rbegin(), order.rend()}},
        {"mixed", {"run10.dat", "series.dat", "run003.dat", "run1.dat", "run10b.dat", "run2.dat"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        User_Session s("chosen_order");
        const fs::path dir = s.Window().Dir() / "series";
        fs::create_directories(dir);
        std::vector<std::string> answer;
        for (const std::string& name : c.answered) {
            fs::copy_file(std::string(BREMTOK_SOURCE) + "/examples/pbso4/pbso4.dat", dir / name);
            answer.push_back((dir / name).string());
        }
        Choose_In(bremtok::resources::pendrake::Dialog_Data_Format, bremtok::resources::pendrake::Data_Format_Buttons[9]);
        kit::script::Answer_Files(answer);
        Menu(bremtok::resources::pendrake::Cmd_Open_Pattern);
        pd::Set_File_Dialog_Steps({});
        ASSERT_EQ(pd::Loaded().nperfiles, static_cast<int>(order.size()));
        for (int k = 1; k <= pd::Loaded().nperfiles; ++k)
            EXPECT_EQ(fs::path(std::string(pd::Loaded().Profile_Infos[static_cast<std::size_t>(k - 1)].File_Name.trimmed())).filename(),
                      order[static_cast<std::size_t>(k - 1)])
                << k;
    }
}

}  // namespace

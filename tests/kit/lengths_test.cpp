// Texts the kit hands back into a caller's text of a fixed length are cut to that length, never
// inside a character, and a list of several files keeps whole names only.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "kit/kit.h"
#include "kit/model.h"
#include "kit/script.h"
#include "kit_session.h"

namespace {

using namespace kit;

// One dialog serves every case that needs a field: 9101 is a plain text field, and 9102 is a grid
// whose single text column is the one the cell case writes to.
constexpr Column_Template Columns[] = {{Column_Kind::String, "Label"}};
constexpr Field_Template Fields[] = {{9101, Field_Kind::String, ""}, {9102, Field_Kind::Grid, "", Columns}};
constexpr Dialog_Template Dialogs[] = {{910, "Lengths", Fields}};

class Lengths : public ::testing::Test {
protected:
    void SetUp() override {
        kit_tests::Start_Kit();
        Register_Dialogs(Dialogs);
        Window_Options o;
        WindowOpen(o);
        WDialogLoad(910);
        WGridRows(9102, 1);
    }
    void TearDown() override {
        WDialogUnload(910);
        script::Reset();
    }
};

// Puts the whole text in the field and limits only the reading. A length of 0 means no limit, and
// a length beyond the text adds no padding: 700 characters read with 1024 come back as 700.
std::string Field_Text(const std::string& put, int length) {
    WDialogPutString(9101, put);
    std::string text;
    WDialogGetString(9101, text, length);
    return text;
}

// The answer is queued before the call, because WSelectFile takes it while it runs. The result is
// the directory, then each file name, with a NUL before each name.
std::string Selected(const std::vector<std::string>& paths, int length) {
    script::Answer_Files(paths);
    std::string name;
    WSelectFile("Input Data File |*.dat|", Multi_File, name, "Select data files to open", length);
    return name;
}

TEST_F(Lengths, TextsAreCutToTheCallersLength) {
    const std::string long_text(700, 'a'), path = "/data/" + std::string(300, 'p') + ".dat";
    const std::string dir = "/d";
    // Built by count, because a std::string made from the literal "\0" would be empty and the
    // separators would vanish from the expected texts.
    const std::string nul(1, '\0');
    struct Case {
        const char* call;
        std::function<std::string()> get;
        std::string want;
    };
    // Lengths count bytes. The e-acute takes two, so 3 keeps "a" and the whole letter, while 2
    // would split it and leaves "a". In a file list, "/d", a NUL and "a1.dat" make 9, and a second
    // name makes 16. A length of 17 has room for just one more separator, so the third name is
    // dropped whole.
    const Case cases[] = {
        {"field 512", [&] { return Field_Text(long_text, 512); }, std::string(512, 'a')},
        {"field 0", [&] { return Field_Text(long_text, 0); }, long_text},
        {"field 1024", [&] { return Field_Text(long_text, 1024); }, long_text},
        {"field e-acute whole", [&] { return Field_Text("a\xC3\xA9z", 3); }, "a\xC3\xA9"},
        {"field e-acute not split", [&] { return Field_Text("a\xC3\xA9z", 2); }, "a"},
        {"grid cell 20",
         [&] {
             WGridPutCellString(9102, 1, 1, long_text);
             std::string t;
             WGridGetCellString(9102, 1, 1, t, 20);
             return t;
         },
         std::string(20, 'a')},
        {"one file 255",
         [&] {
             script::Answer(Common_OK, path);
             std::string name;
             WSelectFile("Data|*.dat|", Load_Dialog, name, "Open", 255);
             return name;
         },
         path.substr(0, 255)},
        {"several files, all fit", [&] { return Selected({"/d/a1.dat", "/d/b2.dat"}, 600); },
         dir + nul + "a1.dat" + nul + "b2.dat"},
        {"several files, the last cut off", [&] { return Selected({"/d/a1.dat", "/d/b2.dat", "/d/c3.dat"}, 17); },
         dir + nul + "a1.dat" + nul + "b2.dat"},
        {"several files, cut at a name's end", [&] { return Selected({"/d/a1.dat", "/d/b2.dat"}, 9); },
         dir + nul + "a1.dat"},
        {"directory 80",
         [&] {
             script::Answer(Common_OK, "/" + long_text);
             std::string d;
             WSelectDir(0, d, "Select Data Directory", 80);
             return d;
         },
         "/" + long_text.substr(0, 79)},
        {"environment 256",
         [&] {
             setenv("BREMTOK_LENGTH_TEST", long_text.c_str(), 1);
             std::string v;
             // The return value tells whether the variable was found, so a failed lookup shows as
             // "unset" and not as an empty text.
             const bool set = IOsVariable("BREMTOK_LENGTH_TEST", v, 256);
             unsetenv("BREMTOK_LENGTH_TEST");
             return set ? v : "unset";
         },
         std::string(256, 'a')},
        {"current directory 1",
         [&] {
             std::string d;
             // One character is enough to test the cut and gives "/" wherever the test is run
             // from.
             IOsDirName(d, 1);
             return d;
         },
         "/"},
        {"argument 250",
         [&] {
             // The argument list is shared by the whole process, so it is put back before the
             // lambda returns. Index 1 is the long text, as index 0 holds the program's name.
             auto& args = model::S().arguments;
             const auto keep = args;
             args = {"Lodsen", long_text};
             std::string a = IOsArgument(1, 250);
             args = keep;
             return a;
         },
         std::string(250, 'a')},
    };
    for (const Case& c : cases) {
        // Cleared for each case, so that the check after the call proves that cutting a text does
        // not count as an error.
        Clear_Error();
        EXPECT_EQ(c.get(), c.want) << c.call;
        EXPECT_EQ(Info_Error(), Err_None) << c.call;
    }
}

}  // namespace

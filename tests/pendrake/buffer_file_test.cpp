// Buffer files: the header and the full and bare names of a list, one format for every file, a
// failing file dropping only its own buffer's profiles, the list written from the data profiles;
// and the opening of a file by the exact case of its extension.
#include <vector>

#include "buffer_file_session.h"
#include "plotter/core/buffer_file.h"
#include "plotter/plot/plot_preferences.h"

namespace {

using namespace pendrake_test;
namespace res = bremtok::resources::pendrake;

TEST(Pendrake_Buffer, HeaderFullAndBareNames)
{
    Files_Session s;
    s.Write("d/a.dat", Free_Text(14));
    s.Write("b.dat", Free_Text(13));
    s.Write("c.dat", Free_Text(13));
    const std::string buffer = s.Write(
        "run.buf", "! a comment\n  TITLE run of May\n" + s.Path("d/a.dat") + "\n/b.dat\n\nc.dat\n");
    Press(res::Dialog_Data_Format, 1);
    pd::Read_Buffer_File(buffer);
    ASSERT_EQ(pd::Loaded().nperfiles, 2) << (kit::script::Box_Texts().empty() ? "" : kit::script::Box_Texts()[0]);
    EXPECT_EQ(Name_Of(1), "a.dat");
    EXPECT_EQ(pd::Loaded().Profile_Infos[0].Directory, s.Path("d"));
    EXPECT_EQ(Name_Of(2), "b.dat");
    EXPECT_TRUE(pd::Loaded().Profile_Infos[1].Directory.empty());
    EXPECT_TRUE(pd::Loaded().Profile_Infos[1].Format_Name.blank());
    EXPECT_EQ(pd::Loaded().Profile_Infos[1].File_Kind, "DATA");
    EXPECT_EQ(pd::Preferences().G2D_Title_Multi, "run of May");
    EXPECT_EQ(pd::Start_Config().Recent_Files[0], buffer);
    EXPECT_EQ(pd::Openers().Data_Format_Index, 1);
    EXPECT_TRUE(pd::Openers().Uniform_Profiles);
    // The list as written back: the data profiles only, each with its directory.
    pd::Loaded().Profile_Infos[1].Directory = s.dir.string();
    Load(Pattern("2theta", {1, 2}), Info("run.prf"));
    pd::Loaded().Profile_Infos[2].File_Kind = "PRF";
    kit::script::Answer(kit::Common_OK, s.Path("saved.buf"));
    pd::Write_Buffer_File();
    EXPECT_EQ(Text_Of(s.Path("saved.buf")), s.Path("d/a.dat") + "\n" + s.Path("b.dat") + "\n");
}

TEST(Pendrake_Buffer, FailingFileDropsOnlyItsBuffer)
{
    Files_Session s;
    s.Write("a.dat", Free_Text(12, "COMM the second title"));
    const std::string first = s.Write("first.buf", "a.dat\n");
    const std::string second = s.Write("second.buf", "a.dat\nmissing.dat\na.dat\n");
    Press(res::Dialog_Data_Format, 1);
    pd::Read_Buffer_File(first);
    ASSERT_EQ(pd::Loaded().nperfiles, 1);
    EXPECT_EQ(pd::Preferences().G2D_Title_Multi, "the second title");
    Press(res::Dialog_Data_Format, 1);
    pd::Read_Buffer_File(second);
    EXPECT_EQ(pd::Loaded().nperfiles, 1);
    ASSERT_EQ(kit::script::Boxes().size(), 1u);
    EXPECT_EQ(kit::script::Boxes()[0].text.rfind("ERROR Opening file: missing.dat\r", 0), 0u);
    EXPECT_FALSE(pd::Openers().Uniform_Profiles);
    // A reversed file fails the registration and is dropped alone.
    s.Write("one.xy", Xy_Text({6, 5}));
    s.Write("two.xy", Xy_Text({5, 6}));
    const std::string third = s.Write("third.buf", "one.xy\ntwo.xy\n");
    kit::script::Reset();
    Choose_In(res::Dialog_Data_Format, 1010);
    pd::Read_Buffer_File(third);
    EXPECT_EQ(pd::Loaded().nperfiles, 2);
    EXPECT_EQ(Name_Of(2), "two.xy");
    ASSERT_EQ(kit::script::Boxes().size(), 1u);
    EXPECT_EQ(kit::script::Boxes()[0].text, "ERROR Opening file: one.xy\rxmin value >= xmax value");
}

TEST(Pendrake_Buffer, MissingBufferAsksAndCancelEnds)
{
    Files_Session s;
    kit::script::Answer(kit::Common_Cancel);
    pd::Read_Buffer_File(s.Path("none.buf"));
    ASSERT_EQ(kit::script::Boxes().size(), 1u);
    EXPECT_EQ(kit::script::Boxes()[0], (kit::script::Box_Shown{kit::Box_OK_Cancel, kit::Icon_Question, 2,
                                                               "File doesn't exist...", "File doesn't exist"}));
    EXPECT_EQ(pd::Start_Config().Recent_Files[0], "-");
    // OK goes on, and the buffer that cannot be read is still in the list.
    kit::script::Answer(kit::Common_OK);
    Press(res::Dialog_Data_Format, 1);
    pd::Read_Buffer_File(s.Path("none.buf"));
    EXPECT_EQ(kit::script::Box_Texts().back(), "Unable to read buffer file \rThe file " + s.Path("none.buf") + " does not exist");
    EXPECT_EQ(pd::Start_Config().Recent_Files[0], s.Path("none.buf"));
}

TEST(Pendrake_By_Extension, ExactCaseDispatch)
{
    Files_Session s;
    struct Case {
        std::string name;
        std::string box;  // the first box the opening shows
    } cases[] = {
        {"", "Bad name: len_trim=0"},
        {s.Path("noext"), "Bad name: without extension"},
        {s.Path("scan.Xy"), "Unknown file extension"},  // boxes show no trailing blank
        {s.Path("run.Buf"), "Unknown file extension"},
        {s.Path("run.BUF"), "File doesn't exist..."},
        {s.Path("run.buf"), "File doesn't exist..."},
        {s.Path("scan.XYS"), "ERROR in file: scan.XYS\r"},
        {s.Path("scan.gss"), "ERROR in file: scan.gss\r"},
        {s.Path("run.PRF"), "ERROR"},
    };
    for (const Case& c : cases) {
        kit::script::Reset();
        kit::script::Answer(kit::Common_Cancel);  // the missing buffer's question
        Choose_In(res::Dialog_Data_Format, 1011);
        pd::Open_File_By_Extension(c.name);
        ASSERT_FALSE(kit::script::Boxes().empty()) << c.name;
        EXPECT_EQ(kit::script::Boxes()[0].text.substr(0, c.box.size()), c.box) << c.name;
        EXPECT_EQ(pd::Loaded().nperfiles, 0);
    }
}

}  // namespace

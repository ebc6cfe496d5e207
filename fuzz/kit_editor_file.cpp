// Fuzz target: the kit's editor loader, a file taken into an editor with an option word (in a new
// child window or in the current one) and the one-argument form; then a line appended and a text
// inserted at a position. Input: the first byte picks the options and the font, the second the
// insertion point, the rest is the file. Whatever the file holds, the editor holds a text
// file's bytes as they are (bytes of no text are refused, Err_File, and it holds nothing), and
// an insertion outside the text is refused with the text left as it was.
//
// Damage table: none, an editor takes a file's text as written and reads no value of it (bytes of no text refused)
#include <cstdint>
#include <string>

#include "fuzz/fuzz_input.h"
#include "fuzz/kit_fuzz.h"
#include "halvane/base/reading.h"
#include "kit/kit.h"
#include "kit/script.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace kit;
    using bremtok_fuzz::Check;
    if (size < 2) return 0;
    bremtok_fuzz::Fresh_Kit();
    const std::uint8_t mode = data[0];
    const std::string bytes(bremtok_fuzz::As_Text(data + 2, size - 2));
    const std::string file = bremtok_fuzz::Input_File(data + 2, size - 2, ".txt") + ".txt";
    const int options = ((mode & 1) ? Edit_Read_Only : 0) | ((mode & 2) ? Edit_No_Menu | Edit_No_Tool_Bar : 0) |
                        ((mode & 4) ? Edit_In_Window : 0);
    const int font = (mode & 8) ? Edit_Fixed_Font : 0;
    Window_Options o;
    o.title = "Text";
    // Children open in the main window, and so do editors.
    WindowOpen(o);
    if (options & Edit_In_Window) Check(WindowOpenChild(o) > 0, "no child window");
    WEditFile(file, options, font);
    const bool text = halvane::reading::Not_Text_Refusal(file, bytes).empty();
    Check(text ? Info_Error() == Err_None : Info_Error() == Err_File && !File_Problem().empty(),
          text ? "a text file refused" : "bytes of no text taken");
    Clear_Error();
    const int id = Window_Current();
    const std::string held = text ? bytes : std::string();
    Check(id > 0 && Edit_Text(id) == held, "the editor does not hold the file's text");
    Check(Edit_Text_Length(id) == static_cast<int>(held.size()), "the editor's length is not the file's");

    WindowPutText("appended");
    std::string expected = held + "appended\r\n";
    Check(Edit_Text(id) == expected, "the appended line is not at the end");
    const int position = static_cast<int>(data[1]) - 8;
    WEditPutTextPart("inserted", position);
    if (position >= 1 && position <= static_cast<int>(expected.size()) + 1) {
        Check(Info_Error() == Err_None, "an insertion inside the text refused");
        expected.insert(static_cast<std::size_t>(position - 1), "inserted");
    } else {
        Check(Info_Error() == Err_Bad_Argument, "an insertion outside the text taken");
        Clear_Error();
    }
    Check(Edit_Text(id) == expected, "the text after the insertion");
    WindowCloseChild(id);

    WEditFile(file);
    Check(Info_Error() == Err_None, "the one-argument form refused a file");
    WindowCloseChild(Window_Current());
    return 0;
}

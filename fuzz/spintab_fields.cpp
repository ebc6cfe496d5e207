// Fuzz target: Spintab's fields typed by the user and its push buttons, on the headless kit. Input:
// lines, each "<field or button id> <text>": a field id types the text into the field, a button
// id (any text) presses it; the check boxes are toggled by their ids. Every answer runs on what
// was typed; no line may crash the window or leave its loop.
//
// Damage table: none, the values are typed into fields (the layer holds them: tests/spintab), no file of a user's
#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz/fuzz_input.h"
#include "fuzz/kit_fuzz.h"
#include "kit/script.h"
#include "resources/spintab/dialogs.h"
#include "tools/spintab/spintab_window.h"

namespace res = bremtok::resources::spintab;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    bremtok_fuzz::Work_In_Process_Temp_Dir();  // shubdex_results.txt, Shubdex.txt
    constexpr std::size_t most = 2048;
    const std::string_view input = bremtok_fuzz::As_Text(data, std::min(size, most));
    bremtok_fuzz::Fresh_Kit();
    bremtok::spintab::Spintab_State s;
    if (!bremtok::spintab::Open_Spintab(s)) return 0;
    bremtok_fuzz::For_Each_Field_Line(input, 40, [&](int id, std::string_view text) {
        kit::Message m;
        m.win = res::Dialog_Main;
        m.value1 = id;
        if (id == res::File_Box || id == res::Full_OG_Box) {
            kit::script::Click(res::Dialog_Main, id);
            kit::script::Settle();
        } else if (id == res::List_Button) {
            kit::Message ok;
            ok.win = res::Dialog_Selection;
            ok.value1 = kit::Common_OK;
            kit::script::Queue(kit::Push_Button, ok);
        } else {
            kit::script::Type(res::Dialog_Main, id, text);
            kit::script::Settle();
        }
        return bremtok::spintab::Serve_Spintab_Message(s, kit::Push_Button, m);
    });
    bremtok::spintab::Serve_Spintab_Message(s, kit::Close_Request, kit::Message{});
    kit::WindowClose();
    return 0;
}

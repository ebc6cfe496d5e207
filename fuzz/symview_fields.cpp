// Fuzz target: Symview's fields typed by the user (symbol, setting, generators, cell, position)
// and its buttons, on the headless kit. Input: lines, each "<field or button id> <text>": a field
// id types the text into the field, a button id (any text) presses it, an operator button's id
// clicks it. Every answer runs on what was typed; no line may crash the window or leave its loop.
//
// Damage table: none, the values are typed into fields (the layer holds them: tests/symview), no file of a user's
#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz/fuzz_input.h"
#include "fuzz/kit_fuzz.h"
#include "kit/script.h"
#include "resources/symview/dialogs.h"
#include "tools/symview/symview_window.h"

namespace res = bremtok::resources::symview;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    constexpr std::size_t most = 2048;
    const std::string_view input = bremtok_fuzz::As_Text(data, std::min(size, most));
    bremtok_fuzz::Fresh_Kit();
    bremtok::symview::Symview_State s;
    bremtok::symview::Open_Symview(s);
    bremtok_fuzz::For_Each_Field_Line(input, 40, [&](int id, std::string_view text) {
        kit::Message m;
        m.win = res::Dialog_Main;
        m.value1 = id;
        int kind = kit::Push_Button;
        if (std::find(std::begin(res::Operator_Buttons), std::end(res::Operator_Buttons), id) != std::end(res::Operator_Buttons)) {
            kit::script::Click(res::Dialog_Main, id);
            m.value2 = id;
            kind = kit::Field_Changed;
        } else {
            kit::script::Type(res::Dialog_Main, id, text);
        }
        kit::script::Settle();
        return bremtok::symview::Serve_Symview_Message(s, kind, m);
    });
    bremtok::symview::Serve_Symview_Message(s, kit::Close_Request, kit::Message{});
    kit::WindowClose();
    return 0;
}

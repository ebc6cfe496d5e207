// Lodsen's readers as the damage table runs them: `lodsen_read <what> <file>` reads the file
// through the routine its dialog's button calls, on the headless kit, and prints every box the
// user would see; the status is 1 when the file was refused, 0 when it was read.
#include <string>

#include "damage/drivers/driver_main.h"
#include "editor/dialogs/background_pages.h"
#include "editor/dialogs/resolution_pages.h"
#include "halvane/fitting/message_boxes.h"

namespace {

namespace ed = bremtok::editor;
namespace boxes = halvane::message_boxes;

const bremtok_driver::Readers& Readers()
{
    static const bremtok_driver::Readers readers = {
        // The background points page's Import, after its selector.
        {"bgr",
         [](const std::string& file) {
             const ed::Background_File b = ed::Read_Background_File(file);
             if (!b.error.empty()) boxes::Error_Message(b.error);
             else if (!b.warning.empty()) boxes::Warning_Message(b.warning);
             return b.error.empty() && b.opened;
         }},
        // The resolution-file dialog's Load, on the name without its ".irf".
        {"irf",
         [](const std::string& file) {
             ed::Show_Resolution_Dialog();
             const std::string name = file.size() > 4 && file.ends_with(".irf") ? file.substr(0, file.size() - 4) : file;
             return ed::Load_Resolution_File(name);
         }},
    };
    return readers;
}

}  // namespace

int main(int argc, char** argv) { return bremtok_driver::Run("lodsen_read", Readers(), argc, argv); }

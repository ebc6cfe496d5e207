// Fuzz target: the kit's hard-copy loader of a text file, printed to the printer and to a named
// file, with the device and options of the hard copy around it. Input: the first byte picks the
// device, the rest is the text file. Whatever the file holds, a text file is printed or the
// error is the back end's, bytes of no text are refused (Err_File) before any is printed, and
// the hard-copy state is left as it was.
//
// Damage table: none, a print takes a file's text as written and reads no value of it (bytes of no text refused)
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
    if (size < 1) return 0;
    bremtok_fuzz::Fresh_Kit();
    static constexpr int devices[] = {Hardcopy_PostScript, Hardcopy_SVG,  Hardcopy_Bitmap,  Hardcopy_DXF,
                                      Hardcopy_CGM,        Hardcopy_Printer, Hardcopy_Metafile};
    const int device = devices[data[0] % 7];
    IGrHardcopySelect(device);
    Check(Info_Error() == Err_None && Hardcopy_Device() == device, "a known device refused");
    const std::string file = bremtok_fuzz::Input_File(data + 1, size - 1, ".txt") + ".txt";
    for (const std::string& pdf : {std::string(), file + ".pdf"}) {
        IGrHardcopyOptions(Hardcopy_Orientation, data[0] >> 7);
        // The options dialog names the file (blank: the printer).
        script::Answer(Common_OK, pdf);
        WHardcopyOptions();
        Check(Hardcopy_File() == pdf, "the named file not taken");
        // With the trailing blanks of a fixed-length text.
        IGrHardcopyTextFile(file + "    ");
        const int error = Info_Error();
        const bool text = halvane::reading::Not_Text_Refusal(file, bremtok_fuzz::As_Text(data + 1, size - 1)).empty();
        Check(text ? error == Err_None || error == Err_Export : error == Err_File && !File_Problem().empty(),
              text ? "a text file refused" : "bytes of no text taken");
        Clear_Error();
        Check(!Hardcopy_Open() && Hardcopy_Device() == device, "the hard-copy state changed");
    }
    return 0;
}

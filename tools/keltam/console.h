// The calculator's console: every prompt, answer, line and pause goes through it, on the console
// units (5 and 6), so that tests and the fuzz target drive the program in-process by connecting
// those units to memory and replacing the clear-screen hook.
#pragma once

#include <cstddef>
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>

#include "halvane/base/format.h"

namespace bremtok::keltam {

inline constexpr std::string_view Continue_Text = " => Press <enter> to continue ...";

// The program that clears the console.
inline constexpr std::string_view Clear_Screen_Command = "clear";

// Starts Clear_Screen_Command (found on PATH, no shell, no argument) and waits for it; its
// result is ignored.
void Run_Clear_Command();

class Console {
public:
    // Runs before every screen; the program's is Run_Clear_Command.
    std::function<void()> clear_screen = Run_Clear_Command;
    // When set, maps the name of a file the user asks to be written to the path written (the fuzz
    // target keeps every file in its own directory).
    std::function<std::string(std::string_view)> output_path;

    void Clear();
    // One record exactly as given.
    void Line(std::string_view text);
    // A record in free format: one blank in front of the text.
    void Free(std::string_view text);
    // The text without a line end, flushed so that it shows before the answer is typed.
    void Prompt(std::string_view text);
    // Files the user asked for that could not be written: the run then ends with status 1.
    int refused_files = 0;
    // The line that says why a file asked for is not written; counted in refused_files.
    void Refused_File(std::string_view message);
    // One whole line. End of input ends the program: status 0, or 1 after a refused file.
    std::string Read_Line();
    // The first n characters of the next line, blank-padded to n.
    std::string Read_Text(std::size_t n);
    // The prompt, then one whole line into n characters.
    std::string Ask_Text(std::string_view prompt, std::size_t n);
    // The prompt, then one integer in free format: empty lines are skipped, the value may come on
    // a later line; a value that does not read as an integer asks again.
    int Ask_Integer(std::string_view prompt);
    // The end of the session: status 0, or 1 after a refused file.
    [[noreturn]] void End();
    // The prompt, then the items in free format, in the same way: the values may span lines.
    void Ask_List(std::string_view prompt, std::initializer_list<halvane::io::In_Item> items);
    // "?(Y/[N]): " questions: yes only for "Y" or "y" as the first character.
    bool Ask_Yes(std::string_view prompt);
    // A blank line, the text without a line end, then waits for Enter.
    void Pause(std::string_view text = Continue_Text);
};

}  // namespace bremtok::keltam

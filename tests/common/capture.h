// Test helper: connects the console units (or any output unit) to memory so their bytes can be checked exactly.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <string>

#include "halvane/base/units.h"

namespace bremtok_test {

// Console output (unit 6) goes to a memory stream while the object lives; console input
// (unit 5) reads from the given text.
class Console_Capture {
public:
    explicit Console_Capture(const std::string& input = "")
    {
        out_ = open_memstream(&buf_, &size_);
        halvane::io::Attach_Unit(halvane::io::Console_Out, out_, false);
        input_ = input;
        in_ = fmemopen(input_.empty() ? nullptr : input_.data(), input_.empty() ? 1 : input_.size(), "r");
        if (input_.empty()) std::fgetc(in_);  // empty input: at end of file at once
        halvane::io::Attach_Unit(halvane::io::Console_In, in_, false);
    }
    ~Console_Capture()
    {
        halvane::io::Close_Unit(halvane::io::Console_Out);
        halvane::io::Close_Unit(halvane::io::Console_In);
        std::fclose(out_);
        std::fclose(in_);
        std::free(buf_);
    }
    std::string text()
    {
        std::fflush(out_);
        return std::string(buf_, size_);
    }

private:
    std::FILE* out_ = nullptr;
    std::FILE* in_ = nullptr;
    char* buf_ = nullptr;
    std::size_t size_ = 0;
    std::string input_;
};

// Output of any unit (a listing, a summary, the console) to memory while the object lives.
class Unit_Capture {
public:
    explicit Unit_Capture(int unit) : unit_(unit)
    {
        out_ = open_memstream(&buf_, &size_);
        halvane::io::Close_Unit(unit_);
        halvane::io::Attach_Unit(unit_, out_, false);
    }
    ~Unit_Capture()
    {
        halvane::io::Close_Unit(unit_);
        std::fclose(out_);
        std::free(buf_);
    }
    Unit_Capture(const Unit_Capture&) = delete;
    Unit_Capture& operator=(const Unit_Capture&) = delete;
    std::string text()
    {
        halvane::io::Flush_Unit(unit_);
        std::fflush(out_);
        return std::string(buf_, size_);
    }

private:
    int unit_;
    std::FILE* out_ = nullptr;
    char* buf_ = nullptr;
    std::size_t size_ = 0;
};

inline std::string Temp_Dir()
{
    const char* d = std::getenv("BREMTOK_TEST_TMP");
    return d ? d : "/tmp";
}

}  // namespace bremtok_test

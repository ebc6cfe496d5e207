// Test helper: connects the console units (or any output unit) to memory so their bytes can be checked exactly.
#pragma once

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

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

// The test folder of this process: one a process, so that two runs of one executable (ctest's
// and a shuffled run, or two desks) never meet in a folder. A process a test starts finds its
// parent's through the environment; the folder goes when its process ends.
inline std::string Temp_Dir()
{
    static const std::string dir = [] {
        if (const char* d = std::getenv("BREMTOK_TEST_PROCESS_TMP"); d && *d) return std::string(d);
        const char* base = std::getenv("BREMTOK_TEST_TMP");
        static std::string path;
        static pid_t owner;
        owner = ::getpid();
        path = std::string(base && *base ? base : "/tmp") + "/run." + std::to_string(owner);
        std::error_code ec;
        std::filesystem::create_directories(path, ec);
        ::setenv("BREMTOK_TEST_PROCESS_TMP", path.c_str(), 1);
        std::atexit([] {
            std::error_code e;
            if (::getpid() == owner) std::filesystem::remove_all(path, e);
        });
        return path;
    }();
    return dir;
}

}  // namespace bremtok_test

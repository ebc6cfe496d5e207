// Test helper: BREMTOK as a test wants it while the object lives, put back afterwards. A test of
// what reads the suite directory (the magnetic database, the scattering tables) names the one it
// means instead of taking the caller's.
#pragma once

#include <cstdlib>
#include <optional>
#include <string>

namespace bremtok_test {

class Suite_Variable {
public:
    // nullopt: no BREMTOK, so that the build's suite directory is the one read.
    explicit Suite_Variable(const std::optional<std::string>& value)
    {
        if (const char* v = std::getenv("BREMTOK")) old_ = v;
        if (value) ::setenv("BREMTOK", value->c_str(), 1);
        else ::unsetenv("BREMTOK");
    }
    ~Suite_Variable()
    {
        if (old_) ::setenv("BREMTOK", old_->c_str(), 1);
        else ::unsetenv("BREMTOK");
    }
    Suite_Variable(const Suite_Variable&) = delete;
    Suite_Variable& operator=(const Suite_Variable&) = delete;

private:
    std::optional<std::string> old_;
};

}  // namespace bremtok_test

// Test helper: a reader of the small JSON objects the fixture scripts write (objects, arrays,
// numbers, strings with \" and \\ escapes, true, false, null), enough to compare records.
#pragma once

#include <cstdlib>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace mini_json {

// kind tells which member was filled; the others keep their defaults, so f() or i() of a value
// that is no number gives 0.
struct Value {
    enum class Kind { Null, Bool, Number, String, Array, Object } kind = Kind::Null;
    bool b = false;
    double number = 0;
    std::string string;
    std::vector<Value> array;
    std::map<std::string, Value> object;

    // at() throws std::out_of_range for a missing key or index, so a misspelt field ends the test
    // instead of comparing with a default.
    const Value& operator[](const std::string& key) const { return object.at(key); }
    const Value& operator[](std::size_t k) const { return array.at(k); }
    float f() const { return static_cast<float>(number); }
    int i() const { return static_cast<int>(number); }
};

// Holds a view, not a copy: the text must outlive the parser.
class Parser {
public:
    explicit Parser(std::string_view s) : s_(s) {}

    // Reads one value and leaves p_ just behind it. Arrays and objects call it again for their
    // elements, sharing p_, and skip the blanks that follow themselves.
    Value Parse()
    {
        Skip();
        Value v;
        // Text that is empty or at its end gives a Null value.
        if (p_ >= s_.size()) return v;
        const char c = s_[p_];
        if (c == '{') {
            v.kind = Value::Kind::Object;
            ++p_;
            Skip();
            while (p_ < s_.size() && s_[p_] != '}') {
                const std::string key = Parse().string;
                Skip();
                ++p_;  // ':'
                v.object[key] = Parse();
                Skip();
                // The comma is optional, so one before the closing brace is accepted too.
                if (p_ < s_.size() && s_[p_] == ',') ++p_;
                Skip();
            }
            ++p_;
        } else if (c == '[') {
            v.kind = Value::Kind::Array;
            ++p_;
            Skip();
            while (p_ < s_.size() && s_[p_] != ']') {
                v.array.push_back(Parse());
                Skip();
                if (p_ < s_.size() && s_[p_] == ',') ++p_;
                Skip();
            }
            ++p_;
        } else if (c == '"') {
            v.kind = Value::Kind::String;
            for (++p_; p_ < s_.size() && s_[p_] != '"'; ++p_) {
                // Drops the backslash and takes the next character as it stands: \" gives a quote,
                // but \n would give the letter n.
                if (s_[p_] == '\\' && p_ + 1 < s_.size()) ++p_;
                v.string += s_[p_];
            }
            ++p_;
        } else if (s_.substr(p_, 4) == "true" || s_.substr(p_, 5) == "false") {
            v.kind = Value::Kind::Bool;
            v.b = s_[p_] == 't';
            p_ += v.b ? 4 : 5;
        } else if (s_.substr(p_, 4) == "null") {
            p_ += 4;
        } else {
            v.kind = Value::Kind::Number;
            // strtod needs a terminated string, which a view does not promise, hence the copy; 64
            // characters bound its cost and the length of a number.
            const std::string rest(s_.substr(p_, 64));
            char* end = nullptr;
            v.number = std::strtod(rest.c_str(), &end);
            p_ += static_cast<std::size_t>(end - rest.c_str());
        }
        return v;
    }

private:
    // Line breaks are not skipped, so a record must stand on one line.
    void Skip()
    {
        while (p_ < s_.size() && (s_[p_] == ' ' || s_[p_] == '\t')) ++p_;
    }
    std::string_view s_;
    std::size_t p_ = 0;
};

inline Value Parse(std::string_view s) { return Parser(s).Parse(); }

}  // namespace mini_json

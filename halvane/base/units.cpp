// The logical-unit table: unit numbers mapped onto C streams, with record positions for backspace.
#include "halvane/base/units.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <set>
#include <utility>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "halvane/base/whole_file.h"

namespace halvane::io {

namespace {

struct Unit {
    std::FILE* stream = nullptr;
    bool owned = false;
    std::string name;         // the name the caller gave
    std::string temp_name;    // a file written whole: the temporary written until close
    Whole_Kind kind = Whole_Kind::Output;  // and what it is to the run
    std::optional<File_Stamp> only_over;   // replaces its target only while the target is this file
    bool scratch = false;
    bool can_read = true;
    bool can_write = true;
    std::vector<long> record_starts;  // offsets of the records passed, for backspace
    // Offset of the next transfer, counted from the bytes passed so that no record needs a seek
    // (a system call) of its own; -1 when unknown (not yet asked, or after a failed transfer).
    long position = -1;
    bool read_failed = false;  // a failed read: the unit stands at its end until a rewind
    bool unended = false;      // the last record read had no line end: the file ends inside it
    int write_error = 0;       // errno of the first failed write, flush or close: the unit's file is not whole
};

// The line buffer of Read_Record, kept between calls.
struct Line_Buffer {
    char* data = nullptr;
    std::size_t size = 0;
    ~Line_Buffer() { std::free(data); }
};

std::map<int, Unit>& Table()
{
    static std::map<int, Unit> table;
    return table;
}

std::set<int>& Reserved()
{
    static std::set<int> reserved;
    return reserved;
}

// The console units are connected by default and come back when closed.
Unit* Find(int unit)
{
    auto& t = Table();
    auto it = t.find(unit);
    if (it != t.end()) return &it->second;
    if (unit == Console_In || unit == Console_Out || unit == Error_Unit) {
        Unit u;
        u.stream = unit == Console_In ? stdin : (unit == Console_Out ? stdout : stderr);
        u.can_read = unit == Console_In;
        u.can_write = unit != Console_In;
        return &t.emplace(unit, u).first->second;
    }
    return nullptr;
}

std::string_view Trimmed_Name(std::string_view name)
{
    const std::size_t first = name.find_first_not_of(' ');
    if (first == std::string_view::npos) return {};
    return name.substr(first, name.find_last_not_of(' ') - first + 1);
}

bool Valid_Unit(int unit) { return unit >= 0 && unit <= 999999; }

std::string& Failure_Reason()
{
    static std::string reason;
    return reason;
}

// A failed open keeps the system's reason for the caller's message.
int Open_Failed(int status, int error)
{
    Failure_Reason() = std::strerror(error);
    return status;
}

constexpr const char* Not_Regular_Reason = "Not a regular file";
// errno of Open_Regular_For_Reading for a file that is no regular file (no system value says it).
constexpr int Not_Regular_Errno = -1;

// The file opened for reading only when it is a regular file, decided on the open descriptor so
// that a named pipe put in its place after a look at the name cannot make the open wait for a
// writer: opened without waiting, then told apart by fstat.
int Open_Regular_Descriptor(const std::string& name, struct stat& st)
{
    const int fd = ::open(name.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return -1;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        errno = Not_Regular_Errno;
        return -1;
    }
    return fd;
}

std::FILE* Open_Regular_For_Reading(const std::string& name)
{
    struct stat st{};
    const int fd = Open_Regular_Descriptor(name, st);
    if (fd < 0) return nullptr;
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    std::FILE* f = ::fdopen(fd, "rb");
    if (!f) {
        const int why = errno;
        ::close(fd);
        errno = why;
    }
    return f;
}

bool Seekable(std::FILE* f) { return f != stdin && f != stdout && f != stderr; }

// The file and reason of the last whole-file open refused, for the writer's message.
std::pair<std::string, std::string>& Refused_Whole_Open()
{
    static std::pair<std::string, std::string> refused;
    return refused;
}

std::vector<Failed_Write>& Failures()
{
    static std::vector<Failed_Write> failures;
    return failures;
}

// The whole lines of a plain file where its first write failed: what the system took of it
// stands in the file, read back through the name (the unit may write only); -1 when that
// cannot be read.
long long Lines_Before_Cut(const Unit& u)
{
    struct stat st{};
    if (!u.stream || ::fstat(::fileno(u.stream), &st) != 0 || !S_ISREG(st.st_mode)) return -1;
    const int fd = ::open(std::string(Trimmed_Name(u.name)).c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return -1;
    std::string block(std::size_t{1} << 16, '\0');
    long long lines = 0;
    for (off_t at = 0; at < st.st_size;) {
        const off_t want = std::min<off_t>(static_cast<off_t>(block.size()), st.st_size - at);
        const ssize_t n = ::pread(fd, block.data(), static_cast<std::size_t>(want), at);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            lines = -1;
            break;
        }
        lines += std::count(block.data(), block.data() + n, '\n');
        at += n;
    }
    ::close(fd);
    return lines;
}

// A failed write on a file's unit is remembered for the run (the console's streams are the user's
// to watch); its unit keeps the first reason for the close, which then commits nothing.
void Remember_Failure(Unit& u, int error)
{
    if (u.write_error == 0) u.write_error = error != 0 ? error : EIO;
    if (u.name.empty() || u.scratch || !Seekable(u.stream)) return;
    const std::string name(Trimmed_Name(u.name));
    for (const Failed_Write& f : Failures())
        if (f.file == name) return;
    const bool whole = !u.temp_name.empty();
    Failures().push_back({name, std::strerror(u.write_error), whole, false, whole ? -1 : Lines_Before_Cut(u)});
}

// A file written anew is judged by that writing alone (a window program saves a file again after
// a failure).
void Forget_Failure(std::string_view name)
{
    std::erase_if(Failures(), [&](const Failed_Write& f) { return f.file == Trimmed_Name(name); });
}

// A stream buffers, so a failure may only show at a later write, a flush or the close.
int Write_Failed(Unit& u, int error)
{
    Remember_Failure(u, error);
    u.position = -1;
    return Iostat_Write_Failed;
}

// A unit about to be opened lets go of what it had.
void Release(int unit)
{
    if (Is_Unit_Open(unit) && unit != Console_In && unit != Console_Out && unit != Error_Unit)
        Close_Unit(unit);
    Table().erase(unit);
}

}  // namespace

int Open_Unit(int unit, std::string_view file_name, const Open_Options& options)
{
    Failure_Reason().clear();
    if (!Valid_Unit(unit)) return Open_Failed(Iostat_Bad_Unit, EBADF);
    Release(unit);

    Unit u;
    u.name = std::string(file_name);
    u.can_read = options.action != Open_Action::Write;
    u.can_write = options.action != Open_Action::Read;
    namespace fs = std::filesystem;
    std::error_code ec;
    // One look at the file answers every question below.
    const fs::file_status found = options.status != Open_Status::Scratch ? fs::status(u.name, ec) : fs::file_status{};
    const bool exists = options.status != Open_Status::Scratch && fs::exists(found);

    if (options.status == Open_Status::Scratch) {
        u.stream = std::tmpfile();
        u.scratch = true;
        u.can_read = u.can_write = true;
        if (!u.stream) return Open_Failed(Iostat_Open_Failed, errno);
        u.owned = true;
        Table()[unit] = u;
        return 0;
    }
    if (options.status == Open_Status::Old && !exists) return Open_Failed(Iostat_Missing, ENOENT);
    // A directory opens for reading on some systems and then fails every read.
    if (exists && fs::is_directory(found)) return Open_Failed(Iostat_Open_Failed, EISDIR);
    // An input is a regular file: opening a named pipe would wait for a writer, a device be read
    // for ever. A device may still be written (a listing sent to /dev/null).
    const bool input = options.action == Open_Action::Read || options.status == Open_Status::Old;
    if (exists && input && !fs::is_regular_file(found)) {
        Failure_Reason() = Not_Regular_Reason;
        return Iostat_Open_Failed;
    }
    if (options.status == Open_Status::New && exists) return Open_Failed(Iostat_Exists, EEXIST);

    // A sequential file written from its start ends after its last record written.
    const bool truncate = options.status == Open_Status::Replace || options.status == Open_Status::New ||
                          (options.status == Open_Status::Unknown && !u.can_read);
    const char* mode;
    if (!u.can_write) mode = "rb";
    else if (options.position == Open_Position::Append) mode = u.can_read ? "a+b" : "ab";
    else if (truncate || !exists) mode = u.can_read ? "w+b" : "wb";
    else mode = "r+b";
    if (!u.can_write && !exists) return Open_Failed(Iostat_Missing, ENOENT);
    if (u.can_write) Forget_Failure(u.name);
    u.stream = u.can_write ? std::fopen(u.name.c_str(), mode) : Open_Regular_For_Reading(u.name);
    if (!u.stream) {
        if (errno == Not_Regular_Errno) {
            Failure_Reason() = Not_Regular_Reason;
            return Iostat_Open_Failed;
        }
        return Open_Failed(Iostat_Open_Failed, errno);
    }
    // An appending stream reports offset 0 until its first write: stand it at the end, where
    // the unit is positioned, so that the first record's offset is true.
    if (options.position == Open_Position::Append) std::fseek(u.stream, 0, SEEK_END);
    u.owned = true;
    Table()[unit] = u;
    return 0;
}

namespace {

File_Stamp Stamp_Of(const struct stat& st)
{
    return {static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino),
            static_cast<std::int64_t>(st.st_size),
            static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000 + static_cast<std::int64_t>(st.st_mtim.tv_nsec)};
}

}  // namespace

File_Stamp Stamp_Of_File(std::string_view file_name)
{
    struct stat st{};
    return ::stat(std::string(file_name).c_str(), &st) == 0 ? Stamp_Of(st) : File_Stamp{};
}

File_Stamp Stamp_Of_Unit(int unit)
{
    const auto it = Table().find(unit);
    struct stat st{};
    if (it == Table().end() || !it->second.stream || ::fstat(::fileno(it->second.stream), &st) != 0) return {};
    return Stamp_Of(st);
}

// The unit form of whole_file.h stands here, beside the table it fills.
int Open_Whole_File(int unit, std::string_view file_name, Whole_Kind kind, std::optional<File_Stamp> only_over)
{
    Failure_Reason().clear();
    if (!Valid_Unit(unit)) return Open_Failed(Iostat_Bad_Unit, EBADF);
    Release(unit);
    Unit u;
    u.name = std::string(file_name);
    u.can_read = false;
    u.kind = kind;
    u.only_over = only_over;
    std::error_code ec;
    if (kind == Whole_Kind::Listing && std::filesystem::is_directory(u.name, ec))
        return Open_Failed(Iostat_Open_Failed, EISDIR);
    Forget_Failure(u.name);
    const int fd = Begin_Beside(u.name, u.temp_name);
    if (fd < 0) {
        const int error = errno;
        Refused_Whole_Open() = {std::string(Trimmed_Name(u.name)), std::strerror(error)};
        return Open_Failed(Iostat_Open_Failed, error);
    }
    u.stream = fdopen(fd, "w");
    if (!u.stream) {
        const int error = errno;
        ::close(fd);
        End_Beside(u.temp_name, u.name, false);
        return Open_Failed(Iostat_Open_Failed, error);
    }
    u.owned = true;
    Table()[unit] = u;
    return 0;
}

std::string Open_Failure_Reason() { return Failure_Reason(); }

std::string Cannot_Open_Message(std::string_view file_name)
{
    const std::string reason = Failure_Reason();
    return "The file " + std::string(Trimmed_Name(file_name)) + " cannot be opened" +
           (reason.empty() ? std::string() : " (" + reason + ")");
}

int Attach_Unit(int unit, std::FILE* stream, bool owned, std::string_view name)
{
    if (!Valid_Unit(unit) || !stream) return Iostat_Bad_Unit;
    if (auto it = Table().find(unit); it != Table().end()) Close_Unit(unit);
    Table().erase(unit);
    Unit u;
    u.stream = stream;
    u.owned = owned;
    u.name = std::string(name);
    Table()[unit] = u;
    return 0;
}

int Close_Unit(int unit, bool delete_file)
{
    auto& t = Table();
    auto it = t.find(unit);
    if (it == t.end()) return 0;
    Unit u = it->second;
    t.erase(it);
    if (!u.stream) return 0;
    int error = u.write_error;
    if (error == 0 && u.can_write && std::ferror(u.stream) != 0) error = EIO;
    const bool whole = !u.temp_name.empty();
    const bool commit = whole && !delete_file;
    // What the stream still holds is written while the file is open, so that a failure can say
    // where a plain file was cut.
    errno = 0;
    if (error == 0 && u.can_write && std::fflush(u.stream) != 0) {
        error = errno != 0 ? errno : EIO;
        Remember_Failure(u, error);
    }
    // A user's file is on the disk before it takes the old one's name.
    if (error == 0 && commit && u.kind == Whole_Kind::Users_File && ::fsync(::fileno(u.stream)) != 0) error = errno;
    errno = 0;
    // A file only read has lost nothing when its close fails: that is no failed write.
    if (u.owned) {
        if (std::fclose(u.stream) != 0 && error == 0 && u.can_write) error = errno != 0 ? errno : EIO;
        u.stream = nullptr;
    }
    int status = error != 0 ? Iostat_Write_Failed : 0;
    if (whole) {
        if (!commit || status != 0) {
            End_Beside(u.temp_name, u.name, false);
        } else {
            status = End_Beside(u.temp_name, u.name, true, u.kind, u.only_over);
            if (status != 0 && status != Iostat_Target_Changed) error = errno != 0 ? errno : EIO;
        }
    } else if (delete_file && !u.scratch && !u.name.empty()) {
        std::remove(u.name.c_str());
    }
    if (error != 0) Remember_Failure(u, error);
    return status;
}

void Close_All_Units(bool drop_whole_files)
{
    std::vector<int> units;
    for (auto& [n, u] : Table()) units.push_back(n);
    for (int n : units) {
        const auto it = Table().find(n);
        // A listing tells why the run stopped: it is kept when its writes were whole.
        const bool dropped = it != Table().end() && !it->second.temp_name.empty() &&
                             it->second.kind != Whole_Kind::Listing;
        Close_Unit(n, drop_whole_files && dropped);
    }
    std::fflush(stdout);
    std::fflush(stderr);
}

bool Is_Unit_Open(int unit)
{
    if (unit == Console_In || unit == Console_Out || unit == Error_Unit) return true;
    return Table().count(unit) > 0;
}

std::string Unit_File_Name(int unit)
{
    auto it = Table().find(unit);
    return it == Table().end() ? std::string() : it->second.name;
}

int Unit_Of_File(std::string_view file_name)
{
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::path want = fs::weakly_canonical(fs::path(std::string(file_name)), ec);
    for (auto& [n, u] : Table()) {
        if (u.name.empty()) continue;
        std::error_code ec2;
        if (u.name == file_name || fs::weakly_canonical(fs::path(u.name), ec2) == want) return n;
    }
    return -1;
}

int Lowest_Free_Unit()
{
    for (int n = 1; n <= Max_Unit; ++n)
        if (!Is_Unit_Open(n) && Reserved().count(n) == 0) return n;
    return -1;
}

void Reserve_Units(const std::vector<int>& units)
{
    for (int n : units) Reserved().insert(n);
}

int Read_Record(int unit, std::string& record)
{
    Unit* u = Find(unit);
    if (!u || !u->stream) return Iostat_Not_Open;
    if (!u->can_read) return Iostat_Wrong_Action;
    std::FILE* f = u->stream;
    record.clear();
    if (u->read_failed) return Iostat_End;
    const bool seekable = Seekable(f);
    if (seekable && u->position < 0) u->position = std::ftell(f);
    thread_local Line_Buffer buffer;
    const ssize_t n = ::getline(&buffer.data, &buffer.size, f);
    if (n <= 0) {
        const bool failed = std::ferror(f) != 0;
        std::clearerr(f);
        u->read_failed = failed;
        return failed ? Iostat_Read_Failed : Iostat_End;
    }
    std::size_t len = static_cast<std::size_t>(n);
    u->unended = buffer.data[len - 1] != '\n';
    if (!u->unended) --len;
    if (len > 0 && buffer.data[len - 1] == '\r') --len;
    record.assign(buffer.data, len);
    if (seekable && u->position >= 0) {
        u->record_starts.push_back(u->position);
        u->position += static_cast<long>(n);
    }
    return 0;
}

int Read_File_Records(std::string_view file_name, const std::function<void(std::string_view)>& take, bool* unended)
{
    if (unended) *unended = false;
    Failure_Reason().clear();
    struct stat st{};
    const int fd = Open_Regular_Descriptor(std::string(file_name), st);
    if (fd < 0) {
        if (errno != Not_Regular_Errno) return Open_Failed(Iostat_Open_Failed, errno);
        Failure_Reason() = Not_Regular_Reason;
        return Iostat_Open_Failed;
    }
    // A regular file: a read never waits, and one byte more than its size sees the end at once.
    thread_local std::string bytes;
    bytes.resize(static_cast<std::size_t>(std::max<off_t>(st.st_size, 0)) + 1);
    std::size_t used = 0;
    for (;;) {
        if (used == bytes.size()) bytes.resize(2 * bytes.size());
        const ssize_t n = ::read(fd, bytes.data() + used, bytes.size() - used);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            ::close(fd);
            return Iostat_Read_Failed;
        }
        if (n == 0) break;
        used += static_cast<std::size_t>(n);
    }
    ::close(fd);
    const std::string_view all(bytes.data(), used);
    for (std::size_t at = 0; at < all.size();) {
        const std::size_t end = std::min(all.find('\n', at), all.size());
        std::string_view record = all.substr(at, end - at);
        if (!record.empty() && record.back() == '\r') record.remove_suffix(1);
        take(record);
        at = end + 1;
    }
    if (unended) *unended = !all.empty() && all.back() != '\n';
    // A large file's bytes are not held on to.
    if (bytes.capacity() > (1u << 20)) std::string().swap(bytes);
    return 0;
}

int Write_Record(int unit, std::string_view record)
{
    Unit* u = Find(unit);
    if (!u || !u->stream) return Iostat_Not_Open;
    if (!u->can_write) return Iostat_Wrong_Action;
    if (Seekable(u->stream)) {
        if (u->position < 0) u->position = std::ftell(u->stream);
        if (u->position >= 0) u->record_starts.push_back(u->position);
    }
    // An empty view may hold a null pointer, which fwrite must not be given even for no bytes.
    if ((!record.empty() && std::fwrite(record.data(), 1, record.size(), u->stream) != record.size()) ||
        std::fputc('\n', u->stream) == EOF)
        return Write_Failed(*u, errno);
    if (u->position >= 0) u->position += static_cast<long>(record.size()) + 1;
    return 0;
}

int Write_Text(int unit, std::string_view text)
{
    Unit* u = Find(unit);
    if (!u || !u->stream) return Iostat_Not_Open;
    if (!u->can_write) return Iostat_Wrong_Action;
    if (!text.empty() && std::fwrite(text.data(), 1, text.size(), u->stream) != text.size())
        return Write_Failed(*u, errno);
    if (u->position >= 0) u->position += static_cast<long>(text.size());
    if (std::fflush(u->stream) != 0) return Write_Failed(*u, errno);
    return 0;
}

int Write_Bytes(int unit, std::span<const unsigned char> bytes)
{
    Unit* u = Find(unit);
    if (!u || !u->stream) return Iostat_Not_Open;
    if (!u->can_write) return Iostat_Wrong_Action;
    if (bytes.empty()) return 0;
    if (std::fwrite(bytes.data(), 1, bytes.size(), u->stream) != bytes.size()) return Write_Failed(*u, errno);
    if (u->position >= 0) u->position += static_cast<long>(bytes.size());
    return 0;
}

void Record_Blocks::Add(std::string_view record)
{
    if (status != 0) return;
    block += record;
    End_Record();
}

void Record_Blocks::End_Record()
{
    constexpr std::size_t Block_Bytes = 1 << 16;
    if (status != 0) {
        block.clear();
        return;
    }
    if (block.capacity() < Block_Bytes) block.reserve(Block_Bytes + 256);
    block += '\n';
    if (block.size() >= Block_Bytes) Finish();
}

int Record_Blocks::Finish()
{
    if (status == 0 && !block.empty()) {
        const auto* bytes = reinterpret_cast<const unsigned char*>(block.data());
        status = Write_Bytes(unit, std::span<const unsigned char>(bytes, block.size()));
    }
    block.clear();
    return status;
}

int Read_Bytes(int unit, std::span<unsigned char> bytes, std::size_t* count)
{
    if (count) *count = 0;
    Unit* u = Find(unit);
    if (!u || !u->stream) return Iostat_Not_Open;
    if (!u->can_read) return Iostat_Wrong_Action;
    if (bytes.empty()) return 0;
    const std::size_t n = std::fread(bytes.data(), 1, bytes.size(), u->stream);
    if (count) *count = n;
    if (n == bytes.size()) {
        if (u->position >= 0) u->position += static_cast<long>(n);
        return 0;
    }
    u->position = -1;  // the end or an error: ask the stream again
    const bool failed = std::ferror(u->stream) != 0;
    std::clearerr(u->stream);
    return failed ? Iostat_Read_Failed : Iostat_End;
}

long long Bytes_Left(int unit)
{
    Unit* u = Find(unit);
    if (!u || !u->stream || !Seekable(u->stream)) return -1;
    std::FILE* f = u->stream;
    const long here = std::ftell(f);
    if (here < 0 || std::fseek(f, 0, SEEK_END) != 0) return -1;
    const long end = std::ftell(f);
    if (std::fseek(f, here, SEEK_SET) != 0 || end < 0) return -1;
    return static_cast<long long>(end) - here;
}

int Rewind_Unit(int unit)
{
    Unit* u = Find(unit);
    if (!u || !u->stream) return Iostat_Not_Open;
    if (!Seekable(u->stream)) return Iostat_Seek_Failed;
    std::fflush(u->stream);
    std::rewind(u->stream);
    u->record_starts.clear();
    u->position = 0;
    u->read_failed = false;
    return 0;
}

int Backspace_Unit(int unit)
{
    Unit* u = Find(unit);
    if (!u || !u->stream) return Iostat_Not_Open;
    if (!Seekable(u->stream)) return Iostat_Seek_Failed;
    if (u->record_starts.empty()) return 0;  // at the start already: nothing to do
    const long pos = u->record_starts.back();
    u->record_starts.pop_back();
    std::fflush(u->stream);
    if (std::fseek(u->stream, pos, SEEK_SET) != 0) {
        u->position = -1;
        return Iostat_Seek_Failed;
    }
    u->position = pos;
    return 0;
}

int Flush_Unit(int unit)
{
    Unit* u = Find(unit);
    if (!u || !u->stream) return Iostat_Not_Open;
    return std::fflush(u->stream) == 0 ? 0 : Write_Failed(*u, errno);
}

std::string File_Reading_Problem(std::string_view file_name, std::optional<std::string_view> when_missing)
{
    namespace fs = std::filesystem;
    const std::string name(Trimmed_Name(file_name));
    std::error_code ec;
    const fs::file_status st = fs::status(name, ec);
    if (name.empty() || !fs::exists(st))
        return when_missing ? std::string(*when_missing) : "The file " + name + " does not exist";
    if (fs::is_directory(st)) return name + " is a directory, not a file";
    // Only a regular file is tried: opening a pipe would wait for a writer.
    if (!fs::is_regular_file(st)) return name + " is not a regular file";
    std::FILE* f = std::fopen(name.c_str(), "rb");
    if (!f) return "The file " + name + " cannot be opened (" + std::strerror(errno) + ")";
    unsigned char byte = 0;
    errno = 0;
    const bool failed = std::fread(&byte, 1, 1, f) != 1 && std::ferror(f) != 0;
    const int why = errno;
    std::fclose(f);
    if (failed) return "The file " + name + " cannot be read (" + std::strerror(why != 0 ? why : EIO) + ")";
    return "";
}

std::string Nothing_Read_Message(std::string_view file_name)
{
    const std::string problem = File_Reading_Problem(file_name);
    return problem.empty() ? "The file " + std::string(Trimmed_Name(file_name)) + " contains nothing" : problem;
}

bool Holds_Non_Text_Byte(std::string_view line)
{
    for (const char c : line)
        if ((static_cast<unsigned char>(c) < 0x20 && c != '\t' && c != '\r' && c != '\f') || c == 0x7f) return true;
    return false;
}

bool Last_Record_Unended(int unit)
{
    const Unit* u = Find(unit);
    return u && u->unended;
}

bool Ends_Cut(std::span<const std::string> lines, bool unended, std::initializer_list<std::string_view> ends)
{
    if (!unended || lines.empty()) return false;
    const std::string_view line = lines.back();
    const std::size_t first = line.find_first_not_of(" \t");
    if (first == std::string_view::npos || line[first] == '!' || line[first] == '#') return false;
    const std::string_view word = line.substr(first, line.find_first_of(" \t", first) - first);
    return std::none_of(ends.begin(), ends.end(), [word](std::string_view end) {
        return word.size() == end.size() && std::equal(word.begin(), word.end(), end.begin(), [](char a, char b) {
                   return std::toupper(static_cast<unsigned char>(a)) == std::toupper(static_cast<unsigned char>(b));
               });
    });
}

std::string Cut_File_Message(std::string_view file_name, std::span<const std::string> lines)
{
    const std::string_view last = lines.empty() ? std::string_view() : std::string_view(lines.back());
    const std::size_t from = last.find_first_not_of(' ');
    const std::string_view text = from == std::string_view::npos ? std::string_view() : last.substr(from, last.find_last_not_of(' ') + 1 - from);
    return "The file " + std::string(Trimmed_Name(file_name)) + " ends inside its line " + std::to_string(lines.size()) +
           ", \"" + std::string(text) + "\", which has no line end: the file was cut";
}

std::string Cut_File_Refusal(std::string_view file_name, std::span<const std::string> lines, bool unended,
                             std::string_view refusal, std::initializer_list<std::string_view> ends)
{
    if (!Ends_Cut(lines, unended, ends)) return std::string(refusal);
    // A reader that refused the cut line itself has said what it lacks.
    const std::string n = std::to_string(lines.size());
    for (std::size_t at = refusal.find("ine " + n); at != std::string_view::npos; at = refusal.find("ine " + n, at + 1)) {
        const std::size_t after = at + 4 + n.size();
        if (at > 0 && (refusal[at - 1] == 'L' || refusal[at - 1] == 'l') &&
            (after == refusal.size() || !std::isdigit(static_cast<unsigned char>(refusal[after]))))
            return std::string(refusal);
    }
    return Cut_File_Message(file_name, lines);
}

std::string Not_Text_Message(std::span<const std::string> lines, std::string_view file_name)
{
    for (std::size_t i = 0; i < lines.size(); ++i)
        if (Holds_Non_Text_Byte(lines[i]))
            return "The file " + std::string(Trimmed_Name(file_name)) + " is not a text file (line " +
                   std::to_string(i + 1) + " holds a byte of no text)";
    return {};
}

void Flush_All_Units()
{
    for (auto& [n, u] : Table())
        if (u.stream && u.can_write && std::fflush(u.stream) != 0) Write_Failed(u, errno);
    std::fflush(stdout);
}

std::string Unit_Write_Failure(int unit)
{
    const auto it = Table().find(unit);
    if (it == Table().end() || it->second.write_error == 0) return "";
    return std::strerror(it->second.write_error);
}

const std::vector<Failed_Write>& Failed_Writes() { return Failures(); }

std::string Failed_Write_Text(const Failed_Write& f)
{
    std::string where;
    if (f.whole) where = "; the file is left as it was";
    else if (f.lines == 0) where = "; cut in its first line";
    else if (f.lines > 0) where = "; cut after line " + std::to_string(f.lines);
    return "Error writing file: " + f.file + " (" + f.reason + where + ")";
}

std::string Take_Failed_Write_Text(std::string_view file_name)
{
    for (Failed_Write& f : Failures())
        if (f.file == Trimmed_Name(file_name)) {
            f.named = true;
            return Failed_Write_Text(f);
        }
    return "";
}

std::string Write_Failure_Message(std::string_view file_name)
{
    const std::string failed = Take_Failed_Write_Text(file_name);
    if (!failed.empty()) return failed;
    // A temporary that could not be made (a folder the user may not write) has the open's reason.
    const auto& [refused, why] = Refused_Whole_Open();
    const std::string reason = refused == Trimmed_Name(file_name) ? why : std::string();
    return "Error writing file: " + std::string(Trimmed_Name(file_name)) + " (" + (reason.empty() ? "" : reason + "; ") +
           "the file is left as it was)";
}

std::vector<std::string> Take_Unnamed_Failed_Writes()
{
    std::vector<std::string> texts;
    for (Failed_Write& f : Failures())
        if (!f.named) {
            f.named = true;
            texts.push_back(Failed_Write_Text(f));
        }
    return texts;
}

void Clear_Failed_Writes() { Failures().clear(); }

}  // namespace halvane::io

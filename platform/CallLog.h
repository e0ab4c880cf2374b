#pragma once
// What a desktop stand-in was asked, in order, for tests to read.
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class CallLog {
public:
    struct Entry {
        std::string operation;
        std::vector<std::string> args;
    };

    void record(std::string operation, std::vector<std::string> args = {});
    const std::vector<Entry>& entries() const { return entries_; }
    size_t count(std::string_view operation) const;
    // The last call of an operation, or null.
    const Entry* last(std::string_view operation) const;
    void clear() { entries_.clear(); }

private:
    std::vector<Entry> entries_;
};

} // namespace platform

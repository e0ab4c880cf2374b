/*
 * Appends calls to one list and answers questions by scanning it, so repeated calls stay separate
 * entries.
 */
#include "platform/CallLog.h"

namespace platform {

void CallLog::record(std::string operation, std::vector<std::string> args) {
    entries_.push_back({std::move(operation), std::move(args)});
}

size_t CallLog::count(std::string_view operation) const {
    size_t n = 0;
    for (const auto& e : entries_) n += e.operation == operation;
    return n;
}

// The pointer is good only until the next record or clear.
const CallLog::Entry* CallLog::last(std::string_view operation) const {
    for (auto it = entries_.rbegin(); it != entries_.rend(); ++it)
        if (it->operation == operation) return &*it;
    return nullptr;
}

} // namespace platform

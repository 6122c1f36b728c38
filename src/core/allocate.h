// Allocation that cannot come back empty: running out of memory ends the program with a message.
#pragma once

#include <memory>
#include <utility>

namespace vistrel {

// Makes every failed allocation call the innermost `OnOutOfMemory`, or give a general message.
void install_out_of_memory_handler();

// While it lives, a failed allocation calls `report`, which must end the program and outlive this guard.
class OnOutOfMemory {
public:
    template <typename Report>
    explicit OnOutOfMemory(const Report& report)
        : report_(&report),
          call_([](const void* erased) { (*static_cast<const Report*>(erased))(); }),
          outer_(std::exchange(innermost_, this)) {}
    template <typename Report>
    explicit OnOutOfMemory(const Report&& temporary) = delete;
    OnOutOfMemory(const OnOutOfMemory&) = delete;
    OnOutOfMemory& operator=(const OnOutOfMemory&) = delete;
    ~OnOutOfMemory() { innermost_ = outer_; }

    static void report();

private:
    static inline const OnOutOfMemory* innermost_ = nullptr;
    const void* report_;
    void (*call_)(const void*);
    const OnOutOfMemory* outer_;
};

// Runs `work` and returns its result; `report` speaks for whatever it fails to allocate.
template <typename Work, typename Report>
auto allocating(const Work& work, const Report& report) {
    const OnOutOfMemory guard(report);
    return work();
}

// Moves a record to the heap, for one owner.
template <typename Record, typename Report>
std::unique_ptr<Record> allocate(Record record, const Report& report) {
    return allocating([&] { return std::make_unique<Record>(std::move(record)); }, report);
}

// Moves a record to the heap, for any number of owners.
template <typename Record, typename Report>
std::shared_ptr<Record> share(Record record, const Report& report) {
    return allocating([&] { return std::make_shared<Record>(std::move(record)); }, report);
}

}  // namespace vistrel

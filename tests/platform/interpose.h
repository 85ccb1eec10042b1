// interpose: calls of the C library that the platform layer makes, which a
// test can act on or make fail. This test program defines them itself, and
// the dynamic linker puts its definitions before the C library's, also for
// calls from libplatform.so; each calls the real one.
#pragma once

#include <sys/stat.h>

#include <cstddef>
#include <functional>

namespace interpose {

// Before a call, while set: an errno value other than 0 makes the call
// fail with it instead. OnWrite may also shorten the count (a short write).
std::function<int(int fd)>& OnFsync();
std::function<int(int fd, size_t& count)>& OnWrite();
// After an fstatat that succeeded: may change what it reports.
std::function<void(int folder, const char* name, struct stat* st)>& AfterFstatat();

// Clears the hooks when it goes, however the test ends.
struct Hooks {
  Hooks() = default;
  Hooks(const Hooks&) = delete;
  Hooks& operator=(const Hooks&) = delete;
  ~Hooks() {
    OnFsync() = nullptr;
    OnWrite() = nullptr;
    AfterFstatat() = nullptr;
  }
};

}  // namespace interpose

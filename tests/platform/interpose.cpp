// interpose: the test program's own fsync, write and fstatat (see interpose.h).
#include "interpose.h"

#include <dlfcn.h>
#include <unistd.h>

#include <cerrno>

namespace interpose {

std::function<int(int)>& OnFsync() {
  static std::function<int(int)> hook;
  return hook;
}

std::function<int(int, size_t&)>& OnWrite() {
  static std::function<int(int, size_t&)> hook;
  return hook;
}

std::function<void(int, const char*, struct stat*)>& AfterFstatat() {
  static std::function<void(int, const char*, struct stat*)> hook;
  return hook;
}

namespace {

// Calls made by a hook itself go straight to the C library.
thread_local bool inHook = false;

template <class Function>
Function Real(const char* name) {
  return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}

}  // namespace
}  // namespace interpose

// Seen by the dynamic linker, as the build hides symbols by default.
#define INTERPOSED extern "C" __attribute__((visibility("default")))

INTERPOSED int fsync(int fd) {
  using namespace interpose;
  static const auto real = Real<int (*)(int)>("fsync");
  if (!inHook && OnFsync()) {
    inHook = true;
    const int error = OnFsync()(fd);
    inHook = false;
    if (error != 0) {
      errno = error;
      return -1;
    }
  }
  return real(fd);
}

INTERPOSED ssize_t write(int fd, const void* data, size_t count) {
  using namespace interpose;
  static const auto real = Real<ssize_t (*)(int, const void*, size_t)>("write");
  if (!inHook && OnWrite()) {
    inHook = true;
    const int error = OnWrite()(fd, count);
    inHook = false;
    if (error != 0) {
      errno = error;
      return -1;
    }
  }
  return real(fd, data, count);
}

INTERPOSED int fstatat(int folder, const char* name, struct stat* st, int flags) noexcept {
  using namespace interpose;
  static const auto real = Real<int (*)(int, const char*, struct stat*, int)>("fstatat");
  const int result = real(folder, name, st, flags);
  if (result == 0 && !inHook && AfterFstatat()) {
    inHook = true;
    AfterFstatat()(folder, name, st);
    inHook = false;
  }
  return result;
}

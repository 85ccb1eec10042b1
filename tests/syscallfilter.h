// A filter of system calls (seccomp) for a child process, to give it the
// file systems and the deaths that this machine would not give on demand:
// no files made without a name (open with O_TMPFILE fails with EOPNOTSUPP,
// as on NFS), no rename that refuses to replace (EINVAL), and a kill -9 at
// the first call of a kind.
#pragma once

#include <fcntl.h>
#include <linux/audit.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <signal.h>
#include <stddef.h>
#include <stdio.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

// Where the process is killed: at no call, or at a rename that replaces
// (renameat, renameat2 without flags); else at the call of that number.
inline constexpr long kNoKill = -1, kKillAtRename = -2;

struct SyscallFilter {
  bool noUnnamedFiles = false;
  bool noRenameWithoutReplace = false;
  long killAt = kNoKill;
};

#if defined(__x86_64__)
inline constexpr unsigned kFilterArch = AUDIT_ARCH_X86_64;
#elif defined(__aarch64__)
inline constexpr unsigned kFilterArch = AUDIT_ARCH_AARCH64;
#else
inline constexpr unsigned kFilterArch = 0;
#endif

// Installs the filter in the calling process for good; false where this
// machine has no such filters (the test then skips).
inline bool InstallSyscallFilter(const SyscallFilter& f) {
  if (kFilterArch == 0) return false;
  constexpr unsigned kNr = offsetof(struct seccomp_data, nr);
  constexpr unsigned kArch = offsetof(struct seccomp_data, arch);
  // The low half of an argument (little-endian).
  auto arg = [](int i) { return static_cast<unsigned>(offsetof(struct seccomp_data, args) + 8 * i); };
  constexpr unsigned kAllow = SECCOMP_RET_ALLOW;
  constexpr unsigned kTrap = SECCOMP_RET_TRAP;
  std::vector<sock_filter> p;
  auto stmt = [&](unsigned short code, unsigned k) { p.push_back(BPF_STMT(code, k)); };
  auto jump = [&](unsigned short code, unsigned k, unsigned char yes, unsigned char no) {
    p.push_back(BPF_JUMP(code, k, yes, no));
  };
  stmt(BPF_LD | BPF_W | BPF_ABS, kArch);
  jump(BPF_JMP | BPF_JEQ | BPF_K, kFilterArch, 1, 0);
  stmt(BPF_RET | BPF_K, kAllow);
  stmt(BPF_LD | BPF_W | BPF_ABS, kNr);
  if (f.killAt >= 0) {
    jump(BPF_JMP | BPF_JEQ | BPF_K, static_cast<unsigned>(f.killAt), 0, 1);
    stmt(BPF_RET | BPF_K, kTrap);
  }
#ifdef SYS_renameat
  if (f.killAt == kKillAtRename) {
    jump(BPF_JMP | BPF_JEQ | BPF_K, SYS_renameat, 0, 1);
    stmt(BPF_RET | BPF_K, kTrap);
  }
#endif
  if (f.noUnnamedFiles) {
    jump(BPF_JMP | BPF_JEQ | BPF_K, SYS_openat, 0, 3);
    stmt(BPF_LD | BPF_W | BPF_ABS, arg(2));
    // O_TMPFILE's own bit (O_TMPFILE includes O_DIRECTORY).
    jump(BPF_JMP | BPF_JSET | BPF_K, O_TMPFILE & ~O_DIRECTORY, 0, 1);
    stmt(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | EOPNOTSUPP);
    stmt(BPF_LD | BPF_W | BPF_ABS, kNr);
  }
  // renameat2: with RENAME_NOREPLACE refused where asked; without flags a
  // plain rename.
  jump(BPF_JMP | BPF_JEQ | BPF_K, SYS_renameat2, 0, 4);
  stmt(BPF_LD | BPF_W | BPF_ABS, arg(4));
  jump(BPF_JMP | BPF_JSET | BPF_K, RENAME_NOREPLACE, 0, 1);
  stmt(BPF_RET | BPF_K, f.noRenameWithoutReplace ? SECCOMP_RET_ERRNO | EINVAL : kAllow);
  stmt(BPF_RET | BPF_K, f.killAt == kKillAtRename ? kTrap : kAllow);
  stmt(BPF_RET | BPF_K, kAllow);

  struct sigaction kill9 {};
  kill9.sa_handler = [](int) { raise(SIGKILL); };
  if (sigaction(SIGSYS, &kill9, nullptr) != 0) return false;
  sock_fprog program{static_cast<unsigned short>(p.size()), p.data()};
  return prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) == 0 &&
         syscall(SYS_seccomp, SECCOMP_SET_MODE_FILTER, 0, &program) == 0;
}

/* A file system without O_TMPFILE (a network share, a FAT memory stick), for the tests: loaded
   with LD_PRELOAD, it makes every open and openat that asks for an unnamed temporary file fail
   with EOPNOTSUPP, as such a file system does, and passes every other open on unchanged. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <errno.h>
#include <fcntl.h>
#include <stdarg.h>
#include <sys/types.h>

/* These are pointer types for the real variadic entries that dlsym looks up. */
typedef int (*open_fn)(const char*, int, ...);
typedef int (*openat_fn)(int, const char*, int, ...);

/* O_TMPFILE includes the O_DIRECTORY bit, so every bit of it must be set; a plain nonzero test
   would also catch ordinary directory opens. */
static int asks_for_tmpfile(int flags) { return (flags & O_TMPFILE) == O_TMPFILE; }

/* The mode argument exists only with O_CREAT or O_TMPFILE. Otherwise nothing is read from the list
   and 0 is passed on, which the real call ignores without those flags. */
static mode_t mode_of(int flags, va_list args) {
  return (flags & O_CREAT) || asks_for_tmpfile(flags) ? (mode_t)va_arg(args, int) : 0;
}

/* Defines a function under the real name, so the preloaded copy is found first. A temporary-file
   request fails before any lookup. Other calls go to the next definition in search order
   (RTLD_NEXT), which is found once and kept in a static. */
#define SHIM_OPEN(name)                                 \
  int name(const char* path, int flags, ...) {          \
    static open_fn real;                                \
    va_list args;                                       \
    va_start(args, flags);                              \
    mode_t mode = mode_of(flags, args);                 \
    va_end(args);                                       \
    if (asks_for_tmpfile(flags)) {                      \
      errno = EOPNOTSUPP;                               \
      return -1;                                        \
    }                                                   \
    if (!real) real = (open_fn)dlsym(RTLD_NEXT, #name); \
    return real(path, flags, mode);                     \
  }

/* As above, for the calls that take a directory descriptor and resolve a relative path against it. */
#define SHIM_OPENAT(name)                                 \
  int name(int dir, const char* path, int flags, ...) {   \
    static openat_fn real;                                \
    va_list args;                                         \
    va_start(args, flags);                                \
    mode_t mode = mode_of(flags, args);                   \
    va_end(args);                                         \
    if (asks_for_tmpfile(flags)) {                        \
      errno = EOPNOTSUPP;                                 \
      return -1;                                          \
    }                                                     \
    if (!real) real = (openat_fn)dlsym(RTLD_NEXT, #name); \
    return real(dir, path, flags, mode);                  \
  }

/* The 64 names are replaced too, since builds with large-file support call those instead of the
   plain ones. */
SHIM_OPEN(open)
SHIM_OPEN(open64)
SHIM_OPENAT(openat)
SHIM_OPENAT(openat64)

/* The fortified entries, which take no mode (they refuse O_CREAT without one). */
#define SHIM_OPEN2(name)                                                  \
  int name(const char* path, int flags) {                                 \
    static int (*real)(const char*, int);                                 \
    if (asks_for_tmpfile(flags)) {                                        \
      errno = EOPNOTSUPP;                                                 \
      return -1;                                                          \
    }                                                                     \
    if (!real) real = (int (*)(const char*, int))dlsym(RTLD_NEXT, #name); \
    return real(path, flags);                                             \
  }
#define SHIM_OPENAT2(name)                                                     \
  int name(int dir, const char* path, int flags) {                             \
    static int (*real)(int, const char*, int);                                 \
    if (asks_for_tmpfile(flags)) {                                             \
      errno = EOPNOTSUPP;                                                      \
      return -1;                                                               \
    }                                                                          \
    if (!real) real = (int (*)(int, const char*, int))dlsym(RTLD_NEXT, #name); \
    return real(dir, path, flags);                                             \
  }

SHIM_OPEN2(__open_2)
SHIM_OPEN2(__open64_2)
SHIM_OPENAT2(__openat_2)
SHIM_OPENAT2(__openat64_2)

/* Preloaded into the 32-bit Wine processes that the Windows check runs under qemu's
 * user-mode emulator (tests/windows/qemu_wine.sh). qemu 7.2 ignores MAP_FIXED_NOREPLACE
 * and maps such a request elsewhere; Wine reserves its address space with that flag and,
 * misled, spends about 100 s of CPU per process on it. Here the flag has the kernel's
 * meaning again: the mapping lands at the address asked for, or fails with EEXIST.
 *
 * Built with the native gcc, -m32 -shared -nostdlib against the i386 libc, so it uses no
 * system header. LD_PRELOAD names it through $LIB, so every native process that Wine
 * starts loads the 64-bit build of this file instead, which is empty. */
#if defined(__i386__)

typedef __SIZE_TYPE__ size_t;
typedef long long off64_t;

#define MAP_FAILED ((void*)-1)
#define MAP_FIXED_NOREPLACE 0x100000
#define EEXIST 17
#define RTLD_NEXT ((void*)-1)

void* dlsym(void* handle, const char* name);
int munmap(void* addr, size_t length);
int* __errno_location(void);

typedef void* mmap64_function(void*, size_t, int, int, int, off64_t);

/* Wine's Unix side (ntdll.so) maps through mmap64 only. */
void* mmap64(void* addr, size_t length, int prot, int flags, int fd, off64_t offset) {
  static mmap64_function* next_mmap64;
  void* mapped;
  if (!next_mmap64)
    next_mmap64 = (mmap64_function*)dlsym(RTLD_NEXT, "mmap64");
  if (!(flags & MAP_FIXED_NOREPLACE))
    return next_mmap64(addr, length, prot, flags, fd, offset);
  mapped = next_mmap64(addr, length, prot, flags & ~MAP_FIXED_NOREPLACE, fd, offset);
  if (mapped == MAP_FAILED || mapped == addr)
    return mapped;
  munmap(mapped, length);
  *__errno_location() = EEXIST;
  return MAP_FAILED;
}

#endif

// Preloaded into a tool under test: counts the calls that change files (writes to files,
// renames, removals, flushes, folder changes) and kills the process with SIGKILL just before
// call number TC_KILL_AT is made, as a crash or a pulled plug would stop it there. With
// TC_KILL_COUNT_FILE set, the number of such calls of a whole run is written there at exit.
#define _GNU_SOURCE
#include <dlfcn.h>
#include <fcntl.h>
#include <signal.h>
#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

static long calls;

static void count(void) {
    static long killAt = -2;
    if (killAt == -2) {
        const char* text = getenv("TC_KILL_AT");
        killAt = text ? atol(text) : -1;
    }
    ++calls;
    if (killAt > 0 && calls == killAt)
        raise(SIGKILL);
}

__attribute__((destructor)) static void report(void) {
    const char* file = getenv("TC_KILL_COUNT_FILE");
    if (!file)
        return;
    int (*realOpen)(const char*, int, ...) = dlsym(RTLD_NEXT, "open");
    ssize_t (*realWrite)(int, const void*, size_t) = dlsym(RTLD_NEXT, "write");
    const int descriptor = realOpen(file, O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (descriptor < 0)
        return;
    char text[32];
    const int length = snprintf(text, sizeof text, "%ld\n", calls);
    realWrite(descriptor, text, (size_t)length);
    close(descriptor);
}

#define NEXT(name) ((__typeof__(&name))dlsym(RTLD_NEXT, #name))

ssize_t write(int fd, const void* data, size_t size) {
    if (fd > 2)
        count();
    return NEXT(write)(fd, data, size);
}
ssize_t pwrite64(int fd, const void* data, size_t size, off64_t offset) {
    count();
    return NEXT(pwrite64)(fd, data, size, offset);
}
int rename(const char* from, const char* to) {
    count();
    return NEXT(rename)(from, to);
}
int renameat(int fromFolder, const char* from, int toFolder, const char* to) {
    count();
    return NEXT(renameat)(fromFolder, from, toFolder, to);
}
int renameat2(int fromFolder, const char* from, int toFolder, const char* to, unsigned flags) {
    count();
    return NEXT(renameat2)(fromFolder, from, toFolder, to, flags);
}
int unlink(const char* path) {
    count();
    return NEXT(unlink)(path);
}
int unlinkat(int folder, const char* path, int flags) {
    count();
    return NEXT(unlinkat)(folder, path, flags);
}
int rmdir(const char* path) {
    count();
    return NEXT(rmdir)(path);
}
int remove(const char* path) {
    count();
    return NEXT(remove)(path);
}
int mkdir(const char* path, mode_t mode) {
    count();
    return NEXT(mkdir)(path, mode);
}
int fsync(int fd) {
    count();
    return NEXT(fsync)(fd);
}
int fdatasync(int fd) {
    count();
    return NEXT(fdatasync)(fd);
}
int ftruncate(int fd, off_t length) {
    count();
    return NEXT(ftruncate)(fd, length);
}
ssize_t copy_file_range(int in, off64_t* inOffset, int out, off64_t* outOffset, size_t size,
                        unsigned flags) {
    count();
    return NEXT(copy_file_range)(in, inOffset, out, outOffset, size, flags);
}
ssize_t sendfile(int out, int in, off_t* offset, size_t size) {
    count();
    return NEXT(sendfile)(out, in, offset, size);
}
ssize_t sendfile64(int out, int in, off64_t* offset, size_t size) {
    count();
    return NEXT(sendfile64)(out, in, offset, size);
}

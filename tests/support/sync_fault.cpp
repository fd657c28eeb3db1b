/*
 * Puts a thin layer between SQLite and its default file system to count disk syncs and spoil a
 * chosen one. install() copies the default VFS, replaces its open and registers the copy as the
 * new default. Files opened through it carry a WrappedFile, whose method table forwards each call
 * to the real file; only wrappedSync does more. The counters are shared by the files of the
 * process, so a fault meets the nth sync of whichever database comes to it.
 */
#include "tests/support/sync_fault.h"

#include <signal.h>
#include <sqlite3.h>

#include <atomic>
#include <cstring>

namespace hr::test {
namespace {

// base must stay the first member: SQLite sees only a sqlite3_file pointer, and real() casts that
// back to a WrappedFile.
struct WrappedFile {
    sqlite3_file base;
    sqlite3_file* real;  // SQLite's own file object, allocated right after this one
};

sqlite3_vfs* gReal = nullptr;
sqlite3_vfs gWrapper;
sqlite3_io_methods gMethods;
std::atomic<int> gSyncs{0};
// Zero means no fault is set, since the first sync already counts as 1.
std::atomic<int> gFaultAt{0};
std::atomic<SyncFault> gFault{SyncFault::None};

sqlite3_file* real(sqlite3_file* f) {
    return reinterpret_cast<WrappedFile*>(f)->real;
}

// Only the sync whose number equals gFaultAt is hit; the count then moves past it, so later ones
// go through.
int wrappedSync(sqlite3_file* f, int flags) {
    const int n = ++gSyncs;
    if (n == gFaultAt.load()) {
        // SIGKILL cannot be caught, so no destructor or rollback runs and this sync never reaches
        // the real file.
        if (gFault.load() == SyncFault::Kill) raise(SIGKILL);
        if (gFault.load() == SyncFault::Fail) return SQLITE_IOERR_FSYNC;
    }
    return real(f)->pMethods->xSync(real(f), flags);
}

int wrappedClose(sqlite3_file* f) {
    const int rc = real(f)->pMethods != nullptr ? real(f)->pMethods->xClose(real(f)) : SQLITE_OK;
    return rc;
}
int wrappedRead(sqlite3_file* f, void* b, int n, sqlite3_int64 o) {
    return real(f)->pMethods->xRead(real(f), b, n, o);
}
int wrappedWrite(sqlite3_file* f, const void* b, int n, sqlite3_int64 o) {
    return real(f)->pMethods->xWrite(real(f), b, n, o);
}
int wrappedTruncate(sqlite3_file* f, sqlite3_int64 size) {
    return real(f)->pMethods->xTruncate(real(f), size);
}
int wrappedFileSize(sqlite3_file* f, sqlite3_int64* size) {
    return real(f)->pMethods->xFileSize(real(f), size);
}
int wrappedLock(sqlite3_file* f, int level) {
    return real(f)->pMethods->xLock(real(f), level);
}
int wrappedUnlock(sqlite3_file* f, int level) {
    return real(f)->pMethods->xUnlock(real(f), level);
}
int wrappedCheckReservedLock(sqlite3_file* f, int* out) {
    return real(f)->pMethods->xCheckReservedLock(real(f), out);
}
int wrappedFileControl(sqlite3_file* f, int op, void* arg) {
    return real(f)->pMethods->xFileControl(real(f), op, arg);
}
int wrappedSectorSize(sqlite3_file* f) {
    return real(f)->pMethods->xSectorSize(real(f));
}
int wrappedDeviceCharacteristics(sqlite3_file* f) {
    return real(f)->pMethods->xDeviceCharacteristics(real(f));
}
int wrappedShmMap(sqlite3_file* f, int page, int size, int extend, void volatile** out) {
    return real(f)->pMethods->xShmMap(real(f), page, size, extend, out);
}
int wrappedShmLock(sqlite3_file* f, int offset, int n, int flags) {
    return real(f)->pMethods->xShmLock(real(f), offset, n, flags);
}
void wrappedShmBarrier(sqlite3_file* f) {
    real(f)->pMethods->xShmBarrier(real(f));
}
int wrappedShmUnmap(sqlite3_file* f, int deleteFlag) {
    return real(f)->pMethods->xShmUnmap(real(f), deleteFlag);
}
int wrappedFetch(sqlite3_file* f, sqlite3_int64 o, int n, void** out) {
    return real(f)->pMethods->xFetch(real(f), o, n, out);
}
int wrappedUnfetch(sqlite3_file* f, sqlite3_int64 o, void* p) {
    return real(f)->pMethods->xUnfetch(real(f), o, p);
}

int wrappedOpen(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* f, int flags, int* outFlags) {
    auto* w = reinterpret_cast<WrappedFile*>(f);
    w->real = reinterpret_cast<sqlite3_file*>(w + 1);
    // Cleared first so that pMethods reads as null below if the real open fails before setting it.
    std::memset(w->real, 0, static_cast<std::size_t>(gReal->szOsFile));
    const int rc = gReal->xOpen(gReal, name, w->real, flags, outFlags);
    // SQLite calls xClose only when pMethods is set, so a failed open leaves it null.
    w->base.pMethods = w->real->pMethods != nullptr ? &gMethods : nullptr;
    return rc;
}

void install() {
    // A second pass would find the wrapper itself as the default, and its calls would then forward
    // to themselves without end.
    if (gReal != nullptr) return;
    gReal = sqlite3_vfs_find(nullptr);
    // Entries not replaced below, such as deleting a file, stay those of the real VFS.
    gWrapper = *gReal;
    gWrapper.zName = "hr-sync-fault";
    // SQLite allocates this many bytes per file, so it must cover the wrapper and the real file
    // object behind it.
    gWrapper.szOsFile = static_cast<int>(sizeof(WrappedFile)) + gReal->szOsFile;
    gWrapper.xOpen = wrappedOpen;
    gWrapper.pNext = nullptr;
    // Version 3 is the table that includes the shared-memory and the fetch methods.
    gMethods = sqlite3_io_methods{3,
                                  wrappedClose,
                                  wrappedRead,
                                  wrappedWrite,
                                  wrappedTruncate,
                                  wrappedSync,
                                  wrappedFileSize,
                                  wrappedLock,
                                  wrappedUnlock,
                                  wrappedCheckReservedLock,
                                  wrappedFileControl,
                                  wrappedSectorSize,
                                  wrappedDeviceCharacteristics,
                                  wrappedShmMap,
                                  wrappedShmLock,
                                  wrappedShmBarrier,
                                  wrappedShmUnmap,
                                  wrappedFetch,
                                  wrappedUnfetch};
    sqlite3_vfs_register(&gWrapper, /*makeDefault=*/1);
}

}  // namespace

void injectSyncFault(int nth, SyncFault fault) {
    install();
    gFault = fault;
    // Counted from the syncs already seen: after 4 syncs, nth 2 gives 6, the second from now. A
    // new call replaces a fault still waiting.
    gFaultAt = gSyncs.load() + nth;
}

int syncCount() {
    // Stays 0 until the first injectSyncFault() call, which installs the wrapper.
    return gSyncs.load();
}

}  // namespace hr::test

#pragma once
// Makes the store's disk syncs fail or kill the process, for tests of what a crash at the
// worst moment leaves behind. It wraps SQLite's default file layer and becomes the default,
// so every database opened afterwards in this process goes through it.

namespace hr::test {

enum class SyncFault {
    None,  ///< syncs pass through
    Fail,  ///< the chosen sync reports an I/O error (a disk that refuses to flush)
    Kill,  ///< the process kills itself with SIGKILL instead of doing the chosen sync
};

/// From now on, the `nth` disk sync (1 is the next one) meets `fault`; later syncs pass.
/// Installs the wrapper on first use.
void injectSyncFault(int nth, SyncFault fault);

/// The number of disk syncs seen since the wrapper was installed.
int syncCount();

}  // namespace hr::test

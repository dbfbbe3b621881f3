#include "StoreAtExit.h"

#include "AppLog.h"
#include "ProfileStore.h"

#include <atomic>
#include <cstdlib>
#include <thread>

namespace {

std::atomic<ProfileStore*> g_store{nullptr};
std::thread::id g_storeThread;

void WriteOutAtExit() {
    ProfileStore* store = g_store.exchange(nullptr);
    // exit() called on another thread would race the panel's own use of the store.
    if (store == nullptr || std::this_thread::get_id() != g_storeThread) {
        return;
    }
    qCInfo(lcApp) << "the process ends with the panel running; writing out the settings";
    store->flush();
}

}  // namespace

StoreAtExit::StoreAtExit(ProfileStore& store) {
    // Registered after the store and the log category are made, so it runs before what they set
    // up to tear down at exit.
    lcApp();
    static const bool registered = std::atexit(WriteOutAtExit) == 0;
    if (!registered) {
        qCWarning(lcApp) << "settings may be lost if the process ends through exit()";
    }
    g_storeThread = std::this_thread::get_id();
    g_store = &store;
}

StoreAtExit::~StoreAtExit() {
    g_store = nullptr;
}

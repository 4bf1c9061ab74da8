#include "platform/database/SqliteSideReader.h"

namespace platform::sqlite {

SideReader::SideReader(sqlite3* handle)
    : statements_(handle)
    , thread_([this] { runJobs(); })
{
}

SideReader::~SideReader()
{
    {
        const std::lock_guard<std::mutex> locked(mutex_);
        stopping_ = true;
    }
    changed_.notify_all();
    thread_.join();
    statements_.finalizeAll();
    sqlite3_close_v2(statements_.handle());
}

void SideReader::start(std::function<void()> job)
{
    {
        const std::lock_guard<std::mutex> locked(mutex_);
        job_ = std::move(job);
    }
    changed_.notify_all();
}

void SideReader::finished()
{
    std::unique_lock<std::mutex> locked(mutex_);
    changed_.wait(locked, [this] { return !job_; });
}

void SideReader::runJobs()
{
    std::unique_lock<std::mutex> locked(mutex_);
    for (;;) {
        changed_.wait(locked, [this] { return stopping_ || job_; });
        if (stopping_)
            return;
        locked.unlock();
        job_();
        locked.lock();
        job_ = nullptr;
        changed_.notify_all();
    }
}

std::unique_ptr<SideReader> sideReaderOf(sqlite3* handle, const InstallFunctions& installFunctions)
{
    const char* file = sqlite3_db_filename(handle, "main");
    if (!file || !*file)
        return nullptr;
    sqlite3* side = nullptr;
    if (sqlite3_open_v2(file, &side, SQLITE_OPEN_READONLY | SQLITE_OPEN_FULLMUTEX, nullptr) != SQLITE_OK) {
        sqlite3_close_v2(side);
        return nullptr;
    }
    // It never waits: a writer about to commit is waiting for the first connection's lock to go.
    sqlite3_busy_timeout(side, 0);
    // It reads each page of its half about once: a cache of a few interior pages does.
    sqlite3_exec(side, "pragma cache_size = -256", nullptr, nullptr, nullptr);
    try {
        installFunctions(side);
    } catch (...) {
        sqlite3_close_v2(side);
        return nullptr;
    }
    return std::make_unique<SideReader>(side);
}

} // namespace platform::sqlite

// A second, read-only connection to a SQLite file that another connection reads, with a thread of
// its own that runs what it is given on it: a thread started for each search would cost a search
// that finds little more than it gains. For the SQLite driver alone.
#pragma once

#include "platform/database/SqliteStatements.h"

#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <sqlite3.h>
#include <thread>

namespace platform::sqlite {

// Gives a new connection the functions its statements call.
using InstallFunctions = std::function<void(sqlite3*)>;

class SideReader {
public:
    // Takes over `handle`.
    explicit SideReader(sqlite3* handle);
    SideReader(const SideReader&) = delete;
    SideReader& operator=(const SideReader&) = delete;
    ~SideReader();

    sqlite3* handle() const { return statements_.handle(); }
    // For the jobs alone, which run on the reader's thread.
    PreparedStatements& statements() { return statements_; }

    // Runs `job` on the reader's thread; finished() waits for it.
    void start(std::function<void()> job);
    void finished();

private:
    void runJobs();

    PreparedStatements statements_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::function<void()> job_;
    bool stopping_ = false;
    std::thread thread_; // last, started once the rest is there
};

// A side reader on the file of `handle`, with the functions `installFunctions` gives it, or none.
std::unique_ptr<SideReader> sideReaderOf(sqlite3* handle, const InstallFunctions& installFunctions);

} // namespace platform::sqlite

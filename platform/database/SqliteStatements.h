// Statements run straight through SQLite's own interface by the SQLite driver: one run of a
// statement with its bound values, prepared anew or taken from those a connection keeps, and the
// text of a failure.
#pragma once

#include <QByteArray>
#include <QString>
#include <QVariantList>
#include <QtGlobal>
#include <sqlite3.h>
#include <utility>
#include <vector>

namespace platform::sqlite {

// The text for SQLite's "database is locked", which does not say why.
QString busyMessage(const QString& engineText);
// The text of the last failure on `handle`.
QString failureText(sqlite3* handle);

// Statements of one connection kept prepared between reads, the last used last: every search of
// one kind runs the same text, and preparing one that reads an index table beside two others
// costs a search that finds nothing more than running it. Used on one thread at a time.
class PreparedStatements {
public:
    explicit PreparedStatements(sqlite3* handle)
        : handle_(handle)
    {
    }
    PreparedStatements(const PreparedStatements&) = delete;
    PreparedStatements& operator=(const PreparedStatements&) = delete;
    ~PreparedStatements() { finalizeAll(); }

    sqlite3* handle() const { return handle_; }
    // The statement of `text`, the caller's until it gives it back; SQLite's code of a failure.
    int take(const QByteArray& text, sqlite3_stmt*& statement);
    void giveBack(const QByteArray& text, sqlite3_stmt* statement);
    // Lets every statement go, as its connection must before it closes.
    void finalizeAll();

private:
    static constexpr std::size_t mostKept = 8;
    sqlite3* handle_;
    std::vector<std::pair<QByteArray, sqlite3_stmt*>> kept_;
};

// One run of a statement, prepared anew or taken from the statements kept and given back after.
class Statement {
public:
    Statement() = default;
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    ~Statement();

    // SQLITE_OK, or the engine's code of the failure.
    int prepare(sqlite3* handle, const QString& text, const QVariantList& values);
    int prepare(PreparedStatements& kept, const QString& text, const QVariantList& values);

    // Hands the first `columns` whole numbers of each row to `row`; SQLITE_DONE at the end of the
    // rows, the engine's code of the failure otherwise.
    template <typename Row> int readEach(int columns, Row&& row)
    {
        std::vector<qint64> numbers(std::size_t(std::max(columns, 0)));
        int step = SQLITE_ROW;
        while ((step = sqlite3_step(prepared_)) == SQLITE_ROW) {
            for (int column = 0; column < columns; ++column)
                numbers[std::size_t(column)] = sqlite3_column_int64(prepared_, column);
            row(numbers.data());
        }
        return step;
    }
    // Hands the first `columns` whole numbers of each row and the whole number in column `keyAt`
    // to `row` until it answers false: then SQLITE_ROW, else as readEach().
    template <typename Row> int readUntil(int columns, int keyAt, Row&& row)
    {
        std::vector<qint64> numbers(std::size_t(std::max(columns, 0)));
        int step = SQLITE_ROW;
        while ((step = sqlite3_step(prepared_)) == SQLITE_ROW) {
            for (int column = 0; column < columns; ++column)
                numbers[std::size_t(column)] = sqlite3_column_int64(prepared_, column);
            if (!row(numbers.data(), sqlite3_column_int64(prepared_, keyAt)))
                break;
        }
        return step;
    }
    // The index of the result column `name`, or -1.
    int columnNamed(const QString& name) const;
    // The first text of the first row, or an empty one.
    QByteArray firstText();
    // Runs a statement that gives no rows: SQLITE_DONE, or the engine's code of the failure.
    int run() { return sqlite3_step(prepared_); }

private:
    int bind(const QVariantList& values);

    QByteArray text_;
    sqlite3_stmt* prepared_ = nullptr;
    PreparedStatements* kept_ = nullptr;
};

} // namespace platform::sqlite

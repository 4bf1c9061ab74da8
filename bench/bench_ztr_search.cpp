// Search, disc-list and start-up times of ztr_search over generated catalogues of 10,000 discs and
// 50,000, 500,000 and 2 million programs with Polish texts, each made the old way, without a search
// index, and indexed when the program first opens it. The search through the index, the same
// search reading every row, and a bare one-column LIKE over the same rows run in the same process,
// and the ratios between them are printed at the end, with the catalogues' sizes on disc. The
// 500,000-program catalogue is also copied to a PostgreSQL server that the benchmark starts
// itself, and searched there by the same window. $ZTR_BENCH_CACHE names a folder that keeps the
// generated catalogues from one run to the next, each with the search index its first run gave
// it: after a change to how the index is built, empty the folder, or the runs measure the old one.
#include "EventLoopWaits.h"
#include "GeneratedCatalogue.h"
#include "platform/Application.h"
#include "platform/database/Database.h"
#include "support/PostgresServer.h"
#include "ztr_search/ProgramStart.h"
#include "ztr_search/catalogue/CatalogueSearch.h"
#include "ztr_search/catalogue/WielkieLitery.h"
#include "ztr_search/controls/LineList.h"
#include "ztr_search/controls/RadioGroup.h"
#include "ztr_search/formBazaDanych.h"
#include "ztr_search/formSzukaj.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLineEdit>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <sqlite3.h>
#include <string>
#include <utility>

namespace {

constexpr int discCount = 10'000;
constexpr int programCount = 500'000;
constexpr int largestDiscCount = 65'535;
// A word in 1 % of the programs, whose lines grow with the catalogue; a word in none; and one
// program's folder, found once whatever the catalogue's size.
const QStringList words { QStringLiteral("żółwik"), QStringLiteral("qxzq"), QStringLiteral("p123456\\") };

// Copies every row of the SQLite catalogue at `path` into the server's catalogue, many rows a
// statement, once the program has made the server's tables.
void copyToPostgres(const QString& path, QSqlDatabase& server)
{
    {
        QSqlDatabase source = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("source"));
        source.setDatabaseName(path);
        source.open();
        server.transaction();
        for (const auto& [table, columns] :
            { std::pair { QStringLiteral("t_plyty"), 3 }, std::pair { QStringLiteral("t_programy"), 5 } }) {
            QSqlQuery rows(source);
            rows.setForwardOnly(true);
            rows.exec(QStringLiteral("select * from %1").arg(table));
            constexpr int perStatement = 500;
            QString row = QStringLiteral("(?") + QStringLiteral(",?").repeated(columns - 1) + u')';
            QSqlQuery insert(server);
            insert.prepare(
                QStringLiteral("insert into %1 values %2").arg(table, QStringList(perStatement, row).join(u',')));
            int inStatement = 0;
            QVariantList pending;
            while (rows.next()) {
                for (int i = 0; i < columns; ++i)
                    pending << rows.value(i);
                if (++inStatement == perStatement) {
                    for (const QVariant& value : pending)
                        insert.addBindValue(value);
                    insert.exec();
                    pending.clear();
                    inStatement = 0;
                }
            }
            for (int i = 0; i < inStatement; ++i) {
                QSqlQuery one(server);
                one.prepare(QStringLiteral("insert into %1 values %2").arg(table, row));
                for (int k = 0; k < columns; ++k)
                    one.addBindValue(pending.at(i * columns + k));
                one.exec();
            }
        }
        server.commit();
        // As a catalogue stands between additions: without it, autovacuum would still be going
        // through the new rows and their indexes while the searches are timed.
        QSqlQuery(server).exec(QStringLiteral("vacuum analyze"));
    }
    QSqlDatabase::removeDatabase(QStringLiteral("source"));
}

// The catalogues are made once per run, when first needed; each benchmark starts the program on
// the one it needs.
class Catalogues {
public:
    Catalogues()
    {
        const QString cache = qEnvironmentVariable("ZTR_BENCH_CACHE");
        folder = cache.isEmpty() ? dir.path() : cache;
        QDir().mkpath(folder);
        qputenv("PLATFORM_DB_ALIASES", dir.filePath(QStringLiteral("aliases.conf")).toLocal8Bit());
        qputenv("XDG_DATA_HOME", dir.filePath(QStringLiteral("data")).toLocal8Bit());
        qputenv("PLATFORM_DRIVE_MAP", dir.filePath(QStringLiteral("drives.map")).toLocal8Bit());
    }
    QString full() { return programs(programCount); }

    // A catalogue of 10,000 discs and `count` programs, indexed by the program's first open.
    QString programs(int count)
    {
        const QString path = QStringLiteral("%1/programs-%2.sqlite").arg(folder).arg(count);
        if (!made.contains(path)) {
            if (!QFileInfo::exists(path + QStringLiteral(".size"))) {
                QFile::remove(path);
                generated::generateCatalogue(path, discCount, count);
                QFile size(path + QStringLiteral(".size"));
                size.open(QIODevice::WriteOnly);
                size.write(QByteArray::number(QFileInfo(path).size()));
            }
            QFile size(path + QStringLiteral(".size"));
            size.open(QIODevice::ReadOnly);
            sizeWithoutIndex[count] = size.readAll().toLongLong();
            made.insert(path);
            start(path);
            application.reset();
            sizeWithIndex[count] = QFileInfo(path).size();
        }
        return path;
    }

    QString discsOnly(int count)
    {
        const QString path = QStringLiteral("%1/discs-%2.sqlite").arg(folder).arg(count);
        if (!QFileInfo::exists(path))
            generated::generateCatalogue(path, count, 0);
        return path;
    }

    void start(const QString& path)
    {
        startWith(QStringLiteral("[Zintra Search]\nDRIVER=SQLITE\nPATH=%1\n").arg(path));
    }

    // The catalogue of `count` programs on the server, made at the first call for it; false when
    // no server can run here.
    bool startPostgres(int count = programCount)
    {
        if (!postgresTried) {
            postgresTried = true;
            postgresReady = server.start();
        }
        if (!postgresReady)
            return false;
        const QString database = QStringLiteral("katalog_%1").arg(count);
        if (!onServer.contains(count)) {
            onServer.insert(count);
            server.createDatabase(database);
            // Made first: making it starts and ends a program of its own.
            const QString source = programs(count);
            startWith(server.aliasEntry(QStringLiteral("Zintra Search"), database));
            copyToPostgres(source, frmBazaDanych->DatabaseZtr->connection());
        }
        startWith(server.aliasEntry(QStringLiteral("Zintra Search"), database));
        return true;
    }
    QString aliasesFile() const { return dir.filePath(QStringLiteral("aliases.conf")); }
    QString postgresProblem() const { return server.reason(); }
    void shutDown()
    {
        application.reset();
        server.stop();
    }

    void startWith(const QString& aliasEntry)
    {
        application.reset();
        QFile aliases(dir.filePath(QStringLiteral("aliases.conf")));
        aliases.open(QIODevice::WriteOnly);
        aliases.write(aliasEntry.toUtf8());
        aliases.close();
        application = std::make_unique<platform::Application>();
        createZintraSearchForms(*application);
    }

    std::unique_ptr<platform::Application> application;

    std::map<int, qint64> sizeWithoutIndex;
    std::map<int, qint64> sizeWithIndex;

private:
    QTemporaryDir dir;
    QString folder;
    QSet<QString> made;
    testing::PostgresServer server;
    bool postgresTried = false;
    bool postgresReady = false;
    QSet<int> onServer;
};

Catalogues& catalogues()
{
    static Catalogues made;
    return made;
}

// `key`, giving `text`, pressed and let go on `widget`.
void pressKey(QWidget* widget, Qt::Key key, const QString& text)
{
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(widget, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QApplication::sendEvent(widget, &release);
}

void pressEnterWith(const QString& word)
{
    frmSzukaj->Edit_tytul->setText(word);
    pressKey(frmSzukaj->Edit_tytul, Qt::Key_Return, QStringLiteral("\r"));
}

// What the searches of the window are judged by: a word in 1 % of the programs, in a third of
// them, in one program, in none, and two letters, too few for a trigram index, in 1 % of them;
// and two letters and a word in every disc's name, which lists every program.
const std::pair<const char*, QString> wordClasses[] { { "OnePercent", QStringLiteral("żółwik") },
    { "ThirdOfPrograms", QStringLiteral("sieci") }, { "OneRow", QStringLiteral("p123456\\") },
    { "NoHit", QStringLiteral("qxzq") }, { "TwoLetters", QStringLiteral("ół") },
    { "TwoLettersInDiscNames", QStringLiteral("pł") }, { "WordInDiscNames", QStringLiteral("zintra") } };
constexpr int largestProgramCount = 2'000'000;

// The process's resident memory, in megabytes.
double residentMegabytes()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toDouble() / 1024.0;
    return 0;
}

// The search window's search for `word`, on the SQLite catalogue or on the server's copy of it,
// from the key to the list laid out with its first lines shown.
void BM_Search(benchmark::State& state, const QString& word, int programs, bool onServer)
{
    if (onServer) {
        if (!catalogues().startPostgres(programs)) {
            state.SkipWithError(catalogues().postgresProblem().toLocal8Bit().constData());
            return;
        }
    } else {
        catalogues().start(catalogues().programs(programs));
    }
    frmSzukaj->show();
    pressEnterWith(word); // from the system's file cache, as the searches after it
    QApplication::processEvents();
    for (auto _ : state) {
        pressEnterWith(word);
        QApplication::processEvents();
    }
    state.counters["lines"] = static_cast<double>(frmSzukaj->ListBox1->count());
}

// A letter typed into the search field and taken back again, each repainted: what the window
// does between two keys of a word typed.
void BM_KeyInSearchField(benchmark::State& state)
{
    catalogues().start(catalogues().full());
    frmSzukaj->show();
    QLineEdit* field = frmSzukaj->Edit_tytul;
    field->setFocus();
    field->clear();
    QApplication::processEvents();
    const auto type = [field](Qt::Key key, const QString& text) {
        pressKey(field, key, text);
        QApplication::processEvents();
    };
    for (auto _ : state) {
        type(Qt::Key_S, QStringLiteral("s"));
        type(Qt::Key_Backspace, QString());
    }
    state.counters["text"] = field->text().size();
}
BENCHMARK(BM_KeyInSearchField)->Unit(benchmark::kMicrosecond)->UseRealTime()->Repetitions(5);

// The largest catalogue on the server, whose copying takes longest, comes last of all.
void registerWindowSearches(bool largestOnServer)
{
    for (const int programs : { programCount, largestProgramCount })
        for (const auto& [name, word] : wordClasses)
            for (const bool onServer : { false, true }) {
                if ((onServer && programs == largestProgramCount) != largestOnServer)
                    continue;
                const std::string fullName
                    = std::string("BM_Search/") + name + (onServer ? "Postgres" : "") + "/" + std::to_string(programs);
                benchmark::RegisterBenchmark(fullName.c_str(), BM_Search, word, programs, onServer)
                    ->Unit(benchmark::kMillisecond)
                    ->UseRealTime()
                    ->Repetitions(5);
            }
}

// A stock FTS5 trigram table over the same rows, each program with its disc's name, built in this
// run: what an application that only uses SQLite's own index does, reading every row it finds.
// A word of three characters or more goes through the index; a shorter one is looked for with
// LIKE, which the table answers by reading every row.
class StockTable {
public:
    explicit StockTable(int programs)
    {
        const QString path = catalogues().programs(programs) + QStringLiteral(".stock");
        QFile::remove(path);
        sqlite3_open(QFile::encodeName(path).constData(), &db_);
        const QByteArray source = QFile::encodeName(catalogues().programs(programs));
        execute("pragma journal_mode = off");
        execute(("attach '" + source + "' as catalogue").constData());
        execute("create virtual table stock using fts5(nazwa_programu, opis_programu, wymagania, instalacja, "
                "nazwa_plyty, tokenize = 'trigram')");
        execute("insert into stock select nazwa_programu, opis_programu, wymagania, instalacja, nazwa_plyty "
                "from catalogue.t_programy p join catalogue.t_plyty d on p.id_plyty = d.id_plyty order by p.rowid");
        execute("insert into stock (stock) values ('optimize')");
        execute("detach catalogue");
    }
    ~StockTable() { sqlite3_close(db_); }

    // The rows for `word`, with every text of each read.
    int search(const QString& word)
    {
        const QByteArray text = word.toUtf8();
        const bool indexed = word.toUcs4().size() >= 3;
        const char* sql = indexed ? "select * from stock where stock match ?"
                                  : "select * from stock where nazwa_programu like ?1 or opis_programu like ?1 or "
                                    "wymagania like ?1 or instalacja like ?1 or nazwa_plyty like ?1";
        sqlite3_stmt* statement = nullptr;
        sqlite3_prepare_v2(db_, sql, -1, &statement, nullptr);
        const QByteArray bound = indexed ? '"' + QByteArray(text).replace('"', "\"\"") + '"' : '%' + text + '%';
        sqlite3_bind_text(statement, 1, bound.constData(), int(bound.size()), SQLITE_TRANSIENT);
        int rows = 0;
        while (sqlite3_step(statement) == SQLITE_ROW) {
            for (int column = 0; column < 5; ++column)
                benchmark::DoNotOptimize(sqlite3_column_text(statement, column));
            ++rows;
        }
        sqlite3_finalize(statement);
        return rows;
    }

private:
    void execute(const char* sql)
    {
        char* error = nullptr;
        if (sqlite3_exec(db_, sql, nullptr, nullptr, &error) != SQLITE_OK) {
            std::fprintf(stderr, "stock table: %s\n", error);
            sqlite3_free(error);
        }
    }
    sqlite3* db_ = nullptr;
};

StockTable& stockTable(int programs)
{
    static std::map<int, std::unique_ptr<StockTable>> tables;
    auto& table = tables[programs];
    if (!table)
        table = std::make_unique<StockTable>(programs);
    return *table;
}

void BM_StockFts5(benchmark::State& state, const QString& word, int programs)
{
    StockTable& table = stockTable(programs);
    int rows = table.search(word);
    for (auto _ : state)
        rows = table.search(word);
    state.counters["lines"] = rows;
}

// The searched texts of every program and its disc, upper-cased once, in one block of memory;
// scanning it once for a word with memmem is the least any search that reads every row can cost.
void BM_Memmem(benchmark::State& state, const QString& word, int programs)
{
    static std::map<int, std::string> texts;
    std::string& text = texts[programs];
    if (text.empty()) {
        sqlite3* db = nullptr;
        sqlite3_open_v2(
            QFile::encodeName(catalogues().programs(programs)).constData(), &db, SQLITE_OPEN_READONLY, nullptr);
        sqlite3_stmt* rows = nullptr;
        sqlite3_prepare_v2(db,
            "select nazwa_programu, opis_programu, wymagania, instalacja, nazwa_plyty from t_programy p "
            "join t_plyty d on p.id_plyty = d.id_plyty",
            -1, &rows, nullptr);
        while (sqlite3_step(rows) == SQLITE_ROW)
            for (int column = 0; column < 5; ++column) {
                text += WielkieLitery(
                    QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(rows, column))))
                            .toStdString();
                text += '\n';
            }
        sqlite3_finalize(rows);
        sqlite3_close(db);
    }
    const std::string needle = WielkieLitery(word).toStdString();
    int found = 0;
    for (auto _ : state) {
        found = 0;
        const char* at = text.data();
        const char* end = text.data() + text.size();
        while (const void* hit = memmem(at, std::size_t(end - at), needle.data(), needle.size())) {
            ++found;
            at = static_cast<const char*>(hit) + needle.size();
        }
        benchmark::DoNotOptimize(found);
    }
    state.counters["hits"] = found;
    state.counters["text_MB"] = double(text.size()) / (1024.0 * 1024.0);
}

void registerBaselines()
{
    for (const int programs : { programCount, largestProgramCount })
        for (const auto& [name, word] : wordClasses) {
            const std::string suffix = std::string("/") + name + "/" + std::to_string(programs);
            benchmark::RegisterBenchmark(("BM_StockFts5" + suffix).c_str(), BM_StockFts5, word, programs)
                ->Unit(benchmark::kMillisecond)
                ->UseRealTime()
                ->Repetitions(5);
            if (std::string(name) == "TwoLetters")
                benchmark::RegisterBenchmark(("BM_Memmem" + suffix).c_str(), BM_Memmem, word, programs)
                    ->Unit(benchmark::kMillisecond)
                    ->UseRealTime()
                    ->Repetitions(5);
        }
}

// The program's memory after one search, each in a process of its own, started the way a user
// starts the program: the benchmark runs itself with --resident-after.
double residentAfterSearch(const QString& aliasEntry, const QString& word)
{
    QTemporaryDir home;
    QFile aliases(home.filePath(QStringLiteral("aliases.conf")));
    aliases.open(QIODevice::WriteOnly);
    aliases.write(aliasEntry.toUtf8());
    aliases.close();
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("PLATFORM_DB_ALIASES"), aliases.fileName());
    environment.insert(QStringLiteral("XDG_DATA_HOME"), home.filePath(QStringLiteral("data")));
    child.setProcessEnvironment(environment);
    child.start(QCoreApplication::applicationFilePath(), { QStringLiteral("--resident-after"), word });
    child.waitForFinished(600'000);
    return child.readAllStandardOutput().trimmed().toDouble();
}

int residentAfterMode(const QString& word)
{
    platform::Application application;
    createZintraSearchForms(application);
    frmSzukaj->show();
    while (frmSzukaj->discListPending())
        QApplication::processEvents(QEventLoop::AllEvents, 5);
    pressEnterWith(word);
    QApplication::processEvents();
    std::printf("%.1f\n", residentMegabytes());
    return 0;
}

void BM_ResidentAfterSearch(benchmark::State& state, const QString& word, int programs, bool onServer)
{
    QString entry = QStringLiteral("[Zintra Search]\nDRIVER=SQLITE\nPATH=%1\n").arg(catalogues().programs(programs));
    if (onServer) {
        if (!catalogues().startPostgres(programs)) {
            state.SkipWithError(catalogues().postgresProblem().toLocal8Bit().constData());
            return;
        }
        QFile aliases(catalogues().aliasesFile());
        aliases.open(QIODevice::ReadOnly);
        entry = QString::fromUtf8(aliases.readAll());
        catalogues().application.reset();
    }
    double megabytes = 0;
    for (auto _ : state)
        megabytes = residentAfterSearch(entry, word);
    state.counters["resident_MB"] = megabytes;
}

void registerMemory(bool largestOnServer)
{
    for (const int programs : { programCount, largestProgramCount })
        for (const auto& [name, word] : wordClasses)
            for (const bool onServer : { false, true })
                if ((std::string(name) == "OnePercent" || std::string(name) == "ThirdOfPrograms")
                    && (onServer && programs == largestProgramCount) == largestOnServer)
                    benchmark::RegisterBenchmark((std::string("BM_ResidentAfterSearch/") + name
                                                     + (onServer ? "Postgres" : "") + "/" + std::to_string(programs))
                                                     .c_str(),
                        BM_ResidentAfterSearch, word, programs, onServer)
                        ->Unit(benchmark::kMillisecond)
                        ->UseRealTime()
                        ->Iterations(1);
}

// The least any search on the server costs: the window's query object runs a statement with one
// bound word that the server answers without reading a table. Its time against the SQLite
// search for a word in none shows how much of that search's gap is the trip to the server.
void BM_ServerStatementFloor(benchmark::State& state)
{
    if (!catalogues().startPostgres()) {
        state.SkipWithError(catalogues().postgresProblem().toLocal8Bit().constData());
        return;
    }
    platform::Query& query = *frmBazaDanych->qryztr;
    const auto runOnce = [&] {
        query.close();
        query.clearSql();
        query.addSql(QStringLiteral("select ? as word where false"));
        query.addBindValue(QStringLiteral("%QXZQ%"));
        query.open();
        benchmark::DoNotOptimize(query.eof());
    };
    runOnce();
    for (auto _ : state)
        runOnce();
}
BENCHMARK(BM_ServerStatementFloor)->Unit(benchmark::kMillisecond)->UseRealTime();

// Runs the search statement for `word` as the search window builds it, through the index or
// reading every row, and reads every row of its result; the number of rows.
int runSearch(const QString& word, bool throughIndex)
{
    platform::Query& query = *frmBazaDanych->qryztr;
    prepareSearch(query, *frmBazaDanych->DatabaseZtr, WielkieLitery(word),
        throughIndex ? SearchPath::IndexWhereItServes : SearchPath::ScanEveryRow);
    query.open();
    int rows = 0;
    for (; !query.eof(); query.next()) {
        for (int column = 0; column < 5; ++column)
            benchmark::DoNotOptimize(query.value(column));
        ++rows;
    }
    return rows;
}

void searchStatement(benchmark::State& state, bool throughIndex)
{
    const auto programs = static_cast<int>(state.range(0));
    const QString& word = words.at(state.range(1));
    catalogues().start(catalogues().programs(programs));
    // The first search after a start may read the catalogue from the disk, whatever the system
    // has evicted since; the figures are those of the searches after it.
    int rows = runSearch(word, throughIndex);
    for (auto _ : state)
        rows = runSearch(word, throughIndex);
    state.counters["rows"] = rows;
    state.SetLabel(word.toStdString());
}

void BM_IndexedSearch(benchmark::State& state)
{
    searchStatement(state, true);
}
BENCHMARK(BM_IndexedSearch)
    ->ArgsProduct({ { 50'000, 500'000, 2'000'000 }, { 0, 1, 2 } })
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

void BM_ScanSearch(benchmark::State& state)
{
    searchStatement(state, false);
}
BENCHMARK(BM_ScanSearch)
    ->ArgsProduct({ { 50'000, 500'000, 2'000'000 }, { 0, 1, 2 } })
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// A scan that must read every row of one column, without upper(): the baseline of the searches.
void BM_BareLike(benchmark::State& state)
{
    const auto programs = static_cast<int>(state.range(0));
    catalogues().start(catalogues().programs(programs));
    platform::Query& query = *frmBazaDanych->qryztr;
    const auto bareLike = [&query] {
        query.close();
        query.clearSql();
        query.addSql(QStringLiteral("select count(*) from t_programy where opis_programu like ?"));
        query.addBindValue(QStringLiteral("%QXZQ%"));
        query.open();
        benchmark::DoNotOptimize(query.field(0).asInteger());
    };
    bareLike(); // as the searches, from the system's file cache
    for (auto _ : state)
        bareLike();
    query.close();
    query.clearSql();
    query.addSql(
        QStringLiteral("select sum(length(cast(nazwa_programu as blob)) + length(cast(opis_programu as blob)) "
                       "+ length(cast(instalacja as blob)) + length(cast(wymagania as blob))) from t_programy"));
    query.open();
    constexpr double megabyte = 1024.0 * 1024.0;
    state.counters["text_MB"] = query.field(0).asString().toDouble() / megabyte;
    state.counters["file_MB"] = static_cast<double>(catalogues().sizeWithoutIndex[programs]) / megabyte;
    state.counters["indexed_file_MB"] = static_cast<double>(catalogues().sizeWithIndex[programs]) / megabyte;
}
BENCHMARK(BM_BareLike)->Arg(50'000)->Arg(500'000)->Arg(2'000'000)->Unit(benchmark::kMillisecond)->UseRealTime();

// Opening the disc choice box, which must not cost more with more discs.
void BM_DiscPopup(benchmark::State& state)
{
    catalogues().start(catalogues().discsOnly(static_cast<int>(state.range(0))));
    frmSzukaj->show();
    // The discs are read once the window has painted.
    while (frmSzukaj->discListPending())
        QApplication::processEvents(QEventLoop::AllEvents, 5);
    frmSzukaj->RadioGroup_operacja->setItemIndex(1);
    frmSzukaj->RadioGroup_operacjaClick();
    QApplication::processEvents();
    QComboBox* box = frmSzukaj->cmbListaPlyt;
    for (auto _ : state) {
        box->showPopup();
        QApplication::processEvents();
        box->hidePopup();
        QApplication::processEvents();
    }
    state.counters["discs"] = box->count();
}
BENCHMARK(BM_DiscPopup)->Arg(100)->Arg(10'000)->Arg(largestDiscCount)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_WypelnijListePlyt(benchmark::State& state)
{
    catalogues().start(catalogues().discsOnly(static_cast<int>(state.range(0))));
    for (auto _ : state)
        frmSzukaj->WypelnijListePlyt();
    state.counters["discs"] = frmSzukaj->cmbListaPlyt->count();
}
BENCHMARK(BM_WypelnijListePlyt)->Arg(discCount)->Arg(largestDiscCount)->Unit(benchmark::kMillisecond)->UseRealTime();

class PaintWatch : public QObject {
public:
    bool painted = false;
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            painted = true;
        return false;
    }
};

// From creating the windows to the first paint of the search window, in this process.
void BM_StartToFirstPaint(benchmark::State& state)
{
    catalogues();
    for (auto _ : state) {
        catalogues().start(catalogues().full());
        PaintWatch watch;
        frmSzukaj->installEventFilter(&watch);
        catalogues().application->mainForm()->show();
        while (!watch.painted)
            QApplication::processEvents(QEventLoop::AllEvents, 5);
        frmSzukaj->removeEventFilter(&watch);
        state.PauseTiming();
        catalogues().application.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_StartToFirstPaint)->Unit(benchmark::kMillisecond)->UseRealTime();

// The window's start on 65,535 discs against a bare Qt window with a text field, in this process:
// the time to the first paint, to the first key handled (posted as the window first paints), the
// longest any event waited while the discs were read and sorted, and the time until the box is full.
void BM_BareWindowFirstPaint(benchmark::State& state)
{
    for (auto _ : state) {
        QWidget window;
        auto* field = new QLineEdit(&window);
        field->setGeometry(10, 10, 120, 21);
        window.resize(516, 385);
        PaintWatch watch;
        window.installEventFilter(&watch);
        window.show();
        while (!watch.painted)
            QApplication::processEvents(QEventLoop::AllEvents, 5);
    }
}
BENCHMARK(BM_BareWindowFirstPaint)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(5);

void BM_StartOnManyDiscs(benchmark::State& state)
{
    const QString path = catalogues().discsOnly(largestDiscCount);
    double firstKey = 0;
    double longestWait = 0;
    double full = 0;
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        catalogues().start(path);
        PaintWatch watch;
        frmSzukaj->installEventFilter(&watch);
        frmSzukaj->show();
        while (!watch.painted)
            QApplication::processEvents(QEventLoop::AllEvents, 5);
        state.PauseTiming();
        frmSzukaj->removeEventFilter(&watch);
        QCoreApplication::postEvent(
            frmSzukaj->Edit_tytul, new QKeyEvent(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a")));
        const EventLoopWaits waits(1);
        while (frmSzukaj->Edit_tytul->text().isEmpty())
            QApplication::processEvents(QEventLoop::AllEvents, 5);
        firstKey = double(clock.nsecsElapsed()) / 1e6;
        while (frmSzukaj->discListPending() || frmSzukaj->cmbListaPlyt->count() == 0)
            QApplication::processEvents(QEventLoop::AllEvents, 5);
        full = double(clock.nsecsElapsed()) / 1e6;
        longestWait = waits.longestMs();
        catalogues().application.reset();
        state.ResumeTiming();
    }
    state.counters["first_key_ms"] = firstKey;
    state.counters["longest_wait_ms"] = longestWait;
    state.counters["box_full_ms"] = full;
}
BENCHMARK(BM_StartOnManyDiscs)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(5);

// Prints, after the usual table, the ratios the searches are judged by.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs) {
            // With repetitions, a benchmark's figure is the median of them, which comes after them.
            const bool aggregate = run.run_type == Run::RT_Aggregate;
            if (aggregate && run.aggregate_name != "median")
                continue;
            // Named without the repetitions, whether the benchmark or the command line asks for them.
            const std::string name = QString::fromStdString(run.run_name.str())
                                         .remove(QRegularExpression(QStringLiteral("/repeats:\\d+")))
                                         .toStdString();
            times[name] = run.GetAdjustedRealTime();
            if (const auto found = run.counters.find("rows"); found != run.counters.end())
                rows[name] = found->second.value;
            if (const auto found = run.counters.find("lines"); found != run.counters.end())
                lines[name] = found->second.value;
            for (const auto& [counter, value] : run.counters)
                counters[name + "#" + counter] = value.value;
        }
        ConsoleReporter::ReportRuns(runs);
    }
    void Finalize() override
    {
        ConsoleReporter::Finalize();
        const auto time = [&](const std::string& name) {
            const auto found = times.find(name + "/real_time");
            return found == times.end() ? 0.0 : found->second;
        };
        std::printf("\nRatios of this run (search / bare one-column LIKE over the same rows):\n");
        for (const int programs : { 50'000, 500'000, 2'000'000 }) {
            const double bare = time("BM_BareLike/" + std::to_string(programs));
            for (int word = 0; word < int(words.size()); ++word) {
                const std::string args = QStringLiteral("/%1/%2").arg(programs).arg(word).toStdString();
                const double indexed = time("BM_IndexedSearch" + args);
                const double scan = time("BM_ScanSearch" + args);
                if (bare > 0)
                    std::printf("  %9d programs, %-8s indexed %.3f, scan %.3f\n", programs,
                        words.at(word).toStdString().c_str(), indexed / bare, scan / bare);
            }
        }
        std::printf("Growth from 500,000 to 2,000,000 programs (the catalogue grows 4x):\n");
        for (int word = 0; word < int(words.size()); ++word) {
            const auto name = [&](const char* benchmark, int programs) {
                return std::string(benchmark) + "/" + std::to_string(programs) + "/" + std::to_string(word)
                    + "/real_time";
            };
            const auto growth = [&](const std::map<std::string, double>& figures, const char* benchmark) {
                const auto before = figures.find(name(benchmark, 500'000));
                const auto after = figures.find(name(benchmark, 2'000'000));
                return before == figures.end() || after == figures.end() || before->second == 0
                    ? 0.0
                    : after->second / before->second;
            };
            std::printf("  %-8s indexed %.2fx, scan %.2fx, its lines %.2fx\n", words.at(word).toStdString().c_str(),
                growth(times, "BM_IndexedSearch"), growth(times, "BM_ScanSearch"), growth(rows, "BM_IndexedSearch"));
        }
        std::printf("The search window against a stock FTS5 trigram table over the same rows (goal <= 1.0x), "
                    "medians:\n");
        for (const int programs : { programCount, largestProgramCount })
            for (const auto& [name, word] : wordClasses) {
                const std::string suffix = std::string("/") + name + "/" + std::to_string(programs);
                const double window = time("BM_Search" + suffix);
                const double server = time(std::string("BM_Search/") + name + "Postgres/" + std::to_string(programs));
                const double stock = time("BM_StockFts5" + suffix);
                if (window > 0 && stock > 0)
                    std::printf("  %9d programs, %-16s SQLite %8.2f ms, PostgreSQL %8.2f ms, FTS5 %8.2f ms: "
                                "%.2fx, %.2fx\n",
                        programs, name, window, server, stock, window / stock, server / stock);
            }
        for (const int programs : { programCount, largestProgramCount }) {
            const std::string size = std::to_string(programs);
            const double memmem = time("BM_Memmem/TwoLetters/" + size);
            if (memmem > 0)
                std::printf("Two letters against one memmem scan of the same text, %s programs: %.2fx "
                            "(goal <= 3x)\n",
                    size.c_str(), time("BM_Search/TwoLetters/" + size) / memmem);
        }
        const auto counter = [&](const std::string& name, const char* which) {
            const auto found = counters.find(name + "#" + which);
            return found == counters.end() ? 0.0 : found->second;
        };
        for (const int programs : { programCount, largestProgramCount })
            for (const char* server : { "", "Postgres" }) {
                const std::string suffix
                    = std::string(server) + "/" + std::to_string(programs) + "/iterations:1/real_time";
                const double third = counter("BM_ResidentAfterSearch/ThirdOfPrograms" + suffix, "resident_MB");
                const double onePercent = counter("BM_ResidentAfterSearch/OnePercent" + suffix, "resident_MB");
                if (third > 0 && onePercent > 0)
                    std::printf("Memory after a word in a third, %d programs%s: %.1f MB against %.1f MB after a 1 %% "
                                "word, %.2fx (goal <= 1.2x)\n",
                        programs, *server ? " on PostgreSQL" : "", third, onePercent, third / onePercent);
            }
        const double bare = time("BM_BareWindowFirstPaint");
        const double start = time("BM_StartOnManyDiscs");
        if (bare > 0 && start > 0)
            // Both windows are made in a process whose Qt and fonts are up already: the start-up
            // against a bare window's is measured from outside, by scripts/bench_ztr_startup.sh.
            std::printf("Start on 65,535 discs, in this process: first paint %.1f ms against a bare window's %.1f ms, "
                        "%.2fx; first key %.1f ms; longest wait of an event %.0f ms (goal <= 30); box full %.1f ms\n",
                start, bare, start / bare, counter("BM_StartOnManyDiscs/real_time", "first_key_ms"),
                counter("BM_StartOnManyDiscs/real_time", "longest_wait_ms"),
                counter("BM_StartOnManyDiscs/real_time", "box_full_ms"));
        std::printf("Growth from 500,000 to 2,000,000 programs, the window on SQLite, against its lines:\n");
        for (const auto& wordClass : wordClasses) {
            const char* name = wordClass.first;
            const auto figure = [&](const std::map<std::string, double>& figures, int programs) {
                const auto found
                    = figures.find(std::string("BM_Search/") + name + "/" + std::to_string(programs) + "/real_time");
                return found == figures.end() ? 0.0 : found->second;
            };
            const double before = figure(times, programCount);
            const double linesBefore = figure(lines, programCount);
            if (before > 0)
                std::printf("  %-16s time %.2fx, lines %.2fx\n", name, figure(times, largestProgramCount) / before,
                    linesBefore > 0 ? figure(lines, largestProgramCount) / linesBefore : 0.0);
        }
        const double floor = time("BM_ServerStatementFloor");
        const double noHit = time("BM_Search/NoHit");
        if (floor > 0 && noHit > 0)
            std::printf("  a statement that reads nothing on the server, against the SQLite window's search "
                        "for a word in none: %.2fx\n",
                floor / noHit);
        const double popup = time("BM_DiscPopup/100");
        if (popup > 0)
            std::printf("Disc list popup against 100 discs: 10,000 discs %.2fx, 65,535 discs %.2fx\n",
                time("BM_DiscPopup/10000") / popup, time("BM_DiscPopup/65535") / popup);
    }

private:
    std::map<std::string, double> times;
    std::map<std::string, double> rows;
    std::map<std::string, double> lines;
    std::map<std::string, double> counters;
};

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    platform::Application::setTitle(QStringLiteral("Zintra Search"));
    if (argc == 3 && qstrcmp(argv[1], "--resident-after") == 0)
        return residentAfterMode(QString::fromLocal8Bit(argv[2]));
    registerWindowSearches(false);
    registerBaselines();
    registerMemory(false);
    registerWindowSearches(true);
    registerMemory(true);
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    catalogues().shutDown();
    benchmark::Shutdown();
    return 0;
}

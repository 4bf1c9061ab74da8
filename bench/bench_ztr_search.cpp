// Search, disc-list and start-up times of ztr_search over generated catalogues of 10,000 discs and
// 50,000, 500,000 and 2 million programs with Polish texts, each made the old way, without a search
// index, and indexed when the program first opens it. The search through the index, the same
// search reading every row, and a bare one-column LIKE over the same rows run in the same process,
// and the ratios between them are printed at the end, with the catalogues' sizes on disc. The
// 500,000-program catalogue is also copied to a PostgreSQL server that the benchmark starts
// itself, and searched there by the same window. $ZTR_BENCH_CACHE names a folder that keeps the
// generated catalogues from one run to the next.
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
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLineEdit>
#include <QSet>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <map>
#include <memory>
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

    // The full catalogue on the server, made at the first call; false when no server can run here.
    bool startPostgres()
    {
        if (!postgresTried) {
            postgresTried = true;
            if (!server.start())
                return false;
            server.createDatabase(QStringLiteral("katalog"));
            // Made first: making it starts and ends a program of its own.
            const QString source = full();
            startWith(server.aliasEntry(QStringLiteral("Zintra Search"), QStringLiteral("katalog")));
            copyToPostgres(source, frmBazaDanych->DatabaseZtr->connection());
            postgresReady = true;
        }
        if (postgresReady)
            startWith(server.aliasEntry(QStringLiteral("Zintra Search"), QStringLiteral("katalog")));
        return postgresReady;
    }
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
};

Catalogues& catalogues()
{
    static Catalogues made;
    return made;
}

void pressEnterWith(const QString& word)
{
    frmSzukaj->Edit_tytul->setText(word);
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    QApplication::sendEvent(frmSzukaj->Edit_tytul, &press);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    QApplication::sendEvent(frmSzukaj->Edit_tytul, &release);
}

// The search window's search for `word`, on the SQLite catalogue or on the server's copy of it.
void BM_Search(benchmark::State& state, const QString& word, bool onServer)
{
    if (onServer) {
        if (!catalogues().startPostgres()) {
            state.SkipWithError(catalogues().postgresProblem().toLocal8Bit().constData());
            return;
        }
    } else {
        catalogues().start(catalogues().full());
    }
    frmSzukaj->show();
    for (auto _ : state) {
        pressEnterWith(word);
        // The list is filled once its view has laid out the new lines.
        QApplication::processEvents();
    }
    state.counters["lines"] = static_cast<double>(frmSzukaj->ListBox1->count());
}

// A word in 1 % of the programs, a word in none, a word in a third of them, and two letters, too
// few for a trigram index: every row is read. Each on SQLite, then on the server ("…Postgres").
void registerWindowSearches()
{
    const std::pair<const char*, QString> searches[] { { "OnePercent", QStringLiteral("żółwik") },
        { "NoHit", QStringLiteral("qxzq") }, { "ThirdOfPrograms", QStringLiteral("sieci") },
        { "TwoLetters", QStringLiteral("ół") } };
    for (const auto& [name, word] : searches) {
        for (const bool onServer : { false, true }) {
            const std::string fullName = std::string("BM_Search/") + name + (onServer ? "Postgres" : "");
            benchmark::RegisterBenchmark(fullName.c_str(), BM_Search, word, onServer)
                ->Unit(benchmark::kMillisecond)
                ->UseRealTime();
        }
    }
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

// From creating the windows to the first paint of the search window, in this process.
void BM_StartToFirstPaint(benchmark::State& state)
{
    catalogues();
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
            const std::string name = run.run_name.str();
            times[name] = run.GetAdjustedRealTime();
            if (const auto found = run.counters.find("rows"); found != run.counters.end())
                rows[name] = found->second.value;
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
        std::printf("The search window on the server against SQLite, 500,000 programs:\n");
        for (const char* search : { "OnePercent", "NoHit", "ThirdOfPrograms", "TwoLetters" }) {
            const double onSqlite = time(std::string("BM_Search/") + search);
            const double onServer = time(std::string("BM_Search/") + search + "Postgres");
            if (onSqlite > 0 && onServer > 0)
                std::printf("  %-16s %.2fx\n", search, onServer / onSqlite);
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
};

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    platform::Application::setTitle(QStringLiteral("Zintra Search"));
    registerWindowSearches();
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    catalogues().shutDown();
    benchmark::Shutdown();
    return 0;
}

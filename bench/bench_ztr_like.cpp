// The catalogue's search condition with wildcards inside the word, over 500 programs with
// descriptions of 300 characters: the engine's one-call condition against SQLite's own upper()
// and LIKE per column over the same rows, in the same run. A word like "a%a%a%a%q" must cost about
// what an ordinary word costs, not grow with the number of its "%".
#include "platform/database/DatabaseDriver.h"
#include "ztr_search/catalogue/CatalogueText.h"
#include "ztr_search/catalogue/WielkieLitery.h"

#include <QCoreApplication>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <benchmark/benchmark.h>

namespace {

constexpr int programCount = 500;
const QStringList phrases { "Gra logiczna dla całej rodziny. ", "Świetny program do nauki. ", "Wersja demonstracyjna. ",
    "Pełna wersja shareware. ", "Łatwa obsługa i polskie menu. ", "Zawiera źródła w języku Pascal. ",
    "Ćwiczenia z gramatyki i ortografii. ", "Obsługuje pliki graficzne BMP i GIF. ", "Przygodówka z piękną grafiką. ",
    "Narzędzie dla administratorów sieci. ", "Wciągająca rozgrywka na długie wieczory. " };

// One in-memory SQLite catalogue under the connection name "like", built on the first call and
// shared by every benchmark. The upper-case mapping is installed on the connection before the
// table is filled or queried.
QSqlDatabase& catalogue()
{
    static QSqlDatabase connection = [] {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("like"));
        db.setDatabaseName(QStringLiteral(":memory:"));
        db.open();
        platform::sqliteDriver().installUpperCase(db, wielkieLiteryMapping());
        QSqlQuery query(db);
        query.exec(QStringLiteral("create table t_programy (nazwa_programu text, opis_programu text, wymagania text, "
                                  "instalacja text)"));
        query.prepare(QStringLiteral("insert into t_programy values (?, ?, ?, ?)"));
        for (int i = 0; i < programCount; ++i) {
            QString description;
            // Each program starts at phrase i and steps 7 phrases at a time, modulo the 11
            // phrases, so rows differ: program 0 takes phrases 0, 7, 3 (14 mod 11), and so on.
            // Phrases are added until the text reaches at least 300 characters.
            for (int k = i; description.size() < 300; k += 7)
                description += phrases.at(k % phrases.size());
            query.addBindValue(QStringLiteral("Program %1").arg(i));
            // The last phrase usually overshoots, so every description is cut to exactly 300
            // characters.
            query.addBindValue(description.left(300));
            query.addBindValue(QStringLiteral("Windows 95, 8 MB RAM"));
            query.addBindValue(QStringLiteral("PROGRAMY\\P%1\\SETUP.EXE").arg(i));
            query.exec();
        }
        return db;
    }();
    return connection;
}

// Counts the rows that match `condition`. The same pattern, made from the upper-cased word, is
// bound once for each `?`. So `bindings` must equal the number of placeholders: 1 for the engine's
// call and 4 for the per-column baseline.
int count(const QString& condition, int bindings, const QString& word)
{
    QSqlQuery query(catalogue());
    query.prepare(QStringLiteral("select count(*) from t_programy where ") + condition);
    const QString pattern = searchPattern(WielkieLitery(word));
    for (int i = 0; i < bindings; ++i)
        query.addBindValue(pattern);
    query.exec();
    query.next();
    return query.value(0).toInt();
}

void BM_EngineCondition(benchmark::State& state, const char* word)
{
    // One placeholder covers all four columns in a single call.
    const QString condition = QStringLiteral("upper_like_any(?, nazwa_programu, opis_programu, wymagania, instalacja)");
    int found = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(found = count(condition, 1, QString::fromUtf8(word)));
    state.counters["found"] = found;
}

// The baseline: SQLite's own LIKE, one clause per column.
void BM_SqliteLikePerColumn(benchmark::State& state, const char* word)
{
    // Each column gets its own upper() and LIKE, with the pattern bound four times.
    const QString condition = QStringLiteral("upper(nazwa_programu) like ? or upper(opis_programu) like ? or "
                                             "upper(wymagania) like ? or upper(instalacja) like ?");
    int found = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(found = count(condition, 4, QString::fromUtf8(word)));
    state.counters["found"] = found;
}

// Each word is registered under both conditions, so their times come from the same run. The three
// words have no '%', four and eight '%' inside them.
BENCHMARK_CAPTURE(BM_EngineCondition, word, "gra")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SqliteLikePerColumn, word, "gra")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_EngineCondition, five_percent, "a%a%a%a%q")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SqliteLikePerColumn, five_percent, "a%a%a%a%q")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_EngineCondition, nine_percent, "a%a%a%a%a%a%a%a%q")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SqliteLikePerColumn, nine_percent, "a%a%a%a%a%a%a%a%q")->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    // Made before any benchmark runs, so the SQLite driver can be loaded when catalogue() first
    // opens its connection.
    QCoreApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

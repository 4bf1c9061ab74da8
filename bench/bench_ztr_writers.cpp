// Several copies of ztr_search adding discs to one shared catalogue at once: four processes of
// 100 discs with 100 programs each, beside one process adding all 400 discs in the same run as
// the baseline. Each disc goes in as the add windows store it: one transaction, its id one above
// the highest, writers taking turns. The processes are this program itself, started with --writer.
#include "RenewedCatalogue.h"
#include "platform/Errors.h"
#include "platform/database/Database.h"
#include "ztr_search/catalogue/CatalogueSchema.h"
#include "ztr_search/catalogue/DiscWriter.h"
#include "ztr_search/formBazaDanych.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QThread>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <memory>

namespace {

constexpr int programsPerDisc = 100;
constexpr int totalDiscs = 400;
constexpr int attemptsPerDisc = 50;

// One writer process: adds `discs` discs as the add windows do; returns how many times a disc had
// to be tried again (the catalogue stayed busy for longer than a writer waits), or -1 when a disc
// could not be added at all.
int addDiscs(const QString& writer, int discs)
{
    platform::registerDefaultAlias(catalogueDefinition());
    TfrmBazaDanych catalogue;
    DiscWriter discWriter(catalogue);
    const std::vector<ProgramRecord> programs = [] {
        std::vector<ProgramRecord> made;
        for (int program = 0; program < programsPerDisc; ++program)
            made.push_back({ QStringLiteral("Program %1").arg(program), QStringLiteral("Gra logiczna, żółw i źródło"),
                QStringLiteral("P%1\\SETUP.EXE").arg(program), QStringLiteral(".") });
        return made;
    }();
    int retried = 0;
    for (int disc = 0; disc < discs; ++disc) {
        const QString serial = QStringLiteral("%1%2").arg(writer).arg(disc, 6, 10, QChar(u'0'));
        for (int attempt = 1;; ++attempt) {
            try {
                if (discWriter.add(QStringLiteral("Płyta %1 nr %2").arg(writer).arg(disc), serial, programs)
                    != DiscWriter::Result::Added)
                    return -1;
                break;
            } catch (const platform::DatabaseError& error) {
                ++retried;
                if (attempt == attemptsPerDisc) {
                    std::fprintf(stderr, "writer %s: %s\n", qPrintable(writer), qPrintable(error.message()));
                    return -1;
                }
                QThread::msleep(QRandomGenerator::global()->bounded(5, 50));
            }
        }
    }
    return retried;
}

RenewedCatalogue& catalogue()
{
    static RenewedCatalogue made;
    return made;
}

void writersAtOnce(benchmark::State& state, bool onServer)
{
    const int writers = static_cast<int>(state.range(0));
    double lost = 0;
    for (auto _ : state) {
        state.PauseTiming();
        if (!catalogue().renew(onServer)) {
            state.SkipWithError(catalogue().problem().toLocal8Bit().constData());
            return;
        }
        std::vector<std::unique_ptr<QProcess>> processes;
        state.ResumeTiming();
        for (int w = 0; w < writers; ++w) {
            processes.push_back(std::make_unique<QProcess>());
            processes.back()->start(QCoreApplication::applicationFilePath(),
                { QStringLiteral("--writer"), QString::number(w + 1), QString::number(totalDiscs / writers) });
        }
        bool failed = false;
        for (auto& process : processes) {
            process->waitForFinished(-1);
            const int code = process->exitStatus() == QProcess::NormalExit ? process->exitCode() : -1;
            failed = failed || code < 0 || code == 255;
            lost += code == 255 ? 0 : code;
            std::fputs(process->readAllStandardError().constData(), stderr);
        }
        state.PauseTiming();
        const auto [discs, programs] = catalogue().counts();
        state.ResumeTiming();
        if (failed || discs != totalDiscs || programs != totalDiscs * programsPerDisc) {
            state.SkipWithError(QStringLiteral("discs %1, programs %2 after the run")
                                    .arg(discs)
                                    .arg(programs)
                                    .toLocal8Bit()
                                    .constData());
            return;
        }
    }
    state.counters["discs_per_second"] = benchmark::Counter(
        static_cast<double>(totalDiscs) * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["retries"] = lost / static_cast<double>(state.iterations());
}

void BM_AddDiscsPostgres(benchmark::State& state)
{
    writersAtOnce(state, true);
}
BENCHMARK(BM_AddDiscsPostgres)->Arg(1)->Arg(4)->Iterations(2)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_AddDiscsSqlite(benchmark::State& state)
{
    writersAtOnce(state, false);
}
BENCHMARK(BM_AddDiscsSqlite)->Arg(1)->Arg(4)->Iterations(2)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    if (argc == 4 && qstrcmp(argv[1], "--writer") == 0) {
        const int lost = addDiscs(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]).toInt());
        // The exit code carries the number of retries, 255 a writer that gave up.
        return lost < 0 ? 255 : std::min(lost, 254);
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    catalogue().shutDown();
    benchmark::Shutdown();
    return 0;
}

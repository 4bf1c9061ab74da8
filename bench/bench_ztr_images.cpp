// Discs from image files: a shelf of generated ISO images of 100 programs each added in one batch,
// as the batch window and ztr_search-import add them, on SQLite and on PostgreSQL, with the share
// of the time spent reading images against writing discs and the memory the batch leaves behind,
// for 20 and for 200 images; reading one image's menu against reading the same menu file from
// a folder, both in the same run; and the batch window listing 500 images, with the longest wait
// its user-interface thread had between two timer ticks, beside the same wait of an idle window.
#include "EventLoopWaits.h"
#include "RenewedCatalogue.h"
#include "platform/files/TextFile.h"
#include "platform/images/DiscImage.h"
#include "support/CoverDiscImages.h"
#include "support/DiscImages.h"
#include "ztr_search/formBazaDanych.h"
#include "ztr_search/formDodajObrazy.h"
#include "ztr_search/images/ImageDiscs.h"
#include "ztr_search/menus/MenuFiles.h"
#include "ztr_search/menus/MenuReader.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTableWidget>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <functional>
#include <sys/resource.h>
#include <unistd.h>

namespace {

constexpr int programsPerDisc = 100;
constexpr int mostImages = 200;

// The images, made once: image i is "zintraNNN.iso" in `dir`, and its menu also lies in a folder.
struct Shelf {
    Shelf()
    {
        for (int i = 0; i < mostImages; ++i) {
            const QByteArray menu = testing::bracedMenu(QStringLiteral("Gra%1").arg(i), programsPerDisc);
            const QString image = testing::makeCoverDiscImage(dir.path(),
                QStringLiteral("zintra%1.iso").arg(i, 3, 10, QChar(u'0')), testing::ImageKind::IsoJoliet,
                { QStringLiteral("Zintra %1").arg(i), QStringLiteral("ztr_menu/ztr_menu.inw"), menu });
            if (image.isEmpty())
                return;
            images << image;
            if (i == 0) {
                QDir().mkpath(dir.filePath(QStringLiteral("tree/ztr_menu")));
                testing::writeFile(dir.filePath(QStringLiteral("tree/ztr_menu/ztr_menu.inw")), menu);
            }
        }
    }
    QTemporaryDir dir;
    QStringList images;
};

Shelf& shelf()
{
    static Shelf made;
    return made;
}

RenewedCatalogue& catalogue()
{
    static RenewedCatalogue made;
    return made;
}

// The resident memory of the process now, in MB.
double residentMb()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.size() > 1 ? fields[1].toDouble() * static_cast<double>(::sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0)
                             : 0;
}

void addBatch(benchmark::State& state, bool onServer)
{
    const int count = static_cast<int>(state.range(0));
    if (shelf().images.size() < count) {
        state.SkipWithError("the images could not be made: xorriso is needed");
        return;
    }
    const QStringList images = shelf().images.mid(0, count);
    double readSeconds = 0;
    double writeSeconds = 0;
    double grown = 0;
    for (auto _ : state) {
        state.PauseTiming();
        if (!catalogue().renew(onServer)) {
            state.SkipWithError(catalogue().problem().toLocal8Bit().constData());
            return;
        }
        const double before = residentMb();
        state.ResumeTiming();
        {
            TfrmBazaDanych holder;
            QElapsedTimer clock;
            for (const QString& image : images) {
                clock.start();
                const ImageDisc disc = readImageDisc(image);
                readSeconds += static_cast<double>(clock.nsecsElapsed()) / 1e9;
                clock.start();
                const ImageAddResult result = addImageDisc(disc, disc.firstName(), holder);
                writeSeconds += static_cast<double>(clock.nsecsElapsed()) / 1e9;
                if (result.outcome != ImageAddResult::Outcome::Added) {
                    state.SkipWithError(result.reason.toLocal8Bit().constData());
                    return;
                }
            }
        }
        state.PauseTiming();
        grown += residentMb() - before;
        state.ResumeTiming();
    }
    const double runs = static_cast<double>(state.iterations());
    state.counters["images_per_second"] = static_cast<double>(count) * runs / (readSeconds + writeSeconds);
    state.counters["read_share"] = readSeconds / (readSeconds + writeSeconds);
    state.counters["rss_growth_mb"] = grown / runs;
    rusage usage {};
    ::getrusage(RUSAGE_SELF, &usage);
    state.counters["peak_rss_mb"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
}

void BM_AddImagesSqlite(benchmark::State& state)
{
    addBatch(state, false);
}
BENCHMARK(BM_AddImagesSqlite)->Arg(20)->Arg(200)->Iterations(2)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_AddImagesPostgres(benchmark::State& state)
{
    addBatch(state, true);
}
BENCHMARK(BM_AddImagesPostgres)->Arg(20)->Arg(200)->Iterations(2)->Unit(benchmark::kMillisecond)->UseRealTime();

// One menu read both ways in each iteration, so that the ratio comes from the same run.
void BM_MenuFromImageVersusFolder(benchmark::State& state)
{
    if (shelf().images.isEmpty()) {
        state.SkipWithError("the images could not be made: xorriso is needed");
        return;
    }
    const QString image = shelf().images.first();
    const QString file = shelf().dir.filePath(QStringLiteral("tree/ztr_menu/ztr_menu.inw"));
    qint64 fromImage = 0;
    qint64 fromFolder = 0;
    std::size_t entries = 0;
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        {
            const platform::DiscImage disc(image);
            const std::optional<platform::ImageFileFound> menu
                = disc.firstFile(discMenuFiles, platform::largestTextFile);
            entries += readMenu(platform::decodeText(menu->bytes)).size();
        }
        fromImage += clock.nsecsElapsed();
        clock.start();
        {
            entries += readMenu(platform::readTextFile(file)).size();
        }
        fromFolder += clock.nsecsElapsed();
    }
    benchmark::DoNotOptimize(entries);
    const double runs = static_cast<double>(state.iterations());
    state.counters["image_us"] = static_cast<double>(fromImage) / runs / 1000.0;
    state.counters["folder_us"] = static_cast<double>(fromFolder) / runs / 1000.0;
    state.counters["image_to_folder"] = static_cast<double>(fromImage) / static_cast<double>(fromFolder);
}
BENCHMARK(BM_MenuFromImageVersusFolder)->Unit(benchmark::kMicrosecond);

// The longest gap between two ticks of a 5 ms timer while `busy` holds, in ms.
double longestGap(const std::function<bool()>& busy)
{
    const EventLoopWaits waits(5);
    while (busy())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    return waits.longestMs();
}

void BM_WindowLists500Images(benchmark::State& state)
{
    constexpr int listed = 500;
    if (shelf().images.isEmpty() || !catalogue().renew(false)) {
        state.SkipWithError("the images could not be made: xorriso is needed");
        return;
    }
    // 500 entries of the shelf's images, as links in a folder of their own.
    QTemporaryDir folder;
    for (int i = 0; i < listed; ++i)
        QFile::link(shelf().images[i % shelf().images.size()], folder.filePath(QStringLiteral("obraz%1.iso").arg(i)));
    TfrmBazaDanych holder;
    double listing = 0;
    double busyGap = 0;
    double idleGap = 0;
    for (auto _ : state) {
        TfrmDodajObrazy window;
        window.show();
        QElapsedTimer clock;
        clock.start();
        idleGap = std::max(idleGap, longestGap([&clock] { return clock.elapsed() < 1000; }));
        clock.start();
        window.DodajSciezki({ folder.path() });
        busyGap = std::max(busyGap, longestGap([&window] { return window.busy(); }));
        listing += static_cast<double>(clock.nsecsElapsed()) / 1e9;
        if (window.tblObrazy->rowCount() != listed) {
            state.SkipWithError("not every image was listed");
            return;
        }
    }
    state.counters["listing_s"] = listing / static_cast<double>(state.iterations());
    state.counters["longest_gap_ms"] = busyGap;
    state.counters["idle_longest_gap_ms"] = idleGap;
}
BENCHMARK(BM_WindowLists500Images)->Iterations(2)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    catalogue().shutDown();
    benchmark::Shutdown();
    return 0;
}

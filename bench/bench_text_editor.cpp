// The text editor opening a file, from "Otwórz" to the text area painted, for the files that used
// to freeze it beside an ordinary one of the same size (the baseline): a megabyte of short lines.
// A megabyte-long line without a blank (a picture's bytes taken for text) took minutes, wrapped at
// word boundaries; a line of words, and the largest file the editor opens, of short lines.
// Run with QT_QPA_PLATFORM=offscreen. Prints each case's times and its processor time as a
// multiple of the baseline's.
#include "kavrino/EditorText.h"
#include "kavrino/Unit4.h"
#include "platform/Dialogs.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace {

// Answers the open dialog with one file; no other dialog is opened.
class OpenAnswer : public platform::DialogService {
public:
    QString fileName;
    void showMessage(const QString&, const QString& text, platform::MessageIcon) override
    {
        std::fprintf(stderr, "unexpected message: %s\n", qPrintable(text));
    }
    bool askYesNo(const QString&, const QString&, platform::MessageIcon) override { return false; }
    std::optional<QString> openFile(const platform::FileDialogOptions&) override { return fileName; }
    std::optional<QString> saveFile(const platform::FileDialogOptions&) override { return std::nullopt; }
    std::optional<QString> openPicture(const platform::FileDialogOptions&) override { return std::nullopt; }
    std::optional<QString> savePicture(const platform::FileDialogOptions&) override { return std::nullopt; }
    QStringList openFiles(const platform::FileDialogOptions&) override { return {}; }
    std::optional<QString> chooseFolder(const platform::FileDialogOptions&) override { return std::nullopt; }
    std::optional<QColor> chooseColor(const QColor&) override { return std::nullopt; }
    std::optional<platform::FontChoice> chooseFont(const platform::FontChoice&) override { return std::nullopt; }
    bool choosePrinter(platform::Printer&) override { return false; }
};

const QByteArray shortLine = QByteArrayLiteral("Ala ma kota, a kot ma Alę; żółw idzie naprzód o sto kroków.\n");

const std::map<std::string, QByteArray>& cases()
{
    static const std::map<std::string, QByteArray> all {
        { "baseline: 1 MB of short lines", shortLine.repeated(1024 * 1024 / shortLine.size()) },
        { "one line of 1 Mi letters, no blank", QByteArray(kavrino::longestEditorLine, 'x') },
        { "one line of 1 MB of words", QByteArray("Ala ma kota. ").repeated(1024 * 1024 / 13) },
        { "8 MB of short lines (the largest file)", shortLine.repeated(kavrino::largestEditorFile / shortLine.size()) },
    };
    return all;
}

void openFile(benchmark::State& state, const std::string& name)
{
    QTemporaryDir dir;
    OpenAnswer dialogs;
    dialogs.fileName = dir.filePath(QStringLiteral("plik.txt"));
    QFile file(dialogs.fileName);
    if (!file.open(QIODevice::WriteOnly) || file.write(cases().at(name)) != cases().at(name).size()) {
        state.SkipWithError("cannot write the file");
        return;
    }
    file.close();
    platform::setDialogService(&dialogs);
    TForm4 editor;
    editor.show();
    QApplication::processEvents();
    for (auto _ : state) {
        editor.Nowy1->trigger();
        editor.Otwrz1->trigger();
        editor.Memo1->viewport()->repaint();
        benchmark::DoNotOptimize(editor.Memo1->document()->blockCount());
    }
    platform::setDialogService(nullptr);
}

class ShareReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs)
            times_[run.benchmark_name()] = { run.GetAdjustedRealTime(), run.GetAdjustedCPUTime() };
        ConsoleReporter::ReportRuns(runs);
    }
    void Finalize() override
    {
        ConsoleReporter::Finalize();
        double baseline = 0;
        for (const auto& [name, time] : times_)
            if (name.find("baseline") != std::string::npos)
                baseline = time.second;
        if (baseline <= 0)
            return;
        // Processor time is the steadier figure on a shared machine; the wall time is what the
        // user waits.
        for (const auto& [name, time] : times_)
            std::printf("%-60s %8.1f ms wall %8.1f ms processor %6.2f x baseline\n", name.c_str(), time.first,
                time.second, time.second / baseline);
    }

private:
    std::map<std::string, std::pair<double, double>> times_;
};

} // namespace

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    for (const auto& [name, bytes] : cases())
        benchmark::RegisterBenchmark(name.c_str(), openFile, name)->Unit(benchmark::kMillisecond)->MinTime(1.0);
    ShareReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}

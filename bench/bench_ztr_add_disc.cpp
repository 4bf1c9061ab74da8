// Adding a cover disc of 1,000 programs to a catalogue of 10,000 discs and 500,000 programs: the
// add-disc window's "Dodaj" from the press to its message (the checks, the id, the rows in one
// transaction, the disc list refilled), beside the bare prepared-statement insert of the same rows
// in one transaction on the same catalogue, in the same run.
#include "GeneratedCatalogue.h"
#include "platform/Application.h"
#include "support/ScriptedDialogs.h"
#include "ztr_search/ProgramStart.h"
#include "ztr_search/controls/StringGrid.h"
#include "ztr_search/formBazaDanych.h"
#include "ztr_search/formDodaj.h"
#include "ztr_search/formSzukaj.h"

#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

constexpr int discCount = 10'000;
constexpr int programCount = 500'000;
constexpr int programsOnTheDisc = 1'000;

QString programName(int i)
{
    return QStringLiteral("Program %1 wersja %2").arg(i).arg(i % 7);
}
QString programDescription(int i)
{
    return QStringLiteral("Gra logiczna dla całej rodziny, część %1. Łatwa obsługa i polskie menu. ").arg(i % 97);
}

// The catalogue, the program on it and an add-disc window holding a disc read from drive D.
class Fixture {
public:
    Fixture()
    {
        qputenv("PLATFORM_DB_ALIASES", dir.filePath(QStringLiteral("aliases.conf")).toLocal8Bit());
        qputenv("XDG_DATA_HOME", dir.filePath(QStringLiteral("data")).toLocal8Bit());
        qputenv("PLATFORM_DRIVE_MAP", dir.filePath(QStringLiteral("drives.map")).toLocal8Bit());
        // Everything this process reads through the aliases, its data and its drives points into
        // the temporary directory, so each run starts from a fresh catalogue.
        const QString catalogue = dir.filePath(QStringLiteral("catalogue.sqlite"));
        // The generated discs take ids 1 to 10,000, which the bare insert's ids stay clear of.
        generated::generateCatalogue(catalogue, discCount, programCount);
        write(
            QStringLiteral("aliases.conf"), QStringLiteral("[Zintra Search]\nDRIVER=SQLITE\nPATH=%1\n").arg(catalogue));
        // Pairs the drive letter D: with the temporary directory, so that the menu path below has
        // somewhere to resolve.
        write(QStringLiteral("drives.map"), QStringLiteral("D: cdrom %1\n").arg(dir.path()));

        platform::Application::setTitle(QStringLiteral("Zintra Search"));
        // The window is made with frmSzukaj, created here, as its parent.
        createZintraSearchForms(application);
        window = std::make_unique<TfrmDodaj>(frmSzukaj);
        window->FormShow();
        window->sciezkaMenu = QStringLiteral("D:\\ztr_menu\\ztr_menu.inw");
        // Rows 1 to 1,000 hold the programs; row 0 is left as it is.
        window->sgznalezioneprogramy.setRowCount(programsOnTheDisc + 1);
        for (int row = 1; row <= programsOnTheDisc; ++row) {
            window->sgznalezioneprogramy.setCell(0, row, programName(row));
            window->sgznalezioneprogramy.setCell(1, row, programDescription(row));
            window->sgznalezioneprogramy.setCell(2, row, QStringLiteral("NOWE\\P%1\\SETUP.EXE").arg(row));
            // Every third row (3, 6, 9, …) has no requirements; the bare insert stores "." for
            // those.
            window->sgznalezioneprogramy.setCell(3, row, row % 3 ? QStringLiteral("DOS 6.22") : QString());
        }
    }

    void write(const QString& name, const QString& text)
    {
        QFile file(dir.filePath(name));
        file.open(QIODevice::WriteOnly);
        file.write(text.toUtf8());
    }

    QTemporaryDir dir;
    platform::Application application;
    testing::ScriptedDialogs dialogs;
    std::unique_ptr<TfrmDodaj> window;
    int serial = 0;
};

// One fixture, made on the first call, serves both benchmarks. The costly generation runs once,
// the catalogue keeps every disc added, and `serial` keeps counting across both.
Fixture& fixture()
{
    static Fixture made;
    return made;
}

void BM_AddDiscThroughTheWindow(benchmark::State& state)
{
    Fixture& f = fixture();
    for (auto _ : state) {
        // The dialogs and the new disc's number and text are set up outside the timed part. The
        // number is unique per run; serial 1 gives "A0000001".
        state.PauseTiming();
        f.dialogs.clear();
        f.window->EditNumer->setText(QStringLiteral("A%1").arg(++f.serial, 7, 10, QChar(u'0')));
        f.window->EditOpis->setText(QStringLiteral("Nowa płyta %1").arg(f.serial));
        state.ResumeTiming();
        // The timed part is the button press alone, up to the message it shows.
        f.window->ButtonDodajClick();
        // A run counts only when the one message shown is the success message; any other messages
        // are passed on as the error.
        if (f.dialogs.messages() != QStringList { QStringLiteral("Dane zostały dodane do bazy") })
            state.SkipWithError(qPrintable(f.dialogs.messages().join(u' ')));
    }
}
BENCHMARK(BM_AddDiscThroughTheWindow)->Unit(benchmark::kMillisecond)->Iterations(20);

// The same rows through one prepared statement in one transaction, nothing else.
void BM_BarePreparedInsert(benchmark::State& state)
{
    Fixture& f = fixture();
    // Inserts through the same connection the window uses, so both benchmarks write to the same
    // catalogue in the same way.
    QSqlDatabase& db = frmBazaDanych->DatabaseZtr->connection();
    for (auto _ : state) {
        // If the window benchmark has run its 20 iterations first, the first id here is 60,021.
        // That is well above the generated ids 1..10,000.
        const int id = 60'000 + ++f.serial;
        db.transaction();
        QSqlQuery query(db);
        query.prepare(QStringLiteral("insert into t_plyty values (?, ?, ?)"));
        query.addBindValue(id);
        query.addBindValue(QStringLiteral("Nowa płyta %1").arg(id));
        query.addBindValue(QStringLiteral("B%1").arg(id, 7, 10, QChar(u'0')));
        query.exec();
        query.prepare(QStringLiteral("insert into t_programy values (?, ?, ?, ?, ?)"));
        for (int row = 1; row <= programsOnTheDisc; ++row) {
            query.addBindValue(id);
            query.addBindValue(f.window->sgznalezioneprogramy.cell(0, row));
            query.addBindValue(f.window->sgznalezioneprogramy.cell(1, row));
            query.addBindValue(f.window->sgznalezioneprogramy.cell(2, row));
            const QString requirements = f.window->sgznalezioneprogramy.cell(3, row);
            // An empty requirement is stored as ".", the same value the generated rows use.
            query.addBindValue(requirements.isEmpty() ? QStringLiteral(".") : requirements);
            if (!query.exec())
                state.SkipWithError(qPrintable(query.lastError().text()));
        }
        db.commit();
    }
}
BENCHMARK(BM_BarePreparedInsert)->Unit(benchmark::kMillisecond)->Iterations(20);

} // namespace

int main(int argc, char** argv)
{
    // Set without condition, so this benchmark always runs offscreen.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // The application must exist before the fixture, which is only made inside the first
    // benchmark.
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

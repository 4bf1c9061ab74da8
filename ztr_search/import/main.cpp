// ztr_search-import: puts cover discs into a catalogue from the command line, either from image
// files (one by one, or folders of them searched with their subfolders), or by taking over a
// catalogue kept by the old database engine, the Paradox tables t_plyty.db and t_programy.db of
// one folder. Everything it does lives in ztr_search_lib (ImageDiscs, CatalogueImport); this is
// its command line.
#include "platform/Errors.h"
#include "platform/database/Database.h"
#include "platform/drives/Drives.h"
#include "ztr_search/catalogue/CatalogueImport.h"
#include "ztr_search/catalogue/CatalogueSchema.h"
#include "ztr_search/catalogue/WielkieLitery.h"
#include "ztr_search/formBazaDanych.h"
#include "ztr_search/images/ImageDiscs.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QFileInfo>
#include <cstdio>
#include <unistd.h>

namespace {

constexpr int exitDone = 0;
constexpr int exitNotAll = 1;
constexpr int exitCommandLine = 2;

bool barShown = false;

void print(FILE* stream, const QString& text)
{
    std::fputs(text.toLocal8Bit().constData(), stream);
    std::fflush(stream);
}

QString usage()
{
    return QStringLiteral(
        "Użycie: ztr_search-import [opcje] <obraz płyty lub folder z obrazami>…\n"
        "        ztr_search-import [opcje] <folder ze starym katalogiem>\n"
        "\n"
        "Dodaje do katalogu Zintra Search płyty z plików obrazów (.iso, .bin z .cue, .img, .nrg); folder\n"
        "jest przeszukiwany razem z podfolderami. Folder z tabelami t_plyty.db i t_programy.db to stary\n"
        "katalog: przenosi go w całości.\n"
        "\n"
        "Opcje:\n"
        "  -a, --alias <alias>  Alias katalogu, do którego trafią płyty (domyślnie „Zintra Search”).\n"
        "  -h, --help           Wyświetla tę pomoc.\n"
        "\n"
        "Kod wyjścia: 0 gdy dodano wszystko (albo było już w katalogu), 1 gdy czegoś nie dodano,\n"
        "2 przy błędnym wywołaniu.\n");
}

// A bar that redraws itself in place, for a person watching a terminal; nothing in a log file.
void drawProgress(qint64 done, qint64 total, const QString& current = {})
{
    constexpr int width = 40;
    barShown = done < total;
    const int filled = total > 0 ? static_cast<int>(done * width / total) : width;
    const int percent = total > 0 ? static_cast<int>(done * 100 / total) : 100;
    print(stderr,
        QStringLiteral("\r[%1%2] %3% (%4/%5) %6\033[K")
            .arg(QString(filled, u'#'), QString(width - filled, u' '))
            .arg(percent, 3)
            .arg(done)
            .arg(total)
            .arg(current));
    if (done == total)
        print(stderr, QStringLiteral("\n"));
}

// A line for the user in the middle of a bar: the bar is cleared first and redrawn after it.
void printLine(const QString& line)
{
    if (barShown)
        print(stderr, QStringLiteral("\r\033[K"));
    print(stdout, line + u'\n');
}

// A folder with either table of the old engine: one missing is the old catalogue's fault to report.
bool isOldCatalogue(const QString& path)
{
    return QFileInfo(path).isDir()
        && (platform::findEntryIgnoringCase(path, QStringLiteral("t_plyty.db"))
            || platform::findEntryIgnoringCase(path, QStringLiteral("t_programy.db")));
}

int takeOverOldCatalogue(const QString& folder, const QString& alias)
{
    platform::Database database;
    database.setAliasName(alias);
    database.setUpperCase(&wielkieLiteryMapping());
    try {
        const OldCatalogue old = readOldCatalogue(folder);
        CatalogueImport import;
        if (::isatty(STDERR_FILENO))
            import.progress = [](qint64 done, qint64 total) { drawProgress(done, total);
    };
    import.write(old, database);
    print(stdout,
        QStringLiteral("Przeniesiono do katalogu „%1”: płyty: %2, programy: %3.\n")
            .arg(alias)
            .arg(old.discs.size())
            .arg(old.programs.size()));
    return exitDone;
}
catch (const platform::Error& error)
{
    print(stderr,
        QStringLiteral("%1%2\nNic nie przeniesiono.\n")
            .arg(barShown ? QStringLiteral("\n") : QString(), error.message()));
    return exitNotAll;
}
} // namespace

int addImages(const QStringList& arguments, const QString& alias)
{
    TfrmBazaDanych catalogue;
    catalogue.DatabaseZtr->setAliasName(alias);
    // The search index a first open may build is the program's business, shown in its window.
    catalogue.DatabaseZtr->setProgress([](qint64, qint64) {});
    int added = 0;
    int known = 0;
    int failed = 0;
    QStringList addedFrom;
    for (const QString& argument : arguments) {
        if (!QFileInfo::exists(argument)) {
            printLine(QStringLiteral("nie dodano: %1 – nie ma takiego pliku ani folderu").arg(argument));
            ++failed;
        } else if (QFileInfo(argument).isDir() && imageFilesIn({ argument }).isEmpty()) {
            printLine(QStringLiteral("nie dodano: %1 – w folderze nie ma obrazów płyt").arg(argument));
            ++failed;
        }
    }
    QStringList existing;
    for (const QString& argument : arguments)
        if (QFileInfo::exists(argument))
            existing << argument;
    const QStringList images = imageFilesIn(existing);
    const bool terminal = ::isatty(STDERR_FILENO);
    // With no image to add the catalogue is not even opened, so an alias new to the engine gets
    // no empty catalogue.
    if (images.isEmpty()) {
        print(stdout, QStringLiteral("Nie dodano żadnej płyty.\n"));
        return exitNotAll;
    }
    try {
        catalogue.OtworzBaze();
        DiscWriter writer(catalogue);
        if (const std::optional<QString> warning = writer.uniquenessWarning())
            print(stderr, *warning + u'\n');
    } catch (const platform::Error& error) {
        print(stderr, QStringLiteral("%1\nNic nie dodano.\n").arg(error.message()));
        return exitNotAll;
    }
    for (qsizetype i = 0; i < images.size(); ++i) {
        const QString& file = images[i];
        if (terminal)
            drawProgress(i, images.size(), QFileInfo(file).fileName());
        const ImageDisc disc = readImageDisc(file);
        const QString name = disc.firstName();
        const ImageAddResult result = addImageDisc(disc, name, catalogue);
        switch (result.outcome) {
        case ImageAddResult::Outcome::Added:
            ++added;
            addedFrom << QFileInfo(file).absolutePath();
            printLine(QStringLiteral("dodano: %1 – „%2”, numer seryjny %3, programy: %4")
                          .arg(file, name, disc.serial)
                          .arg(disc.programs.size()));
            break;
        case ImageAddResult::Outcome::Known:
            ++known;
            printLine(QStringLiteral("już w katalogu: %1 – jako „%2”").arg(file, result.reason));
            break;
        case ImageAddResult::Outcome::Failed:
            ++failed;
            printLine(QStringLiteral("nie dodano: %1 – %2").arg(file, result.reason));
            break;
        }
    }
    if (terminal && !images.isEmpty())
        drawProgress(images.size(), images.size());
    // "Instaluj program" looks for a disc's image where discs were added from, by either way.
    if (!addedFrom.isEmpty())
        rememberImageFolders(addedFrom);
    print(stdout,
        QStringLiteral("Katalog „%1”: dodano płyt: %2, już w katalogu: %3, nie dodano: %4.\n")
            .arg(alias)
            .arg(added)
            .arg(known)
            .arg(failed));
    return failed == 0 ? exitDone : exitNotAll;
}

// Qt's notes about the session it runs in (no runtime folder, no display) are no concern of a
// user adding discs; what fails reaches the user through the tool's own lines.
void quietQtNotes(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (type == QtCriticalMsg || type == QtFatalMsg)
        std::fputs(qPrintable(qFormatLogMessage(type, context, message) + u'\n'), stderr);
}

} // namespace

int main(int argc, char* argv[])
{
    // The catalogue's holder is a window never shown; the tool needs no display for it.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qInstallMessageHandler(quietQtNotes);
    QApplication application(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("ztr_search-import"));
    QCommandLineParser parser;
    const QCommandLineOption helpOption({ QStringLiteral("h"), QStringLiteral("help") }, QString());
    const QCommandLineOption aliasOption({ QStringLiteral("a"), QStringLiteral("alias") }, QString(),
        QStringLiteral("alias"), QStringLiteral("Zintra Search"));
    parser.addOption(helpOption);
    parser.addOption(aliasOption);
    // Qt's own messages are English; the tool says what went wrong itself.
    if (!parser.parse(QCoreApplication::arguments())) {
        const QStringList unknown = parser.unknownOptionNames();
        print(stderr,
            (unknown.isEmpty() ? QStringLiteral("Opcja --alias wymaga wartości.")
                               : QStringLiteral("Nieznana opcja: %1.").arg(unknown.first()))
                + QStringLiteral("\n\n") + usage());
        return exitCommandLine;
    }
    if (parser.isSet(helpOption)) {
        print(stdout, usage());
        return exitDone;
    }
    const QStringList arguments = parser.positionalArguments();
    if (arguments.isEmpty()) {
        print(stderr, usage());
        return exitCommandLine;
    }
    const QString alias = parser.value(aliasOption);

    // The catalogue is made as ztr_search makes it, so that an alias new to the engine, or an empty
    // server database, gets the program's own tables.
    platform::registerDefaultAlias(catalogueDefinition(alias));
    if (arguments.size() == 1 && isOldCatalogue(arguments.first()))
        return takeOverOldCatalogue(arguments.first(), alias);
    for (const QString& argument : arguments)
        if (isOldCatalogue(argument)) {
            print(stderr,
                QStringLiteral("Stary katalog (%1) przenosi się sam, bez obrazów płyt.\n\n").arg(argument) + usage());
            return exitCommandLine;
        }
    return addImages(arguments, alias);
}

/*
 * Tests the desktop-entry layer: splitting an Exec line into arguments, expanding an entry's field
 * codes into a command for one file, reading the [Desktop Entry] group, deciding whether an entry
 * can start, wrapping terminal programs, and picking the default application for a MIME type. The
 * _data slots supply named rows that QFETCH reads in the matching slot. The terminal test swaps
 * PATH for a temporary folder of stub programs and restores it afterwards. The default-application
 * tests write desktop files and mimeapps.list files into a temporary tree and pass its folders to
 * DesktopApplications through XdgFolders.
 */
#include "platform/desktop/DefaultApplications.h"
#include "platform/desktop/DesktopEntry.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QTemporaryDir>
#include <QTest>

using platform::DesktopEntry;

namespace {

// Fixed icon, name and file name give the %i, %c and %k codes known results: "viewer",
// "Przeglądarka" and "/apps/viewer.desktop".
DesktopEntry entryWithExec(const QString& exec)
{
    DesktopEntry entry;
    entry.type = QStringLiteral("Application");
    entry.name = QStringLiteral("Przeglądarka");
    entry.icon = QStringLiteral("viewer");
    entry.fileName = QStringLiteral("/apps/viewer.desktop");
    entry.exec = exec;
    return entry;
}

// QString::arg replaces only the numbered markers %1 and %2, so the "%f" field code stays in the
// text. Exec=sh points at a program found on PATH, and extra adds keys such as Hidden=true after
// MimeType.
QString application(const QString& mimeTypes, const QString& extra = {})
{
    return QStringLiteral("[Desktop Entry]\nType=Application\nName=App\nExec=sh %f\nMimeType=%1\n%2")
        .arg(mimeTypes, extra);
}

} // namespace

class TestDesktopHandlers : public QObject {
    Q_OBJECT
private slots:
    void splitExec_data()
    {
        QTest::addColumn<QString>("exec");
        QTest::addColumn<QStringList>("arguments");
        // Runs of blanks or tabs give no empty arguments between them.
        QTest::newRow("blanks and tabs separate") << "run  a\tb" << QStringList { "run", "a", "b" };
        QTest::newRow("double quotes keep blanks and take escapes")
            << "\"/opt/my app/run\" \"say \\\"hi\\\" \\$HOME \\\\ \\`x\\`\""
            << QStringList { "/opt/my app/run", "say \"hi\" $HOME \\ `x`" };
        // Inside single quotes everything is literal, including the double quotes and $1.
        QTest::newRow("single quotes as a shell reads them")
            << "sh -c 'echo \"$1\"' x" << QStringList { "sh", "-c", "echo \"$1\"", "x" };
        // Quoted and unquoted text that touch join into one argument: --name="a b"c gives
        // "--name=a bc".
        QTest::newRow("quotes inside one argument") << "--name=\"a b\"c" << QStringList { "--name=a bc" };
        // A pair of empty quotes still yields an argument, unlike trailing blanks.
        QTest::newRow("empty quoted argument") << "run \"\"" << QStringList { "run", "" };
    }
    void splitExec()
    {
        QFETCH(QString, exec);
        QFETCH(QStringList, arguments);
        // An empty optional means the line could not be split; each row here must split.
        const std::optional<QStringList> split = platform::splitExec(exec);
        QVERIFY(split);
        QCOMPARE(*split, arguments);
    }

    void openQuoteIsMalformed()
    {
        // An unclosed quote of either kind makes the whole line malformed rather than running to
        // the end.
        QVERIFY(!platform::splitExec(QStringLiteral("run \"a b")));
        QVERIFY(!platform::splitExec(QStringLiteral("run 'a b")));
        // commandForFile gives no command when its Exec line cannot be split.
        QVERIFY(!platform::commandForFile(entryWithExec(QStringLiteral("\"run %f")), QStringLiteral("/f")));
        // Nothing left to run: the file itself must not become the program.
        QVERIFY(!platform::commandForFile(entryWithExec(QStringLiteral("%d %m")), QStringLiteral("/f")));
    }

    void commandForFile_data()
    {
        QTest::addColumn<QString>("exec");
        QTest::addColumn<QStringList>("parameters");
        QTest::addColumn<QStringList>("command");
        // The space and the non-ASCII letter show whether a code passes the raw path or a URL.
        const QString file = QStringLiteral("/mnt/płyta 5/SETUP.EXE");
        QTest::newRow("file code") << "wine start /unix %f" << QStringList {}
                                   << QStringList { "wine", "start", "/unix", file };
        // %U turns the path into a file URL, percent-encoding the UTF-8 bytes: "ł" becomes %C5%82
        // and the space %20.
        QTest::newRow("url code") << "viewer %U" << QStringList {}
                                  << QStringList { "viewer", "file:///mnt/p%C5%82yta%205/SETUP.EXE" };
        QTest::newRow("no file code: the file goes last")
            << "viewer --new" << QStringList {} << QStringList { "viewer", "--new", file };
        // Only the first file code receives the file; the later %F expands to nothing.
        QTest::newRow("the file is given once") << "tool %f %F" << QStringList {} << QStringList { "tool", file };
        // %i becomes two arguments, "--icon" and the icon; %c and %f are expanded inside a larger
        // argument; %k is the entry's file; %% is one percent sign; %d and %m vanish without
        // leaving an empty argument.
        QTest::newRow("icon, name, entry file, percent; deprecated codes dropped")
            << "app %i --name=%c %k 100%% %d %m --open=%f" << QStringList {}
            << QStringList { "app", "--icon", "viewer", "--name=Przeglądarka", "/apps/viewer.desktop", "100%",
                   "--open=" + file };
        // Parameters are appended as given, never split at the space, however long.
        QTest::newRow("parameters after the file, whole")
            << "wine %f" << QStringList { "/S", QString(120, u'x') + " y" }
            << QStringList { "wine", file, "/S", QString(120, u'x') + " y" };
    }
    void commandForFile()
    {
        QFETCH(QString, exec);
        QFETCH(QStringList, parameters);
        QFETCH(QStringList, command);
        const std::optional<QStringList> built
            = platform::commandForFile(entryWithExec(exec), QStringLiteral("/mnt/płyta 5/SETUP.EXE"), parameters);
        QVERIFY(built);
        QCOMPARE(*built, command);
    }

    // Spaces around "=" are dropped, Name[pl] does not replace Name, and the later [Desktop Action
    // other] group does not override Exec.
    void desktopEntryIsReadFromItsGroup()
    {
        const std::optional<DesktopEntry> entry
            = platform::parseDesktopEntry(QStringLiteral("# comment\n"
                                                         "[Desktop Entry]\n"
                                                         "Type = Application\n"
                                                         "Name=Instalator\n"
                                                         "Name[pl]=Instalator PL\n"
                                                         "Exec=run\\s\"a\\\\\\\\b\" %f\n"
                                                         "MimeType=application/x-one;application/x-a\\;b;\n"
                                                         "[Desktop Action other]\n"
                                                         "Exec=other %f\n"));
        QVERIFY(entry);
        QCOMPARE(entry->name, QStringLiteral("Instalator"));
        QCOMPARE(entry->exec, QStringLiteral("run \"a\\\\b\" %f"));
        // The splitter then halves the backslashes again inside the double quotes, leaving a\b.
        QCOMPARE(platform::splitExec(entry->exec).value_or(QStringList()), (QStringList { "run", "a\\b", "%f" }));
        // An escaped \; stays inside one type, and the trailing ; adds no empty type.
        QCOMPARE(entry->mimeTypes, (QStringList { "application/x-one", "application/x-a;b" }));
        QVERIFY(entry->isStartable());
        // Text without a [Desktop Entry] group is not an entry.
        QVERIFY(!platform::parseDesktopEntry(QStringLiteral("[Other]\nExec=x\n")));
    }

    void startable_data()
    {
        QTest::addColumn<QString>("keys");
        QTest::addColumn<bool>("startable");
        // These rows rely on sh being on PATH; TryExec is looked up on PATH too.
        QTest::newRow("application") << "Type=Application\nExec=sh %f" << true;
        QTest::newRow("hidden") << "Type=Application\nExec=sh %f\nHidden=true" << false;
        QTest::newRow("link") << "Type=Link\nExec=sh %f" << false;
        QTest::newRow("no exec") << "Type=Application" << false;
        QTest::newRow("try exec found") << "Type=Application\nExec=sh %f\nTryExec=sh" << true;
        QTest::newRow("try exec missing") << "Type=Application\nExec=sh %f\nTryExec=no-such-program-here" << false;
    }
    void startable()
    {
        QFETCH(QString, keys);
        QFETCH(bool, startable);
        const std::optional<DesktopEntry> entry
            = platform::parseDesktopEntry(QStringLiteral("[Desktop Entry]\n") + keys + u'\n');
        QVERIFY(entry);
        QCOMPARE(entry->isStartable(), startable);
    }

    // An application that needs a terminal is run by the desktop's terminal. With no terminal to
    // be found it is no handler at all, and a terminal is not started over a program that is not
    // there: either way it would close again at once, unseen.
    void terminalApplicationRunsInATerminal_data()
    {
        // Each name is created as an executable stub in a temporary folder that becomes the only
        // PATH entry.
        QTest::addColumn<QStringList>("installed");
        QTest::addColumn<QStringList>("command");
        const QStringList vim { "vim", "/d/START.BAT" };
        QTest::newRow("no terminal") << QStringList { "vim" } << QStringList {};
        QTest::newRow("Debian's terminal")
            << QStringList { "vim", "x-terminal-emulator" } << QStringList { "x-terminal-emulator", "-e" } + vim;
        QTest::newRow("the freedesktop launcher")
            << QStringList { "vim", "xdg-terminal-exec" } << QStringList { "xdg-terminal-exec" } + vim;
        // When both are present, xdg-terminal-exec wins, and it takes the command with no -e.
        QTest::newRow("both: the launcher first") << QStringList { "vim", "x-terminal-emulator", "xdg-terminal-exec" }
                                                  << QStringList { "xdg-terminal-exec" } + vim;
        // A terminal alone is not enough: with vim absent no command is built.
        QTest::newRow("the program is missing") << QStringList { "x-terminal-emulator" } << QStringList {};
    }
    void terminalApplicationRunsInATerminal()
    {
        QFETCH(QStringList, installed);
        QFETCH(QStringList, command);
        QTemporaryDir bin;
        for (const QString& program : installed) {
            QFile file(bin.filePath(program));
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("#!/bin/sh\n");
            file.close();
            // Without the owner's execute bit a PATH search would not treat the stub as a program.
            QVERIFY(file.setPermissions(file.permissions() | QFileDevice::ExeOwner));
        }
        const std::optional<DesktopEntry> entry = platform::parseDesktopEntry(
            QStringLiteral("[Desktop Entry]\nType=Application\nExec=vim %f\nTerminal=true\n"));
        QVERIFY(entry);
        const QByteArray path = qgetenv("PATH");
        // No check fails between setting PATH and restoring it, so later tests always see the old
        // PATH.
        qputenv("PATH", bin.path().toLocal8Bit());
        const bool startable = entry->isStartable();
        const std::optional<QStringList> built = platform::commandForFile(*entry, QStringLiteral("/d/START.BAT"));
        qputenv("PATH", path);

        QCOMPARE(built.value_or(QStringList()), command);
        // startable is compared only in rows where vim exists.
        if (installed.contains(QStringLiteral("vim")))
            QCOMPARE(startable, !command.isEmpty());
    }

    // Two config folders and two data folders, most preferred first, as XDG_*_HOME and XDG_*_DIRS
    // give them. Files are "folder/path" = content.
    void defaultApplication_data()
    {
        // Keys are paths below the temporary folder and values the files' text; an empty expected
        // id means no handler.
        QTest::addColumn<QVariantMap>("files");
        QTest::addColumn<QStringList>("desktops");
        QTest::addColumn<QString>("expected");
        const QString a = application(QStringLiteral("x/t;"));
        const QVariantMap two { { "data1/applications/a.desktop", a }, { "data2/applications/b.desktop", a } };
        // Adds the two base applications unless the row already gives a file of the same path,
        // whose content then replaces the base one.
        const auto with = [&](QVariantMap more) {
            for (auto it = two.cbegin(); it != two.cend(); ++it)
                if (!more.contains(it.key()))
                    more.insert(it.key(), it.value());
            return more;
        };
        QTest::newRow("none registered") << QVariantMap {} << QStringList {} << "";
        // a.desktop and b.desktop both list x/t, and data1 comes first.
        QTest::newRow("entries of the preferred data folder first") << two << QStringList {} << "a.desktop";
        // a.desktop now handles another type and b.desktop is empty, so only kde/c.desktop
        // remains, with its subfolder joined to the id by a dash.
        QTest::newRow("entry in a subfolder has a dashed id")
            << with({ { "data1/applications/a.desktop", application("x/other") },
                   { "data2/applications/kde/c.desktop", a }, { "data2/applications/b.desktop", "" } })
            << QStringList {} << "kde-c.desktop";
        // A default named in a list outranks the order of the data folders.
        QTest::newRow("default of a data folder's list")
            << with({ { "data2/applications/mimeapps.list", "[Default Applications]\nx/t=b.desktop\n" } })
            << QStringList {} << "b.desktop";
        // config2 is read before data2; gone.desktop has no entry, so the next name in the same
        // line is taken. The key X/T matches x/t.
        QTest::newRow("config list before data list; a missing default gives way")
            << with({ { "data2/applications/mimeapps.list", "[Default Applications]\nx/t=a.desktop\n" },
                   { "config2/mimeapps.list", "[Default Applications]\nX/T=gone.desktop;b.desktop;\n" } })
            << QStringList {} << "b.desktop";
        // With "xfce" among the desktop names, xfce-mimeapps.list is read before mimeapps.list in
        // the same folder.
        QTest::newRow("desktop's own list first")
            << with({ { "config1/mimeapps.list", "[Default Applications]\nx/t=a.desktop\n" },
                   { "config1/xfce-mimeapps.list", "[Default Applications]\nx/t=b.desktop\n" } })
            << QStringList { "xfce" } << "b.desktop";
        QTest::newRow("other desktop's list not read")
            << with({ { "config1/mimeapps.list", "[Default Applications]\nx/t=a.desktop\n" },
                   { "config1/gnome-mimeapps.list", "[Default Applications]\nx/t=b.desktop\n" } })
            << QStringList { "xfce" } << "a.desktop";
        // Removing a.desktop leaves b.desktop as the only handler.
        QTest::newRow("removed association")
            << with({ { "config1/mimeapps.list", "[Removed Associations]\nx/t=a.desktop\n" } }) << QStringList {}
            << "b.desktop";
        // c.desktop does not list x/t itself, yet the added association puts it ahead of a and b.
        QTest::newRow("added association before the entries' own types")
            << with({ { "data2/applications/c.desktop", application("x/other") },
                   { "config2/mimeapps.list", "[Added Associations]\nx/t=c.desktop\n" } })
            << QStringList {} << "c.desktop";
        // config1 outranks config2, so its addition survives config2's removal.
        QTest::newRow("added above a removal stands")
            << with({ { "config1/mimeapps.list", "[Added Associations]\nx/t=b.desktop\n" },
                   { "config2/mimeapps.list", "[Removed Associations]\nx/t=b.desktop\n" } })
            << QStringList {} << "b.desktop";
        // The hidden b.desktop in data1 masks the one in data2, and a.desktop handles another
        // type, so nothing is left.
        QTest::newRow("hidden entry hides the one below and is no handler")
            << with({ { "data1/applications/b.desktop", application("x/t", "Hidden=true") },
                   { "data1/applications/a.desktop", application("x/other") } })
            << QStringList {} << "";
        // d.desktop lists only the second type asked for, so later names in the list are searched
        // too.
        QTest::newRow("alias name") << QVariantMap { { "data2/applications/d.desktop", application("x/old-name") } }
                                    << QStringList {} << "d.desktop";
    }
    void defaultApplication()
    {
        QFETCH(QVariantMap, files);
        QFETCH(QStringList, desktops);
        QFETCH(QString, expected);
        QTemporaryDir dir;
        for (auto it = files.cbegin(); it != files.cend(); ++it) {
            QFile file(dir.filePath(it.key()));
            // Creates parent folders such as data2/applications/kde before the file is opened.
            QVERIFY(QDir().mkpath(QFileInfo(file).path()));
            QVERIFY(file.open(QIODevice::WriteOnly));
            // The QFile closes at the end of each iteration, so every file is complete before it
            // is read.
            file.write(it.value().toString().toUtf8());
        }
        // Each list is most preferred first, as in the rows above.
        platform::XdgFolders folders;
        folders.config = QStringList { dir.filePath("config1"), dir.filePath("config2") };
        folders.data = QStringList { dir.filePath("data1"), dir.filePath("data2") };
        folders.desktopNames = desktops;
        const std::optional<DesktopEntry> found
            = platform::DesktopApplications(folders).defaultForType({ "x/t", "x/old-name" });
        QCOMPARE(found ? found->id : QString(), expected);
    }

    // The types a file is a kind of, from the system's MIME database.
    void parentTypesButNotAnyBytes()
    {
        QTemporaryDir dir;
        QVERIFY(QDir().mkpath(dir.filePath("data/applications")));
        const auto install = [&](const QString& id, const QString& types) {
            QFile file(dir.filePath("data/applications/" + id));
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(application(types).toUtf8());
        };
        install(QStringLiteral("bytes.desktop"), QStringLiteral("application/octet-stream"));
        install(QStringLiteral("text.desktop"), QStringLiteral("text/plain"));
        platform::XdgFolders folders;
        folders.data = QStringList { dir.filePath("data") };
        const platform::DesktopApplications applications(folders);
        const QMimeDatabase database;
        // The MIME database makes text/x-csrc a subclass of text/plain, so a text/plain handler
        // applies.
        const QMimeType source = database.mimeTypeForName(QStringLiteral("text/x-csrc"));
        QVERIFY2(source.isValid(), "the system's MIME database is missing");
        // Although every type also falls under application/octet-stream, the text/plain handler is
        // the one chosen.
        QCOMPARE(applications.defaultFor(source).value_or(DesktopEntry()).id, QStringLiteral("text.desktop"));
        // The octet-stream handler is not taken for an executable that has no handler of its own.
        QVERIFY(!applications.defaultFor(database.mimeTypeForName(QStringLiteral("application/x-ms-dos-executable"))));
    }
};

// Runs the tests under QCoreApplication; the moc include is needed because the Q_OBJECT class is
// declared in this file.
QTEST_GUILESS_MAIN(TestDesktopHandlers)
#include "tst_desktop_handlers.moc"

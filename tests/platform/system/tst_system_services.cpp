/*
 * Checks the system helpers: one-level directory creation, testing and removal, and time-of-day
 * text with seconds but no zone. It also checks that a fixed moment set with setFixedDateTime
 * drives the date and time texts until cleared with nullopt. Finally it checks the log-off calls
 * sent to the desktop sessions.
 */
#include "platform/system/Clock.h"
#include "platform/system/Directories.h"
#include "platform/system/Session.h"

#include <QDBusArgument>
#include <QDir>
#include <QFile>
#include <QLocale>
#include <QTemporaryDir>
#include <QTest>

class TestSystemServices : public QObject {
    Q_OBJECT
private slots:
    void directoriesAreCreatedTestedAndRemovedOneLevelAtATime()
    {
        QTemporaryDir root;
        QVERIFY(root.isValid());
        const QString folder = root.filePath(QStringLiteral("gry"));
        const QString nested = root.filePath(QStringLiteral("brak/asteroid"));

        QVERIFY(!platform::directoryExists(folder));
        QVERIFY(platform::createDirectory(folder));
        QVERIFY(platform::directoryExists(folder));
        // Creating a directory that already exists reports false.
        QVERIFY(!platform::createDirectory(folder)); // already there

        // No parents are made on the way.
        QVERIFY(!platform::createDirectory(nested));
        // The failed nested call left no partial parent behind.
        QVERIFY(!platform::directoryExists(root.filePath(QStringLiteral("brak"))));

        QFile file(QDir(folder).filePath(QStringLiteral("plik.txt")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        QVERIFY(!platform::removeDirectory(folder)); // not empty
        QVERIFY(platform::directoryExists(folder));
        // directoryExists is false for a regular file.
        QVERIFY(!platform::directoryExists(file.fileName())); // a file is no directory
        QVERIFY(file.remove());
        QVERIFY(platform::removeDirectory(folder));
        QVERIFY(!platform::directoryExists(folder));
    }

    // An empty path must not stand for the working directory: it would exist, and could be removed.
    void emptyPathIsNoDirectory()
    {
        QTemporaryDir root;
        const QString previous = QDir::currentPath();
        // The working directory is switched to an empty temporary directory. If an empty path were
        // taken as the working directory, it would both exist and be removable.
        QDir::setCurrent(root.path());
        QVERIFY(!platform::directoryExists(QString()));
        QVERIFY(!platform::removeDirectory(QString()));
        QVERIFY(!platform::createDirectory(QString()));
        // The old working directory is restored before the temporary directory is destroyed. The
        // next line confirms the directory survived the calls above.
        QDir::setCurrent(previous);
        QVERIFY(QFileInfo(root.path()).isDir());
    }

    void timeOfDayHasSecondsAndNoTimeZone()
    {
        // The minutes and seconds differ (04 and 05), so each must appear on its own in the text.
        const QTime time(13, 4, 5);
        const QString text = platform::longTimeText(time);
        QVERIFY2(text.contains(QStringLiteral("05")), qPrintable(text));
        QVERIFY2(text.contains(QStringLiteral("04")), qPrintable(text));
        const QString zone = QDateTime::currentDateTime().timeZoneAbbreviation();
        // If the system has no zone abbreviation, the zone check is skipped.
        QVERIFY2(zone.isEmpty() || !text.contains(zone), qPrintable(text));
    }

    void fixedMomentDrivesTheTexts()
    {
        // The moment lies in the past, so once it is cleared the real clock cannot equal it.
        const QDateTime moment(QDate(2024, 12, 24), QTime(8, 30, 15));
        platform::setFixedDateTime(moment);
        // The date text is the system locale's short format of the fixed date, and the time text
        // is longTimeText of the fixed time.
        QCOMPARE(platform::todayText(), QLocale::system().toString(moment.date(), QLocale::ShortFormat));
        QCOMPARE(platform::timeOfDayText(), platform::longTimeText(moment.time()));
        platform::setFixedDateTime(std::nullopt);
        QVERIFY(platform::currentDateTime() != moment);
    }

    // The request must never force the log-off: running programs may still refuse it.
    void logOffCallsAreUnforced()
    {
        // The order of the calls matters: the checks below read the GNOME, KDE and Xfce calls by
        // index.
        const QList<platform::LogOffCall> calls = platform::unforcedLogOffCalls();
        QVERIFY(!calls.isEmpty());
        for (const platform::LogOffCall& call : calls)
            QCOMPARE(call.message.service(), call.service);

        const QDBusMessage gnome = calls.at(0).message;
        QCOMPARE(gnome.member(), QStringLiteral("Logout"));
        QCOMPARE(gnome.arguments().value(0).toUInt(), 1u); // 2 would ignore inhibitors

        const QDBusMessage kde = calls.at(1).message;
        QCOMPARE(kde.arguments().value(0).toInt(), 0); // no confirmation
        QCOMPARE(kde.arguments().value(1).toInt(), 0); // log off, not halt or reboot

        const QDBusMessage xfce = calls.at(2).message;
        QCOMPARE(xfce.arguments().value(1).toBool(), true); // programs may save and refuse
    }
};

QTEST_MAIN(TestSystemServices)
#include "tst_system_services.moc"

/*
 * Tests the platform text-file functions end to end on real temporary files. decodeText turns
 * UTF-8 (with or without a byte-order mark) or Windows-1250 bytes into text with every line break
 * made "\n". writeTextFile writes UTF-8 and replaces a file as a whole, keeping the old file when
 * a write fails part way. readTextFile and readWholeFile refuse folders, devices, pipes and files
 * over their bound, throwing a FileOpenError whose message names the file and gives the reason.
 * readFileStart takes at most a prefix of a file.
 */
#include "platform/Errors.h"
#include "platform/files/FileReading.h"
#include "platform/files/TextFile.h"
#include "support/FileSizeLimit.h"
#include "support/PipeWithoutWriter.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

class TestTextFile : public QObject {
    Q_OBJECT
private slots:
    // Each row pairs raw bytes with the text decodeText must give; the Polish sample uses every
    // Polish diacritic, so a wrongly chosen code page shows in the comparison.
    void decode_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("text");
        const QString polish = QStringLiteral("Zażółć gęślą jaźń ĄĆĘŁŃÓŚŹŻ");
        QTest::newRow("empty") << QByteArray() << QString();
        QTest::newRow("ascii") << QByteArray("np 100") << QStringLiteral("np 100");
        QTest::newRow("utf-8") << polish.toUtf8() << polish;
        // The three-byte UTF-8 byte-order mark is dropped, not kept as a leading character.
        QTest::newRow("utf-8 with byte-order mark") << QByteArray("\xEF\xBB\xBF") + polish.toUtf8() << polish;
        // The same sentence as Windows-1250 bytes, which decodeText must take in that code page
        // since they give the Polish text back.
        QTest::newRow("windows-1250") << QByteArray(
            "Za\xBF\xF3\xB3\xE6 g\xEA\x9C\x6C\xB9 ja\x9F\xF1 \xA5\xC6\xCA\xA3\xD1\xD3\x8C\x8F\xAF")
                                      << polish;
        // A single byte that UTF-8 would need a continuation for.
        QTest::newRow("windows-1250 at the very end") << QByteArray("ko\xB3") << QStringLiteral("koł");
        QTest::newRow("crlf") << QByteArray("a\r\nb\r\n") << QStringLiteral("a\nb\n");
        QTest::newRow("lone cr") << QByteArray("a\rb") << QStringLiteral("a\nb");
        // Traced: "\r" gives "\n", then "\r\n" gives one "\n", then "\n" stays, "\r" gives "\n",
        // then "a" and a final "\r" gives "\n"; that is four breaks, "a" and one more.
        QTest::newRow("mixed breaks") << QByteArray("\r\r\n\n\ra\r") << QStringLiteral("\n\n\n\na\n");
        // The code-page choice and the line-break normalising both apply to the same input.
        QTest::newRow("windows-1250 with crlf") << QByteArray("\xA3\xF3\x64\x9F\r\n") << QStringLiteral("Łódź\n");
    }
    void decode()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, text);
        QCOMPARE(platform::decodeText(bytes), text);
    }

    void writeThenRead()
    {
        QTemporaryDir dir;
        const QString fileName = dir.filePath(QStringLiteral("tekst.txt"));
        // The sample mixes Polish letters, an empty line and ASCII, so the raw byte check below
        // catches any change of encoding or of line breaks.
        const QString text = QStringLiteral("Żółw idzie\n\nnp 100\n");
        platform::writeTextFile(fileName, text);

        QFile file(fileName);
        QVERIFY(file.open(QIODevice::ReadOnly));
        // On disc the text is plain UTF-8 with "\n" breaks and no byte-order mark added.
        QCOMPARE(file.readAll(), text.toUtf8());
        file.close();
        QCOMPARE(platform::readTextFile(fileName), text);

        // A second write replaces the content as a whole.
        platform::writeTextFile(fileName, QStringLiteral("x"));
        QCOMPARE(platform::readTextFile(fileName), QStringLiteral("x"));
    }

    void writeThatFailsHalfWayKeepsTheOldFile()
    {
        QTemporaryDir dir;
        const QString fileName = dir.filePath(QStringLiteral("tekst.txt"));
        platform::writeTextFile(fileName, QStringLiteral("stary"));
        try {
            // While fullDisc lives, writes past 100 bytes fail, as the expected "File too large"
            // reason shows; "nowy tekst " repeated 100 times is 1100 bytes.
            const testing::FileSizeLimit fullDisc(100);
            platform::writeTextFile(fileName, QStringLiteral("nowy tekst ").repeated(100));
            QFAIL("no error raised");
        } catch (const platform::FileCreateError& error) {
            QCOMPARE(error.message(), QStringLiteral("Cannot create file \"%1\". File too large").arg(fileName));
        }
        // The failed write leaves the earlier content whole, not cut short.
        QCOMPARE(platform::readTextFile(fileName), QStringLiteral("stary"));
        // Nor does it leave a second, partly written file beside the target.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList { QStringLiteral("tekst.txt") });
    }

    void failures_data()
    {
        QTest::addColumn<bool>("writing");
        QTest::addColumn<QString>("prefix");
        QTest::newRow("read a missing file") << false << QStringLiteral("Cannot open file");
        QTest::newRow("write into a missing folder") << true << QStringLiteral("Cannot create file");
    }
    void failures()
    {
        QFETCH(bool, writing);
        QFETCH(QString, prefix);
        QTemporaryDir dir;
        // The folder "brak" is never made, so both the read and the write meet a missing parent
        // folder.
        const QString fileName = dir.filePath(QStringLiteral("brak/tekst.txt"));
        try {
            if (writing)
                platform::writeTextFile(fileName, QStringLiteral("a"));
            else
                platform::readTextFile(fileName);
            QFAIL("no error raised");
        } catch (const platform::Error& error) {
            QVERIFY2(error.message().startsWith(QStringLiteral("%1 \"%2\". ").arg(prefix, fileName)),
                qPrintable(error.message()));
            // The reason the system gave follows the name.
            QVERIFY(error.message().size() > prefix.size() + fileName.size() + 5);
        }
        // Neither failure may create the file.
        QVERIFY(!QFile::exists(fileName));
    }

    // A pipe with no writer would block the reader for ever, /dev/zero never ends, and a huge file
    // would fill the memory: each is refused at once with its reason.
    void readsOnlyRegularFilesOfBoundedSize_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("reason");
        QTest::newRow("pipe without writer") << "pipe"
                                             << "It is not a regular file";
        QTest::newRow("endless device") << "/dev/zero"
                                        << "It is not a regular file";
        QTest::newRow("link to the device") << "link"
                                            << "It is not a regular file";
        QTest::newRow("folder") << "folder"
                                << "Is a directory";
        QTest::newRow("one byte over the bound") << "large"
                                                 << "It is larger than 64 MiB";
    }
    void readsOnlyRegularFilesOfBoundedSize()
    {
        QFETCH(QString, kind);
        QFETCH(QString, reason);
        QTemporaryDir dir;
        QString fileName = dir.filePath(QStringLiteral("plik.txt"));
        // Only the pipe row places the pipe at the file name; other rows give the helper a path
        // the test never reads.
        testing::PipeWithoutWriter pipe(kind == u"pipe" ? fileName : dir.filePath(QStringLiteral("unused")));
        if (kind == u"pipe") {
            QVERIFY(pipe.created());
        } else if (kind == u"link") {
            QVERIFY(QFile::link(QStringLiteral("/dev/zero"), fileName));
        } else if (kind == u"folder") {
            QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("plik.txt")));
        } else if (kind == u"large") {
            QFile file(fileName);
            QVERIFY(file.open(QIODevice::WriteOnly));
            QVERIFY(file.resize(platform::largestTextFile + 1)); // sparse: no disc space taken
        } else {
            // For the device row the kind itself is the path read.
            fileName = kind;
        }
        try {
            platform::readTextFile(fileName);
            QFAIL("no error raised");
        } catch (const platform::FileOpenError& error) {
            QCOMPARE(error.message(), QStringLiteral("Cannot open file \"%1\". %2").arg(fileName, reason));
        }
        QVERIFY(!pipe.readerWasStuck());
    }

    void boundedReadsTakeUpToTheBound()
    {
        QTemporaryDir dir;
        const QString fileName = dir.filePath(QStringLiteral("dziesiec"));
        QFile file(fileName);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("0123456789");
        file.close();
        // A bound equal to the file's size is accepted; one byte less throws.
        QCOMPARE(platform::readWholeFile(fileName, 10), QByteArray("0123456789"));
        QVERIFY_THROWS_EXCEPTION(platform::FileOpenError, platform::readWholeFile(fileName, 9));
        QCOMPARE(platform::readFileStart(fileName, 4), QByteArray("0123"));
        // A bound past the end gives the whole file, with no error.
        QCOMPARE(platform::readFileStart(fileName, 40), QByteArray("0123456789"));
        // Files of /proc say they are empty, and are read all the same.
        QVERIFY(platform::readWholeFile(QStringLiteral("/proc/self/mountinfo"), 1 << 20).contains(" / "));
    }
};

QTEST_GUILESS_MAIN(TestTextFile)
#include "tst_text_file.moc"

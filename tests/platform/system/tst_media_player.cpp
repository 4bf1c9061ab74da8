/*
 * Checks that platform::MediaPlayer hands a file to the recording output only when its contents
 * match the chosen device type, and that it rejects a bad file inside open() with a MediaError and
 * a fixed message. Each test goes through the same call order: setDeviceType, then setFileName,
 * then open, then play. The file kinds covered are missing names, files of the wrong kind,
 * directories, pipes, devices and unreadable files. Test files are written into the one temporary
 * directory dir_, which lives as long as the test object.
 */
#include "platform/Errors.h"
#include "platform/system/MediaPlayer.h"
#include "support/PipeWithoutWriter.h"
#include "support/RecordingServices.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using platform::MediaDeviceType;
Q_DECLARE_METATYPE(platform::MediaDeviceType)

class TestMediaPlayer : public QObject {
    Q_OBJECT

    QString writeFile(const QString& name, const QByteArray& bytes)
    {
        // Any failure to create or fully write the file stops the whole run with qFatal. A short
        // write counts as a failure too, because later checks read the exact bytes.
        const QString path = dir_.filePath(name);
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
            qFatal("cannot write %s", qPrintable(path));
        return path;
    }
    // Builds a RIFF header with the given four-character form, padded by 32 zero bytes. Only the
    // form differs between a sound file and a video file.
    static QByteArray riff(const char* form) { return QByteArray("RIFF\x24\0\0\0", 8) + form + QByteArray(32, '\0'); }

    // Shared by every test and data row. Reusing a name, as "good" is in both rows, overwrites the
    // file, because a QFile opened WriteOnly is truncated.
    QTemporaryDir dir_;

private slots:
    void filesOfTheRightKindArePlayed_data()
    {
        QTest::addColumn<MediaDeviceType>("type");
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("video") << MediaDeviceType::AviVideo << riff("AVI ");
        QTest::newRow("sound") << MediaDeviceType::WaveAudio << riff("WAVE");
    }
    void filesOfTheRightKindArePlayed()
    {
        QFETCH(MediaDeviceType, type);
        QFETCH(QByteArray, bytes);
        // The output is never passed to the player, yet it records the player's plays. It is
        // therefore made before the player and outlives the open and play calls.
        testing::RecordingMediaOutput output;
        platform::MediaPlayer player;
        player.setDeviceType(type);
        player.setFileName(writeFile(QStringLiteral("good"), bytes));
        player.open();
        player.play();
        // Exactly one play is recorded, and it carries the device type that was set and the name
        // the player reports.
        QCOMPARE(output.played.size(), 1);
        QCOMPARE(output.played[0].type, type);
        QCOMPARE(output.played[0].fileName, player.fileName());
    }

    // Each of these must fail in open() itself, before anything is handed to the output.
    void unplayableFilesFailAtOnce_data()
    {
        QTest::addColumn<MediaDeviceType>("type");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("bytes"); // empty: the file is not created
        QTest::addColumn<QString>("message");
        const QString missing
            = QStringLiteral("The specified file cannot be found. Make sure the path and filename are correct");
        QTest::newRow("missing") << MediaDeviceType::AviVideo << "none.avi" << QByteArray() << missing;
        QTest::newRow("empty name") << MediaDeviceType::WaveAudio << "" << QByteArray() << missing;
        QTest::newRow("sound as video") << MediaDeviceType::AviVideo << "s.avi" << riff("WAVE")
                                        << "The file cannot be played as video: it is not an AVI file or it is damaged";
        QTest::newRow("video as sound") << MediaDeviceType::WaveAudio << "v.wav" << riff("AVI ")
                                        << "The file cannot be played as sound: it is not a wave file or it is damaged";
        QTest::newRow("text") << MediaDeviceType::WaveAudio << "t.wav" << QByteArray("hello")
                              << "The file cannot be played as sound: it is not a wave file or it is damaged";
    }
    void unplayableFilesFailAtOnce()
    {
        QFETCH(MediaDeviceType, type);
        QFETCH(QString, name);
        QFETCH(QByteArray, bytes);
        QFETCH(QString, message);
        testing::RecordingMediaOutput output;
        platform::MediaPlayer player;
        player.setDeviceType(type);
        // Empty bytes mean no file is written. The empty-name row passes a truly empty QString
        // rather than a path inside dir_. For example, "missing" gives dir_/none.avi, which never
        // exists.
        player.setFileName(
            bytes.isEmpty() ? (name.isEmpty() ? QString() : dir_.filePath(name)) : writeFile(name, bytes));
        try {
            player.open();
            QFAIL("no error raised");
        } catch (const platform::MediaError& error) {
            // The message is compared in full, so any change of wording fails the row.
            QCOMPARE(error.message(), message);
        }
        // A failed open leaves the player closed, so a later play throws as well, and nothing
        // reaches the output.
        QVERIFY(!player.isOpen());
        QVERIFY_THROWS_EXCEPTION(platform::MediaError, player.play());
        QVERIFY(output.played.isEmpty());
    }

    void aDirectoryIsNoMediaFile()
    {
        testing::RecordingMediaOutput output;
        platform::MediaPlayer player;
        // No device type is set: the test checks only that a directory is refused, not which
        // message is used.
        player.setFileName(dir_.path());
        QVERIFY_THROWS_EXCEPTION(platform::MediaError, player.open());
    }

    void pipesAndDevicesAreNoMediaFiles_data()
    {
        QTest::addColumn<bool>("pipe");
        QTest::newRow("pipe without writer") << true;
        QTest::newRow("link to /dev/zero") << false;
    }
    void pipesAndDevicesAreNoMediaFiles()
    {
        QFETCH(bool, pipe);
        const QString fileName = dir_.filePath(pipe ? QStringLiteral("pipe.wav") : QStringLiteral("zero.wav"));
        // A PipeWithoutWriter is made in both rows so that the later check can run either way. In
        // the link row it sits at an unused name, which leaves fileName free for the symbolic
        // link.
        const testing::PipeWithoutWriter writerless(pipe ? fileName : dir_.filePath(QStringLiteral("unused")));
        if (!pipe)
            QVERIFY(QFile::link(QStringLiteral("/dev/zero"), fileName));
        testing::RecordingMediaOutput output;
        platform::MediaPlayer player;
        player.setDeviceType(MediaDeviceType::WaveAudio);
        player.setFileName(fileName);
        try {
            player.open();
            QFAIL("no error raised");
        } catch (const platform::MediaError& error) {
            QCOMPARE(error.message(), QStringLiteral("The specified file cannot be played: it is not a regular file"));
        }
        QVERIFY(output.played.isEmpty());
        // The pipe has no writer, so opening it for reading could block. The player must refuse it
        // as not a regular file without getting stuck on it.
        QVERIFY(!writerless.readerWasStuck());
    }

    void unreadableFileFailsAtOnce()
    {
        const QString path = writeFile(QStringLiteral("locked.avi"), riff("AVI "));
        // Only the owner-write permission is left, so an ordinary user cannot read the file.
        QFile::setPermissions(path, QFileDevice::WriteOwner);
        QFile probe(path);
        // If the probe can still read the file, the user ignores permissions and the check below
        // would prove nothing.
        if (probe.open(QIODevice::ReadOnly))
            QSKIP("this user can read any file (root)");
        testing::RecordingMediaOutput output;
        platform::MediaPlayer player;
        player.setFileName(path);
        try {
            player.open();
            QFAIL("no error raised");
        } catch (const platform::MediaError& error) {
            // Only part of the message is checked.
            QVERIFY(error.message().contains(QStringLiteral("cannot be opened")));
        }
    }
};

QTEST_MAIN(TestMediaPlayer)
#include "tst_media_player.moc"

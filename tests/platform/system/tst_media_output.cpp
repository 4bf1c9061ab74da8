// The desktop media output, Qt Multimedia on GStreamer, loaded from its module as a program loads
// it, with files that pass the player's own checks but cannot be decoded.
#include "platform/ErrorReport.h"
#include "platform/Errors.h"
#include "platform/system/MediaPlayer.h"

#include <QApplication>
#include <QAudioDevice>
#include <QDataStream>
#include <QFile>
#include <QLibrary>
#include <QMediaDevices>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>
#include <memory>

using platform::MediaDeviceType;
Q_DECLARE_METATYPE(platform::MediaDeviceType)

class TestMediaOutput : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;
    std::unique_ptr<platform::MediaOutput> output_;

private slots:
    void initTestCase()
    {
        // The module takes these from the program; a test that never called them would not have them.
        platform::runGuarded([] {});
        QLibrary module(QStringLiteral(QT_MEDIA_MODULE));
        using Factory = platform::MediaOutput* (*)();
        const auto create = reinterpret_cast<Factory>(module.resolve("platform_createQtMediaOutput"));
        QVERIFY2(create, qPrintable(module.errorString()));
        output_.reset(create());
        platform::setMediaOutput(output_.get());
    }

    void cleanupTestCase()
    {
        platform::setMediaOutput(nullptr);
        output_.reset();
    }

    // A file whose header says AVI or WAVE and whose rest is empty fails in open() with the
    // player's text, and leaves no video window on the screen. (Whether a whole file plays depends
    // on the machine's sound device; the player's own tests cover what it does with one.)
    void damagedFileFailsInOpen_data()
    {
        QTest::addColumn<MediaDeviceType>("type");
        QTest::addColumn<QByteArray>("bytes");
        const QByteArray nothing(4096, '\0');
        QTest::newRow("damaged video") << MediaDeviceType::AviVideo << QByteArray("RIFF\x00\x10\0\0AVI ", 12) + nothing;
        QTest::newRow("damaged sound") << MediaDeviceType::WaveAudio
                                       << QByteArray("RIFF\x00\x10\0\0WAVE", 12) + nothing;
    }
    void damagedFileFailsInOpen()
    {
        QFETCH(MediaDeviceType, type);
        QFETCH(QByteArray, bytes);
        const QString path = dir_.filePath(QString::fromLatin1(QTest::currentDataTag()));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        file.close();

        platform::MediaPlayer player;
        player.setDeviceType(type);
        player.setFileName(path);
        try {
            player.open();
            QFAIL("a damaged file opened");
        } catch (const platform::MediaError& error) {
            QVERIFY(!error.message().isEmpty());
        }
        QVERIFY(!player.isOpen());
        for (const QWidget* window : QApplication::topLevelWidgets())
            QVERIFY(!window->isVisible());
    }

    // A whole sound file plays only where there is a sound device to hear it on; without one it
    // fails in open() rather than being reported as played.
    void soundNeedsASoundDevice()
    {
        // One second of silence, 8 kHz, 8-bit mono PCM.
        const quint32 samples = 8000;
        QByteArray wave;
        QDataStream out(&wave, QIODevice::WriteOnly);
        out.setByteOrder(QDataStream::LittleEndian);
        out.writeRawData("RIFF", 4);
        out << quint32(36 + samples);
        out.writeRawData("WAVEfmt ", 8);
        // Format size, PCM, mono, sample rate, byte rate, block size, bits per sample.
        out << quint32(16) << quint16(1) << quint16(1) << quint32(8000) << quint32(8000) << quint16(1) << quint16(8);
        out.writeRawData("data", 4);
        out << samples;
        wave.append(QByteArray(samples, char(0x80)));
        const QString path = dir_.filePath(QStringLiteral("silence.wav"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(wave);
        file.close();

        platform::MediaPlayer player;
        player.setDeviceType(MediaDeviceType::WaveAudio);
        player.setFileName(path);
        const bool soundDevice = !QMediaDevices::defaultAudioOutput().isNull();
        try {
            player.open();
            QVERIFY2(soundDevice, "a sound opened with no sound device to play it on");
            player.play();
            player.close();
        } catch (const platform::MediaError& error) {
            QVERIFY2(!soundDevice, qPrintable(error.message()));
            QVERIFY2(error.message().contains(QStringLiteral("no sound output device")), qPrintable(error.message()));
            QVERIFY(!player.isOpen());
        }
    }
};

QTEST_MAIN(TestMediaOutput)
#include "tst_media_output.moc"

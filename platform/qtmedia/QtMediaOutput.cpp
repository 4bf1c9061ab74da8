// The desktop media output on Qt Multimedia, built as a module of its own that the media player
// loads at the first file played. It uses the program's own platform code (error report, errors),
// which the program exports to it.
#include "platform/ErrorReport.h"
#include "platform/Errors.h"
#include "platform/system/MediaPlayer.h"

#include <QAudioDevice>
#include <QAudioOutput>
#include <QEventLoop>
#include <QFileInfo>
#include <QMediaDevices>
#include <QMediaPlayer>
#include <QTimer>
#include <QUrl>
#include <QVideoWidget>

namespace platform {

namespace {

// How long the player may take to find a stream in a file: long enough for a disc to spin up.
constexpr int longestLoadMilliseconds = 10'000;

class QtMediaOutput : public MediaOutput {
public:
    ~QtMediaOutput() override
    {
        if (player_)
            player_->stop();
    }

    void load(MediaDeviceType type, const QString& fileName) override
    {
        ensurePlayer();
        stop();
        // The computer's sound device of the moment: one may have come, or another been chosen,
        // since the last file.
        const QAudioDevice sound = QMediaDevices::defaultAudioOutput();
        audio_->setDevice(sound);
        // A sound with nowhere to go would be reported as played; a video still shows without it.
        if (type == MediaDeviceType::WaveAudio && sound.isNull()) {
            player_->setSource(QUrl());
            throw MediaError(QStringLiteral("The file cannot be played: this computer has no sound output device"));
        }
        if (type == MediaDeviceType::AviVideo) {
            ensureVideoWindow();
            player_->setVideoOutput(videoWindow_.get());
            videoWindow_->setWindowTitle(QFileInfo(fileName).fileName());
        } else {
            player_->setVideoOutput(nullptr);
        }
        // The original player opened a file in the call, so that a damaged one failed there and
        // then. Qt reads it in the background: this waits until the file shows a stream to play,
        // or its decoder fails.
        loadError_.clear();
        QEventLoop waiting;
        QTimer patience;
        patience.setSingleShot(true);
        QObject::connect(&patience, &QTimer::timeout, &waiting, &QEventLoop::quit);
        const auto streamFound = [this] { return player_->hasVideo() || player_->hasAudio(); };
        const auto settle = [&] {
            if (streamFound() || player_->mediaStatus() == QMediaPlayer::InvalidMedia)
                waiting.quit();
        };
        const QMetaObject::Connection connections[] {
            QObject::connect(player_.get(), &QMediaPlayer::hasVideoChanged, &waiting, settle),
            QObject::connect(player_.get(), &QMediaPlayer::hasAudioChanged, &waiting, settle),
            QObject::connect(player_.get(), &QMediaPlayer::mediaStatusChanged, &waiting, settle),
        };
        loading_ = &waiting;
        player_->setSource(QUrl::fromLocalFile(QFileInfo(fileName).absoluteFilePath()));
        if (loadError_.isEmpty() && !streamFound() && player_->mediaStatus() != QMediaPlayer::InvalidMedia) {
            patience.start(longestLoadMilliseconds);
            waiting.exec(QEventLoop::ExcludeUserInputEvents);
        }
        loading_ = nullptr;
        for (const QMetaObject::Connection& connection : connections)
            QObject::disconnect(connection);
        if (loadError_.isEmpty() && player_->mediaStatus() == QMediaPlayer::InvalidMedia)
            loadError_ = player_->errorString();
        // A decoder that neither finds a stream nor fails in all that time will not play the file.
        if (loadError_.isEmpty() && !streamFound())
            loadError_ = QStringLiteral("The file cannot be played: the player finds nothing to play in it");
        if (!loadError_.isEmpty()) {
            const QString error = loadError_;
            player_->setSource(QUrl());
            throw MediaError(error);
        }
    }

    void play(MediaDeviceType type, const QString& fileName) override
    {
        ensurePlayer();
        const QUrl source = QUrl::fromLocalFile(QFileInfo(fileName).absoluteFilePath());
        if (player_->source() != source)
            load(type, fileName);
        errorShown_ = false;
        if (type == MediaDeviceType::AviVideo)
            videoWindow_->show();
        player_->play();
    }

    void stop() override
    {
        if (player_)
            player_->stop();
        if (videoWindow_)
            videoWindow_->hide();
    }

private:
    void ensurePlayer()
    {
        if (player_)
            return;
        player_ = std::make_unique<QMediaPlayer>();
        audio_ = std::make_unique<QAudioOutput>();
        player_->setAudioOutput(audio_.get());
        QObject::connect(player_.get(), &QMediaPlayer::errorOccurred, player_.get(),
            [this](QMediaPlayer::Error, const QString& text) { failed(text); });
    }

    void failed(const QString& text)
    {
        if (loading_) {
            if (loadError_.isEmpty())
                loadError_ = text.isEmpty() ? QStringLiteral("The file cannot be played") : text;
            loading_->quit();
            return;
        }
        // A decoder may still fail later in the file, and then say so once: a stream that breaks
        // reports each of its stages, and the user needs to hear it one time.
        if (errorShown_)
            return;
        errorShown_ = true;
        stop();
        runGuarded([&] { throw MediaError(text); });
    }

    void ensureVideoWindow()
    {
        if (videoWindow_)
            return;
        videoWindow_ = std::make_unique<QVideoWidget>();
        videoWindow_->resize(320, 240);
    }

    std::unique_ptr<QVideoWidget> videoWindow_;
    std::unique_ptr<QAudioOutput> audio_;
    std::unique_ptr<QMediaPlayer> player_;
    QEventLoop* loading_ = nullptr; // while load() waits
    QString loadError_;
    bool errorShown_ = false;
};

} // namespace

} // namespace platform

extern "C" Q_DECL_EXPORT platform::MediaOutput* platform_createQtMediaOutput()
{
    return new platform::QtMediaOutput();
}

/*
 * Checks platform::AnimationControl with the frames from copyFileAnimationFrames: their count,
 * size and transparency, that playback needs both an active control and a visible window, that
 * frames from a factory are made once when first shown, and that the frame number, counted from 1,
 * loops.
 */
#include "platform/controls/AnimationControl.h"
#include "platform/controls/StandardAnimations.h"

#include <QTest>

class TestAnimationControl : public QObject {
    Q_OBJECT
private slots:
    void copyAnimationIsAFileInFlight()
    {
        const QList<QImage> frames = platform::copyFileAnimationFrames();
        QCOMPARE(frames.size(), 26);
        for (const QImage& frame : frames)
            QCOMPARE(frame.size(), QSize(272, 60));
        // Each frame differs from the one before it, so the animation never repeats a frame.
        for (int i = 1; i < frames.size(); ++i)
            QVERIFY2(frames.at(i) != frames.at(i - 1), qPrintable(QString::number(i)));
        QCOMPARE(frames.first().pixelColor(136, 2).alpha(), 0); // the window shows through
    }

    // Playing needs both setActive(true) and a visible window; losing either stops it.
    void playsOnlyWhileActiveAndVisible()
    {
        QWidget window;
        auto* animation = new platform::AnimationControl(&window);
        animation->setFrames(platform::copyFileAnimationFrames(), 70);
        QCOMPARE(animation->size(), QSize(272, 60));
        animation->setActive(true);
        QVERIFY(!animation->playing());
        window.show();
        QVERIFY(animation->playing());
        window.hide();
        QVERIFY(!animation->playing());
        window.show();
        animation->setActive(false);
        QVERIFY(!animation->playing());
        animation->setActive(true);
        // Waits for the frame timer to move playback past the first frame.
        QTRY_VERIFY(animation->currentFrame() > 1);
    }

    // Frames made on demand are made once, when the animation is first shown, and not before.
    void framesOnDemandAreMadeWhenFirstShown()
    {
        QWidget window;
        auto* animation = new platform::AnimationControl(&window);
        int made = 0;
        // The factory is called only when frames are first needed; the size given with it lets the
        // control take its size without them.
        animation->setFrames(
            [&made] {
                ++made;
                return platform::copyFileAnimationFrames();
            },
            platform::copyFileFrameSize, 70);
        animation->setActive(true);
        QCOMPARE(animation->size(), QSize(272, 60));
        QCOMPARE(made, 0);
        window.show();
        QVERIFY(animation->playing());
        QCOMPARE(animation->frameCount(), 26);
        window.hide();
        window.show();
        // Hiding and showing again reuses the frames already made.
        QCOMPARE(made, 1);
    }

    void loopsBackToTheFirstFrame()
    {
        platform::AnimationControl animation;
        animation.setFrames(platform::copyFileAnimationFrames(), 70);
        QCOMPARE(animation.currentFrame(), 1);
        for (int i = 1; i < 26; ++i)
            animation.showNextFrame();
        QCOMPARE(animation.currentFrame(), 26);
        // Moving past frame 26 wraps back to 1.
        animation.showNextFrame();
        QCOMPARE(animation.currentFrame(), 1);
    }
};

QTEST_MAIN(TestAnimationControl)
#include "tst_animation_control.moc"

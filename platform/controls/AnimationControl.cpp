/*
 * Steps a looped list of frames on the frame timer's tick and paints the current one. The frames
 * either come ready-made or come from a maker function. frames() calls that maker once, when the
 * frames are first read, and then drops it, which is why const reads may fill the mutable members.
 * Every change that can start or stop playback (either setFrames, setActive, a show or a hide)
 * goes through updatePlaying. It runs the timer only while the control is active, visible and
 * holding more than one frame.
 */
#include "platform/controls/AnimationControl.h"

#include <QPainter>

namespace platform {

AnimationControl::AnimationControl(QWidget* parent)
    : QWidget(parent)
    , frameTimer_(this, 100, false)
{
    connect(&frameTimer_, &Timer::tick, this, &AnimationControl::showNextFrame);
}

void AnimationControl::setFrames(QList<QImage> frames, int frameInterval)
{
    frames_ = std::move(frames);
    makeFrames_ = nullptr;
    current_ = 0;
    frameTimer_.setInterval(frameInterval);
    if (!frames_.isEmpty())
        resize(frames_.constFirst().size());
    updatePlaying();
    update();
}

void AnimationControl::setFrames(std::function<QList<QImage>()> makeFrames, QSize frameSize, int frameInterval)
{
    frames_.clear();
    makeFrames_ = std::move(makeFrames);
    current_ = 0;
    frameTimer_.setInterval(frameInterval);
    resize(frameSize);
    updatePlaying();
    update();
}

const QList<QImage>& AnimationControl::frames() const
{
    if (makeFrames_) {
        // Runs the maker once and drops it, so every later call returns the cached list.
        frames_ = makeFrames_();
        makeFrames_ = nullptr;
    }
    return frames_;
}

int AnimationControl::frameCount() const
{
    return static_cast<int>(frames().size());
}

void AnimationControl::setActive(bool active)
{
    active_ = active;
    updatePlaying();
}

void AnimationControl::showNextFrame()
{
    if (frames().isEmpty())
        return;
    // Wraps past the last frame: with 4 frames, current_ 3 becomes (3 + 1) % 4 = 0.
    current_ = (current_ + 1) % frameCount();
    update();
}

void AnimationControl::paintEvent(QPaintEvent*)
{
    if (frames().isEmpty())
        return;
    QPainter painter(this);
    // frames() on the line above has already run any pending maker, so frames_ holds the list
    // here.
    painter.drawImage(0, 0, frames_.at(current_));
}

void AnimationControl::showEvent(QShowEvent*)
{
    updatePlaying();
}

void AnimationControl::hideEvent(QHideEvent*)
{
    updatePlaying();
}

void AnimationControl::updatePlaying()
{
    // A single frame has nothing to step, so the timer stays off; frameCount() here may run the
    // maker.
    frameTimer_.setEnabled(active_ && isVisible() && frameCount() > 1);
}

} // namespace platform

// Compiled here rather than in one shared object, so that a program links only the parts it uses.
#include "moc_AnimationControl.cpp"

// Answers a real modal dialog from a timer once it has opened, as a user would: the test goes on
// into the call that opens the dialog, and `answer` closes it.
#pragma once

#include <QApplication>
#include <QTimer>
#include <functional>

namespace testing {

// Runs `answer` on the modal dialog of type Dialog as soon as it is open.
template <typename Dialog> void whenOpen(const std::function<void(Dialog*)>& answer)
{
    auto* poll = new QTimer;
    QObject::connect(poll, &QTimer::timeout, [poll, answer] {
        if (auto* dialog = qobject_cast<Dialog*>(QApplication::activeModalWidget())) {
            poll->stop();
            poll->deleteLater();
            answer(dialog);
        }
    });
    poll->start(10);
}

} // namespace testing

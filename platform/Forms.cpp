#include "platform/Forms.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QLineEdit>
#include <QScreen>
#include <QWidget>

namespace platform {

void showForm(QWidget* form)
{
    const bool wasActive = form->isVisible() && form->isActiveWindow();
    form->show();
    form->raise();
    form->activateWindow();
    if (!wasActive) {
        QEvent activation(formActivationEvent());
        QCoreApplication::sendEvent(form, &activation);
    }
}

QEvent::Type formActivationEvent()
{
    static const auto type = static_cast<QEvent::Type>(QEvent::registerEventType());
    return type;
}

void makeReadOnlyField(QLineEdit* field)
{
    field->setReadOnly(true);
    field->setFocusPolicy(Qt::ClickFocus);
    QPalette colours = field->palette();
    colours.setBrush(QPalette::Base, colours.button());
    field->setPalette(colours);
}

void centreOnScreen(QWidget* form)
{
    const QScreen* screen = form->screen() ? form->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    QRect frame = form->frameGeometry();
    frame.moveCenter(screen->availableGeometry().center());
    form->move(frame.topLeft());
}

} // namespace platform

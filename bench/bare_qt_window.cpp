// The baseline of the start-up and idle measurements: the barest Qt widgets program, one empty
// maximised window, started and timed the same way as the programs it is compared with
// (scripts/measure-startup.sh, scripts/bench-idle.sh). With --text-field the window holds one
// focused text field, whose caret blinks as a console's input line does.
#include <QApplication>
#include <QLineEdit>
#include <QWidget>

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("bare"));
    window.setWindowState(Qt::WindowMaximized);
    if (QApplication::arguments().contains(QStringLiteral("--text-field"))) {
        auto* field = new QLineEdit(&window);
        field->setGeometry(8, 8, 689, 23);
        field->setFocus();
    }
    window.show();
    return QApplication::exec();
}

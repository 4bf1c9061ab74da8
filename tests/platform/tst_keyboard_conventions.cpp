/*
 * Checks keyboard conventions while a platform::Application is running. Alt with a character types
 * nothing into any of the three text-taking fields, while AltGr still types. Alt with a button's
 * mnemonic still presses the button. F10 opens the menu bar of a window that has one, and reaches
 * the focused field in a window that has none. One application object is made in initTestCase and
 * held for the whole run, and each test builds its own Window.
 */
#include "platform/Application.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>
#include <memory>

namespace {

// A main window with a menu bar, one field of each kind that takes text, and a button whose
// mnemonic is Alt+R.
struct Window {
    QMainWindow main;
    QMenu* file = nullptr;
    // The widgets are handed to the layout in the constructor, which parents them under central
    // and so under main, so main deletes them.
    QLineEdit* line = new QLineEdit;
    QPlainTextEdit* text = new QPlainTextEdit;
    QComboBox* combo = new QComboBox;
    QPushButton* button = new QPushButton(QStringLiteral("P&rzerwij"));

    Window()
    {
        file = main.menuBar()->addMenu(QStringLiteral("Plik"));
        file->addAction(QStringLiteral("Zakończ"));
        combo->setEditable(true);
        auto* central = new QWidget;
        auto* layout = new QVBoxLayout(central);
        for (QWidget* widget : { static_cast<QWidget*>(line), static_cast<QWidget*>(text), static_cast<QWidget*>(combo),
                 static_cast<QWidget*>(button) })
            layout->addWidget(widget);
        main.setCentralWidget(central);
        main.show();
        main.activateWindow();
    }

    // Any kind other than "line" or "text" gives the editable combo box, and fieldText follows the
    // same mapping.
    QWidget* field(const QString& kind) const
    {
        if (kind == u"line")
            return line;
        if (kind == u"text")
            return text;
        return combo;
    }

    QString fieldText(const QString& kind) const
    {
        if (kind == u"line")
            return line->text();
        if (kind == u"text")
            return text->toPlainText();
        return combo->currentText();
    }
};

} // namespace

class TestKeyboardConventions : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { application_ = std::make_unique<platform::Application>(); }

    // Each field kind gets four rows. The test types "x" before the key under test, so expected is
    // "x" when that key typed nothing and "x" plus its character when it did. Alt+P and
    // Alt+Shift+P leave "x", AltGr+A (sent as Qt's group switch modifier with "ą") gives "xą", and
    // a plain P gives "xp".
    void altWithACharacterNeverTypes_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<QString>("expected");
        const int alt = Qt::AltModifier;
        const int altGr = Qt::GroupSwitchModifier;
        for (const QString& field : { QStringLiteral("line"), QStringLiteral("text"), QStringLiteral("combo") }) {
            // The row names carry the field kind, as in "combo: Alt+P".
            const QByteArray name = field.toLatin1();
            QTest::newRow(name + ": Alt+P") << field << int(Qt::Key_P) << "p" << alt << "x";
            QTest::newRow(name + ": Alt+Shift+P")
                << field << int(Qt::Key_P) << "P" << int(alt | Qt::ShiftModifier) << "x";
            QTest::newRow(name + ": AltGr+A") << field << int(Qt::Key_A) << "ą" << altGr << "xą";
            QTest::newRow(name + ": P") << field << int(Qt::Key_P) << "p" << 0 << "xp";
        }
    }

    void altWithACharacterNeverTypes()
    {
        QFETCH(QString, field);
        QFETCH(int, key);
        QFETCH(QString, typed);
        QFETCH(int, modifiers);
        QFETCH(QString, expected);
        Window window;
        QWidget* widget = window.field(field);
        widget->setFocus();
        // A plain X first, so expected always starts with "x" and only the key below can add to
        // it.
        QTest::keyClick(widget, Qt::Key_X);
        // Press and release are sent by hand so that the event carries the text given in the row,
        // such as "ą" for Qt::Key_A under AltGr.
        QTest::sendKeyEvent(QTest::Press, widget, Qt::Key(key), typed, Qt::KeyboardModifiers(modifiers));
        QTest::sendKeyEvent(QTest::Release, widget, Qt::Key(key), typed, Qt::KeyboardModifiers(modifiers));
        QCOMPARE(window.fieldText(field), expected);
    }

    // A mnemonic that answers is still a mnemonic, from inside a field too.
    void altWithAMnemonicStillPresses()
    {
        Window window;
        // Qt matches a window's shortcuts only while that window is active, so the test waits for
        // activation before sending Alt+R.
        QVERIFY(QTest::qWaitForWindowActive(&window.main));
        int pressed = 0;
        connect(window.button, &QPushButton::clicked, [&] { ++pressed; });
        window.line->setFocus();
        QTest::keyClick(window.line, Qt::Key_R, Qt::AltModifier);
        // A mnemonic presses its button as a click would show it, a moment later.
        QTRY_COMPARE(pressed, 1);
        // Alt+R must not also have typed "r" into the field that had focus.
        QCOMPARE(window.line->text(), QString());
    }

    void f10OpensTheMenuBar()
    {
        Window window;
        window.line->setFocus();
        QTest::keyClick(window.line, Qt::Key_F10);
        // The menu opens through the event loop, so its visibility is polled. The bar's
        // highlighted action must then be the Plik menu, the only one on the bar.
        QTRY_VERIFY(window.file->isVisible());
        QCOMPARE(window.main.menuBar()->activeAction(), window.file->menuAction());
        // Escape goes to the open menu and closes it. The field must still be empty afterwards,
        // showing that F10 typed nothing.
        QTest::keyClick(window.file, Qt::Key_Escape);
        QTRY_VERIFY(!window.file->isVisible());
        QCOMPARE(window.line->text(), QString());
    }

    // Elsewhere F10 is left to the window.
    void f10InAWindowWithoutMenusIsLeftAlone()
    {
        QWidget window;
        auto* field = new QLineEdit(&window);
        window.show();
        int reached = 0;
        // Counts the F10 presses that reach the field. Returning false lets each event go on to
        // the field as usual.
        struct Counter : QObject {
            int* count;
            explicit Counter(int* c)
                : count(c)
            {
            }
            bool eventFilter(QObject*, QEvent* event) override
            {
                if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_F10)
                    ++*count;
                return false;
            }
        } counter(&reached);
        field->installEventFilter(&counter);
        QTest::keyClick(field, Qt::Key_F10);
        // Exactly one press arriving at the field shows that nothing took F10 away in a window
        // without a menu bar.
        QCOMPARE(reached, 1);
    }

private:
    // Held here so that it lives through every test function.
    std::unique_ptr<platform::Application> application_;
};

QTEST_MAIN(TestKeyboardConventions)
#include "tst_keyboard_conventions.moc"

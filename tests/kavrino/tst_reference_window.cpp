/*
 * Drives the procedure reference window Form3 through its combo box, labels, list, close button
 * and author label, checking what each lookup shows. Each test gets a new ScriptedDialogs that
 * records messages instead of showing them, plus fresh AboutBox and Form3 globals, shown and
 * exposed in init; cleanup deletes both windows and sets the globals to nullptr, so no test sees
 * the state of another. Lookups are started either by setting the combo box's index or by typing
 * into its line edit. Their results are read back from Label5, Label6, Label7 and ListBox1, the
 * list through listLines.
 */
#include "kavrino/Unit2.h"
#include "kavrino/Unit3.h"
#include "platform/Application.h"
#include "platform/Forms.h"
#include "support/ScriptedDialogs.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <memory>

namespace {

// Copies the item texts in row order, so that a whole lookup result is checked by one QCOMPARE; an
// empty list gives an empty QStringList.
QStringList listLines(const QListWidget* list)
{
    QStringList lines;
    for (int row = 0; row < list->count(); ++row)
        lines << list->item(row)->text();
    return lines;
}

} // namespace

class TestReferenceWindow : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { platform::Application::setTitle(QStringLiteral("Kavrino")); }

    void init()
    {
        // Made before the windows, and anew for each test, so every message a test causes is
        // recorded here and counted from zero.
        dialogs = std::make_unique<testing::ScriptedDialogs>();
        // The author label's click is checked to show this global window, so it has to exist
        // before Form3 can be clicked.
        AboutBox = new TAboutBox;
        Form3 = new TForm3;
        platform::showForm(Form3);
        // Key and mouse events need a mapped window, and the hiding tests expect Form3 to be
        // visible when they start.
        QVERIFY(QTest::qWaitForWindowExposed(Form3));
    }

    void cleanup()
    {
        // Deleted in the reverse order of creation; each global goes back to nullptr before the
        // recorder goes.
        delete Form3;
        Form3 = nullptr;
        delete AboutBox;
        AboutBox = nullptr;
        dialogs.reset();
    }

    void startsWithPromptAndNothingLookedUp()
    {
        QCOMPARE(Form3->windowTitle(), QStringLiteral("Spis procedur"));
        // Neither a close box nor a system menu; the tests below hide the window through Button1.
        QVERIFY(!(Form3->windowFlags() & Qt::WindowCloseButtonHint));
        QVERIFY(!(Form3->windowFlags() & Qt::WindowSystemMenuHint));
        QCOMPARE(Form3->ComboBox1->currentText(), QStringLiteral("Wybierz procedurę"));
        // The pick list holds 36 words, and 'tekst' is not among them, yet
        // editorEntryIsReachedByTyping finds its entry by typing, so a lookup does not need a list
        // item.
        QCOMPARE(Form3->ComboBox1->count(), 36);
        QCOMPARE(Form3->ComboBox1->findText(QStringLiteral("tekst")), -1);
        QVERIFY(Form3->Label5->text().isEmpty());
        QVERIFY(Form3->Label6->text().isEmpty());
        QVERIFY(Form3->Label7->text().isEmpty());
        QCOMPARE(Form3->ListBox1->count(), 0);
    }

    void pickingQWShowsItsEntry()
    {
        // Choosing an index changes the combo text once, and the lookup is done by the time the
        // next line reads the labels.
        Form3->ComboBox1->setCurrentIndex(Form3->ComboBox1->findText(QStringLiteral("QW")));
        QCOMPARE(Form3->ComboBox1->currentText(), QStringLiteral("QW"));
        QCOMPARE(Form3->Label5->text(), QStringLiteral("Kavrino"));
        QCOMPARE(Form3->Label6->text(), QStringLiteral("QW"));
        QCOMPARE(Form3->Label7->text(), QStringLiteral("Brak"));
        QCOMPARE(listLines(Form3->ListBox1), QStringList { QStringLiteral("Wyświetla informacje o programie.") });
        // The labels grow with their text.
        QVERIFY(Form3->Label5->width() >= Form3->Label5->fontMetrics().horizontalAdvance(QStringLiteral("Kavrino")));
    }

    // Each key click is one edit, so every prefix of 'pisztekst' is looked up in turn: 'pisz' has
    // its own entry, the prefixes from 'piszt' up to the whole word match nothing, and the full
    // word shows a different entry.
    void typingLetterByLetterLooksUpEachText()
    {
        // Emptied first, so that the typed letters make the whole text instead of being added to
        // the prompt.
        Form3->ComboBox1->lineEdit()->clear();
        const QString word = QStringLiteral("pisztekst");
        const QStringList piszLines { QStringLiteral("Wypisuje dowolny tekst na ekranie tekstowym.") };
        for (const QChar letter : word) {
            QTest::keyClicks(Form3->ComboBox1, QString(letter));
            const QString typed = Form3->ComboBox1->currentText();
            if (typed == u"pisz") {
                QCOMPARE(Form3->Label5->text(), QStringLiteral("Pisz"));
                QCOMPARE(listLines(Form3->ListBox1), piszLines);
            } else if (typed.startsWith(u"piszt") && typed != word) {
                QCOMPARE(Form3->ListBox1->count(), 0);
                QCOMPARE(Form3->Label5->text(), QStringLiteral("Pisz"));
                QCOMPARE(Form3->Label6->text(), QStringLiteral("pisz"));
                QCOMPARE(Form3->Label7->text(), QStringLiteral("Tekst"));
            }
        }
        QCOMPARE(Form3->ComboBox1->currentText(), word);
        QCOMPARE(Form3->Label5->text(), QStringLiteral("Pisz tekst"));
        QCOMPARE(Form3->Label6->text(), word);
        QCOMPARE(Form3->Label7->text(), QStringLiteral("Tekst"));
        QCOMPARE(listLines(Form3->ListBox1),
            QStringList { QStringLiteral("Wypisuje dowolny tekst na ekranie graficznym.") });
    }

    void textMatchingNothingKeepsTheLabels_data()
    {
        QTest::addColumn<QString>("text");
        // Matching is exact: a capital letter, a blank before or after the word, or an empty text
        // is no match.
        QTest::newRow("capital") << "Pisz";
        QTest::newRow("leading blank") << " pisz";
        QTest::newRow("trailing blank") << "pisz ";
        QTest::newRow("emptied") << "";
    }
    void textMatchingNothingKeepsTheLabels()
    {
        QFETCH(QString, text);
        // Starts from a matched entry, so there are labels to keep and a one-line list to empty.
        Form3->ComboBox1->setCurrentIndex(Form3->ComboBox1->findText(QStringLiteral("pisz")));
        QCOMPARE(Form3->ListBox1->count(), 1);
        Form3->ComboBox1->lineEdit()->setText(text);
        QCOMPARE(Form3->ListBox1->count(), 0);
        QCOMPARE(Form3->Label5->text(), QStringLiteral("Pisz"));
        QCOMPARE(Form3->Label6->text(), QStringLiteral("pisz"));
        QCOMPARE(Form3->Label7->text(), QStringLiteral("Tekst"));
    }

    void editorEntryIsReachedByTyping()
    {
        // With everything selected, the first typed letter replaces the prompt.
        Form3->ComboBox1->lineEdit()->selectAll();
        QTest::keyClicks(Form3->ComboBox1, QStringLiteral("tekst"));
        QCOMPARE(Form3->Label5->text(), QStringLiteral("Edytor tekstów"));
        QCOMPARE(Form3->Label6->text(), QStringLiteral("tekst"));
        QCOMPARE(Form3->Label7->text(), QStringLiteral("Brak"));
        QCOMPARE(listLines(Form3->ListBox1), QStringList { QStringLiteral("Uruchamia prosty edytor tekstów.") });
        QCOMPARE(Form3->ComboBox1->count(), 36); // typing adds nothing to the list
    }

    void listIsEmptiedBeforeEachLookup()
    {
        Form3->ComboBox1->setCurrentIndex(Form3->ComboBox1->findText(QStringLiteral("czyśćtekstczasowo")));
        // An entry of eight lines is followed by one of a single line; the second lookup's line
        // has to replace the eight, not follow them.
        QCOMPARE(Form3->ListBox1->count(), 8);
        // The label keeps the entry's leading blanks: three spaces before 'czas'.
        QCOMPARE(Form3->Label7->text(), QStringLiteral("   czas"));
        Form3->ComboBox1->setCurrentIndex(Form3->ComboBox1->findText(QStringLiteral("cs")));
        QCOMPARE(listLines(Form3->ListBox1),
            QStringList { QStringLiteral("Czyści ekran graficzny. Ustawia żółwia w pozycji 0 0.") });
    }

    // Every click on a line and every movement key asks, as a list box's click notice comes
    // for each, even when the selected line stays the same; nothing is asked of an empty list.
    void eachClickOrMoveOnALineAsksToChooseAProcedure_data()
    {
        QTest::addColumn<QString>("word");
        QTest::addColumn<QStringList>("actions"); // "click <line>" or a key's name
        QTest::addColumn<int>("messages");
        // With no word, the list stays empty; the click lands at 20,5 in the viewport, on no item,
        // and no message follows.
        QTest::newRow("click in an empty list") << QString() << QStringList { "click 0" } << 0;
        QTest::newRow("a line clicked twice") << "wychodz" << QStringList { "click 1", "click 1" } << 2;
        QTest::newRow("click, then down") << "wychodz" << QStringList { "click 1", "Down" } << 2;
        // End selects the last line, and each Down after it keeps the selection there yet still
        // gives a message, so three actions give three messages.
        QTest::newRow("down past the last line") << "wychodz" << QStringList { "End", "Down", "Down" } << 3;
        QTest::newRow("down in a one-line list") << "QW" << QStringList { "Down" } << 1;
    }

    void eachClickOrMoveOnALineAsksToChooseAProcedure()
    {
        QFETCH(QString, word);
        QFETCH(QStringList, actions);
        QFETCH(int, messages);
        QListWidget* list = Form3->ListBox1;
        if (!word.isEmpty())
            Form3->ComboBox1->setCurrentIndex(Form3->ComboBox1->findText(word));
        // Focus on the list, so that the key actions reach its item navigation and not the combo
        // box.
        list->setFocus();
        for (const QString& action : actions) {
            if (action.startsWith(QStringLiteral("click "))) {
                // The number after the six characters of 'click ': 'click 1' gives 1.
                const int line = action.mid(6).toInt();
                // The centre of the item when the list has that row, otherwise a point inside the
                // empty viewport.
                const QPoint at
                    = list->count() > line ? list->visualItemRect(list->item(line)).center() : QPoint(20, 5);
                QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
            } else {
                // Any action that is not a click is Down when so named, and End for every other
                // name.
                QTest::keyClick(list, action == QStringLiteral("Down") ? Qt::Key_Down : Qt::Key_End);
            }
            // Delivers the notices queued by this click or key before the next action and before
            // the messages are counted.
            QCoreApplication::processEvents();
        }
        // QStringList(n, s) holds n copies of the message, so the count and the text are checked
        // together; 0 expects no message at all.
        QCOMPARE(dialogs->messages(), QStringList(messages, QStringLiteral("Wybierz procedurę!")));
        if (messages > 0) {
            // The caption is the title set in initTestCase.
            QCOMPARE(dialogs->shown().first().caption, QStringLiteral("Kavrino"));
            // Whenever a message was given, exactly one line is left selected.
            QCOMPARE(list->selectedItems().size(), 1);
        }
    }

    // The window opens with its prompt selected, so that the first word typed replaces it.
    void typingWhenTheWindowOpensReplacesThePrompt()
    {
        // Activation arrives from the window manager later, so QTRY waits for it before the focus
        // widget is read.
        QTRY_VERIFY(Form3->isActiveWindow());
        QWidget* focused = QApplication::focusWidget();
        // Focus may sit on the combo box itself or on its embedded line edit; either one accepts
        // the typed letters.
        QVERIFY(focused == Form3->ComboBox1 || focused == Form3->ComboBox1->lineEdit());
        QTest::keyClicks(focused, QStringLiteral("tekst"));
        QCOMPARE(Form3->ComboBox1->currentText(), QStringLiteral("tekst"));
        QCOMPARE(Form3->Label5->text(), QStringLiteral("Edytor tekstów"));
        QCOMPARE(listLines(Form3->ListBox1), QStringList { QStringLiteral("Uruchamia prosty edytor tekstów.") });
    }

    void enterOnTheFocusedButtonHidesTheWindow()
    {
        Form3->Button1->setFocus();
        // Return on the focused button hides the window, as a click does in hidingKeepsEverything.
        QTest::keyClick(Form3->Button1, Qt::Key_Return);
        QVERIFY(!Form3->isVisible());
    }

    void authorLabelShowsTheOneAboutBox()
    {
        QVERIFY(!AboutBox->isVisible());
        QTest::mouseClick(Form3->Label9, Qt::LeftButton);
        QVERIFY(AboutBox->isVisible());
        // A second click must reuse the same window: counting TAboutBox instances among the
        // top-level widgets finds only one, and it is still shown.
        QTest::mouseClick(Form3->Label9, Qt::LeftButton);
        int aboutBoxes = 0;
        for (QWidget* window : QApplication::topLevelWidgets())
            aboutBoxes += qobject_cast<TAboutBox*>(window) ? 1 : 0;
        QCOMPARE(aboutBoxes, 1);
        QVERIFY(AboutBox->isVisible());
    }

    void hidingKeepsEverything()
    {
        Form3->ComboBox1->lineEdit()->selectAll();
        QTest::keyClicks(Form3->ComboBox1, QStringLiteral("nowy folder"));
        const QStringList lines = listLines(Form3->ListBox1);
        // The entry for 'nowy folder' has four description lines, which must come back unchanged
        // after the window is shown again.
        QCOMPARE(lines.size(), 4);
        QTest::mouseClick(Form3->Button1, Qt::LeftButton);
        QVERIFY(!Form3->isVisible());
        // Shown again without any new lookup; the text, the labels and the list are whatever the
        // hidden window kept.
        platform::showForm(Form3);
        QVERIFY(Form3->isVisible());
        QCOMPARE(Form3->ComboBox1->currentText(), QStringLiteral("nowy folder"));
        QCOMPARE(Form3->Label5->text(), QStringLiteral("Nowy folder"));
        QCOMPARE(Form3->Label7->text(), QStringLiteral("Ścieżka"));
        QCOMPARE(listLines(Form3->ListBox1), lines);
    }

private:
    std::unique_ptr<testing::ScriptedDialogs> dialogs;
};

QTEST_MAIN(TestReferenceWindow)
#include "tst_reference_window.moc"

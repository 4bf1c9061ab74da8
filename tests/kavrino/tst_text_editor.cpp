/*
 * Exercises the text editor window Form4: its starting controls, the font size box, the font
 * dialog together with the timer that carries the dialog's choice to the text, the menu actions
 * for new, open, save and print, and hiding. Each test builds a fresh hidden TForm4, a
 * ScriptedDialogs that answers file, font and printer dialogs and records each dialog shown, and a
 * temporary directory for files; cleanup destroys them in reverse order. Only tests that need
 * keyboard focus or painting call showEditor; the rest work on the hidden form. Sizes are checked
 * as the pixel size of Memo1's font, by the rule stated at the top of the namespace.
 */
#include "kavrino/Unit4.h"
#include "platform/Application.h"
#include "platform/Forms.h"
#include "platform/system/Timer.h"
#include "support/FileSizeLimit.h"
#include "support/PipeWithoutWriter.h"
#include "support/RecordingPrinter.h"
#include "support/ScriptedDialogs.h"

#include <QAbstractItemView>
#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextLayout>
#include <memory>

using testing::ShownDialog;

namespace {

// Sizes are points on a 96 dots-per-inch screen: 1 point is 1 pixel, 12 points are 16.
constexpr int defaultPixels = 11;

// The whole file as bytes, or the marker '<missing>' when it cannot be opened, so that a missing
// file fails a comparison with expected content instead of passing as empty.
QByteArray fileContent(const QString& fileName)
{
    QFile file(fileName);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// On failure, QVERIFY and QCOMPARE return from this helper only; the caller goes on, but the test
// is already marked as failed.
void writeFile(const QString& fileName, const QByteArray& bytes)
{
    QFile file(fileName);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
}

// Scans the rectangle including its right and bottom edges and stops at the first pixel that is
// not pure white; an empty rectangle has no ink.
bool hasInk(const QImage& page, const QRect& area)
{
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (page.pixel(x, y) != qRgb(255, 255, 255))
                return true;
    return false;
}

} // namespace

class TestTextEditor : public QObject {
    Q_OBJECT

    std::unique_ptr<testing::ScriptedDialogs> dialogs;
    // A new directory for each test; resetting it in cleanup removes the directory together with
    // the files written into it.
    std::unique_ptr<QTemporaryDir> dir;

    // Only tests that send keys, need focus or lay out and paint the text show the window; QVERIFY
    // here returns from this helper alone.
    void showEditor()
    {
        platform::showForm(Form4);
        QVERIFY(QTest::qWaitForWindowExposed(Form4));
    }
    // Replaces the size box's text in one change, as picking from the list does.
    void setSizeText(const QString& text) { Form4->ComboBox1->setEditText(text); }
    // QFont::pixelSize gives -1 for a font whose size was set in points, so the checks below also
    // confirm that the editor sets sizes in pixels.
    int memoPixels() const { return Form4->Memo1->font().pixelSize(); }

private slots:
    void initTestCase() { platform::Application::setTitle(QStringLiteral("Kavrino")); }

    void init()
    {
        dialogs = std::make_unique<testing::ScriptedDialogs>();
        dir = std::make_unique<QTemporaryDir>();
        // Built but not shown: startsHiddenWithItsControls checks that the editor starts hidden.
        Form4 = new TForm4;
    }

    void cleanup()
    {
        delete Form4;
        Form4 = nullptr;
        dir.reset();
        dialogs.reset();
    }

    void startsHiddenWithItsControls()
    {
        QVERIFY(!Form4->isVisible());
        QCOMPARE(Form4->windowTitle(), QStringLiteral("Edytor tekstu dla Kavrino"));
        QVERIFY(!(Form4->windowFlags() & Qt::WindowMaximizeButtonHint));
        QCOMPARE(Form4->Label2->text(), QStringLiteral("Wielkość czczionki:"));
        QCOMPARE(Form4->Label1->text(), QStringLiteral("by QW"));
        QCOMPARE(Form4->Button1->text(), QStringLiteral("Zmień czcionkę"));
        // The text area sits at a fixed place and size inside the form.
        QCOMPARE(Form4->Memo1->geometry(), QRect(8, 40, 409, 289));
        // The new editor holds a single line break, so its text is '\n' and not empty.
        QCOMPARE(Form4->Memo1->toPlainText(), QStringLiteral("\n"));
        QCOMPARE(Form4->Memo1->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
        QCOMPARE(Form4->Memo1->lineWrapMode(), QPlainTextEdit::WidgetWidth);
        QCOMPARE(memoPixels(), defaultPixels);

        QCOMPARE(Form4->ComboBox1->currentText(), QStringLiteral("Wybierz"));
        QStringList sizes;
        for (int i = 0; i < Form4->ComboBox1->count(); ++i)
            sizes << Form4->ComboBox1->itemText(i);
        QCOMPARE(sizes, QStringList({ "5", "7", "9", "10", "12", "14", "16", "18", "20" }));

        QStringList items;
        for (const QAction* action : Form4->Plik1->actions()) {
            items << action->text();
            // No menu item has a shortcut key.
            QVERIFY(action->shortcut().isEmpty());
        }
        QCOMPARE(Form4->Plik1->title(), QStringLiteral("Plik"));
        QCOMPARE(items, QStringList({ "Nowy", "Otwórz", "Zapisz", "Drukuj", "", "Wyjście" }));
        // The fifth entry, the one with empty text, is a separator.
        QVERIFY(Form4->Plik1->actions().at(4)->isSeparator());

        // Nothing is waiting to be copied, so the 1 ms timer must not wake the program.
        QCOMPARE(Form4->Timer1->interval(), 1);
        QVERIFY(!Form4->Timer1->isRunning());
        QVERIFY(dialogs->shown().isEmpty());
    }

    // Typing '1' and then '2' makes two edits, each applied at once: '1' gives 1 pixel and '12'
    // gives 16, with no dialog in between.
    void typingSetsTheSizeOfEveryPrefix()
    {
        showEditor();
        QList<int> sizes;
        // Records the pixel size at each text change, one entry per edit.
        connect(Form4->ComboBox1, &QComboBox::editTextChanged, this, [&] { sizes << memoPixels(); });
        Form4->ComboBox1->lineEdit()->selectAll();
        QTest::keyClicks(Form4->ComboBox1->lineEdit(), QStringLiteral("12"));
        QCOMPARE(sizes, QList<int>({ 1, 16 }));
        QVERIFY(dialogs->shown().isEmpty());
        // Only the size changes.
        QCOMPARE(Form4->Memo1->font().families(), Form4->FontDialog1.font.families());
    }

    void pickingFromTheListIsOneChange()
    {
        QList<int> sizes;
        connect(Form4->ComboBox1, &QComboBox::editTextChanged, this, [&] { sizes << memoPixels(); });
        // Choosing from the list changes the text in one step, so only the final size is recorded:
        // 20 points give 27 pixels, with no size for the prefix '2'.
        Form4->ComboBox1->setCurrentIndex(Form4->ComboBox1->findText(QStringLiteral("20")));
        QCOMPARE(sizes, QList<int>({ 27 }));
        QVERIFY(dialogs->shown().isEmpty());
    }

    void sizesBeyondTheUsualRange_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("pixels");
        // '-12' counts as 12, which gives 16; '0' gives 1; '$10' is hexadecimal 16, which gives
        // 21; both integer extremes give 1333.
        QTest::newRow("negative taken by its magnitude") << "-12" << 16;
        QTest::newRow("zero") << "0" << 1;
        QTest::newRow("hexadecimal") << "$10" << 21;
        QTest::newRow("largest integer") << "2147483647" << 1333;
        QTest::newRow("smallest integer") << "-2147483648" << 1333;
    }
    void sizesBeyondTheUsualRange()
    {
        QFETCH(QString, text);
        QFETCH(int, pixels);
        // One change, so prefixes such as '-' or '$' are never parsed on their own.
        setSizeText(text);
        QCOMPARE(memoPixels(), pixels);
        QVERIFY(dialogs->shown().isEmpty());
    }

    void sizeTextThatIsNoNumber_data()
    {
        QTest::addColumn<QString>("start");
        QTest::addColumn<QTestEventList>("edit");
        QTest::addColumn<QString>("refused");
        QTest::addColumn<int>("pixels");

        QTestEventList emptied;
        // Ctrl+A and then Backspace removes the whole text in one edit, which is refused as ''.
        emptied.addKeyClick(Qt::Key_A, Qt::ControlModifier);
        emptied.addKeyClick(Qt::Key_Backspace);
        // Each row starts from a start text and then makes an edit that leaves no integer; the
        // size that remains is what the start text gave: 12 gives 16, 'Wybierz' keeps the default
        // 11, 20 gives 27.
        QTest::newRow("emptied box") << "12" << emptied << "" << 16;

        QTestEventList letter;
        letter.addKeyClick(Qt::Key_End);
        letter.addKeyClicks(QStringLiteral("x"));
        QTest::newRow("edited starting text") << "Wybierz" << letter << "Wybierzx" << defaultPixels;

        QTestEventList sign;
        sign.addKeyClick(Qt::Key_A, Qt::ControlModifier);
        sign.addKeyClicks(QStringLiteral("-"));
        // Selecting all and typing '-' replaces '20' in one edit, and a lone sign is not an
        // integer.
        QTest::newRow("sign alone") << "20" << sign << "-" << 27;
    }
    void sizeTextThatIsNoNumber()
    {
        QFETCH(QString, start);
        QFETCH(QTestEventList, edit);
        QFETCH(QString, refused);
        QFETCH(int, pixels);
        showEditor();
        setSizeText(start);
        // Drops whatever the start text caused, so that only the dialogs raised by the edit are
        // compared.
        dialogs->clear();

        edit.simulate(Form4->ComboBox1->lineEdit());
        // Exactly one error, quoting the refused text; the size is left as it was before the edit.
        QCOMPARE(dialogs->errors(), QStringList { QStringLiteral("'%1' is not a valid integer value.").arg(refused) });
        QCOMPARE(dialogs->shown().constFirst().caption, QStringLiteral("Kavrino"));
        QCOMPARE(memoPixels(), pixels);
    }

    // OK stores the chosen font in FontDialog1 at once, but the text receives it only when Timer1
    // fires; the test waits up to 1000 ms for that, then checks the timer stopped after one copy.
    void fontDialogOkReachesTheTextWithinATick()
    {
        // Bold, italic, underlined and red, so each attribute of the choice has to reach the text.
        QFont serif(QStringLiteral("DejaVu Serif"), 14, QFont::Bold, true);
        serif.setUnderline(true);
        const platform::FontChoice chosen { serif, Qt::red };
        dialogs->answerFont(chosen);
        QTest::mouseClick(Form4->Button1, Qt::LeftButton);

        QCOMPARE(dialogs->count(ShownDialog::Kind::Font), 1);
        QCOMPARE(Form4->FontDialog1, chosen);
        QVERIFY(Form4->Timer1->isRunning());
        QTRY_COMPARE_WITH_TIMEOUT(Form4->memoFont(), chosen, 1000);
        // Copied once; no more ticks after it.
        QVERIFY(!Form4->Timer1->isRunning());
    }

    // Tab goes from the text to the size box and on to the button, typing no tab; Enter on the
    // button presses it.
    void keyboardGoesThroughTheControlsAndPressesTheButton()
    {
        showEditor();
        Form4->Memo1->setFocus();
        QTest::keyClicks(Form4->Memo1, QStringLiteral("a"));
        QTest::keyClick(Form4->Memo1, Qt::Key_Tab);
        // The 'a' went before the initial line break, and Tab moved focus without typing a tab
        // character.
        QCOMPARE(Form4->Memo1->toPlainText(), QStringLiteral("a\n"));
        QVERIFY(Form4->ComboBox1->hasFocus() || Form4->ComboBox1->lineEdit()->hasFocus());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QVERIFY(Form4->Button1->hasFocus());
        // A cancel answer, so pressing the button opens the dialog and changes nothing.
        dialogs->answerFont(std::nullopt);
        QTest::keyClick(Form4->Button1, Qt::Key_Return);
        // Return on the focused button opened the font dialog once, as a click does.
        QCOMPARE(dialogs->count(ShownDialog::Kind::Font), 1);
    }

    void fontDialogCancelChangesNothing()
    {
        // Size 20 is set first, so any change back to the dialog's font would show.
        setSizeText(QStringLiteral("20"));
        const platform::FontChoice before = Form4->memoFont();
        const platform::FontChoice dialogFont = Form4->FontDialog1;
        dialogs->answerFont(std::nullopt);
        QTest::mouseClick(Form4->Button1, Qt::LeftButton);

        QCOMPARE(dialogs->count(ShownDialog::Kind::Font), 1);
        // Cancel starts no timer; after 20 ms neither the text's font nor FontDialog1 has changed.
        QVERIFY(!Form4->Timer1->isRunning());
        QTest::qWait(20);
        QCOMPARE(Form4->memoFont(), before);
        QCOMPARE(Form4->FontDialog1, dialogFont);
    }

    // The size from the box lasts only until a confirmed dialog copies its font to the text: the
    // text then goes back to the dialog's 11 pixels while the box still shows 20.
    void boxSizeLastsUntilTheNextConfirmedDialog()
    {
        setSizeText(QStringLiteral("20"));
        QTest::qWait(20);
        QCOMPARE(memoPixels(), 27);

        // Confirming the dialog's font unchanged still brings it to the text.
        dialogs->answerFont(Form4->FontDialog1);
        QTest::mouseClick(Form4->Button1, Qt::LeftButton);
        // Waits for the timer tick that copies the dialog's font, which replaces the box's 27
        // pixels with 11.
        QTRY_COMPARE_WITH_TIMEOUT(memoPixels(), defaultPixels, 1000);
        QCOMPARE(Form4->memoFont(), Form4->FontDialog1);

        // Picked from the list again, the size the box still shows comes back.
        QComboBox* box = Form4->ComboBox1;
        // Makes 20 the current row, so the popup opens with it as its current index.
        box->setCurrentIndex(box->findText(QStringLiteral("20")));
        box->showPopup();
        QAbstractItemView* list = box->view();
        QTRY_VERIFY(list->isVisible());
        // Clicks the centre of that row in the popup; choosing the same 20 again brings 27 pixels
        // back although the box's text does not change.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(list->currentIndex()).center());
        QCOMPARE(memoPixels(), 27);
    }

    void nowyEmptiesWithoutAsking()
    {
        Form4->Memo1->setPlainText(QStringLiteral("linia\n").repeated(2000));
        // 2000 lines of text are emptied by Nowy without any dialog asking first.
        Form4->Nowy1->trigger();
        QCOMPARE(Form4->Memo1->toPlainText(), QString());
        QVERIFY(dialogs->shown().isEmpty());
    }

    void textAndFontSurviveHiding_data()
    {
        QTest::addColumn<bool>("closeBox");
        QTest::newRow("Wyjście") << false;
        QTest::newRow("close box") << true;
    }
    void textAndFontSurviveHiding()
    {
        QFETCH(bool, closeBox);
        // The pointer turns null if the form is deleted, so the check after hiding tells hiding
        // from destruction.
        QPointer<TForm4> form = Form4;
        showEditor();
        Form4->Memo1->setFocus();
        QTest::keyClicks(Form4->Memo1, QStringLiteral("Zolw rysuje"));
        // 14 points, which gives 19 pixels after the window is shown again.
        setSizeText(QStringLiteral("14"));
        const QString text = Form4->Memo1->toPlainText();
        QVERIFY(text.contains(QStringLiteral("Zolw rysuje")));

        if (closeBox)
            Form4->close();
        else
            Form4->Wyjcie2->trigger();
        QVERIFY(form); // hidden, not destroyed
        QVERIFY(!Form4->isVisible());

        // Shown again: the typed text, the 19-pixel size and the box's '14' are all kept.
        showEditor();
        QCOMPARE(Form4->Memo1->toPlainText(), text);
        QCOMPARE(memoPixels(), 19);
        QCOMPARE(Form4->ComboBox1->currentText(), QStringLiteral("14"));
        QVERIFY(dialogs->shown().isEmpty());
    }

    void saveAndOpenPolishText()
    {
        const QString fileName = dir->filePath(QStringLiteral("wiersz.txt"));
        const QString text = QStringLiteral("Zażółć gęślą jaźń\n\nŁódź, Kraków\n");
        Form4->Memo1->setPlainText(text);
        dialogs->answerFile(fileName);
        Form4->Zapisz1->trigger();
        // The file holds the text as UTF-8 bytes, Polish letters included.
        QCOMPARE(fileContent(fileName), text.toUtf8());

        // Emptied first, so the text found after opening can only have come from the file.
        Form4->Nowy1->trigger();
        dialogs->answerFile(fileName);
        Form4->Otwrz1->trigger();
        QCOMPARE(Form4->Memo1->toPlainText(), text);
        QVERIFY(dialogs->errors().isEmpty());

        const QList<ShownDialog>& shown = dialogs->shown();
        // One save dialog and one open dialog, both with the same *.txt filter, default extension
        // and starting name.
        QCOMPARE(shown.size(), 2);
        for (const ShownDialog& dialog : shown) {
            QCOMPARE(dialog.fileOptions.filter, QStringLiteral("*.txt|*.txt"));
            QCOMPARE(dialog.fileOptions.defaultExtension, QStringLiteral("txt"));
            QCOMPARE(dialog.fileOptions.fileName, QStringLiteral("*.txt"));
        }
        QCOMPARE(shown.at(0).kind, ShownDialog::Kind::SaveFile);
        QCOMPARE(shown.at(0).caption, QStringLiteral("Zapisz"));
        QCOMPARE(shown.at(1).kind, ShownDialog::Kind::OpenFile);
        QCOMPARE(shown.at(1).caption, QStringLiteral("Otwórz"));

        // Each dialog offers the file it gave last time.
        Form4->Zapisz1->trigger();
        QCOMPARE(dialogs->shown().constLast().fileOptions.fileName, fileName);
    }

    void openReadsOtherEncodings_data()
    {
        // Each file is written raw and then opened: the CR LF row comes back with LF line ends,
        // and the byte-order mark does not appear in the text.
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("text");
        QTest::newRow("windows-1250 with crlf")
            << QByteArray("\xA3\xF3\x64\x9F\r\n\xBF\xF3\xB3w\r\n") << QStringLiteral("Łódź\nżółw\n");
        QTest::newRow("utf-8 with byte-order mark") << QByteArray("\xEF\xBB\xBFŻółw") << QStringLiteral("Żółw");
    }
    void openReadsOtherEncodings()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, text);
        const QString fileName = dir->filePath(QStringLiteral("stary.txt"));
        writeFile(fileName, bytes);
        dialogs->answerFile(fileName);
        Form4->Otwrz1->trigger();
        QCOMPARE(Form4->Memo1->toPlainText(), text);
    }

    void openThatFailsKeepsTheText_data()
    {
        QTest::addColumn<bool>("cancelled");
        QTest::addColumn<bool>("pipe");
        QTest::newRow("cancelled") << true << false;
        QTest::newRow("missing file") << false << false;
        QTest::newRow("pipe without writer") << false << true;
    }
    void openThatFailsKeepsTheText()
    {
        QFETCH(bool, cancelled);
        QFETCH(bool, pipe);
        const QString missing = dir->filePath(QStringLiteral("brak.txt"));
        // The helper is built in every row; except in the pipe row it gets another path, so
        // brak.txt stays absent.
        const testing::PipeWithoutWriter writerless(pipe ? missing : dir->filePath(QStringLiteral("unused")));
        Form4->Memo1->setPlainText(QStringLiteral("mój tekst"));
        // An empty optional answers the open dialog as cancelled.
        dialogs->answerFile(cancelled ? std::nullopt : std::optional<QString>(missing));
        Form4->Otwrz1->trigger();
        QCOMPARE(Form4->Memo1->toPlainText(), QStringLiteral("mój tekst"));
        // A cancelled dialog raises no error; a failed open raises one error that starts with the
        // quoted file name.
        if (cancelled) {
            QVERIFY(dialogs->errors().isEmpty());
        } else {
            QCOMPARE(dialogs->errors().size(), 1);
            QVERIFY(
                dialogs->errors().constFirst().startsWith(QStringLiteral("Cannot open file \"%1\". ").arg(missing)));
        }
    }

    // What is no text for the text area (a picture opened by mistake, a line the area cannot lay
    // out at once, a file beyond the editor's size) is refused with a message; the text stays.
    void openRefusesWhatIsNoText_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("message");
        // The length is given explicitly so that the zero bytes inside the data are kept instead
        // of ending it.
        QTest::newRow("picture") << QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR\0\0\x01\0", 20)
                                 << QStringLiteral("Plik %1 nie jest plikiem tekstowym.");
        // A short first line followed by 1048577 x's, one past the limit named in the message.
        QTest::newRow("line too long") << QByteArray("Ala\n") + QByteArray(1024 * 1024 + 1, 'x')
                                       << QStringLiteral("Plik %1 ma wiersz dłuższy niż 1048576 znaków.");
        // 8388609 line breaks: no line is long, only the total size is over.
        QTest::newRow("file too large") << QByteArray(8 * 1024 * 1024 + 1, '\n')
                                        << QStringLiteral("Cannot open file \"%1\". It is larger than");
    }
    void openRefusesWhatIsNoText()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, message);
        const QString fileName = dir->filePath(QStringLiteral("obrazek.txt"));
        writeFile(fileName, bytes);
        Form4->Memo1->setPlainText(QStringLiteral("mój tekst"));
        dialogs->answerFile(fileName);
        Form4->Otwrz1->trigger();
        QCOMPARE(Form4->Memo1->toPlainText(), QStringLiteral("mój tekst"));
        const QStringList shown = dialogs->messages();
        QCOMPARE(shown.size(), 1);
        // Compared by prefix, since the message may go on after the file name.
        QVERIFY2(shown.constFirst().startsWith(message.arg(fileName)), qPrintable(shown.constFirst()));
    }

    // A line as long as the editor takes, without a blank to wrap it at: the window lays it out
    // and paints it, where wrapping it at word boundaries took minutes.
    void openLaysOutTheLongestLine_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("wrap");
        // 1048576 x's with no blank have to wrap anywhere; 80000 copies of the 13-byte sentence,
        // 1040000 bytes, wrap at word boundaries.
        QTest::newRow("one word") << QByteArray(1024 * 1024, 'x') << int(QTextOption::WrapAnywhere);
        QTest::newRow("words") << QByteArray("Ala ma kota. ").repeated(80'000)
                               << int(QTextOption::WrapAtWordBoundaryOrAnywhere);
    }
    void openLaysOutTheLongestLine()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(int, wrap);
        const QString fileName = dir->filePath(QStringLiteral("dlugi.txt"));
        writeFile(fileName, bytes);
        showEditor();
        dialogs->answerFile(fileName);
        Form4->Otwrz1->trigger();
        QVERIFY(dialogs->messages().isEmpty());
        // Bytes and characters are compared by count, which holds here because the data is ASCII,
        // one character per byte.
        QCOMPARE(Form4->Memo1->toPlainText().size(), bytes.size());
        QCOMPARE(int(Form4->Memo1->wordWrapMode()), wrap);
        // repaint paints at once, so the first block is laid out before its line count is read.
        Form4->Memo1->viewport()->repaint();
        // The text has no line break, so it is one block, which has to be wrapped into more than
        // 1000 lines.
        QVERIFY(Form4->Memo1->document()->firstBlock().layout()->lineCount() > 1000);
    }

    void failedSaveKeepsTheOldFile()
    {
        const QString fileName = dir->filePath(QStringLiteral("notatki.txt"));
        writeFile(fileName, "stary tekst\n");
        // 200 copies of the line make several thousand bytes, far beyond the 1024-byte limit.
        const QString text = QStringLiteral("nowy tekst, dłuższy niż pozwala dysk\n").repeated(200);
        Form4->Memo1->setPlainText(text);
        dialogs->answerFile(fileName);
        {
            // The limit holds only inside these braces, that is, during the save.
            const testing::FileSizeLimit fullDisc(1024);
            Form4->Zapisz1->trigger();
        }
        QCOMPARE(dialogs->errors().size(), 1);
        const QString error = dialogs->errors().constFirst();
        QCOMPARE(error, QStringLiteral("Cannot create file \"%1\". File too large.").arg(fileName));
        QCOMPARE(fileContent(fileName), QByteArray("stary tekst\n"));
        // Besides the old file keeping its old bytes, no other file is left in the directory.
        QCOMPARE(QDir(dir->path()).entryList(QDir::Files), QStringList { QStringLiteral("notatki.txt") });
        QCOMPARE(Form4->Memo1->toPlainText(), text);
    }

    void printsOnPagesWithMargins()
    {
        testing::RecordingPrinter recording;
        // Short lines, and one long line that has to wrap at the margin.
        const QString text = QStringLiteral("linia %1\n").repeated(150).arg(1) + QStringLiteral("słowo ").repeated(120);
        Form4->Memo1->setPlainText(text);
        setSizeText(QStringLiteral("12"));
        dialogs->answerPrinter(true);
        Form4->N1->trigger();

        QVERIFY(dialogs->errors().isEmpty());
        QCOMPARE(dialogs->count(ShownDialog::Kind::Printer), 1);
        const testing::RecordingPrintTarget& target = recording.target();
        QCOMPARE(target.started, 1);
        QCOMPARE(target.ended, 1);
        QCOMPARE(target.titles, QStringList { QStringLiteral("Edytor tekstu dla Kavrino") });
        // At least three pages, printed between one start and one end under the window's title.
        QVERIFY2(target.pages.size() >= 3, qPrintable(QString::number(target.pages.size())));

        const QRect pageRect(QPoint(0, 0), testing::RecordingPrintTarget::pageSize);
        // 15 mm in device dots, less one pixel of slack: at 300 dpi, for example, 15 / 25.4 * 300
        // = 177.2, which rounds to 177, so the margin is 176.
        const int margin = qRound(15.0 / 25.4 * target.pages.constFirst().logicalDpiX()) - 1;
        const QRect inside = pageRect.adjusted(margin, margin, -margin, -margin);
        // Every page has ink inside the margins and none in the four bands of margin width along
        // its edges.
        for (const QImage& page : target.pages) {
            QVERIFY(hasInk(page, inside));
            QVERIFY(!hasInk(page, QRect(0, 0, pageRect.width(), margin)));
            QVERIFY(!hasInk(page, QRect(0, inside.bottom() + 1, pageRect.width(), margin)));
            QVERIFY(!hasInk(page, QRect(0, 0, margin, pageRect.height())));
            QVERIFY(!hasInk(page, QRect(inside.right() + 1, 0, margin, pageRect.height())));
        }
        // The job has ended, not been left open.
        QVERIFY(!recording.printer().printing());
    }

    void printThatDoesNotHappen_data()
    {
        QTest::addColumn<bool>("confirmed");
        QTest::addColumn<QStringList>("errors");
        QTest::newRow("dialog cancelled") << false << QStringList();
        QTest::newRow("printer fails to start")
            << true << QStringList { QStringLiteral("Printer selected is not valid.") };
    }
    void printThatDoesNotHappen()
    {
        QFETCH(bool, confirmed);
        QFETCH(QStringList, errors);
        testing::RecordingPrinter recording;
        // The target would fail at start in both rows: a cancelled dialog never reaches it and
        // shows no error, a confirmed one gives the invalid-printer error, and in neither case is
        // a job started.
        recording.target().failToStart = true;
        dialogs->answerPrinter(confirmed);
        Form4->N1->trigger();
        QCOMPARE(dialogs->errors(), errors);
        QCOMPARE(recording.target().started, 0);
        QVERIFY(!recording.printer().printing());
    }
};

QTEST_MAIN(TestTextEditor)
#include "tst_text_editor.moc"

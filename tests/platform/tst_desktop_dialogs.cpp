// The desktop side of the dialog seam, with Qt's real dialogs: each test answers the dialog from
// a timer, as a user would, once it has opened.
#include "platform/Dialogs.h"
#include "support/WhenModalOpen.h"

#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QFontDatabase>
#include <QFontDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <functional>

using testing::whenOpen;

class TestDesktopDialogs : public QObject {
    Q_OBJECT
private slots:
    void messageBoxesShowTheirTextAsTyped_data()
    {
        QTest::addColumn<bool>("question");
        QTest::newRow("message") << false;
        QTest::newRow("yes or no") << true;
    }
    void messageBoxesShowTheirTextAsTyped()
    {
        QFETCH(bool, question);
        const QString text = QStringLiteral("'<b>1</b> & <i>2</i>' is not a valid integer value.");
        QString shown;
        Qt::TextFormat format = Qt::AutoText;
        whenOpen<QMessageBox>([&](QMessageBox* box) {
            if (const auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"))) {
                shown = label->text();
                format = label->textFormat();
            }
            box->done(QMessageBox::No);
        });
        if (question)
            platform::dialogs().askYesNo(QStringLiteral("Kavrino"), text, platform::MessageIcon::Question);
        else
            platform::dialogs().showMessage(QStringLiteral("Kavrino"), text, platform::MessageIcon::Error);
        QCOMPARE(shown, text);
        QCOMPARE(format, Qt::PlainText);
    }

    // Confirmed unchanged, the font dialog gives back the font it was given, upright even in a face
    // that does not call its upright style "Normal".
    void fontDialogConfirmedUnchangedKeepsTheFont()
    {
        QFont upright(QStringLiteral("DejaVu Sans"));
        upright.setPixelSize(11);
        if (!QFontDatabase::families().contains(upright.family()))
            QSKIP("DejaVu Sans is not installed");
        whenOpen<QDialog>([](QDialog* dialog) { dialog->accept(); });
        const std::optional<platform::FontChoice> chosen = platform::dialogs().chooseFont({ upright, Qt::black });
        QVERIFY(chosen);
        QCOMPARE(chosen->font.family(), upright.family());
        QCOMPARE(chosen->font.style(), QFont::StyleNormal);
        QCOMPARE(chosen->font.weight(), QFont::Normal);
    }

    // Enter in the font dialog's fields confirms the whole dialog and Esc cancels it, rather than
    // closing the font choice inside it and leaving its frame open.
    void fontDialogTakesEnterAndEsc_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<bool>("confirmed");
        QTest::newRow("Enter") << int(Qt::Key_Return) << true;
        QTest::newRow("Esc") << int(Qt::Key_Escape) << false;
    }
    void fontDialogTakesEnterAndEsc()
    {
        QFETCH(int, key);
        QFETCH(bool, confirmed);
        bool leftOpen = false;
        whenOpen<QDialog>([&](QDialog* dialog) {
            auto* fonts = dialog->findChild<QFontDialog*>();
            QWidget* field = fonts ? fonts->findChild<QLineEdit*>() : nullptr;
            QTest::keyClick(field ? field : dialog, Qt::Key(key));
            if (dialog->isVisible()) {
                leftOpen = true;
                dialog->done(QDialog::Rejected);
            }
        });
        QFont font(QStringLiteral("DejaVu Sans"));
        font.setPointSize(13);
        const std::optional<platform::FontChoice> chosen = platform::dialogs().chooseFont({ font, Qt::black });
        QVERIFY(!leftOpen);
        QCOMPARE(chosen.has_value(), confirmed);
        if (chosen)
            QCOMPARE(chosen->font.pointSize(), 13);
    }

    // The type box reads each description as the program wrote it, patterns and all, and no more.
    void fileTypesReadAsWritten()
    {
        QStringList shown;
        whenOpen<QFileDialog>([&](QFileDialog* dialog) {
            if (const auto* types = dialog->findChild<QComboBox*>(QStringLiteral("fileTypeCombo")))
                for (int i = 0; i < types->count(); ++i)
                    shown << types->itemText(i);
            dialog->reject();
        });
        platform::dialogs().openFile({ QString(),
            QStringLiteral("Pliki wykonywalne (*.exe; *.bat)|*.exe; *.bat|Wszystkie pliki (*.*)|*.*|Teksty|*.txt"),
            QString(), QString() });
        QCOMPARE(shown, (QStringList { "Pliki wykonywalne (*.exe; *.bat)", "Wszystkie pliki (*.*)", "Teksty" }));
    }

    // A name typed without an extension takes that of the file type chosen in the dialog.
    void savePictureAddsTheChosenTypesExtension_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("expected");
        QTest::newRow("bitmap, the default") << -1 << "rysunek.bmp";
        QTest::newRow("PNG chosen") << 1 << "rysunek.png";
        QTest::newRow("bitmap chosen again") << 0 << "rysunek.bmp";
    }
    void savePictureAddsTheChosenTypesExtension()
    {
        QFETCH(int, type);
        QFETCH(QString, expected);
        QTemporaryDir dir;
        whenOpen<QFileDialog>([&](QFileDialog* dialog) {
            // The arrow keys on the type box, as a user chooses.
            if (auto* types = dialog->findChild<QComboBox*>(QStringLiteral("fileTypeCombo")); types && type >= 0) {
                QTest::keyClick(types, Qt::Key_Down);
                if (type == 0)
                    QTest::keyClick(types, Qt::Key_Up);
            }
            if (auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
                name->setText(QStringLiteral("rysunek"));
            static_cast<QDialog*>(dialog)->accept(); // as the dialog's own button does
        });
        const std::optional<QString> chosen = platform::dialogs().savePicture({ QString(),
            QStringLiteral("Bitmaps (*.bmp)|*.bmp|PNG (*.png)|*.png"), QStringLiteral("bmp"), dir.filePath("*.bmp") });
        QVERIFY(chosen);
        QCOMPARE(*chosen, dir.filePath(expected));
    }
};

QTEST_MAIN(TestDesktopDialogs)
#include "tst_desktop_dialogs.moc"

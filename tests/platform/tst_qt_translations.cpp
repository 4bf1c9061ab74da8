// Qt's own dialogs and menus speak Polish in the programs, whatever the desktop's language: each
// kind of Qt dialog the programs open is opened through the platform, as a program opens it, and
// its buttons and labels are read.
#include "platform/Application.h"
#include "platform/Dialogs.h"
#include "support/WhenModalOpen.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPrintDialog>
#include <QPrinter>
#include <QTest>
#include <functional>
#include <memory>

using testing::whenOpen;

namespace {

// The texts a dialog shows: its caption, and those of its buttons and labels, without the
// ampersands that mark their keys.
QStringList textsOf(const QWidget* dialog)
{
    // The caption comes first, so the list is never empty once this has run. dialogsArePolish
    // relies on that to tell whether a dialog appeared at all.
    QStringList texts { dialog->windowTitle() };
    for (const auto* button : dialog->findChildren<QAbstractButton*>())
        if (button->isVisibleTo(dialog))
            texts << button->text();
    for (const auto* label : dialog->findChildren<QLabel*>())
        if (label->isVisibleTo(dialog))
            texts << label->text();
    // Removes every ampersand, so "&Otwórz" compares as "Otwórz".
    texts.replaceInStrings(QStringLiteral("&"), QString());
    return texts;
}

using Opening = std::function<void()>;

} // namespace

class TestQtTranslations : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // The desktop's language is English; the programs speak Polish all the same.
        qputenv("LANGUAGE", "en");
        // The environment variable and the default locale are both set before
        // platform::Application is constructed, so it starts under an English desktop.
        QLocale::setDefault(QLocale(QLocale::English));
        application_ = std::make_unique<platform::Application>();
    }
    // The application is destroyed here rather than with the test object.
    void cleanupTestCase() { application_.reset(); }

    void dialogsArePolish_data()
    {
        QTest::addColumn<Opening>("open");
        QTest::addColumn<QStringList>("polish");
        QTest::addColumn<QStringList>("english");
        // Shared by the three file dialogs: one filter in the platform's label|pattern form, with
        // the other fields left empty.
        const platform::FileDialogOptions options { QString(), QStringLiteral("Teksty (*.txt)|*.txt"), {}, {} };
        // Each row gives an action that opens one modal dialog, the Polish texts that must appear
        // in it and the English texts that must not.
        QTest::newRow("question") << Opening([] {
            platform::dialogs().askYesNo(
                QStringLiteral("Kavrino"), QStringLiteral("?"), platform::MessageIcon::Question);
        }) << QStringList { "Tak", "Nie" }
                                  << QStringList { "Yes", "No" };
        QTest::newRow("open file") << Opening([options] { platform::dialogs().openFile(options); })
                                   << QStringList { "Otwórz", "Anuluj", "Szukaj w:" }
                                   << QStringList { "Open", "Cancel", "Look in:" };
        QTest::newRow("save file") << Opening([options] { platform::dialogs().saveFile(options); })
                                   << QStringList { "Zachowaj", "Anuluj", "Nazwa pliku:" }
                                   << QStringList { "Save", "Save As", "Cancel" };
        QTest::newRow("open picture") << Opening([options] { platform::dialogs().openPicture(options); })
                                      << QStringList { "Otwórz", "Anuluj" } << QStringList { "Open", "Cancel" };
        QTest::newRow("colour") << Opening([] { platform::dialogs().chooseColor(Qt::red); })
                                << QStringList { "Wybierz kolor", "Anuluj", "Kolory podstawowe" }
                                << QStringList { "Cancel", "Select Color", "Basic colors" };
        QTest::newRow("font") << Opening([] {
            platform::dialogs().chooseFont({ QApplication::font(), Qt::black });
        }) << QStringList { "Wybierz czcionkę", "Anuluj", "Czcionka", "Rozmiar" }
                              << QStringList { "Cancel", "Select Font", "Font", "Size" };
        // The print dialog is made directly from Qt, parented to whatever window is active, and
        // run with exec.
        QTest::newRow("print") << Opening([] {
            QPrinter printer;
            QPrintDialog(&printer, QApplication::activeWindow()).exec();
        }) << QStringList { "Wydrukuj", "Anuluj", "Właściwości" }
                               << QStringList { "Cancel", "Print", "Properties" };
    }
    void dialogsArePolish()
    {
        QFETCH(Opening, open);
        QFETCH(QStringList, polish);
        QFETCH(QStringList, english);
        QStringList shown;
        // Set up before open(), which blocks while the modal dialog runs. The handler reads the
        // texts and then rejects the dialog, which ends that modal run and lets open() return.
        whenOpen<QDialog>([&](QDialog* dialog) {
            shown = textsOf(dialog);
            dialog->reject();
        });
        open();
        // An empty list means the handler never ran, so no dialog was seen.
        QVERIFY(!shown.isEmpty());
        for (const QString& text : polish)
            QVERIFY2(shown.contains(text), qPrintable(shown.join(u'|')));
        for (const QString& text : english)
            QVERIFY2(!shown.contains(text), qPrintable(shown.join(u'|')));
    }

    // A text field's own menu: undo, cut, copy, paste and the rest.
    void textFieldMenuIsPolish()
    {
        QLineEdit field;
        // createStandardContextMenu gives the new menu to the caller, hence the unique_ptr.
        const std::unique_ptr<QMenu> menu(field.createStandardContextMenu());
        QStringList shown;
        for (const QAction* action : menu->actions())
            if (!action->isSeparator())
                shown << action->text().remove(u'&').section(u'\t', 0, 0);
        QVERIFY2(shown.contains(QStringLiteral("Wklej")), qPrintable(shown.join(u'|')));
        QVERIFY2(!shown.contains(QStringLiteral("Paste")), qPrintable(shown.join(u'|')));
    }

private:
    std::unique_ptr<platform::Application> application_;
};

QTEST_MAIN(TestQtTranslations)
#include "tst_qt_translations.moc"

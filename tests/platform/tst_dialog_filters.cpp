/*
 * Checks, row by row, that platform::toQtFilter turns a filter of label|patterns pairs into Qt's
 * own filter string. Each label is kept as written and is followed by its patterns in parentheses,
 * even when the label already shows them.
 */
#include "platform/Dialogs.h"

#include <QTest>

class TestDialogFilters : public QObject {
    Q_OBJECT
private slots:
    void filtersBecomeQtFilters_data()
    {
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QString>("qtFilter");
        QTest::newRow("patterns already named") << "Bitmaps (*.bmp)|*.bmp"
                                                << "Bitmaps (*.bmp) (*.bmp)";
        QTest::newRow("patterns added") << "Teksty|*.txt"
                                        << "Teksty (*.txt)";
        // Each pair becomes one choice, and the choices are joined by ";;". Patterns split by
        // semicolons are listed with single spaces.
        QTest::newRow("two patterns, two choices")
            << "Pliki wykonywalne (*.exe; *.bat)|*.exe; *.bat|Wszystkie pliki (*.*)|*.*"
            << "Pliki wykonywalne (*.exe; *.bat) (*.exe *.bat);;Wszystkie pliki (*.*) (*)";
        // On the original platform "*.*" takes names without a dot as well.
        QTest::newRow("every file") << "Wszystkie pliki (*.*)|*.*"
                                    << "Wszystkie pliki (*.*) (*)";
        // A "*.*" among other patterns becomes "*" as well.
        QTest::newRow("every file among others") << "Menu|*.ini;*.*"
                                                 << "Menu (*.ini *)";
    }
    void filtersBecomeQtFilters()
    {
        QFETCH(QString, filter);
        QFETCH(QString, qtFilter);
        QCOMPARE(platform::toQtFilter(filter), qtFilter);
    }
};

QTEST_GUILESS_MAIN(TestDialogFilters)
#include "tst_dialog_filters.moc"

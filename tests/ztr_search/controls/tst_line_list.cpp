#include "ztr_search/controls/LineList.h"

#include <QAccessible>
#include <QFile>
#include <QScrollBar>
#include <QTest>

namespace {

// The process's resident memory, in bytes.
qint64 residentBytes()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return -1;
    return statm.readAll().split(' ').value(1).toLongLong() * 4096;
}

bool currentLineIsInSight(const LineList& list)
{
    return list.viewport()->rect().contains(list.visualRect(list.currentIndex()));
}

} // namespace

class TestLineList : public QObject {
    Q_OBJECT
private slots:
    // A list as long as a search of a large catalogue gives costs what a short one costs: the
    // view keeps nothing for each line, and reads only the lines it shows.
    void longListHoldsNothingForEachLine()
    {
        LineList list;
        list.setGeometry(0, 0, 491, 121);
        list.setLines(QStringList { QStringLiteral("jedna") });
        list.show();
        QVERIFY(QTest::qWaitForWindowExposed(&list));
        const qint64 before = residentBytes();
        constexpr qsizetype lines = 4'000'000;
        qsizetype read = 0;
        list.setLines(lines, [&](qsizetype index) {
            ++read;
            return QStringLiteral("Linia %1").arg(index);
        });
        QTest::keyClick(&list, Qt::Key_Home);
        QTest::keyClick(&list, Qt::Key_End);
        QCoreApplication::processEvents();
        QTest::keyClick(&list, Qt::Key_PageUp);
        QCoreApplication::processEvents();
        QCOMPARE(list.itemIndex(), lines - list.viewport()->height() / list.itemHeight());
        QVERIFY(currentLineIsInSight(list));
        QVERIFY2(read < 100, qPrintable(QString::number(read)));
        // Four bytes a line would be 16 MB.
        const qint64 grown = residentBytes() - before;
        QVERIFY2(grown < 4 * 1024 * 1024, qPrintable(QStringLiteral("%1 bytes more").arg(grown)));
    }

    // The keys move the current line as in a list box, the view following it.
    void keysMoveTheCurrentLineInSight()
    {
        LineList list;
        list.setGeometry(0, 0, 491, 121);
        QStringList lines;
        for (int i = 0; i < 50; ++i)
            lines << QStringLiteral("Linia %1").arg(i);
        list.setLines(lines);
        list.show();
        QVERIFY(QTest::qWaitForWindowExposed(&list));
        const int page = list.viewport()->height() / list.itemHeight() - 1;
        QVERIFY(page > 1);
        QTest::keyClick(&list, Qt::Key_Home);
        QCOMPARE(list.itemIndex(), 0);
        const struct {
            Qt::Key key;
            int line;
        } steps[] { { Qt::Key_Down, 1 }, { Qt::Key_PageDown, 1 + page }, { Qt::Key_End, 49 }, { Qt::Key_Down, 49 },
            { Qt::Key_PageDown, 49 }, { Qt::Key_PageUp, 49 - page }, { Qt::Key_Up, 48 - page }, { Qt::Key_Home, 0 },
            { Qt::Key_Up, 0 }, { Qt::Key_PageUp, 0 } };
        for (const auto& step : steps) {
            QTest::keyClick(&list, step.key);
            QCOMPARE(list.itemIndex(), step.line);
            QVERIFY(currentLineIsInSight(list));
            QCOMPARE(list.selectionModel()->selectedRows(), QModelIndexList { list.currentIndex() });
        }
        // The last line ends the scrolled view, and the first begins it.
        QTest::keyClick(&list, Qt::Key_End);
        QCOMPARE(list.indexAt(QPoint(1, list.viewport()->height() - 1 - list.viewport()->height() % 15)).row(), 49);
        QTest::keyClick(&list, Qt::Key_Home);
        QCOMPARE(list.verticalScrollBar()->value(), 0);
        QCOMPARE(list.indexAt(QPoint(1, 1)).row(), 0);
        // The wheel scrolls by lines without moving the current one.
        QWheelEvent down(QPointF(5, 5), list.mapToGlobal(QPointF(5, 5)), QPoint(), QPoint(0, -120), Qt::NoButton,
            Qt::NoModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(list.viewport(), &down);
        QCOMPARE(list.verticalScrollBar()->value(), QApplication::wheelScrollLines());
        QCOMPARE(list.indexAt(QPoint(1, 1)).row(), QApplication::wheelScrollLines());
        QCOMPARE(list.itemIndex(), 0);
    }

    // A screen reader finds a list, with the lines as its items.
    void assistiveTechnologyFindsAList()
    {
        LineList list;
        list.setLines(
            QStringList { QStringLiteral("Znaleziono 2 programów"), QStringLiteral("Żółw"), QStringLiteral("Szachy") });
        list.show();
        QVERIFY(QTest::qWaitForWindowExposed(&list));
        QAccessibleInterface* view = QAccessible::queryAccessibleInterface(&list);
        QVERIFY(view);
        QCOMPARE(view->role(), QAccessible::List);
        QVERIFY(view->tableInterface());
        QCOMPARE(view->tableInterface()->rowCount(), 3);
        QAccessibleInterface* line = view->tableInterface()->cellAt(1, 0);
        QVERIFY(line);
        QCOMPARE(line->text(QAccessible::Name), QStringLiteral("Żółw"));
    }
};

QTEST_MAIN(TestLineList)
#include "tst_line_list.moc"

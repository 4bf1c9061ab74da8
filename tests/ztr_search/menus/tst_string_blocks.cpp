#include "ztr_search/menus/StringBlocks.h"

#include <QTest>
#include <memory>

class TestStringBlocks : public QObject {
    Q_OBJECT
private slots:
    // Values of every size, some larger than a block, made one after another: each keeps its own
    // characters, ends in a null as a QString's characters do, and outlives what made it.
    void stringsKeepTheirCharacters()
    {
        QStringList expected;
        QList<QString> made;
        {
            auto blocks = std::make_unique<StringBlocks>();
            for (int i = 0; i < 3000; ++i) {
                const QString value = QString(i % 7 == 0 ? 70'000 + i : i % 90, QChar(u'a' + i % 26)) + u'ż';
                expected << value;
                made << blocks->make(value);
            }
            made << blocks->make({ u"KAT", u"\\", u"PLIK.EXE" });
            expected << QStringLiteral("KAT\\PLIK.EXE");
        }
        QCOMPARE(QStringList(made), expected);
        for (const QString& value : made)
            QCOMPARE(value.utf16()[value.size()], u'\0');
    }

    void anEmptyValueIsAnEmptyString()
    {
        StringBlocks blocks;
        QVERIFY(blocks.make(QStringView()).isEmpty());
        QVERIFY(blocks.make({ u"", QStringView() }).isEmpty());
    }

    // A string shares its block with its neighbours, also once what made them is gone: changing
    // it, in place or by growing it either way, must leave them as they were.
    void changingAStringLeavesTheOthers()
    {
        auto blocks = std::make_unique<StringBlocks>();
        const QString before = blocks->make(u"przed");
        QString changed = blocks->make(u"środek");
        const QString after = blocks->make(u"po");
        blocks.reset();
        changed[0] = u'Ś';
        changed.append(QStringLiteral(" i dalej"));
        changed.prepend(u'>');
        QCOMPARE(changed, QStringLiteral(">Środek i dalej"));
        QCOMPARE(before, QStringLiteral("przed"));
        QCOMPARE(after, QStringLiteral("po"));
        QString copy = after;
        copy.clear();
        QCOMPARE(after, QStringLiteral("po"));
    }
};

QTEST_GUILESS_MAIN(TestStringBlocks)
#include "tst_string_blocks.moc"

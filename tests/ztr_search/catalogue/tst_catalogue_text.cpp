/*
 * Tests the catalogue's pure text helpers, comparing each output with an expected string. They
 * cover Polish upper-casing, both in WielkieLitery and in the UTF-8 mapping the database engine
 * uses. They also cover building and cutting result lines, the summary line, the order of disc
 * names and the search statement with its pattern.
 */
#include "ztr_search/catalogue/CatalogueText.h"
#include "ztr_search/catalogue/WielkieLitery.h"

#include <QTest>

class TestCatalogueText : public QObject {
    Q_OBJECT
private slots:
    // Only the nine small Polish letters and ASCII letters are raised. Other letters such as ä or
    // é stay as they are, and so do LIKE wildcards and quotes.
    void wielkieLitery_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("upper");
        QTest::newRow("ascii") << "Gra"
                               << "GRA";
        QTest::newRow("polish word") << "źródło"
                                     << "ŹRÓDŁO";
        QTest::newRow("all nine polish letters") << "ąćęłńóśźż"
                                                 << "ĄĆĘŁŃÓŚŹŻ";
        QTest::newRow("capitals stay") << "ĄĆĘŁŃÓŚŹŻ ABC"
                                       << "ĄĆĘŁŃÓŚŹŻ ABC";
        QTest::newRow("other letters stay") << "äöüéß"
                                            << "äöüéß";
        QTest::newRow("wildcards, quote and blanks kept") << " a_b%\"c "
                                                          << " A_B%\"C ";
        QTest::newRow("empty") << ""
                               << "";
    }
    void wielkieLitery()
    {
        QFETCH(QString, text);
        QFETCH(QString, upper);
        QCOMPARE(WielkieLitery(text), upper);
        // The engine's upper() works on UTF-8 with the same table.
        std::string mapped;
        const QByteArray utf8 = text.toUtf8();
        // applyUtf8 reports whether anything changed. When nothing did, the test takes the input
        // itself as the mapped text.
        const bool changed = wielkieLiteryMapping().applyUtf8(std::string_view(utf8.constData(), utf8.size()), mapped);
        QCOMPARE(changed ? QString::fromStdString(mapped) : text, upper);
    }

    void longWordsAreNotCut()
    {
        const QString word(1000, u'ż');
        QCOMPARE(WielkieLitery(word), QString(1000, u'Ż'));
    }

    void resultLineJoinsTheFiveFields()
    {
        // The arguments go name, description, requirements, install path, disc. The requirements
        // "." do not appear in the line.
        QCOMPARE(resultLine(QStringLiteral("Szachy"), QStringLiteral("Gra logiczna"), QStringLiteral("."),
                     QStringLiteral("GRY\\SZACHY\\SETUP.EXE"), QStringLiteral("Płyta 5")),
            QStringLiteral("Szachy - Gra logiczna. Instalacja: GRY\\SZACHY\\SETUP.EXE. Płyta: Płyta 5"));
    }

    // These rows fix where a line is cut. The disc is all that follows the first ". Płyta: ". The
    // path is whatever lies between the first "Instalacja: " and that marker, or empty when no
    // "Instalacja: " comes before it. Without the marker, or on a summary line, neither part is
    // found.
    void cuttingALineGivesInstallPathAndDisc_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<bool>("cut");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("disc");
        const QString longPath
            = QStringLiteral("INSTALACJE\\%1\\%2\\SETUP.EXE").arg(QString(40, u'A'), QString(40, u'B'));
        QTest::newRow("built line") << resultLine("Szachy", "Gra logiczna", ".", "GRY\\SZACHY\\SETUP.EXE", "Płyta 5")
                                    << true << "GRY\\SZACHY\\SETUP.EXE"
                                    << "Płyta 5";
        QTest::newRow("full stop path") << resultLine("Gra", ".", ".", ".", "Płyta 5") << true << "."
                                        << "Płyta 5";
        QTest::newRow("empty path") << "Gra - Instalacja: . Płyta: P" << true << ""
                                    << "P";
        QTest::newRow("long path kept whole")
            << resultLine("Gra", ".", ".", longPath, "Płyta 5") << true << longPath << "Płyta 5";
        QTest::newRow("Instalacja in the description")
            << resultLine("Gra", "Instalacja: ALT", ".", "GRY\\SETUP.EXE", "Płyta 5") << true
            << "ALT. Instalacja: GRY\\SETUP.EXE"
            << "Płyta 5";
        QTest::newRow("Płyta in the description after Instalacja")
            << resultLine("Gra", "Instalacja: ALT.EXE. Płyta: Stara", ".", "GRY\\SETUP.EXE", "Płyta 5") << true
            << "ALT.EXE"
            << "Stara. Instalacja: GRY\\SETUP.EXE. Płyta: Płyta 5";
        QTest::newRow("Płyta in the description before Instalacja")
            << resultLine("Gra", "Opis. Płyta: Stara", ".", "GRY\\SETUP.EXE", "Płyta 5") << true << ""
            << "Stara. Instalacja: GRY\\SETUP.EXE. Płyta: Płyta 5";
        QTest::newRow("summary line") << "Znaleziono 3 programów" << false << ""
                                      << "";
        QTest::newRow("no disc marker") << "Gra - opis Instalacja: GRY\\SETUP.EXE" << false << ""
                                        << "";
    }
    void cuttingALineGivesInstallPathAndDisc()
    {
        QFETCH(QString, line);
        QFETCH(bool, cut);
        QFETCH(QString, path);
        QFETCH(QString, disc);
        // Even with "Instalacja: " present, a line without a disc marker yields no path.
        QCOMPARE(installPathOfLine(line), cut ? std::optional(path) : std::nullopt);
        QCOMPARE(discNameOfLine(line), disc.isEmpty() ? std::nullopt : std::optional(disc));
    }

    void summaryLine_data()
    {
        QTest::addColumn<qsizetype>("count");
        QTest::addColumn<QString>("line");
        QTest::newRow("none") << qsizetype(0) << "Znaleziono 0 programów";
        QTest::newRow("one") << qsizetype(1) << "Znaleziono 1 programów";
        // 70000 is more than 16 bits can hold. The word "programów" stays the same for every
        // count.
        QTest::newRow("beyond 16 bits") << qsizetype(70000) << "Znaleziono 70000 programów";
    }
    void summaryLine()
    {
        QFETCH(qsizetype, count);
        QFETCH(QString, line);
        QCOMPARE(::summaryLine(count), line);
        QVERIFY(isSummaryLine(line));
    }

    // Polish letters after their Latin ones, small and capital letters alike, equal names as given.
    void discNamesInPolishOrder()
    {
        const QStringList names { "Żaba", "zapis", "Źdźbło", "ala", "Ćma", "cebula", "Łódź", "lato", "Gra", "GRA" };
        QStringList sorted;
        // polishOrder gives indices into the list, not a sorted copy. Gra stays before GRA because
        // that is their order in names.
        for (const std::size_t index : polishOrder(names))
            sorted << names.at(static_cast<qsizetype>(index));
        QCOMPARE(
            sorted, (QStringList { "ala", "cebula", "Ćma", "Gra", "GRA", "lato", "Łódź", "zapis", "Źdźbło", "Żaba" }));
    }

    void searchStatementBindsThePattern()
    {
        // The condition passed in is added as the last "and (…)" clause. It brings the only '?' of
        // the statement.
        const QString text = searchStatement(QStringLiteral("upper(x) like ?")).join(u'\n');
        QCOMPARE(text.count(u'?'), 1);
        QVERIFY(text.endsWith(QStringLiteral("and (upper(x) like ?)")));
        QVERIFY(!text.contains(u'"'));
        // The pattern is only wrapped in '%'. The '_' is left as it is.
        QCOMPARE(searchPattern(QStringLiteral("A_B")), QStringLiteral("%A_B%"));
    }
};

// No window is needed, so the test runs without a GUI.
QTEST_GUILESS_MAIN(TestCatalogueText)
#include "tst_catalogue_text.moc"

// A second copy of ztr_search for the tests of several programs on one catalogue: the test
// program starts itself with one of these roles, on the catalogue its environment names.
#pragma once

#include "platform/Application.h"
#include "platform/Errors.h"
#include "ztr_search/ProgramStart.h"
#include "ztr_search/catalogue/DiscWriter.h"
#include "ztr_search/controls/LineList.h"
#include "ztr_search/formBazaDanych.h"
#include "ztr_search/formSzukaj.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTextStream>
#include <cstdio>
#include <optional>
#include <vector>

namespace otherProgram {

constexpr int programsPerDisc = 40;

// Adds `discs` discs named after `writer`, as fast as it can; 0 when every one was stored.
inline int addDiscs(const QString& writer, int discs)
{
    platform::Application application;
    createZintraSearchForms(application);
    DiscWriter discWriter(*frmBazaDanych);
    const std::vector<ProgramRecord> programs(programsPerDisc,
        { QStringLiteral("Program"), QStringLiteral("Opis"), QStringLiteral("P\\SETUP.EXE"), QStringLiteral(".") });
    try {
        for (int disc = 0; disc < discs; ++disc) {
            const QString serial = QStringLiteral("%1%2").arg(writer).arg(disc, 7, 10, QChar(u'0'));
            if (discWriter.add(QStringLiteral("Płyta %1 %2").arg(writer).arg(disc), serial, programs)
                != DiscWriter::Result::Added)
                return 1;
        }
    } catch (const platform::Error& error) {
        std::fprintf(stderr, "%s\n", qPrintable(error.message()));
        return 2;
    }
    return 0;
}

// Starts with its search window, then for each word read from standard input searches it as the
// user would and writes the result lines, then an empty line.
inline int searchWordsFromInput()
{
    platform::Application application;
    createZintraSearchForms(application);
    QTextStream in(stdin);
    QTextStream out(stdout);
    for (QString word; in.readLineInto(&word);) {
        frmSzukaj->Edit_tytul->setText(word);
        try {
            frmSzukaj->button_szukajClick();
            for (const QString& line : frmSzukaj->ListBox1->lines())
                out << line << '\n';
        } catch (const platform::Error& error) {
            out << "error: " << error.message() << '\n';
        }
        out << '\n';
        out.flush();
    }
    return 0;
}

// The role asked for on the command line, or nothing when the program runs as a test.
inline std::optional<int> runRole(int argc, char** argv)
{
    if (argc == 4 && qstrcmp(argv[1], "--add-discs") == 0)
        return addDiscs(QString::fromLocal8Bit(argv[2]), QByteArray(argv[3]).toInt());
    if (argc == 2 && qstrcmp(argv[1], "--search") == 0)
        return searchWordsFromInput();
    return std::nullopt;
}

} // namespace otherProgram

// A test program whose copies can take the roles above.
#define OTHER_PROGRAM_TEST_MAIN(TestObject)                                                                            \
    int main(int argc, char** argv)                                                                                    \
    {                                                                                                                  \
        QApplication application(argc, argv);                                                                          \
        if (const std::optional<int> role = otherProgram::runRole(argc, argv))                                         \
            return *role;                                                                                              \
        TestObject test;                                                                                               \
        QTEST_SET_MAIN_SOURCE_PATH                                                                                     \
        return QTest::qExec(&test, argc, argv);                                                                        \
    }

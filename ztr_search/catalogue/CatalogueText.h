// The texts the search window builds from the catalogue: the statements it runs and the lines it
// lists. The line format is read back by the installer launch, so it changes only with it.
#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>
#include <cstdint>
#include <optional>
#include <vector>

// The five columns a word is looked for in.
QStringList searchedColumns();
// Which rows a search statement reads: each program with its disc, as a result line needs, or
// each program that names a disc, alone, for a statement that needs no more of the disc than its
// id. The second reads a program whose disc is missing too, and a program once whatever number of
// discs share its disc's id.
enum class SearchedRows { ProgramsWithTheirDiscs, ProgramsAlone };

// The search statement around `anyColumnLike`, the engine's condition that any searched column,
// upper-cased, is like the one pattern bound to it, searchPattern(word). Each row holds the
// columns of a result line, or those `selected` lists instead.
QStringList searchStatement(const QString& anyColumnLike, const QString& selected = QString(),
    SearchedRows rows = SearchedRows::ProgramsWithTheirDiscs);
// The same search as the programs `programsMatching` holds for, with those of every disc
// `discsMatching` holds for: each the condition that the word is in a searched column of its own
// table, `programsMatching` with its bound values a second time after those of `discsMatching`.
// `rowKey` names each program and keeps the rows in the order the plain statement gives; it
// follows the plain statement's columns in each row.
// With `programsIndex`, the programs' own part reads its index table beside the programs and
// takes its rows in the index's order: `matching` stands for `programsMatching` there, with the
// same bound values, and the index's `rowKey` for `rowKey`.
struct ProgramsIndex {
    QString table;
    QString matching;
    QString rowKey;
};
QStringList narrowedSearchStatement(const QString& programsMatching, const QString& discsMatching,
    const QString& rowKey, const QString& selected = QString(),
    SearchedRows rows = SearchedRows::ProgramsWithTheirDiscs, const ProgramsIndex& programsIndex = {});
// Each disc's id and its `discKey`, of the discs `idsAmong` holds for, or of all when it is empty,
// ordered by id.
QStringList discKeysStatement(const QString& discKey, const QString& idsAmong = QString());
// The columns of the result lines of the rows that `programsAmong` and `discsAmong` name, each
// row followed by its `programKey` and `discKey`, as program_key and disc_key.
QStringList linesOfRowsStatement(
    const QString& programKey, const QString& discKey, const QString& programsAmong, const QString& discsAmong);
// The searched columns of the programs' table, and of the discs' table.
QStringList programColumns();
QStringList discColumns();
// "%" + word + "%": the word's own "%" and "_" keep acting as wildcards.
QString searchPattern(const QString& upperCasedWord);

// All programs of one disc; its one "?" is bound to the disc's id.
QStringList discStatement();

// The indexes of `names` in the order a Polish reader sorts them, small and capital letters
// alike; equal names keep their order.
std::vector<std::size_t> polishOrder(const QStringList& names);

// A stored value as a result line shows it: "." stands for an empty value in the catalogue, and a
// missing one shows the same.
QString lineField(const QVariant& value);

// name + " - " + description + requirements + " Instalacja: " + install path + ". Płyta: " + disc.
QString resultLine(const QString& name, const QString& description, const QString& requirements,
    const QString& installPath, const QString& discName);

// The install path of a program line: the text between the first "Instalacja: " and the first
// ". Płyta: ", empty when they come the other way round. Nothing when the line lacks either.
std::optional<QString> installPathOfLine(const QString& line);
// The disc name of a program line: the rest of it after the first ". Płyta: ".
std::optional<QString> discNameOfLine(const QString& line);

// "Znaleziono N programów"
QString summaryLine(qsizetype programCount);

// The summary line, and any line that starts like it, has no description.
bool isSummaryLine(const QString& line);

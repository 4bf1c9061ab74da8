// What the catalogue is to the database engine: its tables, the columns a search looks a word up
// in, and the columns kept unique. The engine creates the tables on a machine that has none yet;
// the program, its import tool and the tests all make a catalogue from here.
#pragma once

#include "platform/database/DatabaseAliases.h"

#include <QString>
#include <QStringList>
#include <vector>

// What the engine needs to make and keep a catalogue under `alias`: its file's name, its tables,
// the columns searched and the columns kept unique.
platform::DefaultAlias catalogueDefinition(const QString& alias = QStringLiteral("Zintra Search"));
// The tables of a new, empty catalogue.
QStringList catalogueSchema();
// The columns a search looks a word up in, by table, in the order a result line shows them:
// the programs' four, then the disc's name.
std::vector<platform::SearchedColumn> catalogueSearchedColumns();

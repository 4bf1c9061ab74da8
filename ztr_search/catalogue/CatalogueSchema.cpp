/*
 * Builds what the database engine needs to create and keep a catalogue under an alias. That is its
 * file's name, the statements that create its two tables and their indexes, the columns a search
 * reads, and t_plyty.id_plyty as the one column kept unique.
 */
#include "ztr_search/catalogue/CatalogueSchema.h"

platform::DefaultAlias catalogueDefinition(const QString& alias)
{
    // Two discs of one id would each show the other's programs.
    const std::vector<platform::UniqueColumn> unique { { QStringLiteral("t_plyty"), QStringLiteral("id_plyty") } };
    return { alias, QStringLiteral("bazadanych.sqlite"), catalogueSchema(), catalogueSearchedColumns(), unique };
}

QStringList catalogueSchema()
{
    return {
        QStringLiteral("create table t_plyty (id_plyty integer not null unique, nazwa_plyty text not null, "
                       "numer_seryjny text not null)"),
        QStringLiteral("create table t_programy (id_plyty integer not null, nazwa_programu text not null, "
                       "opis_programu text not null, instalacja text not null, wymagania text not null)"),
        // The duplicate check looks discs up by serial, and the searches join programs to discs.
        QStringLiteral("create index t_plyty_numer_seryjny on t_plyty (numer_seryjny)"),
        QStringLiteral("create index t_programy_id_plyty on t_programy (id_plyty)"),
    };
}

std::vector<platform::SearchedColumn> catalogueSearchedColumns()
{
    const QString programs = QStringLiteral("t_programy");
    // Lists the four program columns first, then the disc's name. CatalogueText filters this list
    // per table and keeps its order, so the order here is the order its statements use.
    return { { programs, QStringLiteral("nazwa_programu") }, { programs, QStringLiteral("opis_programu") },
        { programs, QStringLiteral("wymagania") }, { programs, QStringLiteral("instalacja") },
        { QStringLiteral("t_plyty"), QStringLiteral("nazwa_plyty") } };
}

// The result lines of an open search query, the summary line first, made from its named columns as
// the search window makes its own: for comparing a statement the test prepares with the window.
#pragma once

#include "platform/database/Database.h"
#include "ztr_search/catalogue/CatalogueText.h"

#include <QStringList>

inline QStringList openQueryLines(platform::Query& query)
{
    QStringList found;
    for (; !query.eof(); query.next())
        found << resultLine(query.fieldByName(QStringLiteral("nazwa_programu")).asString(),
            query.fieldByName(QStringLiteral("opis_programu")).asString(),
            query.fieldByName(QStringLiteral("wymagania")).asString(),
            query.fieldByName(QStringLiteral("instalacja")).asString(),
            query.fieldByName(QStringLiteral("nazwa_plyty")).asString());
    found.prepend(summaryLine(found.size()));
    return found;
}

// Where a cover disc keeps its menu: three files, looked for in this order, from the disc's root.
#pragma once

#include <QString>
#include <QStringList>

inline const QStringList discMenuFiles { QStringLiteral("\\ztr_menu\\ztr_menu.inw"),
    QStringLiteral("\\ztr_menu\\ztr_menu.ini"), QStringLiteral("\\ztr_menu\\data\\menu.ini") };

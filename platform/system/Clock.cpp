/*
 * Gives the date and time from the fixed moment when one is set, else from the real clock, and
 * formats both with the system locale.
 */
#include "platform/system/Clock.h"

#include <QLocale>
#include <QRegularExpression>

namespace platform {

namespace {
std::optional<QDateTime> fixedMoment;
}

QDateTime currentDateTime()
{
    return fixedMoment ? *fixedMoment : QDateTime::currentDateTime();
}

void setFixedDateTime(std::optional<QDateTime> moment)
{
    fixedMoment = std::move(moment);
}

QString shortDateText(const QDate& date)
{
    return QLocale::system().toString(date, QLocale::ShortFormat);
}

QString longTimeText(const QTime& time)
{
    // Qt's long format ends in the time zone ("t", "tt", "ttt"), which a clock does not show.
    QString format = QLocale::system().timeFormat(QLocale::LongFormat);
    // Removes a zone token with the spaces around it, e.g. "HH:mm:ss t" becomes "HH:mm:ss " and
    // then, trimmed, "HH:mm:ss".
    static const QRegularExpression zone(QStringLiteral("\\s*\\bt+\\b\\s*"));
    format.replace(zone, QStringLiteral(" "));
    format = format.trimmed();
    // A locale whose long format has no seconds falls back to a fixed 24-hour format with them.
    if (!format.contains(u's'))
        format = QStringLiteral("HH:mm:ss");
    return QLocale::system().toString(time, format);
}

QString todayText()
{
    return shortDateText(currentDateTime().date());
}

QString timeOfDayText()
{
    return longTimeText(currentDateTime().time());
}

} // namespace platform

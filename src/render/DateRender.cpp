/*
 * Turns a bill date into the texts of the date items, and keeps the capital tables that write a
 * year, month or day. The tables start from builtIn and can be replaced one by one from the GBK
 * files that loadCapitalDateTables reads. dateItemTexts then finds each capital by its offset from
 * the table's first value. The event decides which hints get a text: a new bill or an account
 * choice sets all three date parts, a spinner click sets only its own part, and only an account
 * choice sets the tax period items.
 */
#include "render/DateRender.h"

#include "common/TextFile.h"

#include <QDate>

namespace render {

namespace {

// Splits on single spaces. The built-in tables rely on exactly one space between entries, because
// a double space would add an empty entry and shift every later line.
QStringList words(const char *utf8)
{
    return QString::fromUtf8(utf8).split(u' ');
}

// The capitals of value from table at line value - first, or an error text.
std::pair<QString, QString> lookUp(const QStringList &table, int value, int first, const QString &tableName,
                                   const QString &unit)
{
    const int line = value - first;
    if (line >= 0 && line < table.size())
        return {table[line], QString()};
    return {QString(),
            QStringLiteral("%1中没有%2%3的大写，请在“年月日大写定义”中补上。").arg(tableName).arg(value).arg(unit)};
}

} // namespace

CapitalDateTables CapitalDateTables::builtIn()
{
    CapitalDateTables t;
    // The built-in year table has 13 entries, 2002 to 2014, so a later year gets the error text
    // until set/year.list supplies it.
    t.year = words("贰零零贰 贰零零叁 贰零零肆 贰零零伍 贰零零陆 贰零零柒 贰零零捌 贰零零玖 贰零壹零 贰零壹壹 "
                   "贰零壹贰 贰零壹叁 贰零壹肆");
    t.month = words("零壹 零贰 零叁 零肆 零伍 零陆 零柒 零捌 零玖 壹拾 壹拾壹 壹拾贰");
    t.day = words("零壹 零贰 零叁 零肆 零伍 零陆 零柒 零捌 零玖 壹拾 壹拾壹 壹拾贰 壹拾叁 壹拾肆 壹拾伍 壹拾陆 "
                  "壹拾柒 壹拾捌 壹拾玖 贰拾 贰拾壹 贰拾贰 贰拾叁 贰拾肆 贰拾伍 贰拾陆 贰拾柒 贰拾捌 贰拾玖 叁拾 叁拾壹");
    return t;
}

const QStringList &capitalDateFiles()
{
    static const QStringList files = {QStringLiteral("set/year.list"), QStringLiteral("set/month.list"),
                                      QStringLiteral("set/day.list")};
    return files;
}

QStringList loadCapitalDateTables(const AppDir &appDir, CapitalDateTables &tables)
{
    QStringList errors;
    // The order matches capitalDateFiles (year, month, day), so file i fills table i.
    QStringList *targets[] = {&tables.year, &tables.month, &tables.day};
    for (int i = 0; i < 3; ++i) {
        const QString path = appDir.path(capitalDateFiles()[i]);
        // A table is replaced only when its file was read, so a failed read leaves the previous
        // table untouched.
        if (auto lines = textfile::readGbkLines(path))
            *targets[i] = *lines;
        else
            errors << QStringLiteral("无法打开文件：%1").arg(path);
    }
    return errors;
}

DateItemTexts dateItemTexts(const QStringList &hints, int year, int month, int day, DateEvent event,
                            const CapitalDateTables &tables)
{
    const bool setsYear = event == DateEvent::NewBill || event == DateEvent::AccountChoice || event == DateEvent::YearClick;
    const bool setsMonth = event == DateEvent::NewBill || event == DateEvent::AccountChoice || event == DateEvent::MonthClick;
    const bool setsDay = event == DateEvent::NewBill || event == DateEvent::AccountChoice || event == DateEvent::DayClick;
    const bool setsTax = event == DateEvent::AccountChoice;

    const auto twoDigits = [](int v) { return QStringLiteral("%1").arg(v, 2, 10, QLatin1Char('0')); };
    // December rolls the tax limit into January of the next year: 2023-12 gives 税限年 2024 and 税限月
    // 1. Any other month gives month + 1 in the same year.
    const bool december = month == 12;

    DateItemTexts out;
    // Each text is returned with the hint's index i so the caller can find its editor; hints that
    // match no branch get no entry.
    for (int i = 0; i < hints.size(); ++i) {
        const QString &hint = hints[i];
        std::pair<QString, QString> capital;
        QString text;
        if (setsYear && hint == u"年") {
            text = QString::number(year);
        } else if (setsMonth && hint == u"月") {
            text = twoDigits(month);
        } else if (setsDay && hint == u"日") {
            text = twoDigits(day);
        } else if (setsYear && hint == u"年大写") {
            capital = lookUp(tables.year, year, kFirstTableYear, QStringLiteral("年大写表"), QStringLiteral("年"));
        } else if (setsMonth && hint == u"月大写") {
            capital = lookUp(tables.month, month, 1, QStringLiteral("月大写表"), QStringLiteral("月"));
        } else if (setsDay && hint == u"日大写") {
            capital = lookUp(tables.day, day, 1, QStringLiteral("日大写表"), QStringLiteral("日"));
        } else if (setsTax && hint == u"税款年") {
            text = QString::number(year);
        } else if (setsTax && hint == u"税限年") {
            text = QString::number(december ? year + 1 : year);
        } else if (setsTax && (hint == u"税款月" || hint == u"税款至月")) {
            text = QString::number(month);
        } else if (setsTax && hint == u"税限月") {
            text = QString::number(december ? 1 : month + 1);
        } else if (setsTax && hint == u"税款日") {
            text = QStringLiteral("1");
        } else if (setsTax && hint == u"税款至日") {
            // The last day of the month, e.g. 29 for 2024-02. The date is built on day 1, so an
            // unchecked day value does not affect it.
            text = QString::number(QDate(year, month, 1).daysInMonth());
        } else if (setsTax && hint == u"税限日") {
            text = QStringLiteral("12");
        } else {
            continue;
        }
        // A missing capital leaves that item out of texts and adds its message only once, even
        // when several items hit the same missing value.
        if (!capital.second.isEmpty()) {
            if (!out.errors.contains(capital.second))
                out.errors << capital.second;
            continue;
        }
        out.texts.emplace_back(i, capital.first.isEmpty() ? text : capital.first);
    }
    return out;
}

} // namespace render

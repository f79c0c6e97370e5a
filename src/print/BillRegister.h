#pragma once
#include <QString>
#include <vector>

class QPainter;
class QPrinter;

// The register of the bills issued in a period, as the office keeps it for its
// accountable forms: one line per bill, a spoiled one listed and marked but
// left out of the money totals. Laying out (lines into pages) is kept apart
// from drawing, so the pages are known before anything is painted.
namespace billregister {

struct Line {
    QString serial;     // 打印序号
    QString date;       // 年月日
    QString billNumber; // 票据号码, when the template has it
    QString payee;      // 收款人全称
    double amount = 0;  // 金额
    QString purpose;    // 用途
    QString operatorName;
    bool voided = false;
    QString voidReason;
};

struct Heading {
    QString company; // 汇出公司名称 of the remitter account; may be empty
    QString bank;
    QString billType;
    QString period;  // e.g. "2026-12-01 至 2026-12-31"
    bool hasBillNumber = false;
};

// One page: the lines [first, first + count) and their total in cents of the
// bills not voided.
struct Page {
    int first = 0;
    int count = 0;
    long long totalCents = 0;
};

// The sum in cents of the bills not voided, each amount taken to the cent first
// so the register adds up as the printed amounts do.
long long totalCents(const std::vector<Line> &lines, int first, int count);
int voidedCount(const std::vector<Line> &lines);

// Splits the lines into pages of at most linesPerPage whole lines (at least
// one page, even for no lines).
std::vector<Page> paginate(const std::vector<Line> &lines, int linesPerPage);

// The page geometry at a resolution: how many lines an A4 portrait page holds
// once the title, the column heads, the page total and the grand total have
// their room.
struct Geometry {
    int dpi = 0;
    int pageWidth = 0, pageHeight = 0; // device pixels
    int margin = 0;
    int lineHeight = 0;
    int titleHeight = 0;
    int footerHeight = 0;
    int linesPerPage() const;
};
Geometry geometryFor(int dpi, int pageWidth, int pageHeight);

// "#,##0.00" of cents.
QString moneyText(long long cents);

// Paints page pageIndex (from 0) of pages; the last page also carries the
// grand total, in figures and capitals, and the counts of bills.
void paintPage(QPainter &painter, const Geometry &geometry, const Heading &heading, const std::vector<Line> &lines,
               const std::vector<Page> &pages, int pageIndex);

// One printer document holding every page of the register on A4 portrait.
// A printer error throws CommandError.
void printRegister(QPrinter &printer, const Heading &heading, const std::vector<Line> &lines);

} // namespace billregister

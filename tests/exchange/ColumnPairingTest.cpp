/*
 * Tests how typed numbers pair the columns of an import file with fields of the target table
 * before any row is read. Each number is 0, to skip its column, or a 1-based field index. The
 * result either lists (field index, column index) pairs, both 0-based, or refuses with a message
 * that names the column, its header and the text typed.
 */
#include "exchange/ColumnPairing.h"

#include <gtest/gtest.h>

using exchange::Pairing;
using exchange::TargetField;

namespace {

// Eleven fields, so valid numbers run from 0 to 11; ID is flagged false and may not be filled from
// a column.
const std::vector<TargetField> kTargets = {
    {"ID", false}, {"汇出公司名称"}, {"税号"}, {"会计"}, {"汇出银行"}, {"汇出账号"},
    {"单位主管"},  {"电话"},         {"复核"}, {"记账"}, {"汇出省"},
};
const QStringList kColumns = {"公司", "银行", "账号", "电话"};

struct PairCase {
    const char *what;
    QStringList numbers;
    Pairing::Outcome outcome;
    std::vector<std::pair<int, int>> fieldColumns; // when paired
    QString says;                                  // a part of the message otherwise
};

class PairColumns : public ::testing::TestWithParam<PairCase> {};

TEST_P(PairColumns, GivesFieldsOrRefusesBeforeAnyRow)
{
    const PairCase &c = GetParam();
    const Pairing p = exchange::pairColumns(c.numbers, kColumns, kTargets);
    EXPECT_EQ(p.outcome, c.outcome) << c.what;
    if (c.outcome == Pairing::Outcome::Paired) {
        EXPECT_EQ(p.fieldColumns, c.fieldColumns) << c.what;
    } else {
        // A refusal, like an all-zero input, yields no pairs at all.
        EXPECT_TRUE(p.fieldColumns.empty()) << c.what;
        EXPECT_TRUE(p.text.contains(c.says)) << c.what << ": " << p.text.toStdString();
    }
}

using O = Pairing::Outcome;
// Traced: "2" on column 0 gives the pair {1, 0}. When two columns name one field the later column
// wins, and pairs come out ordered by field, so {"3", "2", "3"} gives {{1, 1}, {2, 2}}.
INSTANTIATE_TEST_SUITE_P(
    Table, PairColumns,
    ::testing::Values(
        PairCase{"each column its field, 0 left out", {"2", "0", "6", "8"}, O::Paired, {{1, 0}, {5, 2}, {7, 3}}, {}},
        PairCase{"two digits with a leading zero", {"05", "0", "0", "11"}, O::Paired, {{4, 0}, {10, 3}}, {}},
        PairCase{"the later column wins a field", {"2", "2", "0", "0"}, O::Paired, {{1, 1}}, {}},
        PairCase{"the later column wins, an earlier field between", {"3", "2", "3", "0"}, O::Paired,
                 {{1, 1}, {2, 2}}, {}},
        PairCase{"every column 0", {"0", "0", "0", "0"}, O::NothingPaired, {},
                 "导入数据项目没有填写对应号码！\r在对应号中填入左边的数据库标准项目中的项目名称前面的序号"},
        PairCase{"an emptied edit is no 0", {"0", "", "0", "0"}, O::Refused, {}, "第2列“银行”的对应号“”"},
        PairCase{"00", {"2", "00", "0", "0"}, O::Refused, {}, "第2列“银行”的对应号“00”"},
        PairCase{"a letter", {"2", "0", "a", "0"}, O::Refused, {}, "第3列“账号”的对应号“a”不是0或1到11之间的序号"},
        PairCase{"above the list", {"12", "0", "0", "0"}, O::Refused, {}, "第1列“公司”的对应号“12”"},
        PairCase{"a sign", {"-1", "0", "0", "0"}, O::Refused, {}, "对应号“-1”"},
        PairCase{"the autonumber key", {"0", "0", "0", "1"}, O::Refused, {}, "第4列“电话”对应的“ID”由数据库自己填写"},
        PairCase{"a bad number after good ones still refuses", {"2", "3", "4", "x"}, O::Refused, {}, "第4列"}));

TEST(PairColumnsLines, ColumnsPastTheLinesAreNeverImported)
{
    // 130 columns, a line for the first 120 only: their numbers decide.
    std::vector<TargetField> targets;
    for (int i = 1; i <= 130; ++i)
        targets.push_back({QString("F%1").arg(i)});
    QStringList columns, numbers;
    for (int i = 1; i <= 130; ++i) {
        columns << QString("C%1").arg(i);
        // Column 120's "99" maps to field 99, which is 98 counted from 0; the invalid "zz" past
        // column 120 is never checked.
        numbers << (i == 120 ? "99" : i > 120 ? "zz" : "0");
    }
    const Pairing p = exchange::pairColumns(numbers, columns, targets);
    ASSERT_EQ(p.outcome, Pairing::Outcome::Paired);
    EXPECT_EQ(p.fieldColumns, (std::vector<std::pair<int, int>>{{98, 119}}));
}

} // namespace

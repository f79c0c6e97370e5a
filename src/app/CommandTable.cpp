/*
 * Holds the main window's menu commands as one table, built on the first call and kept for the
 * program's life. Every call returns the same vector.
 */
#include "app/CommandTable.h"

const std::vector<MenuCommand> &menuCommands()
{
    // The menu captions are shared by the rows below; the letter after & in each bracket becomes
    // that menu's keyboard mnemonic, and 数据管理 has none.
    static const QString data = QStringLiteral("数据管理"), set = QStringLiteral("设置[&S]"),
                         find = QStringLiteral("查询[&F]"), print = QStringLiteral("打印[&P]"),
                         help = QStringLiteral("帮助[&H]");
    // Row order is menu order: a menu appears where its first row stands, and its items follow in
    // table order. Each row reads menu, caption, shortcut, separator after, checkable. For
    // example, 金额大写格式新 is a checkable item followed by a separator.
    static const std::vector<MenuCommand> table = {
        {data, QStringLiteral("导入汇款人账户信息"), {}, false, false},
        {data, QStringLiteral("导入收款人账户信息"), {}, false, false},
        {data, QStringLiteral("导入打印信息"), {}, true, false},
        {data, QStringLiteral("保存成EXCEL文件"), {}, true, false},
        {data, QStringLiteral("作废票据"), {}, false, false},
        {data, QStringLiteral("作废并重打"), {}, true, false},
        {data, QStringLiteral("整理压缩数据文件"), {}, true, false},
        {data, QStringLiteral("备份数据库文件"), {}, false, false},
        {data, QStringLiteral("恢复数据库文件"), {}, false, false},
        {set, QStringLiteral("增减收款人打印内容"), {}, true, false},
        {set, QStringLiteral("增减汇款人打印内容"), {}, true, false},
        {set, QStringLiteral("定义打印需单独选择内容的项目"), {}, true, false},
        {set, QStringLiteral("汇款人帐号资料"), {}, false, false},
        {set, QStringLiteral("收款人帐号资料"), {}, false, false},
        {set, QStringLiteral("年月日大写定义"), {}, false, false},
        {set, QStringLiteral("金额大写格式新"), {}, true, true},
        {set, QStringLiteral("位置调试状态提示"), {}, false, false},
        {set, QStringLiteral("定义密码位数"), {}, false, false},
        {set, QStringLiteral("定义一组小写金额位数"), {}, true, false},
        {set, QStringLiteral("改变数据库结构"), {}, false, false},
        {set, QStringLiteral("显示打印项目选择窗口"), {}, true, true},
        {set, QStringLiteral("自动设置打印机"), {}, true, true},
        {set, QStringLiteral("修改密码"), {}, false, false},
        {find, QStringLiteral("单条件查询"), QKeySequence(Qt::Key_F1), false, false},
        {find, QStringLiteral("综合查询"), QKeySequence(Qt::Key_F2), false, false},
        {print, QStringLiteral("打印预览"), {}, false, false},
        {print, QStringLiteral("打印当前单据"), QKeySequence(Qt::Key_F9), false, false},
        {print, QStringLiteral("打印全部"), {}, false, false},
        {print, QStringLiteral("打印校准页"), {}, false, false},
        {print, QStringLiteral("打印票据登记簿"), {}, false, false},
        {print, QStringLiteral("打印时保存PDF副本"), {}, false, true},
        {help, QStringLiteral("查看帮助文件"), {}, false, false},
        {help, QStringLiteral("软件打印票据参数参考"), {}, false, false},
        {help, QStringLiteral("关于软件"), {}, false, false},
    };
    // A reference to the function-local static, which the language initialises once even if
    // several threads call at the same time.
    return table;
}

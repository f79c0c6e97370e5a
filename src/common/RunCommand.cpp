#include "common/RunCommand.h"
#include "common/CommandError.h"
#include "common/Prompter.h"

#include <exception>
#include <new>

QString failureText()
{
    try {
        throw;
    } catch (const CommandAbandoned &) {
        return {};
    } catch (const CommandError &e) {
        return e.text();
    } catch (const std::bad_alloc &) {
        // Memory ran out part way: what the command had built is gone with it,
        // what was on screen is not.
        return QStringLiteral("内存不足，操作未能完成。");
    } catch (const std::exception &e) {
        return QStringLiteral("操作未能完成：%1").arg(QString::fromLocal8Bit(e.what()));
    } catch (...) {
        return QStringLiteral("操作未能完成：程序内部错误。");
    }
}

bool runCommand(Prompter &prompter, const std::function<void()> &fn)
{
    QString text;
    try {
        fn();
        return true;
    } catch (...) {
        text = failureText();
    }
    // Shown outside the handler: the report is a dialog with an event loop of
    // its own, and the failed command's exception is done with by then.
    if (!text.isEmpty())
        prompter.error(text);
    return false;
}

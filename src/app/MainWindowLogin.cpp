// The operator login at start and the password change of the main window.
#include "app/ChangePasswordDialog.h"
#include "app/LoginDialog.h"
#include "app/MainWindow.h"
#include "common/Prompter.h"
#include "common/RunCommand.h"

#include <QAction>

void MainWindow::runLogin()
{
    LoginDialog w(appDir_, data_, prompter_, this);
    // The window and its last template are made ready while the operator
    // types; it is shown only after the login succeeded.
    w.setWhileWaiting([this] { runCommand(prompter_, [this] { prepareWhileLoggingIn(); }); });
    prompter_.exec(w);
    // The first activation closes the window, and so ends the program, unless
    // the operator logged in.
    loginFailed_ = !w.loggedIn();
}

void MainWindow::connectLoginCommands()
{
    onCommand(QStringLiteral("修改密码"), [this] {
        ChangePasswordDialog w(data_, prompter_, this);
        prompter_.exec(w);
    });
}

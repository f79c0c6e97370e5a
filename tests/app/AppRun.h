#pragma once
#include "app/Tmain.h"
#include "store/TDataModule1.h"
#include "support/ScriptedPrompter.h"
#include "support/TestAppDir.h"

#include <QApplication>
#include <memory>

// One run of the program in a fresh application folder: prepare dir, then
// start() creates the main window, shows it and lets its activation run.
struct AppRun {
    TestAppDir dir;
    ScriptedPrompter prompter;
    TDataModule1 data{prompter};
    std::unique_ptr<Tmain> window;

    Tmain &start()
    {
        window = std::make_unique<Tmain>(dir.appDir(), prompter, data);
        window->resize(1024, 700);
        window->show();
        QApplication::processEvents();
        // ZP_SNAPSHOT=file.png keeps a picture of the started window for a look by eye.
        if (qEnvironmentVariableIsSet("ZP_SNAPSHOT"))
            window->grab().save(qEnvironmentVariable("ZP_SNAPSHOT"));
        return *window;
    }
};

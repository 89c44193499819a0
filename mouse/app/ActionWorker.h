#pragma once

#include "mouse/app/ActionContext.h"
#include "mouse/app/InputReader.h"

#include <thread>

namespace mouse {

// The action thread: sleeps until the input reader reports a press of a program-handled
// button, carries out that button's function, then clears the pending press and the stop
// request. Models 0, 1 and 3 follow the mouse's DPI and report-rate changes and play macros
// through the mouse; model 2 does its DPI functions, key combinations, programs and macros
// on the computer.
class ActionWorker {
public:
    ActionWorker(ActionContext context, WorkerKind kind);
    ~ActionWorker();

    void start();
    void stop();
    // Handles the pending press once (tests drive this directly).
    void handlePendingPress();

private:
    void run();
    void handleDeviceKeyed(int button);
    void handleSoftware(int button);
    void playButtonMacro(int button, int32_t code);
    void softwareDpi(SoftwareDpi function);
    void softwareFunction(int32_t code);
    void followDpiLevel();
    void stepReportRate();
    void launch(DesktopAction action);
    void changed();

    ActionContext m_context;
    WorkerKind m_kind;
    std::thread m_thread;
};

} // namespace mouse

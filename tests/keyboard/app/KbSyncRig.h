/*
 * Assembles everything a synchronisation test needs in one object. Members are built in
 * declaration order, so the fake clock exists before the backend and link that take it, and the
 * model exists before the worker that uses its parts. The constructor then adds the simulated
 * keyboard and opens the link with the identity check on. Finally it clears the backend log,
 * starts the model and ties the store's busy check to the worker.
 */
#pragma once

#include "KbTestFixture.h"
#include "keyboard/app/KbAppModel.h"
#include "keyboard/app/KbSyncWorker.h"
#include "keyboard/device/KbHidLink.h"
#include "platform/os/Clock.h"
#include "sim/SimBackend.h"
#include "sim/SimKeyboard.h"

#include <memory>

namespace kbtest {

// A program folder, the simulated keyboard on a fake clock (the protocol's waits are
// recorded, not spent), the opened link, the settings model and the worker.
struct SyncRig {
    explicit SyncRig(const std::string& name, sim::Faults faults = {}, int settingsBase = 0x0400)
        : folder(ProgramFolder::create(name)), backend(clock), link(backend, clock), model(folder.root) {
        const kb::IdentityString identity = kb::identityFromText("Tessel Works", "TK-104 RGB");
        sim::SimKeyboard::Options options;
        options.settingsBase = settingsBase;
        options.identity.assign(identity.begin(), identity.end());
        keyboard = std::make_shared<sim::SimKeyboard>(options);
        deviceIndex = backend.addDevice(keyboard, faults);
        link.setIdentityString(identity);
        link.setIdentityCheck(true);
        // The identity check is on only while opening; the log is cleared afterwards, so tests see
        // only the traffic that follows.
        opened = link.open();
        link.setIdentityCheck(false);
        backend.clearLog();
        startWarning = model.startUp();
        worker = std::make_unique<kb::KbSyncWorker>(
            kb::KbSyncParts{link, model.settings(), model.keys(), model.store(), nullptr, {}});
        // From here on, store operations report busy whenever the worker is in the middle of a
        // synchronisation.
        model.store().setBusyCheck([this] { return worker->isBusy(); });
    }
    // One synchronisation, waited for.
    kb::KbSyncResult sync() {
        // If the worker refuses to start, a default-constructed result is returned without
        // waiting.
        if (!worker->startSync())
            return {};
        worker->waitUntilIdle();
        return worker->lastResult();
    }

    ProgramFolder folder;
    platform::FakeClock clock;
    sim::SimBackend backend;
    std::shared_ptr<sim::SimKeyboard> keyboard;
    int deviceIndex = 0;
    kb::KbHidLink link;
    bool opened = false;
    kb::KbAppModel model;
    kb::KbWarning startWarning;
    std::unique_ptr<kb::KbSyncWorker> worker;
};

} // namespace kbtest

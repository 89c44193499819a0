/*
 * Runs the mouse side of the program as a series of steps over parts the session owns.
 * readSettings builds the store, macro library, macro source, sender and assigner from config.ini.
 * openDevice opens the link and runs the first exchange. startWorkers starts the reader and action
 * threads, which share m_flags. loadProfileAndMacros and applyProfile then load and send the
 * current profile. The order matters: the store, library and sender pointers are null until
 * readSettings, and startWorkers reads the model from the link, so it only starts threads after
 * the link has a model.
 */
#include "mouse/app/MouseSession.h"

#include "common/keys/LanguageFolder.h"
#include "mouse/device/MouseModels.h"
#include "platform/hid/AccessAdvice.h"
#include "platform/ini/SafeFiles.h"

namespace mouse {

// Both language key tables are built at once so keyTable() only picks one. m_link dereferences the
// setup's backend and clock, so neither may be null.
MouseSession::MouseSession(SessionSetup setup)
    : m_setup(std::move(setup)), m_configFile(m_setup.programDir / "config.ini"),
      m_keysByLanguage{keys::MacVkAndText(keys::CallerKind::Mouse, keys::mouseLayoutIndex(false)),
                       keys::MacVkAndText(keys::CallerKind::Mouse, keys::mouseLayoutIndex(true))},
      m_link(*m_setup.backend, *m_setup.clock),
      m_commands(m_link) {}

MouseSession::~MouseSession() { stopWorkers(); }

void MouseSession::readSettings() {
    // Temporary files a killed program left beside config.ini go first.
    ini::removeStaleTemporaries(m_setup.programDir);
    const ini::IniDocument config = ini::IniDocument::load(m_configFile);
    m_product = ProductInfo::read(config);
    m_english = keys::mouseUsesEnglish(config.readInt("Init", "VER_SEL", 4));
    // The store starts with kNoModel; openDevice gives it the link's model after the first
    // exchange.
    m_store = std::make_unique<ProfileStore>(m_configFile, m_product, kNoModel, m_english);
    m_store->setCurrentNumber(m_setup.profileNumber != 0
                                  ? m_setup.profileNumber
                                  : static_cast<int>(config.readInt("Init", "CurConfig", 4)));
    const std::filesystem::path skins = m_setup.programDir / "skins";
    const std::string textFolder = keys::mouseTextFolderName(m_english);
    m_library = std::make_unique<macros::MouseMacroLibrary>(
        skins / textFolder / "macro", skins / textFolder / "macroReset", keyTable());
    // The sender reads macros through m_macroSource, not the library, so reloadMacros can repoint
    // it at a new library without rebuilding the sender.
    m_macroSource = std::make_unique<LibraryMacroSource>(*m_library);
    m_sender = std::make_unique<ProfileSender>(*m_store, m_commands, m_product, m_buttons,
                                               m_macroSource.get(), m_setup.pointer);
    // Hands over a callback that setChangedCallback stored before the sender existed.
    m_sender->setChangedCallback(m_changed);
    m_assigner = std::make_unique<ButtonAssigner>(*m_store, m_product);
}

ini::WriteResult MouseSession::switchLanguage(bool english) {
    // The in-memory language, store and macros switch whether or not this write succeeded; only
    // the returned result tells.
    const ini::WriteResult written = ini::writeString(m_configFile, "Init", "VER_SEL", english ? "1" : "0");
    m_english = english;
    m_store->setEnglish(english);
    reloadMacros();
    return written;
}

void MouseSession::reloadMacros() {
    const std::filesystem::path skins = m_setup.programDir / "skins";
    const std::string textFolder = keys::mouseTextFolderName(m_english);
    auto library = std::make_unique<macros::MouseMacroLibrary>(
        skins / textFolder / "macro", skins / textFolder / "macroReset", keyTable());
    library->loadGroupList();
    library->loadMacroNames();
    // The new library is fully loaded before the source is repointed, and the old one is destroyed
    // only after nothing points at it any more.
    m_macroSource->repoint(*library);
    m_library = std::move(library);
}

std::filesystem::path MouseSession::macroFolder() const {
    return m_library ? m_library->macroFolder() : std::filesystem::path();
}

StartResult MouseSession::openDevice() {
    bool found = m_link.open();
    m_levelByte = m_link.firstExchange();
    m_store->setModel(m_link.model());
    // A mouse whose command node this user may not open is as good as absent: nothing sent
    // to it would arrive, and the user must hear why.
    const bool denied = !m_link.deniedPaths().empty() && !m_link.hasCommandHandle();
    found = found && !denied;
    // Checked in order: no level answer, then sends lost during the exchange. A mouse not found or
    // denied falls through to the message below.
    if (found && !m_link.levelAnswered())
        return {false, m_product.name(m_english) +
                           ": the mouse did not answer the level query (or answered with "
                           "something else); nothing was sent."};
    if (found && m_link.failedSends() != 0)
        return {false, m_product.name(m_english) +
                           ": the mouse went away during the first exchange."};
    if (found)
        return {};
    // With one denied node this gives the name, "the mouse is there but cannot be opened.", a
    // sentence naming that path, then the access advice for kUdevRuleFile.
    std::string error = m_product.name(m_english) +
                        (denied ? ": the mouse is there but cannot be opened."
                                : ": no mouse was found.");
    for (const std::string& path : m_link.deniedPaths())
        error += " " + path + " belongs to the mouse but this user may not open it.";
    if (!m_link.deniedPaths().empty())
        error += " " + hid::accessAdvice(kUdevRuleFile);
    return {false, error};
}

StartResult MouseSession::start() {
    readSettings();
    // A failed open still runs the exit sequence so the pointer settings are restored; no workers
    // exist yet, so stopping them only sets the stop flag.
    if (StartResult opened = openDevice(); !opened.ok) {
        exitSequence();
        return opened;
    }
    if (m_setup.startWorkers)
        startWorkers();
    loadProfileAndMacros();
    if (const SendResult sent = applyProfile(); !sent.ok)
        return {false, m_product.name(m_english) + ": " + sent.error};
    return {};
}

void MouseSession::loadProfileAndMacros() {
    m_store->load(m_store->currentNumber(), ProfileSource::Saved);
    m_library->loadGroupList();
    m_library->loadMacroNames();
    m_constantMacros.load(m_setup.programDir / "constMacro.dat", keyTable());
}

SendResult MouseSession::applyProfile() {
    if (m_beforeApply)
        m_beforeApply();
    return m_sender->applyProfile();
}

void MouseSession::startWorkers() {
    const MouseModel model = m_link.model();
    // A negative model (unknown) or running workers make this return at once, so a second call
    // does nothing.
    if (model < 0 || m_reader)
        return;
    // Model 2 gets the Software worker kind; every other known model gets DeviceKeyed.
    const WorkerKind kind = model == 2 ? WorkerKind::Software : WorkerKind::DeviceKeyed;
    // stopWorkers leaves stop at 1; clearing it here keeps the new threads from seeing the old
    // request.
    m_flags.pending = 0;
    m_flags.stop = 0;
    m_flags.shutdown = 0;
    ActionContext context{m_flags,          m_product,       *m_store,
                          m_buttons,        m_constantMacros, m_macroSource.get(),
                          m_commands,       m_setup.synthesizer, m_setup.launcher,
                          *m_setup.clock,   m_changed};
    m_reader = std::make_unique<InputReader>(m_link, m_flags, *m_store, kind);
    // m_gone is read when the callback fires, so one set later with setGoneCallback still takes
    // effect.
    m_reader->setGoneCallback([this] {
        if (m_gone)
            m_gone();
    });
    m_action = std::make_unique<ActionWorker>(std::move(context), kind);
    m_reader->start();
    m_action->start();
}

// A macro that is playing ends at its next event (and lets go of what it holds) before the
// action thread is joined.
void MouseSession::stopWorkers() {
    m_flags.stop = 1;
    if (m_reader)
        m_reader->stop();
    if (m_action)
        m_action->stop();
    // Resetting both pointers lets startWorkers run again, since it refuses while m_reader is set.
    m_reader.reset();
    m_action.reset();
}

void MouseSession::releaseDevice() {
    stopWorkers();
    m_link.close();
}

StartResult MouseSession::takeDevice() {
    if (StartResult opened = openDevice(); !opened.ok)
        return opened;
    if (m_setup.startWorkers)
        startWorkers();
    // The borrower may have made another profile the current one (apply --profile N).
    const ini::IniDocument config = ini::IniDocument::load(m_configFile);
    // The store's number is the default, so a missing CurConfig keeps it, and a value outside 1-4
    // is ignored.
    const long current = config.readInt("Init", "CurConfig", m_store->currentNumber());
    if (current >= 1 && current <= 4)
        m_store->setCurrentNumber(static_cast<int>(current));
    // Read again even when the number is unchanged, since the borrower may have written new
    // settings into that profile.
    m_store->load(m_store->currentNumber(), ProfileSource::Saved);
    if (const SendResult sent = applyProfile(); !sent.ok)
        return {false, m_product.name(m_english) + ": " + sent.error};
    return {};
}

void MouseSession::exitSequence() {
    stopWorkers();
    // The exit command goes only over an open command handle; a session that never opened the
    // mouse skips it.
    if (m_link.hasCommandHandle())
        m_commands.sendExit();
    if (m_setup.pointer)
        m_setup.pointer->restore();
}

MouseLink::ChangeResult MouseSession::handleDeviceChange(const hid::HotplugEvent& event) {
    return m_link.handleDeviceChange(event);
}

void MouseSession::setChangedCallback(std::function<void()> callback) {
    m_changed = std::move(callback);
    // Before readSettings there is no sender; readSettings passes the stored callback on.
    if (m_sender)
        m_sender->setChangedCallback(m_changed);
}

} // namespace mouse

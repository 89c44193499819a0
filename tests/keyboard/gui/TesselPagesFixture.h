/*
 * Starts the main window against a simulated keyboard for each test, shown offscreen, and gives
 * the tests ways to drive it. SetUp writes the chosen language into the program folder's init
 * file. It routes every warning into m_warnings, builds the simulated keyboard with the identity
 * read from the folder's config, adds it to the bus and creates the window over the link. TearDown
 * removes the warning answerer and closes any open popup. The helpers find buttons by their
 * main-layout record, move and click there with Qt test events, drive the open popup's own pointer
 * handlers, and grab or save pictures.
 */
#pragma once

#include "ProgramFolderFixture.h"

#include "common/skin/CMenuDlg.h"
#include "common/skin/PopupOwner.h"
#include "common/skin/WarningDlg.h"
#include "keyboard/app/KbProgramPaths.h"
#include "keyboard/device/KbHidLink.h"
#include "keyboard/gui/CTesselDlg.h"
#include "sim/SimBackend.h"
#include "sim/SimKeyboard.h"

#include <QCoreApplication>
#include <QImage>
#include <QTest>

#include <gtest/gtest.h>

// The main window started against a simulated keyboard, shown offscreen, with the warnings
// collected instead of shown and helpers to press its buttons and drive its popups.
class TesselPages : public ::testing::Test {
protected:
    // folder: the test's own copy of the program folder; tests that run at the same time need
    // folders of their own.
    explicit TesselPages(const std::string& language = "1", const std::string& folder = "tessel-pages")
        : m_language(language), m_program(folder) {}

    // GTEST_SKIP in SetUp skips the whole test, body included.
    void SetUp() override {
        if (!m_program.laidOut())
            GTEST_SKIP() << "program folder not laid out";
        m_program.setInit("VER_SEL", m_language);
        // Every warning is recorded, in the order it arrives, and answered with 2 at once, so no
        // dialog ever blocks a test.
        skin::WarningDlg::setAnswerer([this](const QString& message) {
            m_warnings.push_back(message.toStdString());
            return 2;
        });
        sim::SimKeyboard::Options options;
        // The identity comes as bytes; the string is cut at the first NUL. If there is none, find
        // returns npos and substr keeps the whole text.
        const auto identity = kb::identityFromConfig(m_program.folder() / "config/config.ini");
        const std::string text(identity.begin(), identity.end());
        options.identity = text.substr(0, text.find('\0'));
        m_keyboard = std::make_shared<sim::SimKeyboard>(options);
        m_bus.addDevice(m_keyboard);
        m_window = std::make_unique<tessel::CTesselDlg>(m_link, m_program.folder());
        // A fatal failure here stops SetUp, and gtest then skips the test body.
        ASSERT_EQ(m_window->initialise(), tessel::StartupProblem::None);
        m_window->show();
    }
    void TearDown() override {
        // Clears the answerer so that no later warning calls a lambda holding the `this` of a
        // finished fixture.
        skin::WarningDlg::setAnswerer({});
        if (m_window)
            m_window->popups().closePopup();
    }

    // Centre of a main-layout record. Keys start at record 30, so keyCentre(0) is record 30 and
    // keyCentre(124) is record 154.
    QPoint mainCentre(int record) const {
        return m_window->mainLayout().layout.rects[static_cast<size_t>(record)].toQRect().center();
    }
    QPoint keyCentre(int keyIndex) const { return mainCentre(30 + keyIndex); }
    void move(QPoint point) { QTest::mouseMove(m_window.get(), point); }
    // Moves first so the hover state matches the click, then handles queued events so the click's
    // effects are in place before the test checks them.
    void click(QPoint point) {
        move(point);
        QTest::mouseClick(m_window.get(), Qt::LeftButton, {}, point);
        QCoreApplication::processEvents();
    }
    void clickMain(int record) { click(mainCentre(record)); }
    skin::CMenuDlg* popup() const { return m_window->popups().popup(); }
    // Clicks a row of the open popup and lets its message arrive.
    void chooseRow(int row) {
        skin::CMenuDlg* menu = popup();
        ASSERT_NE(menu, nullptr) << "no popup open";
        menu->pointerMoved(menu->rowCentre(row));
        menu->pointerPressed();
        menu->pointerReleased();
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }
    // Converted to RGB32 so that pixel comparisons do not depend on the format of the grab.
    QImage picture() const { return m_window->grab().toImage().convertToFormat(QImage::Format_RGB32); }
    void save(const QImage& image, const std::string& name) const {
        // Pictures go under the build folder's test-data/tessel-screens, which is created if
        // missing; the result of save is not checked.
        const auto folder = std::filesystem::path(TC_BINARY_DIR) / "test-data" / "tessel-screens";
        std::filesystem::create_directories(folder);
        image.save(QString::fromStdString((folder / (name + ".png")).string()));
    }

    std::string m_language;
    ProgramFolderFixture m_program;
    sim::SimBackend m_bus;
    // Built from m_bus, which is declared, and so constructed, before it.
    kb::KbHidLink m_link{m_bus};
    std::shared_ptr<sim::SimKeyboard> m_keyboard;
    // Declared after the link and the bus, so the window is destroyed before them.
    std::unique_ptr<tessel::CTesselDlg> m_window;
    std::vector<std::string> m_warnings;
};

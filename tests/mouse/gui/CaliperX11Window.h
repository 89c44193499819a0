#pragma once

// caliper's main window on a real X server, on the simulated mouse and a program folder of the
// test's own (tests that run at the same time need folders of their own). The messages the
// window's boxes would show are kept in order and answered as a click on their first button.

#include "CaliperProgramFolder.h"

#include "common/skin/WarningDlg.h"
#include "mouse/gui/CCaliperDlg.h"
#include "sim/SimBackend.h"
#include "sim/SimMouse.h"

#include <QGuiApplication>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

class CaliperX11Window : public ::testing::Test {
protected:
    explicit CaliperX11Window(const std::string& folder) : m_program(folder) {}

    void SetUp() override {
        if (!m_program.laidOut() || QGuiApplication::platformName() != QStringLiteral("xcb"))
            GTEST_SKIP() << "needs the laid-out program folder and an X server";
        skin::WarningDlg::setAnswerer([this](const QString& message) {
            m_messages.push_back(message.toStdString());
            return 1;
        });
        m_bus.addDevice(std::make_shared<sim::SimMouse>(sim::SimMouse::Options{}));
        mouse::SessionSetup setup;
        setup.programDir = m_program.folder();
        setup.backend = &m_bus;
        m_window = std::make_unique<caliper::CCaliperDlg>(setup);
        ASSERT_EQ(m_window->initialise(), caliper::StartupProblem::None);
        m_window->move(20, 20);
        m_window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(m_window.get()));
    }
    void TearDown() override {
        if (m_window)
            m_window->session().exitSequence();
        skin::WarningDlg::setAnswerer({});
    }

    CaliperProgramFolder m_program;
    sim::SimBackend m_bus;
    std::unique_ptr<caliper::CCaliperDlg> m_window;
    std::vector<std::string> m_messages;
};

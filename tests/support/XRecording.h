#pragma once

// Shared by the macro page tests under a real X server: keys and pointer moves through
// xdotool, a spy
// that sees which key events reached the program, and a clock the recording reads its pauses
// from.

#include "common/macros/MacroRecorder.h"

#include <QCoreApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QObject>
#include <QPoint>
#include <QProcess>
#include <QStringList>

#include <memory>

namespace xrecording {

inline bool xdotool(const QStringList& arguments) {
    return QProcess::execute(QStringLiteral("xdotool"), arguments) == 0;
}

// Moves the real pointer to a point of the screen and waits until it is there.
inline bool pointerTo(QPoint global) {
    return xdotool({QStringLiteral("mousemove"), QStringLiteral("--sync"), QString::number(global.x()),
                    QString::number(global.y())});
}

// One xdotool run pressing and releasing the keys in turn, times strokes in all. The keys
// take turns and xdotool leaves a few milliseconds between them: the toolkit takes a release
// and a press of the same key at the same moment for the key's auto-repeat.
inline QStringList strokes(const QStringList& keys, int times) {
    QStringList arguments{QStringLiteral("key"), QStringLiteral("--delay"), QStringLiteral("3")};
    for (int i = 0; i < times; ++i)
        arguments << keys[i % keys.size()];
    return arguments;
}

// Counts the key events that reached the program's windows, before any other application
// filter sees them: install it after the recording's grab has started (the filter installed
// last runs first). A test waits on these counts to know its keys have all arrived, also the
// ones the recording drops.
class KeySpy : public QObject {
public:
    KeySpy() { QCoreApplication::instance()->installEventFilter(this); }
    ~KeySpy() override { QCoreApplication::instance()->removeEventFilter(this); }
    int presses(int qtKey) const { return count(m_presses, qtKey); }
    int releases(int qtKey) const { return count(m_releases, qtKey); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if ((event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease) &&
            watched->isWindowType()) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            auto& counts = event->type() == QEvent::KeyPress ? m_presses : m_releases;
            if (key >= 0 && key < kKeys)
                ++counts[static_cast<size_t>(key)];
        }
        return false;
    }

private:
    static constexpr int kKeys = 0x80; // letters and digits are enough for these tests
    static int count(const std::array<int, kKeys>& counts, int key) {
        return key >= 0 && key < kKeys ? counts[static_cast<size_t>(key)] : 0;
    }
    std::array<int, kKeys> m_presses{};
    std::array<int, kKeys> m_releases{};
};

// A time of day that moves on by a fixed step each time the recording reads it, so the
// pauses it stores are known.
inline macros::TimeOfDay steppingClock(int startMs, int stepMs) {
    auto now = std::make_shared<int>(startMs);
    return [now, stepMs] {
        const int time = *now;
        *now += stepMs;
        return time;
    };
}

// The X server itself when there is one, not the offscreen stand-in of the other tests.
inline void useXServer() {
    if (!qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "xcb");
}

} // namespace xrecording

#pragma once

#include "common/macros/MouseMacro.h"
#include "mouse/device/DeviceFunctionCodes.h"

#include <array>
#include <memory>
#include <mutex>

namespace mouse {

// What the program keeps per button between two sends of the button map: the marks that say
// how to follow a press (DPI level, report rate, model 2 software DPI), the per-button macro
// slots (models 0, 1, 3) and the group macro store (model 2). The window thread refills them
// while sending the button map; the action thread reads them: every access holds the lock,
// and records are handed out as copies.
class ButtonTable {
public:
    static constexpr int kButtons = 10;
    static constexpr int kStoreGroups = 13; // group numbers 1-12 counted from 1
    static constexpr int kStoreEntries = 15;

    struct Marks {
        bool dpi = false;
        bool reportRate = false;
        SoftwareDpi softwareDpi = SoftwareDpi::None;
    };

    ButtonTable();

    void setMarks(int button, const Marks& marks);
    Marks marks(int button) const;
    void setSlot(int button, const macros::MouseMacro& macro);
    macros::MouseMacro slot(int button) const;
    uint8_t slotMode(int button) const;
    void setStoreEntry(int group, int index, const macros::MouseMacro& macro);
    macros::MouseMacro storeEntry(int group, int index) const;
    uint8_t storeMode(int group, int index) const;

private:
    using Store = std::array<std::array<macros::MouseMacro, kStoreEntries>, kStoreGroups>;

    mutable std::mutex m_mutex;
    std::array<Marks, kButtons> m_marks{};
    std::array<macros::MouseMacro, kButtons> m_slots{};
    std::unique_ptr<Store> m_store;
};

} // namespace mouse

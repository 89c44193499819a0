// Fuzz target for the mouse's settings file readers: config.ini, and any file the user picks
// for import, may hold anything. The product description and every profile section must read
// without a fault and within their ranges, a profile read from it must go to the mouse (with
// no mouse attached: every frame is built and dropped) without a fault, and the import check
// must accept exactly the files that import.

#include "FuzzTempFolder.h"

#include "mouse/app/ButtonTable.h"
#include "mouse/app/ProductInfo.h"
#include "mouse/app/ProfileSender.h"
#include "platform/ini/SafeFiles.h"
#include "mouse/app/ProfileStore.h"
#include "mouse/app/SettingsFileCheck.h"
#include "mouse/device/MouseCommands.h"
#include "mouse/device/MouseLink.h"
#include "platform/hid/Hid.h"
#include "platform/ini/IniFile.h"
#include "platform/os/Clock.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

namespace {

void require(bool condition) {
    if (!condition)
        std::abort();
}

// No HID node at all: the link stays without handles.
class NoDevices final : public hid::Backend {
public:
    std::vector<hid::DeviceInfo> enumerate() override { return {}; }
    hid::OpenResult open(const std::string&, hid::Access) override {
        return {nullptr, hid::OpenError::NotFound, "none"};
    }
    std::unique_ptr<hid::HotplugMonitor> watch(hid::HotplugCallback) override { return nullptr; }
};

void checkProduct(const mouse::ProductInfo& product) {
    require(product.buttonCount >= 0 && product.buttonCount <= mouse::ProductInfo::kMaxButtons);
    for (int device = 1; device <= mouse::ProductInfo::kTableSize; ++device) {
        const int button = product.buttonForDevice(device);
        require(button >= -1 && button < product.buttonCount);
    }
    require(product.name(true).size() <= 4 * 34 && product.name(false).size() <= 4 * 34);
}

void checkProfile(const mouse::MouseProfile& profile) {
    require(profile.fireTime >= mouse::MouseProfile::kMinFireTime);
    for (const uint8_t enabled : profile.dpiEnabled)
        require(enabled <= 1);
}

bool hasProfileSection(const ini::IniDocument& document) {
    for (int number = 1; number <= mouse::ProfileStore::kSentSection; ++number)
        if (document.hasSection(mouse::ProfileStore::sectionName(number)))
            return true;
    return false;
}

constexpr std::string_view kConfig =
    "[PRODUCTNAME]\r\nPRODUCTNAME_EN=Test mouse\r\n[KEYNUM]\r\nKeyNum=6\r\n[KEYMAP]\r\n"
    "K1_MAP=1\r\nK2_MAP=2\r\nK3_MAP=3\r\nK4_MAP=4\r\nK5_MAP=5\r\nK6_MAP=6\r\n[Config1]\r\n"
    "K0=0\r\nDPI_LEVEL=1\r\n[CurConfig]\r\nCurConfig=1\r\n";

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const fuzz::TempFolder folder("fuzz_mouse_profile");
    static NoDevices backend;
    static platform::FakeClock clock;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const ini::IniDocument document = ini::IniDocument::fromBytes(bytes);

    const mouse::ProductInfo product = mouse::ProductInfo::read(document);
    checkProduct(product);
    const bool described = mouse::ProductInfo::isDescribedIn(document);

    // The input as config.ini: a saved profile and a preset (which ones depends on the input,
    // to keep each run short), then the saved one sent; or the input as a file picked for
    // import, over a well-formed config.ini.
    const std::filesystem::path config = folder.path() / "program" / "config.ini";
    const mouse::MouseModel model = static_cast<mouse::MouseModel>(size % 4);
    mouse::ProfileStore store(config, product, model, size % 2 == 0);
    const int number = 1 + static_cast<int>(size % mouse::ProfileStore::kSentSection);
    if (size % 3 != 0) {
        folder.write("program/config.ini", data, size);
        store.load(1 + static_cast<int>(size / 7 % 5), mouse::ProfileSource::Preset);
        checkProfile(store.profile());
        store.setCurrentNumber(number);
        store.load(number, mouse::ProfileSource::Saved);
        checkProfile(store.profile());
        mouse::MouseLink link(backend, clock);
        link.setModel(model);
        mouse::MouseCommands commands(link);
        mouse::ButtonTable buttons;
        mouse::ProfileSender sender(store, commands, product, buttons, nullptr, nullptr);
        sender.applyProfile();
        return 0;
    }
    folder.write("program/config.ini", reinterpret_cast<const uint8_t*>(kConfig.data()), kConfig.size());
    store.setCurrentNumber(number);
    const std::filesystem::path chosen = folder.write("import/chosen.ini", data, size);
    const mouse::StoreResult check =
        mouse::checkSettingsFile(chosen, std::string(reinterpret_cast<const char*>(data), size));
    require(check.ok == (described && hasProfileSection(document)));
    const mouse::StoreResult imported = store.importFrom(chosen);
    require(imported.ok == (check.ok && size <= ini::kSettingsFileLimit.bytes));
    checkProfile(store.profile());
    return 0;
}

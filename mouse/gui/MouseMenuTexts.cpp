/*
 * Returns fixed menu rows in English or Chinese. Only functionMenuRows draws on outside data, the
 * layout's function names; the macro menus' rows are constants kept here.
 */
#include "mouse/gui/MouseMenuTexts.h"

#include <array>

namespace caliper {

std::vector<std::string> functionMenuRows(const std::vector<std::string>& functionNames, bool english) {
    static const std::array<const char*, 4> kEnglish = {"Mouse functions \u25B8", "Media keys \u25B8",
                                                        "Macros \u25B8", "Shortcuts \u25B8"};
    static const std::array<const char*, 4> kChinese = {"鼠标功能 \u25B8", "多媒体键 \u25B8",
                                                        "宏 \u25B8", "快捷键 \u25B8"};
    std::vector<std::string> rows;
    // Function codes 1-6 fill the first six rows, and a code past the end of the names gives an
    // empty row. For example, a list of 4 names yields names 1-3, then three empty rows.
    for (size_t code = 1; code <= 6; ++code)
        rows.push_back(code < functionNames.size() ? functionNames[code] : std::string());
    for (const char* text : english ? kEnglish : kChinese)
        rows.emplace_back(text);
    // Six function rows plus four cascades make 10 rows; the resize adds two empty rows to reach
    // 12.
    rows.resize(12);
    return rows;
}

std::vector<std::string> macroEventMenuRows(bool english) {
    if (english)
        return {"Insert before \u25B8", "Insert after \u25B8", "Move X \u25B8", "Move Y \u25B8",
                "Modify value"};
    return {"在前插入 \u25B8", "在后插入 \u25B8", "X 移动 \u25B8", "Y 移动 \u25B8", "修改数值"};
}

std::vector<std::string> macroEventLineRows(bool english) {
    if (english)
        return {"Change key or value", "Delete event"};
    return {"修改按键或数值", "删除事件"};
}

std::vector<std::string> macroListMenuRows(bool groupMenu, bool english) {
    if (groupMenu) {
        if (english)
            return {"New group", "New macro", "Delete group", "Reset all groups", "Rename",
                    "Import group...", "Export group..."};
        return {"新建组", "新建宏", "删除组", "重置所有组", "重命名", "导入组...", "导出组..."};
    }
    if (english)
        return {"Rename", "Delete macro"};
    return {"重命名", "删除宏"};
}

} // namespace caliper

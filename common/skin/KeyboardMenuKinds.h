#pragma once

#include "common/skin/KeyboardMenuData.h"
#include "common/skin/PopupOutcome.h"
#include "common/skin/PopupRows.h"

#include <QSize>

#include <string>
#include <vector>

namespace skin {

// Where a popup draws its row texts: centred, centred then moved left by 8 or 16 pixels, or at
// a fixed x. Kind 15 draws colour swatches and kind 16 one text above the middle instead.
enum class TextPlace { Centre, CentreLess8, CentreLess16, Left2, Left5, Left15, Swatches, KeyInfo };

// One kind of the keyboard's first-level popup.
struct KeyboardKind {
    int kind = -1;
    const char* picture = ""; // base name of the picture set in the skin folder
    int fixedWidth = 0;       // 0: the mask's width
    int rowDivisor = 0;       // row height = mask height / divisor; 0: / item count;
                              // -1: 20 pixels
    TextPlace place = TextPlace::Centre;
    bool smallFont = false;
};

// The kind's entry, or one with kind -1 for 18, 19, 20 and numbers outside 0-24.
const KeyboardKind& keyboardKind(int kind);
bool isKeyboardKind(int kind);
std::vector<int> keyboardKinds();

// Picture file names of a kind: mask, normal, over and down (kind 16 has Kbshow.jpg as its
// only face and no over or down picture).
struct PopupPictures {
    std::string mask, normal, over, down;
};
PopupPictures keyboardKindPictures(int kind);

// Width, row height and visible height from the mask's size and the owner's counts.
PopupGeometry keyboardMenuGeometry(int kind, QSize mask, const KeyboardMenuData& data);

// The row texts, row 1 first.
std::vector<std::string> keyboardMenuTexts(int kind, const KeyboardMenuData& data);

// A click on row r: what it stores in data and what it sends.
PopupOutcome keyboardMenuClick(int kind, int row, KeyboardMenuData& data);

// Kind 24's rows 1 to 3 open the cascade types 241, 242 and 243; 0 for any other row.
int keyboardCascadeType(int kind, int hoverRow);

} // namespace skin

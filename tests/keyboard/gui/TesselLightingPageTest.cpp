// The lighting page: its menus, sliders, colour picker and switches, and the greying of the
// controls each mode does not use.
#include "TesselPagesFixture.h"

#include "keyboard/app/KbLighting.h"
#include "keyboard/gui/KbLightingPage.h"

#include <QApplication>
#include <QColor>
#include <QColorDialog>
#include <QTimer>

#include <cstdlib>
#include <set>

namespace {

using Page = tessel::CTesselDlg::Page;

// Fixture that opens the lighting page after the base setup. rect looks up a record's rectangle in
// the lighting page's skin layout by its number, and centre gives the point where a click on that
// record lands.
class LightingPage : public TesselPages {
protected:
    void SetUp() override {
        TesselPages::SetUp();
        // If the base setup made no window, the page is not shown, because m_window would be null.
        if (!m_window)
            return;
        m_window->showPage(Page::Lighting);
    }
    const skin::SkinRect& rect(int record) const {
        return m_window->lightingPage().layout().layout.rects[static_cast<size_t>(record)];
    }
    QPoint centre(int record) const { return rect(record).toQRect().center(); }
    kb::KbSettings& settings() { return m_window->model().settings(); }
};

// How far a drawn rectangle is from the same rectangle of the greying picture, per pixel and
// colour channel on average.
double distanceFromNull(const QImage& drawn, const QImage& null, const QRect& area) {
    long total = 0;
    long count = 0;
    // Only every second pixel in each direction is sampled. Each sample adds three channel
    // differences, so for a 4×4 area four pixels give a count of 12, and the result is a mean from
    // 0 to 255.
    for (int y = area.top(); y <= area.bottom(); y += 2)
        for (int x = area.left(); x <= area.right(); x += 2) {
            const QRgb a = drawn.pixel(x, y);
            const QRgb b = null.pixel(x, y);
            total += std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) + std::abs(qBlue(a) - qBlue(b));
            count += 3;
        }
    // An empty area returns 0.0, which reads as a perfect match with the greying picture.
    return count ? static_cast<double>(total) / count : 0.0;
}

TEST_F(LightingPage, ModeAndReactionMenusOpenBelowTheirButtons) {
    // Popup geometry is global, so the expected rectangle is the button's layout rectangle shifted
    // by the window's global origin. It starts at the button's bottom edge, has the same width and
    // is 360 high.
    const QPoint origin = m_window->mapToGlobal(QPoint(0, 0));
    click(centre(35));
    ASSERT_NE(popup(), nullptr);
    EXPECT_EQ(popup()->kind(), 11);
    EXPECT_EQ(popup()->geometry(), QRect(origin.x() + rect(35).x, origin.y() + rect(35).y + rect(35).height,
                                         rect(35).width, 360));
    save(picture(), "en-lighting-mode-menu");
    // In both menus the chosen row sets the value one below it: row 4 gives mode 3, and row 2
    // gives reaction 1.
    chooseRow(4);
    EXPECT_EQ(settings().ledMode, 3);
    click(centre(36));
    ASSERT_NE(popup(), nullptr);
    EXPECT_EQ(popup()->kind(), 13);
    chooseRow(2);
    EXPECT_EQ(settings().reactionType, 1);
    // Outside mode 3 the reaction button opens nothing.
    settings().ledMode = 6;
    click(centre(36));
    EXPECT_EQ(popup(), nullptr);
}

TEST_F(LightingPage, SlidersFollowClicksAndDrags) {
    settings().ledMode = 3;
    settings().reactionType = 1;
    const skin::SkinRect bright = rect(tessel::KbLightingPage::kBrightnessSlider);
    // Brightness runs against the pointer: the left edge gives 6 and the right end gives 0.
    const QPoint left(bright.x, bright.y + bright.height / 2);
    const QPoint right(bright.x + bright.width - 1, left.y());
    QTest::mousePress(m_window.get(), Qt::LeftButton, {}, left);
    EXPECT_EQ(settings().brightness, 6) << "the left edge is the brightest";
    // The move is built by hand with the left button held. It lands 50 pixels past the slider's
    // right end, which checks that the value stops at the end.
    QMouseEvent drag(QEvent::MouseMove, QPointF(right + QPoint(50, 0)), QPointF(m_window->mapToGlobal(right)),
                     Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(m_window.get(), &drag);
    EXPECT_EQ(settings().brightness, 0) << "a drag past the end holds the slider at the end";
    QTest::mouseRelease(m_window.get(), Qt::LeftButton, {}, right);
    const skin::SkinRect speed = rect(tessel::KbLightingPage::kSpeedSlider);
    click(QPoint(speed.x + speed.width - 1, speed.y + speed.height / 2));
    EXPECT_EQ(settings().speed, 5);
}

TEST_F(LightingPage, ColourPickerStoresTheInvertedFourBitForm) {
    settings().ledMode = 6;
    settings().colourEnables[0] = 1;
    std::optional<QColor> answer = QColor(255, 0, 0);
    int asked = 0;
    // The picker is replaced by a lambda that counts its calls and returns answer, so no dialog
    // opens. An empty optional acts as a cancelled choice.
    m_window->lightingPage().setColourPicker([&](const QColor&) {
        ++asked;
        return answer;
    });
    click(centre(0));
    EXPECT_EQ(asked, 1);
    // Red (255, 0, 0) is stored as {0, 15, 15}. Each channel is cut to four bits and inverted: 255
    // becomes 15 and then 0, while 0 stays 0 and then becomes 15.
    EXPECT_EQ(settings().colours[0], (kb::StoredColour{0, 15, 15}));
    answer.reset(); // cancelled: nothing changes
    click(centre(0));
    EXPECT_EQ(settings().colours[0], (kb::StoredColour{0, 15, 15}));
    // A disabled colour outside mode 9 opens no picker.
    settings().colourEnables[1] = 0;
    click(centre(1));
    EXPECT_EQ(asked, 2);
}

// The swatches open Qt's own colour dialog on the colour as shown.
TEST_F(LightingPage, SwatchOpensQtsOwnColourDialog) {
    settings().ledMode = 6;
    settings().colourEnables[3] = 1;
    settings().colours[3] = kb::StoredColour{15, 0, 15}; // shown as (15, 255, 15)
    QColor offered;
    bool nativeDialog = true;
    // The dialog runs its own event loop: a timer looks for it and answers it.
    QTimer watcher;
    watcher.setInterval(10);
    // The timer polls every 10 ms inside the dialog's own loop. It records the offered colour only
    // the first time it sees the dialog, then sets blue and queues accept.
    QObject::connect(&watcher, &QTimer::timeout, [&] {
        auto* dialog = qobject_cast<QColorDialog*>(QApplication::activeModalWidget());
        if (dialog == nullptr || !dialog->isVisible())
            return;
        if (!offered.isValid()) {
            offered = dialog->currentColor();
            // If the dialog is never found, nativeDialog stays true and the check below fails.
            nativeDialog = !dialog->testOption(QColorDialog::DontUseNativeDialog);
        }
        dialog->setCurrentColor(QColor(0, 0, 255));
        QMetaObject::invokeMethod(dialog, "accept", Qt::QueuedConnection);
    });
    watcher.start();
    click(centre(3));
    // click returns only after the dialog's loop has ended, so the timer can be stopped here.
    watcher.stop();
    EXPECT_EQ(offered, QColor(15, 255, 15));
    EXPECT_FALSE(nativeDialog);
    // Blue (0, 0, 255) inverts to {15, 15, 0}, the same rule as the red case above.
    EXPECT_EQ(settings().colours[3], (kb::StoredColour{15, 15, 0}));
}

TEST_F(LightingPage, SwitchesAndSelectionChangeTheModel) {
    settings().ledMode = 6;
    settings().colourEnables = {1, 1, 0, 0, 0, 0, 0};
    // Record 7 + 2 is the enable switch of colour 2.
    click(centre(7 + 2));
    EXPECT_EQ(settings().colourEnables[2], 1) << "a disabled colour is enabled";
    click(centre(14));
    EXPECT_EQ(settings().singleColour, 1);
    click(centre(22));
    EXPECT_EQ(settings().selectedColour, 2);
    // Turning single colour off with record 15 also resets the selected colour to 0.
    click(centre(15));
    EXPECT_EQ(settings().singleColour, 0);
    EXPECT_EQ(settings().selectedColour, 0);
    settings().direction = 0;
    click(centre(48));
    EXPECT_EQ(settings().direction, 1);
}

// Each group of modes greys its own records with the led_null picture, and only those.
TEST_F(LightingPage, EachModeGroupGreysItsRecords) {
    struct Case {
        int mode;
        int single;
        const char* name;
    };
    const Case cases[] = {{0, 0, "0-11"}, {1, 0, "1"}, {2, 0, "2"},   {3, 0, "3"}, {4, 0, "4"},
                          {5, 0, "5"},    {6, 1, "6-7"}, {8, 0, "8"}, {9, 0, "9-10"}};
    // The greying picture is read once and compared against every mode's drawing.
    const QImage null = m_window->lightingPage().disabledPicture();
    ASSERT_FALSE(null.isNull());
    move(QPoint(20, 300));
    for (const Case& c : cases) {
        settings().ledMode = c.mode;
        settings().singleColour = c.single;
        settings().reactionType = 0;
        m_window->redraw();
        const QImage drawn = picture();
        save(drawn, std::string("en-lighting-mode-") + c.name);
        // Reaction 0 is passed to match the reactionType set above.
        const std::vector<int> covered = kb::KbLighting::greyedRecords(c.mode, c.single != 0, 0);
        ASSERT_FALSE(covered.empty()) << c.name;
        // Only records 50 to 59 are compared, and records with an empty rectangle are skipped.
        for (int record = 50; record <= 59; ++record) {
            const QRect area = rect(record).toQRect();
            if (area.isEmpty())
                continue;
            const bool isCovered = std::find(covered.begin(), covered.end(), record) != covered.end();
            // A record inside or across a covered one shows the grey through it.
            bool overlapsCovered = false;
            for (int other : covered)
                overlapsCovered = overlapsCovered || (other != record && rect(other).toQRect().intersects(area));
            const double distance = distanceFromNull(drawn, null, area);
            if (isCovered) {
                // A mean difference of 6.0 separates greyed from drawn records, and a value of
                // exactly 6.0 fails both checks.
                EXPECT_LT(distance, 6.0) << "mode " << c.mode << ": record " << record << " is greyed";
            } else if (!overlapsCovered) {
                EXPECT_GT(distance, 6.0) << "mode " << c.mode << ": record " << record << " is not greyed";
            }
        }
    }
}

} // namespace

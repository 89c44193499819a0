// Every language's texts must be drawable with the font families the programs name for it:
// no empty boxes in Thai, Arabic, Persian, Korean, Japanese or either Chinese, and Chinese in
// its own simplified or traditional shapes rather than the Japanese ones.
#include "common/keys/FontFamily.h"
#include "common/keys/LanguageFolder.h"
#include "common/keys/TextTables.h"

#include <QApplication>
#include <QDir>
#include <QFont>
#include <QFontDatabase>
#include <QImage>
#include <QPainter>
#include <QRawFont>
#include <QString>
#include <QStringList>
#include <QTextOption>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

const std::filesystem::path kSource(TC_SOURCE_DIR);
const std::filesystem::path kKeyboardLanguages = kSource / "assets" / "keyboard" / "lang";
const std::filesystem::path kMouseLanguages = kSource / "assets" / "mouse" / "lang";

// One QApplication, made on the first call and kept until the program ends; each test calls this
// first because fonts and painting need it. argc and argv are static because QApplication requires
// them to stay valid for its whole life.
QApplication& application() {
    static int argc = 1;
    static char name[] = "common_skin_fonts_test";
    static char* argv[] = {name, nullptr};
    static QApplication app(argc, argv);
    return app;
}

QStringList toQt(const std::vector<std::string>& families) {
    QStringList list;
    for (const auto& family : families)
        list << QString::fromStdString(family);
    return list;
}

// One QRawFont per family at 18 px; fromFont resolves to the font actually matched, so the first
// entry's family name shows whether the named family was found.
std::vector<QRawFont> rawFonts(const std::vector<std::string>& families) {
    std::vector<QRawFont> fonts;
    for (const auto& family : families) {
        QFont font(QString::fromStdString(family));
        font.setPixelSize(18);
        fonts.push_back(QRawFont::fromFont(font));
    }
    return fonts;
}

// Characters no font has to draw: blanks and invisible format marks (zero-width non-joiner
// inside Persian words, bidi marks).
bool needsNoGlyph(char32_t c) {
    const QChar::Category category = QChar::category(c);
    return QChar::isSpace(c) || category == QChar::Other_Format || category == QChar::Other_Control;
}

// The code points of text that none of the fonts can draw, as "U+XXXX" list.
std::string missingGlyphs(const QString& text, const std::vector<QRawFont>& fonts) {
    // Walks UCS-4 code points, so a character outside the basic plane counts once; a character
    // counts as drawn if any font supports it, as fallback across the list would. Each missing one
    // is added as a space, "U+" and at least four upper-case hex digits.
    std::string missing;
    for (char32_t c : text.toUcs4()) {
        if (needsNoGlyph(c))
            continue;
        bool found = false;
        for (const auto& font : fonts)
            found = found || font.supportsCharacter(c);
        if (!found)
            missing += QString(" U+%1").arg(uint(c), 4, 16, QChar('0')).toUpper().toStdString();
    }
    return missing;
}

// All texts of a keyboard language folder's KbIndexText.ini.
std::vector<std::string> keyboardTexts(const keys::TextTables& tables) {
    // Every entry of the three keyboard lists, in list order.
    std::vector<std::string> texts;
    for (auto list : {keys::TextList::KeyFunction, keys::TextList::UniqueName, keys::TextList::TipText})
        for (int entry = 0; entry < tables.size(list); ++entry)
            texts.push_back(tables.text(list, entry));
    return texts;
}

// The two language indices that drawLabel lays out right to left.
bool rightToLeft(int languageIndex) { return languageIndex == 13 || languageIndex == 23; }

// Draws two labels (a function name and a message) white on dark, right-aligned for Arabic
// and Persian, and returns the picture.
QImage drawLabel(const std::vector<std::string>& families, const QString& title,
                 const QString& message, bool rtl) {
    // 720 by 96 dark picture: the title at 22 px in the top 40-pixel band, the message at 16 px in
    // the band below. AlignAbsolute keeps AlignRight at the right edge even with right-to-left
    // text direction, where Qt would otherwise swap sides.
    QImage image(720, 96, QImage::Format_RGB32);
    image.fill(QColor(22, 22, 22));
    QPainter painter(&image);
    QFont font;
    font.setFamilies(toQt(families));
    font.setPixelSize(22);
    painter.setFont(font);
    painter.setPen(Qt::white);
    QTextOption option(Qt::AlignVCenter | Qt::AlignAbsolute | (rtl ? Qt::AlignRight : Qt::AlignLeft));
    option.setTextDirection(rtl ? Qt::RightToLeft : Qt::LeftToRight);
    painter.drawText(QRectF(12, 4, 696, 40), title, option);
    font.setPixelSize(16);
    painter.setFont(font);
    painter.drawText(QRectF(12, 50, 696, 40), message, option);
    return image;
}

// Counts pixels with gray above 128, that is, light ink; the background's gray of 22 never counts.
int inkPixels(const QImage& image) {
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            count += qGray(image.pixel(x, y)) > 128 ? 1 : 0;
    return count;
}

// Folder under the build tree where the label pictures are saved for viewing.
QString pictureFolder() {
    const QString folder = QString(TC_BINARY_DIR) + "/skin-fonts";
    QDir().mkpath(folder);
    return folder;
}

} // namespace

// Runs from -1 through kLanguageCount inclusive, so the family lists for -1 and kLanguageCount are
// checked too, past the 0..kLanguageCount-1 range the other tests use.
TEST(ScriptFonts, EveryNamedFamilyIsInstalled) {
    application();
    const QStringList installed = QFontDatabase::families();
    for (int index = -1; index <= keys::kLanguageCount; ++index)
        for (const auto& family : keys::fontFamiliesFor(index))
            EXPECT_TRUE(installed.contains(QString::fromStdString(family)))
                << family << " (language " << index
                << ") is not installed: install fonts-dejavu-core, fonts-noto-core and fonts-noto-cjk";
}

TEST(ScriptFonts, EveryKeyboardTextHasItsGlyphs) {
    application();
    for (int index = 0; index < keys::kLanguageCount; ++index) {
        const std::string folder = keys::LanguageFolderName(index);
        const auto tables = keys::TextTables::loadKeyboard(kKeyboardLanguages / folder);
        ASSERT_TRUE(tables.fileFound()) << folder;
        const auto fonts = rawFonts(keys::fontFamiliesFor(index));
        // The first raw font must report exactly the primary family, so that family was matched
        // rather than replaced by another.
        ASSERT_EQ(fonts.front().familyName().toStdString(), keys::fontFamilyFor(index)) << folder;
        for (const auto& text : keyboardTexts(tables)) {
            const std::string missing = missingGlyphs(QString::fromStdString(text), fonts);
            EXPECT_TRUE(missing.empty()) << folder << " '" << text << "' lacks" << missing;
        }
    }
}

TEST(ScriptFonts, EveryMouseTextHasItsGlyphs) {
    application();
    // Settings 0 and 1; mouseUsesEnglish picks the text folder and mouseFontFamiliesFor the fonts
    // for each.
    for (long setting : {0L, 1L}) {
        const bool english = keys::mouseUsesEnglish(setting);
        const auto tables = keys::TextTables::loadMouse(
            kMouseLanguages / keys::mouseTextFolderName(english), english);
        ASSERT_TRUE(tables.fileFound()) << "mouse setting " << setting;
        const auto fonts = rawFonts(keys::mouseFontFamiliesFor(setting));
        for (auto list : {keys::TextList::UniqueName, keys::TextList::TipName})
            for (int entry = 0; entry < tables.size(list); ++entry) {
                const auto& text = tables.text(list, entry);
                EXPECT_TRUE(missingGlyphs(QString::fromStdString(text), fonts).empty())
                    << "mouse setting " << setting << " '" << text << "'";
            }
    }
}

TEST(ScriptFonts, ChineseIsDrawnWithItsOwnShapesNotTheJapaneseOnes) {
    application();
    // 直 and 骨 are drawn differently in simplified Chinese, traditional Chinese and Japanese.
    const QString sample = QString::fromUtf8("直骨");
    // Each picture uses only the primary family of the language index, so differing pixels show
    // differing glyph shapes and not fallback fonts.
    auto picture = [&](int languageIndex) {
        return drawLabel({keys::fontFamilyFor(languageIndex)}, sample, {}, false);
    };
    // Indices 0, 19 and 12 are the languages the test names simplified Chinese, traditional
    // Chinese and Japanese.
    const QImage simplified = picture(0), traditional = picture(19), japanese = picture(12);
    EXPECT_NE(simplified, japanese);
    EXPECT_NE(traditional, japanese);
    EXPECT_NE(simplified, traditional);
}

TEST(ScriptFonts, OneLabelOfEveryLanguageIsDrawnWithInk) {
    application();
    const QString folder = pictureFolder();
    for (int index = 0; index < keys::kLanguageCount; ++index) {
        const std::string name = keys::LanguageFolderName(index);
        const auto tables = keys::TextTables::loadKeyboard(kKeyboardLanguages / name);
        // Entry 19 of UniqueName and entry 27 of TipText serve as samples; both must be present in
        // every language.
        const QString title = QString::fromStdString(tables.text(keys::TextList::UniqueName, 19));
        const QString message = QString::fromStdString(tables.text(keys::TextList::TipText, 27));
        ASSERT_FALSE(title.isEmpty() || message.isEmpty()) << name;
        const QImage image =
            drawLabel(keys::fontFamiliesFor(index), title, message, rightToLeft(index));
        // More than 100 light pixels means text was drawn; the picture is saved under the language
        // folder's name.
        EXPECT_GT(inkPixels(image), 100) << name;
        EXPECT_TRUE(image.save(folder + "/" + QString::fromStdString(name) + ".png")) << name;
    }
}

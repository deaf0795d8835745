// The program's font and the pictures it draws itself.

#include "app/Artwork.h"
#include "app/ProgramFont.h"

#include <QGuiApplication>
#include <QImage>
#include <QPalette>

#include <cstdlib>

#include <fontconfig/fontconfig.h>
#include <gtest/gtest.h>

using namespace zarvo;

namespace {

// The family fontconfig picks for `family`.
QString matchedFamily(const QString& family) {
    // The bytes from toUtf8() last until the end of this statement, long enough for the parse.
    // FcNameParse reads a pattern, not a bare name, so a '-' or ':' in `family` would start a size
    // or a property.
    FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(family.toUtf8().constData()));
    // FcFontMatch expects both substitutions to have been made: first the configuration's rules,
    // then the defaults for whatever is still unset. The null argument means the current
    // configuration.
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    FcPatternDestroy(pattern);
    FcChar8* name = nullptr;
    QString matched;
    // `name` points into `match`, so the text is copied into a QString before the match is
    // destroyed below. With no match the result stays empty.
    if (match != nullptr && FcPatternGetString(match, FC_FAMILY, 0, &name) == FcResultMatch)
        matched = QString::fromUtf8(reinterpret_cast<const char*>(name));
    if (match != nullptr) FcPatternDestroy(match);
    return matched;
}

QImage picture(artwork::Media media, QIcon::Mode mode = QIcon::Normal) {
    return artwork::mediaIcon(media)
        .pixmap(QSize(16, 16), mode)
        .toImage()
        .convertToFormat(QImage::Format_ARGB32);
}

// Equality covers alpha too, so for an opaque colour a half-covered edge pixel does not count; one
// fully painted pixel is enough.
bool holdsColour(const QImage& image, const QColor& colour) {
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixelColor(x, y) == colour) return true;
    return false;
}

// The same picture up to the antialiasing of its edges.
bool nearlySame(const QImage& a, const QImage& b) {
    // The loop reads `b` at the coordinates of `a`, so the sizes have to agree first.
    if (a.size() != b.size()) return false;
    // Only alpha is compared, so two pictures of one shape in different colours pass. A difference
    // of 32 out of 255 is still allowed; a single pixel that differs by 33 makes the pictures
    // different.
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (std::abs(a.pixelColor(x, y).alpha() - b.pixelColor(x, y).alpha()) > 32)
                return false;
    return true;
}

}  // namespace

// fonts-wqy-microhei's setup turns hinting off for its face; DejaVu Sans is hinted at this size.
TEST(ProgramFont, HintsAsTheFontSetupSaysForTheFacePicked) {
    // Without this font fontconfig would pick some other family, and the hinting checks below
    // would be about the wrong face.
    ASSERT_EQ(matchedFamily(QStringLiteral("WenQuanYi Micro Hei")),
              QStringLiteral("WenQuanYi Micro Hei"));
    EXPECT_FALSE(ProgramFont::hinted(ProgramFont::families()));
    EXPECT_FALSE(ProgramFont::hinted({QStringLiteral("WenQuanYi Micro Hei")}));
    EXPECT_TRUE(ProgramFont::hinted({QStringLiteral("DejaVu Sans")}));

    const QFont font = ProgramFont::font();
    EXPECT_EQ(font.families().value(0), QStringLiteral("WenQuanYi Micro Hei"));
    EXPECT_EQ(font.pointSize(), 9);
    EXPECT_EQ(font.hintingPreference(), QFont::PreferNoHinting);
}

TEST(MediaIcons, EachSymbolIsDrawnInTheButtonTextColourAndGreyedWhenDisabled) {
    const artwork::Media all[] = {artwork::Media::Play, artwork::Media::Pause,
                                  artwork::Media::Forward, artwork::Media::Backward,
                                  artwork::Media::Stop};
    const QPalette palette = QGuiApplication::palette();
    for (artwork::Media media : all) {
        const QImage normal = picture(media);
        ASSERT_EQ(normal.size(), QSize(16, 16));
        EXPECT_EQ(normal.pixelColor(0, 0).alpha(), 0);
        EXPECT_TRUE(holdsColour(normal, palette.color(QPalette::Active, QPalette::ButtonText)));
        EXPECT_TRUE(holdsColour(picture(media, QIcon::Disabled),
                                palette.color(QPalette::Disabled, QPalette::ButtonText)));
    }
    // `j` starts after `i`, so each pair is compared once: ten pairs for the five symbols. The two
    // indexes are printed on failure.
    for (std::size_t i = 0; i < std::size(all); ++i)
        for (std::size_t j = i + 1; j < std::size(all); ++j)
            EXPECT_FALSE(nearlySame(picture(all[i]), picture(all[j]))) << i << ' ' << j;
    // 快退 is 快进 turned about.
    EXPECT_TRUE(nearlySame(picture(artwork::Media::Backward),
                           picture(artwork::Media::Forward).mirrored(true, false)));
    // The picture fills the size asked for.
    const QImage big = artwork::mediaIcon(artwork::Media::Stop).pixmap(QSize(32, 32)).toImage();
    // QIcon may hand back a pixmap smaller than the one asked for, so the size is checked as well
    // as the painted centre.
    EXPECT_EQ(big.size(), QSize(32, 32));
    EXPECT_NE(big.pixelColor(16, 16).alpha(), 0);
}

#include "model/SavedPlaces.h"

#include "common/Settings.h"
#include "support/Fakes.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace zarvo::test {
namespace {

using placement::WindowGeometry;

// Every place and the column widths come back from the profile's file in a new run.
TEST(SavedPlaces, ComeBackFromTheProfileAfterARestart) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString ini = dir.filePath(QStringLiteral("Zarvo.ini"));
    {
        IniSettings s(ini);
        SavedPlaces places(s);
        EXPECT_FALSE(places.mainWindow());
        EXPECT_FALSE(places.simHostPanel());
        EXPECT_TRUE(places.columnWidths(3).empty());
        ASSERT_TRUE(places.setMainWindow({{-20, 35}, {933, 565}}));
        ASSERT_TRUE(places.setSimHostPanel({{1000, 0}, {420, 600}}));
        ASSERT_TRUE(places.setColumnWidths({40, 90, 35}));
    }
    IniSettings s(ini);
    SavedPlaces places(s);
    EXPECT_EQ(places.mainWindow(), (WindowGeometry{{-20, 35}, {933, 565}}));
    EXPECT_EQ(places.simHostPanel(), (WindowGeometry{{1000, 0}, {420, 600}}));
    EXPECT_EQ(places.columnWidths(3), (std::vector<int>{40, 90, 35}));
    // Widths of another number of columns (an older grid) are not used.
    EXPECT_TRUE(places.columnWidths(4).empty());
}

// A text that is no place is no place; widths that are not all above 0 are none.
TEST(SavedPlaces, ATextThatIsNoPlaceIsIgnored) {
    for (const char* text : {"", "1,2,3", "1,2,3,4,5", "a,2,3,4", "1,2,0,4", "1,2,300,-4"})
        EXPECT_FALSE(SavedPlaces::parse(QString::fromLatin1(text))) << text;
    EXPECT_EQ(SavedPlaces::parse(QStringLiteral(" 5, -6,7,8")), (WindowGeometry{{5, -6}, {7, 8}}));
    MemorySettings s;
    SavedPlaces places(s);
    ASSERT_TRUE(places.setColumnWidths({40, 0, 35}));
    EXPECT_TRUE(places.columnWidths(3).empty());
    s.failWrites = true;
    EXPECT_FALSE(places.setMainWindow({{0, 0}, {10, 10}}));
}

}  // namespace
}  // namespace zarvo::test

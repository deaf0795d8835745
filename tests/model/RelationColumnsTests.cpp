#include "common/RelationColumns.h"
#include "model/CorrespondenceTable.h"
#include "model/GridRows.h"

#include <QSet>

#include <gtest/gtest.h>

using namespace zarvo;

// Each column reaches its own field of the row, and together they reach every field: a row
// written through the columns holds each column's name in the field of that name.
TEST(RelationColumns, EachColumnReachesItsOwnFieldAndTogetherEveryField) {
    RelationRow r;
    for (const RelationColumn& c : kRelationColumns) c.of(r) = QLatin1String(c.storeName);
    RelationRow expected;
    expected.code = QStringLiteral("Code");
    expected.key = QStringLiteral("Key");
    expected.type = QStringLiteral("Type");
    expected.name = QStringLiteral("Name");
    expected.display = QStringLiteral("Display");
    expected.folder = QStringLiteral("Folder");
    expected.mp3Name = QStringLiteral("Mp3Name");
    for (int i = 0; i < 5; ++i) expected.cancels[size_t(i)] = QStringLiteral("Cancel%1").arg(i + 1);
    expected.noticeVoice = QStringLiteral("NoticeVoice");
    for (int i = 0; i < 8; ++i) expected.voices[size_t(i)] = QStringLiteral("Voice%1").arg(i + 1);
    expected.fileName = QStringLiteral("FileName");
    EXPECT_EQ(r, expected);

    QSet<QString> names, keys;
    for (const RelationColumn& c : kRelationColumns) {
        names.insert(QLatin1String(c.storeName));
        if (c.jsonKey != nullptr)
            keys.insert(QLatin1String(c.jsonKey) + QString::number(c.jsonIndex));
    }
    EXPECT_EQ(names.size(), kRelationColumnCount);
    EXPECT_EQ(keys.size(), kTableFileColumnCount);
}

// The grid's columns are the columns with a grid text, in GridColumn order, and a row packed
// from a stored row holds the same texts as one packed from its grid row.
TEST(RelationColumns, GridColumnsFollowTheTableAndAStoredRowPacksAsItsGridRow) {
    ASSERT_EQ(kGridTextCount, GridRows::kTexts);
    ASSERT_EQ(kGridTextCount + 1, kGridColumnCount);
    const std::pair<int, const char*> cases[] = {
        {ColCode, "Code"},       {ColKey, "Key"},         {ColType, "Type"},
        {ColName, "Name"},       {ColDisplay, "Display"}, {ColFolder, "Folder"},
        {ColMp3Name, "Mp3Name"}, {ColCancel1, "Cancel1"}, {ColCancel5, "Cancel5"}};
    for (const auto& [col, name] : cases)
        EXPECT_STREQ(gridTextColumn(col - ColCode).storeName, name) << col;

    RelationRow r;
    for (const RelationColumn& c : kRelationColumns) c.of(r) = QLatin1String(c.storeName);
    GridRows rows;
    rows.append(r, 1);
    const GridRow g = rows.row(0);
    EXPECT_EQ(
        g, (GridRow{r.code, r.key, r.type, r.name, r.display, r.folder, r.mp3Name, r.cancels, 1}));
}

#pragma once

#include "common/RelationColumns.h"

#include <QHash>
#include <QString>

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace zarvo {

// One key of one caller as the grid shows it.
struct GridRow {
    QString code, key, type, name, display, folder, mp3Name;
    std::array<QString, 5> cancels;
    int marker = 0;  // caller group of the "编号" cell: 0 (blue) or 1 (red)

    bool operator==(const GridRow&) const = default;
};

// The rows of a grid, packed: each distinct text is held once in a pool and a row holds the
// numbers of its twelve texts and its group marker. The rows of one installation repeat most
// of their texts (the key, the type, the display mode, the folder, the caller code over its
// keys), so a file of 100 000 rows costs about 52 bytes a row beyond its distinct texts,
// rather than twelve strings a row. Texts are never removed from the pool before the rows are
// replaced as a whole; equal texts always have the same number.
class GridRows {
public:
    using TextId = std::uint32_t;
    // The texts of a row, in grid column order from the caller code (GridColumn ColCode) to
    // the fifth cancel target (ColCancel5): the columns of kRelationColumns with a gridText.
    static constexpr int kTexts = kGridTextCount;
    struct Packed {
        std::array<TextId, kTexts> texts{};
        int marker = 0;  // 0 or 1
        bool operator==(const Packed&) const = default;
    };

    GridRows();

    int size() const { return static_cast<int>(m_rows.size()); }
    bool empty() const { return m_rows.empty(); }
    // Adds a row at the end; its marker is taken as 0 or 1.
    void append(const GridRow& row);
    // Adds the grid's texts of a stored row (kRelationColumns' gridText) at the end.
    void append(const RelationRow& row, int marker);
    // Room for `rows` rows in all, so that adding them up to there moves nothing.
    void reserve(int rows) { m_rows.reserve(static_cast<size_t>(rows)); }
    // Adds a row of empty texts at the end.
    void appendEmpty(int marker) { m_rows.push_back(Packed{{}, marker ? 1 : 0}); }

    // r must be in range; text is 0..kTexts-1.
    const QString& text(int r, int text) const { return m_texts[packed(r).texts[size_t(text)]]; }
    void setText(int r, int text, const QString& value);
    int marker(int r) const { return packed(r).marker; }
    const Packed& packed(int r) const { return m_rows[static_cast<size_t>(r)]; }
    void setPacked(int r, const Packed& row) { m_rows[static_cast<size_t>(r)] = row; }

    Packed pack(const GridRow& row);
    Packed pack(const RelationRow& row, int marker);
    GridRow unpack(const Packed& row) const;
    GridRow row(int r) const { return unpack(packed(r)); }

    // The number of a text already in the pool; none when no row has ever held it.
    std::optional<TextId> find(const QString& text) const;

private:
    TextId intern(const QString& text);
    Packed pack(const std::array<const QString*, kTexts>& texts, int marker);

    std::vector<Packed> m_rows;
    std::vector<QString> m_texts;  // number 0 is the empty text
    QHash<QString, TextId> m_ids;
};

}  // namespace zarvo

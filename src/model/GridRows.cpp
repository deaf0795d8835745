/*
 * Stores grid rows as numbers into a shared text pool. Appending runs a row's texts through pack,
 * which reuses the numbers of the last row or asks intern for them, and unpack looks them up
 * again. These methods only ever add to the pool, so a number handed out stays valid even after
 * setText replaces it in a row.
 */
#include "model/GridRows.h"

namespace zarvo {

namespace {

// The texts of a GridRow in packed order.
std::array<const QString*, GridRows::kTexts> textsOf(const GridRow& g) {
    // This order must match unpack and the grid's text columns, since both public pack overloads
    // fill the same numbered places.
    return {&g.code,    &g.key,        &g.type,       &g.name,       &g.display,    &g.folder,
            &g.mp3Name, &g.cancels[0], &g.cancels[1], &g.cancels[2], &g.cancels[3], &g.cancels[4]};
}

}  // namespace

// The pool starts with the empty text as number 0, so a zeroed Packed is a blank row.
GridRows::GridRows() : m_texts{QString()} {}

GridRows::TextId GridRows::intern(const QString& text) {
    if (text.isEmpty()) return 0;
    const auto it = m_ids.constFind(text);
    if (it != m_ids.constEnd()) return *it;
    const auto id = static_cast<TextId>(m_texts.size());
    m_texts.push_back(text);
    m_ids.insert(text, id);
    return id;
}

std::optional<GridRows::TextId> GridRows::find(const QString& text) const {
    // Unlike intern, this leaves the pool alone: an unknown text gives nullopt, which is distinct
    // from 0, the empty text.
    if (text.isEmpty()) return TextId{0};
    const auto it = m_ids.constFind(text);
    if (it == m_ids.constEnd()) return std::nullopt;
    return *it;
}

GridRows::Packed GridRows::pack(const GridRow& row) {
    return pack(textsOf(row), row.marker);
}

GridRows::Packed GridRows::pack(const RelationRow& row, int marker) {
    std::array<const QString*, kTexts> texts;
    for (int t = 0; t < kTexts; ++t) texts[size_t(t)] = &gridTextColumn(t).of(row);
    return pack(texts, marker);
}

GridRows::Packed GridRows::pack(const std::array<const QString*, kTexts>& texts, int marker) {
    Packed p;
    // A row mostly repeats the row above (the caller code over its keys, the type, the mode,
    // the folder): a comparison with it costs less than a lookup in the pool.
    const Packed* above = m_rows.empty() ? nullptr : &m_rows.back();
    for (size_t t = 0; t < texts.size(); ++t) {
        if (above != nullptr && *texts[t] == m_texts[above->texts[t]])
            p.texts[t] = above->texts[t];
        else
            p.texts[t] = intern(*texts[t]);
    }
    p.marker = marker ? 1 : 0;
    return p;
}

GridRow GridRows::unpack(const Packed& p) const {
    GridRow g;
    auto text = [&](size_t t) -> const QString& { return m_texts[p.texts[t]]; };
    g.code = text(0);
    g.key = text(1);
    g.type = text(2);
    g.name = text(3);
    g.display = text(4);
    g.folder = text(5);
    g.mp3Name = text(6);
    // Places 7 to 11 are the five cancel targets: c = 4 reads text 11, the last of twelve.
    for (size_t c = 0; c < g.cancels.size(); ++c) g.cancels[c] = text(7 + c);
    g.marker = p.marker;
    return g;
}

void GridRows::append(const GridRow& row) {
    m_rows.push_back(pack(row));
}

void GridRows::append(const RelationRow& row, int marker) {
    m_rows.push_back(pack(row, marker));
}

void GridRows::setText(int r, int text, const QString& value) {
    m_rows[static_cast<size_t>(r)].texts[static_cast<size_t>(text)] = intern(value);
}

}  // namespace zarvo

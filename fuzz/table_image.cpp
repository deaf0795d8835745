// Rows as the store might hold them, turned into the host's table image. The input is read as
// the five parameters, then rows: a control byte (type, display, which texts are set), the
// feature code and the texts, each text taken either as GBK bytes (the host's own texts) or as
// UTF-8 (whatever a user typed, characters without a GBK form included).
#include "common/GbkText.h"
#include "common/KeyTypes.h"
#include "protocol/ParameterBlock.h"
#include "protocol/TableImage.h"
#include "protocol/TableRecord.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace {

using namespace zarvo;

void check(bool condition) {
    if (!condition) std::abort();
}

class Input {
public:
    Input(const std::uint8_t* data, std::size_t size) : m_data(data), m_size(size) {}
    bool empty() const { return m_size == 0; }
    std::uint8_t byte() {
        if (m_size == 0) return 0;
        --m_size;
        return *m_data++;
    }
    // A length byte, then that many bytes (up to 15), as GBK or as UTF-8.
    QString text() {
        const std::uint8_t head = byte();
        const std::size_t n = std::min<std::size_t>(head & 0x0F, m_size);
        const QByteArray bytes(reinterpret_cast<const char*>(m_data), static_cast<qsizetype>(n));
        m_data += n;
        m_size -= n;
        return (head & 0x10) ? QString::fromUtf8(bytes) : gbk::decode(bytes);
    }

private:
    const std::uint8_t* m_data;
    std::size_t m_size;
};

const QString kHex = QStringLiteral("0123456789ABCDEFabcdefG ");

RelationRow nextRow(Input& in) {
    RelationRow row;
    const std::uint8_t control = in.byte();
    const QStringList types = {kTypeCall, kTypeCancelOwn, kTypeCancelOthers, QString()};
    row.type = types[control & 3];
    row.display = (control & 4) ? kDisplaySteady : kDisplayBlinking;
    // Mostly well-formed codes, sometimes not six hexadecimal digits.
    const std::uint8_t shape = in.byte();
    for (int i = 0; i < 5; ++i) row.code += kHex[in.byte() % ((shape & 0x80) ? kHex.size() : 16)];
    row.key = kHex[in.byte() % 16];
    if (shape & 0x40) row.code.chop(1);
    if (control & 0x08) row.name = in.text();
    if (control & 0x10) row.folder = in.text();
    if (control & 0x20) row.mp3Name = in.text();
    if (control & 0x40)
        for (QString& c : row.cancels) c = in.text();
    row.fileName = QStringLiteral("fuzz");
    return row;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Input in(data, size);
    SystemParameters params;
    params.sound = in.byte();
    params.time = in.byte() * 5;
    params.num = in.byte();
    params.pause = in.byte();
    params.voice = in.byte() & 1;
    std::vector<RelationRow> rows;
    while (!in.empty() && rows.size() < 64) rows.push_back(nextRow(in));

    // The texts' GBK form: its length is what byteLength says, and decoding it and encoding
    // again gives the same bytes.
    for (const RelationRow& row : rows) {
        for (const QString& t : {row.name, row.folder, row.mp3Name, row.cancels[0]}) {
            const std::optional<QByteArray> bytes = gbk::encode(t);
            check(gbk::byteLength(t) == (bytes ? bytes->size() : -1));
            if (bytes) check(gbk::encode(gbk::decode(*bytes)) == bytes);
        }
    }

    const TableImage::Built built = TableImage::build(params, rows);
    check(built.ok() != built.bytes.isEmpty());

    std::size_t firstRefused = rows.size();
    int records = 0;
    int skipped = 0;
    std::vector<TableRecord::Encoded> encoded;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        encoded.push_back(TableRecord::encode(rows[i]));
        const TableRecord::Encoded& e = encoded.back();
        check((e.kind == TableRecord::Kind::Refused) != e.error.isEmpty());
        if (e.kind == TableRecord::Kind::Refused) {
            // The message names the row by its feature code.
            check(e.error.contains(TableRecord::featureCode(rows[i])));
            if (firstRefused == rows.size()) firstRefused = i;
        }
        if (firstRefused == rows.size()) {
            records += e.kind == TableRecord::Kind::Record;
            skipped += e.kind == TableRecord::Kind::Skipped;
        }
    }
    if (!built.ok()) {
        check(firstRefused < rows.size() && built.error == encoded[firstRefused].error);
        return 0;
    }
    check(firstRefused == rows.size());
    check(built.records == records && built.skipped == skipped);
    check(built.bytes.size() == qsizetype(rows.size() + 1) * TableImage::kBlockSize);
    check(built.bytes.left(ParameterBlock::kSize) == ParameterBlock::encode(params));

    // Each record block is the row's own encoding and reads back as the same key and kind;
    // a skipped row leaves a 0xFF block at the end.
    const auto* image = reinterpret_cast<const quint8*>(built.bytes.constData());
    int block = 1;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (encoded[i].kind != TableRecord::Kind::Record) continue;
        check(built.bytes.mid(block * TableImage::kBlockSize, TableImage::kBlockSize) ==
              encoded[i].bytes);
        const RelationRow back =
            TableRecord::decode(image + block * TableImage::kBlockSize, QStringLiteral("fuzz"));
        check(back.code + back.key == TableRecord::featureCode(rows[i]).toUpper());
        const bool call = rows[i].type == kTypeCall;
        const bool own = rows[i].type == kTypeCancelOwn;
        check(back.type == (call ? kTypeCall : own ? kTypeCancelOwn : kTypeCancelOthers));
        if (call) check(rows[i].name.startsWith(back.name) || back.name.contains(QChar(0xFFFD)));
        ++block;
    }
    for (qsizetype at = qsizetype(block) * TableImage::kBlockSize; at < built.bytes.size(); ++at)
        check(static_cast<quint8>(built.bytes[at]) == 0xFF);
    return 0;
}

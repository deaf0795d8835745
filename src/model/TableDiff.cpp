/*
 * Works out what a download of a configuration file would change on the host, and words the result
 * for display. diffWithHost first puts the file's rows and parameters through the download's
 * encoding and back, so both sides are compared in the form the host keeps, then pairs records by
 * feature code. The resulting lists feed lines, lineCodes and summary. lines and lineCodes must
 * walk the lists in the same order, since entry i of one belongs to entry i of the other.
 */
#include "model/TableDiff.h"

#include "common/RelationColumns.h"
#include "model/ParameterFields.h"
#include "protocol/ParameterBlock.h"
#include "protocol/TableRecord.h"

#include <QCoreApplication>
#include <QHash>

namespace zarvo {

namespace {

// The row as the host holds it after a download; false when the download would not send it.
bool asSent(const RelationRow& row, RelationRow* out) {
    if (row.type.isEmpty()) return false;
    const TableRecord::Encoded rec = TableRecord::encode(row);
    // Any kind other than Record counts as not sent, a refused row included, and *out is then left
    // untouched.
    if (rec.kind != TableRecord::Kind::Record) return false;
    *out = TableRecord::decode(reinterpret_cast<const quint8*>(rec.bytes.constData()), QString());
    return true;
}

// The fields the host holds beyond the code and the key, with the grid's headings, in the
// grid's order.
std::vector<std::pair<QString, QString>> fieldsOf(const RelationRow& r) {
    std::vector<std::pair<QString, QString>> out;
    // The columns alone decide which entries appear, and empty values stay in, so the lists of two
    // rows have equal length and can be compared index by index.
    for (const RelationColumn& c : kRelationColumns)
        if (c.onHost && !c.identity) out.emplace_back(QString::fromUtf8(c.heading), c.of(r));
    return out;
}

QString describe(const RelationRow& r) {
    QStringList parts;
    // Empty fields are left out here, so a record with none filled gives an empty text.
    for (const auto& [field, value] : fieldsOf(r))
        if (!value.isEmpty()) parts << field + QLatin1Char('=') + value;
    return parts.join(QCoreApplication::translate("TableDiff", "，"));
}

// Each parameter's name and value as the user knows them: the play mode by its name.
std::vector<std::pair<QString, QString>> parameterValues(const SystemParameters& p) {
    return {
        {QCoreApplication::translate("TableDiff", "音量"), QString::number(p.sound)},
        {QCoreApplication::translate("TableDiff", "自动销号时间"), QString::number(p.time)},
        {QCoreApplication::translate("TableDiff", "循环显示个数"), QString::number(p.num)},
        {QCoreApplication::translate("TableDiff", "停留时间"), QString::number(p.pause)},
        {QCoreApplication::translate("TableDiff", "播放方式"),
         ParameterFields::playModeText(p.voice)},
    };
}

}  // namespace

QStringList TableDiff::lines() const {
    QStringList out;
    for (const RelationRow& r : added)
        out << QCoreApplication::translate("TableDiff", "新增 特征码 %1：%2")
                   .arg(TableRecord::featureCode(r), describe(r));
    for (const RelationRow& r : removed)
        out << QCoreApplication::translate("TableDiff", "删除 特征码 %1：%2")
                   .arg(TableRecord::featureCode(r), describe(r));
    for (const RecordChange& c : changed) {
        QStringList fields;
        // The arg overload taking several strings fills all places in one pass, so a value that
        // itself contains %1 is shown as it is.
        for (const FieldChange& f : c.fields)
            fields << QCoreApplication::translate("TableDiff", "%1 \"%2\" → \"%3\"")
                          .arg(f.field, f.host, f.file);
        out << QCoreApplication::translate("TableDiff", "修改 特征码 %1：%2")
                   .arg(c.code, fields.join(QCoreApplication::translate("TableDiff", "，")));
    }
    for (const FieldChange& f : parameters)
        out << QCoreApplication::translate("TableDiff", "参数 %1：%2 → %3")
                   .arg(f.field, f.host, f.file);
    return out;
}

// One entry per line of lines(), with an empty one for each parameter: one added record, two
// changed ones and one parameter give three codes and then an empty string.
QStringList TableDiff::lineCodes() const {
    QStringList out;
    for (const RelationRow& r : added) out << TableRecord::featureCode(r);
    for (const RelationRow& r : removed) out << TableRecord::featureCode(r);
    for (const RecordChange& c : changed) out << c.code;
    for (qsizetype i = 0; i < qsizetype(parameters.size()); ++i) out << QString();
    return out;
}

QString TableDiff::summary() const {
    if (empty()) return QCoreApplication::translate("TableDiff", "与主机相同");
    return QCoreApplication::translate("TableDiff",
                                       "新增 %1 条，删除 %2 条，修改 %3 条，参数 %4 项")
        .arg(added.size())
        .arg(removed.size())
        .arg(changed.size())
        .arg(parameters.size());
}

TableDiff diffWithHost(const std::vector<RelationRow>& fileRows, const SystemParameters& fileParams,
                       const std::vector<RelationRow>& hostRecords,
                       const SystemParameters& hostParams) {
    TableDiff diff;
    // Codes are keyed in upper case, so case alone never makes two records differ. When host
    // records share a code, insert keeps the last index; the earlier ones stay unmatched and end
    // up in removed.
    QHash<QString, size_t> hostAt;
    for (size_t i = 0; i < hostRecords.size(); ++i)
        hostAt.insert(TableRecord::featureCode(hostRecords[i]).toUpper(), i);
    std::vector<bool> matched(hostRecords.size(), false);

    for (const RelationRow& row : fileRows) {
        RelationRow sent;
        // A row that is not sent claims no host record, so a record with its code is listed as
        // removed unless another row matches it.
        if (!asSent(row, &sent)) continue;
        const auto at = hostAt.constFind(TableRecord::featureCode(sent).toUpper());
        // Each host record is matched once: if the file sends a code twice and the host has it
        // once, the first row is compared and the second counts as added.
        if (at == hostAt.constEnd() || matched[*at]) {
            diff.added.push_back(sent);
            continue;
        }
        matched[*at] = true;
        const auto want = fieldsOf(sent);
        const auto have = fieldsOf(hostRecords[*at]);
        RecordChange change{TableRecord::featureCode(sent), {}};
        for (size_t f = 0; f < want.size(); ++f) {
            if (want[f].second != have[f].second)
                change.fields.push_back({want[f].first, have[f].second, want[f].second});
        }
        // A matched record with equal fields appears in no list.
        if (!change.fields.empty()) diff.changed.push_back(change);
    }
    for (size_t i = 0; i < hostRecords.size(); ++i)
        if (!matched[i]) diff.removed.push_back(hostRecords[i]);

    // The parameters as the host keeps them: what the download's block reads back as.
    const QByteArray block = ParameterBlock::encode(fileParams);
    // fromHost reads straight from block's buffer, so block has to outlive this call.
    const SystemParameters sentParams =
        ParameterBlock::fromHost(reinterpret_cast<const quint8*>(block.constData()));
    const auto want = parameterValues(sentParams);
    const auto have = parameterValues(hostParams);
    for (size_t i = 0; i < want.size(); ++i) {
        if (want[i].second != have[i].second)
            diff.parameters.push_back({want[i].first, have[i].second, want[i].second});
    }
    return diff;
}

}  // namespace zarvo

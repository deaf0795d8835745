#include "model/TableFile.h"

#include "common/KeyTypes.h"
#include "common/RegularFile.h"
#include "model/GridRules.h"
#include "model/RowFieldRules.h"
#include "model/TableCsv.h"
#include "model/TableJson.h"

#include <QCoreApplication>
#include <QRegularExpression>
#include <QSet>

#include <algorithm>

namespace zarvo {

std::optional<TableFileFormat> tableFileFormatFor(const QString& path) {
    if (path.endsWith(QStringLiteral(".csv"), Qt::CaseInsensitive)) return TableFileFormat::Csv;
    if (path.endsWith(QStringLiteral(".json"), Qt::CaseInsensitive)) return TableFileFormat::Json;
    return std::nullopt;
}

QString unreadableTableFileMessage(const QString& path) {
    return QCoreApplication::translate(
               "TableFile", "无法导入%1：只能读取.csv（CSV）和.json（JSON）格式的表格文件")
        .arg(path);
}

QString unwritableTableFileMessage(const QString& path) {
    return QCoreApplication::translate("TableFile",
                                       "无法导出到%1：表格只能导出为.csv（CSV）或.json（JSON）格式")
        .arg(path);
}

QString TableFileProblem::message() const {
    if (line <= 0) return text;
    return QCoreApplication::translate("TableFile", "第%1行：%2").arg(line).arg(text);
}

void checkTableRows(TableFileContent& content) {
    static const QRegularExpression hex5(QStringLiteral("^[0-9A-Fa-f]{5}$"));
    const QStringList types = keyTypeItems();
    const QStringList modes = displayModeItems();
    QSet<QString> seen;
    for (size_t i = 0; i < content.rows.size(); ++i) {
        RelationRow& r = content.rows[i];
        const int line = i < content.rowLines.size() ? content.rowLines[i] : 0;
        auto fault = [&](const QString& text) { content.problems.push_back({line, text}); };
        if (!hex5.match(r.code).hasMatch())
            fault(QCoreApplication::translate("TableFile", "特征码\"%1\"应为5位十六进制数字")
                      .arg(r.code));
        const QString key = storedKey(r.key);
        if (key.isEmpty())
            fault(keyFaultText(r.key));
        else
            r.key = key;  // kept as learning stores it
        if (!key.isEmpty() && hex5.match(r.code).hasMatch()) {
            const QString id = r.code.toUpper() + QLatin1Char('/') + r.key;
            if (seen.contains(id))
                fault(QCoreApplication::translate("TableFile", "特征码%1的键值%2重复")
                          .arg(r.code, r.key));
            seen.insert(id);
        }
        if (!types.contains(r.type))
            fault(QCoreApplication::translate("TableFile", "类型\"%1\"无效").arg(r.type));
        if (!acceptDisplayText(r.name, nullptr))
            fault(QCoreApplication::translate("TableFile", "显示内容\"%1\"：%2")
                      .arg(r.name, kDisplayTextMessage.text()));
        if (!modes.contains(r.display))
            fault(QCoreApplication::translate("TableFile", "显示方式\"%1\"无效").arg(r.display));
        for (size_t c = 0; c < r.cancels.size(); ++c) {
            if (!acceptDisplayText(r.cancels[c], nullptr))
                fault(QCoreApplication::translate("TableFile", "取消%1\"%2\"：%3")
                          .arg(c + 1)
                          .arg(r.cancels[c], kDisplayTextMessage.text()));
        }
    }
}

void checkRowFields(TableFileContent& content) {
    for (size_t i = 0; i < content.rows.size(); ++i) {
        const int line = i < content.rowLines.size() ? content.rowLines[i] : 0;
        for (const QString& fault : rowFieldFaults(content.rows[i]))
            content.problems.push_back({line, fault});
    }
}

QByteArray encodeTableFile(TableFileFormat format, const std::vector<RelationRow>& rows,
                           const std::optional<SystemParameters>& parameters) {
    return format == TableFileFormat::Json ? encodeTableJson(rows, parameters)
                                           : encodeTableCsv(rows);
}

TableFileContent decodeTableFile(TableFileFormat format, const QByteArray& bytes) {
    TableFileContent content =
        format == TableFileFormat::Json ? decodeTableJson(bytes) : decodeTableCsv(bytes);
    checkTableRows(content);
    checkRowFields(content);
    std::stable_sort(
        content.problems.begin(), content.problems.end(),
        [](const TableFileProblem& a, const TableFileProblem& b) { return a.line < b.line; });
    return content;
}

TableFileContent readTableFile(const QString& path) {
    const std::optional<TableFileFormat> format = tableFileFormatFor(path);
    if (!format) {
        TableFileContent content;
        content.problems.push_back({0, unreadableTableFileMessage(path)});
        return content;
    }
    RegularFile file;
    const RegularFile::Status status = file.open(path);
    TableFileContent content;
    if (status != RegularFile::Status::Ok) {
        content.problems.push_back(
            {0, status == RegularFile::Status::NotRegular
                    ? QCoreApplication::translate("TableFile", "%1不是普通文件").arg(path)
                    : QCoreApplication::translate("TableFile", "无法打开文件%1").arg(path)});
        return content;
    }
    if (file.size() > kTableFileSizeLimit) {
        content.problems.push_back(
            {0, QCoreApplication::translate("TableFile", "文件%1太大").arg(path)});
        return content;
    }
    const std::optional<QByteArray> bytes = file.readRest();
    if (!bytes) {
        content.problems.push_back(
            {0, QCoreApplication::translate("TableFile", "无法读取文件%1").arg(path)});
        return content;
    }
    return decodeTableFile(*format, *bytes);
}

}  // namespace zarvo

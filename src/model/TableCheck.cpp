#include "model/TableCheck.h"

#include "common/GbkText.h"
#include "common/KeyTypes.h"
#include "model/GridRules.h"
#include "model/RowFieldRules.h"
#include "protocol/TableRecord.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QSet>

#include <algorithm>

namespace zarvo {

namespace {

// GBK bytes of text; -1 when GBK cannot encode it.
int bytesOf(const QString& text) {
    return gbk::byteLength(text);
}

class RowChecker {
public:
    RowChecker(TableCheckResult& out, const RelationRow& r, int row)
        : m_out(out), m_row(r), m_number(row) {}

    void error(const QString& text) { add(TableCheckProblem::Severity::Error, text); }
    void warning(const QString& text) { add(TableCheckProblem::Severity::Warning, text); }
    bool anyError() const { return m_errors > 0; }

private:
    void add(TableCheckProblem::Severity severity, const QString& text) {
        m_out.problems.push_back({m_number, TableRecord::featureCode(m_row), severity, text});
        if (severity == TableCheckProblem::Severity::Error) ++m_errors;
    }

    TableCheckResult& m_out;
    const RelationRow& m_row;
    int m_number;
    int m_errors = 0;
};

// A text the host shows in four bytes: at most four, and at least three (the record reads
// three bytes before its terminator). Empty when it may be sent.
QString shownTextFault(const QString& what, const QString& text) {
    const int bytes = bytesOf(text);
    if (bytes < 0)
        return QCoreApplication::translate("TableCheck", "%1\"%2\"含有无法下发的字符")
            .arg(what, text);
    if (!acceptDisplayText(text, nullptr))
        return QCoreApplication::translate("TableCheck", "%1\"%2\"超过4个字节").arg(what, text);
    if (bytes < 3)
        return QCoreApplication::translate("TableCheck", "%1\"%2\"少于3个字节").arg(what, text);
    return {};
}

void checkCall(RowChecker& check, const RelationRow& r) {
    if (const QString fault =
            shownTextFault(QCoreApplication::translate("TableCheck", "显示内容"), r.name);
        !fault.isEmpty())
        check.error(fault);
    if (!displayModeItems().contains(r.display))
        check.error(QCoreApplication::translate("TableCheck", "显示方式\"%1\"无效").arg(r.display));
}

// callTexts, when given: the display texts of the file's call rows, which a cancel text is to
// name; a text no call row shows cancels nothing on the host.
void checkCancelOthers(RowChecker& check, const RelationRow& r, const QSet<QString>* callTexts) {
    for (size_t n = 0; n < r.cancels.size(); ++n) {
        if (r.cancels[n].isEmpty()) continue;
        const QString fault = shownTextFault(
            QCoreApplication::translate("TableCheck", "取消%1").arg(n + 1), r.cancels[n]);
        if (!fault.isEmpty())
            check.error(fault);
        else if (callTexts && !callTexts->contains(r.cancels[n]))
            check.warning(
                QCoreApplication::translate("TableCheck", "取消%1\"%2\"不是任何呼叫行的显示内容")
                    .arg(n + 1)
                    .arg(r.cancels[n]));
    }
}

// A call row with voices has a voice file under the configuration file's folder, built by
// 设置对应关系; one that is not there, or empty, leaves the host without the row's voices.
void checkVoiceFile(RowChecker& check, const RelationRow& r, const QString& configFolder) {
    bool anyVoice = !r.noticeVoice.isEmpty();
    for (const QString& v : r.voices) anyVoice = anyVoice || !v.isEmpty();
    if (!anyVoice) return;
    const QString path = configFolder + r.folder + QLatin1Char('/') + r.mp3Name;
    const QFileInfo file(path);
    if (r.folder.isEmpty() || r.mp3Name.isEmpty() || !file.isFile())
        check.warning(QCoreApplication::translate("TableCheck", "语音文件%1不存在").arg(path));
    else if (file.size() == 0)
        check.warning(QCoreApplication::translate("TableCheck", "语音文件%1为空").arg(path));
}

}  // namespace

QString TableCheckProblem::severityText() const {
    return isError() ? QCoreApplication::translate("TableCheck", "错误")
                     : QCoreApplication::translate("TableCheck", "警告");
}

QString TableCheckProblem::message() const {
    return QCoreApplication::translate("TableCheck", "第%1行 特征码 %2 %3：%4")
        .arg(row)
        .arg(code, severityText(), text);
}

int TableCheckResult::errorCount() const {
    return static_cast<int>(std::count_if(problems.begin(), problems.end(),
                                          [](const TableCheckProblem& p) { return p.isError(); }));
}

int TableCheckResult::warningCount() const {
    return static_cast<int>(problems.size()) - errorCount();
}

QStringList TableCheckResult::messages(TableCheckProblem::Severity severity) const {
    QStringList out;
    for (const TableCheckProblem& p : problems)
        if (p.severity == severity) out << p.message();
    return out;
}

QString TableCheckResult::summary() const {
    return QCoreApplication::translate("TableCheck", "错误 %1 个，警告 %2 个")
        .arg(errorCount())
        .arg(warningCount());
}

TableCheckResult checkTable(const std::vector<RelationRow>& rows, const QString& configFolder) {
    static const QRegularExpression hex5(QStringLiteral("^[0-9A-Fa-f]{5}$"));
    const QStringList types = keyTypeItems();
    TableCheckResult out;
    QHash<QString, int> firstRowOf;  // feature code -> row number of its first typed row
    QSet<QString> callTexts;
    for (const RelationRow& r : rows)
        if (r.type == kTypeCall && !r.name.isEmpty()) callTexts.insert(r.name);
    for (size_t i = 0; i < rows.size(); ++i) {
        const RelationRow& r = rows[i];
        const int number = static_cast<int>(i) + 1;
        RowChecker check(out, r, number);
        // Fields the grid never writes are errors in any row, typed or not.
        for (const QString& fault : rowFieldFaults(r)) check.error(fault);
        // The download reads only typed rows; nothing else about this one reaches the host.
        if (r.type.isEmpty()) {
            check.warning(
                QCoreApplication::translate("TableCheck", "没有设置类型，下发时不发送此行"));
            continue;
        }
        const bool codeOk = hex5.match(r.code).hasMatch();
        if (!codeOk)
            check.error(QCoreApplication::translate("TableCheck", "特征码\"%1\"应为5位十六进制数字")
                            .arg(r.code));
        const QString key = storedKey(r.key);
        if (key.isEmpty()) {
            check.error(keyFaultText(r.key));
        } else if (codeOk) {
            const QString id = r.code.toUpper() + key;
            const auto first = firstRowOf.constFind(id);
            if (first != firstRowOf.constEnd())
                check.error(
                    QCoreApplication::translate("TableCheck", "与第%1行的特征码重复").arg(*first));
            else
                firstRowOf.insert(id, number);
        }
        if (!types.contains(r.type)) {
            check.error(QCoreApplication::translate("TableCheck", "类型\"%1\"无效").arg(r.type));
        } else if (r.type == kTypeCall) {
            if (r.name.isEmpty()) {
                check.warning(QCoreApplication::translate("TableCheck",
                                                          "呼叫行没有显示内容，下发时不发送此行"));
                continue;
            }
            checkCall(check, r);
            if (!configFolder.isEmpty()) checkVoiceFile(check, r, configFolder);
        } else if (r.type == kTypeCancelOthers) {
            checkCancelOthers(check, r, configFolder.isEmpty() ? nullptr : &callTexts);
        }
        // The record the download builds has the last word: whatever it refuses is an error
        // here too, also when the rules above let the row pass.
        if (!check.anyError()) {
            const TableRecord::Encoded rec = TableRecord::encode(r);
            if (rec.kind == TableRecord::Kind::Refused) check.error(rec.error);
        }
    }
    return out;
}

}  // namespace zarvo

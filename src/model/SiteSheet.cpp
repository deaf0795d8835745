/*
 * Turns the stored rows of one configuration file into the text lines of its site sheet.
 * buildSiteSheet groups the rows by code in one pass, with siteSheetKeyText wording each row, and
 * writes the numbered caller lines only afterwards, since a later row may still add a key to an
 * earlier caller. Nothing is measured here, so the result does not depend on a font or a page.
 */
#include "model/SiteSheet.h"

#include "model/ParameterFields.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QHash>

namespace zarvo {

namespace {

QString parametersLine(const SystemParameters& p) {
    const QString mode = ParameterFields::playModeText(p.voice);
    return QCoreApplication::translate(
               "SiteSheet",
               "主机参数：音量 %1，自动取消时间 %2 秒，轮显条数 %3，停留时间 %4 秒，%5")
        .arg(p.sound)
        .arg(p.time)
        .arg(p.num)
        .arg(p.pause)
        .arg(mode);
}

}  // namespace

QString siteSheetKeyText(const RelationRow& r) {
    QStringList parts{QCoreApplication::translate("SiteSheet", "键%1").arg(r.key)};
    // The parts are joined with single spaces at the end, so a field that is left out leaves no
    // gap. The type is the exception: it gets a placeholder, so the key and type parts are present
    // on every line.
    parts << (r.type.isEmpty() ? QCoreApplication::translate("SiteSheet", "未设置") : r.type);
    const QString text = r.name.trimmed();
    if (!text.isEmpty()) parts << QStringLiteral("“%1”").arg(text);
    if (!r.display.isEmpty()) parts << r.display;
    QStringList cancels;
    for (const QString& c : r.cancels) {
        // Blank targets are dropped before joining: "a", " " and "b" print as "a/b", not "a/ /b".
        if (!c.trimmed().isEmpty()) cancels << c.trimmed();
    }
    if (!cancels.isEmpty())
        parts << QCoreApplication::translate("SiteSheet", "取消 %1")
                     .arg(cancels.join(QLatin1Char('/')));
    QStringList voices;
    if (!r.mp3Name.isEmpty()) voices << r.folder + QLatin1Char('/') + r.mp3Name;
    QStringList slotFiles;
    // The notice voice goes ahead of the slot voices and empty slots are skipped: notice "x/a.mp3"
    // with voices "" and "y/b.mp3" prints "(a.mp3, b.mp3)".
    for (const QString& v :
         QStringList{r.noticeVoice} + QStringList(r.voices.begin(), r.voices.end())) {
        if (!v.isEmpty()) slotFiles << QFileInfo(v).fileName();
    }
    if (!slotFiles.isEmpty())
        voices << QStringLiteral("(%1)").arg(slotFiles.join(QStringLiteral(", ")));
    if (!voices.isEmpty())
        parts << QCoreApplication::translate("SiteSheet", "语音 %1")
                     .arg(voices.join(QLatin1Char(' ')));
    return parts.join(QLatin1Char(' '));
}

SiteSheet buildSiteSheet(const QString& fileName, const std::vector<RelationRow>& rows,
                         const SystemParameters& params, const QDate& date) {
    SiteSheet sheet;
    sheet.title = QCoreApplication::translate("SiteSheet", "呼叫器对照表：%1").arg(fileName);
    sheet.headingLines
        << QCoreApplication::translate("SiteSheet", "日期：%1").arg(date.toString(Qt::ISODate))
        << parametersLine(params);

    // Callers in the order of their first row, each with its keys in table order.
    QStringList codes;
    std::vector<QStringList> keys;
    QHash<QString, qsizetype> places;  // each code's place in codes
    for (const RelationRow& r : rows) {
        auto it = places.constFind(r.code);
        if (it == places.constEnd()) {
            // codes and keys must grow together, because the stored place indexes both. Rows with
            // codes A, B, A give codes A, B, with two key texts under A and one under B.
            it = places.insert(r.code, codes.size());
            codes << r.code;
            keys.emplace_back();
        }
        keys[static_cast<size_t>(*it)] << siteSheetKeyText(r);
    }
    for (qsizetype i = 0; i < codes.size(); ++i) {
        // The code and the joined keys go in through one arg call, which replaces both markers in
        // a single pass. With two chained calls, a "%3" inside a code would be taken for the
        // marker of the keys.
        sheet.callerLines << QCoreApplication::translate("SiteSheet", "%1. 特征码 %2：%3")
                                 .arg(i + 1)
                                 .arg(codes[i],
                                      keys[static_cast<size_t>(i)].join(
                                          QCoreApplication::translate("SiteSheet", "；")));
        sheet.callerContinuations << QCoreApplication::translate("SiteSheet", "%1. 特征码 %2（续）")
                                         .arg(i + 1)
                                         .arg(codes[i]);
    }
    // Added last because the number of callers is known only after grouping. The second figure
    // counts rows, so a key stored twice under one code counts twice.
    sheet.headingLines << QCoreApplication::translate("SiteSheet", "呼叫器 %1 个，键值 %2 个")
                              .arg(codes.size())
                              .arg(rows.size());
    sheet.keyCount = static_cast<int>(rows.size());
    return sheet;
}

}  // namespace zarvo

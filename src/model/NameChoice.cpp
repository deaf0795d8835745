/*
 * Decides what the name dialog accepts. listNames() fills m_items from the window's open store or
 * else from its own, and itemClicked() and check() then work on that list without asking the
 * database again. m_nameBox is the text being edited, while m_name holds what the last check()
 * saw, accepted or not.
 */
#include "model/NameChoice.h"

#include "BuildConfig.h"
#include "common/ProgramFolder.h"
#include "model/ConfigNames.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace zarvo {

namespace {

Notice refusal(const QString& text) {
    return {text, kAppTitle, MsgIcon::None};
}

}  // namespace

NameChoice::NameChoice(Mode mode, const QString& programFolder, RelationStore* openStore)
    : m_mode(mode), m_programFolder(programFolder), m_openStore(openStore) {}

QString NameChoice::title() const {
    return m_mode == Mode::Open
               ? QCoreApplication::translate("CreateDialogLogic", "打开语音主机文件")
               : QCoreApplication::translate("CreateDialogLogic", "新建语音主机文件");
}

std::optional<Notice> NameChoice::listNames() {
    m_items.clear();
    // Reset before either source is tried, so after a failure databaseOpen() is false and no old
    // names remain.
    m_listedOver = nullptr;
    if (m_openStore != nullptr && m_openStore->isOpen()) {
        m_listedOver = m_openStore;
        m_items = m_openStore->ListFileNames();
        return std::nullopt;
    }
    const QString db = databasePath(m_programFolder);
    // The store creates a missing database; the dialog only lists, so a missing file is
    // reported instead of being created empty.
    if (!QFileInfo::exists(db) ||
        !m_store.open(db, QByteArray(build::kDatabasePassword), nullptr)) {
        return refusal(QCoreApplication::translate("CreateDialogLogic", "无法找到数据库文件"));
    }
    m_listedOver = &m_store;
    m_items = m_store.ListFileNames();
    return std::nullopt;
}

void NameChoice::itemClicked(int index) {
    // An index outside the list, such as -1 for no item, leaves the box alone.
    if (index < 0 || index >= m_items.size()) return;
    if (m_mode == Mode::Open)
        m_nameBox = m_items[index];
    else
        m_nameBox = m_name;
}

std::optional<Notice> NameChoice::check() {
    // Kept even when refused below. In New mode, if "abc" is refused as existing, the box is
    // cleared, and a click on any item brings "abc" back.
    m_name = m_nameBox;
    if (m_name.isEmpty()) {
        return refusal(
            QCoreApplication::translate("CreateDialogLogic", "请填写文件名称再进行操作！"));
    }
    if (m_mode == Mode::New) {
        // The name becomes a folder beside the program when voices are built for it.
        const QString unsafe = unsafeConfigNameMessage(m_name);
        // The box keeps its text here, so the name can be corrected instead of typed again.
        if (!unsafe.isEmpty()) return refusal(unsafe);
        if (m_items.contains(m_name, Qt::CaseSensitive)) {
            m_nameBox.clear();
            return refusal(QCoreApplication::translate("CreateDialogLogic",
                                                       "所起的文件名已存在，请重新设置！"));
        }
        return std::nullopt;
    }
    // Names differing only in case are different names; with an empty list every name is refused.
    if (!m_items.contains(m_name, Qt::CaseSensitive)) {
        m_nameBox.clear();
        return refusal(QCoreApplication::translate(
            "CreateDialogLogic", "要打开的文件在 已存在文件 列表中不存在，请核对后再打开！"));
    }
    return std::nullopt;
}

}  // namespace zarvo

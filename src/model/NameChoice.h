#pragma once

#include "common/Notice.h"
#include "store/RelationStore.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace zarvo {

// What the name dialog of New and Open (dialog 173, "已存在的文件:" / "文件名称:") decides,
// without the widgets and without showing anything: the listing of existing names over its own
// database connection, the click rule and the confirmation checks. Each message is returned as
// a notice for the caller to show (operations/CreateDialogLogic does). The connection lives as
// long as this object, that is for one command. Given the window's connection, already open, it
// lists over that one instead: the same names, without a second opening and its key derivation.
class NameChoice {
public:
    enum class Mode { Open, New };

    NameChoice(Mode mode, const QString& programFolder, RelationStore* openStore = nullptr);

    // Dialog start: opens the connection and lists the names. A missing or unreadable database
    // gives "无法找到数据库文件" (title kAppTitle); the list then stays empty and the dialog is
    // still shown.
    std::optional<Notice> listNames();

    Mode mode() const { return m_mode; }
    // "打开语音主机文件" or "新建语音主机文件".
    QString title() const;
    QStringList items() const { return m_items; }
    bool databaseOpen() const { return m_listedOver != nullptr; }

    // The edit box.
    QString nameBox() const { return m_nameBox; }
    void setNameBox(const QString& text) { m_nameBox = text; }
    // The name kept by the last confirmation attempt; the entered name once check() accepted it.
    QString name() const { return m_name; }

    // Click on list item index. Open: the item's text goes into the name box. New: the name box
    // is refreshed from the stored name, so text typed since then is replaced.
    void itemClicked(int index);
    // "确定", or a double click on an item (after its click). Nothing when the dialog ends with
    // OK and name() holds the entered name; else the refusal (title kAppTitle).
    std::optional<Notice> check();

private:
    Mode m_mode;
    QString m_programFolder;
    RelationStore* m_openStore;
    RelationStore m_store;
    RelationStore* m_listedOver = nullptr;  // the connection the names came from
    QStringList m_items;
    QString m_nameBox;
    QString m_name;
};

}  // namespace zarvo

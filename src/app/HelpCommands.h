#pragma once

#include "app/CommandTable.h"

#include <QObject>
#include <QStringList>

#include <functional>

class QMenuBar;

namespace zarvo {

// The 帮助 menu: the help documents, the support log, 关于, and the program's language.
class HelpCommands : public QObject {
    Q_OBJECT
public:
    // helpFolder: the folder of the help documents; empty: the installed one, or the source
    // tree's when the program runs from its build tree. testLog: the lines of the test-data
    // window, which the support log carries.
    HelpCommands(const CommandContext& context, QMenuBar& bar, const QString& helpFolder,
                 std::function<QStringList()> testLog);

private:
    void onHelp();
    // The check mark stays on the language the profile holds.
    void chooseLanguage(const QString& value);
    void markLanguage(const QString& setting);

    CommandContext m_c;
    QString m_helpFolder;
    std::function<QStringList()> m_testLog;
};

}  // namespace zarvo

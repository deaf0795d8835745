/*
 * Fills the 帮助 menu and carries out its commands. The help command finds the document and opens
 * the help window only once it has loaded. The language items run through chooseLanguage, which
 * stores the choice and then has markLanguage set the check marks from the outcome.
 */
#include "app/HelpCommands.h"

#include "app/AboutDlg.h"
#include "app/HelpWindow.h"
#include "app/SideWindows.h"
#include "common/DataFiles.h"
#include "operations/ProgramLanguage.h"
#include "operations/SupportLog.h"
#include "operations/Workspace.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QLocale>
#include <QMenu>
#include <QMenuBar>

#include <utility>

namespace zarvo {

HelpCommands::HelpCommands(const CommandContext& context, QMenuBar& bar, const QString& helpFolder,
                           std::function<QStringList()> testLog)
    : QObject(&context.window),
      m_c(context),
      m_helpFolder(helpFolder),
      m_testLog(std::move(testLog)) {
    CommandTable& c = m_c.commands;
    QMenu* help = bar.addMenu(tr("帮助(&H)"));
    c.add(help, tr("目录和索引....."), CmdHelp, [this] { onHelp(); });
    // The test lines are fetched when the command runs, so the log carries those present at that
    // moment. testLog must hold a function, since calling an empty std::function throws.
    c.add(help, tr("保存通信记录…"), CmdSaveSupportLog,
          [this] { SaveSupportLog(m_c.ws, m_testLog()); });
    c.add(help, tr("关于无线语音..."), CmdAbout, [this] {
        AboutDlg dlg(&m_c.window);
        dlg.exec();
    });
    // The language menu keeps both names, and each language's own name, so that it can be
    // found whatever the window speaks.
    QMenu* language = help->addMenu(QStringLiteral("语言/Language"));
    c.add(language, tr("跟随系统"), CmdLanguageAuto, [this] {
         chooseLanguage(kLanguageAuto);
     })->setCheckable(true);
    c.add(language, QStringLiteral("中文"), CmdLanguageChinese, [this] {
         chooseLanguage(kLanguageChinese);
     })->setCheckable(true);
    c.add(language, QStringLiteral("English"), CmdLanguageEnglish, [this] {
         chooseLanguage(kLanguageEnglish);
     })->setCheckable(true);
    markLanguage(languageSetting(m_c.ws.settings));
}

void HelpCommands::onHelp() {
    // Changes the working directory of the whole process; a relative path opened from here on
    // starts at the program folder.
    QDir::setCurrent(m_c.ws.programFolder);
    QString folder = m_helpFolder;
    if (folder.isEmpty())
        folder = findHelpFolder(DataLayout::forExecutable(QCoreApplication::applicationDirPath()));
    const QString document = helpDocument(folder, QLocale());
    if (!document.isEmpty()) {
        HelpWindow& window = m_c.side.help();
        if (window.showDocument(document)) {
            window.show();
            window.raise();
            window.activateWindow();
            return;
        }
    }
    // Reached both when no document was found and when the window could not show it.
    m_c.ws.prompter.show(tr("无法打开帮助文档！"), kAppTitle);
}

void HelpCommands::chooseLanguage(const QString& value) {
    // Clicking a checkable item flips its mark by itself. If English is clicked while 中文 is set
    // and the choice does not go through, marking the earlier setting unchecks English and checks
    // 中文 again.
    const QString before = languageSetting(m_c.ws.settings);
    markLanguage(ChooseLanguage(m_c.ws.settings, m_c.ws.prompter, value) ? value : before);
}

void HelpCommands::markLanguage(const QString& setting) {
    // A setting that is neither Chinese nor English counts as following the system.
    const int chosen = setting == kLanguageChinese   ? CmdLanguageChinese
                       : setting == kLanguageEnglish ? CmdLanguageEnglish
                                                     : CmdLanguageAuto;
    for (const int command : {CmdLanguageAuto, CmdLanguageChinese, CmdLanguageEnglish})
        if (QAction* a = m_c.commands.action(command)) a->setChecked(command == chosen);
}

}  // namespace zarvo

/*
 * Fills a parameter dialog from the profile and writes it back when confirmed. The constructor
 * reads the parameters into m_params and copies them to the widgets; accept() goes the other way,
 * checking the four texts, taking over the time and voice kind, closing the dialog and then
 * writing. As the working copy, m_params also carries through what the widgets cannot show, such
 * as an invalid time or an unknown voice kind. The edits, their texts and ParameterFields::kFields
 * are matched by index alone.
 */
#include "app/CBaseSetDlg.h"

#include "common/Clock.h"
#include "common/Prompter.h"
#include "common/Settings.h"
#include "common/SettingsKeys.h"
#include "model/ParameterFields.h"
#include "model/ParameterProfile.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimeEdit>
#include <QVBoxLayout>

namespace zarvo {

namespace {
// Holds source strings, not translations: QT_TRANSLATE_NOOP only marks them for extraction, and
// tr() looks them up when the rows are built. The context given with them must remain the class's
// qualified name, or tr() would not find them.
struct EditText {
    const char* label;
    const char* note;
};
// In the order of ParameterFields::kFields.
constexpr std::array<EditText, 4> kTexts{{
    {QT_TRANSLATE_NOOP("zarvo::CBaseSetDlg", "音量:"),
     QT_TRANSLATE_NOOP("zarvo::CBaseSetDlg", "注:参数为(0～9).")},
    {QT_TRANSLATE_NOOP("zarvo::CBaseSetDlg", "停留时间:"),
     QT_TRANSLATE_NOOP("zarvo::CBaseSetDlg", "注:参数为(1～254秒).")},
    {QT_TRANSLATE_NOOP("zarvo::CBaseSetDlg", "自动销号时间:"),
     QT_TRANSLATE_NOOP("zarvo::CBaseSetDlg", "注:参数为(0～1200秒).")},
    {QT_TRANSLATE_NOOP("zarvo::CBaseSetDlg", "循环显示个数:"),
     QT_TRANSLATE_NOOP("zarvo::CBaseSetDlg", "注:参数为(1～16个).")},
}};
}  // namespace

CBaseSetDlg::CBaseSetDlg(Settings& settings, Prompter& prompter, Clock& clock, QWidget* parent)
    : QDialog(parent),
      m_settings(settings),
      m_prompter(prompter),
      m_params(ParameterProfile::read(settings, clock.timeOfDay())) {
    setObjectName(QStringLiteral("181"));
    setWindowTitle(tr("系统参数设置"));

    auto* group = new QGroupBox(tr("屏工作参数设置"), this);
    auto* grid = new QGridLayout(group);
    const std::array<QString, 4> values = ParameterFields::texts(m_params);
    // One index picks the value, control identifier, texts and grid row, so a new parameter has to
    // take the same place in each of these arrays.
    for (std::size_t i = 0; i < m_edits.size(); ++i) {
        auto* e = new QLineEdit(values[i], group);
        e->setObjectName(QString::number(ParameterFields::kFields[i].controlId));
        e->setFixedWidth(80);
        m_edits[i] = e;
        const int r = static_cast<int>(i);
        grid->addWidget(new QLabel(tr(kTexts[i].label), group), r, 0);
        grid->addWidget(e, r, 1);
        grid->addWidget(new QLabel(tr(kTexts[i].note), group), r, 2);
    }

    m_mp3 = new QRadioButton(tr("MP3语音播放"), group);
    m_mp3->setObjectName(QStringLiteral("1075"));
    m_chime = new QRadioButton(tr("叮咚声播放"), group);
    m_chime->setObjectName(QStringLiteral("1074"));
    auto* kinds = new QButtonGroup(this);
    kinds->addButton(m_mp3, 0);
    kinds->addButton(m_chime, 1);
    // A stored kind other than 0 or 1 selects no radio button.
    if (m_params.voice == 0) m_mp3->setChecked(true);
    if (m_params.voice == 1) m_chime->setChecked(true);
    auto* radios = new QHBoxLayout;
    radios->addWidget(m_mp3);
    radios->addWidget(m_chime);
    radios->addStretch();
    // The edits use rows 0 to 3, so the radio buttons take row 4 across all three columns.
    grid->addLayout(radios, 4, 0, 1, 3);

    // The display time is kept but not offered: it stays hidden as on the desktop.
    auto* timeLabel = new QLabel(tr("显示时间:"), group);
    m_time = new QTimeEdit(group);
    m_time->setObjectName(QStringLiteral("1062"));
    m_time->setDisplayFormat(QStringLiteral("HH:mm:ss"));
    // An invalid time leaves the picker at its default, which accept() then must not copy back.
    if (m_params.timeValid())
        m_time->setTime(QTime(m_params.hour, m_params.minute, m_params.second));
    grid->addWidget(timeLabel, 5, 0);
    grid->addWidget(m_time, 5, 1);
    timeLabel->hide();
    m_time->hide();

    auto* ok = new QPushButton(tr("确定"), this);
    ok->setObjectName(QStringLiteral("1"));
    ok->setDefault(true);
    auto* cancel = new QPushButton(tr("取消"), this);
    cancel->setObjectName(QStringLiteral("2"));
    // Push buttons in a dialog are auto-default, and this one would otherwise take Enter from the
    // default button when focused.
    cancel->setAutoDefault(false);
    connect(ok, &QPushButton::clicked, this, &CBaseSetDlg::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);

    m_backup = new QCheckBox(tr("写入前备份主机数据"), this);
    m_backup->setObjectName(QStringLiteral("backupHost"));
    m_backup->setChecked(profile::backupHost(m_settings));

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(group);
    layout->addWidget(m_backup);
    layout->addLayout(buttons);
}

QLineEdit* CBaseSetDlg::edit(int controlId) const {
    for (std::size_t i = 0; i < m_edits.size(); ++i)
        if (ParameterFields::kFields[i].controlId == controlId) return m_edits[i];
    return nullptr;
}

void CBaseSetDlg::accept() {
    const std::array<QString, 4> texts{m_edits[0]->text(), m_edits[1]->text(), m_edits[2]->text(),
                                       m_edits[3]->text()};
    // Nothing else here moves the edits' texts into m_params, so the write below relies on check()
    // storing them there.
    if (const auto failure = ParameterFields::check(texts, m_params)) {
        m_prompter.show(failure->message, kAppTitle, MsgIcon::Exclamation);
        // edit() gives nullptr for an unknown identifier, so a failure has to name one of the
        // kFields controls. Returning before QDialog::accept() keeps the dialog open with the
        // wrong text selected for retyping.
        QLineEdit* e = edit(failure->controlId);
        e->setFocus();
        e->selectAll();
        return;
    }
    // The hidden picker still holds the profile's time unless it was invalid there.
    if (m_params.timeValid()) {
        const QTime t = m_time->time();
        m_params.hour = t.hour();
        m_params.minute = t.minute();
        m_params.second = t.second();
    }
    // With neither button checked, the kind read from the profile is written back unchanged.
    if (m_mp3->isChecked()) m_params.voice = 0;
    if (m_chime->isChecked()) m_params.voice = 1;
    // The dialog closes before the write, so a failure message appears after it has gone and the
    // result stays Accepted even then.
    QDialog::accept();
    bool written = ParameterProfile::write(m_settings, m_params);
    // writeInt() stands to the left of && so that it runs even after the parameters failed to
    // write; `written` ends up true only if both succeeded.
    if (m_backup->isChecked() != profile::backupHost(m_settings))
        written =
            m_settings.writeInt(keys::kZarvo, keys::kBackupHost, m_backup->isChecked()) && written;
    if (!written) m_prompter.show(m_settings.failureMessage(), kAppTitle, MsgIcon::Error);
}

}  // namespace zarvo

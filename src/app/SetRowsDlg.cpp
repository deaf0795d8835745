/*
 * Builds the form for changing many rows at once and turns what was filled in into a RowsEdit. The
 * constructor makes the fields start as unchanged: combo boxes on their first item, voices and the
 * name sequence behind unticked check boxes. edit() reads the widgets directly and fills in only
 * what was chosen, so the dialog must still exist when it is called.
 */
#include "app/SetRowsDlg.h"

#include "app/ContentScrollArea.h"

#include "common/FilePicker.h"
#include "common/KeyTypes.h"
#include "model/PreviewController.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace zarvo {

namespace {

// The combo boxes' first item, which leaves the field as each row has it.
constexpr int kUnchanged = 0;

// Tells unchanged from set to empty: the first item gives nullopt, while the item shown as （空）
// gives an engaged optional with an empty string, because its data is the raw item and not its
// label.
std::optional<QString> chosen(const QComboBox* box) {
    if (box->currentIndex() == kUnchanged) return std::nullopt;
    return box->currentData().toString();
}

}  // namespace

SetRowsDlg::SetRowsDlg(int rowCount, const QStringList& cancelItems, FilePicker& files,
                       QWidget* parent)
    : QDialog(parent), m_files(files) {
    setWindowTitle(tr("设置所选行"));

    m_type = unchangedBox(keyTypeItems());
    m_mode = unchangedBox(displayModeItems());
    auto* form = new QFormLayout;
    form->addRow(tr("类型"), m_type);
    form->addRow(tr("显示方式"), m_mode);
    for (int i = 0; i < 5; ++i) {
        m_cancels[static_cast<size_t>(i)] = unchangedBox(cancelItems);
        form->addRow(tr("取消%1").arg(i + 1), m_cancels[static_cast<size_t>(i)]);
    }

    m_namesCheck = new QCheckBox(tr("按序列填写显示内容，从"), this);
    m_names = new QLineEdit(this);
    m_names->setPlaceholderText(tr("如 A01 或 101"));
    m_names->setEnabled(false);
    connect(m_namesCheck, &QCheckBox::toggled, m_names, &QWidget::setEnabled);
    auto* names = new QHBoxLayout;
    names->addWidget(m_namesCheck);
    names->addWidget(m_names, 1);
    form->addRow(names);

    // The slots in the order the window shows them, named as it names them: 提示音 first, then
    // 语音1..语音8.
    auto* voices = new QGroupBox(tr("语音（只设置勾选的语音；勾选而留空则清除）"), this);
    auto* grid = new QGridLayout(voices);
    int line = 0;
    // Widgets are laid out in write order but stored by slot number. edit() reads every slot from
    // 0 to kCount - 1, so the order list must name each one, or a null pointer stays in the
    // arrays.
    for (int slot : VoiceSlots::writeOrderIndexes()) {
        auto* check = new QCheckBox(VoiceSlots::shownLabel(slot), voices);
        auto* edit = new QLineEdit(voices);
        auto* browse = new QPushButton(tr("浏览…"), voices);
        // An auto-default button becomes the dialog's default when it has focus, and Enter would
        // then open the file picker.
        browse->setAutoDefault(false);
        edit->setEnabled(false);
        browse->setEnabled(false);
        connect(check, &QCheckBox::toggled, edit, &QWidget::setEnabled);
        connect(check, &QCheckBox::toggled, browse, &QWidget::setEnabled);
        connect(browse, &QPushButton::clicked, this, [this, edit] {
            const QString path = m_files.openFile(kMp3Filter, kMp3Suffix);
            // An empty path leaves the field's text as it was.
            if (!path.isEmpty()) edit->setText(path);
        });
        grid->addWidget(check, line, 0);
        grid->addWidget(edit, line, 1);
        grid->addWidget(browse, line, 2);
        m_voiceChecks[static_cast<size_t>(slot)] = check;
        m_voiceEdits[static_cast<size_t>(slot)] = edit;
        ++line;
    }

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    m_ok = buttons->button(QDialogButtonBox::Ok);
    m_ok->setText(tr("设置 %n 行", nullptr, rowCount));
    buttons->button(QDialogButtonBox::Cancel)->setText(tr("取消"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    // The fields scroll on a low screen; the buttons stay in sight below them.
    auto* scroll = new ContentScrollArea(this);
    auto* fields = new QWidget(scroll);
    auto* fieldsLayout = new QVBoxLayout(fields);
    fieldsLayout->setContentsMargins(0, 0, 0, 0);
    fieldsLayout->addWidget(
        new QLabel(tr("已选择 %n 行。未改动的项在各行中保持原样。", nullptr, rowCount), fields));
    fieldsLayout->addLayout(form);
    fieldsLayout->addWidget(voices);
    // Takes up spare height, so the fields stay together at the top.
    fieldsLayout->addStretch();
    scroll->setWidget(fields);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(scroll, 1);
    layout->addWidget(buttons);
    // Room for a voice file's path.
    setMinimumWidth(480);
}

QComboBox* SetRowsDlg::unchangedBox(const QStringList& items) {
    auto* box = new QComboBox(this);
    box->addItem(tr("（不变）"));
    for (const QString& item : items) box->addItem(item.isEmpty() ? tr("（空）") : item, item);
    return box;
}

RowsEdit SetRowsDlg::edit() const {
    RowsEdit e;
    e.type = chosen(m_type);
    e.displayMode = chosen(m_mode);
    for (int i = 0; i < 5; ++i)
        e.cancels[static_cast<size_t>(i)] = chosen(m_cancels[static_cast<size_t>(i)]);
    for (int slot = 0; slot < VoiceSlots::kCount; ++slot) {
        // A ticked slot is set even when its text is empty; the path is passed on as typed,
        // untrimmed.
        if (m_voiceChecks[static_cast<size_t>(slot)]->isChecked())
            e.voices[static_cast<size_t>(slot)] = m_voiceEdits[static_cast<size_t>(slot)]->text();
    }
    // Spaces around the name are cut, so a field of blanks gives an empty string.
    if (m_namesCheck->isChecked()) e.firstName = m_names->text().trimmed();
    return e;
}

}  // namespace zarvo

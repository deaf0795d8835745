/*
 * Opens a combo box over a grid cell and writes the cell back only if the user changed something.
 * That knowledge is a dynamic property on the combo: watchPicks() sets it on picks and typing,
 * setEditorData() then stops reloading the text, and setModelData() commits nothing without it. A
 * refused display text also sets m_refusalPending, which the queued call or an earlier caller of
 * reportPendingRefusal() uses up.
 */
#include "app/ComboDelegate.h"

#include "app/CorrespondenceModel.h"
#include "common/Prompter.h"
#include "model/GridRules.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QTimer>

namespace zarvo {

namespace {
// Per-editor state lives on the editor, so that it dies with it.
const char kUserChanged[] = "zarvoUserChanged";
// Set after a refusal, so that a second commit from the same editor neither writes nor queues
// another message.
const char kRefused[] = "zarvoRefused";

// Model columns count from 0 and grid columns from 1: model column 0 is grid column 1.
int gridColumn(const QModelIndex& index) {
    return index.column() + 1;
}

bool isNavigationKey(int key) {
    return key == Qt::Key_Up || key == Qt::Key_Down || key == Qt::Key_PageUp ||
           key == Qt::Key_PageDown || key == Qt::Key_Home || key == Qt::Key_End;
}

// Moving through the open list with the keyboard picks as it goes, as a dropped list of the
// desktop did; moving the mouse over it only highlights.
class PopupKeyWatcher : public QObject {
public:
    using QObject::QObject;
    // The filter sees a key before the list does, so this is already set when the resulting
    // highlighted() arrives.
    bool keyboardMoved = false;
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::KeyPress)
            keyboardMoved = isNavigationKey(static_cast<QKeyEvent*>(e)->key());
        else if (e->type() == QEvent::MouseMove)
            keyboardMoved = false;
        return false;
    }
};
}  // namespace

ComboDelegate::ComboDelegate(Prompter& prompter, QObject* parent)
    : QStyledItemDelegate(parent), m_prompter(prompter) {}

QWidget* ComboDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&,
                                     const QModelIndex& index) const {
    const auto* model = qobject_cast<const CorrespondenceModel*>(index.model());
    const int col = gridColumn(index);
    // With nullptr the view opens no editor.
    if (model == nullptr || !CorrespondenceTable::isEditableColumn(col)) return nullptr;

    auto* combo = new QComboBox(parent);
    combo->setObjectName(QStringLiteral("gridEditor%1").arg(col));
    combo->setFrame(false);
    combo->addItems(model->table().editorItems(index.row(), col));
    combo->setMaxVisibleItems(12);
    if (col == ColName) {
        combo->setEditable(true);
        // Typed text stays typed text: no completion from the list, no new list items.
        combo->setCompleter(nullptr);
        combo->setInsertPolicy(QComboBox::NoInsert);
    }
    // Connected after the list is filled, so that building the editor does not count as a user
    // change. The persistent index follows its row when rows are inserted or removed above it.
    watchPicks(combo, QPersistentModelIndex(index));
    if (m_autoPopup && col != ColName) {
        QPointer<QComboBox> guard(combo);
        // The view places and shows the editor only after this function returns, so the popup
        // waits for the event loop.
        QTimer::singleShot(0, combo, [guard] {
            if (guard != nullptr && guard->isVisible()) guard->showPopup();
        });
    }
    return combo;
}

void ComboDelegate::watchPicks(QComboBox* combo, const QPersistentModelIndex& index) const {
    const auto notice = [this, combo, index](int item) {
        // The index turns invalid when its row is removed under the open editor.
        if (item < 0 || !index.isValid()) return;
        combo->setProperty(kUserChanged, true);
        Q_EMIT comboPickNotice(index.row(), gridColumn(index), combo->itemText(item), item);
    };
    connect(combo, &QComboBox::activated, combo, notice);
    auto* watcher = new PopupKeyWatcher(combo);
    combo->view()->installEventFilter(watcher);
    combo->view()->viewport()->installEventFilter(watcher);
    connect(combo, &QComboBox::highlighted, combo, [watcher, notice](int item) {
        if (watcher->keyboardMoved) notice(item);
    });
    if (combo->isEditable()) {
        connect(combo, &QComboBox::editTextChanged, combo,
                [combo] { combo->setProperty(kUserChanged, true); });
    }
}

void ComboDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const {
    auto* combo = qobject_cast<QComboBox*>(editor);
    if (combo == nullptr) return;
    // The view calls this again when the row changes under an open editor; a text the user
    // is working on stays.
    if (combo->property(kUserChanged).toBool()) return;
    const QString text = index.data(Qt::EditRole).toString();
    // Without the blocker, setEditText() would emit editTextChanged and mark an untouched editor
    // as changed.
    const QSignalBlocker block(combo);
    const int item = combo->findText(text, Qt::MatchExactly);
    // A text missing from the list gives -1, which clears the selection; an editable combo gets
    // its text back on the next line.
    combo->setCurrentIndex(item);
    if (combo->isEditable()) combo->setEditText(text);
}

void ComboDelegate::setModelData(QWidget* editor, QAbstractItemModel* model,
                                 const QModelIndex& index) const {
    auto* combo = qobject_cast<QComboBox*>(editor);
    if (combo == nullptr || !combo->property(kUserChanged).toBool()) return;
    if (combo->property(kRefused).toBool()) return;
    const QString text = combo->currentText();
    // The table applies the display-text rule; a refused text keeps the editor's text and
    // tells why once.
    if (!model->setData(index, text, Qt::EditRole) && gridColumn(index) == ColName) {
        combo->setProperty(kRefused, true);
        m_refusalPending = true;
        auto* self = const_cast<ComboDelegate*>(this);
        // Queued, so it runs after this commit has returned; it is dropped if the delegate dies
        // first.
        QMetaObject::invokeMethod(
            self, [self] { self->reportPendingRefusal(); }, Qt::QueuedConnection);
    }
}

bool ComboDelegate::reportPendingRefusal() {
    if (!m_refusalPending) return false;
    // Cleared before the message, since a modal box runs events and the queued call could
    // otherwise show it twice.
    m_refusalPending = false;
    m_prompter.show(kDisplayTextMessage, kDisplayTextTitle, MsgIcon::Error);
    return true;
}

void ComboDelegate::updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                                         const QModelIndex&) const {
    QRect r = option.rect;
    // A row 20 high with a hint of 24 gives an editor of 24, overlapping the row below by 4; a row
    // of 30 keeps 30.
    r.setHeight(qMax(r.height(), editor->sizeHint().height()));
    editor->setGeometry(r);
}

}  // namespace zarvo

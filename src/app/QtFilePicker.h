/*
 * Keeps the one parent widget that both dialogs open over; it can be given later through
 * setParent.
 */
#pragma once

#include "common/FilePicker.h"

class QWidget;

namespace zarvo {

// The open-file and save-file dialogs of the window (QFileDialog).
class QtFilePicker : public FilePicker {
public:
    explicit QtFilePicker(QWidget* parent = nullptr) : m_parent(parent) {}
    void setParent(QWidget* parent) { m_parent = parent; }

    QString openFile(const QString& filter, const QString& defaultSuffix) override;
    QString saveFile(const QString& filter, const QString& defaultSuffix,
                     const QString& startFolder, const QString& suggestedName) override;

private:
    // Not owned; with null the dialogs open without a parent. A change takes effect at the next
    // dialog.
    QWidget* m_parent;
};

}  // namespace zarvo

/*
 * Runs a new modal QFileDialog for each request and returns the one chosen path, or an empty
 * string when the dialog is cancelled.
 */
#include "app/QtFilePicker.h"

#include <QFileDialog>

namespace zarvo {

QString QtFilePicker::openFile(const QString& filter, const QString& defaultSuffix) {
    QFileDialog dlg(m_parent);
    dlg.setAcceptMode(QFileDialog::AcceptOpen);
    dlg.setFileMode(QFileDialog::ExistingFile);
    dlg.setNameFilter(filter);
    dlg.setDefaultSuffix(defaultSuffix);
    if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty()) return {};
    return dlg.selectedFiles().constFirst();
}

QString QtFilePicker::saveFile(const QString& filter, const QString& defaultSuffix,
                               const QString& startFolder, const QString& suggestedName) {
    QFileDialog dlg(m_parent);
    dlg.setAcceptMode(QFileDialog::AcceptSave);
    dlg.setFileMode(QFileDialog::AnyFile);
    // Several filters travel as one text separated by ";;", as QFileDialog expects.
    dlg.setNameFilters(filter.split(QStringLiteral(";;"), Qt::SkipEmptyParts));
    // Added when the typed name has no suffix: "a" with the suffix "txt" comes back as "a.txt".
    dlg.setDefaultSuffix(defaultSuffix);
    // The folder is set before the name, so that a bare name is selected in that folder; an empty
    // folder leaves the dialog's own starting place.
    if (!startFolder.isEmpty()) dlg.setDirectory(startFolder);
    if (!suggestedName.isEmpty()) dlg.selectFile(suggestedName);
    if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty()) return {};
    return dlg.selectedFiles().constFirst();
}

}  // namespace zarvo

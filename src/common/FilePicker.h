#pragma once

#include <QString>

namespace zarvo {

// Open-file and save-file dialogs. An empty result means the user cancelled.
// Filters use Qt's form, e.g. "语音文件(*.mp3)".
class FilePicker {
public:
    virtual ~FilePicker() = default;
    virtual QString openFile(const QString& filter, const QString& defaultSuffix) = 0;
    virtual QString saveFile(const QString& filter, const QString& defaultSuffix,
                             const QString& initialDir) = 0;
};

}  // namespace zarvo

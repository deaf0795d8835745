#pragma once

#include <QString>

namespace zarvo {

// Open-file and save-file dialogs. An empty result means the user cancelled.
// Filters use Qt's form, e.g. "语音文件(*.mp3)".
class FilePicker {
public:
    virtual ~FilePicker() = default;
    virtual QString openFile(const QString& filter, const QString& defaultSuffix) = 0;
    // Opens in startFolder with suggestedName (when not empty) in the name field.
    virtual QString saveFile(const QString& filter, const QString& defaultSuffix,
                             const QString& startFolder, const QString& suggestedName) = 0;
};

}  // namespace zarvo

#include "model/GridRules.h"

#include "common/GbkText.h"

namespace zarvo {

bool acceptDisplayText(const QString& text, QString* message) {
    const int bytes = gbk::byteLength(text);
    if (bytes >= 0 && bytes <= kDisplayTextMaxBytes) return true;
    if (message) *message = kDisplayTextMessage;
    return false;
}

}  // namespace zarvo

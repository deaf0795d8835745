#pragma once

#include <QString>

namespace zarvo {

class Workspace;

// Button 1045 "修改呼叫器": writes the build's serial bytes (0xC6); "写串号成功！" or
// "写串号失败！" after Transact's own message.
bool WriteSerial(Workspace& ws);

// Button 1065 "跳转到对应表>>": reads the serial number (0xC7) and shows its bytes as
// lower-case hex, or "读串号失败！"; the hex also goes to *text when given.
bool ReadSerial(Workspace& ws, QString* text = nullptr);

}  // namespace zarvo

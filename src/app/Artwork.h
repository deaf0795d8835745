#pragma once

#include <QIcon>
#include <QPixmap>

namespace zarvo::artwork {

// Bitmaps 167 (host not found) and 168 (host found) of the presence picture 1053.
inline constexpr int kHostMissingBitmap = 167;
inline constexpr int kHostFoundBitmap = 168;
QPixmap presenceBitmap(int id, const QSize& size);

// The grid's two group markers: a small triangle, blue (0) or red (1), transparent around it.
QPixmap markerTriangle(int index);

// The five buttons of 语音试听, drawn in the button text's colour (greyed when disabled), sharp
// at any size.
enum class Media { Play, Pause, Forward, Backward, Stop };
QIcon mediaIcon(Media media);

// The toolbar's symbols, drawn as the media buttons' are. The host is a box at the bottom: an
// arrow into it writes the table to the host (下载备份数据), one out of it reads the host's
// table (上传备份数据).
enum class Tool { New, Open, Learn, SetRow, ToHost, FromHost, Check, Undo, Redo };
QIcon toolIcon(Tool tool);

// The program's icon (icon 128), rendered from res/icons/io.github.lumaro.Zarvo.svg at the
// sizes a window and a desktop ask for.
QIcon programIcon();

}  // namespace zarvo::artwork

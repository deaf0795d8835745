#pragma once

#include <QFont>
#include <QStringList>

namespace zarvo {

// The font of every text the window shows: WenQuanYi Micro Hei (or 宋体/SimSun where it is
// missing) at 9 points, hinted as the system's font setup (fontconfig) says for that face.
// The fonts-wqy-microhei package declares its face unhinted, as other desktop programs draw
// it; Qt reads only the hint style and would run the auto-hinter on it.
class ProgramFont {
public:
    // The font to give the application. Reads fontconfig's setup (the one Qt then uses) when
    // nothing has yet.
    static QFont font();

    static QStringList families();
    // Whether fontconfig hints the face it picks for `families`: false only where its setup
    // says so. Initialises fontconfig when nothing has yet.
    static bool hinted(const QStringList& families);
};

}  // namespace zarvo

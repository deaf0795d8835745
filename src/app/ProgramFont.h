#pragma once

#include <QFont>
#include <QStringList>

#include <thread>

namespace zarvo {

// The font of every text the window shows: WenQuanYi Micro Hei (or 宋体/SimSun where it is
// missing) at 9 points, hinted as the system's font setup (fontconfig) says for that face.
// The fonts-wqy-microhei package declares its face unhinted, as other desktop programs draw
// it; Qt reads only the hint style and would run the auto-hinter on it.
//
// Reading fontconfig's setup (some thirty XML files) is the slowest part of a first text.
// It starts on a thread of its own when this object is made, before the QApplication, and
// font() waits for it; the setup it reads is the one Qt then uses.
class ProgramFont {
public:
    ProgramFont();
    ~ProgramFont();
    ProgramFont(const ProgramFont&) = delete;
    ProgramFont& operator=(const ProgramFont&) = delete;

    // Waits for fontconfig's setup; the font to give the application.
    QFont font();

    static QStringList families();
    // Whether fontconfig hints the face it picks for `families`: false only where its setup
    // says so. Initialises fontconfig when nothing has yet.
    static bool hinted(const QStringList& families);

private:
    // Made before the thread that writes it: members are initialised in this order.
    bool m_hinted = true;
    std::thread m_reading;
};

}  // namespace zarvo

/*
 * Picks the font families and size for the application and asks fontconfig whether the matched
 * face is to be hinted. Only a clear "no" turns hinting off; each failure on the way counts as
 * hinted and leaves the font's preference untouched.
 */
#include "app/ProgramFont.h"

#include <fontconfig/fontconfig.h>

namespace zarvo {

namespace {
constexpr int kPointSize = 9;
}

QFont ProgramFont::font() {
    QFont f(families(), kPointSize);
    if (!hinted(families())) f.setHintingPreference(QFont::PreferNoHinting);
    return f;
}

QStringList ProgramFont::families() {
    return {QStringLiteral("WenQuanYi Micro Hei"), QStringLiteral("宋体"),
            QStringLiteral("SimSun")};
}

bool ProgramFont::hinted(const QStringList& families) {
    // FcInit reads the setup once for the process; a failure leaves Qt's own choice.
    if (FcInit() == FcFalse) return true;
    FcPattern* pattern = FcPatternCreate();
    if (pattern == nullptr) return true;
    // The order of adding is the order of preference in the match.
    for (const QString& family : families)
        FcPatternAddString(pattern, FC_FAMILY,
                           reinterpret_cast<const FcChar8*>(family.toUtf8().constData()));
    FcPatternAddDouble(pattern, FC_SIZE, kPointSize);
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    // The match is a pattern of its own, so the request can be freed here.
    FcPatternDestroy(pattern);
    if (match == nullptr) return true;
    FcBool hinting = FcTrue;
    const bool said = FcPatternGetBool(match, FC_HINTING, 0, &hinting) == FcResultMatch;
    FcPatternDestroy(match);
    return !said || hinting != FcFalse;
}

}  // namespace zarvo

/*
 * Turns the raw argv bytes into strings by asking the C library for the locale's character set and
 * decoding with it, falling back to UTF-8.
 */
#include "common/LocaleArguments.h"

#include <QStringDecoder>

#include <langinfo.h>

namespace zarvo {

namespace {

bool isUtf8OrAscii(const QByteArray& codeset) {
    // Upper case first, so that utf-8 matches as well.
    const QByteArray name = codeset.toUpper();
    return name.isEmpty() || name == "UTF-8" || name == "UTF8" || name == "ANSI_X3.4-1968" ||
           name == "ASCII" || name == "US-ASCII";
}

}  // namespace

QString decodeArgument(const QByteArray& bytes, const QByteArray& codeset) {
    if (!isUtf8OrAscii(codeset)) {
        // Qt's own decoders (ICU) know the character sets a locale names.
        QStringDecoder decoder(codeset.constData(), QStringDecoder::Flag::Stateless);
        if (decoder.isValid()) {
            QString text = decoder.decode(bytes);
            if (!decoder.hasError()) return text;
        }
    }
    return QString::fromUtf8(bytes);
}

QStringList localeArguments(int argc, char** argv) {
    // Copied, because a later nl_langinfo or setlocale call may overwrite the returned string.
    const QByteArray codeset(::nl_langinfo(CODESET));
    QStringList list;
    list.reserve(argc);
    for (int i = 0; i < argc; ++i) list << decodeArgument(QByteArray(argv[i]), codeset);
    return list;
}

}  // namespace zarvo

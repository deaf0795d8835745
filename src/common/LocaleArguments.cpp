#include "common/LocaleArguments.h"

#include <iconv.h>
#include <langinfo.h>

#include <cerrno>
#include <optional>

namespace zarvo {

namespace {

bool isUtf8OrAscii(const QByteArray& codeset) {
    const QByteArray name = codeset.toUpper();
    return name.isEmpty() || name == "UTF-8" || name == "UTF8" || name == "ANSI_X3.4-1968" ||
           name == "ASCII" || name == "US-ASCII";
}

// The whole of bytes converted, or nothing when a byte is not of codeset.
std::optional<QString> convert(const QByteArray& bytes, const QByteArray& codeset) {
    const iconv_t cd = ::iconv_open("UTF-8", codeset.constData());
    if (cd == reinterpret_cast<iconv_t>(-1)) return std::nullopt;
    // A GB18030 character of up to four bytes is at most four bytes of UTF-8.
    QByteArray out(bytes.size() * 4 + 4, Qt::Uninitialized);
    char* in = const_cast<char*>(bytes.constData());
    size_t inLeft = static_cast<size_t>(bytes.size());
    char* to = out.data();
    size_t outLeft = static_cast<size_t>(out.size());
    const size_t done = ::iconv(cd, &in, &inLeft, &to, &outLeft);
    const bool whole = done != static_cast<size_t>(-1) &&
                       ::iconv(cd, nullptr, nullptr, &to, &outLeft) != static_cast<size_t>(-1);
    ::iconv_close(cd);
    if (!whole || inLeft != 0) return std::nullopt;
    out.truncate(out.size() - static_cast<qsizetype>(outLeft));
    return QString::fromUtf8(out);
}

}  // namespace

QString decodeArgument(const QByteArray& bytes, const QByteArray& codeset) {
    if (!isUtf8OrAscii(codeset)) {
        if (std::optional<QString> text = convert(bytes, codeset)) return *text;
    }
    return QString::fromUtf8(bytes);
}

QStringList localeArguments(int argc, char** argv) {
    const QByteArray codeset(::nl_langinfo(CODESET));
    QStringList list;
    list.reserve(argc);
    for (int i = 0; i < argc; ++i) list << decodeArgument(QByteArray(argv[i]), codeset);
    return list;
}

}  // namespace zarvo

#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace zarvo {

// Command-line arguments as the user's locale encodes them. Qt 6 takes every argument as
// UTF-8, so in a GB18030 locale a name typed on the command line would arrive as "����".

// bytes in the character set named by codeset (as nl_langinfo(CODESET) names it). UTF-8, ASCII
// (the C locale) or no name: UTF-8, as Qt reads them. Bytes that are not valid in codeset
// are read as UTF-8 too, so nothing is lost that Qt would have kept.
QString decodeArgument(const QByteArray& bytes, const QByteArray& codeset);

// argv[0] .. argv[argc - 1] decoded in the character set of the locale's LC_CTYPE, which
// setlocale(LC_CTYPE, "") has set from the environment before.
QStringList localeArguments(int argc, char** argv);

}  // namespace zarvo

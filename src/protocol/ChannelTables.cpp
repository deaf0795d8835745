/*
 * Holds the DCS codes and CTCSS tones as constant text and cuts each into a string list on first
 * use.
 */
#include "protocol/ChannelTables.h"

namespace zarvo {

namespace {

// Kept as one text of five-character pieces, so a code is found by a plain search.
const char kDcsText[] =
    "D023ND025ND026ND031ND032ND036ND043ND047ND051ND053ND054ND065ND071ND072ND073ND074N"
    "D114ND115ND116ND122ND125ND131ND132ND134ND143ND145ND152ND155ND156ND162ND165ND172N"
    "D174ND205ND212ND223ND225ND226ND243ND244ND245ND246ND251ND252ND255ND261ND263ND265N"
    "D266ND271ND274ND306ND311ND315ND325ND331ND332ND343ND346ND351ND356ND364ND365ND371N"
    "D411ND412ND413ND423ND431ND432ND445ND446ND452ND454ND455ND462ND464ND465ND466ND503N"
    "D506ND516ND523ND526ND532ND546ND565ND606ND612ND624ND627ND631ND632ND654ND662ND664N"
    "D703ND712ND723ND731ND732ND734ND743ND754N";

// Tones differ in length ("67.0", "100.0"), so a semicolon ends each one instead of a fixed width.
const char kCtcssText[] =
    "67.0;69.3;71.9;74.4;77.0;79.7;82.5;85.4;88.5;91.5;94.8;97.4;100.0;103.5;107.2;110.9;"
    "114.8;118.8;123.0;127.3;131.8;136.5;141.3;146.2;151.4;156.7;159.8;162.2;165.5;167.9;"
    "171.3;173.8;177.3;179.9;183.5;186.2;189.9;192.8;196.6;199.5;203.5;206.5;210.7;218.1;"
    "225.7;229.1;233.6;241.8;250.3;254.1;";

QStringList cutDcs() {
    const QString text = QString::fromLatin1(kDcsText);
    // Cuts by position alone: an entry of any other length would shift each one after it, and a
    // tail shorter than five characters is dropped.
    QStringList out;
    for (qsizetype i = 0; i + 5 <= text.size(); i += 5) out << text.mid(i, 5);
    return out;
}

}  // namespace

// Built once, on the first call; the returned reference stays valid until the program's statics
// are destroyed.
const QStringList& DcsCodes() {
    static const QStringList codes = cutDcs();
    return codes;
}

const QStringList& CtcssTones() {
    // The text ends with a semicolon, and SkipEmptyParts keeps that from adding an empty last
    // tone.
    static const QStringList tones =
        QString::fromLatin1(kCtcssText).split(QLatin1Char(';'), Qt::SkipEmptyParts);
    return tones;
}

}  // namespace zarvo

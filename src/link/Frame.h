#pragma once

#include <QByteArray>

#include <array>
#include <cstdint>

namespace zarvo {

inline constexpr int kReportSize = 65;
using Report = std::array<quint8, kReportSize>;

inline constexpr quint8 kDirPcToHost = 0x01;
inline constexpr quint8 kDirHostToPc = 0x02;
inline constexpr int kMaxPayload = 62;
inline constexpr int kMinPayload = 4;
inline constexpr int kMaxDataLength = 58;

namespace cmd {
inline constexpr quint8 kSearchA = 0x5A;
inline constexpr quint8 kSearchB = 0x5B;
inline constexpr quint8 kInitHost = 0xC0;
inline constexpr quint8 kDownloadTable = 0xC1;
inline constexpr quint8 kUploadTable = 0xC2;
inline constexpr quint8 kUpgradeFirmware = 0xC3;
inline constexpr quint8 kLearnCaller = 0xC4;
inline constexpr quint8 kReadVersion = 0xC5;
inline constexpr quint8 kWriteSerial = 0xC6;
inline constexpr quint8 kReadSerial = 0xC7;
}  // namespace cmd

// Bitwise NOT of the low 8 bits of the sum of bytes.
quint8 frameChecksum(const quint8* bytes, int count);
inline quint8 frameChecksum(const QByteArray& bytes) {
    return frameChecksum(reinterpret_cast<const quint8*>(bytes.constData()),
                         static_cast<int>(bytes.size()));
}

// direction 0x01, command, N, data, checksum.
QByteArray makePayload(quint8 command, const QByteArray& data = {});

// The reply report rule: 00 55 AA 02 header, L <= 58, checksum over bytes 3..5+L.
bool IsValidReply(const Report& reply);

// A reply frame as the host sends it (report ID 0 first), for the emulated host and tests.
// Data beyond 58 bytes does not fit the report and is cut off.
Report makeReplyReport(quint8 command, const QByteArray& data);

// "%02X" of every byte, no separators.
QString hexBytes(const quint8* bytes, int count);

}  // namespace zarvo

#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace zarvo {

// The key of the store's databases, derived in the program rather than by libsqlcipher.
//
// A database is made with libsqlcipher's own settings: its key is PBKDF2-HMAC-SHA1 of the
// password over the 16 bytes of salt at the head of the file, 64 000 rounds, 32 bytes.
// libsqlcipher derives it through libcrypto's PBKDF2, which copies its whole HMAC state twice
// in every round; here each round is two SHA-1 compressions on states prepared once, and the
// key's two 20-byte blocks are derived at once on two threads. The same key comes out, in
// about a fifth of the time, and is handed to libsqlcipher as a raw key.
inline constexpr int kKeyRounds = 64000;
inline constexpr int kKeyBytes = 32;
inline constexpr int kSaltBytes = 16;

// PBKDF2-HMAC-SHA1 (RFC 8018) of `password` over `salt`, `bytes` long: nothing when libcrypto's
// SHA-1 functions cannot be loaded. The blocks after the first are derived on threads of
// their own.
std::optional<QByteArray> pbkdf2HmacSha1(const QByteArray& password, const QByteArray& salt,
                                         int rounds, int bytes);

// The salt of the database at `path`: the first kSaltBytes bytes of the file; empty when it
// has fewer or cannot be read (a new database, whose salt libsqlcipher draws).
QByteArray databaseSalt(const QString& path);

// libsqlcipher's raw-key form of a derived key: x'<hex>'.
QByteArray rawKeyText(const QByteArray& key);

// Overwrites the bytes of a key before it is released.
void wipe(QByteArray& secret);

// Starts deriving the key of the existing database at `path` on a thread of its own, where the
// processor has a core to spare: the window starts it while it builds, so that the database
// opens after its first paint without deriving. Does nothing for a file without a salt.
// A later call replaces an earlier one.
void prepareDatabaseKey(const QString& path, const QByteArray& password);

// The raw-key text prepared for `path`, when it was prepared for this password and this salt
// (the file's salt now): waits for the derivation to end. Empty otherwise. Taken once: the
// prepared key is wiped.
QByteArray takePreparedKey(const QString& path, const QByteArray& password,
                           const QByteArray& salt);

}  // namespace zarvo

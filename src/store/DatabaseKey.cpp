#include "store/DatabaseKey.h"

#include "common/IdleThread.h"
#include "common/RegularFile.h"
#include "common/SharedLibrary.h"

#include <QFile>
#include <QMutex>

// The SHA-1 functions are deprecated for new code in OpenSSL 3, not removed: their state is
// what lets a round skip the HMAC pads.
#define OPENSSL_SUPPRESS_DEPRECATED
#include <openssl/sha.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>
#include <thread>
#include <utility>
#include <vector>

namespace zarvo {

namespace {

constexpr int kDigest = SHA_DIGEST_LENGTH;  // 20
constexpr int kBlock = SHA_CBLOCK;          // 64

#define ZARVO_SHA1_FUNCTIONS(X) X(SHA1_Init) X(SHA1_Update) X(SHA1_Final) X(SHA1_Transform)

struct Sha1 {
    ZARVO_SHA1_FUNCTIONS(ZARVO_FUNCTION_POINTER)
    bool ok = false;
};

// libcrypto is loaded already with libsqlcipher; this only finds its SHA-1 functions.
const Sha1& sha1() {
    static const Sha1 loaded = [] {
        LoadedFunctions<Sha1> found = loadFunctions<Sha1>(
            "libcrypto.so.3", [](SharedLibrary& library, Sha1& functions) {
                ZARVO_SHA1_FUNCTIONS(ZARVO_RESOLVE_FUNCTION)
            });
        found.functions.ok = found.failure.isEmpty();
        return found.functions;
    }();
    return loaded;
}

void wipeBytes(void* bytes, std::size_t size) {
    auto* p = static_cast<volatile unsigned char*>(bytes);
    while (size-- > 0) *p++ = 0;
}

// The digest held in a state that has taken whole blocks only.
void digestOf(const SHA_CTX& state, unsigned char* out) {
    const SHA_LONG h[5] = {state.h0, state.h1, state.h2, state.h3, state.h4};
    for (int i = 0; i < 5; ++i) {
        out[4 * i] = static_cast<unsigned char>(h[i] >> 24);
        out[4 * i + 1] = static_cast<unsigned char>(h[i] >> 16);
        out[4 * i + 2] = static_cast<unsigned char>(h[i] >> 8);
        out[4 * i + 3] = static_cast<unsigned char>(h[i]);
    }
}

// The HMAC-SHA1 states after the key's inner and outer pads, made once for every round.
struct Pads {
    SHA_CTX inner{}, outer{};

    explicit Pads(const QByteArray& password) {
        const Sha1& s = sha1();
        std::array<unsigned char, kBlock> key{};
        if (password.size() > kBlock) {
            SHA_CTX c;
            s.SHA1_Init(&c);
            s.SHA1_Update(&c, password.constData(), static_cast<size_t>(password.size()));
            s.SHA1_Final(key.data(), &c);
            wipeBytes(&c, sizeof c);
        } else {
            std::memcpy(key.data(), password.constData(), static_cast<size_t>(password.size()));
        }
        std::array<unsigned char, kBlock> pad{};
        for (int i = 0; i < kBlock; ++i) pad[size_t(i)] = key[size_t(i)] ^ 0x36;
        s.SHA1_Init(&inner);
        s.SHA1_Update(&inner, pad.data(), pad.size());
        for (int i = 0; i < kBlock; ++i) pad[size_t(i)] = key[size_t(i)] ^ 0x5c;
        s.SHA1_Init(&outer);
        s.SHA1_Update(&outer, pad.data(), pad.size());
        wipeBytes(key.data(), key.size());
        wipeBytes(pad.data(), pad.size());
    }
    ~Pads() {
        wipeBytes(&inner, sizeof inner);
        wipeBytes(&outer, sizeof outer);
    }
};

// Block `index` (from 1) of the derived key: T = U1 ^ U2 ^ ... ^ Urounds.
void deriveBlock(const Pads& pads, const QByteArray& salt, int rounds, std::uint32_t index,
                 unsigned char* out) {
    const Sha1& s = sha1();
    unsigned char u[kDigest];
    SHA_CTX c = pads.inner;
    // U1 = HMAC(password, salt || index as four big-endian bytes).
    const unsigned char be[4] = {static_cast<unsigned char>(index >> 24),
                                 static_cast<unsigned char>(index >> 16),
                                 static_cast<unsigned char>(index >> 8),
                                 static_cast<unsigned char>(index)};
    s.SHA1_Update(&c, salt.constData(), static_cast<size_t>(salt.size()));
    s.SHA1_Update(&c, be, sizeof be);
    s.SHA1_Final(u, &c);
    c = pads.outer;
    s.SHA1_Update(&c, u, kDigest);
    s.SHA1_Final(u, &c);
    unsigned char t[kDigest];
    std::memcpy(t, u, kDigest);

    // Every later round hashes one digest after a pad: a single block, padded with 0x80 and
    // the message length in bits (pad and digest, 84 bytes) at its end.
    unsigned char block[kBlock] = {};
    block[kDigest] = 0x80;
    constexpr unsigned bits = (kBlock + kDigest) * 8;
    block[kBlock - 2] = static_cast<unsigned char>(bits >> 8);
    block[kBlock - 1] = static_cast<unsigned char>(bits);
    for (int r = 1; r < rounds; ++r) {
        std::memcpy(block, u, kDigest);
        c = pads.inner;
        s.SHA1_Transform(&c, block);
        digestOf(c, block);
        c = pads.outer;
        s.SHA1_Transform(&c, block);
        digestOf(c, u);
        for (int i = 0; i < kDigest; ++i) t[i] ^= u[i];
    }
    std::memcpy(out, t, kDigest);
    wipeBytes(u, sizeof u);
    wipeBytes(t, sizeof t);
    wipeBytes(block, sizeof block);
    wipeBytes(&c, sizeof c);
}

// The derived key; the blocks after the first on threads of their own when `spread`, else one
// after the other.
QByteArray derive(const QByteArray& password, const QByteArray& salt, int rounds, int bytes,
                  bool spread) {
    const Pads pads(password);
    const int blocks = (bytes + kDigest - 1) / kDigest;
    QByteArray derived(blocks * kDigest, '\0');
    auto* out = reinterpret_cast<unsigned char*>(derived.data());
    std::vector<std::thread> others;
    for (int b = 1; b < blocks; ++b) {
        const auto index = static_cast<std::uint32_t>(b + 1);
        if (spread)
            others.emplace_back(deriveBlock, std::cref(pads), std::cref(salt), rounds, index,
                                out + b * kDigest);
        else
            deriveBlock(pads, salt, rounds, index, out + b * kDigest);
    }
    deriveBlock(pads, salt, rounds, 1, out);
    for (std::thread& t : others) t.join();
    QByteArray key = derived.left(bytes);
    wipe(derived);
    return key;
}

}  // namespace

std::optional<QByteArray> pbkdf2HmacSha1(const QByteArray& password, const QByteArray& salt,
                                         int rounds, int bytes) {
    if (!sha1().ok || rounds < 1 || bytes < 1) return std::nullopt;
    return derive(password, salt, rounds, bytes, true);
}

QByteArray databaseSalt(const QString& path) {
    // Only a regular file: a FIFO in the database's place would block the read.
    RegularFile file;
    if (file.open(path) != RegularFile::Status::Ok || file.size() < kSaltBytes) return {};
    QByteArray head(kSaltBytes, Qt::Uninitialized);
    return file.read(head.data(), kSaltBytes) == kSaltBytes ? head : QByteArray();
}

QByteArray rawKeyText(const QByteArray& key) {
    return "x'" + key.toHex() + '\'';
}

void wipe(QByteArray& secret) {
    if (!secret.isEmpty()) wipeBytes(secret.data(), static_cast<std::size_t>(secret.size()));
    secret.clear();
}

namespace {

// One key derived ahead; its thread writes `key` and nothing else once started.
struct Prepared {
    QString path;
    QByteArray password, salt;
    QByteArray key;  // the raw-key text; empty when the derivation failed
    std::thread thread;

    // Waits for the derivation, at the thread's ordinary priority.
    void finish() {
        if (!thread.joinable()) return;
        stopYielding(thread);
        thread.join();
    }
    ~Prepared() {
        finish();
        wipe(password);
        wipe(key);
    }
};

QMutex g_preparedMutex;
std::unique_ptr<Prepared> g_prepared;

}  // namespace

void prepareDatabaseKey(const QString& path, const QByteArray& password) {
    if (std::thread::hardware_concurrency() < 2) return;
    QByteArray salt = databaseSalt(path);
    if (salt.isEmpty()) return;
    auto prepared = std::make_unique<Prepared>();
    prepared->path = path;
    prepared->password = password;
    prepared->salt = salt;
    Prepared* p = prepared.get();
    // The blocks one after the other: the thread runs beside the window's own work, which a
    // second one would take a core from.
    p->thread = std::thread([p] {
        if (!sha1().ok) return;
        QByteArray key = derive(p->password, p->salt, kKeyRounds, kKeyBytes, false);
        p->key = rawKeyText(key);
        wipe(key);
    });
    // Only on time no other thread, of this process or another, wants; given back before it
    // is waited for.
    yieldToOtherWork(p->thread);
    const QMutexLocker lock(&g_preparedMutex);
    g_prepared = std::move(prepared);
}

QByteArray takePreparedKey(const QString& path, const QByteArray& password,
                           const QByteArray& salt) {
    std::unique_ptr<Prepared> prepared;
    {
        const QMutexLocker lock(&g_preparedMutex);
        prepared = std::move(g_prepared);
    }
    if (!prepared) return {};
    prepared->finish();
    if (prepared->path != path || prepared->password != password || prepared->salt != salt)
        return {};
    return std::exchange(prepared->key, QByteArray());
}

}  // namespace zarvo

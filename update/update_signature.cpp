// Signature and digest checks over OpenSSL's EVP interface. The public key is raw bytes so it
// can be built into the program and handed in by tests alike.
#include "update/update_signature.h"

#include <openssl/evp.h>

#include <cctype>
#include <cstdio>
#include <memory>

namespace {

constexpr std::size_t kEd25519KeyBytes = 32;
constexpr std::size_t kEd25519SignatureBytes = 64;
// Bytes read from the file per digest step.
constexpr std::size_t kDigestChunk = 64 * 1024;

// The maker's update-signing key. Its private half is kept off this repository; descriptions
// signed by any other key are rejected.
constexpr unsigned char kUpdateKey[kEd25519KeyBytes] = {
    0x86, 0xc1, 0x32, 0x04, 0xed, 0x77, 0x85, 0x75, 0x2b, 0x37, 0x61, 0x89, 0x42, 0x38, 0x94, 0x0a,
    0x0b, 0x48, 0xb4, 0xb7, 0xd2, 0xe6, 0x72, 0x6b, 0xca, 0x1e, 0x37, 0xc9, 0xf7, 0xeb, 0x97, 0x02};

struct PkeyFree {
  void operator()(EVP_PKEY* key) const { EVP_PKEY_free(key); }
};
struct MdCtxFree {
  void operator()(EVP_MD_CTX* ctx) const { EVP_MD_CTX_free(ctx); }
};
struct FileClose {
  void operator()(std::FILE* file) const { std::fclose(file); }
};

}  // namespace

std::string BuiltInUpdateKey() {
  return std::string(reinterpret_cast<const char*>(kUpdateKey), kEd25519KeyBytes);
}

bool VerifyEd25519(std::string_view message, std::string_view signature,
                   std::string_view publicKey) {
  if (signature.size() != kEd25519SignatureBytes || publicKey.size() != kEd25519KeyBytes) {
    return false;
  }
  std::unique_ptr<EVP_PKEY, PkeyFree> key(EVP_PKEY_new_raw_public_key(
      EVP_PKEY_ED25519, nullptr, reinterpret_cast<const unsigned char*>(publicKey.data()),
      publicKey.size()));
  std::unique_ptr<EVP_MD_CTX, MdCtxFree> ctx(EVP_MD_CTX_new());
  if (!key || !ctx) return false;
  if (EVP_DigestVerifyInit(ctx.get(), nullptr, nullptr, nullptr, key.get()) != 1) return false;
  return EVP_DigestVerify(ctx.get(), reinterpret_cast<const unsigned char*>(signature.data()),
                          signature.size(), reinterpret_cast<const unsigned char*>(message.data()),
                          message.size()) == 1;
}

std::string Sha256OfFile(const std::string& path) {
  std::unique_ptr<std::FILE, FileClose> file(std::fopen(path.c_str(), "rb"));
  std::unique_ptr<EVP_MD_CTX, MdCtxFree> ctx(EVP_MD_CTX_new());
  if (!file || !ctx || EVP_DigestInit_ex(ctx.get(), EVP_sha256(), nullptr) != 1) return {};
  std::string chunk(kDigestChunk, '\0');
  std::size_t n = 0;
  while ((n = std::fread(chunk.data(), 1, chunk.size(), file.get())) > 0) {
    if (EVP_DigestUpdate(ctx.get(), chunk.data(), n) != 1) return {};
  }
  if (std::ferror(file.get())) return {};
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  if (EVP_DigestFinal_ex(ctx.get(), digest, &length) != 1) return {};
  static constexpr char kHex[] = "0123456789abcdef";
  std::string hex;
  for (unsigned int i = 0; i < length; ++i) {
    hex += kHex[digest[i] >> 4];
    hex += kHex[digest[i] & 15];
  }
  return hex;
}

bool IsSha256Hex(const std::string& text) {
  if (text.size() != 64) return false;
  for (const char c : text) {
    if (!std::isxdigit(static_cast<unsigned char>(c))) return false;
  }
  return true;
}

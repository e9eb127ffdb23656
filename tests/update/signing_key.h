#pragma once
// An Ed25519 key pair made for one test, to sign update descriptions the way the maker does.
#include <openssl/evp.h>

#include <memory>
#include <string>

class SigningKey {
 public:
  SigningKey() : key_(EVP_PKEY_Q_keygen(nullptr, nullptr, "ED25519"), &EVP_PKEY_free) {}

  // The raw 32-byte public key, as the update check takes it.
  std::string PublicKey() const {
    unsigned char raw[32];
    std::size_t length = sizeof raw;
    if (!key_ || EVP_PKEY_get_raw_public_key(key_.get(), raw, &length) != 1) return {};
    return std::string(reinterpret_cast<char*>(raw), length);
  }

  // The raw 64-byte signature of `message`.
  std::string Sign(const std::string& message) const {
    std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> ctx(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
    unsigned char signature[64];
    std::size_t length = sizeof signature;
    if (!ctx || EVP_DigestSignInit(ctx.get(), nullptr, nullptr, nullptr, key_.get()) != 1 ||
        EVP_DigestSign(ctx.get(), signature, &length,
                       reinterpret_cast<const unsigned char*>(message.data()),
                       message.size()) != 1) {
      return {};
    }
    return std::string(reinterpret_cast<char*>(signature), length);
  }

 private:
  std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> key_;
};

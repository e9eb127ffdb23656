#pragma once
// Checks on what the update check downloads: the detached Ed25519 signature of the update
// description and the SHA-256 of the installer, both with OpenSSL.
#include <string>
#include <string_view>

// The raw 32-byte Ed25519 public key that signs the maker's update descriptions.
std::string BuiltInUpdateKey();

// True when `signature` (64 raw bytes) is the Ed25519 signature of `message` under `publicKey`
// (32 raw bytes).
bool VerifyEd25519(std::string_view message, std::string_view signature,
                   std::string_view publicKey);

// The SHA-256 of the file's content in lowercase hexadecimal; empty when it cannot be read.
std::string Sha256OfFile(const std::string& path);

// True for 64 hexadecimal digits (either case).
bool IsSha256Hex(const std::string& text);

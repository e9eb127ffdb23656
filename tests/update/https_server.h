#pragma once
// Starts tests/update/https_server.py on a free port of 127.0.0.1 for one test and stops it at
// the end. The server makes its own certificate; clients trust it through CaFile().
#include <sys/types.h>

#include <string>

#include "support/temp_dir.h"

class HttpsServer {
 public:
  HttpsServer();
  ~HttpsServer();
  HttpsServer(const HttpsServer&) = delete;
  HttpsServer& operator=(const HttpsServer&) = delete;

  bool Running() const { return port_ > 0; }
  // https://127.0.0.1:PORT/ followed by `path`.
  std::string Url(const std::string& path) const;
  std::string CaFile() const { return (work_ / "cert.pem").string(); }
  // Places a file the server then serves at "/name".
  void Serve(const std::string& name, const std::string& bytes) const;
  // The request log: one "PATH range=HEADER" line per request.
  std::string Requests() const;

 private:
  TempDir root_;
  TempDir work_;
  pid_t pid_ = -1;
  int port_ = 0;
};

/*
 * Runs the Python server as a child process for the life of the object: the constructor starts it
 * and reads its port from a pipe, and the destructor ends and reaps it. After that the two sides
 * share only folders. Serve writes into the one the server serves from, and Requests reads the log
 * in the other.
 */
#include "https_server.h"

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <sstream>

namespace {

// The server makes its certificate before it answers; it never takes near this long.
constexpr int kStartLimitMs = 30000;

}  // namespace

HttpsServer::HttpsServer() {
  int fds[2];
  if (pipe(fds) != 0) return;
  pid_ = fork();
  if (pid_ == 0) {
    dup2(fds[1], STDOUT_FILENO);
    close(fds[0]);
    close(fds[1]);
    execlp("python3", "python3", BREVIK_UPDATE_TEST_SERVER, root_.str().c_str(),
           work_.str().c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  // With this copy of the write end open, a child that died early would not show as end of file
  // and the wait would last the full limit.
  close(fds[1]);
  pollfd wait{fds[0], POLLIN, 0};
  std::string line;
  while (pid_ > 0 && poll(&wait, 1, kStartLimitMs) == 1) {
    char c = 0;
    if (read(fds[0], &c, 1) != 1 || c == '\n') break;
    line += c;
  }
  close(fds[0]);
  port_ = line.empty() ? 0 : std::stoi(line);
}

HttpsServer::~HttpsServer() {
  if (pid_ <= 0) return;
  kill(pid_, SIGTERM);
  int status = 0;
  waitpid(pid_, &status, 0);
}

std::string HttpsServer::Url(const std::string& path) const {
  return "https://127.0.0.1:" + std::to_string(port_) + "/" + path;
}

void HttpsServer::Serve(const std::string& name, const std::string& bytes) const {
  std::ofstream(root_ / name, std::ios::binary) << bytes;
}

std::string HttpsServer::Requests() const {
  std::ifstream in(work_ / "requests.log");
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}
